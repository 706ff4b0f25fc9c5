// The announcer's words on their way to the page's live region. A timed wait is heard whole as it
// begins, and each announcement handed to the page once the machine's clock reaches its time; a
// wait for a key is heard as its time passes, since only the key says how long it lasts: the page
// says what the headless host says for the same keys at the same times.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "hosts/common/announcer.h"
#include "pc/screen_words.h"

namespace pc {

struct Machine;

class PageAnnouncements {
 public:
  // Hands one announcement's words to the page.
  using Say = std::function<void(const Announcement&)>;
  explicit PageAnnouncements(Say say);

  // A wait begins at machine.now_ms and lasts until until_ms.
  void Listen(const Machine& machine, uint64_t until_ms);
  // A wait for a key begins at machine.now_ms; HearUntil takes it on as its time passes.
  void ListenForKey(const Machine& machine);
  // The key wait has lasted until machine_ms.
  void HearUntil(uint64_t machine_ms);
  // Until when the key wait may still bring something to say: a screen that stands still has
  // said what it came with once its words have settled and stood quiet.
  uint64_t KeyWaitSaidByMs() const;
  // Says everything due by machine_ms, in order.
  void SayUpTo(uint64_t machine_ms);
  // The time of the next announcement waiting to be said.
  std::optional<uint64_t> NextMs() const;
  // The run has ended with its last screen kept for the player: all it brings is said now.
  void Finish(const Machine& machine);
  // A new run: the announcer starts afresh.
  void Restart();

 private:
  void Keep(std::vector<Announcement> heard);

  Say say_;
  Announcer announcer_;
  std::deque<Announcement> pending_;
  ScreenWords key_wait_words_;  // what stands on the screen through a key wait
  uint64_t key_wait_from_ms_ = 0;
  uint64_t heard_ms_ = 0;  // how far the key wait has been heard
};

}  // namespace pc
