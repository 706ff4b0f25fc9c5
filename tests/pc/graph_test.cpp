// Pixel tests of the graphics library: mode switches, bars and their 3D edges, fills, dotted
// lines, text placement and magnification, screen images, and clipping at the screen's edges.
#include "pc/graph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "pc/fonts.h"
#include "pc/machine.h"
#include "pc/power_on.h"

namespace {

// Draws with the graphics library and compares the emulated CGA memory, pixel by pixel, with
// pictures worked out separately. GraphTest powers the machine on and enters the 320x200 mode
// before each test; a test then sets colours and styles, draws, and hands ScreenMatches a function
// that gives the colour wanted at each point. Colour, fill, line and text settings last from one
// call to the next within a test, so cases in a loop set again what they depend on. Tests of
// clipping mark the unused bytes with FillGaps first and check them with GapsUntouched last.
constexpr int kWidthPx = 320;
constexpr int kHeightPx = 200;
// Four pixels of one colour make 0x00, 0x55, 0xAA or 0xFF, so a stray solid fill or clear always
// changes this value.
constexpr uint8_t kGapSentinel = 0xA5;

// Decodes the CGA memory through its layout alone, not through GetPixel.
int ScreenPixel(int x, int y) {
  // The two helpers used here are themselves held to fixed numbers by CgaLayoutTest.
  return pc::CgaPixelOf(pc::TheMachine().b800[pc::CgaByteOffset(x, y)], x);
}

void FillScreen(int color) {
  for (int y = 0; y < kHeightPx; ++y) {
    // PutPixel is given its colour, so the fill style and drawing colour a test has set play no
    // part.
    for (int x = 0; x < kWidthPx; ++x) PutPixel(x, y, color);
  }
}

// The 192 bytes at the end of each bank hold no pixels; nothing may write there.
void FillGaps() {
  auto& vram = pc::TheMachine().b800;
  for (size_t i = 8000; i < pc::kBankBytes; ++i) vram[i] = vram[i + pc::kOddBank] = kGapSentinel;
}

bool GapsUntouched() {
  const auto& vram = pc::TheMachine().b800;
  for (size_t i = 8000; i < pc::kBankBytes; ++i) {
    if (vram[i] != kGapSentinel || vram[i + pc::kOddBank] != kGapSentinel) return false;
  }
  return true;
}

using Expected = std::function<int(int x, int y)>;

// Compares every pixel of the screen; reports the first few differences.
::testing::AssertionResult ScreenMatches(const Expected& expected) {
  int mismatches = 0;
  auto result = ::testing::AssertionSuccess();
  for (int y = 0; y < kHeightPx; ++y) {
    for (int x = 0; x < kWidthPx; ++x) {
      const int want = expected(x, y);
      const int got = ScreenPixel(x, y);
      if (want == got) continue;
      // The first difference turns the result into a failure, to which the texts below are added.
      // Only five are written out, or a wrong picture could print 64000 of them.
      if (mismatches++ == 0) result = ::testing::AssertionFailure();
      if (mismatches <= 5) result << " (" << x << "," << y << ") is " << got << " not " << want;
    }
  }
  if (mismatches > 5) result << " ... " << mismatches << " pixels differ";
  return result;
}

class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::PowerOn(nullptr);
    // A fatal failure in SetUp keeps the test body from running, so no test draws without a
    // driver.
    ASSERT_GE(RegisterBGIdriver(&CgaDriver), 0);
    int driver = CGA;
    int mode = CGAC2;
    InitGraph(driver, mode, "");
  }
};

// The layout every direct writer shares, against the numbers of the CGA itself: even lines from 0,
// odd lines from 2000 hex, 80 bytes a line, the leftmost pixel in bits 7-6.
TEST(CgaLayoutTest, PixelsLieWhereTheCgaKeepsThem) {
  struct Case {
    int x, y;
    std::size_t offset;
    int shift;
  };
  for (const Case& c :
       {Case{0, 0, 0, 6}, Case{1, 0, 0, 4}, Case{3, 0, 0, 0}, Case{4, 1, 0x2000 + 1, 6},
        Case{5, 2, 81, 4}, Case{318, 3, 0x2000 + 80 + 79, 2},
        Case{319, 199, 0x2000 + 99 * 80 + 79, 0}}) {
    EXPECT_EQ(pc::CgaByteOffset(c.x, c.y), c.offset) << c.x << "," << c.y;
    EXPECT_EQ(pc::CgaPixelShift(c.x), c.shift) << c.x;
    EXPECT_EQ(pc::CgaPixelOf(static_cast<uint8_t>(2 << c.shift), c.x), 2) << c.x;
  }
}

