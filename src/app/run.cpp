// One run of the program: the machine and the game state are reset, StartUp runs until an
// ending unwinds to here through pc::ProgramEnd, and the host is told the exit code.
#include "app/run.h"

#include <new>

#include "game/startup.h"
#include "game/state.h"
#include "platform/machine.h"
#include "presentation/route_map.h"

namespace app {

RunOutcome RunProgram(pc::Host& host, const std::filesystem::path& files_dir,
                      uint32_t clock_start_s) {
  pc::Machine& machine = pc::TheMachine();
  machine.host = nullptr;
  machine.files_dir = files_dir;
  machine.clock_start_s = clock_start_s;
  pc::ResetMachine();
  ResetGameState();
  ResetFlightTrack();
  machine.host = &host;

  RunOutcome outcome;
  try {
    StartUp();
  } catch (const pc::ProgramEnd& end) {
    outcome = RunOutcome{end.exit_code, end.message};
  } catch (const std::bad_alloc&) {
    outcome = RunOutcome{1, "zirkopan: out of memory"};
  }
  try {
    host.Finish(machine, outcome.exit_code);
  } catch (const pc::ProgramEnd&) {
    // the window was closed while it showed the last screen
  }
  machine.host = nullptr;
  return outcome;
}

}  // namespace app
