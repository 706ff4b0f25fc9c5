// Key scripts, played by the headless and terminal hosts, replayed and recorded by the window:
// one event a line, "+MS KEYS" (MS after the previous line) or "@MS KEYS" (at virtual time MS);
// KEYS are printable characters and names in angle brackets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"

namespace pc {

struct ScriptEvent {
  uint64_t time_ms = 0;
  std::vector<Key> keys;
};

// The events in time order, or nothing with error naming the bad line. A time is followed by a
// space (or the line's end) and lies between 0 and 2^63 - 1 ms; a recorded clock start line
// ("# --clock-start HH:MM:SS") must hold a time of day, while any other "#" line is a comment.
std::optional<std::vector<ScriptEvent>> ParseKeyScript(std::string_view text, std::string& error);

// A key as the script writes it ("a", "<SPACE>", "<F1>"); nothing for a key it has no name for
// (Ctrl with a letter other than C, a character above 126).
std::optional<std::string> KeyToken(Key key);

// The comment line a recorded script keeps its clock start in: "# --clock-start HH:MM:SS", so
// that a replay draws the same words; and the clock start such a line gives, if any.
std::string ClockStartComment(uint32_t clock_start_s);
std::optional<uint32_t> ClockStartOf(std::string_view text);
// HH:MM:SS as seconds since midnight; nothing for anything else.
std::optional<uint32_t> ParseTimeOfDay(std::string_view text);

// Hands a script's keys to the machine once the clock has reached their time.
class ScriptCursor {
 public:
  explicit ScriptCursor(std::vector<ScriptEvent> events) : events_(std::move(events)) {}
  // Pushes the keys of every event due by time_ms; returns how many met a full buffer.
  std::size_t DeliverUpTo(Machine& machine, uint64_t time_ms);
  // The time of the next event not yet delivered; nothing when the script is used up.
  std::optional<uint64_t> NextTime() const;

 private:
  std::vector<ScriptEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace pc
