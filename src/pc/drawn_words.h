// The strings and labels of the graphics screen, kept beside video memory: each with the pixels
// its box held right after it was drawn, so that any later drawing over it, by the graphics
// library or straight into video memory, takes it off the screen without a word from the drawer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/screen_words.h"

namespace pc {

using VideoBytes = std::array<uint8_t, 0x4000>;

// A box of the 320x200 screen, clipped to it; empty when nothing of it lies on the screen.
struct ScreenBox {
  int x_px = 0, y_px = 0, width_px = 0, height_px = 0;
  bool Empty() const { return width_px <= 0 || height_px <= 0; }
  bool operator==(const ScreenBox&) const = default;
};

// One OutTextXY, or one label.
struct DrawnString {
  WordKind kind = WordKind::kText;
  int x_px = 0, y_px = 0;           // the first character's box, or the label's region, unclipped
  int size = 1;                     // text: glyphs of 8 * size pixels
  int width_px = 0, height_px = 0;  // a label's region
  uint8_t color = 0;
  uint64_t serial = 0;
  std::string text;  // code page 437
  // Per character: it was a word when drawn and no later character has been drawn in its box.
  // A label has one entry.
  std::vector<bool> kept;
  std::vector<uint32_t> pixels_at;  // where each character's pixels start in pixels
  std::vector<uint8_t> pixels;      // the boxes' bytes right after drawing, outside bits cleared

  int CellPx() const { return 8 * size; }
  ScreenBox BoxOf(std::size_t index) const;  // a character's box, or the label's region
};

class DrawnWords {
 public:
  // After OutTextXY has drawn text from (x_px, y_px) at size in color.
  void NoteText(const VideoBytes& video, int x_px, int y_px, int size, uint8_t color,
                std::string_view text);
  void NoteLabel(const VideoBytes& video, ScreenBox region, std::string_view words);
  void Clear();

  const std::vector<DrawnString>& Strings() const { return strings_; }
  // Whether character index of the string (a label: 0) is on the screen now.
  bool Shown(const VideoBytes& video, const DrawnString& string, std::size_t index) const;

 private:
  std::vector<DrawnString> strings_;
  uint64_t next_serial_ = 1;
};

}  // namespace pc
