// The BIOS codes of the PC's keys: scan codes of the US keyboard, extended keys as character 0.
#include "pc/pc_keys.h"

#include <array>
#include <string_view>

#include "pc/cp437.h"

namespace pc {
namespace {

// Esc to Delete, in the order of KeyName.
constexpr Key kNamedKeys[] = {
    {27, 0x01}, {13, 0x1C}, {8, 0x0E}, {9, 0x0F},                                   //
    {0, 0x3B},  {0, 0x3C},  {0, 0x3D}, {0, 0x3E}, {0, 0x3F}, {0, 0x40}, {0, 0x41},  //
    {0, 0x42},  {0, 0x43},  {0, 0x44},                                              //
    {0, 0x47},  {0, 0x48},  {0, 0x49}, {0, 0x4B}, {0, 0x4D}, {0, 0x4F}, {0, 0x50},  //
    {0, 0x51},  {0, 0x52},  {0, 0x53},                                              //
};
constexpr auto kFirstLetter = static_cast<uint8_t>(KeyName::kA);
static_assert(std::size(kNamedKeys) == kFirstLetter);

// Scan codes of the letters a to z.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// The keys of the other printable characters, unshifted and shifted, on the US keyboard.
struct CharacterScan {
  std::string_view characters;
  uint8_t scan;
};
constexpr CharacterScan kCharacterScans[] = {
    {"1!", 0x02}, {"2@", 0x03}, {"3#", 0x04}, {"4$", 0x05},  {"5%", 0x06}, {"6^", 0x07},
    {"7&", 0x08}, {"8*", 0x09}, {"9(", 0x0A}, {"0)", 0x0B},  {"-_", 0x0C}, {"=+", 0x0D},
    {"[{", 0x1A}, {"]}", 0x1B}, {";:", 0x27}, {"'\"", 0x28}, {"`~", 0x29}, {"\\|", 0x2B},
    {",<", 0x33}, {".>", 0x34}, {"/?", 0x35}, {" ", 0x39},
};

uint8_t ScanOfCharacter(char32_t c) {
  if (c >= 'a' && c <= 'z') return kLetterScan[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kLetterScan[c - 'A'];
  for (const CharacterScan& key : kCharacterScans) {
    if (c < 0x80 && key.characters.find(static_cast<char>(c)) != std::string_view::npos) {
      return key.scan;
    }
  }
  return 0;
}

}  // namespace

std::optional<Key> KeyFromName(KeyName name, KeyModifiers modifiers) {
  const auto index = static_cast<uint8_t>(name);
  if (index < kFirstLetter) return kNamedKeys[index];
  if (!modifiers.ctrl || modifiers.alt) return std::nullopt;
  if (name == KeyName::kBreak) return Key{3, 0x46};
  const int letter = index - kFirstLetter;
  return Key{static_cast<uint8_t>(letter + 1), kLetterScan[letter]};
}

std::optional<Key> KeyFromCharacter(char32_t c) {
  // The pictures of the control codes are no characters to type: they would be Ctrl keys.
  std::optional<uint8_t> code = Cp437FromUnicode(c);
  if (!code || *code < 0x20 || *code == 0x7F) return std::nullopt;
  return Key{*code, ScanOfCharacter(c)};
}

std::vector<Key> KeysFromText(std::string_view utf8) {
  std::vector<Key> keys;
  while (!utf8.empty()) {
    std::optional<char32_t> c = TakeCodePoint(utf8);
    if (!c) continue;
    if (std::optional<Key> key = KeyFromCharacter(*c)) keys.push_back(*key);
  }
  return keys;
}

}  // namespace pc
