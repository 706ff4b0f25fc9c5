// The window's keyboard as the PC's: SDL key presses and typed text become the codes a DOS
// program reads, character and scan code, extended keys with character 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace pc {

// A key press that is a key of its own on the PC (Esc, Enter, Backspace, Tab, arrows, the editing
// block, F1-F10, Ctrl+letter), from its SDL key code and modifier state; nothing for keys whose
// character comes as typed text, and for modifiers alone.
std::optional<Key> KeyFromKeyDown(int32_t sdl_keycode, uint16_t sdl_modifiers);

// Typed text (UTF-8, as the keyboard layout gives it) as code page 437 keys; characters that code
// page 437 lacks are dropped.
std::vector<Key> KeysFromText(std::string_view utf8);

}  // namespace pc
