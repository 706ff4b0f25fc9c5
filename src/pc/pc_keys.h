// The PC keyboard's codes, one table for every host: a host names the key that was pressed (its
// own key codes mapped onto KeyName) or gives the text it typed, and gets the character and scan
// code a DOS program reads, extended keys with character 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "pc/machine.h"

namespace pc {

// The keys that are keys of their own on the PC, whatever the keyboard layout, and the letters
// for Ctrl with a letter.
// clang-format off
enum class KeyName : uint8_t {
  kEscape, kEnter, kBackspace, kTab,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10,
  kHome, kUp, kPageUp, kLeft, kRight, kEnd, kDown, kPageDown, kInsert, kDelete,
  kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM,
  kN, kO, kP, kQ, kR, kS, kT, kU, kV, kW, kX, kY, kZ,
  kBreak,  // the Pause/Break key
};
// clang-format on

struct KeyModifiers {
  bool ctrl = false;
  bool alt = false;  // AltGr counts as Ctrl with Alt
};

// The PC's codes for a named key. A letter is a key of its own only with Ctrl (the control codes
// 1 to 26: Ctrl-C is 3) and without Alt, since Ctrl with Alt is AltGr, which types text; otherwise
// nothing, for its character comes as typed text. Break counts only with Ctrl: the console
// library reads Ctrl-Break as Ctrl-C (3).
std::optional<Key> KeyFromName(KeyName name, KeyModifiers modifiers = {});

// A typed character: its code page 437 code, with the scan code of its key on the US keyboard
// where it has one; nothing for characters that code page 437 lacks and for control characters.
std::optional<Key> KeyFromCharacter(char32_t c);

// Typed UTF-8 text as keys; characters that have none are dropped.
std::vector<Key> KeysFromText(std::string_view utf8);

}  // namespace pc
