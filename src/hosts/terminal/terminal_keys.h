// The terminal's keyboard as the PC's: the bytes a terminal sends for its keys (UTF-8 text,
// control codes, escape sequences for arrows, the editing block and F1-F10) become PC keys. Alt
// with a key and the terminal's replies to the start-up questions, whenever they come, are none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"

namespace pc {

// A lone Esc and the start of an escape sequence look the same until the next bytes come; the
// host waits this long for them before it takes the Esc as the key.
constexpr int kEscapeWaitMs = 40;

class TerminalKeyDecoder {
 public:
  // Decodes bytes as they were read; an unfinished sequence or character is kept for the next.
  std::vector<Key> Feed(std::string_view bytes);
  // Whether bytes are held back waiting for the rest of a sequence.
  bool Waiting() const { return !held_.empty(); }
  // The wait for the rest ran out: a lone Esc is the Esc key, a cut sequence is dropped.
  std::vector<Key> Expire();

 private:
  std::string held_;
};

}  // namespace pc
