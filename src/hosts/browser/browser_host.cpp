// The browser host. Wall time follows the machine's clock through the wall pacer, so every Delay
// ends at its own deadline and long sequences keep their length; between deadlines control goes
// back to the browser. The screen is scaled here as the window scales it, into the canvas's own
// pixels. A hidden tab holds the clock; a test driver may run the machine on a virtual clock and
// hold it at a machine time, so that the page can be compared with the headless host. What comes
// on the screen is heard as each wait begins and said in the page's live region when the clock
// reaches it.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "hosts/browser/browser.h"
#include "hosts/browser/browser_keys.h"
#include "hosts/browser/browser_page.h"
#include "hosts/browser/page_announcements.h"
#include "hosts/common/frame.h"
#include "hosts/common/frame_scaler.h"
#include "hosts/common/picture_fit.h"
#include "hosts/common/speaker_wave.h"
#include "hosts/common/wall_pacer.h"
#include "pc/machine.h"
#include "pc/screen_words.h"

namespace pc {
namespace {

constexpr double kTextBlinkHalfPeriodMs =
    std::chrono::duration<double, std::milli>(kTextBlinkHalfPeriod).count();
constexpr double kCursorBlinkHalfPeriodMs =
    std::chrono::duration<double, std::milli>(kCursorBlinkHalfPeriod).count();
// How far ahead every speaker change is scheduled: a wait that ends up to this late (the browser's
// timers often do by a few milliseconds) still keeps the tones' lengths exact.
constexpr double kSoundLeadMs = 15;
constexpr double kNsPerMs = 1e6;
constexpr int kVirtualClock = 1;
// The scaled screen goes to the page in bands of this many rows, so that a whole redraw at any
// size needs little memory.
constexpr int kBandRows = 32;
// How often a key wait is heard while its words settle: the most an announcement is late by.
constexpr double kHearStepMs = 50;

// The page's monotonic clock in the pacer's nanoseconds.
int64_t NowNs() {
  return static_cast<int64_t>(std::llround(zk_page_now_ms() * kNsPerMs));
}

bool PhaseLit(double now_ms, double half_period_ms) {
  return static_cast<int64_t>(now_ms / half_period_ms) % 2 == 0;
}

double NextPhase(double now_ms, double half_period_ms) {
  return (std::floor(now_ms / half_period_ms) + 1) * half_period_ms;
}

class PageHost;
PageHost* the_page_host = nullptr;  // for the page's call when its canvas changes size

class PageHost : public BrowserHost {
 public:
  PageHost() { the_page_host = this; }
  ~PageHost() override { the_page_host = nullptr; }
  PageHost(const PageHost&) = delete;
  PageHost& operator=(const PageHost&) = delete;

  // The canvas has a new size (and is blank): the screen is drawn on it anew.
  void Redisplay() {
    if (!frame_.pixels.empty()) ShowOnDisplay({}, true);
  }

  void AdvanceTo(Machine& machine, uint64_t deadline_ms) override {
    StartClock(machine);
    announcements_.Listen(machine, deadline_ms);
    for (;;) {
      HoldBefore(machine, deadline_ms);
      if (zk_page_clock_mode() == kVirtualClock) break;
      if (zk_page_hidden()) {
        PauseWhileHidden(machine);
        continue;
      }
      double now_ms = zk_page_now_ms();
      Refresh(machine, now_ms, false);
      double said_ms = SayDue(now_ms, [&](uint64_t time_ms) {
        return static_cast<double>(pacer_.Deadline(std::min(time_ms, deadline_ms), NowNs())) /
               kNsPerMs;
      });
      double due_ms = static_cast<double>(pacer_.Deadline(deadline_ms, NowNs())) / kNsPerMs;
      if (now_ms >= due_ms) {
        pacer_.Reached(deadline_ms, NowNs());
        break;
      }
      zk_page_wait(std::min({due_ms, said_ms, NextWake(machine, now_ms)}) - now_ms);
    }
    announcements_.SayUpTo(deadline_ms);
  }

