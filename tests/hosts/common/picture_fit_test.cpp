// Where the 4:3 picture goes on an output and which frame pixels make each output pixel: the
// three scalers at the sizes players meet, rows of even height under sharp scaling, and the
// output pixels a changed frame area covers.
#include "hosts/common/picture_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using pc::Scaler;

struct FitCase {
  int output_width_px, output_height_px, frame_width_px, frame_height_px;
  Scaler scaler;
  pc::Viewport expected;
};

TEST(FitPicture, ExactFourThreeCentredBetweenBlackBars) {
  const FitCase cases[] = {
      {640, 480, 320, 200, Scaler::kSharp, {0, 0, 640, 480}},
      {1280, 960, 640, 400, Scaler::kSharp, {0, 0, 1280, 960}},
      {1366, 768, 320, 200, Scaler::kSharp, {171, 0, 1024, 768}},  // bars left and right
      {1920, 1080, 640, 350, Scaler::kSharp, {240, 0, 1440, 1080}},
      {800, 800, 320, 200, Scaler::kNearest, {0, 100, 800, 600}},   // bars above and below
      {1001, 601, 320, 200, Scaler::kNearest, {100, 0, 800, 600}},  // 4k x 3k, never rounded
      {301, 200, 640, 400, Scaler::kSharp, {18, 1, 264, 198}},      // smaller than the frame
      // Whole numbers: 5 by 6 is exactly 4:3 for 320x200.
      {1600, 1200, 320, 200, Scaler::kInteger, {0, 0, 1600, 1200}},
      {1280, 960, 320, 200, Scaler::kInteger, {160, 80, 960, 800}},  // 3 by 4, within an eighth
      {640, 480, 320, 200, Scaler::kInteger, {0, 40, 640, 400}},  // nothing near 4:3: the closest
      {1600, 1200, 640, 400, Scaler::kInteger, {160, 200, 1280, 800}},
      {1280, 960, 640, 350, Scaler::kInteger, {0, 130, 1280, 700}},
      {300, 200, 640, 400, Scaler::kInteger, {18, 1, 264, 198}},  // too small: exact 4:3
      {0, 480, 320, 200, Scaler::kSharp, {0, 0, 0, 0}},
  };
  for (const FitCase& c : cases) {
    pc::Viewport got = pc::FitPicture(c.output_width_px, c.output_height_px, c.frame_width_px,
                                      c.frame_height_px, c.scaler);
    EXPECT_EQ(got, c.expected) << c.output_width_px << "x" << c.output_height_px << " frame "
                               << c.frame_width_px << "x" << c.frame_height_px << " "
                               << pc::ScalerName(c.scaler) << ": got " << got.x_px << ","
                               << got.y_px << " " << got.width_px << "x" << got.height_px;
  }
}

// Each frame row's share of the output, from the taps' weights.
std::vector<double> Coverage(const std::vector<pc::Tap>& taps, int frame_length_px) {
  std::vector<double> coverage(static_cast<std::size_t>(frame_length_px));
  for (const pc::Tap& tap : taps) {
    coverage[static_cast<std::size_t>(tap.first)] +=
        double(pc::kTapWeightOne - tap.weight) / pc::kTapWeightOne;
    coverage[static_cast<std::size_t>(tap.second)] += double(tap.weight) / pc::kTapWeightOne;
  }
  return coverage;
}

