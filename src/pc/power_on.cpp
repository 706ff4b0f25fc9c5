// The one power-on of the emulated PC and the run's settings beside it.
#include "pc/power_on.h"

#include "pc/crt.h"
#include "pc/graph.h"
#include "pc/machine.h"

namespace pc {
namespace {
RunSettings run;
}  // namespace

void PowerOn(Host* host, const RunSettings& settings) {
  Machine& machine = TheMachine();
  machine = Machine{};
  SetVideoMode(VideoMode::kText80);
  ResetConsole();
  ResetGraphics();
  run = settings;
  machine.host = host;
}

const RunSettings& CurrentRun() {
  return run;
}

uint32_t TimeOfDayHundredths() {
  constexpr uint64_t kDayHundredths = 24ull * 60 * 60 * 100;
  return static_cast<uint32_t>((uint64_t{run.clock_start_s} * 100 + TheMachine().now_ms / 10) %
                               kDayHundredths);
}

}  // namespace pc