  // Keys come in as the page gets them, straight into the keyboard buffer.
  void Poll(Machine& machine) override { StartClock(machine); }

  uint64_t WaitForKey(Machine& machine) override {
    StartClock(machine);
    announcements_.ListenForKey(machine);
    int64_t started_ns = NowNs();
    uint64_t reached_ms = machine.now_ms;
    while (machine.keys.Empty()) {
      if (zk_page_clock_mode() == kVirtualClock) {
        // The keys the test driver types now belong to the time it holds the machine at.
        double stop_ms = zk_page_stop_ms();
        Hold(machine, true);
        if (!machine.keys.Empty() && stop_ms > static_cast<double>(reached_ms)) {
          reached_ms = static_cast<uint64_t>(stop_ms);
        }
        started_ns = NowNs();
        continue;
      }
      // The wait is heard as its time passes, in steps, until its screen has said all it will.
      double now_ms = zk_page_now_ms();
      uint64_t lived_ms =
          reached_ms +
          static_cast<uint64_t>(std::max(0.0, now_ms - static_cast<double>(started_ns) / kNsPerMs));
      announcements_.HearUntil(lived_ms);
      announcements_.SayUpTo(lived_ms);
      bool quiet = lived_ms >= announcements_.KeyWaitSaidByMs();
      ShowUntilNextBlink(machine, false, quiet ? INFINITY : now_ms + kHearStepMs);
    }
    if (zk_page_clock_mode() != kVirtualClock) {
      // The machine lived through the wait too; the deadlines after it count from now.
      reached_ms += pacer_.UntimedWaitEnded(reached_ms, started_ns, NowNs());
    }
    announcements_.HearUntil(reached_ms);
    announcements_.SayUpTo(reached_ms);
    return reached_ms - machine.now_ms;
  }

  void SpeakerChanged(Machine& machine) override {
    StartClock(machine);
    double at_ms = -1;  // on the virtual clock the speaker is only logged
    if (zk_page_clock_mode() != kVirtualClock) {
      // At its deadline, as the pacer stamps it, but the page's lead lets it be that much behind.
      const double now_ms = zk_page_now_ms();
      const double due_ms =
          static_cast<double>(pacer_.Deadline(machine.now_ms, NowNs())) / kNsPerMs;
      at_ms = std::max(due_ms, now_ms - kSoundLeadMs) + kSoundLeadMs;
    }
    zk_page_speaker(static_cast<double>(machine.now_ms), machine.speaker_hz,
                    SpeakerToneHz(machine.speaker_hz), at_ms);
  }

  // The last screen stays, and is said, unless the run was broken off.
  void Finish(Machine& machine, const ProgramEnd& end) override {
    Refresh(machine, zk_page_now_ms(), zk_page_clock_mode() == kVirtualClock);
    if (!end.at_once) announcements_.Finish(machine);
  }

  void KeepLastScreen(int exit_code, const std::string& message) override {
    Machine& machine = TheMachine();
    zk_page_run_ended(exit_code, message.c_str());
    while (!zk_page_run_requested()) {
      ShowUntilNextBlink(machine, zk_page_clock_mode() == kVirtualClock);
    }
    pacer_ = WallPacer{};  // the next run's clock starts from its own first wait
    announcements_.Restart();
  }

 private:
  void StartClock(const Machine& machine) { pacer_.Start(machine.now_ms, NowNs()); }

  // The test driver holds the machine before its clock passes the stop time, showing the screen
  // as the headless host's capture of that time shows it.
  void HoldBefore(Machine& machine, uint64_t deadline_ms) {
    for (;;) {
      double stop_ms = zk_page_stop_ms();
      if (stop_ms < 0 || static_cast<double>(deadline_ms) <= stop_ms) return;
      Hold(machine, false);
    }
  }

