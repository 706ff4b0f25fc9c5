// The two pictures the program carries: their headers, run-length data that fills exactly the
// 200 lines with every run inside its line, and the landmarks of the map and of the tree.
#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "cga_screen.h"
#include "picture/pcx.h"
#include "picture/pictures.h"

namespace {

using test::CgaPixel;

// The lines a picture's data encodes, each run checked to end within its line.
std::vector<std::vector<uint8_t>> DecodeLines(std::span<const uint8_t> picture) {
  // A new line opens only when another run arrives and the current line is full. Data that ends
  // exactly on a line end therefore leaves no empty extra entry, and the count of 200 in the tests
  // means 200 lines with content.
  std::vector<std::vector<uint8_t>> lines(1);
  // The run-length data starts right after the 128 header bytes.
  for (std::size_t i = 128; i < picture.size(); ++i) {
    int count = 1;
    uint8_t value = picture[i];
    // A byte of C0 hex or more is a count in its low six bits, followed by the value to repeat: C5
    // 55 gives five bytes of 55. A plain byte of C0 or more therefore has to be stored as a run of
    // one, such as C1 FF.
    if (value >= 0xC0) {
      EXPECT_LT(i + 1, picture.size()) << "a count byte at the very end";
      count = value & 0x3F;
      value = picture[++i];
      EXPECT_GT(count, 0) << "an empty run at " << i;
    }
    if (lines.back().size() == 80) lines.emplace_back();
    // A run is not split here. One that overshoots 80 bytes fails this check and stays whole in
    // its line, so the length also shows the error.
    EXPECT_LE(lines.back().size() + count, 80u) << "a run crossing line " << lines.size() - 1;
    lines.back().insert(lines.back().end(), count, value);
  }
  return lines;
}

struct StoredPicture {
  const char* name;
  std::span<const uint8_t> bytes;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the name in failure
// messages instead of dumping the struct's bytes.
void PrintTo(const StoredPicture& picture, std::ostream* out) {
  *out << picture.name;
}

class StoredPictureTest : public test::CgaTest,
                          public ::testing::WithParamInterface<StoredPicture> {};

TEST_P(StoredPictureTest, HeaderIsTheFourColourHeader) {
  // The array starts as zeros, so each header byte not set below must be zero in the picture as
  // well.
  std::array<uint8_t, 128> expected{};
  // Two-byte values have the low byte first: 3F 01 is 319 and C7 00 is 199, the last column and
  // line, while 40 01 is 320 and C8 00 is 200.
  const uint8_t kStart[] = {10, 5, 1, 2, 0, 0, 0, 0, 0x3F, 0x01, 0xC7, 0, 0x40, 0x01, 0xC8, 0};
  std::copy(std::begin(kStart), std::end(kStart), expected.begin());
  // One colour plane, and 80 bytes a line: 320 pixels at four to a byte.
  expected[65] = 1;
  expected[66] = 80;
  const uint8_t kFurther[] = {0x11, 0x11, 0xC8, 0x00, 0x11, 0x11,
                              0x11, 0x11, 0x11, 0x11, 0x11, 0x11};
  std::copy(std::begin(kFurther), std::end(kFurther), expected.begin() + 68);
  // The comparison below reads 128 bytes from the picture whatever its length, so a shorter one
  // has to stop the test here.
  ASSERT_GT(GetParam().bytes.size(), 128u);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), GetParam().bytes.begin()));
}

