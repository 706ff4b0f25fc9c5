// The PCX picture display: the kinds it accepts, the run bytes, refills of the staging buffer,
// where each kind's lines land, the EGA's palette, map mask and read map, and sources that end
// early, lie or are shorter than their header.
#include <algorithm>
#include <random>
#include <vector>

#include "cga_screen.h"
#include "picture/pcx.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Picture(uint8_t bits_per_pixel, const Bytes& data, uint8_t manufacturer = 10) {
  Bytes picture(128 + data.size(), 0);
  picture[0] = manufacturer;
  picture[1] = 5;
  picture[2] = 1;
  picture[3] = bits_per_pixel;
  std::copy(data.begin(), data.end(), picture.begin() + 128);
  return picture;
}

// What the run-length data says, read straight through.
Bytes Expand(const Bytes& data) {
  Bytes out;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] < 0xC0) {
      out.push_back(data[i]);
    } else if (i + 1 < data.size()) {
      out.insert(out.end(), data[i] & 0x3F, data[i + 1]);
      ++i;
    }
  }
  return out;
}

// A whole line of 80 bytes of one value, as two runs.
void AppendLine(Bytes& data, uint8_t value) {
  data.insert(data.end(), {0xFF, value, 0xD1, value});
}

uint8_t Show(const Bytes& picture) {
  return ShowPicture(picture.data(), static_cast<int32_t>(picture.size()));
}

class PcxTest : public test::CgaTest {
 protected:
  void SetUp() override {
    test::CgaTest::SetUp();
    InitPictures();
  }
  void FillCga(uint8_t value) { machine().b800.fill(value); }
};

TEST_F(PcxTest, UnsupportedPicturesChangeNothing) {
  const Bytes kPictures[] = {Picture(2, {0x11}, 9), Picture(4, {0x11}),    Picture(0, {0x11}),
                             Picture(24, {0x11}),   Picture(8, {0x11}, 0), Bytes{10, 5, 1}};
  for (const Bytes& picture : kPictures) {
    FillCga(0xA5);
    machine().vga_linear.fill(0x3C);
    EXPECT_EQ(Show(picture), 2);
    EXPECT_EQ(machine().mode, pc::VideoMode::kCga320);
    EXPECT_TRUE(std::all_of(machine().b800.begin(), machine().b800.end(),
                            [](uint8_t b) { return b == 0xA5; }));
    EXPECT_EQ(machine().vga_linear[0], 0x3C);
  }
}

TEST_F(PcxTest, RunBytes) {
  struct Case {
    Bytes data;
    Bytes screen;  // the first bytes of line 0 afterwards, over a background of 0xEE
  };
  const Case kCases[] = {
      {{0x3F, 0x00, 0xBF}, {0x3F, 0x00, 0xBF, 0xEE}},
      {{0xC1, 0xC7}, {0xC7, 0xEE}},
      {{0xC0, 0xAB, 0x12}, {0x12, 0xEE}},
      {{0xC3, 0xFF, 0xC2, 0x01}, {0xFF, 0xFF, 0xFF, 0x01, 0x01, 0xEE}},
  };
  for (const Case& c : kCases) {
    FillCga(0xEE);
    EXPECT_EQ(Show(Picture(2, c.data)), 0);
    EXPECT_TRUE(std::equal(c.screen.begin(), c.screen.end(), machine().b800.begin()));
  }
  FillCga(0xEE);
  Show(Picture(2, {0xFF, 0x77}));
  EXPECT_EQ(std::count(machine().b800.begin(), machine().b800.begin() + 80, 0x77), 63);
  EXPECT_EQ(machine().b800[63], 0xEE);
}

TEST_F(PcxTest, CgaLinesAlternateBetweenTheBanks) {
  Bytes data;
  for (int y = 0; y < 200; ++y) AppendLine(data, static_cast<uint8_t>(y));
  FillCga(0xEE);
  EXPECT_EQ(Show(Picture(2, data)), 0);
  EXPECT_EQ(machine().b800[0x0000], 0);
  EXPECT_EQ(machine().b800[0x2000], 1);
  EXPECT_EQ(machine().b800[0x0050], 2);
  EXPECT_EQ(machine().b800[0x3EF0], 199);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; x += 4) ASSERT_EQ(machine().b800[test::CgaOffset(x, y)], y);
  }
  EXPECT_EQ(machine().b800[8000], 0xEE) << "the bytes beyond the 200 lines keep what they held";
  EXPECT_EQ(machine().b800[0x2000 + 8000], 0xEE);
}

