// One run of the program: the machine is powered on with the game fresh, StartUp runs until an
// ending unwinds to here through pc::ProgramEnd, and the host is told the exit code.
#include "app/run.h"

#include <new>

#include "app/power_on.h"
#include "game/startup.h"
#include "game/state.h"
#include "pc/machine.h"

namespace app {
namespace {

// The game's own screen for a missing lexicon says only its name; the player who started the
// game from a menu or another folder also needs to know where it was looked for.
std::string MissingLexiconNote() {
  if (LexiconFile.IsOpen() || LexiconFile.Failure().empty()) return "";
  return "zirkopan: " + LexiconFile.Failure() + "; --data-dir DIR names the folder of the lexicons";
}

}  // namespace

RunOutcome RunProgram(pc::Host& host, const std::vector<std::filesystem::path>& lexicon_folders,
                      uint32_t clock_start_s) {
  PowerOnRun(&host, pc::RunSettings{lexicon_folders, clock_start_s});
  pc::Machine& machine = pc::TheMachine();

  pc::ProgramEnd end;
  try {
    StartUp();
  } catch (const pc::ProgramEnd& ending) {
    end = ending;
    if (end.message.empty()) end.message = MissingLexiconNote();
  } catch (const std::bad_alloc&) {
    end = pc::ProgramEnd{1, "zirkopan: out of memory"};
  }
  RunOutcome outcome{end.exit_code, end.message};
  try {
    host.Finish(machine, end);
  } catch (const pc::ProgramEnd& failure) {
    // The window closed while it showed the last screen (0), or an output the host was asked
    // for could not be written: that failure is the run's outcome, after the run's own message.
    if (failure.exit_code != 0) {
      outcome.exit_code = failure.exit_code;
      if (!outcome.message.empty()) outcome.message += "\n";
      outcome.message += failure.message;
    }
  }
  machine.host = nullptr;
  return outcome;
}

}  // namespace app