TEST(GraphModeTest, InitGraphClearsMemorySetsModeAndDefaults) {
  pc::PowerOn(nullptr);
  pc::Machine& machine = pc::TheMachine();
  // Memory, background and palette start with values InitGraph must change; otherwise the checks
  // for 0 could pass without it doing anything.
  machine.b800.fill(0x5A);
  machine.background = 7;
  machine.cga_palette = 1;
  EXPECT_GE(RegisterBGIdriver(&CgaDriver), 0);
  EXPECT_LT(RegisterBGIdriver(&machine), 0);
  int driver = CGA;
  int mode = CGAC2;
  InitGraph(driver, mode, "");
  EXPECT_EQ(machine.mode, pc::VideoMode::kCga320);
  EXPECT_EQ(machine.cga_palette, 0);
  EXPECT_EQ(machine.background, 0);
  for (uint8_t byte : machine.b800) ASSERT_EQ(byte, 0);
  EXPECT_EQ(GetColor(), 3);
  Bar(0, 0, 3, 0);  // default fill: solid in colour 3
  // Four pixels of colour 3 at two bits each fill the first byte.
  EXPECT_EQ(machine.b800[0], 0xFF);
  LineTo(2, 2);  // from the default position (0, 0)
  EXPECT_EQ(ScreenPixel(0, 0), 3);
  EXPECT_EQ(ScreenPixel(2, 2), 3);
  CloseGraph();
  EXPECT_EQ(machine.mode, pc::VideoMode::kText80);
}

TEST_F(GraphTest, InitGraphRestoresDefaultsChangedByAnEarlierProgram) {
  // Each setting is moved away from its default in a way the drawing below would show: another
  // fill, a dotted line, larger and centred text, a different position.
  SetColor(1);
  SetFillStyle(CloseDotFill, 2);
  SetLineStyle(UserBitLn, 0x8888, NormWidth);
  SetTextStyle(DefaultFont, HorizDir, 3);
  SetTextJustify(CenterText, CenterText);
  MoveTo(100, 100);
  CloseGraph();
  int driver = CGA;
  int mode = CGAC2;
  InitGraph(driver, mode, "");
  Bar(0, 0, 7, 1);
  EXPECT_TRUE(ScreenMatches([](int x, int y) { return x < 8 && y < 2 ? 3 : 0; }));
  LineTo(7, 7);  // solid, colour 3, from (0, 0)
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ScreenPixel(i, i), 3) << i;
  ClearDevice();
  // The full block shows size and placement at once: at size 3 it would cover 24 by 24 pixels, and
  // centred it would lie partly off the screen.
  OutTextXY(0, 0, "\xDB");  // size 1, left/top
  EXPECT_TRUE(ScreenMatches([](int x, int y) { return x < 8 && y < 8 ? 3 : 0; }));
}

TEST_F(GraphTest, ClearDeviceBlanksTheScreenAndHomesThePosition) {
  FillScreen(2);
  MoveTo(200, 150);
  ClearDevice();
  EXPECT_TRUE(ScreenMatches([](int, int) { return 0; }));
  // LineTo starts at the current position, so a column of four pixels proves that it is (0, 0)
  // again and no longer (200, 150).
  LineTo(0, 3);
  EXPECT_TRUE(ScreenMatches([](int x, int y) { return x == 0 && y <= 3 ? 3 : 0; }));
}

TEST_F(GraphTest, BackgroundColourGoesToTheColourRegister) {
  for (int color = 0; color < 16; ++color) {
    SetBkColor(color);
    EXPECT_EQ(pc::TheMachine().background, color);
    EXPECT_EQ(GetBkColor(), color);
  }
}

// Two corners of a bar or the two ends of a line.
struct Corners {
  int x1, y1, x2, y2;
};

