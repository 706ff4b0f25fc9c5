// zirkopan in a web page: the page's start card starts a run, the last screen stays when it ends,
// and a key or tap starts the next one, for as long as the page is open.
#include <memory>

#include "app/run.h"
#include "platform/hosts/browser.h"

int main() {
  std::unique_ptr<pc::BrowserHost> host = pc::MakeBrowserHost();
  for (;;) {
    pc::PageRun run = pc::WaitForRunStart();
    // The chosen lexicons' folder alone: a lexicon missing there gets the game's own screen.
    app::RunOutcome outcome = app::RunProgram(*host, {run.files_dir}, run.clock_start_s);
    host->KeepLastScreen(outcome.exit_code, outcome.message);
  }
}
