// The page's keyboard as the PC's: a key press of the page (its DOM key name, or the character it
// types) becomes the codes a DOS program reads, character and scan code.
#pragma once

#include <optional>
#include <string_view>

#include "platform/machine.h"

namespace pc {

// A named key of the page ("Escape", "Enter", "F1", "ArrowUp", ...), or a typed character given
// as its Unicode code point when key is empty; Ctrl+letter gives the control codes 1 to 26.
// Nothing for keys the PC had no code for (modifiers alone, characters outside code page 437).
std::optional<Key> KeyFromPageKey(std::string_view key, char32_t character, bool ctrl);

}  // namespace pc