TEST_F(GraphTest, BarFillsTheInclusiveRectangleClippedWithoutOutline) {
  // The cases cover the whole screen, a single pixel, edges inside a byte and on byte borders,
  // corners given in reverse, and bars partly or wholly off the screen.
  const Corners cases[] = {{0, 0, 319, 199},     {5, 7, 5, 7},      {3, 10, 4, 12},
                           {1, 1, 2, 2},         {12, 3, 8, 1},     {-5, -5, 3, 3},
                           {310, 190, 400, 300}, {17, 40, 250, 41}, {4, 0, 11, 0},
                           {-9, 50, -1, 60},     {0, 199, 319, 250}};
  for (const Corners& c : cases) {
    FillScreen(1);
    // An outline, if Bar drew one, would appear in colour 3 and differ from the fill's 2.
    SetColor(3);
    SetFillStyle(SolidFill, 2);
    Bar(c.x1, c.y1, c.x2, c.y2);
    // Clipping needs no term here, because ScreenMatches asks only for points on the screen.
    const Expected inside = [&](int x, int y) {
      const bool in_x = x >= std::min(c.x1, c.x2) && x <= std::max(c.x1, c.x2);
      const bool in_y = y >= std::min(c.y1, c.y2) && y <= std::max(c.y1, c.y2);
      return in_x && in_y ? 2 : 1;
    };
    EXPECT_TRUE(ScreenMatches(inside)) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
  }
}

TEST_F(GraphTest, EmptyFillErasesToColourZeroWhateverItsColour) {
  for (int color = 0; color < 4; ++color) {
    FillScreen(3);
    SetFillStyle(EmptyFill, color);
    Bar(10, 10, 20, 20);
    EXPECT_TRUE(ScreenMatches([](int x, int y) {
      return x >= 10 && x <= 20 && y >= 10 && y <= 20 ? 0 : 3;
    })) << color;
  }
}

TEST_F(GraphTest, CloseDotFillIsAnchoredToTheScreen) {
  // The row is chosen by y % 8 and the bit by x % 8, counted from the screen's corner. The bar
  // starts at (3, 5), off both multiples of 8, so a pattern counted from the bar's own corner
  // would not match.
  static const uint8_t kRows[8] = {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00};
  FillScreen(3);
  SetFillStyle(CloseDotFill, 1);
  Bar(3, 5, 30, 21);
  EXPECT_TRUE(ScreenMatches([](int x, int y) {
    if (x < 3 || x > 30 || y < 5 || y > 21) return 3;
    return (kRows[y % 8] << (x % 8)) & 0x80 ? 1 : 0;
  }));
}

// Paints what a Bar3D should leave: a painter of straight and 45-degree lines only.
class ExpectedPicture {
 public:
  explicit ExpectedPicture(int background) : pixels_(kWidthPx * kHeightPx, background) {}
  void Box(int x1, int y1, int x2, int y2, int color) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) Set(x, y, color);
    }
  }
  // The integer division is exact only for level, upright and 45-degree segments, so others do not
  // belong here. The larger distance gives the number of steps, and max(steps, 1) avoids dividing
  // by zero for a single point.
  void Segment(int x1, int y1, int x2, int y2, int color) {
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int i = 0; i <= steps; ++i) {
      Set(x1 + (x2 - x1) * i / std::max(steps, 1), y1 + (y2 - y1) * i / std::max(steps, 1), color);
    }
  }
  // The returned function refers to this object and does not copy the pixels, so the picture must
  // outlive it.
  Expected AsExpected() const {
    return [this](int x, int y) { return pixels_[y * kWidthPx + x]; };
  }

 private:
  void Set(int x, int y, int color) {
    if (x >= 0 && x < kWidthPx && y >= 0 && y < kHeightPx) pixels_[y * kWidthPx + x] = color;
  }
  std::vector<int> pixels_;
};

TEST_F(GraphTest, Bar3DEraserReachesOneColumnRightOfTheBar) {
  FillScreen(3);
  SetColor(0);
  SetFillStyle(EmptyFill, 1);
  Bar3D(20, 100, 307, 110, 1, false);
  ExpectedPicture picture(3);
  picture.Box(20, 100, 307, 110, 0);
  // Depth 1 moves the lower right corner (307, 110) one right and one up, to (308, 109); the side
  // then runs up to 99, one above the bar's top.
  picture.Segment(307, 110, 308, 109, 0);
  picture.Segment(308, 109, 308, 99, 0);
  EXPECT_TRUE(ScreenMatches(picture.AsExpected()));
  EXPECT_EQ(ScreenPixel(308, 110), 3);  // the side's lower corner is cut
  EXPECT_EQ(ScreenPixel(307, 99), 3);   // no top face
}

