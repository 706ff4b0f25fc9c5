// The mouse cursor over the game's window, read back from the X server: hidden in fullscreen and
// once a key is typed in a window, shown again when the mouse moves, and not shown by the window
// growing to fullscreen under a pointer that stands still.
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/window/xvfb.h"
#include "support/test_support.h"

namespace {

using namespace window_test;
using namespace std::chrono_literals;

struct CursorStep {
  const char* action;  // xdotool arguments
  const char* title;   // a title to wait for after it, so that what came before has been handled
  bool shows;          // the cursor then
  bool fills_screen = false;  // wait for the window to cover the screen after the action
};

struct CursorScenario {
  const char* name;
  std::vector<std::string> args;
  std::vector<CursorStep> steps;
};

void PrintTo(const CursorScenario& scenario, std::ostream* out) {
  *out << scenario.name;
}

class WindowCursor : public ::testing::TestWithParam<CursorScenario> {
 protected:
  void SetUp() override { SKIP_OR_FAIL_WITHOUT_XVFB(xvfb_.display()); }
  void TearDown() override { Stop(game_); }

  bool Xdo(const std::string& arguments) const { return XdotoolOn(xvfb_.display(), arguments); }

  // The cursor once it is as wanted, or after some seconds as it is then.
  std::optional<bool> CursorOnceItIs(bool wanted) const {
    std::optional<bool> shows;
    for (int i = 0; i < 250 && shows != wanted; ++i) {
      shows = CursorShows(xvfb_.display());
      if (shows != wanted) std::this_thread::sleep_for(20ms);
    }
    return shows;
  }

  bool FillsTheScreenSoon() const {
    for (int i = 0; i < 250; ++i) {
      std::optional<WindowImage> image = CaptureWindow(xvfb_.display());
      if (image && image->width == 1024 && image->height == 768) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  XvfbServer xvfb_;  // its own, so that no other test's pointer moves meanwhile
  test::TempDir folder_;
  pid_t game_ = 0;
};

TEST_P(WindowCursor, HidesForKeysAndFullscreenAndShowsWhenTheMouseMoves) {
  // The pointer over the window that opens in the middle of the screen (not at the middle itself,
  // where it starts and where xdotool would wait for a move that never comes).
  ASSERT_TRUE(Xdo("mousemove --sync 600 400"));
  std::vector<std::string> argv = {ZIRKOPAN_BINARY, "--data-dir", ZIRKOPAN_TEST_DATA_DIR};
  argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
  game_ = Spawn(argv, SilentGameOn(xvfb_.display()), folder_.path(), folder_.path() + "/err");
  ASSERT_TRUE(Xdo("search --sync --onlyvisible --name Zirkopan"));
  for (const CursorStep& step : GetParam().steps) {
    ASSERT_TRUE(Xdo(step.action)) << step.action;
    if (step.fills_screen) {
      ASSERT_TRUE(FillsTheScreenSoon()) << step.action;
    }
    if (step.title != nullptr) {
      ASSERT_EQ(TitleOnceItIs(xvfb_.display(), step.title), step.title) << step.action;
    }
    EXPECT_EQ(CursorOnceItIs(step.shows), std::optional<bool>(step.shows))
        << "after " << step.action;
  }
}

constexpr const char* kVolumeUp = "Zirkopan \u2014 volume 40%";

INSTANTIATE_TEST_SUITE_P(
    Scenarios, WindowCursor,
    ::testing::Values(
        CursorScenario{"InAWindow",
                       {},
                       {{"mousemove_relative --sync 5 5", nullptr, true},
                        {"key a", nullptr, false},
                        {"mousemove_relative --sync 5 5", nullptr, true},
                        {"key ctrl+Up", kVolumeUp, false},
                        {"mousemove_relative --sync -- -5 -5", nullptr, true}}},
        CursorScenario{"InFullscreen",
                       {"--fullscreen"},
                       {{"sleep 0", nullptr, false},
                        {"mousemove_relative --sync 5 5", nullptr, true},
                        {"key a", nullptr, false}}},
        // The volume key after the switch is handled after whatever the window's growing sent.
        CursorScenario{
            "IntoFullscreenUnderAStillPointer",
            {},
            {{"key alt+Return", nullptr, false, true}, {"key ctrl+Up", kVolumeUp, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
