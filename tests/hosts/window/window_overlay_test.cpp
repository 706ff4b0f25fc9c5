// What the title says, shown on the picture in fullscreen, where no title bar is to be seen: the
// window's own overlay stands for two seconds after each change, in the picture's top left corner,
// and never reaches a screenshot. A window's picture keeps to the game: its title bar says it.
#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/window/xvfb.h"
#include "support/png_read.h"
#include "support/test_support.h"

namespace {

using namespace window_test;
using namespace std::chrono_literals;

// The title screen blinks (its stars and "press any key..."): a capture counts as the game's
// screen alone when its top half, where the overlay stands, equals that of one of the screen's
// two blink phases.
using Half = std::vector<uint32_t>;

Half TopHalf(const WindowImage& image) {
  return Half(image.pixels.begin(),
              image.pixels.begin() + static_cast<std::ptrdiff_t>(image.width) * (image.height / 2));
}

// Where a capture's top half differs from a phase of the screen alone.
struct Difference {
  int count = 0;
  int right_px = -1;            // the largest x that differs
  int bottom_px = -1;           // the largest y
  bool overlay_colours = true;  // each differing pixel is the overlay's white or black
  bool some_white = false;
};

Difference Compare(const Half& alone, const WindowImage& shown) {
  Difference difference;
  for (std::size_t i = 0; i < alone.size(); ++i) {
    if (alone[i] == shown.pixels[i]) continue;
    ++difference.count;
    difference.right_px = std::max(difference.right_px, static_cast<int>(i % shown.width));
    difference.bottom_px = std::max(difference.bottom_px, static_cast<int>(i / shown.width));
    difference.overlay_colours &= shown.pixels[i] == 0xFFFFFF || shown.pixels[i] == 0;
    difference.some_white |= shown.pixels[i] == 0xFFFFFF;
  }
  return difference;
}

class WindowOverlay : public ::testing::Test {
 protected:
  void SetUp() override { SKIP_OR_FAIL_WITHOUT_XVFB(xvfb_.display()); }
  void TearDown() override { Stop(game_); }

  void StartGame(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {ZIRKOPAN_BINARY, "--data-dir", ZIRKOPAN_TEST_DATA_DIR,
                                     "--screenshot-dir", "."};
    argv.insert(argv.end(), args.begin(), args.end());
    game_ = Spawn(argv, SilentGameOn(xvfb_.display()), folder_.path(), Stderr());
    ASSERT_TRUE(Xdo("search --sync --onlyvisible --name Zirkopan")) << Messages();
  }

  bool Xdo(const std::string& arguments) const { return XdotoolOn(xvfb_.display(), arguments); }

  // The two blink phases of the title screen in a window of the size wanted, each seen in two
  // captures one after the other (a window not yet drawn is black); false after some seconds.
  bool LearnThePhases(int width_px, int height_px) {
    std::optional<Half> last;
    for (int i = 0; i < 250 && phases_.size() < 2; ++i) {
      std::optional<WindowImage> now = CaptureWindow(xvfb_.display());
      if (now && now->width == width_px && now->height == height_px) {
        Half half = TopHalf(*now);
        const bool drawn = std::any_of(half.begin(), half.end(), [](uint32_t p) { return p != 0; });
        if (drawn && last == half && !Alone(half)) phases_.push_back(half);
        last = half;
      }
      std::this_thread::sleep_for(20ms);
    }
    return phases_.size() == 2;
  }

  bool Alone(const Half& half) const {
    return std::find(phases_.begin(), phases_.end(), half) != phases_.end();
  }

