// Keeps the machine's clock in step with a wall clock, for the hosts that run in real time (the
// window, the browser, the terminal). Wall times are nanoseconds on the host's monotonic clock;
// the pacer reads no clock itself, so it is the same on every host and testable on a fake one.
#pragma once

#include <cstdint>

namespace pc {

class WallPacer {
 public:
  // A wait that ends later than this is not caught up by the waits after it: the time is lost, as
  // on a PC that was held up, instead of the game rushing through what comes next.
  static constexpr int64_t kMostCaughtUpNs = 250'000'000;
  // How far behind the wall clock a speaker change may be stamped: well inside audio latency.
  static constexpr int64_t kMostBehindNs = 2'000'000;

  // The machine's clock reads machine_ms at now_ns: the origin of the deadlines. Only the first
  // call counts; a host makes it wherever the machine first reaches it.
  void Start(uint64_t machine_ms, int64_t now_ns);

  // The wall time at which the machine's clock reads machine_ms, asked at now_ns. Deadlines count
  // from the origin, each from the one before, so a wait that ends a little late makes the next
  // one shorter and long sequences keep their length.
  int64_t Deadline(uint64_t machine_ms, int64_t now_ns);

  // The wait for the deadline of machine_ms ended at now_ns.
  void Reached(uint64_t machine_ms, int64_t now_ns);

  // An untimed wait (for a key) that began at started_ns ended at now_ns, when the machine's clock
  // still reads machine_ms. Returns the whole milliseconds the machine lived through meanwhile;
  // the deadlines after it count from now.
  uint64_t UntimedWaitEnded(uint64_t machine_ms, int64_t started_ns, int64_t now_ns);

  // The deadlines from machine_ms on count from now_ns: time until now does not count (a pause).
  void Restart(uint64_t machine_ms, int64_t now_ns);

  // When a speaker change the machine made at machine_ms, seen at now_ns, is to sound: at its
  // deadline, so tones keep their lengths to the sample, but never far behind now.
  int64_t SoundAt(uint64_t machine_ms, int64_t now_ns);

 private:
  // Follows a wall clock that jumps backwards by moving the origin with it, so that the waits
  // under way keep their lengths.
  void See(int64_t now_ns);

  bool started_ = false;
  int64_t origin_ns_ = 0;
  uint64_t origin_ms_ = 0;
  int64_t latest_ns_ = 0;
};

}  // namespace pc
