// The strings and labels of the graphics screen, kept beside video memory: each with the pixels
// its box held right after it was drawn, so that any later drawing over it, by the graphics
// library or straight into video memory, takes it off the screen without a word from the drawer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/screen_words.h"

namespace pc {

using VideoBytes = std::array<uint8_t, 0x4000>;

// A box of the 320x200 screen.
struct ScreenBox {
  int x_px = 0, y_px = 0, width_px = 0, height_px = 0;
  bool Empty() const { return width_px <= 0 || height_px <= 0; }
  bool Contains(const ScreenBox& other) const;
  ScreenBox Clipped() const;  // the part on the screen
  bool operator==(const ScreenBox&) const = default;
};

// What a character of a kept string is.
enum class Glyph : uint8_t {
  kInk,    // drew pixels that can be told from their ground: shown while its box is unchanged
  kBlank,  // drew nothing (a space): shown between shown characters of its string
  kGone,   // not a word when drawn (ink in its ground's colour, an erasing block, off the
           // screen), or a later character has been drawn in its box
};

// One OutTextXY, or one label (one "character", its region).
struct DrawnString {
  WordKind kind = WordKind::kText;
  int x_px = 0, y_px = 0;           // the first character's box, or the label's region
  int size = 1;                     // text: glyphs of 8 * size pixels
  int width_px = 0, height_px = 0;  // a label's region
  uint8_t color = 0;
  uint64_t serial = 0;
  uint64_t given_ms = 0;            // a label: when it was last given
  std::string text;                 // code page 437
  std::vector<Glyph> glyphs;        // per character; a label has one
  std::vector<uint32_t> pixels_at;  // where each character's pixels start in pixels
  std::vector<uint8_t> pixels;      // its boxes' bytes right after drawing, bits outside cleared

  int CellPx() const { return 8 * size; }
  ScreenBox BoxOf(std::size_t index) const;  // a character's box, or the label's region
};

class DrawnWords {
 public:
  // After OutTextXY has drawn text from (x_px, y_px) at size in color.
  void NoteText(const VideoBytes& video, int x_px, int y_px, int size, uint8_t color,
                std::string_view text);
  // A label of region given at now_ms; empty words take away every label within it. The same words
  // given again to the region within kRelabelMs, as an animation's frames do, keep their serial.
  void NoteLabel(const VideoBytes& video, ScreenBox region, std::string_view words,
                 uint64_t now_ms);
  static constexpr uint64_t kRelabelMs = 250;
  void Clear() { strings_.clear(); }

  const std::vector<DrawnString>& Strings() const { return strings_; }
  // Whether the box of character index (a label: 0) holds the pixels it held when drawn.
  static bool Unchanged(const VideoBytes& video, const DrawnString& string, std::size_t index);

 private:
  void ForgetCoveredBy(const DrawnString& drawn);
  void KeepWithinBounds(const VideoBytes& video);

  std::vector<DrawnString> strings_;  // oldest first
  uint64_t next_serial_ = 1;
};

}  // namespace pc
