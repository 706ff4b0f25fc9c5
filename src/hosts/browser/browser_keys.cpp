// The page's DOM key names mapped onto the PC's named keys. Characters come as the browser typed
// them, so the player's keyboard layout decides what a letter key types. The page asks here, at
// once, for every key it is given: a key that is no key of the game's stays the browser's.
#include "hosts/browser/browser_keys.h"

namespace pc {
namespace {

struct PageKey {
  std::string_view name;
  KeyName key;
};

// The keypad's editing keys come by these names too while Num Lock is off.
constexpr PageKey kPageKeys[] = {
    {"Escape", KeyName::kEscape},
    {"Enter", KeyName::kEnter},
    {"Backspace", KeyName::kBackspace},
    {"Tab", KeyName::kTab},
    {"F1", KeyName::kF1},
    {"F2", KeyName::kF2},
    {"F3", KeyName::kF3},
    {"F4", KeyName::kF4},
    {"F5", KeyName::kF5},
    {"F6", KeyName::kF6},
    {"F7", KeyName::kF7},
    {"F8", KeyName::kF8},
    {"F9", KeyName::kF9},
    {"F10", KeyName::kF10},
    {"Home", KeyName::kHome},
    {"ArrowUp", KeyName::kUp},
    {"PageUp", KeyName::kPageUp},
    {"ArrowLeft", KeyName::kLeft},
    {"ArrowRight", KeyName::kRight},
    {"End", KeyName::kEnd},
    {"ArrowDown", KeyName::kDown},
    {"PageDown", KeyName::kPageDown},
    {"Insert", KeyName::kInsert},
    {"Delete", KeyName::kDelete},
    // Break counts only with Ctrl; browsers name Ctrl+Break Cancel, or Pause with Ctrl held.
    {"Pause", KeyName::kBreak},
    {"Cancel", KeyName::kBreak},
};

// Ctrl-C is the one control key the game acts on (it ends the game, as Ctrl-Break does); the
// other control codes it reads and ignores, and with Ctrl they are the browser's keys for tabs
// and windows (Ctrl+W, Ctrl+T, Ctrl+N...).
constexpr char32_t kCtrlLetterOfTheGame = 'c';

}  // namespace

std::optional<Key> KeyFromPageKey(std::string_view key, char32_t character,
                                  PageModifiers modifiers) {
  // Ctrl with Alt is AltGr, which types text; Alt alone is the browser's (Alt+Left goes back).
  const bool alt_gr = modifiers.ctrl && modifiers.alt;
  const bool ctrl = modifiers.ctrl && !alt_gr;
  if (modifiers.alt && !alt_gr) return std::nullopt;
  if (!key.empty()) {
    for (const PageKey& page_key : kPageKeys) {
      if (page_key.name != key) continue;
      if (page_key.key == KeyName::kBreak) {
        return KeyFromName(page_key.key, KeyModifiers{ctrl || key == "Cancel"});
      }
      // Ctrl+Tab, Ctrl+PageDown and the like change tabs.
      if (ctrl || alt_gr) return std::nullopt;
      return KeyFromName(page_key.key);
    }
    return std::nullopt;
  }
  if (!ctrl) return KeyFromCharacter(character);
  const char32_t lower = character >= 'A' && character <= 'Z' ? character + 32 : character;
  if (modifiers.shift || lower != kCtrlLetterOfTheGame) return std::nullopt;
  return KeyFromName(KeyName::kC, KeyModifiers{true, false});
}

}  // namespace pc
