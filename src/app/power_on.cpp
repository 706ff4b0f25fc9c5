// The PC's power-on and the game's fresh globals, together: the one way a run begins.
#include "app/power_on.h"

#include "game/state.h"
#include "presentation/route_map.h"

namespace app {

void PowerOnRun(pc::Host* host, const pc::RunSettings& settings) {
  pc::PowerOn(host, settings);
  ResetGameState();
  ResetFlightTrack();
}

}  // namespace app
