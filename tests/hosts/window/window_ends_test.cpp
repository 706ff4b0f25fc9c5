// How the window program ends when the player or the system ends it: the close button, signals,
// another program destroying the window, the X server going away, and Ctrl-C or Ctrl+Break
// during a tune; and Ctrl+F5 screenshots that never write through a link or leave a broken file.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/window/shown_screen.h"
#include "hosts/window/xvfb.h"
#include "support/test_support.h"

namespace {

using namespace window_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

class WindowEnds : public ::testing::Test {
 protected:
  void TearDown() override { Stop(game_); }

  // The game in a window on display, silent through SDL's disk audio driver; settings (a shell
  // prefix such as ulimit) run before it.
  void StartGame(const std::string& display, const std::string& lexicon_folder,
                 const std::string& settings = "") {
    display_ = display;
    // The window of a game stopped before is gone first, or the search below could meet it
    // halfway destroyed.
    for (int i = 0; i < 250 && Xdo("search --onlyvisible --name Zirkopan"); ++i) {
      std::this_thread::sleep_for(20ms);
    }
    std::string command = settings + " exec " + test::ShellQuoted(ZIRKOPAN_BINARY) +
                          " --data-dir " + test::ShellQuoted(lexicon_folder) +
                          " --screenshot-dir .";
    game_ = Spawn({"/bin/sh", "-c", command}, SilentGameOn(display), folder_.path(), Stderr());
    ASSERT_TRUE(Xdo("search --sync --onlyvisible --name Zirkopan")) << test::ReadFile(Stderr());
  }

  bool Xdo(const std::string& arguments) const { return XdotoolOn(display_, arguments); }

  std::optional<int> Ended(std::chrono::milliseconds within) {
    std::optional<int> exit_code = WaitExit(game_, within);
    if (exit_code) game_ = 0;
    return exit_code;
  }

  std::string Stderr() const { return folder_.path() + "/stderr.txt"; }

  test::TempDir folder_;
  std::string display_;
  pid_t game_ = 0;
};

// The stderr of the game with SDL's disk audio notices taken out.
std::string GameMessages(const std::string& stderr_text) {
  std::string kept, line;
  std::istringstream lines(stderr_text);
  while (std::getline(lines, line)) {
    if (line.rfind("CRITICAL:", 0) != 0) kept += line + "\n";
  }
  return kept;
}

struct Ending {
  const char* name;
  int exit_code;
  const char* message;  // the whole of what the program says, SDL's notices aside
};

void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.name;
}

class WindowEndsBy : public WindowEnds, public ::testing::WithParamInterface<Ending> {};

