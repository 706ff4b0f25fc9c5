// Any bytes as what a terminal sends: keys, cut escape sequences, broken UTF-8, replies to the
// start-up questions. The bytes go to the key decoder in pieces whose lengths the input's first
// bytes choose, with the wait for the rest of a sequence running out between some of them; every
// key must be one the PC's keyboard makes, no more keys than bytes come out, and nothing is held
// once the wait has run out. The terminal's replies to the start-up questions, cut into pieces of
// the same lengths, give no key. The same bytes are read as the terminal's replies.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "hosts/terminal/terminal_keys.h"
#include "hosts/terminal/terminal_query.h"

namespace {

// A key the BIOS can deliver: a character, or an extended key with its scan code.
bool IsPcKey(const pc::Key& key) {
  return key.ascii != 0 || key.scan != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte: the longest piece (1 to 64); the second: which pieces the wait ends after.
  const std::size_t longest = data[0] % 64 + 1;
  const uint8_t expiries = data[1];
  std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

  pc::TerminalKeyDecoder decoder;
  std::size_t key_count = 0;
  auto take = [&](const std::vector<pc::Key>& keys) {
    for (const pc::Key& key : keys) fuzz::Require(IsPcKey(key), "every key is a PC key");
    key_count += keys.size();
  };
  for (std::size_t at = 0, piece = 0; at < bytes.size(); ++piece) {
    const std::size_t length = 1 + (static_cast<uint8_t>(bytes[at]) + piece) % longest;
    take(decoder.Feed(bytes.substr(at, length)));
    at += length;
    if (expiries & (1u << (piece % 8))) {
      take(decoder.Expire());
      fuzz::Require(!decoder.Waiting(), "nothing is held once the wait ran out");
    }
  }
  take(decoder.Expire());
  fuzz::Require(!decoder.Waiting(), "nothing is held at the end");
  fuzz::Require(key_count <= bytes.size(), "no more keys than bytes");

  // The replies, whenever they come and however they are cut, are no keys.
  constexpr std::string_view kReplies[] = {"\x1b_Gi=31;OK\x1b\\", "\x1b_Gi=31;ENOENT:no such\x1b\\",
                                           "\x1b[?62;4;22c", "\x1b[6;16;8t"};
  for (std::string_view reply : kReplies) {
    pc::TerminalKeyDecoder fresh;
    std::size_t keys = 0;
    for (std::size_t at = 0, piece = 0; at < reply.size(); ++piece) {
      const std::size_t length =
          1 + (bytes.empty() ? 0 : static_cast<uint8_t>(bytes[piece % bytes.size()])) % longest;
      keys += fresh.Feed(reply.substr(at, length)).size();
      at += length;
    }
    keys += fresh.Expire().size();
    fuzz::Require(keys == 0, "a reply is no key");
  }

  // The start-up query's reader meets the same bytes: it must take any of them without fault.
  static_cast<void>(pc::ParseReplies(bytes));
  return 0;
}
