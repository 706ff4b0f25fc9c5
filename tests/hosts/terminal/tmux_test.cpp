// The terminal host as a player meets it, in tmux (a detached 80x25 pane): each text screen read
// back cell by cell, characters and colours, and compared with the headless host's text page for
// the same keys; the terminal given back as it was after every way out.
#include <gtest/gtest.h>

#include <signal.h>

#include <ostream>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_support.h"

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
  // No display: the terminal is the host chosen by default.
  Tmux tmux(
      "env -u DISPLAY -u WAYLAND_DISPLAY sh -c " +
      test::ShellQuoted(PaneCommand(play.path(), "--data-dir " + test::ShellQuoted(play.path()))));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.keys != nullptr) tmux.SendKeys(step.keys);
    Screen last;
    const std::vector<Screen> expected = HeadlessScreens(play.path(), step.script, step.times);
    EXPECT_TRUE(tmux.WaitForScreen(expected, last))
        << terminal_test::Differences(last, expected.front());
  }
  // The missing-lexicon screen stays until a key; then the shell's screen and settings return.
  EXPECT_FALSE(Ended(play));
  tmux.SendKeys("x");
  EXPECT_EQ(ExitCode(tmux, play), 0) << FileIn(play, "err");
  EXPECT_EQ(FileIn(play, "stty-after"), FileIn(play, "stty-before"));
}

bool ShowsTheTitle(const std::string& capture) {
  return capture.find("\xe2\x96\x88") != std::string::npos;  // its letters' blocks
}

// WHIZZ is solved in four letters every game, on course all the way: the flight arrives after
// the 20th leg and the run ends on the final score band. The last line, far later, keeps the
// script in force to the end, so that the whole flight passes on the virtual clock.
std::string FlightScript() {
  std::string script = "@0 <SPACE>1NN<SPACE>\n+20000 WHIZ\n";
  for (int leg = 1; leg < 20; ++leg) script += "+30000 WHIZ\n";
  return script;
}

TEST(TerminalInTmux, FinalScoreBandMatchesTheHeadlessPageAndStaysUntilAKey) {
  test::TempDir play, work;
  play.Write("engl.lex", "WHIZZ\r\n");
  const std::string script = FlightScript();
  const std::string keys = work.Write("keys", script + "@100000000 <SPACE>\n");
  Tmux tmux(PaneCommand(play.path(),
                        "--terminal --clock-start 12:00:00 --keys " + test::ShellQuoted(keys)));
  Screen last;
  const std::vector<Screen> end = HeadlessScreens(play.path(), script, {"end"}, 1'000'000);
  EXPECT_TRUE(tmux.WaitForScreen(end, last, std::chrono::seconds{60}))
      << terminal_test::Differences(last, end.front());
  EXPECT_FALSE(Ended(play));
  tmux.SendKeys("Space");
  EXPECT_EQ(ExitCode(tmux, play), 0) << FileIn(play, "err");
  EXPECT_EQ(FileIn(play, "stty-after"), FileIn(play, "stty-before"));
}

struct LastScreen {
  const char* name;
  const char* lexicon;  // engl.lex; nothing: none
  std::string script;   // kept in force to the end by a key far later
  bool waits_for_a_key;
  int rows_kept;  // of the last text page, printed on the normal screen after the run
};

void PrintTo(const LastScreen& last, std::ostream* out) {
  *out << last.name;
}

class LastScreens : public ::testing::TestWithParam<LastScreen> {};

// The PC's display kept the last text screen when the program ended, where the shell's prompt
// came after it: the terminal's normal screen keeps the page's rows in their colours, down to the
// last that shows anything (or holds the cursor), and the shell writes below them. A run that
// ends in graphics (Ctrl-C in a tune on the board) leaves the shell's screen as it was.
TEST_P(LastScreens, StayOnTheShellsScreenAfterTheRun) {
  const LastScreen& c = GetParam();
  constexpr int kPaneRows = 30, kTop = (kPaneRows - 25) / 2;
  test::TempDir play, work;
  if (c.lexicon != nullptr) play.Write("engl.lex", c.lexicon);
  const std::string keys = work.Write("keys", c.script + "@100000000 <SPACE>\n");
  Tmux tmux(PaneCommand(play.path(),
                        "--terminal --clock-start 12:00:00 --keys " + test::ShellQuoted(keys)),
            80, kPaneRows);
  const Screen page = HeadlessScreens(play.path(), c.script, {"end"}, 1'000'000).front();
  if (c.waits_for_a_key) {
    Screen shown;
    EXPECT_TRUE(tmux.WaitFor(
        [&](const std::string&) {
          shown = terminal_test::Part(tmux.Shown(), 80, kTop, 0, 25, 80);
          return shown == page;
        },
        std::chrono::seconds{60}))
        << terminal_test::Differences(shown, page);
    tmux.SendKeys("Space");
  }
  EXPECT_EQ(ExitCode(tmux, play), 0) << FileIn(play, "err");
  const Screen after = tmux.Shown();
  EXPECT_EQ(terminal_test::Part(after, 80, 0, 0, c.rows_kept, 80),
            terminal_test::Part(page, 80, 0, 0, c.rows_kept, 80))
      << terminal_test::Differences(terminal_test::Part(after, 80, 0, 0, c.rows_kept, 80),
                                    terminal_test::Part(page, 80, 0, 0, c.rows_kept, 80));
  std::u32string next_row;
  for (int column = 0; column < 12; ++column) next_row += after[c.rows_kept * 80 + column].ch;
  EXPECT_EQ(next_row, U"shell-prompt") << "the shell writes right after the kept rows";
  const terminal_test::LeftShowing left = terminal_test::LeftShowingIn(tmux);
  EXPECT_EQ(left, terminal_test::LeftShowing{});
}

