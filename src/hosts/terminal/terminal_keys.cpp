// Decoding of terminal key bytes. Terminals differ in how they send a key (CSI or SS3, with or
// without a modifier parameter), so every common form is taken; modifiers are ignored, as the
// game reads none with these keys.
#include "hosts/terminal/terminal_keys.h"

#include <optional>
#include <utility>

#include "pc/cp437.h"
#include "pc/pc_keys.h"

namespace pc {
namespace {

constexpr char kEsc = 27;
// Longer than any key's sequence: a run of parameter bytes this long is noise.
constexpr std::size_t kLongestSequence = 16;
// Longer than any reply of the kitty graphics protocol to the start-up question.
constexpr std::size_t kLongestReply = 512;

Key Named(KeyName name) {
  return *KeyFromName(name);
}

// The final byte of CSI A..D, H, F (arrows, Home, End) and of SS3 A..D, H, F, P..S (F1-F4).
std::optional<Key> LetterKey(char final_byte) {
  constexpr std::pair<char, KeyName> kLetters[] = {
      {'A', KeyName::kUp},   {'B', KeyName::kDown}, {'C', KeyName::kRight}, {'D', KeyName::kLeft},
      {'H', KeyName::kHome}, {'F', KeyName::kEnd},  {'P', KeyName::kF1},    {'Q', KeyName::kF2},
      {'R', KeyName::kF3},   {'S', KeyName::kF4},
  };
  for (const auto& [letter, name] : kLetters) {
    if (letter == final_byte) return Named(name);
  }
  return std::nullopt;
}

// CSI N ~ as VT220 and xterm number their keys.
std::optional<Key> TildeKey(int number) {
  constexpr std::pair<int, KeyName> kNumbers[] = {
      {1, KeyName::kHome}, {7, KeyName::kHome}, {2, KeyName::kInsert}, {3, KeyName::kDelete},
      {4, KeyName::kEnd},  {8, KeyName::kEnd},  {5, KeyName::kPageUp}, {6, KeyName::kPageDown},
      {11, KeyName::kF1},  {12, KeyName::kF2},  {13, KeyName::kF3},    {14, KeyName::kF4},
      {15, KeyName::kF5},  {17, KeyName::kF6},  {18, KeyName::kF7},    {19, KeyName::kF8},
      {20, KeyName::kF9},  {21, KeyName::kF10},
  };
  for (const auto& [n, name] : kNumbers) {
    if (n == number) return Named(name);
  }
  return std::nullopt;
}

std::optional<Key> CsiKey(std::string_view parameters, char final_byte) {
  if (final_byte != '~') return LetterKey(final_byte);
  int number = 0;
  for (char c : parameters) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
    if (number > 99) return std::nullopt;  // no key has so large a number
  }
  return TildeKey(number);
}

// A control code or an ASCII character. Terminals send Enter as CR (or LF), Backspace as DEL (or
// BS), and Ctrl with a letter as its control code; other control codes are no PC key.
std::optional<Key> ControlOrAscii(uint8_t c) {
  switch (c) {
    case '\r':
    case '\n':
      return Named(KeyName::kEnter);
    case 0x7F:
    case 0x08:
      return Named(KeyName::kBackspace);
    case '\t':
      return Named(KeyName::kTab);
    default:
      break;
  }
  if (c >= 1 && c <= 26) {
    return KeyFromName(static_cast<KeyName>(static_cast<int>(KeyName::kA) + c - 1), {.ctrl = true});
  }
  return KeyFromCharacter(c);
}

// Bytes in a UTF-8 sequence that starts with lead; 0 for a byte that can't start one.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

enum class Step { kKey, kSkip, kNeedMore };

struct Decoded {
  Step step;
  std::size_t length = 0;
  std::optional<Key> key;
};

Decoded NeedMore() {
  return {Step::kNeedMore, 0, std::nullopt};
}

Decoded Skip(std::size_t length) {
  return {Step::kSkip, length, std::nullopt};
}

Decoded DecodeOne(std::string_view bytes);
Decoded DecodeEscape(std::string_view bytes);

// A reply of the kitty graphics protocol, "ESC _ G ... ESC \\", at the start of bytes: the
// answer to the start-up question, which may come long after it. Dropped whole.
Decoded DecodeKittyReply(std::string_view bytes) {
  std::size_t end = bytes.find("\x1b\\", 3);
  if (end != std::string_view::npos) return Skip(end + 2);
  if (bytes.size() > kLongestReply) return Skip(kLongestReply);  // no reply is that long
  return NeedMore();
}

// Esc with the key after it in the same read (bytes[0] is Esc, bytes[1] is not '['): Alt with
// that key, which may be a sequence itself (Alt with an arrow: Esc Esc [ A). Dropped whole.
Decoded DecodeMeta(std::string_view bytes) {
  std::string_view key = bytes.substr(1);
  if (key[0] != kEsc) {
    Decoded decoded = DecodeOne(key);
    return decoded.step == Step::kNeedMore ? decoded : Skip(1 + decoded.length);
  }
  if (key.size() < 2) return NeedMore();
  if (key[1] != '[' && key[1] != 'O') return Skip(2);  // Alt with Esc
  Decoded decoded = DecodeEscape(key);
  return decoded.step == Step::kNeedMore ? decoded : Skip(1 + decoded.length);
}

// An escape sequence at the start of bytes (bytes[0] is Esc). Esc with any other byte after it in
// the same read is what terminals send for Alt with a key: no PC key, as in the window.
Decoded DecodeEscape(std::string_view bytes) {
  if (bytes.size() < 2) return NeedMore();
  if (bytes[1] == 'O') {
    if (bytes.size() < 3) return NeedMore();
    return {Step::kKey, 3, LetterKey(bytes[2])};
  }
  if (bytes[1] == '_') {
    if (bytes.size() < 3) return NeedMore();
    return bytes[2] == 'G' ? DecodeKittyReply(bytes) : Skip(2);
  }
  if (bytes[1] != '[') return DecodeMeta(bytes);
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x40 && c <= 0x7E) {
      // The replies to the start-up questions (device attributes "ESC [ ? ... c", the cell size
      // "ESC [ 6 ; H ; W t") end in letters that no key ends in, so they give no key either.
      return {Step::kKey, i + 1, CsiKey(bytes.substr(2, i - 2), static_cast<char>(c))};
    }
    // A byte that can't be inside a sequence: the sequence before it was cut off.
    if (c < 0x20 || c > 0x3F || i >= kLongestSequence) return Skip(i);
  }
  return NeedMore();
}

