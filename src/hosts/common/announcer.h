// Says what changed on the screen, politely and once: fed the screen's words at every wait, it
// tells the words that came and stayed (the question asked, a letter found or missed with the
// points, a timer step, a word lost or solved, the score boxes, the route map, the ending) in one
// line of text per change. The page and the window say the same, since they hear the same.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "pc/screen_words.h"

namespace pc {

struct Machine;

struct Announcement {
  uint64_t time_ms = 0;  // the machine's time at which it is said
  std::string text;      // the words that came, in reading order, on one line
  bool operator==(const Announcement&) const = default;
};

// The end of a wait that only a key ends.
constexpr uint64_t kUntilKey = std::numeric_limits<uint64_t>::max();

class Announcer {
 public:
  Announcer();
  ~Announcer();
  Announcer(Announcer&&) noexcept;
  Announcer& operator=(Announcer&&) noexcept;

  // Words count once they have stood this long, and count as gone once they have been away this
  // long: the scan arrow, a letter dropping out, a flashing warning between its flashes are no
  // change. Words that come within kQuietMs of each other are said together, once the screen has
  // stood that long without another.
  static constexpr uint64_t kSettleMs = 200;
  static constexpr uint64_t kQuietMs = 600;

  // The screen's words stand as words from from_ms until until_ms (kUntilKey: until a key): a
  // host calls this as each wait begins, since nothing is drawn while the machine waits. Returns
  // what is to be said by until_ms, in order; each announcement's time lies between the two.
  std::vector<Announcement> Hear(const ScreenWords& words, uint64_t from_ms, uint64_t until_ms);
  // The same with the machine's words as they stand at machine.now_ms.
  std::vector<Announcement> Hear(const Machine& machine, uint64_t until_ms);

  // The run was stopped at end_ms: what had stood and still waits to be said, said then. (A run
  // that ends by itself leaves its last screen standing: Hear it until kUntilKey instead.)
  std::vector<Announcement> Finish(uint64_t end_ms);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pc
