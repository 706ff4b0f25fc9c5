// Parser of the headless host's key scripts.
#include "platform/hosts/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "platform/pc_keys.h"

namespace pc {
namespace {

// The script's names of the keys, in the PC's codes of the one key table.
const std::map<std::string, Key>& NamedKeys() {
  // Built on the first call and shared by all later ones. The names are in capitals because
  // ParseKeys looks them up through Upper.
  static const std::map<std::string, Key> keys = [] {
    const std::pair<const char*, KeyName> names[] = {
        {"ESC", KeyName::kEscape},  {"ENTER", KeyName::kEnter},
        {"TAB", KeyName::kTab},     {"BACKSPACE", KeyName::kBackspace},
        {"UP", KeyName::kUp},       {"DOWN", KeyName::kDown},
        {"LEFT", KeyName::kLeft},   {"RIGHT", KeyName::kRight},
        {"HOME", KeyName::kHome},   {"END", KeyName::kEnd},
        {"PGUP", KeyName::kPageUp}, {"PGDN", KeyName::kPageDown},
        {"INS", KeyName::kInsert},  {"DEL", KeyName::kDelete},
    };
    std::map<std::string, Key> k;
    for (const auto& [text, name] : names) k[text] = *KeyFromName(name);
    for (int f = 1; f <= 10; ++f) {
      // Counts on kF1 to kF10 being consecutive in KeyName: f = 3 gives kF1 + 2.
      auto name = static_cast<KeyName>(static_cast<int>(KeyName::kF1) + f - 1);
      k["F" + std::to_string(f)] = *KeyFromName(name);
    }
    // A plain space only separates keys and a plain '<' opens a name, so these two keys need names
    // of their own.
    k["SPACE"] = *KeyFromCharacter(' ');
    k["LT"] = *KeyFromCharacter('<');
    k["CTRL-C"] = *KeyFromName(KeyName::kC, KeyModifiers{.ctrl = true});
    k["CTRL-BREAK"] = *KeyFromName(KeyName::kBreak, KeyModifiers{.ctrl = true});
    return k;
  }();
  return keys;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  // The character goes in as unsigned because toupper is undefined for negative values other than
  // EOF.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// The keys of one line after its time, or an error text.
std::optional<std::vector<Key>> ParseKeys(std::string_view text, std::string& error) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, so that bytes from 128 up fail the range test below as large values and not as
    // negative ones.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == '\t') continue;
    if (c == '<') {
      std::size_t close = text.find('>', i);
      if (close == std::string_view::npos) {
        error = "a '<' without its '>' (write <LT> for the key itself)";
        return std::nullopt;
      }
      std::string name = Upper(text.substr(i + 1, close - i - 1));
      auto found = NamedKeys().find(name);
      if (found == NamedKeys().end()) {
        error = "unknown key name <" + std::string(text.substr(i + 1, close - i - 1)) + ">";
        return std::nullopt;
      }
      keys.push_back(found->second);
      // Leaves i on the '>' for the loop to step over. In "a<Enter>b" the name opens at 1 and
      // closes at 7, five characters are looked up, and reading goes on at 8.
      i = close;
      continue;
    }
    if (c < 33 || c > 126) {
      error = "a character that is not a printable ASCII key (use a name in angle brackets)";
      return std::nullopt;
    }
    keys.push_back(*KeyFromCharacter(c));
  }
  return keys;
}

}  // namespace

std::optional<std::vector<ScriptEvent>> ParseKeyScript(std::string_view text, std::string& error) {
  // An event a line at most: the list is made once, never copied while it grows.
  std::vector<ScriptEvent> events;
  // The extra one is for a last line without a line feed.
  events.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  uint64_t previous_ms = 0;
  int line_number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a further line feed the rest becomes empty, which ends the loop after this line.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t first = line.find_first_not_of(" \t");
    // Blank and comment lines are skipped only after being counted, so an error gives the line's
    // number in the whole text.
    if (first == std::string_view::npos || line[first] == '#') continue;
    line.remove_prefix(first);

    auto fail = [&](const std::string& why) {
      error = "key script line " + std::to_string(line_number) + ": " + why;
      return std::nullopt;
    };
    char sign = line[0];
    if (sign != '+' && sign != '@') return fail("a line starts with +MS or @MS");
    uint64_t ms = 0;
    auto [rest, ec] = std::from_chars(line.data() + 1, line.data() + line.size(), ms);
    // A number too large for 64 bits sets ec; the second test also refuses a sign with no digit
    // after it.
    if (ec != std::errc{} || rest == line.data() + 1) return fail("no time in milliseconds");
    uint64_t time_ms = sign == '+' ? previous_ms + ms : ms;
    // After a line at 1000, "+250" gives 1250 and a following "@900" is refused, while an equal
    // time passes. A sum that wraps round 64 bits comes out below previous_ms and is caught here
    // too.
    if (time_ms < previous_ms) return fail("the time goes back before the line above");
    std::string why;
    auto keys = ParseKeys(line.substr(static_cast<std::size_t>(rest - line.data())), why);
    if (!keys) return fail(why);
    // A line with a time and no keys is kept as an event with an empty list, and later "+" times
    // count from it.
    events.push_back(ScriptEvent{time_ms, std::move(*keys)});
    previous_ms = time_ms;
  }
  return events;
}

}  // namespace pc
