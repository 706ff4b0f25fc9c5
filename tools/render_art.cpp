// Renders the game's pictures and sprites to PNG so they can be looked at: the stored map or
// tree (decoded by the game's own picture display), the stored sprite table, any four-colour PCX
// file, or the editable art text in art/ before it is built.
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "art_text.h"
#include "picture/pcx.h"
#include "picture/pictures.h"
#include "platform/machine.h"
#include "presentation/sprite.h"

namespace {

// Turns two-bit pixels from several sources into an enlarged RGB image and writes it with libpng.
// main parses the options, Render picks the source by name or file type, and WritePng stores the
// result. Stored pictures and PCX files are first drawn on the emulated machine by ShownPicture
// and then read back from its video memory, while sprites and art text go straight to pixel
// values. PictureImage and SheetImage map those values to colours, with the chosen background
// standing for value 0.
struct Rgb {
  uint8_t r, g, b;
};

// The sixteen colours the CGA can show for colour 0, and the game's palette for 1 to 3.
constexpr Rgb kCgaColours[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
// Pixel values 1, 2 and 3 in that order; they equal entries 2, 4 and 6 of kCgaColours.
constexpr Rgb kGreen{0x00, 0xAA, 0x00};
constexpr Rgb kRed{0xAA, 0x00, 0x00};
constexpr Rgb kBrown{0xAA, 0x55, 0x00};
// This grey is not among the sixteen colours, so the gap stays distinct from whatever background
// is chosen.
constexpr Rgb kGap{0x80, 0x80, 0x80};
constexpr int kSheetGapPx = 2;

// The parsed command line. background indexes kCgaColours, so it must be 0 to 15 before Render
// sees it.
struct Options {
  std::string what;
  std::string png_path;
  int background = 0;
  int scale = 0;  // 0: 3 for pictures, 8 for sprites
};

// The four-colour screen as the CGA memory holds it: even lines from 0, odd from 2000 hex.
art::Pixels ScreenPixels() {
  const pc::Machine& machine = pc::TheMachine();
  art::Pixels pixels{art::kPictureWidthPx, art::kPictureHeightPx, {}};
  for (int y = 0; y < art::kPictureHeightPx; ++y) {
    for (int x = 0; x < art::kPictureWidthPx; ++x) {
      // A line takes 80 bytes of four pixels each, the leftmost pixel in the top two bits. For x =
      // 5, y = 3 the byte is at kOddBank + 80 + 1 and is shifted right by 4.
      const uint8_t byte = machine.b800[(y % 2) * pc::kOddBank + (y / 2) * 80 + x / 4];
      pixels.colours.push_back(static_cast<uint8_t>(byte >> (6 - 2 * (x % 4)) & 3));
    }
  }
  return pixels;
}

// Draws the picture on a freshly reset machine, so nothing from an earlier picture remains, and
// then samples the screen. It replaces the state of the shared machine.
art::Pixels ShownPicture(const uint8_t* data, size_t size) {
  pc::ResetMachine();
  pc::SetVideoMode(pc::VideoMode::kCga320);
  InitPictures();
  if (ShowPicture(data, static_cast<int32_t>(size)) != 0) {
    throw std::runtime_error("not a picture the game can show");
  }
  // The mode is tested after drawing, because ScreenPixels reads the memory as four-colour data
  // and would misread a picture that left another mode set.
  if (pc::TheMachine().mode != pc::VideoMode::kCga320) {
    throw std::runtime_error("only four-colour pictures can be rendered");
  }
  return ScreenPixels();
}

art::Pixels SpriteRecordPixels(const Sprite& sprite) {
  art::Pixels pixels{art::kSpriteWidthPx, art::kSpriteHeightPx, {}};
  for (int line = 0; line < art::kSpriteHeightPx; ++line) {
    const int row_at = (line % 2 == 0 ? 4 : 64) + (line / 2) * 6;
    for (int x = 0; x < art::kSpriteWidthPx; ++x) {
      const uint8_t byte = sprite.bytes[row_at + x / 4];
      pixels.colours.push_back(static_cast<uint8_t>(byte >> (6 - 2 * (x % 4)) & 3));
    }
  }
  return pixels;
}

// The ten sprites side by side, a grey gap between them.
std::vector<std::vector<Rgb>> SheetImage(const std::vector<art::Pixels>& sprites, Rgb background) {
  const int width_px =
      static_cast<int>(sprites.size()) * (art::kSpriteWidthPx + kSheetGapPx) + kSheetGapPx;
  const int height_px = art::kSpriteHeightPx + 2 * kSheetGapPx;
  // The image starts out filled with the gap colour, so the loops below need to paint just the
  // sprites, and the border and gaps remain.
  std::vector<std::vector<Rgb>> image(height_px, std::vector<Rgb>(width_px, kGap));
  const Rgb colours[4] = {background, kGreen, kRed, kBrown};
  for (size_t n = 0; n < sprites.size(); ++n) {
    // Sprite 0 starts at 2, and each further one is a sprite width plus 2 pixels to the right.
    const int left_px = kSheetGapPx + static_cast<int>(n) * (art::kSpriteWidthPx + kSheetGapPx);
    for (int y = 0; y < art::kSpriteHeightPx; ++y) {
      for (int x = 0; x < art::kSpriteWidthPx; ++x) {
        image[kSheetGapPx + y][left_px + x] = colours[sprites[n].At(x, y)];
      }
    }
  }
  return image;
}

std::vector<std::vector<Rgb>> PictureImage(const art::Pixels& pixels, Rgb background) {
  const Rgb colours[4] = {background, kGreen, kRed, kBrown};
  std::vector<std::vector<Rgb>> image(pixels.height_px, std::vector<Rgb>(pixels.width_px));
  for (int y = 0; y < pixels.height_px; ++y) {
    for (int x = 0; x < pixels.width_px; ++x) image[y][x] = colours[pixels.At(x, y)];
  }
  return image;
}

// Enlarges by whole pixels while writing, so the image in memory stays at its original size. The
// image needs at least one row, since the width is taken from the first, and scale must be at
// least 1.
void WritePng(const std::string& path, const std::vector<std::vector<Rgb>>& image, int scale) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here with a nonzero value. This branch frees its
  // structures and closes the file before the failure becomes an exception.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    throw std::runtime_error("libpng failed writing " + path);
  }
  const int width_px = static_cast<int>(image[0].size()) * scale;
  png_init_io(png, file);
  png_set_IHDR(png, info, width_px, static_cast<int>(image.size()) * scale, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(width_px) * 3);
  for (const std::vector<Rgb>& line : image) {
    for (size_t x = 0; x < line.size() * scale; ++x) {
      // Dividing repeats each pixel sideways: at scale 3, x = 0 to 2 read column 0 and x = 3 to 5
      // read column 1. Writing the same row scale times below stretches it downwards.
      const Rgb& colour = line[x / scale];
      row[3 * x] = colour.r;
      row[3 * x + 1] = colour.g;
      row[3 * x + 2] = colour.b;
    }
    for (int k = 0; k < scale; ++k) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test comes first because the unsigned subtraction would wrap for a text shorter than
  // the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// One sprite title line anywhere is enough to treat the text as a sheet instead of a picture.
bool IsSpriteSheetText(const std::string& path) {
  for (const std::string& line : art::ReadLines(path)) {
    if (art::IsSpriteTitle(line)) return true;
  }
  return false;
}

// scale is both input and output: 0 is replaced by the default for the kind of image, and other
// values are kept. The words map, tree and sprites are matched before file names, so a file with
// exactly such a name needs a path in front.
std::vector<std::vector<Rgb>> Render(const Options& options, int& scale) {
  const Rgb background = kCgaColours[options.background];
  const bool sprites = options.what == "sprites" ||
                       (EndsWith(options.what, ".txt") && IsSpriteSheetText(options.what));
  if (scale == 0) scale = sprites ? 8 : 3;
  if (options.what == "map")
    return PictureImage(ShownPicture(MapPicture.data(), MapPicture.size()), background);
  if (options.what == "tree")
    return PictureImage(ShownPicture(TreePicture.data(), TreePicture.size()), background);
  if (options.what == "sprites") {
    std::vector<art::Pixels> records;
    for (const Sprite& sprite : SpriteTable) records.push_back(SpriteRecordPixels(sprite));
    return SheetImage(records, background);
  }
  // The stored table has returned above, so here the flag means a text file that holds sprite
  // titles.
  if (sprites) return SheetImage(art::ReadSpriteSheet(options.what), background);
  if (EndsWith(options.what, ".txt"))
    return PictureImage(art::ReadPicture(options.what), background);
  // Whatever is left is read as raw bytes and handed to the picture display, which decides whether
  // it is valid.
  std::ifstream in(options.what, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + options.what);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  return PictureImage(ShownPicture(bytes.data(), bytes.size()), background);
}

const char kUsage[] =
    "usage: render_art [--background N] [--scale N] WHAT OUT.png\n"
    "  WHAT: map | tree | sprites (the stored ones), a .pcx file, or an art .txt file\n"
    "  N of --background: the colour 0 to 15 shown for pixel value 0 (1 is the map's blue)\n";

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--background" || arg == "--scale") && i + 1 < argc) {
      (arg == "--background" ? options.background : options.scale) = std::atoi(argv[++i]);
    } else {
      names.push_back(arg);
    }
  }
  // The range test keeps background inside kCgaColours. A scale of 0 passes, because Render
  // replaces it.
  if (names.size() != 2 || options.background < 0 || options.background > 15 || options.scale < 0 ||
      options.scale > 16) {
    std::cerr << kUsage;
    return 2;
  }
  options.what = names[0];
  options.png_path = names[1];
  try {
    int scale = options.scale;
    // Rendering finishes before WritePng opens the output, so a source that cannot be rendered
    // leaves an existing PNG untouched.
    const std::vector<std::vector<Rgb>> image = Render(options, scale);
    WritePng(options.png_path, image, scale);
  } catch (const std::exception& fault) {
    std::cerr << "render_art: " << fault.what() << "\n";
    return 1;
  }
  return 0;
}