TEST_F(GraphTest, Bar3DWithTopDrawsOutlineSideAndTopFace) {
  SetColor(1);
  SetFillStyle(SolidFill, 2);
  Bar3D(30, 123, 72, 133, 3, true);
  ExpectedPicture picture(0);
  // Later shapes paint over earlier ones, so the filled box comes first and the outline replaces
  // its edges.
  picture.Box(30, 123, 72, 133, 2);
  picture.Segment(30, 123, 72, 123, 1);
  picture.Segment(72, 123, 72, 133, 1);
  picture.Segment(72, 133, 30, 133, 1);
  picture.Segment(30, 133, 30, 123, 1);
  picture.Segment(72, 133, 75, 130, 1);
  picture.Segment(75, 130, 75, 120, 1);
  picture.Segment(30, 123, 33, 120, 1);
  picture.Segment(33, 120, 75, 120, 1);
  picture.Segment(72, 123, 75, 120, 1);
  EXPECT_TRUE(ScreenMatches(picture.AsExpected()));
}

TEST_F(GraphTest, Bar3DWithoutDepthIsAnOutlinedBar) {
  SetColor(3);
  SetFillStyle(SolidFill, 2);
  // The top is asked for, but with depth 0 it falls on the bar's own upper edge and adds nothing.
  Bar3D(0, 0, 319, 14, 0, true);
  EXPECT_TRUE(ScreenMatches([](int x, int y) {
    if (y > 14) return 0;
    return x == 0 || x == 319 || y == 0 || y == 14 ? 3 : 2;
  }));
}

TEST_F(GraphTest, SolidLinesIncludeBothEndsAndStepOnePixelAtATime) {
  // Level, upright, steep, flat and 45-degree lines, some drawn backwards, and one whose ends are
  // the same point.
  const Corners cases[] = {{0, 0, 10, 0},     {5, 5, 5, 5},       {10, 20, 13, 60},
                           {300, 10, 20, 40}, {35, 165, 275, 45}, {50, 50, 40, 50},
                           {7, 190, 7, 150},  {0, 0, 199, 199}};
  for (const Corners& c : cases) {
    ClearDevice();
    Line(c.x1, c.y1, c.x2, c.y2);
    const int dx = std::abs(c.x2 - c.x1);
    const int dy = std::abs(c.y2 - c.y1);
    int count = 0;
    for (int y = 0; y < kHeightPx; ++y) {
      for (int x = 0; x < kWidthPx; ++x) count += ScreenPixel(x, y) == 3;
    }
    EXPECT_EQ(ScreenPixel(c.x1, c.y1), 3);
    EXPECT_EQ(ScreenPixel(c.x2, c.y2), 3);
    // From (10, 20) to (13, 60) the distances are 3 and 40, so 41 pixels are expected.
    EXPECT_EQ(count, std::max(dx, dy) + 1) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    // One pixel per step along the major axis, never farther than half a pixel from the line.
    for (int y = 0; y < kHeightPx; ++y) {
      for (int x = 0; x < kWidthPx; ++x) {
        if (ScreenPixel(x, y) != 3) continue;
        // The cross product divided by the longer distance is how far the pixel lies from the line
        // along the shorter axis. Half a pixel at most therefore means 2 * |cross| <= max(dx, dy).
        // On the line from (10, 20) to (13, 60), pixel (11, 30) gives 40 - 30 = 10, and 20 <= 40
        // holds.
        const long cross = static_cast<long>(x - c.x1) * (c.y2 - c.y1) -
                           static_cast<long>(y - c.y1) * (c.x2 - c.x1);
        EXPECT_LE(2 * std::abs(cross), std::max(dx, dy)) << x << "," << y;
      }
    }
  }
}

TEST_F(GraphTest, UserPatternDrawsOneOnThreeOffAndLeavesTheGapsAlone) {
  // The screen is filled with 1 so that pixels the pattern skips would show if they were written
  // as 0.
  FillScreen(1);
  SetColor(3);
  SetLineStyle(UserBitLn, 0x8888, NormWidth);
  Line(35, 100, 60, 100);
  EXPECT_TRUE(ScreenMatches(
      [](int x, int y) { return y == 100 && x >= 35 && x <= 60 && (x - 35) % 4 == 0 ? 3 : 1; }));
  FillScreen(1);
  Line(60, 110, 35, 110);  // the pattern starts at the first point given
  EXPECT_EQ(ScreenPixel(60, 110), 3);
  EXPECT_EQ(ScreenPixel(59, 110), 1);
  EXPECT_EQ(ScreenPixel(56, 110), 3);
  // The pattern argument is 0 here, yet all ten pixels are expected: only UserBitLn uses it.
  SetLineStyle(SolidLn, 0, NormWidth);
  Line(0, 0, 9, 0);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(ScreenPixel(x, 0), 3) << x;
}

