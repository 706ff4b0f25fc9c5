// A run's power-on: the PC switched on with the run's settings and the game loaded fresh (its
// globals and the flight track at their initial values). The program, the tests, the benchmarks
// and the fuzz targets all begin a run here.
#pragma once

#include "pc/power_on.h"

namespace app {

void PowerOnRun(pc::Host* host, const pc::RunSettings& settings = {});

}  // namespace app