TEST_P(StoredPictureTest, DataFillsExactlyTheTwoHundredLines) {
  const std::vector<std::vector<uint8_t>> lines = DecodeLines(GetParam().bytes);
  // This must be an ASSERT, because the loop below indexes the decoded lines up to 199.
  ASSERT_EQ(lines.size(), 200u);
  EXPECT_EQ(lines.back().size(), 80u);

  // A filler other than zero makes bytes that ShowPicture leaves alone recognisable, which the
  // last loop relies on.
  machine().b800.fill(0xA5);
  InitPictures();
  EXPECT_EQ(ShowPicture(GetParam().bytes.data(), static_cast<int32_t>(GetParam().bytes.size())), 0);
  for (int y = 0; y < 200; ++y) {
    // Here x counts bytes, not pixels, hence 4 * x for the offset. The screen is compared with
    // this file's own decoder, so both must agree on every byte.
    for (int x = 0; x < 80; ++x) ASSERT_EQ(machine().b800[test::CgaOffset(4 * x, y)], lines[y][x]);
  }
  // Each bank holds 100 lines of 80 bytes, so bytes 8000 to 8191 belong to no line and must still
  // hold the filler.
  for (std::size_t bank : {std::size_t{0}, pc::kOddBank}) {
    for (std::size_t i = 8000; i < 8192; ++i) {
      EXPECT_EQ(machine().b800[bank + i], 0xA5) << "nothing past line 199";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(MapAndTree, StoredPictureTest,
                         ::testing::Values(StoredPicture{"Map", MapPicture},
                                           StoredPicture{"Tree", TreePicture}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoredPicturesTest, TreeFollowsTheMap) {
  // The two pictures lie back to back in memory: the tree's first byte is the one just past the
  // map's last.
  EXPECT_EQ(TreePicture.data(), MapPicture.data() + MapPicture.size());
}

class PictureLandmarksTest : public test::CgaTest {
 protected:
  void ShowStored(std::span<const uint8_t> picture) {
    InitPictures();
    ShowPicture(picture.data(), static_cast<int32_t>(picture.size()));
  }
  // All four limits are inclusive, so callers pass the last column and line, not a width or
  // height.
  static bool Inside(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};

TEST_F(PictureLandmarksTest, MapHasLandOnlyAtItsTwoEnds) {
  ShowStored(MapPicture);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (Inside(x, y, 276, 0, 319, 76) || Inside(x, y, 0, 137, 122, 168)) continue;
      ASSERT_EQ(CgaPixel(x, y), 0) << "sea at " << x << ", " << y;
    }
  }
  // The west coast on the grid lines, where the land has no gaps.
  constexpr int kCoast[][2] = {{16, 277}, {24, 276}, {32, 279}, {40, 283}, {48, 288}};
  // The pairs are stored line first, then column, the reverse of the argument order of CgaPixel.
  for (const auto& [y, x] : kCoast) {
    EXPECT_EQ(CgaPixel(x - 1, y), 0) << "y " << y;
    EXPECT_NE(CgaPixel(x, y), 0) << "y " << y;
    for (int land_x = x; land_x < 320; ++land_x) EXPECT_NE(CgaPixel(land_x, y), 0);
  }
  for (int x = 278; x < 320; ++x) EXPECT_EQ(CgaPixel(x, 8), x % 2 == 0 ? 3 : 1) << "the border";
  EXPECT_EQ(CgaPixel(277, 8), 0);
  for (int x = 285; x < 320; x += 8) EXPECT_EQ(CgaPixel(x, 10), 3) << "grid dot at " << x;
  EXPECT_EQ(CgaPixel(286, 10), 1);
  EXPECT_EQ(CgaPixel(300, 11), 1);
  // The peninsula's western edge in colour 1, the sea strip east of it.
  for (int y = 57; y <= 70; ++y) EXPECT_EQ(CgaPixel(296 + (y - 56), y), 1) << "y " << y;
  EXPECT_EQ(CgaPixel(305, 56), 0);
  EXPECT_EQ(CgaPixel(307, 56), 0);
  EXPECT_EQ(CgaPixel(310, 64), 0);
  EXPECT_NE(CgaPixel(316, 76), 0) << "the peninsula's tip";
}

TEST_F(PictureLandmarksTest, IndonesiaIslands) {
  ShowStored(MapPicture);
  struct Island {
    int left, top, right, bottom;
  };
  constexpr Island kIslands[] = {{0, 138, 20, 161},  {26, 137, 49, 158}, {19, 162, 46, 166},
                                 {52, 164, 67, 168}, {53, 138, 68, 156}, {70, 143, 78, 153},
                                 {83, 147, 122, 164}};
  // The boxes are loose bounds, so the test asks for more than eight coloured pixels in each
  // rather than for an exact outline.
  for (const Island& island : kIslands) {
    int land = 0;
    for (int y = island.top; y <= island.bottom; ++y) {
      for (int x = island.left; x <= island.right; ++x) land += CgaPixel(x, y) != 0;
    }
    EXPECT_GT(land, 8) << "island at " << island.left << ", " << island.top;
  }
  EXPECT_EQ(CgaPixel(38, 139), 3) << "Borneo's solid north";
  EXPECT_NE(CgaPixel(90, 150) | CgaPixel(91, 150), 0);
  for (int y = 147; y <= 164; ++y) {
    for (int x = 83; x <= 100; ++x) EXPECT_LE(CgaPixel(x, y), 1) << "the west of New Guinea";
  }
}

// The top left corner of a letter's cell, which the tests take as 7 pixels wide and 12 high.
struct Corner {
  char letter;
  int x, y;
};
constexpr Corner kLetters[] = {
    {'A', 252, 14}, {'B', 288, 13}, {'C', 270, 0},  {'D', 237, 24},  {'E', 243, 36}, {'F', 250, 51},
    {'G', 260, 26}, {'H', 267, 39}, {'I', 277, 13}, {'J', 305, 0},   {'K', 299, 23}, {'L', 262, 53},
    {'M', 306, 46}, {'N', 270, 63}, {'O', 287, 51}, {'P', 299, 62},  {'Q', 286, 69}, {'R', 278, 81},
    {'S', 293, 81}, {'T', 303, 90}, {'U', 289, 92}, {'V', 308, 104}, {'W', 306, 67}, {'X', 282, 26},
    {'Y', 310, 16}, {'Z', 235, 45}};
constexpr int kFlowers[][2] = {{5, 169},   {2, 177},   {11, 177},  {12, 181},
                               {302, 179}, {306, 180}, {298, 184}, {308, 190}};

TEST_F(PictureLandmarksTest, TreeShowsRedOnlyInItsLettersAndFlowers) {
  ShowStored(TreePicture);
  for (const Corner& c : kLetters) {
    int red = 0;
    for (int y = c.y; y < c.y + 12; ++y) {
      for (int x = c.x; x < c.x + 7; ++x) red += CgaPixel(x, y) == 2;
    }
    // A cell has 7 * 12 = 84 pixels; at least 24 of them must have colour 2.
    EXPECT_GE(red, 24) << "letter " << c.letter;
  }
  for (const auto& flower : kFlowers) {
    const int x = flower[0], y = flower[1];
    EXPECT_EQ(CgaPixel(x, y), 2) << "flower at " << x << ", " << y;
    for (const auto& [dx, dy] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}}) {
      EXPECT_EQ(CgaPixel(x + dx, y + dy), 3) << "flower at " << x << ", " << y;
    }
  }
  // The converse of the checks above: each pixel of colour 2 must lie in a letter's cell or be the
  // centre of a flower, so stray ones anywhere on the screen fail.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (CgaPixel(x, y) != 2) continue;
      const bool in_letter =
          std::any_of(std::begin(kLetters), std::end(kLetters),
                      [&](const Corner& c) { return Inside(x, y, c.x, c.y, c.x + 6, c.y + 11); });
      const bool flower_centre = std::any_of(std::begin(kFlowers), std::end(kFlowers),
                                             [&](const auto& f) { return f[0] == x && f[1] == y; });
      EXPECT_TRUE(in_letter || flower_centre) << "red at " << x << ", " << y;
    }
  }
}