// A run that passes the end of a line goes on at the start of the next one.
TEST_F(PcxTest, CgaRunCrossingALineEndCarriesOn) {
  Bytes data(79, 0x01);
  data.insert(data.end(), {0xC5, 0x22, 0x03});
  FillCga(0xEE);
  Show(Picture(2, data));
  EXPECT_EQ(machine().b800[79], 0x22);
  EXPECT_EQ(machine().b800[80], 0xEE) << "line 2 is not touched";
  EXPECT_EQ(machine().b800[0x2000 + 0], 0x22);
  EXPECT_EQ(machine().b800[0x2000 + 3], 0x22);
  EXPECT_EQ(machine().b800[0x2000 + 4], 0x03);
  EXPECT_EQ(machine().b800[0x2000 + 5], 0xEE);
}

TEST_F(PcxTest, CgaDataBeyondTheScreenStopsAtTheEndOfVideoMemory) {
  Bytes data;
  for (int y = 0; y < 240; ++y) AppendLine(data, 0x99);
  machine().ega_planes[0].fill(0x5A);
  Show(Picture(2, data));
  // Lines 200 to 203 fill the even bank's last bytes; 204 on run into the odd bank (where they
  // overwrite odd lines) up to the end of the 16 KB, never past it.
  EXPECT_TRUE(std::all_of(machine().b800.begin(), machine().b800.end(),
                          [](uint8_t b) { return b == 0x99; }));
  EXPECT_EQ(machine().ega_planes[0][0], 0x5A);
}

// Runs split between two 16 384-byte blocks of the source decode as if the source were whole.
TEST_F(PcxTest, RefillsOfTheStagingBuffer) {
  auto literals = [](int count) {
    Bytes data;
    for (int i = 0; i < count; ++i) data.push_back(static_cast<uint8_t>(i % 0xC0));
    return data;
  };
  Bytes count_before_refill = literals(16383);
  count_before_refill.insert(count_before_refill.end(), {0xC5, 0xF0, 0x07});
  Bytes value_after_count = literals(16382);
  value_after_count.insert(value_after_count.end(), {0xC5, 0xF0, 0xC2, 0xF1, 0x09});
  Bytes three_blocks;
  std::mt19937 random(7);
  while (three_blocks.size() < 2 * 16384 + 5000) three_blocks.push_back(random() & 0xFF);
  const Bytes kCases[] = {count_before_refill, value_after_count, literals(16384), literals(16385),
                          three_blocks};
  for (const Bytes& data : kCases) {
    pc::SetVideoMode(pc::VideoMode::kCga320);
    InitPictures();
    const Bytes picture = Picture(8, data);
    EXPECT_EQ(Show(picture), 0);
    EXPECT_EQ(machine().mode, pc::VideoMode::kVga320);
    Bytes expected = Expand(data);
    expected.resize(std::min<std::size_t>(expected.size(), pc::kA000Bytes));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), machine().vga_linear.begin()))
        << data.size() << " bytes of data";
    if (expected.size() < pc::kA000Bytes) {
      EXPECT_EQ(machine().vga_linear[expected.size()], 0);
    }
  }
  EXPECT_EQ(Expand(count_before_refill).size(), 16383u + 5 + 1);
}

// Files that carry a 256-colour palette after the image have it decoded as more image data,
// which runs on past 64 000 bytes to the end of the display memory.
TEST_F(PcxTest, Linear256PaletteBlockIsReadAsData) {
  Bytes data;
  for (int i = 0; i < 1000; ++i) data.insert(data.end(), {0xFF, static_cast<uint8_t>(i)});
  data.insert(data.end(), 64000 - 63000, 0x21);
  data.push_back(0x0C);
  for (int i = 0; i < 768; ++i) data.push_back(static_cast<uint8_t>(255 - i / 3));
  const auto palette_before = machine().ega_palette;
  EXPECT_EQ(Show(Picture(8, data)), 0);
  Bytes expected = Expand(data);
  ASSERT_GT(expected.size(), pc::kA000Bytes);
  expected.resize(pc::kA000Bytes);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), machine().vga_linear.begin()));
  EXPECT_EQ(machine().vga_linear[64000], 0x0C);
  EXPECT_EQ(machine().ega_palette, palette_before);
  EXPECT_EQ(machine().b800[0], 0) << "the four-colour memory is not touched";
}