TEST_P(WindowEndsBy, ExitsWithItsCodeAndOneLine) {
  const Ending& ending = GetParam();
  XvfbServer own_display;  // its own, since one case shuts it down
  SKIP_OR_FAIL_WITHOUT_XVFB(own_display.display());
  StartGame(own_display.display(), ZIRKOPAN_TEST_DATA_DIR);
  // The game is under way once its first frame shows: its handlers of the window's and the
  // system's ends are in place.
  ASSERT_TRUE(WaitUntilShown(display_, game_, kFirstFrame)) << test::ReadFile(Stderr());
  const std::string how = ending.name;
  if (how == "CloseButton") {
    ASSERT_TRUE(PressCloseButton(own_display.display()));
  }
  if (how == "Interrupt") kill(game_, SIGINT);
  if (how == "Terminate") kill(game_, SIGTERM);
  if (how == "AnotherProgramDestroysTheWindow") {
    ASSERT_TRUE(Xdo("search --name Zirkopan windowclose"));
  }
  if (how == "TheXServerGoesAway") own_display.Shut();
  std::optional<int> exit_code = Ended(5s);
  ASSERT_TRUE(exit_code.has_value()) << "still running";
  EXPECT_EQ(*exit_code, ending.exit_code);
  EXPECT_EQ(GameMessages(test::ReadFile(Stderr())), ending.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowEndsBy,
    ::testing::Values(Ending{"CloseButton", 0, ""}, Ending{"Interrupt", 130, ""},
                      Ending{"Terminate", 143, ""},
                      Ending{"AnotherProgramDestroysTheWindow", 1,
                             "zirkopan: the window was destroyed by another program\n"},
                      Ending{"TheXServerGoesAway", 1,
                             "zirkopan: the connection to the X display was lost\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Ctrl-C or Ctrl+Break during a tune ends the program when the note has ended: no closing screen,
// no wait for a key after it. The keys are typed at once at the board, so they wait in the
// keyboard buffer: CAT is solved and its tune reads the Ctrl-C; ESC quits and the closing tune
// reads the Ctrl+Break.
struct BreakInATune {
  const char* name;
  const char* keys;
};

void PrintTo(const BreakInATune& tune, std::ostream* out) {
  *out << tune.name;
}

class WindowBreak : public WindowEnds, public ::testing::WithParamInterface<BreakInATune> {};

TEST_P(WindowBreak, EndsTheProgramAtOnce) {
  SKIP_OR_FAIL_WITHOUT_XVFB(XvfbDisplay());
  test::TempDir lexicons;
  lexicons.Write("engl.lex", "CAT\r\n");
  StartGame(XvfbDisplay(), lexicons.path());
  ASSERT_TRUE(Xdo("key space 1 n y space"));
  // The board waits 29 s for a letter, long after it has been seen.
  ASSERT_TRUE(WaitUntilShown(display_, game_, kFirstBoard)) << test::ReadFile(Stderr());
  ASSERT_FALSE(Ended(0ms).has_value()) << test::ReadFile(Stderr());
  ASSERT_TRUE(Xdo(std::string("key ") + GetParam().keys));
  std::optional<int> exit_code = Ended(6s);
  ASSERT_TRUE(exit_code.has_value()) << "the window still waits";
  EXPECT_EQ(*exit_code, 0);
  EXPECT_EQ(GameMessages(test::ReadFile(Stderr())), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowBreak,
                         ::testing::Values(BreakInATune{"CtrlCInTheSolvedTune", "c a t ctrl+c"},
                                           BreakInATune{"CtrlBreakInTheClosingTune",
                                                        "Escape ctrl+Pause"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl+F5 creates its file: an existing name, a dangling link included, is skipped and left as it
// is; a write that fails (the file size limit here) leaves no file and says so.
TEST_F(WindowEnds, ScreenshotsAreNewFilesAndNoBrokenOnesStay) {
  SKIP_OR_FAIL_WITHOUT_XVFB(XvfbDisplay());
  test::TempDir elsewhere;
  const std::string outside = elsewhere.path() + "/written-through-the-link.png";
  fs::create_symlink(outside, fs::path(folder_.path()) / "zirkopan-001.png");
  std::ofstream(folder_.path() + "/zirkopan-002.png") << "an older screenshot";
  StartGame(XvfbDisplay(), ZIRKOPAN_TEST_DATA_DIR);
  ASSERT_TRUE(Xdo("key ctrl+F5"));
  const fs::path saved = fs::path(folder_.path()) / "zirkopan-003.png";
  for (int i = 0; i < 100 && !fs::exists(saved); ++i) std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(fs::exists(saved));
  EXPECT_FALSE(fs::exists(outside)) << "written through a dangling link";
  EXPECT_EQ(test::ReadFile(folder_.path() + "/zirkopan-002.png"), "an older screenshot");
  Stop(game_);

  // A PNG of the title is larger than 1 KB: with a limit of 1 KB on files the write fails.
  fs::remove(saved);
  StartGame(XvfbDisplay(), ZIRKOPAN_TEST_DATA_DIR, "ulimit -f 2; trap '' XFSZ;");
  ASSERT_TRUE(Xdo("key ctrl+F5"));
  std::string messages;
  for (int i = 0; i < 100 && messages.find("no screenshot") == std::string::npos; ++i) {
    std::this_thread::sleep_for(20ms);
    messages = test::ReadFile(Stderr());
  }
  EXPECT_NE(messages.find("no screenshot: cannot write zirkopan-003.png: File too large"),
            std::string::npos)
      << messages;
  EXPECT_FALSE(fs::exists(saved)) << "a broken screenshot was left";
}

}  // namespace