TEST_F(GraphTest, UserPatternRestartsAtEveryLineToAndRectangleSide) {
  SetLineStyle(UserBitLn, 0x8888, NormWidth);
  MoveTo(0, 50);
  // The second line begins anew at x = 5, so 5 and 9 are set beside 0 and 4. A pattern carried on
  // from the first line would set 8 instead.
  LineTo(5, 50);
  LineTo(10, 50);
  for (int x = 0; x <= 10; ++x) {
    EXPECT_EQ(ScreenPixel(x, 50), x == 0 || x == 4 || x == 5 || x == 9 ? 3 : 0) << x;
  }
  ClearDevice();
  Rectangle(0, 0, 6, 6);
  // Sides go clockwise from the top left corner, each with a fresh pattern.
  EXPECT_TRUE(ScreenMatches([](int x, int y) {
    // Each side is 7 pixels long and sets its first and fifth. The bottom runs leftwards from x =
    // 6 and the left side upwards from y = 6, hence 6 and 2 on both.
    const bool top = y == 0 && (x == 0 || x == 4);
    const bool right = x == 6 && (y == 0 || y == 4);
    const bool bottom = y == 6 && (x == 6 || x == 2);
    const bool left = x == 0 && (y == 6 || y == 2);
    return top || right || bottom || left ? 3 : 0;
  }));
}

TEST_F(GraphTest, DottedRouteHasEveryFourthPixel) {
  SetColor(2);
  SetLineStyle(UserBitLn, 0x8888, NormWidth);
  Line(35, 165, 275, 45);
  int count = 0;
  for (int y = 0; y < kHeightPx; ++y) {
    for (int x = 0; x < kWidthPx; ++x) count += ScreenPixel(x, y) == 2;
  }
  // The line spans 240 columns, so pixels 0, 4, ... 240 are set: 240 / 4 + 1 = 61. As 240 is a
  // multiple of 4, the far end is drawn too.
  EXPECT_EQ(count, 61);  // 241 steps, one in four drawn starting with the first
  EXPECT_EQ(ScreenPixel(35, 165), 2);
  EXPECT_EQ(ScreenPixel(275, 45), 2);
}

// Where glyph `code` drawn at (x, y), magnified `size` times, sets pixels: colour, else `other`.
Expected GlyphPicture(int x0, int y0, const std::vector<uint8_t>& codes, int size, int color,
                      int other) {
  return [=](int x, int y) {
    const int column = (x - x0) / size;
    const int row = (y - y0) / size;
    // The division rounds towards zero, so a point just left of or above the text also gets column
    // or row 0; the comparisons with x0 and y0 keep it out. The limits on row and column must come
    // before the font lookup below.
    if (x < x0 || y < y0 || row >= 8 || column >= 8 * static_cast<int>(codes.size())) return other;
    const uint8_t bits = pc::kFont8x8[codes[column / 8]][row];
    return (bits << (column % 8)) & 0x80 ? color : other;
  };
}

struct TextCase {
  int x, y, size;
  const char* text;
};

TEST_F(GraphTest, TextIsTransparentMagnifiedAndAdvancesByItsWidth) {
  const TextCase cases[] = {{9, 4, 1, "AB"},
                            {5, 42, 3, "PAY"},
                            {0, 27, 2, " 40"},
                            {101, 37, 1, "pick"},
                            {13, 3, 3, "\x18\x19"}};
  for (const TextCase& c : cases) {
    // With 2 under the text, pixels a glyph leaves unset must stay 2, which is what makes the text
    // transparent.
    FillScreen(2);
    SetColor(3);
    SetTextStyle(DefaultFont, HorizDir, c.size);
    OutTextXY(c.x, c.y, c.text);
    const std::string text = c.text;
    EXPECT_TRUE(ScreenMatches(
        GlyphPicture(c.x, c.y, std::vector<uint8_t>(text.begin(), text.end()), c.size, 3, 2)))
        << c.text << " size " << c.size;
  }
}

