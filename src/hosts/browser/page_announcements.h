// The announcer's words on their way to the page's live region: heard as each wait begins, and
// each handed to the page once the machine's clock has reached its time, so that the page says
// what came when it has stood on the screen, as the player sees it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "hosts/common/announcer.h"

namespace pc {

struct Machine;

class PageAnnouncements {
 public:
  // Hands one announcement's words to the page.
  using Say = std::function<void(const Announcement&)>;
  explicit PageAnnouncements(Say say);

  // A wait begins at machine.now_ms and lasts until until_ms (kUntilKey: until a key). What an
  // earlier key wait left unsaid, since its key came first, is said now: the announcer has it said.
  void Listen(const Machine& machine, uint64_t until_ms);
  // Says everything due by machine_ms, in order.
  void SayUpTo(uint64_t machine_ms);
  // The time of the next announcement waiting to be said.
  std::optional<uint64_t> NextMs() const;
  // The run has ended at end_ms: all that waits is said.
  void Finish(uint64_t end_ms);
  // A new run: the announcer starts afresh.
  void Restart();

 private:
  void SayAll();

  Say say_;
  Announcer announcer_;
  std::deque<Announcement> pending_;
};

}  // namespace pc
