// The page's keyboard as the PC's: the page's DOM key names name the PC's keys of their own, the
// characters a key types give the rest; both go through the one table of PC key codes. What has
// no PC code, or is the browser's own combination, stays the browser's.
#pragma once

#include <optional>
#include <string_view>

#include "pc/machine.h"
#include "pc/pc_keys.h"

namespace pc {

// The modifiers held with a key of the page (AltGr comes as Ctrl with Alt on some systems).
struct PageModifiers {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
};

// A named key of the page ("Escape", "Enter", "F1", "ArrowUp", ...), or a typed character given
// as its Unicode code point when key is empty. Nothing for keys the game never gets: those the PC
// had no code for (F11, modifiers alone, characters outside code page 437) and the browser's
// combinations (Alt with a key, Ctrl with a named key, a digit or a sign, Ctrl+Shift with
// anything, Ctrl with a letter but C).
std::optional<Key> KeyFromPageKey(std::string_view key, char32_t character,
                                  PageModifiers modifiers);

}  // namespace pc
