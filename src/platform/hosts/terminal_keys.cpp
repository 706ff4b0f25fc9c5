// Decoding of terminal key bytes. Terminals differ in how they send a key (CSI or SS3, with or
// without a modifier parameter), so every common form is taken; modifiers are ignored, as the
// game reads none with these keys.
#include "platform/hosts/terminal_keys.h"

#include <optional>

#include "platform/fonts.h"

namespace pc {
namespace {

constexpr char kEsc = 27;
// Longer than any key's sequence: a run of parameter bytes this long is noise.
constexpr std::size_t kLongestSequence = 16;

constexpr Key kEscKey{27, 0x01};
constexpr Key kEnterKey{13, 0x1C};
constexpr Key kBackspaceKey{8, 0x0E};
constexpr Key kTabKey{9, 0x0F};
constexpr Key kCtrlCKey{3, 0x2E};

Key Extended(uint8_t scan) {
  return Key{0, scan};
}

// The final byte of CSI A..D, H, F (arrows, Home, End) and of SS3 A..D, H, F, P..S (F1-F4).
std::optional<Key> LetterKey(char final_byte) {
  switch (final_byte) {
    case 'A':
      return Extended(0x48);
    case 'B':
      return Extended(0x50);
    case 'C':
      return Extended(0x4D);
    case 'D':
      return Extended(0x4B);
    case 'H':
      return Extended(0x47);
    case 'F':
      return Extended(0x4F);
    case 'P':
      return Extended(0x3B);
    case 'Q':
      return Extended(0x3C);
    case 'R':
      return Extended(0x3D);
    case 'S':
      return Extended(0x3E);
    default:
      return std::nullopt;
  }
}

// CSI N ~ as VT220 and xterm number their keys.
std::optional<Key> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return Extended(0x47);
    case 2:
      return Extended(0x52);
    case 3:
      return Extended(0x53);
    case 4:
    case 8:
      return Extended(0x4F);
    case 5:
      return Extended(0x49);
    case 6:
      return Extended(0x51);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return Extended(static_cast<uint8_t>(0x3B + number - 11));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return Extended(static_cast<uint8_t>(0x40 + number - 17));
    default:
      return std::nullopt;
  }
}

std::optional<Key> CsiKey(std::string_view parameters, char final_byte) {
  if (final_byte != '~') return LetterKey(final_byte);
  int number = 0;
  for (char c : parameters) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
  }
  return TildeKey(number);
}

std::optional<uint8_t> Cp437Code(char32_t c) {
  if (c < 0x80) return static_cast<uint8_t>(c);
  for (int code = 0x80; code < 0x100; ++code) {
    if (kCp437Unicode[code] == c) return static_cast<uint8_t>(code);
  }
  return std::nullopt;
}

Key ControlOrAscii(uint8_t c) {
  switch (c) {
    case '\r':
    case '\n':
      return kEnterKey;
    case 0x7F:
    case 0x08:
      return kBackspaceKey;
    case '\t':
      return kTabKey;
    case 3:
      return kCtrlCKey;
    default:
      return Key{c, 0};
  }
}

// Bytes in a UTF-8 sequence that starts with lead; 0 for a byte that can't start one.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

char32_t DecodeUtf8(std::string_view bytes) {
  char32_t c = static_cast<unsigned char>(bytes[0]) & (0x7F >> bytes.size());
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    c = (c << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  }
  return c;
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

// An escape sequence at the start of bytes (bytes[0] is Esc).
Decoded DecodeEscape(std::string_view bytes) {
  if (bytes.size() < 2) return NeedMore();
  if (bytes[1] == 'O') {
    if (bytes.size() < 3) return NeedMore();
    return {Step::kKey, 3, LetterKey(bytes[2])};
  }
  if (bytes[1] != '[') return {Step::kKey, 1, kEscKey};  // Esc, then a key of its own
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x40 && c <= 0x7E) {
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
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return Skip(i);
  }
  std::optional<uint8_t> code = Cp437Code(DecodeUtf8(bytes.substr(0, length)));
  if (!code) return Skip(length);
  return {Step::kKey, length, Key{*code, 0}};
}

}  // namespace

std::vector<Key> TerminalKeyDecoder::Feed(std::string_view bytes) {
  held_.append(bytes);
  std::vector<Key> keys;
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
  if (held_ == std::string(1, kEsc)) keys.push_back(kEscKey);
  held_.clear();
  return keys;
}

}  // namespace pc
