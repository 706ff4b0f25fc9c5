// The window's pauses as a player meets them under a window manager: Pause lasts until Pause
// again, whatever happens to the window meanwhile; minimising and another window taking the
// keyboard pause the game until the window is back, unless --keep-running says to go on without
// the focus. The title says what holds the game.
#include <string>
#include <thread>
#include <vector>

#include "hosts/window/xvfb.h"
#include "support/test_support.h"

namespace {

using namespace window_test;
using namespace std::chrono_literals;

// What the test does to the window, and the title it then waits for.
struct PauseStep {
  const char* action;  // xdotool arguments; "%game" stands for the game's window
  const char* title;
};

struct PauseScenario {
  const char* name;
  std::vector<std::string> args;
  std::vector<PauseStep> steps;
};

void PrintTo(const PauseScenario& scenario, std::ostream* out) {
  *out << scenario.name;
}

// Keys go to the window that has the focus, as a player's do; a key sent to the game's window
// itself reaches it where another has the focus.
constexpr const char* kMinimise = "search --name Zirkopan windowminimize --sync";
constexpr const char* kBackToTheGame = "search --name Zirkopan windowactivate --sync";
constexpr const char* kToTheOtherWindow = "search --name ^Other$ windowactivate --sync";
constexpr const char* kVolumeUpInTheGame = "search --name Zirkopan key --window %1 ctrl+Up";

class WindowPauses : public ::testing::TestWithParam<PauseScenario> {
 protected:
  void TearDown() override { Stop(game_); }

  XvfbServer xvfb_;
  test::TempDir folder_;
  pid_t game_ = 0;
};

TEST_P(WindowPauses, TheTitleSaysWhatHoldsTheGame) {
  SKIP_OR_FAIL_WITHOUT_XVFB(xvfb_.display());
  WindowManager window_manager(xvfb_.display());
  ASSERT_TRUE(window_manager.ready()) << "openbox did not start";
  OtherWindow other(xvfb_.display());
  std::vector<std::string> argv = {ZIRKOPAN_BINARY, "--data-dir", ZIRKOPAN_TEST_DATA_DIR};
  argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
  const std::string stderr_path = folder_.path() + "/stderr.txt";
  game_ = Spawn(argv, SilentGameOn(xvfb_.display()), folder_.path(), stderr_path);
  ASSERT_TRUE(XdotoolOn(xvfb_.display(), "search --sync --onlyvisible --name Zirkopan"));
  ASSERT_TRUE(XdotoolOn(xvfb_.display(), kBackToTheGame));
  for (const PauseStep& step : GetParam().steps) {
    ASSERT_TRUE(XdotoolOn(xvfb_.display(), step.action)) << step.action;
    EXPECT_EQ(TitleOnceItIs(xvfb_.display(), step.title), step.title)
        << "after " << step.action << "\n"
        << test::ReadFile(stderr_path);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, WindowPauses,
    ::testing::Values(
        // The volume step proves the restore was handled: its key comes after it.
        PauseScenario{"APauseOutlastsMinimising",
                      {},
                      {{"key Pause", "Zirkopan \u2014 paused"},
                       {kMinimise, "Zirkopan \u2014 paused"},
                       {kBackToTheGame, "Zirkopan \u2014 paused"},
                       {"key ctrl+Up", "Zirkopan \u2014 paused \u2014 volume 40%"},
                       {"key Pause", "Zirkopan"}}},
        PauseScenario{"MinimisingPausesUntilTheWindowIsBack",
                      {},
                      {{kMinimise, "Zirkopan \u2014 paused"}, {kBackToTheGame, "Zirkopan"}}},
        PauseScenario{
            "AnotherWindowWithTheKeyboardPauses",
            {},
            {{kToTheOtherWindow, "Zirkopan \u2014 paused"}, {kBackToTheGame, "Zirkopan"}}},
        PauseScenario{
            "AnotherWindowWithTheKeyboardPausesFullscreen",
            {"--fullscreen"},
            {{kToTheOtherWindow, "Zirkopan \u2014 paused"}, {kBackToTheGame, "Zirkopan"}}},
        PauseScenario{"APauseOutlastsTheFocusGoingAndComingBack",
                      {},
                      {{"key Pause", "Zirkopan \u2014 paused"},
                       {kToTheOtherWindow, "Zirkopan \u2014 paused"},
                       {kBackToTheGame, "Zirkopan \u2014 paused"},
                       {"key ctrl+Up", "Zirkopan \u2014 paused \u2014 volume 40%"},
                       {"key Pause", "Zirkopan"}}},
        // The volume key sent to the game's window comes after the focus went.
        PauseScenario{"KeepRunningGoesOnWithoutTheKeyboard",
                      {"--keep-running"},
                      {{kToTheOtherWindow, "Zirkopan"},
                       {kVolumeUpInTheGame, "Zirkopan \u2014 volume 40%"},
                       {kMinimise, "Zirkopan \u2014 paused"},
                       {kBackToTheGame, "Zirkopan"}}},
        PauseScenario{
            "KeepRunningGoesOnWithoutTheKeyboardFullscreen",
            {"--keep-running", "--fullscreen"},
            {{kToTheOtherWindow, "Zirkopan"}, {kVolumeUpInTheGame, "Zirkopan \u2014 volume 40%"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