struct CenteredCase {
  int x, y, size;
  const char* text;
  // The corner expected for the text's box. "  1" is 24 by 8 pixels, so centred on (155, 160) it
  // starts at 155 - 12 = 143 and 160 - 4 = 156; "AB" at size 3 is 48 by 24 and starts at (136,
  // 88).
  int left, top;
};

TEST_F(GraphTest, CentredTextHasItsBoxCentredOnThePoint) {
  const CenteredCase cases[] = {{155, 160, 1, "  1", 143, 156},
                                {47, 160, 1, "  -15", 27, 156},
                                {160, 100, 3, "AB", 136, 88},
                                {100, 50, 2, "X", 92, 42}};
  for (const CenteredCase& c : cases) {
    ClearDevice();
    SetTextStyle(DefaultFont, HorizDir, c.size);
    SetTextJustify(CenterText, CenterText);
    OutTextXY(c.x, c.y, c.text);
    const std::string text = c.text;
    EXPECT_TRUE(ScreenMatches(
        GlyphPicture(c.left, c.top, std::vector<uint8_t>(text.begin(), text.end()), c.size, 3, 0)))
        << c.text;
    SetTextJustify(LeftText, TopText);
  }
}

TEST_F(GraphTest, ScoreBoxTextInColourTwoOverSolidColourThree) {
  SetColor(3);
  SetFillStyle(SolidFill, 3);
  Bar3D(141, 155, 173, 165, 1, false);
  SetColor(2);
  SetTextJustify(CenterText, CenterText);
  OutTextXY(155, 160, " 1");
  // " 1" is 16 pixels wide, so it starts at 155 - 8 = 147. Only this 16 by 8 box is compared
  // below, not the bar around it.
  const Expected glyphs = GlyphPicture(147, 156, {' ', '1'}, 1, 2, 3);
  for (int y = 156; y < 164; ++y) {
    for (int x = 147; x < 163; ++x) EXPECT_EQ(ScreenPixel(x, y), glyphs(x, y)) << x << "," << y;
  }
}

TEST_F(GraphTest, ImageSizesFitTheGamesBuffers) {
  EXPECT_EQ(ImageSize(0, 0, 319, 199), 4 + 80 * 200);
  // Four bytes come before the pixels, and each row is rounded up to whole bytes: 250 pixels need
  // 63 bytes, times 31 rows.
  EXPECT_EQ(ImageSize(11, 85, 260, 115), 4 + 63 * 31);
  EXPECT_EQ(ImageSize(5, 5, 5, 5), 5);
  EXPECT_EQ(ImageSize(260, 115, 11, 85), ImageSize(11, 85, 260, 115));
}

void FillScreenRandomly(uint32_t seed) {
  // The generator has a fixed seed, so a failing case draws the same screen on every run.
  std::mt19937 random(seed);
  for (int y = 0; y < kHeightPx; ++y) {
    for (int x = 0; x < kWidthPx; ++x) PutPixel(x, y, random() & 3);
  }
}

struct ImageCase {
  int x1, y1, x2, y2, put_x, put_y;
};

TEST_F(GraphTest, PutImageBringsBackExactlyWhatGetImageSaved) {
  // The cases mix widths that do not fill whole bytes, targets at another position within the byte
  // than the source (8 to 101), and images that cross each of the four edges.
  const ImageCase cases[] = {{0, 0, 319, 199, 0, 0},   {11, 85, 260, 115, 11, 85},
                             {8, 8, 13, 9, 101, 50},   {0, 0, 39, 19, 290, 185},
                             {3, 4, 3, 4, 319, 199},   {100, 100, 200, 102, 4, 0},
                             {20, 30, 60, 50, -7, -5}, {0, 0, 39, 19, 288, 10},
                             {0, 0, 39, 19, 0, 190},   {8, 8, 47, 27, 4, -5}};
  for (const ImageCase& c : cases) {
    FillScreenRandomly(c.x1 * 7 + c.y2);
    // The screen is copied out before it is cleared, as the picture the image must bring back.
    std::vector<int> saved(kWidthPx * kHeightPx);
    for (int y = 0; y < kHeightPx; ++y) {
      for (int x = 0; x < kWidthPx; ++x) saved[y * kWidthPx + x] = ScreenPixel(x, y);
    }
    std::vector<uint8_t> image(ImageSize(c.x1, c.y1, c.x2, c.y2), 0xFF);  // a used buffer
    GetImage(c.x1, c.y1, c.x2, c.y2, image.data());
    ClearDevice();
    // Marked after ClearDevice, so that PutImage is the only call between the marking and the
    // check.
    FillGaps();
    PutImage(c.put_x, c.put_y, image.data(), NormalPut);
    EXPECT_TRUE(ScreenMatches([&](int x, int y) {
      // Each screen point is traced back to the point it was saved from: with (8, 8) put at (101,
      // 50), screen point (103, 51) comes from (10, 9).
      const int sx = x - c.put_x + c.x1;
      const int sy = y - c.put_y + c.y1;
      const bool inside = sx >= c.x1 && sx <= c.x2 && sy >= c.y1 && sy <= c.y2;
      return inside ? saved[sy * kWidthPx + sx] : 0;
    })) << c.x1
        << "," << c.y1 << " to " << c.put_x << "," << c.put_y;
    EXPECT_TRUE(GapsUntouched());
  }
}