INSTANTIATE_TEST_SUITE_P(
    Endings, LastScreens,
    ::testing::Values(
        // Rows 1 to 14: the logo, and the band, after whose texts the cursor stands.
        LastScreen{"FinalScoreBand", "WHIZZ\r\n", FlightScript(), true, 14},
        // Rows 1 to 13: the logo, and the cursor on the row below it.
        LastScreen{"Esc", "CAT\r\n", "@0 <SPACE>1NN<SPACE>\n+20000 Q\n+500 <ESC>\n", true, 13},
        // The whole brown screen.
        LastScreen{"MissingLexicon", nullptr, "@0 <SPACE>1NN\n", true, 25},
        LastScreen{"CtrlCInATuneOnTheBoard", "WHIZZ\r\n",
                   "@0 <SPACE>1NY<SPACE>\n+60000 WHIZ<CTRL-C>\n", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Too small a terminal mid-game: a message that says so, in the room there is, and the game
// waits; grown again, it shows the screen it stood at, and goes on.
TEST(TerminalInTmux, TooSmallATerminalIsToldAndTheGameWaitsForItToGrow) {
  test::TempDir play;
  Tmux tmux(PaneCommand(play.path(), "--terminal --data-dir " + test::ShellQuoted(play.path())));
  Screen last;
  const std::vector<Screen> question =
      HeadlessScreens(play.path(), "@0 <SPACE>\n@100000 1\n", kArrowPhases);
  ASSERT_TRUE(tmux.WaitFor(ShowsTheTitle));  // keys typed before the game runs are flushed
  tmux.SendKeys("Space");
  ASSERT_TRUE(tmux.WaitForScreen(question, last));
  tmux.Resize(40, 10);
  EXPECT_TRUE(tmux.WaitFor([](const std::string& capture) {
    return capture.find("needs a terminal of") != std::string::npos &&
           capture.find("40x10") != std::string::npos;
  })) << tmux.Capture();
  tmux.SendKeys("1");  // typed while too small: not for the game
  tmux.Resize(80, 25);
  EXPECT_TRUE(tmux.WaitForScreen(question, last)) << terminal_test::Differences(last, question[0]);
  tmux.SendKeys("1");
  const std::vector<Screen> colour =
      HeadlessScreens(play.path(), "@0 <SPACE>\n@1000 1\n@100000 N\n", {"50000"});
  EXPECT_TRUE(tmux.WaitForScreen(colour, last)) << terminal_test::Differences(last, colour[0]);
  EXPECT_FALSE(Ended(play));
}

// Ctrl-C typed is a key the game reads, as on the PC; the signals come from elsewhere.
struct WayOut {
  const char* name;
  int signal;
  int exit_code;
};

void PrintTo(const WayOut& way, std::ostream* out) {
  *out << way.name;
}

class WaysOut : public ::testing::TestWithParam<WayOut> {};

// However the run ends, the terminal is as it was: its settings, the shell's screen, the cursor,
// autowrap, and the shell's own text in the terminal's own colours.
TEST_P(WaysOut, GiveTheTerminalBackAsItWas) {
  const WayOut& way = GetParam();
  test::TempDir play;
  Tmux tmux(PaneCommand(play.path(), "--terminal"));
  ASSERT_TRUE(tmux.WaitFor(ShowsTheTitle));
  kill(std::stoi(FileIn(play, "pid")), way.signal);
  EXPECT_EQ(ExitCode(tmux, play), way.exit_code) << FileIn(play, "err");
  EXPECT_EQ(FileIn(play, "stty-after"), FileIn(play, "stty-before"));
  EXPECT_FALSE(ShowsTheTitle(tmux.Capture())) << "the shell's screen back";
  const terminal_test::LeftShowing left = terminal_test::LeftShowingIn(tmux);
  EXPECT_EQ(left, terminal_test::LeftShowing{});
}

// The signals that end a program by default: those that only end it come back as an exit code,
// those that dump its core are raised again once the terminal is back.
INSTANTIATE_TEST_SUITE_P(
    Endings, WaysOut,
    ::testing::Values(
        WayOut{"Sigint", SIGINT, 130}, WayOut{"Sigterm", SIGTERM, 143},
        WayOut{"Sighup", SIGHUP, 129}, WayOut{"Sigusr1", SIGUSR1, 128 + SIGUSR1},
        WayOut{"Sigusr2", SIGUSR2, 128 + SIGUSR2}, WayOut{"Sigalrm", SIGALRM, 128 + SIGALRM},
        WayOut{"Sigrtmin", SIGRTMIN, 128 + SIGRTMIN}, WayOut{"Sigquit", SIGQUIT, 128 + SIGQUIT},
        WayOut{"Crash", SIGSEGV, 128 + SIGSEGV}, WayOut{"Sigabrt", SIGABRT, 128 + SIGABRT},
        WayOut{"Sigbus", SIGBUS, 128 + SIGBUS}, WayOut{"Sigfpe", SIGFPE, 128 + SIGFPE},
        WayOut{"Sigill", SIGILL, 128 + SIGILL}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
