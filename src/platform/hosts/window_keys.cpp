// Key translation for the window host. Named keys come from SDL's key presses, characters from its
// text input, so the player's keyboard layout decides what a letter key types.
#include "platform/hosts/window_keys.h"

#include <SDL.h>

#include "platform/fonts.h"

namespace pc {
namespace {

struct NamedKey {
  SDL_Keycode keycode;
  Key key;
};

// Keys that keep their meaning whatever the Num Lock state.
constexpr NamedKey kNamedKeys[] = {
    {SDLK_ESCAPE, {27, 0x01}},   {SDLK_RETURN, {13, 0x1C}},  {SDLK_KP_ENTER, {13, 0x1C}},
    {SDLK_BACKSPACE, {8, 0x0E}}, {SDLK_TAB, {9, 0x0F}},      {SDLK_F1, {0, 0x3B}},
    {SDLK_F2, {0, 0x3C}},        {SDLK_F3, {0, 0x3D}},       {SDLK_F4, {0, 0x3E}},
    {SDLK_F5, {0, 0x3F}},        {SDLK_F6, {0, 0x40}},       {SDLK_F7, {0, 0x41}},
    {SDLK_F8, {0, 0x42}},        {SDLK_F9, {0, 0x43}},       {SDLK_F10, {0, 0x44}},
    {SDLK_HOME, {0, 0x47}},      {SDLK_UP, {0, 0x48}},       {SDLK_PAGEUP, {0, 0x49}},
    {SDLK_LEFT, {0, 0x4B}},      {SDLK_RIGHT, {0, 0x4D}},    {SDLK_END, {0, 0x4F}},
    {SDLK_DOWN, {0, 0x50}},      {SDLK_PAGEDOWN, {0, 0x51}}, {SDLK_INSERT, {0, 0x52}},
    {SDLK_DELETE, {0, 0x53}},
};

// The keypad's editing keys, which type digits instead while Num Lock is on.
constexpr NamedKey kKeypadKeys[] = {
    {SDLK_KP_7, {0, 0x47}},      {SDLK_KP_8, {0, 0x48}}, {SDLK_KP_9, {0, 0x49}},
    {SDLK_KP_4, {0, 0x4B}},      {SDLK_KP_6, {0, 0x4D}}, {SDLK_KP_1, {0, 0x4F}},
    {SDLK_KP_2, {0, 0x50}},      {SDLK_KP_3, {0, 0x51}}, {SDLK_KP_0, {0, 0x52}},
    {SDLK_KP_PERIOD, {0, 0x53}},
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

// One code point from the front of text, or nothing for a broken sequence (its byte is skipped).
std::optional<char32_t> NextCodePoint(std::string_view& text) {
  auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  std::size_t length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
  if (length == 0 || length > text.size()) {
    text.remove_prefix(1);
    return std::nullopt;
  }
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      text.remove_prefix(i);
      return std::nullopt;
    }
    c = (c << 6) | (byte(i) & 0x3F);
  }
  text.remove_prefix(length);
  return c;
}

}  // namespace

std::optional<Key> KeyFromKeyDown(int32_t sdl_keycode, uint16_t sdl_modifiers) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.keycode == sdl_keycode) return named.key;
  }
  if (!(sdl_modifiers & KMOD_NUM)) {
    for (const NamedKey& named : kKeypadKeys) {
      if (named.keycode == sdl_keycode) return named.key;
    }
  }
  // Ctrl+letter gives the control codes 1 to 26 (Ctrl-C is 3); with Alt as well it is AltGr,
  // which types text instead.
  bool ctrl = sdl_modifiers & KMOD_CTRL;
  bool alt = sdl_modifiers & (KMOD_ALT | KMOD_MODE);
  if (ctrl && !alt && sdl_keycode >= SDLK_a && sdl_keycode <= SDLK_z) {
    int letter = sdl_keycode - SDLK_a;
    return Key{static_cast<uint8_t>(letter + 1), kLetterScan[letter]};
  }
  return std::nullopt;
}

std::vector<Key> KeysFromText(std::string_view utf8) {
  std::vector<Key> keys;
  while (!utf8.empty()) {
    std::optional<char32_t> c = NextCodePoint(utf8);
    if (!c) continue;
    std::optional<uint8_t> code = Cp437Code(*c);
    if (code) keys.push_back(Key{*code, ScanOfCharacter(*c)});
  }
  return keys;
}

}  // namespace pc
