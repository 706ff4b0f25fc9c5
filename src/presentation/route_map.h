// The route map after a solved word: the flight so far over the map picture, the average, the
// course and fuel warnings, and the end of the run at the 20th leg.
#pragma once

#include <array>
#include <cstdint>

constexpr int kRouteLegs = 20;

// The track's content for a leg whose map has not been shown (skipped while the average was 0 or
// less): such points are left out of the track.
constexpr int16_t kLegNotShown = INT16_MIN;

// y of the track point of each leg, by leg number 1..20 (index 0 unused).
extern std::array<int16_t, kRouteLegs + 1> FlightTrack;

// Draws the map for leg LegsFlown and, at the 20th leg, ends the run. Legs beyond 20 are flown in
// place at the route's far end: nothing is stored for them, and the track's last point and the
// aeroplane stand at leg 20's place for the current course.
void ShowRouteMap();

// FlightTrack at its start-of-run content, no leg shown; for the run's power-on (app::PowerOnRun).
void ResetFlightTrack();
