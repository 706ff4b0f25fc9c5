// zirkopan in a web page: the page's start card starts a run, the last screen stays when it ends,
// and a key or tap starts the next one, for as long as the page is open. The page checks the
// player's lexicons with the program's own lexicon checker.
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/lexicon_check.h"
#include "app/run.h"
#include "hosts/browser/browser.h"

int main() {
  std::unique_ptr<pc::BrowserHost> host = pc::MakeBrowserHost();
  for (;;) {
    pc::PageRun run = pc::WaitForRunStart();
    app::RunOutcome outcome = app::RunProgram(*host, run.lexicon_folders, run.clock_start_s);
    host->KeepLastScreen(outcome.exit_code, outcome.message);
  }
}

// What --check-lexicon says of a file: its exit code on the first line, then its findings and
// its summary, a line each. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zk_check_lexicon(const char* path) {
  static std::string said;
  app::LexiconReport report = app::CheckLexicon(path);
  said = std::to_string(report.exit_code) + "\n";
  for (const std::string& finding : report.findings) said += finding + "\n";
  said += report.summary;
  return said.c_str();
}
