// The page's announcements, heard as the machine's waits pass and held until its clock reaches
// them.
#include "hosts/browser/page_announcements.h"

#include <utility>

#include "pc/machine.h"

namespace pc {

PageAnnouncements::PageAnnouncements(Say say) : say_(std::move(say)) {}

void PageAnnouncements::Listen(const Machine& machine, uint64_t until_ms) {
  Keep(announcer_.Hear(machine, until_ms));
}

// Nothing is drawn while the machine waits for a key, so its words are read once.
void PageAnnouncements::ListenForKey(const Machine& machine) {
  key_wait_words_ = ReadScreenWords(machine);
  key_wait_from_ms_ = heard_ms_ = machine.now_ms;
  Keep(announcer_.Hear(key_wait_words_, heard_ms_, heard_ms_));
}

void PageAnnouncements::HearUntil(uint64_t machine_ms) {
  if (machine_ms <= heard_ms_) return;
  Keep(announcer_.Hear(key_wait_words_, heard_ms_, machine_ms));
  heard_ms_ = machine_ms;
}

uint64_t PageAnnouncements::KeyWaitSaidByMs() const {
  return key_wait_from_ms_ + Announcer::kSettleMs + Announcer::kQuietMs;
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

// The headless host says the same of a last screen: what it brings as if it stood until a key.
void PageAnnouncements::Finish(const Machine& machine) {
  Keep(announcer_.Hear(machine, kUntilKey));
  SayUpTo(kUntilKey);
}

void PageAnnouncements::Restart() {
  pending_.clear();
  announcer_ = Announcer();
}

void PageAnnouncements::Keep(std::vector<Announcement> heard) {
  for (Announcement& announcement : heard) pending_.push_back(std::move(announcement));
}

}  // namespace pc
