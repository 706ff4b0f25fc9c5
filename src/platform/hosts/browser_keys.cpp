// The page's DOM key names mapped onto the PC's named keys. Characters come as the browser typed
// them, so the player's keyboard layout decides what a letter key types.
#include "platform/hosts/browser_keys.h"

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
};

}  // namespace

std::optional<Key> KeyFromPageKey(std::string_view key, char32_t character, bool ctrl) {
  if (!key.empty()) {
    for (const PageKey& page_key : kPageKeys) {
      if (page_key.name == key) return KeyFromName(page_key.key);
    }
    return std::nullopt;
  }
  const char32_t lower = character >= 'A' && character <= 'Z' ? character + 32 : character;
  if (ctrl && lower >= 'a' && lower <= 'z') {
    const auto letter = static_cast<KeyName>(static_cast<int>(KeyName::kA) + (lower - 'a'));
    return KeyFromName(letter, KeyModifiers{true, false});
  }
  return KeyFromCharacter(character);
}

}  // namespace pc
