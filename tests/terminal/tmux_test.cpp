// The terminal host as a player meets it, in tmux (a detached 80x25 pane): each text screen read
// back cell by cell, characters and colours, and compared with the headless host's text page for
// the same keys; the terminal given back as it was after every way out.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "terminal/terminal_support.h"

namespace {

using terminal_test::HeadlessScreens;
using terminal_test::PaneCommand;
using terminal_test::Screen;
using terminal_test::Tmux;

// The headless run's times when the language question's arrows show each of their phases.
const std::vector<std::string> kArrowPhases = {"20000", "20100", "20200", "20300"};

struct Step {
  const char* name;
  const char* keys;    // typed into the pane (tmux key names); nothing for the first screen
  std::string script;  // the headless keys up to this screen, the next key far later
  std::vector<std::string> times;  // the headless moments of which the pane must show one
};

std::string FileIn(const test::TempDir& folder, const std::string& name) {
  return test::ReadFile(folder.path() + "/" + name);
}

bool Ended(const test::TempDir& folder) {
  return !FileIn(folder, "rc").empty();
}

// Waits for the program in the pane to end; its exit code, -1 when it did not.
int ExitCode(Tmux& tmux, const test::TempDir& folder) {
  tmux.WaitFor([&](const std::string&) { return Ended(folder); });
  std::string rc = FileIn(folder, "rc");
  return rc.empty() ? -1 : std::stoi(rc);
}

TEST(TerminalInTmux, TextScreensMatchTheHeadlessPagesCellByCell) {
  test::TempDir play;  // no lexicon: the run ends on the missing-lexicon screen
  const std::vector<Step> steps = {
      {"title", nullptr, "@100000 <SPACE>\n", {"1000"}},
      {"language question", "Space", "@0 <SPACE>\n@100000 1\n", kArrowPhases},
      {"colour question", "1", "@0 <SPACE>\n@1000 1\n@100000 N\n", {"50000"}},
      {"sound question", "n", "@0 <SPACE>\n@1000 1\n@10000 N\n@100000 N\n", {"50000"}},
      {"missing lexicon", "n", "@0 <SPACE>\n@1000 1\n@10000 N\n@20000 N\n", {"end"}},
  };
  Tmux tmux(PaneCommand(play.path(), "--terminal --data-dir " + test::ShellQuoted(play.path())));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.keys != nullptr) tmux.SendKeys(step.keys);
    Screen last;
    EXPECT_TRUE(tmux.WaitForScreen(HeadlessScreens(play.path(), step.script, step.times), last))
        << terminal_test::Differences(
               last, HeadlessScreens(play.path(), step.script, step.times).front());
  }
  // The missing-lexicon screen stays until a key; then the shell's screen and settings return.
  EXPECT_FALSE(Ended(play));
  tmux.SendKeys("x");
  EXPECT_EQ(ExitCode(tmux, play), 0) << FileIn(play, "err");
  EXPECT_EQ(FileIn(play, "stty-after"), FileIn(play, "stty-before"));
}

}  // namespace