TEST_F(GraphTest, PutImageOverwritesWithTheImagesZeroPixels) {
  std::vector<uint8_t> image(ImageSize(0, 0, 9, 9));
  GetImage(0, 0, 9, 9, image.data());  // all colour 0
  FillScreen(3);
  // The image covers columns 21 to 30, which begin and end inside a byte; the neighbours in those
  // bytes must keep colour 3.
  PutImage(21, 30, image.data(), NormalPut);
  EXPECT_TRUE(
      ScreenMatches([](int x, int y) { return x >= 21 && x <= 30 && y >= 30 && y <= 39 ? 0 : 3; }));
}

TEST_F(GraphTest, DrawingBeyondTheEdgesClipsAndNeverTouchesTheGaps) {
  FillGaps();
  SetColor(3);
  SetFillStyle(SolidFill, 2);
  Line(-50, -50, 400, 400);
  Rectangle(-1, -1, 320, 200);
  Bar3D(300, 190, 340, 230, 5, true);
  Bar(-100, 195, 500, 500);
  SetTextStyle(DefaultFont, HorizDir, 3);
  // At size 3 the first block alone is 24 pixels wide, so only a corner of 4 by 4 pixels is on the
  // screen.
  OutTextXY(316, 196, "\xDB\xDB");
  EXPECT_EQ(ScreenPixel(150, 150), 3);  // the diagonal passes through
  EXPECT_EQ(ScreenPixel(319, 199), 3);  // the full block's clipped corner
  EXPECT_EQ(ScreenPixel(10, 197), 2);   // the clipped bar
  EXPECT_EQ(ScreenPixel(310, 190), 3);  // the bar's top edge
  std::vector<uint8_t> image(ImageSize(0, 0, 39, 39));
  GetImage(0, 0, 39, 39, image.data());
  PutImage(300, 180, image.data(), NormalPut);
  PutImage(-20, -20, image.data(), NormalPut);
  EXPECT_TRUE(GapsUntouched());
}

TEST_F(GraphTest, TextPartlyOffTheScreenKeepsItsVisiblePixels) {
  // Four columns and three rows are cut off, which leaves 4 by 5 pixels in the corner.
  OutTextXY(-4, -3, "\xDB");
  EXPECT_TRUE(ScreenMatches([](int x, int y) { return x < 4 && y < 5 ? 3 : 0; }));
  ClearDevice();
  OutTextXY(316, 195, "A");
  EXPECT_TRUE(ScreenMatches(GlyphPicture(316, 195, {'A'}, 1, 3, 0)));
}

TEST_F(GraphTest, PixelsOffTheScreenReadAsZeroAndAreNotWritten) {
  FillGaps();
  PutPixel(320, 0, 3);
  PutPixel(0, 200, 3);
  PutPixel(-1, -1, 3);
  EXPECT_EQ(GetPixel(-1, 0), 0);
  EXPECT_EQ(GetPixel(320, 199), 0);
  EXPECT_TRUE(GapsUntouched());
  EXPECT_TRUE(ScreenMatches([](int, int) { return 0; }));
  PutPixel(319, 199, 2);
  EXPECT_EQ(GetPixel(319, 199), 2);
  EXPECT_EQ(pc::TheMachine().b800[0x2000 + 99 * 80 + 79], 0x02);
}

}  // namespace