  // What the machine has said by the stop time is in the page when the test driver looks.
  void Hold(Machine& machine, bool waiting_for_key) {
    Refresh(machine, zk_page_now_ms(), true);
    double stop_ms = zk_page_stop_ms();
    if (stop_ms >= 0) {
      if (waiting_for_key) announcements_.HearUntil(static_cast<uint64_t>(stop_ms));
      announcements_.SayUpTo(static_cast<uint64_t>(stop_ms));
    }
    zk_page_hold(static_cast<double>(machine.now_ms), waiting_for_key);
    pacer_.Restart(machine.now_ms, NowNs());
  }

  // The clock stands still while the tab is hidden: on return it is taken up to now, so the wait
  // under way starts again and nothing races to catch up.
  void PauseWhileHidden(const Machine& machine) {
    while (zk_page_hidden()) zk_page_wait(-1);
    pacer_.Restart(machine.now_ms, NowNs());
  }

  // The next blink phase that shows on the screen; infinity when nothing blinks.
  double NextWake(const Machine& machine, double now_ms) const {
    double wake_ms = INFINITY;
    if (TextBlinks(machine)) wake_ms = NextPhase(now_ms, kTextBlinkHalfPeriodMs);
    if (CursorShown(machine)) {
      wake_ms = std::min(wake_ms, NextPhase(now_ms, kCursorBlinkHalfPeriodMs));
    }
    return wake_ms;
  }

  // Shows the screen, then gives control to the browser until the next blink phase shows or
  // until_ms on the page's clock (or, when nothing blinks, until a key, the tab or the test
  // driver wakes the page).
  void ShowUntilNextBlink(const Machine& machine, bool all_lit, double until_ms = INFINITY) {
    double now_ms = zk_page_now_ms();
    Refresh(machine, now_ms, all_lit);
    double wake_ms = std::min(NextWake(machine, now_ms), until_ms);
    zk_page_wait(std::isinf(wake_ms) ? -1 : wake_ms - now_ms);
  }

  // Says the announcements due by now_ms on the page's clock, each due at wall_ms_of(its machine
  // time); returns when the next is due there (infinity when none waits).
  template <typename WallMsOf>
  double SayDue(double now_ms, WallMsOf wall_ms_of) {
    for (;;) {
      std::optional<uint64_t> next_ms = announcements_.NextMs();
      if (!next_ms) return INFINITY;
      double due_ms = wall_ms_of(*next_ms);
      if (due_ms > now_ms) return due_ms;
      announcements_.SayUpTo(*next_ms);
    }
  }

  // Shows what changed; all_lit draws blinking cells and the cursor lit, as captures do.
  void Refresh(const Machine& machine, double now_ms, bool all_lit) {
    bool blink_lit = all_lit || PhaseLit(now_ms, kTextBlinkHalfPeriodMs);
    bool cursor_lit = all_lit || PhaseLit(now_ms, kCursorBlinkHalfPeriodMs);
    std::vector<PixelRect> changed = UpdateFrame(machine, blink_lit, cursor_lit, frame_, cache_);
    if (changed.empty()) return;
    KeepFrame(changed);
    ShowOnDisplay(changed, false);
  }

  // The page keeps the frame itself at its own size, for pictures of the screen and the tests.
  void KeepFrame(const std::vector<PixelRect>& changed) {
    rgba_.resize(frame_.pixels.size() * 4);
    for (const PixelRect& rect : changed) {
      for (int y = rect.y_px; y < rect.y_px + rect.height_px; ++y) {
        std::size_t first = static_cast<std::size_t>(y) * frame_.width_px + rect.x_px;
        ToRgba(&frame_.pixels[first], rect.width_px, &rgba_[first * 4]);
      }
      zk_page_present(rgba_.data(), frame_.width_px, frame_.height_px, rect.x_px, rect.y_px,
                      rect.width_px, rect.height_px);
    }
  }

