// Build-time maker of the game's icon from art/icon.txt: a PNG for each installed size, every art
// pixel a square of whole pixels so the icon stays crisp, and the C++ definition of the pixels the
// program carries for its window. With --maskable, the web app's icon that a phone may cut to any
// shape: the art within the middle circle that is always shown, on its own commonest colour.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/icon.h"
#include "art_text.h"
#include "pc/cga.h"

namespace {

constexpr uint32_t kOpaque = 0xFF000000;

// '.' transparent, a hex digit one of the sixteen CGA colours.
uint32_t IconPixel(const std::string& path, int line_number, char c) {
  if (c == '.') return 0;
  int colour = -1;
  if (c >= '0' && c <= '9') colour = c - '0';
  if (c >= 'A' && c <= 'F') colour = c - 'A' + 10;
  if (colour < 0) throw art::Fault(path, line_number, std::string("not a pixel: '") + c + "'");
  return kOpaque | pc::kCgaColors[colour];
}

// Comment lines ('#') and blank lines anywhere, then exactly kIconSizePx rows of as many pixels.
std::vector<uint32_t> ReadIcon(const std::string& path) {
  std::vector<uint32_t> pixels;
  const std::vector<std::string> lines = art::ReadLines(path);
  int rows = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& row = lines[i];
    const int line_number = static_cast<int>(i + 1);
    if (art::IsComment(row) || row.empty()) continue;
    if (rows == app::kIconSizePx) throw art::Fault(path, line_number, "too many rows");
    if (static_cast<int>(row.size()) != app::kIconSizePx) {
      throw art::Fault(path, line_number,
                       "expected " + std::to_string(app::kIconSizePx) + " pixels");
    }
    for (char c : row) pixels.push_back(IconPixel(path, line_number, c));
    ++rows;
  }
  if (rows != app::kIconSizePx)
    throw art::Fault(path, static_cast<int>(lines.size()), "too few rows");
  return pixels;
}

// The icon at size_px, each art pixel a square of size_px / kIconSizePx, as RGBA bytes.
std::vector<uint8_t> ScaledRgba(const std::vector<uint32_t>& pixels, int size_px) {
  const int factor = size_px / app::kIconSizePx;
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(size_px) * size_px * 4);
  for (int y = 0; y < size_px; ++y) {
    for (int x = 0; x < size_px; ++x) {
      uint32_t pixel = pixels[static_cast<size_t>(y / factor) * app::kIconSizePx + x / factor];
      for (int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<uint8_t>(pixel >> shift));
    }
  }
  return rgba;
}

void WritePng(const std::vector<uint8_t>& rgba, int size_px, const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size_px);
  image.height = static_cast<png_uint_32>(size_px);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
    throw std::runtime_error("cannot write " + path + ": " + image.message);
  }
}

void WriteIconPng(const std::vector<uint32_t>& pixels, int size_px, const std::string& path) {
  WritePng(ScaledRgba(pixels, size_px), size_px, path);
}

// The circle a maskable icon always shows has 40 % of the icon's size as its radius; the art,
// scaled by the largest whole number whose square fits in it, stands in the middle, and its
// commonest colour (the sea) fills the rest.
constexpr double kMaskableSafeRadius = 0.4;

void WriteMaskablePng(const std::vector<uint32_t>& pixels, int size_px, const std::string& path) {
  std::map<uint32_t, int> counts;
  for (uint32_t pixel : pixels) {
    if (pixel != 0) ++counts[pixel];
  }
  uint32_t fill = kOpaque;
  int most = 0;
  for (const auto& [pixel, count] : counts) {
    if (count > most) {
      fill = pixel;
      most = count;
    }
  }
  const double safe_side_px = 2 * kMaskableSafeRadius * size_px / std::sqrt(2.0);
  const int factor = static_cast<int>(safe_side_px / app::kIconSizePx);
  if (factor < 1) throw std::runtime_error("maskable icon size " + std::to_string(size_px));
  const int art_px = factor * app::kIconSizePx;
  const int offset_px = (size_px - art_px) / 2;
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(size_px) * size_px * 4);
  for (int y = 0; y < size_px; ++y) {
    for (int x = 0; x < size_px; ++x) {
      const int art_x = x - offset_px, art_y = y - offset_px;
      uint32_t pixel = fill;
      if (art_x >= 0 && art_y >= 0 && art_x < art_px && art_y < art_px) {
        const uint32_t art =
            pixels[static_cast<size_t>(art_y / factor) * app::kIconSizePx + art_x / factor];
        if (art != 0) pixel = art;
      }
      for (int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<uint8_t>(pixel >> shift));
    }
  }
  WritePng(rgba, size_px, path);
}

std::string PixelsSource(const std::vector<uint32_t>& pixels) {
  std::ostringstream out;
  out << "// Generated by icon_pack from art/icon.txt: edit the art, not this file.\n"
         "#include \"app/icon.h\"\n\n"
         "namespace app {\n\n"
         "const std::array<uint32_t, kIconSizePx * kIconSizePx> IconPixels = {{";
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (i % app::kIconSizePx == 0) out << "\n   ";
    char literal[16];
    std::snprintf(literal, sizeof literal, " 0x%08X,", pixels[i]);
    out << literal;
  }
  out << "\n}};\n\n}  // namespace app\n";
  return out.str();
}

// Sizes must be whole multiples of the art's size.
std::vector<int> Sizes(int count, char** texts) {
  std::vector<int> sizes;
  for (int i = 0; i < count; ++i) {
    int size_px = std::stoi(texts[i]);
    if (size_px <= 0 || size_px % app::kIconSizePx != 0) {
      throw std::runtime_error(std::string("icon size ") + texts[i] + " is not a multiple of " +
                               std::to_string(app::kIconSizePx));
    }
    sizes.push_back(size_px);
  }
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--maskable") {
    try {
      WriteMaskablePng(ReadIcon(argv[2]), std::stoi(argv[4]), argv[3]);
    } catch (const std::exception& fault) {
      std::cerr << "icon_pack: " << fault.what() << "\n";
      std::remove(argv[3]);
      return 1;
    }
    return 0;
  }
  if (argc < 5) {
    std::cerr << "usage: icon_pack ICON.txt OUT.cpp ICON_DIR NAME SIZE...\n"
                 "  writes ICON_DIR/<SIZE>x<SIZE>/apps/NAME.png for each SIZE\n"
                 "       icon_pack --maskable ICON.txt OUT.png SIZE\n"
                 "  writes a web app's maskable icon of SIZE\n";
    return 2;
  }
  try {
    const std::vector<uint32_t> pixels = ReadIcon(argv[1]);
    for (int size_px : Sizes(argc - 5, argv + 5)) {
      const std::string size = std::to_string(size_px);
      WriteIconPng(pixels, size_px,
                   std::string(argv[3]) + "/" + size + "x" + size + "/apps/" + argv[4] + ".png");
    }
    art::WriteFile(argv[2], PixelsSource(pixels));
  } catch (const std::exception& fault) {
    std::cerr << "icon_pack: " << fault.what() << "\n";
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
