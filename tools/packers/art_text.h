// Reading of the editable art in art/: the sprite sheet (ten 24x20 pictures under "sprite N"
// lines) and the 320x200 pictures, one character a pixel ('.' or '0' for colour 0, '1' to '3').
// Shared by the build-time packers and the PNG renderer; every fault stops with its line number.
// Also the packers' writing of the generated C++: bytes as hex literals, the file itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/cga.h"

namespace art {

constexpr int kSpriteWidthPx = 24;
constexpr int kSpriteHeightPx = 20;
constexpr int kSpriteCount = 10;
constexpr int kPictureWidthPx = 320;
constexpr int kPictureHeightPx = 200;

// One picture: width_px * height_px colour numbers 0 to 3, row by row.
struct Pixels {
  int width_px = 0;
  int height_px = 0;
  std::vector<uint8_t> colours;
  uint8_t At(int x, int y) const { return colours[static_cast<size_t>(y) * width_px + x]; }
};

inline std::runtime_error Fault(const std::string& path, int line, const std::string& what) {
  return std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

inline bool IsComment(const std::string& line) {
  return !line.empty() && line[0] == '#';
}
inline bool IsSpriteTitle(const std::string& line) {
  return line.rfind("sprite ", 0) == 0;
}

inline void AppendRow(const std::string& path, int line_number, const std::string& row,
                      int width_px, Pixels& pixels) {
  if (static_cast<int>(row.size()) != width_px) {
    throw Fault(path, line_number, "expected " + std::to_string(width_px) + " pixels");
  }
  for (char c : row) {
    if (c == '.' || c == '0') {
      pixels.colours.push_back(0);
    } else if (c >= '1' && c <= '3') {
      pixels.colours.push_back(static_cast<uint8_t>(c - '0'));
    } else {
      throw Fault(path, line_number, std::string("not a pixel: '") + c + "'");
    }
  }
  ++pixels.height_px;
}

// A 320x200 picture: comment lines ('#') anywhere, then exactly 200 rows of 320 pixels.
inline Pixels ReadPicture(const std::string& path) {
  Pixels pixels{kPictureWidthPx, 0, {}};
  const std::vector<std::string> lines = ReadLines(path);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (IsComment(lines[i]) || lines[i].empty()) continue;
    if (pixels.height_px == kPictureHeightPx)
      throw Fault(path, static_cast<int>(i + 1), "more than 200 rows");
    AppendRow(path, static_cast<int>(i + 1), lines[i], kPictureWidthPx, pixels);
  }
  if (pixels.height_px != kPictureHeightPx)
    throw Fault(path, static_cast<int>(lines.size()), "fewer than 200 rows");
  return pixels;
}

// The sprite sheet: "sprite N: what it shows" titles numbered 0 to 9 in order, each followed by
// 20 rows of 24 pixels; comments and blank lines between them.
inline std::vector<Pixels> ReadSpriteSheet(const std::string& path) {
  std::vector<Pixels> sprites;
  const std::vector<std::string> lines = ReadLines(path);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (IsComment(line) || line.empty()) continue;
    const int line_number = static_cast<int>(i + 1);
    if (IsSpriteTitle(line)) {
      if (std::stoi(line.substr(7)) != static_cast<int>(sprites.size())) {
        throw Fault(path, line_number, "sprites must be numbered 0 to 9 in order");
      }
      sprites.push_back(Pixels{kSpriteWidthPx, 0, {}});
      continue;
    }
    if (sprites.empty()) throw Fault(path, line_number, "pixels before the first sprite title");
    if (sprites.back().height_px == kSpriteHeightPx) throw Fault(path, line_number, "row 21");
    AppendRow(path, line_number, line, kSpriteWidthPx, sprites.back());
  }
  if (sprites.size() != kSpriteCount) throw std::runtime_error(path + ": expected ten sprites");
  for (const Pixels& sprite : sprites) {
    if (sprite.height_px != kSpriteHeightPx) throw std::runtime_error(path + ": short sprite");
  }
  return sprites;
}

// Four pixels a byte, the leftmost in bits 7-6, as the CGA memory holds them.
inline uint8_t ScreenByte(const Pixels& pixels, int x_px, int y) {
  uint8_t value = 0;
  for (int k = 0; k < 4; ++k) value = static_cast<uint8_t>(value << 2 | pixels.At(x_px + k, y));
  return value;
}

// The other way round: the colour of pixel x_px of the screen byte that holds it.
inline uint8_t ScreenPixel(uint8_t byte, int x_px) {
  return pc::CgaPixelOf(byte, x_px);
}

// Bytes as C++ hex literals, sixteen a line, each line begun on a new line with indent.
inline void WriteHexBytes(std::ostream& out, const uint8_t* bytes, std::size_t count,
                          const char* indent) {
  for (std::size_t i = 0; i < count; ++i) {
    if (i % 16 == 0) out << "\n" << indent;
    out << "0x" << std::hex << std::setw(2) << std::setfill('0') << int{bytes[i]} << ",";
  }
  out << std::dec;
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace art
