// Code page 437, the PC's character set, and UTF-8: the text dumps write the screen's codes as
// UTF-8, the hosts turn typed UTF-8 into codes, and the title packer reads its art in UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// What code shows as on the PC's screen: control codes as their pictures (4 is U+2666, 26 is
// U+2192), 0 as a space.
char32_t Cp437ToUnicode(uint8_t code);

// The code that shows as c, control pictures included; nothing when code page 437 lacks it. A
// space is 20 hex, never the blank code 0.
std::optional<uint8_t> Cp437FromUnicode(char32_t c);

// The codes of cp437, each as the UTF-8 of what it shows as.
std::string Cp437ToUtf8(std::string_view cp437);

void AppendUtf8(char32_t c, std::string& out);

// Takes one code point from the front of utf8. A broken sequence gives nothing and loses only
// its first byte, so the characters after it still come through.
std::optional<char32_t> TakeCodePoint(std::string_view& utf8);

}  // namespace pc
