// Key scripts for the headless host: one event a line, "+MS KEYS" (MS after the previous line)
// or "@MS KEYS" (at virtual time MS); KEYS are printable characters and names in angle brackets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace pc {

struct ScriptEvent {
  uint64_t time_ms = 0;
  std::vector<Key> keys;
};

// The events in time order, or nothing with error naming the bad line.
std::optional<std::vector<ScriptEvent>> ParseKeyScript(std::string_view text, std::string& error);

}  // namespace pc
