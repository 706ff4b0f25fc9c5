// Whole runs of the program for the game's tests, and readers of the board and the speaker.
#include "game_run.h"

#include <filesystem>

#include "pc/fonts.h"
#include "pc/graph.h"
#include "pc/machine.h"

namespace gametest {

// The pieces join into one script line: StartKeys('2', 'Y', 'N') gives "@0 <SPACE>2YN<SPACE>". No
// line break ends it, so letters or <ESC> appended by a caller belong to the same line.
std::string StartKeys(char language, char color, char sound) {
  return std::string("@0 <SPACE>") + language + color + sound + "<SPACE>";
}

void GameRun::Lexicon(const std::string& name, std::string_view bytes) const {
  dir_.Write(name, bytes);
}

std::string GameRun::Path(const std::string& name) const {
  return (std::filesystem::path(dir_.path()) / name).string();
}

// Each run replaces the host, and the readers of the speaker, the dropped keys and the stack ask
// that host: they need a Run before them and tell of the last one only. The split time is handed
// over here, so WatchStackFrom must come before the run it is meant for.
app::RunOutcome GameRun::Run(std::string_view script, std::optional<uint64_t> max_time_ms) {
  pc::HeadlessOptions options;
  options.keep_speaker_changes = true;
  options.keys = test::Keys(script);
  options.max_time_ms = max_time_ms;
  host_ = std::make_unique<StackWatchingHost>(std::move(options), split_ms_);
  return app::RunProgram(*host_, {dir_.path()}, clock_start_s_);
}

void StackWatchingHost::AdvanceTo(pc::Machine& machine, uint64_t deadline_ms) {
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  uintptr_t& lowest = machine.now_ms < split_ms_ ? lowest_before_ : lowest_from_;
  // 0 marks a side not seen yet. Without that test no address could be lower and nothing would
  // ever be noted.
  if (lowest == 0 || here < lowest) lowest = here;
  pc::HeadlessHost::AdvanceTo(machine, deadline_ms);
}

std::ptrdiff_t GameRun::StackGrowthBytes() const {
  if (host_->LowestBefore() == 0 || host_->LowestFrom() == 0) return 0;
  return static_cast<std::ptrdiff_t>(host_->LowestBefore()) -
         static_cast<std::ptrdiff_t>(host_->LowestFrom());
}

// Halves the span down to 1 ms, in about 20 runs from the start. This holds only if the board,
// once up, still stands at every later probe. If no probe finds it, 600000 comes back. The last
// probe may have stopped before the board came, so callers run again at the returned time.
uint64_t GameRun::BoardTimeMs(std::string_view start_script, bool indonesian, bool color) {
  uint64_t low_ms = 0, high_ms = 600000;  // the board does not stand at low, it does at high
  while (high_ms - low_ms > 1) {
    uint64_t mid_ms = (low_ms + high_ms) / 2;
    Run(start_script, mid_ms);
    if (BoardStands(indonesian, color)) {
      high_ms = mid_ms;
    } else {
      low_ms = mid_ms;
    }
  }
  return high_ms;
}

std::vector<ToneEvent> GameRun::Tones() const {
  std::vector<ToneEvent> tones;
  const auto& events = Speaker();
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].freq_hz == 0) continue;
    // A tone ends at the next change, be it silence or another tone: 1000 Hz at 0 and silence at
    // 100 give 100 ms. A tone that is the last event has no end to measure and gets 0.
    uint64_t end_ms = i + 1 < events.size() ? events[i + 1].time_ms : events[i].time_ms;
    tones.push_back({events[i].time_ms, events[i].freq_hz, end_ms - events[i].time_ms});
  }
  return tones;
}

std::vector<ToneEvent> GameRun::TonesOf(uint16_t freq_hz) const {
  std::vector<ToneEvent> found;
  for (const ToneEvent& tone : Tones()) {
    if (tone.freq_hz == freq_hz) found.push_back(tone);
  }
  return found;
}

bool ShowsText(int x, int y, std::string_view text, int color, int scale) {
  if (pc::TheMachine().mode != pc::VideoMode::kCga320) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = pc::kFont8x8[static_cast<uint8_t>(text[i])];
    const int left = x + static_cast<int>(i) * 8 * scale;
    for (int row = 0; row < 8 * scale; ++row) {
      for (int column = 0; column < 8 * scale; ++column) {
        bool lit = (glyph[row / scale] >> (7 - column / scale)) & 1;
        if ((GetPixel(left + column, y + row) == color) != lit) return false;
      }
    }
  }
  return true;
}

int CountPixels(int x1, int y1, int x2, int y2, int color) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += GetPixel(x, y) == color;
  }
  return count;
}

namespace {

bool RectangleStands(int x1, int y1, int x2, int y2, int color) {
  // The top and bottom rows include the corners and the sides leave them out, so each corner
  // counts once: the outer frame from (0, 29) to (319, 199) needs 640 + 338 = 978 pixels.
  int perimeter = 2 * (x2 - x1 + 1) + 2 * (y2 - y1 - 1);
  int lit = CountPixels(x1, y1, x2, y1, color) + CountPixels(x1, y2, x2, y2, color) +
            CountPixels(x1, y1 + 1, x1, y2 - 1, color) + CountPixels(x2, y1 + 1, x2, y2 - 1, color);
  return lit == perimeter;
}

}  // namespace

bool CursorShown() {
  return (pc::TheMachine().cursor_type & 0x2000) == 0;
}

bool BoardStands(bool indonesian, bool color) {
  if (pc::TheMachine().mode != pc::VideoMode::kCga320) return false;
  const int ink = color ? 1 : 3;
  return RectangleStands(0, 29, 319, 199, ink) && RectangleStands(10, 66, 310, 140, ink) &&
         ShowsText(100, 37, indonesian ? "pilih satu huruf" : "pick a letter", ink) &&
         ShowsText(indonesian ? 40 : 35, 182, indonesian ? "Skor" : "score", ink);
}

}  // namespace gametest
