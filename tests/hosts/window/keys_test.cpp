// The window's key translation: SDL key presses as the PC's codes.
#include <SDL.h>
#include <gtest/gtest.h>

#include "hosts/window/window_keys.h"

namespace {

// Feeds a table of key presses, each a keycode with its modifier mask, to pc::KeyFromKeyDown and
// compares what comes back with the row. A row with gives_key set expects a key with its ascii and
// scan codes; a row without it expects an empty optional, and its two codes are then never
// compared.
struct KeyCase {
  SDL_Keycode keycode;
  uint16_t modifiers;
  bool gives_key;
  uint8_t ascii, scan;
};

TEST(KeyFromKeyDown, NamedKeysAsThePcReadsThem) {
  // A zero ascii goes with a key that has no character and is told by its scan code: Up is 0 with
  // 0x48. Ctrl with a letter gives the letter's place in the alphabet, so c is 3 and z, even with
  // Shift, 26.
  const KeyCase cases[] = {
      {SDLK_ESCAPE, 0, true, 27, 0x01},
      {SDLK_RETURN, 0, true, 13, 0x1C},
      {SDLK_KP_ENTER, 0, true, 13, 0x1C},
      {SDLK_BACKSPACE, 0, true, 8, 0x0E},
      {SDLK_TAB, 0, true, 9, 0x0F},
      {SDLK_F1, 0, true, 0, 0x3B},
      {SDLK_F5, 0, true, 0, 0x3F},
      {SDLK_F10, 0, true, 0, 0x44},
      {SDLK_HOME, 0, true, 0, 0x47},
      {SDLK_UP, 0, true, 0, 0x48},
      {SDLK_PAGEUP, 0, true, 0, 0x49},
      {SDLK_LEFT, 0, true, 0, 0x4B},
      {SDLK_RIGHT, 0, true, 0, 0x4D},
      {SDLK_END, 0, true, 0, 0x4F},
      {SDLK_DOWN, 0, true, 0, 0x50},
      {SDLK_PAGEDOWN, 0, true, 0, 0x51},
      {SDLK_INSERT, 0, true, 0, 0x52},
      {SDLK_DELETE, 0, true, 0, 0x53},
      {SDLK_c, KMOD_LCTRL, true, 3, 0x2E},
      {SDLK_a, KMOD_RCTRL, true, 1, 0x1E},
      {SDLK_z, KMOD_LCTRL | KMOD_SHIFT, true, 26, 0x2C},
      {SDLK_PAUSE, KMOD_LCTRL, true, 3, 0x46},  // Ctrl+Break reads as Ctrl-C
      {SDLK_CANCEL, KMOD_RCTRL, true, 3, 0x46},
      {SDLK_KP_8, 0, true, 0, 0x48},
      {SDLK_KP_PERIOD, 0, true, 0, 0x53},
      // Characters come as typed text; modifiers alone and AltGr are no keys.
      {SDLK_KP_8, KMOD_NUM, false, 0, 0},
      {SDLK_a, 0, false, 0, 0},
      {SDLK_PAUSE, 0, false, 0, 0},
      {SDLK_SPACE, 0, false, 0, 0},
      {SDLK_1, KMOD_SHIFT, false, 0, 0},
      {SDLK_LSHIFT, KMOD_LSHIFT, false, 0, 0},
      {SDLK_c, KMOD_LCTRL | KMOD_RALT, false, 0, 0},
      {SDLK_F11, 0, false, 0, 0},
  };
  for (const KeyCase& c : cases) {
    std::optional<pc::Key> key = pc::KeyFromKeyDown(c.keycode, c.modifiers);
    // A mismatch ends the whole test here, so past this line an empty key is one the row asked
    // for.
    ASSERT_EQ(key.has_value(), c.gives_key) << SDL_GetKeyName(c.keycode) << " mod " << c.modifiers;
    if (!key) continue;
    EXPECT_EQ(key->ascii, c.ascii) << SDL_GetKeyName(c.keycode);
    EXPECT_EQ(key->scan, c.scan) << SDL_GetKeyName(c.keycode);
  }
}

}  // namespace