TEST_F(PictureLandmarksTest, TreeStandsOnTheGroundAtTheRightEdge) {
  ShowStored(TreePicture);
  // Counts by colour over the bottom five lines, 1600 pixels in all; the limits are lower bounds,
  // not exact totals.
  int ground[4] = {};
  for (int y = 195; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) ++ground[CgaPixel(x, y)];
  }
  EXPECT_GT(ground[0], 100) << "gaps";
  EXPECT_GT(ground[1], 200);
  EXPECT_GT(ground[3], 300);
  // The strip is 7 columns by 75 lines, 525 pixels, and colour 3 must outnumber the other three
  // colours together.
  int trunk[4] = {};
  for (int y = 120; y < 195; ++y) {
    for (int x = 313; x < 320; ++x) ++trunk[CgaPixel(x, y)];
  }
  EXPECT_GT(trunk[3], trunk[0] + trunk[1] + trunk[2]) << "brown, flecked";
  EXPECT_GT(trunk[1], 0);
  EXPECT_GT(trunk[0], 0);
  // Nothing between the left plant and the crown but black.
  for (int y = 0; y < 195; ++y) {
    for (int x = 16; x < 212; ++x) ASSERT_EQ(CgaPixel(x, y), 0) << x << ", " << y;
  }
  int leaves = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 216; x < 320; ++x) leaves += CgaPixel(x, y) == 1;
  }
  EXPECT_GT(leaves, 1000);
}

}  // namespace