// Sharp scaling gives every row the same share of the output, where nearest pixels alternate
// rows of 2 and 3 pixels at 480 lines; each output pixel mixes at most two neighbouring rows.
TEST(SampleTaps, SharpRowsAreEvenAndMixOnlyNeighbours) {
  for (int frame_length_px : {200, 350, 400, 320, 640}) {
    for (int view_length_px : {480, 768, 960, 1080, 1024, 1440}) {
      std::vector<pc::Tap> taps = pc::SampleTaps(view_length_px, frame_length_px, Scaler::kSharp);
      ASSERT_EQ(taps.size(), static_cast<std::size_t>(view_length_px));
      for (std::size_t d = 0; d < taps.size(); ++d) {
        ASSERT_TRUE(taps[d].second == taps[d].first || taps[d].second == taps[d].first + 1);
        if (d > 0) {
          ASSERT_GE(taps[d].first, taps[d - 1].first);
        }
      }
      EXPECT_EQ(taps.front().first, 0);
      EXPECT_EQ(taps.back().second, frame_length_px - 1);
      double ideal = double(view_length_px) / frame_length_px;
      for (double share : Coverage(taps, frame_length_px)) {
        ASSERT_NEAR(share, ideal, 0.25) << frame_length_px << " in " << view_length_px;
      }
    }
  }
  std::vector<double> nearest = Coverage(pc::SampleTaps(480, 200, Scaler::kNearest), 200);
  EXPECT_EQ(*std::max_element(nearest.begin(), nearest.end()) -
                *std::min_element(nearest.begin(), nearest.end()),
            1.0);
}

TEST(SampleTaps, WholeFactorsAreExactUnderEveryScaler) {
  for (Scaler scaler : {Scaler::kNearest, Scaler::kSharp, Scaler::kInteger}) {
    std::vector<pc::Tap> taps = pc::SampleTaps(600, 200, scaler);
    for (int d = 0; d < 600; ++d) {
      ASSERT_EQ(taps[static_cast<std::size_t>(d)], (pc::Tap{d / 3, d / 3, 0}))
          << pc::ScalerName(scaler) << " at " << d;
    }
  }
}

// An output pixel is inside the span exactly when one of its taps (with any weight) falls in
// the frame pixels [from, to).
TEST(OutputSpan, CoversExactlyThePixelsUsingTheFrameArea) {
  struct Case {
    int view_length_px, frame_length_px, from, to;
  } cases[] = {{1080, 200, 0, 1},  {1080, 200, 57, 58}, {1080, 200, 199, 200}, {768, 400, 16, 32},
               {480, 200, 0, 200}, {264, 400, 10, 12},  {1440, 320, 100, 140}};
  for (Scaler scaler : {Scaler::kNearest, Scaler::kSharp}) {
    for (const Case& c : cases) {
      std::vector<pc::Tap> taps = pc::SampleTaps(c.view_length_px, c.frame_length_px, scaler);
      auto [first, end] = pc::OutputSpan(taps, c.from, c.to);
      for (int d = 0; d < c.view_length_px; ++d) {
        const pc::Tap& tap = taps[static_cast<std::size_t>(d)];
        auto uses = [&](int pixel) { return pixel >= c.from && pixel < c.to; };
        ASSERT_EQ(d >= first && d < end, uses(tap.first) || uses(tap.second))
            << pc::ScalerName(scaler) << " " << c.frame_length_px << " in " << c.view_length_px
            << " at " << d;
      }
    }
  }
}

TEST(WindowScale, DefaultLeavesRoomAndLargestFits) {
  EXPECT_EQ(pc::DefaultScale(1024, 768), 2);
  EXPECT_EQ(pc::DefaultScale(1920, 1080), 3);
  EXPECT_EQ(pc::DefaultScale(2560, 1440), 4);
  EXPECT_EQ(pc::DefaultScale(320, 240), 1);
  EXPECT_EQ(pc::LargestScaleThatFits(1920, 1080), 4);
  EXPECT_EQ(pc::LargestScaleThatFits(1366, 768), 3);
  EXPECT_EQ(pc::LargestScaleThatFits(100, 100), 1);
}

TEST(ScalerNamed, TheThreeNamesAndNoOther) {
  for (Scaler scaler : {Scaler::kNearest, Scaler::kSharp, Scaler::kInteger}) {
    EXPECT_EQ(pc::ScalerNamed(pc::ScalerName(scaler)), scaler);
  }
  EXPECT_EQ(pc::ScalerNamed("bilinear"), std::nullopt);
  EXPECT_EQ(pc::ScalerNamed("Sharp"), std::nullopt);
}

}  // namespace