TEST_F(PcxTest, ModeIsSwitchedOnlyWhenItDiffers) {
  Show(Picture(8, {0x11}));
  EXPECT_EQ(machine().mode, pc::VideoMode::kVga320);
  machine().vga_linear[100] = 0x42;
  Show(Picture(8, {0x12}));
  EXPECT_EQ(machine().vga_linear[0], 0x12);
  EXPECT_EQ(machine().vga_linear[100], 0x42) << "no second mode switch clears the memory";
  Show(Picture(2, {0x13}));
  EXPECT_EQ(machine().mode, pc::VideoMode::kVga320) << "four-colour pictures keep the mode";
  EXPECT_EQ(machine().b800[0], 0x13);
}

Bytes PlanarHeaderPalette() {
  // Colour n's red, green and blue.
  Bytes palette(48, 0);
  const uint8_t kTriples[][3] = {{0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x55, 0xAA, 0xFF},
                                 {0xFF, 0xFF, 0xFF}, {0x54, 0x56, 0xAB}, {0xAA, 0x55, 0x00}};
  for (int n = 0; n < 6; ++n) std::copy(kTriples[n], kTriples[n] + 3, palette.begin() + 3 * n);
  return palette;
}

TEST_F(PcxTest, Planar16SetsTheEgaPaletteFromTheHeader) {
  Bytes picture = Picture(1, {0x00});
  const Bytes palette = PlanarHeaderPalette();
  std::copy(palette.begin(), palette.end(), picture.begin() + 16);
  EXPECT_EQ(Show(picture), 0);
  EXPECT_EQ(machine().mode, pc::VideoMode::kEga640);
  const std::array<uint8_t, 16> kExpected{
      0x00, 0x01, 0x20 | 0x02 | 0x09, 0x3F, 0x00, 0x04 | 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(machine().ega_palette, kExpected);
}

TEST_F(PcxTest, Planar16LinesGoPlaneByPlaneAndRunsCarryIntoTheNextLine) {
  Bytes data;
  for (int i = 0; i < 319; ++i) data.push_back(static_cast<uint8_t>(i % 0xC0));
  data.insert(data.end(), {0xC3, 0x99});  // bytes 319 of line 0, 0 and 1 of line 1
  for (int i = 2; i < 320; ++i) data.push_back(static_cast<uint8_t>(0x40 + i % 0x40));
  EXPECT_EQ(Show(Picture(1, data)), 0);
  const auto& planes = machine().ega_planes;
  for (int plane = 0; plane < 4; ++plane) {
    for (int i = 0; i < 80; ++i) {
      const int at = plane * 80 + i;
      ASSERT_EQ(planes[plane][i], at == 319 ? 0x99 : at % 0xC0) << plane << " " << i;
      ASSERT_EQ(planes[plane][80 + i], at < 2 ? 0x99 : 0x40 + at % 0x40) << plane << " " << i;
    }
  }
  EXPECT_EQ(planes[0][160], 0) << "no third line";
  EXPECT_EQ(machine().ega_map_mask, 0x0F);
  EXPECT_EQ(machine().ega_read_map, 3) << "the probe leaves plane 3 selected for reading";
}

// The map mask found by probing is put back after each plane line, and the probe's trial writes
// leave the first byte of every plane as the picture made it.
TEST_F(PcxTest, Planar16RestoresAnEarlierMapMask) {
  Show(Picture(1, {0x00}));
  machine().ega_map_mask = 0x05;
  Bytes data;
  for (int i = 0; i < 320; ++i) data.push_back(static_cast<uint8_t>(1 + i / 80));
  EXPECT_EQ(Show(Picture(1, data)), 0);
  EXPECT_EQ(machine().ega_map_mask, 0x05);
  for (int plane = 0; plane < 4; ++plane) {
    EXPECT_EQ(machine().ega_planes[plane][0], plane + 1);
    EXPECT_EQ(machine().ega_planes[plane][79], plane + 1);
  }
}

TEST_F(PcxTest, Planar16EndingInsideALineWritesItWhole) {
  Show(Picture(1, {0xFF, 0x66, 0xFF, 0x66, 0xFF, 0x66, 0xFF, 0x66, 0xFF, 0x66, 0xC5, 0x66}));
  pc::SetVideoMode(pc::VideoMode::kEga640);
  Show(Picture(1, {0xC2, 0x11}));
  const auto& planes = machine().ega_planes;
  EXPECT_EQ(planes[0][0], 0x11);
  EXPECT_EQ(planes[0][1], 0x11);
  EXPECT_EQ(planes[0][2], 0x66) << "the rest of the line is what the line buffer held";
  EXPECT_EQ(planes[3][79], 0x66);
  EXPECT_EQ(planes[0][80], 0);
}

TEST_F(PcxTest, Planar16BeyondThePlanesIsLeftOut) {
  Bytes data;
  for (int line = 0; line < 830; ++line) {
    data.insert(data.end(),
                {0xFF, 0x37, 0xFF, 0x37, 0xFF, 0x37, 0xFF, 0x37, 0xFF, 0x37, 0xC5, 0x37});
  }
  EXPECT_EQ(Show(Picture(1, data)), 0);
  for (const auto& plane : machine().ega_planes) {
    EXPECT_TRUE(std::all_of(plane.begin(), plane.end(), [](uint8_t b) { return b == 0x37; }));
  }
}

TEST_F(PcxTest, Linear256BeyondTheDisplayMemoryIsLeftOut) {
  Bytes data;
  for (int i = 0; i < 1100; ++i) data.insert(data.end(), {0xFF, 0x44});
  machine().b800.fill(0);
  EXPECT_EQ(Show(Picture(8, data)), 0);
  EXPECT_TRUE(std::all_of(machine().vga_linear.begin(), machine().vga_linear.end(),
                          [](uint8_t b) { return b == 0x44; }));
  EXPECT_EQ(machine().ega_planes[0][0], 0);
}

// Data that ends early leaves the rest of the screen as it was.
TEST_F(PcxTest, TruncatedDataStopsWhereItEnds) {
  Bytes data;
  AppendLine(data, 0x12);
  AppendLine(data, 0x34);
  data.insert(data.end(), {0xCA, 0x56});
  FillCga(0xEE);
  EXPECT_EQ(Show(Picture(2, data)), 0);
  EXPECT_EQ(machine().b800[0], 0x12);
  EXPECT_EQ(machine().b800[0x2000 + 79], 0x34);
  EXPECT_EQ(machine().b800[80 + 9], 0x56);
  EXPECT_EQ(machine().b800[80 + 10], 0xEE);
  EXPECT_EQ(machine().b800[0x2000 + 80], 0xEE);
}

// Sources shorter than their header: the bytes that are there decide the kind, and no data is
// read. Each source lives in a buffer of exactly its size, so a sanitizer build sees any overrun.
TEST_F(PcxTest, SourceShorterThanItsHeader) {
  const Bytes kSources[] = {
      {}, {10}, {10, 5, 1}, {10, 5, 1, 2}, {10, 5, 1, 2, 0xC5, 0x11}, Bytes(127, 0x0A)};
  const uint8_t kResults[] = {2, 2, 2, 0, 0, 2};
  for (std::size_t i = 0; i < std::size(kSources); ++i) {
    FillCga(0xEE);
    const Bytes source = kSources[i];
    EXPECT_EQ(
        ShowPicture(source.empty() ? nullptr : source.data(), static_cast<int32_t>(source.size())),
        kResults[i])
        << "source " << i;
    EXPECT_TRUE(std::all_of(machine().b800.begin(), machine().b800.end(),
                            [](uint8_t b) { return b == 0xEE; }));
  }
}

TEST_F(PcxTest, CountByteWithNoValueWritesNothing) {
  for (const uint8_t last : {0xC5, 0xFF, 0xC0}) {
    FillCga(0xEE);
    const Bytes picture = Picture(2, {0x01, 0x02, last});
    EXPECT_EQ(Show(picture), 0);
    EXPECT_EQ(machine().b800[1], 0x02);
    EXPECT_EQ(machine().b800[2], 0xEE);
  }
  // Across a refill: the count byte is the last of the first block and of the data.
  Bytes data(16383, 0x05);
  data.push_back(0xC4);
  Show(Picture(8, data));
  EXPECT_EQ(machine().vga_linear[16382], 0x05);
  EXPECT_EQ(machine().vga_linear[16383], 0x00);
}

}  // namespace
