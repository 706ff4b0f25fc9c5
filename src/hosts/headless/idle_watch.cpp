// The idle watch: a digest of what the player could see and hear at each key poll.
#include "hosts/headless/idle_watch.h"

#include <cstring>

namespace pc {
namespace {

// FNV-1a over 64-bit words: fast, and a repeat of a state is all that is asked of it.
uint64_t Mix(uint64_t hash, const uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i + 8 <= count; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    hash = (hash ^ word) * 0x100000001B3ull;
  }
  return hash;
}

uint64_t Digest(const Machine& machine) {
  uint64_t hash = 0xCBF29CE484222325ull;
  const uint64_t settings = static_cast<uint64_t>(machine.mode) | machine.background << 8 |
                            machine.cga_palette << 16 | uint64_t{machine.cursor_type} << 24;
  hash = (hash ^ settings) * 0x100000001B3ull;
  hash = (hash ^ (machine.cursor_column | machine.cursor_row << 8)) * 0x100000001B3ull;
  hash = Mix(hash, machine.b800.data(), machine.b800.size());
  if (machine.mode == VideoMode::kEga640) {
    for (const auto& plane : machine.ega_planes) hash = Mix(hash, plane.data(), plane.size());
  } else if (machine.mode == VideoMode::kVga320) {
    hash = Mix(hash, machine.vga_linear.data(), machine.vga_linear.size());
  }
  return hash;
}

}  // namespace

bool IdleWatch::OnlyAKeyCanEnd(const Machine& machine) {
  if (seen_.insert(Digest(machine)).second) {
    last_new_ms_ = machine.now_ms;
    return false;
  }
  return machine.now_ms - last_new_ms_ >= kLongestSameMs;
}

}  // namespace pc
