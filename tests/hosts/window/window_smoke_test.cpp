// The window host for real: the program runs under its own Xvfb, keys come from xdotool, and
// screenshots taken with the host's own Ctrl+F5 show what the window shows.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/window/shown_screen.h"
#include "hosts/window/xvfb.h"
#include "support/png_read.h"
#include "support/test_support.h"

namespace {

using namespace window_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XvfbDisplay();
    SKIP_OR_FAIL_WITHOUT_XVFB(display_);
  }

  void TearDown() override { Stop(game_); }

  // The game in a window on our display, silent through SDL's disk audio driver.
  void StartGame(std::vector<std::string> extra_args = {}) {
    // Screenshots in the current folder, the test's own.
    std::vector<std::string> argv = {ZIRKOPAN_BINARY, "--data-dir", ZIRKOPAN_TEST_DATA_DIR,
                                     "--screenshot-dir", "."};
    argv.insert(argv.end(), extra_args.begin(), extra_args.end());
    game_ = Spawn(argv, SilentGameOn(display_), folder_.path(), StderrPath());
  }

  std::string StderrPath() const { return folder_.path() + "/stderr.txt"; }

  bool WaitForWindow() const { return Xdotool("search --sync --onlyvisible --name Zirkopan"); }

  // Presses Ctrl+F5 and reads the screenshot the host saves for it, once the host has told of it
  // (a loaded machine may take long). The newest told counts: a key held long enough to repeat
  // saves more than one.
  std::optional<Png> Screenshot() {
    const std::size_t told_before = SavedScreenshots(StderrPath()).size();
    if (!Xdotool("key ctrl+F5")) return std::nullopt;
    auto give_up = std::chrono::steady_clock::now() + 10s;
    std::vector<std::string> told;
    while ((told = SavedScreenshots(StderrPath())).size() <= told_before) {
      if (std::chrono::steady_clock::now() > give_up) return std::nullopt;
      std::this_thread::sleep_for(20ms);
    }
    return ReadPng((fs::path(folder_.path()) / told.back()).string());
  }

  std::string display_;
  test::TempDir folder_;
  pid_t game_ = 0;
};

TEST_F(WindowTest, TypedKeysReachTheBoardAndEscapeEndsTheRun) {
  StartGame();
  ASSERT_TRUE(WaitForWindow());
  std::optional<Png> title = Screenshot();
  ASSERT_TRUE(title.has_value()) << test::ReadFile(StderrPath());
  EXPECT_EQ(title->width, 640u) << "the title is a text screen";
  EXPECT_EQ(title->height, 400u);

  // Any key at the title, English, no colour, no sound, past the instructions: typed at once,
  // they wait in the keyboard buffer for their questions.
  ASSERT_TRUE(Xdotool("key space 1 n n space"));
  // The start-up with its intro takes about 19 seconds of the game's own time. Once the window
  // shows the board, Ctrl+F5 saves it.
  ASSERT_TRUE(WaitUntilShown(display_, game_, kFirstBoard)) << test::ReadFile(StderrPath());
  std::optional<Png> board = Screenshot();
  ASSERT_TRUE(board.has_value());
  ASSERT_TRUE(Shows(*board, kFirstBoard)) << "the window shows the board, its screenshot not";

  // ESC at the board ends the run; the closing text screen then stays until one more key.
  ASSERT_TRUE(Xdotool("key Escape"));
  std::optional<int> exit_code;
  for (int i = 0; i < 30 && !exit_code; ++i) {
    exit_code = WaitExit(game_, 500ms);
    if (!exit_code) Xdotool("key space");
  }
  ASSERT_TRUE(exit_code.has_value()) << "the program did not end";
  game_ = 0;
  EXPECT_EQ(*exit_code, 0) << test::ReadFile(StderrPath());
}

// Needs no Xvfb: the display named is one that no server holds.
TEST(WindowWithoutDisplay, NoDisplayNamesTheHeadlessMode) {
  test::TempDir folder;
  const std::string stderr_path = folder.path() + "/stderr.txt";
  pid_t game = Spawn({ZIRKOPAN_BINARY, "--data-dir", ZIRKOPAN_TEST_DATA_DIR}, SilentGameOn(":1999"),
                     folder.path(), stderr_path);
  std::optional<int> exit_code = WaitExit(game, 5s);
  if (!exit_code) Stop(game);
  ASSERT_TRUE(exit_code.has_value());
  EXPECT_EQ(*exit_code, 2);
  EXPECT_NE(test::ReadFile(stderr_path).find("--headless"), std::string::npos)
      << test::ReadFile(stderr_path);
}

// Without a display, the program's own line comes first on standard error: nothing that SDL's
// display libraries write while it looks for one (Wayland's client, with no XDG_RUNTIME_DIR, says
// so) comes before it. Needs no Xvfb.
struct NoDisplayCase {
  const char* name;
  std::vector<std::string> env;
};

void PrintTo(const NoDisplayCase& no_display, std::ostream* out) {
  *out << no_display.name;
}

class NoDisplayForTheWindow : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplayForTheWindow, SaysSoBeforeAnythingElse) {
  test::TempDir folder;
  const std::string stderr_path = folder.path() + "/stderr.txt";
  std::vector<std::string> argv = {
      "env", "-u", "XDG_RUNTIME_DIR", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER"};
  argv.insert(argv.end(), GetParam().env.begin(), GetParam().env.end());
  argv.insert(argv.end(), {ZIRKOPAN_BINARY, "--data-dir", ZIRKOPAN_TEST_DATA_DIR});
  pid_t game = Spawn(argv, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"}, folder.path(),
                     stderr_path);
  std::optional<int> exit_code = WaitExit(game, 5s);
  if (!exit_code) Stop(game);
  ASSERT_TRUE(exit_code.has_value());
  EXPECT_EQ(*exit_code, 2);
  const std::string said = test::ReadFile(stderr_path);
  EXPECT_EQ(said.rfind("zirkopan: no display for the window (", 0), 0u) << said;
  EXPECT_NE(said.find("--headless"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoDisplayForTheWindow,
    ::testing::Values(
        NoDisplayCase{"NoServerAtTheDisplayNamed", {"DISPLAY=:1999"}},
        NoDisplayCase{"AnEmptyDisplay", {"DISPLAY="}},
        NoDisplayCase{"WaylandAskedFor", {"DISPLAY=:1999", "SDL_VIDEODRIVER=wayland"}},
        NoDisplayCase{"X11ThenWaylandAskedFor", {"DISPLAY=:1999", "SDL_VIDEODRIVER=x11,wayland"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
