// The wall pacer and the sound card count the steady clock in nanoseconds; the hosts that wait on
// the steady clock convert between its time points and those counts here.
#pragma once

#include <chrono>
#include <cstdint>

namespace pc {

using SteadyClock = std::chrono::steady_clock;

inline int64_t SteadyNs(SteadyClock::time_point at) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

inline SteadyClock::time_point SteadyAt(int64_t wall_ns) {
  return SteadyClock::time_point(
      std::chrono::duration_cast<SteadyClock::duration>(std::chrono::nanoseconds(wall_ns)));
}

inline int64_t SteadyNowNs() {
  return SteadyNs(SteadyClock::now());
}

}  // namespace pc
