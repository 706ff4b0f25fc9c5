// The overlay's box for pictures of every size the window meets: always inside the picture, its
// text cut from the front when the picture is too narrow for it, nothing where not a letter fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hosts/window/window_overlay.h"

namespace {

struct OverlayFit {
  const char* name;
  pc::Viewport view;
  std::string text;
  bool drawn;
};

void PrintTo(const OverlayFit& fit, std::ostream* out) {
  *out << fit.name;
}

class OverlayImage : public ::testing::TestWithParam<OverlayFit> {};

TEST_P(OverlayImage, StaysInsideThePicture) {
  const OverlayFit& fit = GetParam();
  pc::OverlayImage overlay = pc::DrawOverlay(fit.text, fit.view);
  if (!fit.drawn) {
    EXPECT_TRUE(overlay.pixels.empty());
    return;
  }
  const pc::Viewport& place = overlay.place;
  ASSERT_EQ(overlay.pixels.size(), static_cast<std::size_t>(place.width_px) * place.height_px);
  EXPECT_GE(place.x_px, fit.view.x_px);
  EXPECT_GE(place.y_px, fit.view.y_px);
  EXPECT_LE(place.x_px + place.width_px, fit.view.x_px + fit.view.width_px);
  EXPECT_LE(place.y_px + place.height_px, fit.view.y_px + fit.view.height_px);
  EXPECT_NE(std::count(overlay.pixels.begin(), overlay.pixels.end(), 0xFFFFFFu), 0) << "no text";
}

const std::string kLongPath =
    "saved /home/a-player-with-a-long-name/Pictures/Zirkopan/a/folder/deep/down/zirkopan-001.png";

INSTANTIATE_TEST_SUITE_P(
    Fits, OverlayImage,
    ::testing::Values(
        OverlayFit{"AFullHdScreen", {240, 0, 1440, 1080}, "paused - volume 40%", true},
        OverlayFit{"A4kScreenWithALongPath", {0, 0, 3840, 2160}, kLongPath, true},
        OverlayFit{"TheSmallestWindowWithALongPath", {0, 0, 320, 240}, kLongPath, true},
        OverlayFit{"BarsAboveAndBelow", {0, 60, 1280, 960}, kLongPath, true},
        OverlayFit{
            "LettersTheFontLacks", {0, 0, 1024, 768}, "saved /tmp/\u00e9t\u00e9/\u2603", true},
        OverlayFit{"NoRoomForALetter", {0, 0, 24, 18}, "paused", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Cut from the front: the end of a path, where the screenshot's number is, stays.
TEST(OverlayImageText, ATextTooLongKeepsItsEnd) {
  const pc::Viewport narrow{0, 0, 320, 240};
  pc::OverlayImage whole = pc::DrawOverlay("...zirkopan-001.png", narrow);
  pc::OverlayImage cut = pc::DrawOverlay(kLongPath, narrow);
  ASSERT_LT(whole.place.width_px, cut.place.width_px);
  // The box's right end shows the same letters as the shorter text after its dots (at this size
  // a glyph pixel is a pixel: half a glyph of paper, then three dots of 8).
  const int dots_end_px = 4 + 3 * 8;
  for (int y = 0; y < whole.place.height_px; ++y) {
    for (int x = dots_end_px; x < whole.place.width_px; ++x) {
      const int cut_x = x + cut.place.width_px - whole.place.width_px;
      ASSERT_EQ(cut.pixels[static_cast<std::size_t>(y) * cut.place.width_px + cut_x],
                whole.pixels[static_cast<std::size_t>(y) * whole.place.width_px + x])
          << x << "," << y;
    }
  }
}

}  // namespace
