// The one table of PC key codes every host maps into, and code page 437 with UTF-8 both ways.
#include "pc/pc_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/cp437.h"
#include "pc/fonts.h"

namespace {

TEST(KeyFromName, NamedKeysAsThePcReadsThem) {
  struct Case {
    pc::KeyName name;
    pc::KeyModifiers modifiers;
    bool gives_key;
    uint8_t ascii, scan;
  } cases[] = {
      {pc::KeyName::kEscape, {}, true, 27, 0x01},
      {pc::KeyName::kEnter, {}, true, 13, 0x1C},
      {pc::KeyName::kBackspace, {}, true, 8, 0x0E},
      {pc::KeyName::kTab, {}, true, 9, 0x0F},
      {pc::KeyName::kF1, {}, true, 0, 0x3B},
      {pc::KeyName::kF10, {}, true, 0, 0x44},
      {pc::KeyName::kHome, {}, true, 0, 0x47},
      {pc::KeyName::kUp, {}, true, 0, 0x48},
      {pc::KeyName::kPageUp, {}, true, 0, 0x49},
      {pc::KeyName::kLeft, {}, true, 0, 0x4B},
      {pc::KeyName::kRight, {}, true, 0, 0x4D},
      {pc::KeyName::kEnd, {}, true, 0, 0x4F},
      {pc::KeyName::kDown, {}, true, 0, 0x50},
      {pc::KeyName::kPageDown, {}, true, 0, 0x51},
      {pc::KeyName::kInsert, {}, true, 0, 0x52},
      {pc::KeyName::kDelete, {.ctrl = true}, true, 0, 0x53},
      {pc::KeyName::kA, {.ctrl = true}, true, 1, 0x1E},
      {pc::KeyName::kC, {.ctrl = true}, true, 3, 0x2E},
      {pc::KeyName::kZ, {.ctrl = true}, true, 26, 0x2C},
      // A letter alone, or with AltGr, types its character as text instead.
      {pc::KeyName::kC, {}, false, 0, 0},
      {pc::KeyName::kC, {.ctrl = true, .alt = true}, false, 0, 0},
  };
  for (const auto& c : cases) {
    const int index = static_cast<int>(c.name);
    std::optional<pc::Key> key = pc::KeyFromName(c.name, c.modifiers);
    ASSERT_EQ(key.has_value(), c.gives_key) << "key name " << index;
    if (!key) continue;
    EXPECT_EQ(key->ascii, c.ascii) << "key name " << index;
    EXPECT_EQ(key->scan, c.scan) << "key name " << index;
  }
}

TEST(KeysFromText, TypedTextInCodePage437WithTheUsKeyboardsScanCodes) {
  struct Case {
    const char* utf8;
    std::vector<uint8_t> codes;
    std::vector<uint8_t> scans;
  } cases[] = {
      {"a", {'a'}, {0x1E}},
      {"Zz1 ", {'Z', 'z', '1', ' '}, {0x2C, 0x2C, 0x02, 0x39}},
      {"<?0", {'<', '?', '0'}, {0x33, 0x35, 0x0B}},
      {"\xC3\xA9", {0x82}, {0}},                   // é has no key of its own
      {"\xC3\x91\xC2\xA3", {0xA5, 0x9C}, {0, 0}},  // Ñ £
      {"\xE2\x82\xAC", {}, {}},                    // € is not in code page 437
      {"\xE2\x98\xBA\xE2\x8C\x82", {}, {}},        // the pictures of codes 1 and 7F
      {"\xC3"
       "a",
       {'a'},
       {0x1E}},  // a broken sequence loses only itself
      {"\x7F\x03", {}, {}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> codes, scans;
    for (pc::Key key : pc::KeysFromText(c.utf8)) {
      codes.push_back(key.ascii);
      scans.push_back(key.scan);
    }
    EXPECT_EQ(codes, c.codes) << c.utf8;
    EXPECT_EQ(scans, c.scans) << c.utf8;
  }
}

// Every code that shows a glyph of its own comes back from the UTF-8 of what it shows; 0 shows as
// a space and comes back as 20 hex.
TEST(Cp437, EveryCodeGoesToUtf8AndBack) {
  for (int code = 0; code < 256; ++code) {
    std::string utf8 = pc::Cp437ToUtf8(std::string(1, static_cast<char>(code)));
    std::string_view rest = utf8;
    std::optional<char32_t> c = pc::TakeCodePoint(rest);
    ASSERT_TRUE(c.has_value()) << code;
    EXPECT_TRUE(rest.empty()) << code;
    EXPECT_EQ(static_cast<uint32_t>(*c), static_cast<uint32_t>(pc::kCp437Unicode[code])) << code;
    EXPECT_EQ(pc::Cp437FromUnicode(*c), code == 0 ? 0x20 : code) << code;
  }
  EXPECT_EQ(pc::Cp437ToUtf8("A\xFE\x04"), "A\xE2\x96\xA0\xE2\x99\xA6");  // A ■ ♦
}

TEST(Cp437, BrokenUtf8GivesNothingAndLosesOneByte) {
  for (std::string_view broken : {"\x80x", "\xC3x", "\xE2\x82x", "\xF8x", "\xE2"}) {
    std::string_view rest = broken;
    EXPECT_FALSE(pc::TakeCodePoint(rest).has_value());
    EXPECT_EQ(rest.size(), broken.size() - 1);
  }
}

}  // namespace
