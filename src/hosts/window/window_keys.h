// The window's keyboard as the PC's: SDL key presses name the PC's keys of their own, SDL's typed
// text gives the characters; both go through the one table of PC key codes.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/machine.h"
#include "pc/pc_keys.h"

namespace pc {

// A key press that is a key of its own on the PC (Esc, Enter, Backspace, Tab, arrows, the editing
// block, F1-F10, Ctrl+letter), from its SDL key code and modifier state; nothing for keys whose
// character comes as typed text, and for modifiers alone.
std::optional<Key> KeyFromKeyDown(int32_t sdl_keycode, uint16_t sdl_modifiers);

}  // namespace pc
