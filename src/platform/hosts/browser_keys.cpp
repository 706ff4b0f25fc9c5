// Key translation for the browser host. Named keys come by their DOM names, characters by their
// code points, so the player's keyboard layout decides what a letter key types.
#include "platform/hosts/browser_keys.h"

#include "platform/fonts.h"

namespace pc {
namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr NamedKey kNamedKeys[] = {
    {"Escape", {27, 0x01}},    {"Enter", {13, 0x1C}}, {"Backspace", {8, 0x0E}},
    {"Tab", {9, 0x0F}},        {"F1", {0, 0x3B}},     {"F2", {0, 0x3C}},
    {"F3", {0, 0x3D}},         {"F4", {0, 0x3E}},     {"F5", {0, 0x3F}},
    {"F6", {0, 0x40}},         {"F7", {0, 0x41}},     {"F8", {0, 0x42}},
    {"F9", {0, 0x43}},         {"F10", {0, 0x44}},    {"Home", {0, 0x47}},
    {"ArrowUp", {0, 0x48}},    {"PageUp", {0, 0x49}}, {"ArrowLeft", {0, 0x4B}},
    {"ArrowRight", {0, 0x4D}}, {"End", {0, 0x4F}},    {"ArrowDown", {0, 0x50}},
    {"PageDown", {0, 0x51}},   {"Insert", {0, 0x52}}, {"Delete", {0, 0x53}},
};

// PC scan codes of the letters a to z on the US keyboard.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

uint8_t ScanOfCharacter(char32_t c) {
  if (c >= 'a' && c <= 'z') return kLetterScan[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kLetterScan[c - 'A'];
  if (c >= '1' && c <= '9') return static_cast<uint8_t>(0x02 + (c - '1'));
  if (c == '0') return 0x0B;
  if (c == ' ') return 0x39;
  return 0;
}

std::optional<uint8_t> Cp437Code(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
  if (c < 0x80) return std::nullopt;
  for (int code = 0x80; code < 0x100; ++code) {
    if (kCp437Unicode[code] == c) return static_cast<uint8_t>(code);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Key> KeyFromPageKey(std::string_view key, char32_t character, bool ctrl) {
  if (!key.empty()) {
    for (const NamedKey& named : kNamedKeys) {
      if (named.name == key) return named.key;
    }
    return std::nullopt;
  }
  char32_t lower = character >= 'A' && character <= 'Z' ? character + 32 : character;
  if (ctrl && lower >= 'a' && lower <= 'z') {
    return Key{static_cast<uint8_t>(lower - 'a' + 1), kLetterScan[lower - 'a']};
  }
  std::optional<uint8_t> code = Cp437Code(character);
  if (!code) return std::nullopt;
  return Key{*code, ScanOfCharacter(character)};
}

}  // namespace pc