Decoded DecodeOne(std::string_view bytes) {
  unsigned char lead = static_cast<unsigned char>(bytes[0]);
  if (lead == kEsc) return DecodeEscape(bytes);
  std::size_t length = Utf8Length(lead);
  if (length == 0) return Skip(1);
  if (bytes.size() < length) return NeedMore();
  if (length == 1) return {Step::kKey, 1, ControlOrAscii(lead)};
  std::string_view rest = bytes;
  std::optional<char32_t> c = TakeCodePoint(rest);
  std::size_t taken = bytes.size() - rest.size();
  if (!c) return Skip(taken);
  return {Step::kKey, taken, KeyFromCharacter(*c)};
}

// What may follow Esc in a sequence cut between two reads.
bool ContinuesASequence(char c) {
  return c == '[' || c == 'O' || c == '_';
}

}  // namespace

std::vector<Key> TerminalKeyDecoder::Feed(std::string_view bytes) {
  std::vector<Key> keys;
  // An Esc alone at the end of the last read, and a key in this one: the Esc key, then that key.
  if (held_ == std::string(1, kEsc) && !bytes.empty() && !ContinuesASequence(bytes[0])) {
    keys.push_back(Named(KeyName::kEscape));
    held_.clear();
  }
  held_.append(bytes);
  std::string_view rest = held_;
  while (!rest.empty()) {
    Decoded decoded = DecodeOne(rest);
    if (decoded.step == Step::kNeedMore) break;
    if (decoded.key) keys.push_back(*decoded.key);
    rest.remove_prefix(decoded.length);
  }
  held_.erase(0, held_.size() - rest.size());
  return keys;
}

std::vector<Key> TerminalKeyDecoder::Expire() {
  std::vector<Key> keys;
  if (held_ == std::string(1, kEsc)) keys.push_back(Named(KeyName::kEscape));
  held_.clear();
  return keys;
}

}  // namespace pc
