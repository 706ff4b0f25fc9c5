// Drift-free wall-clock deadlines for the machine's clock.
#include "hosts/common/wall_pacer.h"

#include <algorithm>

namespace pc {
namespace {
constexpr int64_t kNsPerMs = 1'000'000;
}  // namespace

void WallPacer::Start(uint64_t machine_ms, int64_t now_ns) {
  if (!started_) Restart(machine_ms, now_ns);
}

void WallPacer::See(int64_t now_ns) {
  // If the clock falls from 900 to 600 ms, the origin moves back 300 ms too, so a deadline 50 ms
  // ahead stays 50 ms ahead.
  if (now_ns < latest_ns_) origin_ns_ -= latest_ns_ - now_ns;
  latest_ns_ = now_ns;
}

int64_t WallPacer::Deadline(uint64_t machine_ms, int64_t now_ns) {
  See(now_ns);
  return origin_ns_ +
         (static_cast<int64_t>(machine_ms) - static_cast<int64_t>(origin_ms_)) * kNsPerMs;
}

void WallPacer::Reached(uint64_t machine_ms, int64_t now_ns) {
  // A wait that ends 100 ms late keeps the origin, which shortens the next one; at 300 ms late the
  // deadlines start afresh from now.
  if (now_ns - Deadline(machine_ms, now_ns) > kMostCaughtUpNs) Restart(machine_ms, now_ns);
}

uint64_t WallPacer::UntimedWaitEnded(uint64_t machine_ms, int64_t started_ns, int64_t now_ns) {
  See(now_ns);
  const uint64_t waited_ms =
      static_cast<uint64_t>(std::max<int64_t>(now_ns - started_ns, 0) / kNsPerMs);
  Restart(machine_ms + waited_ms, now_ns);
  return waited_ms;
}

void WallPacer::Restart(uint64_t machine_ms, int64_t now_ns) {
  started_ = true;
  origin_ns_ = now_ns;
  origin_ms_ = machine_ms;
  latest_ns_ = now_ns;
}

int64_t WallPacer::SoundAt(uint64_t machine_ms, int64_t now_ns) {
  // A deadline 10 ms past is stamped 2 ms before now; a future one stands.
  return std::max(Deadline(machine_ms, now_ns), now_ns - kMostBehindNs);
}

}  // namespace pc
