// The page's announcements, held until the machine's clock reaches them.
#include "hosts/browser/page_announcements.h"

#include <utility>

#include "pc/machine.h"

namespace pc {

PageAnnouncements::PageAnnouncements(Say say) : say_(std::move(say)) {}

void PageAnnouncements::Listen(const Machine& machine, uint64_t until_ms) {
  SayAll();
  for (Announcement& heard : announcer_.Hear(machine, until_ms)) {
    pending_.push_back(std::move(heard));
  }
}

void PageAnnouncements::SayUpTo(uint64_t machine_ms) {
  while (!pending_.empty() && pending_.front().time_ms <= machine_ms) {
    Announcement said = std::move(pending_.front());
    pending_.pop_front();
    say_(said);
  }
}

std::optional<uint64_t> PageAnnouncements::NextMs() const {
  if (pending_.empty()) return std::nullopt;
  return pending_.front().time_ms;
}

void PageAnnouncements::Finish(uint64_t end_ms) {
  SayAll();
  for (const Announcement& last : announcer_.Finish(end_ms)) say_(last);
}

void PageAnnouncements::Restart() {
  pending_.clear();
  announcer_ = Announcer();
}

void PageAnnouncements::SayAll() {
  SayUpTo(kUntilKey);
}

}  // namespace pc
