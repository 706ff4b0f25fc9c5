// Parsing the terminal's answers. A reply is an escape sequence of a known shape; anything else
// in between was typed before the game runs, and is dropped with the rest of such keys.
#include "hosts/terminal/terminal_query.h"

#include <charconv>
#include <vector>

namespace pc {

const char kTerminalQuestions[] =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty: does a 1x1 image load?
    "\x1b[16t"                                    // the cell size in pixels
    "\x1b[c";                                     // primary device attributes

namespace {

std::vector<int> Numbers(std::string_view text) {
  std::vector<int> numbers;
  while (!text.empty()) {
    std::size_t end = text.find(';');
    std::string_view part = text.substr(0, end);
    int value = 0;
    std::from_chars(part.data(), part.data() + part.size(), value);
    numbers.push_back(value);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return numbers;
}

// A CSI reply at the start of bytes, "ESC [" parameters final; its length, or 0 when unfinished.
std::size_t CsiLength(std::string_view bytes) {
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x40 && c <= 0x7E) return i + 1;
  }
  return 0;
}

void ReadCsi(std::string_view sequence, TerminalReplies& replies) {
  char final_byte = sequence.back();
  std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  if (final_byte == 'c' && !parameters.empty() && parameters[0] == '?') {
    replies.complete = true;
    for (int attribute : Numbers(parameters.substr(1))) {
      if (attribute == 4) replies.sixel = true;
    }
  } else if (final_byte == 't') {
    std::vector<int> numbers = Numbers(parameters);
    if (numbers.size() == 3 && numbers[0] == 6) {
      replies.cell_height_px = numbers[1];
      replies.cell_width_px = numbers[2];
    }
  }
}

}  // namespace

TerminalReplies ParseReplies(std::string_view bytes) {
  TerminalReplies replies;
  while (!bytes.empty()) {
    if (bytes.substr(0, 3) == "\x1b_G") {
      std::size_t end = bytes.find("\x1b\\");
      if (end == std::string_view::npos) break;
      std::string_view reply = bytes.substr(3, end - 3);
      if (reply.find("i=31") != std::string_view::npos &&
          reply.find(";OK") != std::string_view::npos) {
        replies.kitty = true;
      }
      bytes.remove_prefix(end + 2);
    } else if (bytes.substr(0, 2) == "\x1b[") {
      std::size_t length = CsiLength(bytes);
      if (length == 0) break;
      ReadCsi(bytes.substr(0, length), replies);
      bytes.remove_prefix(length);
    } else {
      bytes.remove_prefix(1);
    }
  }
  return replies;
}

}  // namespace pc
