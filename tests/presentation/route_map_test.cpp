// The route map: where the track and the aeroplane stand for each language, the warnings, the
// zig-zag kept from leg to leg, the bobbing tones and their timing, the endings at leg 20, and the
// legs flown in place beyond the route's end.
#include "presentation/route_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/state.h"
#include "pc/crt.h"
#include "pc/graph.h"
#include "presentation/flight_fixture.h"
#include "support/test_support.h"

namespace flight_test {
namespace {

using Point = std::pair<int, int>;

class RouteMapTest : public FlightTest {
 protected:
  RouteMapTest() { SoundOn = true; }
  // Shows the map for leg `leg` with this average, as WordSolved would call it.
  void ShowLeg(int leg, int average) {
    LegsFlown = static_cast<int16_t>(leg);
    AverageScore = static_cast<int16_t>(average);
    AverageText = NumberText(average, 3, 3);
    host_.shots.clear();
    ShowRouteMap();
  }
  // The screen while the aeroplane is at its first and its second position of the bobbing.
  const Screen& FirstPosition() { return *host_.ShotsAt(AverageScore / 2 + 20).at(0); }
  const Screen& SecondPosition() { return *host_.ShotsAt(AverageScore / 2 + 50).at(0); }
};

double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.first - a.first, dy = b.second - a.second;
  double t = ((p.first - a.first) * dx + (p.second - a.second) * dy) / (dx * dx + dy * dy);
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.first - (a.first + t * dx), p.second - (a.second + t * dy));
}

// Every colour-3 pixel lies on the polyline through points, and every segment of it shows dots.
::testing::AssertionResult TrackFollows(const Screen& screen, const std::vector<Point>& points) {
  std::vector<int> dots(points.size() - 1, 0);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (PixelOf(screen, x, y) != 3) continue;
      bool near = false;
      for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (DistanceToSegment({x, y}, points[i], points[i + 1]) <= 1.0) {
          near = true;
          ++dots[i];
        }
      }
      if (!near)
        return ::testing::AssertionFailure() << "track pixel off the course at " << x << "," << y;
    }
  }
  for (std::size_t i = 0; i < dots.size(); ++i) {
    if (dots[i] < 2) {
      return ::testing::AssertionFailure() << "segment " << i << " shows " << dots[i] << " dots";
    }
  }
  return ::testing::AssertionSuccess();
}

struct FirstLegCase {
  bool indonesian;
  int16_t track_y;
  Point start, point;  // the track's start and leg 1's point
  Box track;           // the track's colour-3 pixels
  Box first, second;   // the aeroplane's pixels at its two positions
  const char* heading;
};

void PrintTo(const FirstLegCase& c, std::ostream* out) {
  *out << (c.indonesian ? "Indonesian" : "English");
}

class FirstLegTest : public RouteMapTest, public ::testing::WithParamInterface<FirstLegCase> {};

