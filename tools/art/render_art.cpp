// Renders the game's pictures and sprites to PNG so they can be looked at: the stored map or
// tree (decoded by the game's own picture display), the stored sprite table, any four-colour PCX
// file, or the editable art text in art/ before it is built.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/common/frame.h"
#include "hosts/common/png_file.h"
#include "packers/art_text.h"
#include "pc/machine.h"
#include "pc/power_on.h"
#include "picture/pcx.h"
#include "picture/pictures.h"
#include "presentation/sprite.h"

namespace {

// The CGA colours of the game's palette for 1 to 3: green, red, brown (0 shows the background).
constexpr uint8_t kPaletteColours[4] = {0, 2, 4, 6};
constexpr uint32_t kGap = 0x808080;
constexpr int kSheetGapPx = 2;

struct Options {
  std::string what;
  std::string png_path;
  int background = 0;
  int scale = 0;  // 0: 3 for pictures, 8 for sprites
};

// The four-colour screen as the CGA memory holds it: even lines from 0, odd from 2000 hex.
art::Pixels ScreenPixels() {
  // This reads the shared machine, so a picture must already have been shown there in the
  // four-colour mode.
  const pc::Machine& machine = pc::TheMachine();
  art::Pixels pixels{art::kPictureWidthPx, art::kPictureHeightPx, {}};
  for (int y = 0; y < art::kPictureHeightPx; ++y) {
    for (int x = 0; x < art::kPictureWidthPx; ++x) {
      // A line takes 80 bytes, four pixels each. Pixel (5, 3) is on the second odd line, at 0x2000
      // + 80 + 1 = 0x2051, and is the second pixel of that byte, in bits 5-4.
      const uint8_t byte = machine.b800[pc::CgaByteOffset(x, y)];
      pixels.colours.push_back(art::ScreenPixel(byte, x));
    }
  }
  return pixels;
}

// Takes the bytes of a stored picture through the game's display and reads the result back from
// screen memory. The order matters: the machine is powered on and put in its mode before anything
// is drawn, and ScreenPixels comes last.
art::Pixels ShownPicture(const uint8_t* data, size_t size) {
  pc::PowerOn(nullptr);
  pc::SetVideoMode(pc::VideoMode::kCga320);
  InitPictures();
  if (ShowPicture(data, static_cast<int32_t>(size)) != 0) {
    throw std::runtime_error("not a picture the game can show");
  }
  // The mode is checked again after showing, because ScreenPixels takes the memory for four-colour
  // pixels and would return nonsense in another mode.
  if (pc::TheMachine().mode != pc::VideoMode::kCga320) {
    throw std::runtime_error("only four-colour pictures can be rendered");
  }
  return ScreenPixels();
}

// Decodes the record directly, without the machine. A line is 24 / 4 = 6 bytes from SpriteLineAt;
// x = 13 is in byte 3 of them, as its second pixel.
art::Pixels SpriteRecordPixels(const Sprite& sprite) {
  art::Pixels pixels{art::kSpriteWidthPx, art::kSpriteHeightPx, {}};
  for (int line = 0; line < art::kSpriteHeightPx; ++line) {
    for (int x = 0; x < art::kSpriteWidthPx; ++x) {
      const uint8_t byte = sprite.bytes[SpriteLineAt(line) + x / 4];
      pixels.colours.push_back(art::ScreenPixel(byte, x));
    }
  }
  return pixels;
}

// Draws pixels at (left_px, top_px) of image, in the CGA colours of background and the palette.
void PutPixels(const art::Pixels& pixels, uint8_t background, int left_px, int top_px,
               pc::Frame& image) {
  // Nothing is clipped, so the caller must make image large enough for the whole of pixels at that
  // position.
  for (int y = 0; y < pixels.height_px; ++y) {
    for (int x = 0; x < pixels.width_px; ++x) {
      // Value 0 takes the chosen background and never the table's first entry; value 2, for
      // example, becomes CGA colour 4.
      const uint8_t colour = pixels.At(x, y);
      image.pixels[static_cast<size_t>(top_px + y) * image.width_px + left_px + x] =
          pc::CgaColor(colour == 0 ? background : kPaletteColours[colour]);
    }
  }
}

// The ten sprites side by side, a grey gap between them.
pc::Frame SheetImage(const std::vector<art::Pixels>& sprites, uint8_t background) {
  // Each sprite brings the gap on its right, and the last term adds the one at the left edge: ten
  // sprites give 10 * 26 + 2 = 262.
  const int width_px =
      static_cast<int>(sprites.size()) * (art::kSpriteWidthPx + kSheetGapPx) + kSheetGapPx;
  const int height_px = art::kSpriteHeightPx + 2 * kSheetGapPx;
  pc::Frame image{width_px, height_px, std::vector<uint32_t>(width_px * height_px, kGap)};
  for (size_t n = 0; n < sprites.size(); ++n) {
    // Sprites start at 2, 28, 54 and so on; what PutPixels leaves untouched stays grey.
    const int left_px = kSheetGapPx + static_cast<int>(n) * (art::kSpriteWidthPx + kSheetGapPx);
    PutPixels(sprites[n], background, left_px, kSheetGapPx, image);
  }
  return image;
}

pc::Frame PictureImage(const art::Pixels& pixels, uint8_t background) {
  pc::Frame image{pixels.width_px, pixels.height_px,
                  std::vector<uint32_t>(pixels.width_px * pixels.height_px)};
  PutPixels(pixels, background, 0, 0, image);
  return image;
}

// Every pixel as a square of scale by scale pixels.
pc::Frame Scaled(const pc::Frame& image, int scale) {
  pc::Frame scaled{image.width_px * scale, image.height_px * scale, {}};
  scaled.pixels.reserve(static_cast<size_t>(scaled.width_px) * scaled.height_px);
  for (int y = 0; y < scaled.height_px; ++y) {
    for (int x = 0; x < scaled.width_px; ++x) {
      // Integer division repeats each source pixel: at scale 3, columns 0 to 2 read source column
      // 0 and column 3 reads column 1.
      scaled.pixels.push_back(image.pixels[(y / scale) * image.width_px + x / scale]);
    }
  }
  return scaled;
}

// The size test comes first, since the subtraction would wrap around for a text shorter than end.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// One title line anywhere makes the file a sprite sheet; without one, Render reads it as a full
// picture.
bool IsSpriteSheetText(const std::string& path) {
  for (const std::string& line : art::ReadLines(path)) {
    if (art::IsSpriteTitle(line)) return true;
  }
  return false;
}

// Picks the source from what and returns it unscaled. A scale of 0 is replaced here by the
// default, which the caller then uses. The fixed names are tested before any file, so a file
// called "map" has to be given as "./map".
pc::Frame Render(const Options& options, int& scale) {
  const auto background = static_cast<uint8_t>(options.background);
  // The ending is tested first, so only .txt files are opened to look for titles.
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
  // The stored table has already returned above, so this is a text sheet.
  if (sprites) return SheetImage(art::ReadSpriteSheet(options.what), background);
  if (EndsWith(options.what, ".txt"))
    return PictureImage(art::ReadPicture(options.what), background);
  // Whatever is left is taken as picture bytes whatever its ending, and ShowPicture decides
  // whether they are valid. Binary mode keeps the bytes unchanged.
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
    // Options may stand before, between or after the names; the increment below steps over the
    // value.
    if ((arg == "--background" || arg == "--scale") && i + 1 < argc) {
      (arg == "--background" ? options.background : options.scale) = std::atoi(argv[++i]);
    } else {
      names.push_back(arg);
    }
  }
  // A scale of 0 passes, as it asks for the default. At the upper limit a 320x200 picture becomes
  // 5120x3200.
  if (names.size() != 2 || options.background < 0 || options.background > 15 || options.scale < 0 ||
      options.scale > 16) {
    std::cerr << kUsage;
    return 2;
  }
  options.what = names[0];
  options.png_path = names[1];
  try {
    int scale = options.scale;
    // Render has to run before Scaled, because it settles the scale that Scaled multiplies and
    // divides by.
    const pc::Frame image = Render(options, scale);
    std::string error;
    // WritePng reports failure by its result and error; throwing brings it to the same handler as
    // the reading faults, with exit code 1, while wrong usage gives 2.
    if (!pc::WritePng(Scaled(image, scale), options.png_path, error)) {
      throw std::runtime_error(error);
    }
  } catch (const std::exception& fault) {
    std::cerr << "render_art: " << fault.what() << "\n";
    return 1;
  }
  return 0;
}
