// Reads key scripts, names keys as a script writes them, and hands a script's keys to the machine.
#include "hosts/common/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>

#include "pc/pc_keys.h"

namespace pc {
namespace {

// The script's names of the keys, in the PC's codes of the one key table.
const std::map<std::string, Key>& NamedKeys() {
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
      auto name = static_cast<KeyName>(static_cast<int>(KeyName::kF1) + f - 1);
      k["F" + std::to_string(f)] = *KeyFromName(name);
    }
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
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// The keys of one line after its time, or an error text.
std::optional<std::vector<Key>> ParseKeys(std::string_view text, std::string& error) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < text.size(); ++i) {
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

std::optional<uint32_t> Digits(std::string_view text) {
  uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The first line of text, without its line end (a script saved on DOS keeps its CR), taken off
// the front of text.
std::string_view TakeLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

constexpr std::string_view kClockStartPrefix = "# --clock-start ";

// The latest time a script may name: the clock then still has room to run on for longer than any
// run lasts, where a time near the counter's end would turn it over.
constexpr uint64_t kLatestScriptMs = INT64_MAX;

// The time of day of a recorded clock start line, spaces after it allowed; nothing for a line
// that is no such line.
std::optional<std::string_view> ClockStartText(std::string_view line) {
  if (!line.starts_with(kClockStartPrefix)) return std::nullopt;
  line.remove_prefix(kClockStartPrefix.size());
  const std::size_t last = line.find_last_not_of(" \t");
  return line.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// The time at the start of a line after its + or @, and where the keys begin; or nothing with
// why set.
std::optional<uint64_t> LineTime(std::string_view line, std::size_t& keys_at, std::string& why) {
  uint64_t ms = 0;
  const char* digits = line.data() + 1;
  const char* end = line.data() + line.size();
  auto [rest, ec] = std::from_chars(digits, end, ms);
  if (ec == std::errc::result_out_of_range || (ec == std::errc{} && ms > kLatestScriptMs)) {
    why = "the time is later than the latest a script can name, " +
          std::to_string(kLatestScriptMs) + " ms";
    return std::nullopt;
  }
  if (ec != std::errc{} || rest == digits) {
    why = "no time in milliseconds";
    return std::nullopt;
  }
  if (rest != end && *rest != ' ' && *rest != '\t') {
    why = "the time in milliseconds must be followed by a space before the keys";
    return std::nullopt;
  }
  keys_at = static_cast<std::size_t>(rest - line.data());
  return ms;
}

}  // namespace

std::optional<std::vector<ScriptEvent>> ParseKeyScript(std::string_view text, std::string& error) {
  // An event a line at most: the list is made once, never copied while it grows.
  std::vector<ScriptEvent> events;
  events.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  uint64_t previous_ms = 0;
  int line_number = 0;
  while (!text.empty()) {
    std::string_view line = TakeLine(text);
    ++line_number;
    auto fail = [&](const std::string& why) {
      error = "key script line " + std::to_string(line_number) + ": " + why;
      return std::nullopt;
    };
    if (std::optional<std::string_view> clock_start = ClockStartText(line)) {
      if (!ParseTimeOfDay(*clock_start)) {
        return fail("the clock start needs a time of day from 00:00:00 to 23:59:59");
      }
      continue;
    }
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    line.remove_prefix(first);

    char sign = line[0];
    if (sign != '+' && sign != '@') return fail("a line starts with +MS or @MS");
    std::string why;
    std::size_t keys_at = 0;
    std::optional<uint64_t> ms = LineTime(line, keys_at, why);
    if (!ms) return fail(why);
    if (sign == '+' && *ms > kLatestScriptMs - previous_ms) {
      return fail("the time after the line above is later than the latest a script can name, " +
                  std::to_string(kLatestScriptMs) + " ms");
    }
    uint64_t time_ms = sign == '+' ? previous_ms + *ms : *ms;
    if (time_ms < previous_ms) return fail("the time goes back before the line above");
    auto keys = ParseKeys(line.substr(keys_at), why);
    if (!keys) return fail(why);
    events.push_back(ScriptEvent{time_ms, std::move(*keys)});
    previous_ms = time_ms;
  }
  return events;
}

std::optional<std::string> KeyToken(Key key) {
  if (key.ascii > ' ' && key.ascii <= '~' && key.ascii != '<') {
    return std::string(1, static_cast<char>(key.ascii));
  }
  for (const auto& [name, named] : NamedKeys()) {
    if (named.ascii == key.ascii && (key.ascii != 0 || named.scan == key.scan)) {
      return "<" + name + ">";
    }
  }
  return std::nullopt;
}

std::optional<uint32_t> ParseTimeOfDay(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  auto hours = Digits(text.substr(0, 2)), minutes = Digits(text.substr(3, 2));
  auto seconds = Digits(text.substr(6, 2));
  if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds > 59) {
    return std::nullopt;
  }
  return *hours * 3600 + *minutes * 60 + *seconds;
}

std::string ClockStartComment(uint32_t clock_start_s) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", clock_start_s / 3600 % 24,
                clock_start_s / 60 % 60, clock_start_s % 60);
  return std::string(kClockStartPrefix) + text;
}

std::optional<uint32_t> ClockStartOf(std::string_view text) {
  while (!text.empty()) {
    if (std::optional<std::string_view> clock_start = ClockStartText(TakeLine(text))) {
      return ParseTimeOfDay(*clock_start);
    }
  }
  return std::nullopt;
}

std::size_t ScriptCursor::DeliverUpTo(Machine& machine, uint64_t time_ms) {
  std::size_t dropped = 0;
  while (next_ < events_.size() && events_[next_].time_ms <= time_ms) {
    for (const Key& key : events_[next_].keys) {
      if (!machine.keys.Push(key)) ++dropped;
    }
    ++next_;
  }
  return dropped;
}

std::optional<uint64_t> ScriptCursor::NextTime() const {
  if (next_ >= events_.size()) return std::nullopt;
  return events_[next_].time_ms;
}

}  // namespace pc
