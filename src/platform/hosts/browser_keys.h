// The page's keyboard as the PC's: the page's DOM key names name the PC's keys of their own, the
// characters a key types give the rest; both go through the one table of PC key codes.
#pragma once

#include <optional>
#include <string_view>

#include "platform/machine.h"
#include "platform/pc_keys.h"

namespace pc {

// A named key of the page ("Escape", "Enter", "F1", "ArrowUp", ...), or a typed character given
// as its Unicode code point when key is empty; Ctrl+letter gives the control codes 1 to 26.
// Nothing for keys the PC had no code for (modifiers alone, characters outside code page 437).
std::optional<Key> KeyFromPageKey(std::string_view key, char32_t character, bool ctrl);

}  // namespace pc