  // Scales the changed areas (all of the picture after a change of size or mode) into the
  // canvas's pixels: a blink redraws only the cells' rows and columns, so the browser composites
  // little and scales nothing itself.
  void ShowOnDisplay(const std::vector<PixelRect>& changed, bool all) {
    int width_px = zk_page_display_width();
    int height_px = zk_page_display_height();
    Viewport view =
        FitPicture(width_px, height_px, frame_.width_px, frame_.height_px, Scaler::kSharp);
    bool refitted = scaler_.Fit(view, frame_.width_px, frame_.height_px, Scaler::kSharp);
    if (refitted || all) {
      ShowArea(view);
      return;
    }
    for (const PixelRect& rect : changed) ShowArea(scaler_.AreaOf(rect));
  }

  void ShowArea(const Viewport& area) {
    if (area.width_px <= 0 || area.height_px <= 0) return;
    auto row_bytes = static_cast<std::size_t>(area.width_px) * 4;
    band_.resize(row_bytes * kBandRows);
    int band_top_px = area.y_px;
    int rows = 0;
    auto send = [&] {
      zk_page_show(band_.data(), area.x_px, band_top_px, area.width_px, rows);
      band_top_px += rows;
      rows = 0;
    };
    scaler_.Scale(frame_, area, [&](int /*y_px*/, const uint32_t* row) {
      ToRgba(row, area.width_px, &band_[static_cast<std::size_t>(rows) * row_bytes]);
      if (++rows == kBandRows) send();
    });
    if (rows > 0) send();
  }

  static void ToRgba(const uint32_t* pixels, int count, uint8_t* rgba) {
    for (int i = 0; i < count; ++i, rgba += 4) {
      rgba[0] = static_cast<uint8_t>(pixels[i] >> 16);
      rgba[1] = static_cast<uint8_t>(pixels[i] >> 8);
      rgba[2] = static_cast<uint8_t>(pixels[i]);
      rgba[3] = 255;
    }
  }

  WallPacer pacer_;
  PageAnnouncements announcements_{
      [](const Announcement& said) { zk_page_announce(said.text.c_str()); }};
  Frame frame_;
  FrameCache cache_;
  FrameScaler scaler_;
  std::vector<uint8_t> rgba_;  // the frame, for the page's copy
  std::vector<uint8_t> band_;  // rows of the scaled screen on their way to the canvas
};

}  // namespace

std::unique_ptr<BrowserHost> MakeBrowserHost() {
  return std::make_unique<PageHost>();
}

PageRun WaitForRunStart() {
  bool own = zk_page_wait_for_run() != 0;
  std::vector<std::filesystem::path> folders{"/shipped"};
  if (own) folders.insert(folders.begin(), "/own");
  return PageRun{folders, static_cast<uint32_t>(zk_page_clock_start_s())};
}

}  // namespace pc

// The page's canvas has changed size (the page was resized or zoomed, or went fullscreen).
extern "C" EMSCRIPTEN_KEEPALIVE void zk_display_resized() {
  if (pc::the_page_host != nullptr) pc::the_page_host->Redisplay();
}

// A key press of the page: whether it is a key of the game's, and while a run is on, into the
// keyboard buffer (which drops it when full, as on the PC). The page calls it straight, not
// through ccall (which answers with a promise while the game sleeps), and keeps the keys it takes
// from the browser; modifiers: 1 Ctrl, 2 Alt, 4 Shift.
extern "C" EMSCRIPTEN_KEEPALIVE int zk_key(const char* name, int code_point, int modifiers) {
  std::optional<pc::Key> key = pc::KeyFromPageKey(
      name, static_cast<char32_t>(code_point),
      pc::PageModifiers{(modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0});
  if (!key) return 0;
  pc::Machine& machine = pc::TheMachine();
  if (machine.host != nullptr) machine.keys.Push(*key);
  return 1;
}

// The words on the screen now, a line each (UTF-8), for the page's reading on demand. The text
// lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zk_screen_words() {
  static std::string reading;
  reading = pc::ReadingText(pc::ReadScreenWords(pc::TheMachine()));
  return reading.c_str();
}

// For the test driver: the keys in the keyboard buffer.
extern "C" EMSCRIPTEN_KEEPALIVE int zk_keys_waiting() {
  return static_cast<int>(pc::TheMachine().keys.Size());
}
