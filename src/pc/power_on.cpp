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
  // The machine is reset in place, never copied from a fresh one: a copy would write all its
  // display memory (and build a second one on the stack) before the first screen. A program's
  // first power-on finds that memory zero already.
  static bool powered_on_before = false;
  static_cast<MachineState&>(machine) = MachineState{};
  if (powered_on_before) ClearDisplayMemory(machine);
  powered_on_before = true;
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
