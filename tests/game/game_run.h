// Whole runs of the program on the headless host in a folder of their own, and what the tests
// read afterwards from the board's pixels and the speaker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run.h"
#include "hosts/headless/headless.h"
#include "support/test_support.h"

namespace gametest {

// A sound of freq_hz that began at start_ms and lasted until the speaker's next change.
struct ToneEvent {
  uint64_t start_ms = 0;
  uint16_t freq_hz = 0;
  uint64_t duration_ms = 0;
};

constexpr char kCrLf[] = "\r\n";

// The keys from the title to the board: any key, the language ('1' or '2'), colour and sound
// answers, the key of the instructions. All typed at once: they wait in the keyboard buffer.
std::string StartKeys(char language = '1', char color = 'N', char sound = 'N');

// The headless host that also notes how deep the stack stands whenever the game waits, before
// and from a moment of the run on: a game loop that recursed would stand deeper and deeper.
class StackWatchingHost : public pc::HeadlessHost {
 public:
  StackWatchingHost(pc::HeadlessOptions options, uint64_t split_ms)
      : pc::HeadlessHost(std::move(options)), split_ms_(split_ms) {}
  void AdvanceTo(pc::Machine& machine, uint64_t deadline_ms) override;
  // The lowest stack addresses seen (the stack grows down); 0 when none was seen.
  uintptr_t LowestBefore() const { return lowest_before_; }
  uintptr_t LowestFrom() const { return lowest_from_; }

 private:
  uint64_t split_ms_;
  uintptr_t lowest_before_ = 0, lowest_from_ = 0;
};

class GameRun {
 public:
  // Writes a lexicon into the run's folder ("engl.lex" or "indo.lex").
  void Lexicon(const std::string& name, std::string_view bytes) const;
  std::string Path(const std::string& name) const;
  const std::string& dir() const { return dir_.path(); }

  // One whole run with the script; max_time_ms stops it there (exit code 124).
  app::RunOutcome Run(std::string_view script, std::optional<uint64_t> max_time_ms = {});

  // The first moment at which the empty board stands, for runs that start with start_script
  // (no letters typed), found by stopping runs at earlier and later times.
  uint64_t BoardTimeMs(std::string_view start_script, bool indonesian = false, bool color = false);

  const std::vector<pc::SpeakerEvent>& Speaker() const { return host_->SpeakerEvents(); }
  std::vector<ToneEvent> Tones() const;
  // Tones of freq_hz, in order.
  std::vector<ToneEvent> TonesOf(uint16_t freq_hz) const;
  std::size_t KeysDropped() const { return host_->KeysDropped(); }
  // How many bytes deeper the stack stood from split_ms on than before it, in the last run.
  void WatchStackFrom(uint64_t split_ms) { split_ms_ = split_ms; }
  std::ptrdiff_t StackGrowthBytes() const;
  // The time of day at the start of the next runs (it seeds the word draw).
  void SetClockStart(uint32_t seconds) { clock_start_s_ = seconds; }

 private:
  test::TempDir dir_;
  std::unique_ptr<StackWatchingHost> host_;
  uint32_t clock_start_s_ = 12 * 3600;
  uint64_t split_ms_ = UINT64_MAX;
};

// True when the text, in the 8x8 font magnified by scale, stands at (x, y) in color: every lit
// pixel of its glyphs has the colour, and no unlit one has it.
bool ShowsText(int x, int y, std::string_view text, int color, int scale = 1);
// Pixels of color in the rectangle, corners included.
int CountPixels(int x1, int y1, int x2, int y2, int color);
// Whether the text cursor shows (its hide bit clear).
bool CursorShown();
// Whether the empty board's frames, boxes and prompt stand (colours as without colour, or with).
bool BoardStands(bool indonesian, bool color);

}  // namespace gametest
