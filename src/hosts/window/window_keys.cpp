// SDL's key codes mapped onto the PC's named keys. Characters come from SDL's text input, so the
// player's keyboard layout decides what a letter key types.
#include "hosts/window/window_keys.h"

#include <SDL.h>

namespace pc {
namespace {

struct SdlKey {
  SDL_Keycode keycode;
  KeyName name;
};

// Keys that keep their meaning whatever the Num Lock state.
constexpr SdlKey kSdlKeys[] = {
    {SDLK_ESCAPE, KeyName::kEscape},
    {SDLK_RETURN, KeyName::kEnter},
    {SDLK_KP_ENTER, KeyName::kEnter},
    {SDLK_BACKSPACE, KeyName::kBackspace},
    {SDLK_TAB, KeyName::kTab},
    {SDLK_F1, KeyName::kF1},
    {SDLK_F2, KeyName::kF2},
    {SDLK_F3, KeyName::kF3},
    {SDLK_F4, KeyName::kF4},
    {SDLK_F5, KeyName::kF5},
    {SDLK_F6, KeyName::kF6},
    {SDLK_F7, KeyName::kF7},
    {SDLK_F8, KeyName::kF8},
    {SDLK_F9, KeyName::kF9},
    {SDLK_F10, KeyName::kF10},
    {SDLK_HOME, KeyName::kHome},
    {SDLK_UP, KeyName::kUp},
    {SDLK_PAGEUP, KeyName::kPageUp},
    {SDLK_LEFT, KeyName::kLeft},
    {SDLK_RIGHT, KeyName::kRight},
    {SDLK_END, KeyName::kEnd},
    {SDLK_DOWN, KeyName::kDown},
    {SDLK_PAGEDOWN, KeyName::kPageDown},
    {SDLK_INSERT, KeyName::kInsert},
    {SDLK_DELETE, KeyName::kDelete},
    {SDLK_PAUSE, KeyName::kBreak},
    {SDLK_CANCEL, KeyName::kBreak},
};

// The keypad's editing keys, which type digits instead while Num Lock is on.
constexpr SdlKey kSdlKeypadKeys[] = {
    {SDLK_KP_7, KeyName::kHome},   {SDLK_KP_8, KeyName::kUp},
    {SDLK_KP_9, KeyName::kPageUp}, {SDLK_KP_4, KeyName::kLeft},
    {SDLK_KP_6, KeyName::kRight},  {SDLK_KP_1, KeyName::kEnd},
    {SDLK_KP_2, KeyName::kDown},   {SDLK_KP_3, KeyName::kPageDown},
    {SDLK_KP_0, KeyName::kInsert}, {SDLK_KP_PERIOD, KeyName::kDelete},
};

std::optional<KeyName> NameOf(SDL_Keycode keycode, uint16_t modifiers) {
  for (const SdlKey& key : kSdlKeys) {
    if (key.keycode == keycode) return key.name;
  }
  if (!(modifiers & KMOD_NUM)) {
    for (const SdlKey& key : kSdlKeypadKeys) {
      if (key.keycode == keycode) return key.name;
    }
  }
  if (keycode >= SDLK_a && keycode <= SDLK_z) {
    return static_cast<KeyName>(static_cast<int>(KeyName::kA) + (keycode - SDLK_a));
  }
  return std::nullopt;
}

}  // namespace

std::optional<Key> KeyFromKeyDown(int32_t sdl_keycode, uint16_t sdl_modifiers) {
  std::optional<KeyName> name = NameOf(sdl_keycode, sdl_modifiers);
  if (!name) return std::nullopt;
  return KeyFromName(*name, KeyModifiers{(sdl_modifiers & KMOD_CTRL) != 0,
                                         (sdl_modifiers & (KMOD_ALT | KMOD_MODE)) != 0});
}

}  // namespace pc
