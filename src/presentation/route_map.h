// The route map after a solved word: the flight so far over the map picture, the average, the
// course and fuel warnings, and the end of the run at the 20th leg.
#pragma once

#include <array>
#include <cstdint>

constexpr int kRouteLegs = 20;

// y of the track point of each leg, by leg number 1..20 (index 0 unused).
extern std::array<int16_t, kRouteLegs + 1> FlightTrack;

void ShowRouteMap();

// Puts FlightTrack back to its start-of-run content.
void ResetFlightTrack();
