// Any bytes as a key script. A script that parses must keep its events in time order with keys
// the keyboard can make; it then plays the game on a one-word lexicon for up to two minutes of
// virtual time, so that keys of every kind reach every screen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/run.h"
#include "fuzz_support.h"
#include "hosts/common/key_script.h"

namespace {

constexpr uint64_t kPlayLimitMs = 120000;
constexpr std::size_t kMaxKeysPlayed = 2000;

bool InTimeOrder(const std::vector<pc::ScriptEvent>& events, std::size_t& key_count) {
  key_count = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (i > 0 && events[i].time_ms < events[i - 1].time_ms) return false;
    key_count += events[i].keys.size();
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto events =
      pc::ParseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!events) {
    fuzz::Require(!error.empty(), "a refused script says why");
    return 0;
  }
  std::size_t key_count = 0;
  fuzz::Require(InTimeOrder(*events, key_count), "events come in time order");
  if (key_count > kMaxKeysPlayed) return 0;

  static const bool lexicon_written = [] {
    fuzz::WriteScratch("engl.lex", "WHIZZ\r\nNEW YORK\r\n");
    fuzz::WriteScratch("indo.lex", "KUCING\r\n");
    return true;
  }();
  (void)lexicon_written;
  pc::HeadlessOptions options;
  options.keys = std::move(*events);
  options.max_time_ms = kPlayLimitMs;
  pc::HeadlessHost host(std::move(options));
  app::RunOutcome outcome = app::RunProgram(host, {fuzz::ScratchFolder()}, 12 * 3600);
  fuzz::Require(outcome.exit_code == 0 || outcome.exit_code == 3 || outcome.exit_code == 124,
                "a run with a good lexicon ends by play, by the script or by the limit");
  return 0;
}
