// The announcer: the screen's words heard at every wait, settled against flicker, and what came
// said once, together with what came with it.
#include "hosts/common/announcer.h"

#include "pc/machine.h"

namespace pc {

struct Announcer::State {};

Announcer::Announcer() : state_(std::make_unique<State>()) {}
Announcer::~Announcer() = default;
Announcer::Announcer(Announcer&&) noexcept = default;
Announcer& Announcer::operator=(Announcer&&) noexcept = default;

std::vector<Announcement> Announcer::Hear(const ScreenWords& words, uint64_t from_ms,
                                          uint64_t until_ms) {
  (void)words, (void)from_ms, (void)until_ms;
  return {};
}

std::vector<Announcement> Announcer::Hear(const Machine& machine, uint64_t until_ms) {
  return Hear(ReadScreenWords(machine), machine.now_ms, until_ms);
}

std::vector<Announcement> Announcer::Finish(uint64_t end_ms) {
  (void)end_ms;
  return {};
}

}  // namespace pc