TEST_P(FirstLegTest, TrackAeroplaneAndHeadingStandAtTheFirstLeg) {
  const FirstLegCase& c = GetParam();
  CurrentLanguage = c.indonesian ? &IndonesianLanguage : &EnglishLanguage;
  ShowLeg(1, 80);
  EXPECT_EQ(FlightTrack[1], c.track_y);
  EXPECT_TRUE(TrackFollows(ScreenNow(), {c.start, c.point}));
  EXPECT_EQ(ColoredBox(ScreenNow(), {0, 0, 319, 199}, 3), c.track);
  EXPECT_EQ(DiffBox(FirstPosition(), ScreenNow()), c.first);
  EXPECT_EQ(DiffBox(SecondPosition(), ScreenNow()), c.second);
  EXPECT_TRUE(TextShown(ScreenNow(), 20, 20, c.heading, 2, 2));
  EXPECT_EQ(GetBkColor(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    OnCourse, FirstLegTest,
    ::testing::Values(
        // The aeroplane's box ends at the track point's x, its belly on the leg's line, then one
        // up.
        FirstLegCase{false, 51, Point{275, 45}, Point{263, 51}, Box{263, 45, 275, 51},
                     Box{240, 44, 262, 51}, Box{240, 43, 262, 50}, "average  80"},
        // The box starts 5 pixels right of the track point, the belly one line above it.
        FirstLegCase{true, 159, Point{35, 165}, Point{47, 159}, Box{35, 159, 47, 165},
                     Box{52, 151, 74, 158}, Box{52, 150, 74, 157}, "rata-rata  80"}));

TEST_F(RouteMapTest, TheRouteIsDottedOnePixelInFour) {
  ShowLeg(1, 80);
  // Along the route (x-major, two pixels per line), one pixel on, three off, in colour 2.
  int on = 0;
  for (int x = 35; x <= 250; ++x) {
    const int y = 165 - (x - 35) / 2;
    const int here = PixelNow(x, y) | PixelNow(x, y + 1) | PixelNow(x, y - 1);
    if (here == 2) ++on;
  }
  EXPECT_NEAR(on, (250 - 35 + 1) / 4, 2);
}

struct WarningCase {
  bool indonesian;
  int leg;
  int average;
  bool off_course;
  bool low_fuel;
};

void PrintTo(const WarningCase& c, std::ostream* out) {
  *out << (c.indonesian ? "Indonesian" : "English") << "_leg_" << c.leg << "_average_" << c.average;
}

class WarningTest : public RouteMapTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(WarningTest, ShowsTheWarningsOfCourseAndFuel) {
  const WarningCase& c = GetParam();
  CurrentLanguage = c.indonesian ? &IndonesianLanguage : &EnglishLanguage;
  ShowLeg(c.leg, c.average);
  const char* off_text = c.indonesian ? "DI LUAR JALUR! " : "off course!";
  const char* low_text = c.indonesian ? "BAHAN BAKAR SEDIKIT! " : "low fuel! ";
  const bool off_band_used = ColoredBox(ScreenNow(), {130, 140, 319, 147}, 2).x2 >= 0;
  const bool low_band_used = ColoredBox(ScreenNow(), {130, 160, 319, 167}, 2).x2 >= 0;
  EXPECT_EQ(off_band_used, c.off_course);
  EXPECT_EQ(low_band_used, c.low_fuel);
  if (c.off_course) {
    EXPECT_TRUE(TextShown(ScreenNow(), 130, 140, off_text, 1, 2));
  }
  if (c.low_fuel) {
    EXPECT_TRUE(TextShown(ScreenNow(), 130, 160, low_text, 1, 2));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WarningTest,
                         ::testing::Values(WarningCase{false, 17, 74, true, true},
                                           WarningCase{false, 16, 74, true, false},
                                           WarningCase{false, 17, 75, false, false},
                                           WarningCase{false, 3, 1, true, false},
                                           WarningCase{true, 17, 74, true, true},
                                           WarningCase{true, 16, 74, true, false},
                                           WarningCase{true, 18, 75, false, false}));

TEST_F(RouteMapTest, ExactlySeventyFiveIsOnCourse) {
  for (bool indonesian : {false, true}) {
    PowerOnInGraphics();
    CurrentLanguage = indonesian ? &IndonesianLanguage : &EnglishLanguage;
    ShowLeg(1, 75);
    EXPECT_EQ(FlightTrack[1], indonesian ? 159 : 51);
  }
}

TEST_F(RouteMapTest, OffCourseZigZagsAndEarlierLegsKeepTheirCourse) {
  const int averages[] = {80, 80, 74, 74, 80, 50};
  for (int leg = 1; leg <= 6; ++leg) ShowLeg(leg, averages[leg - 1]);
  // Leg 3 ten pixels above the route, leg 4 ten below, leg 5 back on it, leg 6 below again.
  const int16_t expected[] = {51, 57, 53, 79, 75, 91};
  for (int leg = 1; leg <= 6; ++leg) EXPECT_EQ(FlightTrack[leg], expected[leg - 1]) << leg;
  std::vector<Point> points{{275, 45}};
  for (int leg = 1; leg <= 6; ++leg) points.push_back({275 - 12 * leg, expected[leg - 1]});
  EXPECT_TRUE(TrackFollows(ScreenNow(), points));
  // The aeroplane sits at leg 6's point, below the route.
  EXPECT_EQ(DiffBox(FirstPosition(), ScreenNow()), (Box{180, 84, 202, 91}));
}

TEST_F(RouteMapTest, IndonesianZigZagMirrorsTheRoute) {
  CurrentLanguage = &IndonesianLanguage;
  for (int leg = 1; leg <= 4; ++leg) ShowLeg(leg, leg >= 3 ? 60 : 90);
  const int16_t expected[] = {159, 153, 137, 151};
  for (int leg = 1; leg <= 4; ++leg) EXPECT_EQ(FlightTrack[leg], expected[leg - 1]) << leg;
  EXPECT_TRUE(TrackFollows(ScreenNow(), {{35, 165}, {47, 159}, {59, 153}, {71, 137}, {83, 151}}));
}

TEST_F(RouteMapTest, ASkippedLegIsLeftOutOfTheTrack) {
  ShowLeg(1, 80);
  ShowLeg(3, 80);  // leg 2's word was solved with the average at 0 or below
  EXPECT_EQ(FlightTrack[2], kLegNotShown);
  EXPECT_TRUE(TrackFollows(ScreenNow(), {{275, 45}, {263, 51}, {239, 63}}));
}

TEST_F(RouteMapTest, BobsTwentyFiveTimesWithTwoTonesForFiveSeconds) {
  for (bool sound : {true, false}) {
    SoundOn = sound;
    const uint64_t start_ms = now_ms();
    ShowLeg(2, 81);
    EXPECT_EQ(now_ms() - start_ms, 5000u);
    std::vector<uint16_t> expected;
    for (int i = 0; i < 25; ++i) expected.insert(expected.end(), {60, 90});
    if (!sound) expected.clear();
    EXPECT_EQ(host_.Tones(), expected);
    // Each tone is 100 ms and ends in silence; the aeroplane is gone afterwards.
    EXPECT_EQ(host_.shots.back().freq_hz, 0);
    EXPECT_EQ(host_.shots.size(), sound ? 100u : 50u);
  }
  EXPECT_EQ(ColoredBox(ScreenNow(), {0, 60, 319, 199}, 1), Box{});
}

TEST_F(RouteMapTest, PutsTheMapPictureBack) {
  // A map with a pattern: whatever lay on the screen before is replaced by it.
  for (int x = 0; x < 320; x += 7) PutPixel(x, 190, 1);
  GetImage(0, 0, 319, 199, MapImage.data());
  ClearDevice();
  for (int y = 0; y < 200; ++y) PutPixel(300, y, 3);
  ShowLeg(1, 80);
  EXPECT_EQ(PixelNow(7, 190), 1);
  EXPECT_EQ(PixelNow(300, 100), 0);
}

TEST_F(RouteMapTest, LegsBeyondTwentyFlyInPlaceAtTheRoutesEnd) {
  FillGaps();
  const auto kept = FlightTrack;
  for (int leg : {21, 22, 300, 32767}) {
    ShowLeg(leg, 80);  // returns: no end test beyond the 20th leg
    EXPECT_EQ(FlightTrack, kept) << leg;
    EXPECT_EQ(DiffBox(FirstPosition(), ScreenNow()), (Box{12, 158, 34, 165})) << leg;
    EXPECT_TRUE(TrackFollows(ScreenNow(), {{275, 45}, {35, 165}})) << leg;
    EXPECT_FALSE(TextShown(ScreenNow(), 130, 160, "low fuel! ", 1, 2));
    EXPECT_TRUE(GapsUntouched(ScreenNow()));
  }
  // Off course beyond the end: leg 20's point ten pixels below the route, stored nowhere.
  CurrentLanguage = &IndonesianLanguage;
  ShowLeg(25, 40);
  EXPECT_EQ(FlightTrack, kept);
  EXPECT_EQ(DiffBox(FirstPosition(), ScreenNow()), (Box{280, 47, 302, 54}));
  EXPECT_TRUE(TextShown(ScreenNow(), 130, 160, "BAHAN BAKAR SEDIKIT! ", 1, 2));
  EXPECT_TRUE(GapsUntouched(ScreenNow()));
  for (const auto& shot : host_.shots) EXPECT_TRUE(GapsUntouched(shot.screen));
}

}  // namespace
}  // namespace flight_test