  // The first capture that shows more than the game's screen, or (alone) only that; nothing
  // after some seconds.
  std::optional<WindowImage> CaptureOnce(bool alone) const {
    for (int i = 0; i < 250; ++i) {
      std::optional<WindowImage> now = CaptureWindow(xvfb_.display());
      if (now && Alone(TopHalf(*now)) == alone) return now;
      std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
  }

  // The difference from the phase nearest to it.
  Difference FromTheScreenAlone(const WindowImage& shown) const {
    Difference lit = Compare(phases_[0], shown), unlit = Compare(phases_[1], shown);
    return lit.count <= unlit.count ? lit : unlit;
  }

  // The screenshot Ctrl+F5 saved as name, once the program has told of it.
  std::optional<Png> Screenshot(const std::string& name) const {
    for (int i = 0; i < 250; ++i) {
      std::vector<std::string> told = SavedScreenshots(Stderr());
      if (std::find(told.begin(), told.end(), name) != told.end()) {
        return ReadPng(folder_.path() + "/" + name);
      }
      std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
  }

  std::string Stderr() const { return folder_.path() + "/stderr.txt"; }
  std::string Messages() const { return test::ReadFile(Stderr()); }

  XvfbServer xvfb_;  // 1024x768, which fullscreen covers
  test::TempDir folder_;
  std::vector<Half> phases_;
  pid_t game_ = 0;
};

struct OverlayCase {
  const char* name;
  const char* keys;
  const char* title;
};

void PrintTo(const OverlayCase& overlay, std::ostream* out) {
  *out << overlay.name;
}

class OverlayInFullscreen : public WindowOverlay,
                            public ::testing::WithParamInterface<OverlayCase> {};

// The overlay is white text on black near the top left corner; then it goes, and the picture is
// the game's alone again (a pause goes on: only its word goes).
TEST_P(OverlayInFullscreen, StandsForTwoSecondsInTheCorner) {
  StartGame({"--fullscreen"});
  ASSERT_TRUE(LearnThePhases(1024, 768)) << "no blinking fullscreen title screen";
  ASSERT_TRUE(Xdo(std::string("key ") + GetParam().keys));
  ASSERT_EQ(TitleOnceItIs(xvfb_.display(), GetParam().title), GetParam().title) << Messages();
  std::optional<WindowImage> shown = CaptureOnce(false);
  ASSERT_TRUE(shown.has_value()) << "no overlay";
  Difference difference = FromTheScreenAlone(*shown);
  EXPECT_GT(difference.count, 100);
  EXPECT_TRUE(difference.overlay_colours);
  EXPECT_TRUE(difference.some_white);
  EXPECT_LT(difference.bottom_px, 768 / 8);
  EXPECT_LT(difference.right_px, 1024 - 8);
  EXPECT_TRUE(CaptureOnce(true).has_value()) << "the overlay stays";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayInFullscreen,
    ::testing::Values(OverlayCase{"Paused", "Pause", "Zirkopan \u2014 paused"},
                      OverlayCase{"Volume", "ctrl+Up", "Zirkopan \u2014 volume 40%"},
                      OverlayCase{"SoundOff", "ctrl+m", "Zirkopan \u2014 sound off"},
                      OverlayCase{"Saved", "ctrl+F5", "Zirkopan \u2014 saved zirkopan-001.png"}),
    [](const auto& info) { return std::string(info.param.name); });

// A screenshot taken while the overlay stands is the game's screen alone: the same as one taken
// with nothing over it.
TEST_F(WindowOverlay, NeverReachesAScreenshot) {
  StartGame({"--fullscreen"});
  ASSERT_TRUE(LearnThePhases(1024, 768));
  ASSERT_TRUE(Xdo("key ctrl+F5"));
  std::optional<Png> plain = Screenshot("zirkopan-001.png");
  ASSERT_TRUE(plain.has_value()) << Messages();
  ASSERT_TRUE(CaptureOnce(true).has_value()) << "the overlay stays";
  ASSERT_TRUE(Xdo("key ctrl+Up"));
  ASSERT_TRUE(CaptureOnce(false).has_value()) << "no overlay";
  ASSERT_TRUE(Xdo("key ctrl+F5"));
  std::optional<Png> under_the_overlay = Screenshot("zirkopan-002.png");
  ASSERT_TRUE(under_the_overlay.has_value()) << Messages();
  EXPECT_EQ(under_the_overlay->width, 640u);
  EXPECT_TRUE(under_the_overlay->rgb == plain->rgb);
}

// In a window the title bar says it; the picture shows the game alone while the note stands.
TEST_F(WindowOverlay, NotInAWindow) {
  StartGame({"--scale", "2"});
  ASSERT_TRUE(LearnThePhases(640, 480));
  ASSERT_TRUE(Xdo("key ctrl+Up"));
  const std::string note = "Zirkopan \u2014 volume 40%";
  ASSERT_EQ(TitleOnceItIs(xvfb_.display(), note), note);
  while (WindowTitleOn(xvfb_.display()) == note) {
    std::optional<WindowImage> now = CaptureWindow(xvfb_.display());
    ASSERT_TRUE(now.has_value());
    ASSERT_TRUE(Alone(TopHalf(*now))) << "an overlay in a window";
    std::this_thread::sleep_for(50ms);
  }
}

}  // namespace
