// The route map after a solved word (placeholder until the flight is drawn).
#include "presentation/route_map.h"

std::array<int16_t, kRouteLegs + 1> FlightTrack{};

void ShowRouteMap() {}

void ResetFlightTrack() { FlightTrack.fill(0); }
