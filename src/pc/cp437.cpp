// Code page 437 to Unicode through the glyph table's own column of code points, and UTF-8 both
// ways.
#include "pc/cp437.h"

#include <algorithm>

#include "pc/fonts.h"

namespace pc {

// Turns codes into code points by indexing one table and back by searching it, and writes and
// reads UTF-8 a code point at a time; no call depends on an earlier one.
char32_t Cp437ToUnicode(uint8_t code) {
  return kCp437Unicode[code];
}

std::optional<uint8_t> Cp437FromUnicode(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
  // The search skips entry 0, so code 0 is never the answer, yet the distance is taken from
  // begin(), which keeps the index equal to the code.
  const auto found = std::find(kCp437Unicode.begin() + 1, kCp437Unicode.end(), c);
  if (found == kCp437Unicode.end()) return std::nullopt;
  return static_cast<uint8_t>(found - kCp437Unicode.begin());
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 3);
  for (char code : cp437) AppendUtf8(Cp437ToUnicode(static_cast<uint8_t>(code)), out);
  return out;
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+2666 goes out as E2 99 A6: its top 4 bits, then two groups of 6.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::optional<char32_t> TakeCodePoint(std::string_view& utf8) {
  auto byte = [&utf8](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  // Empty input also gives nothing but removes nothing, so a loop must end on utf8 being empty,
  // not on a missing result.
  if (utf8.empty()) return std::nullopt;
  const unsigned char lead = byte(0);
  const std::size_t length = lead < 0x80         ? 1
                             : (lead >> 5) == 6  ? 2
                             : (lead >> 4) == 14 ? 3
                             : (lead >> 3) == 30 ? 4
                                                 : 0;
  if (length == 0 || length > utf8.size()) {
    utf8.remove_prefix(1);
    return std::nullopt;
  }
  // The mask strips the length bits: 1F, 0F or 07 hex for 2, 3 or 4 bytes.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      // After C3 41, only C3 goes and the next call returns 41.
      utf8.remove_prefix(1);
      return std::nullopt;
    }
    c = (c << 6) | (byte(i) & 0x3F);
  }
  utf8.remove_prefix(length);
  return c;
}

}  // namespace pc
