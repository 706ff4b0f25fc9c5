// The terminal host. Wall time follows the machine's clock through the wall pacer as in the
// window, so every Delay ends at its own deadline; between deadlines the host sleeps in poll on the
// terminal and a pipe its signal handlers wake. A key script, when given, plays first on the
// virtual clock. While the game stands still (suspended, or in too small a terminal) its clock
// stands still too, and goes on from where it stood.
#include "hosts/terminal/terminal_host.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "hosts/common/key_script.h"
#include "hosts/common/steady_ns.h"
#include "hosts/common/wall_pacer.h"
#include "hosts/terminal/terminal_keys.h"
#include "pc/machine.h"

namespace pc {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A terminal shows no more than a monitor did: at most one frame per 70 Hz refresh.
constexpr std::chrono::microseconds kMinPresentInterval{1'000'000 / 70};
// Ctrl-Z, as a terminal in raw mode sends it: the shell's suspend key.
constexpr uint8_t kCtrlZ = 26;
constexpr uint8_t kCtrlC = 3;
constexpr uint8_t kEsc = 27;
constexpr int kExitCodeOfInterrupt = 130;

milliseconds Until(Clock::time_point when) {
  return std::chrono::ceil<milliseconds>(when - Clock::now());
}

// The wait the game is in, so that a stand-still knows where the machine's clock stood.
struct Wait {
  enum class Kind { kNone, kTimed, kUntimed } kind = Kind::kNone;
  uint64_t deadline_ms = 0;  // timed: the Delay's end
  uint64_t reached_ms = 0;   // untimed: the machine's time when the wait (or its part) began
  int64_t started_ns = 0;    // untimed: the wall time then
};

class TerminalHost : public Host {
 public:
  TerminalHost(std::unique_ptr<Tty> tty, const TerminalLook& look, const TerminalSize& size,
               TerminalOptions options)
      : tty_(std::move(tty)),
        display_(look),
        options_(std::move(options)),
        script_(std::move(options_.keys)) {
    display_.Resize(size);
    scripted_ = script_.NextTime().has_value();
  }

  ~TerminalHost() override {
    if (display_.protocol() == ImageProtocol::kKitty && !output_dead_) {
      tty_->Write("\x1b_Ga=d\x1b\\");
    }
    tty_->GiveBack(output_dead_ ? "" : last_page_);
    tty_.reset();
    if (display_.UsedCells()) {
      std::fprintf(stderr,
                   "zirkopan: this terminal answered neither the sixel nor the kitty image query; "
                   "graphics were drawn as their words in text over %s\n",
                   display_.blocks() == BlockKind::kSextants ? "sextants" : "half blocks");
    }
  }

  void AdvanceTo(Machine& machine, uint64_t deadline_ms) override {
    CheckTimeLimit(machine, deadline_ms);
    if (scripted_) {
      script_.DeliverUpTo(machine, deadline_ms);
      TakeInput(machine, milliseconds{0});
      Refresh(machine, false);
      LeaveUsedUpScript(deadline_ms);
      return;
    }
    pacer_.Start(machine.now_ms, SteadyNowNs());
    wait_ = {Wait::Kind::kTimed, deadline_ms};
    TakeInput(machine, milliseconds{0});
    for (;;) {
      Refresh(machine, false);
      // Asked anew each time: a stand-still moves the deadline on.
      Clock::time_point deadline = SteadyAt(pacer_.Deadline(deadline_ms, SteadyNowNs()));
      if (Clock::now() >= deadline) break;
      Clock::time_point wake = std::min(deadline, NextWake().value_or(deadline));
      TakeInput(machine, Until(wake));
    }
    pacer_.Reached(deadline_ms, SteadyNowNs());
    wait_ = {};
  }

  void Poll(Machine& machine) override {
    if (scripted_) {
      script_.DeliverUpTo(machine, machine.now_ms);
      LeaveUsedUpScript(machine.now_ms);
    }
    TakeInput(machine, milliseconds{0});
    Refresh(machine, false);
  }

  uint64_t WaitForKey(Machine& machine) override {
    uint64_t reached_ms = machine.now_ms;
    if (scripted_) {
      script_.DeliverUpTo(machine, reached_ms);
      while (machine.keys.Empty() && script_.NextTime()) {
        reached_ms = std::max(reached_ms, *script_.NextTime());
        AdvanceTo(machine, reached_ms);
      }
      if (!machine.keys.Empty()) return reached_ms - machine.now_ms;
      LeaveUsedUpScript(reached_ms);
    }
    wait_ = {Wait::Kind::kUntimed, 0, reached_ms, SteadyNowNs()};
    pacer_.Start(reached_ms, wait_.started_ns);
    TakeInput(machine, milliseconds{0});
    while (machine.keys.Empty()) {
      Refresh(machine, false);
      std::optional<Clock::time_point> wake = NextWake();
      TakeInput(machine, wake ? std::optional(Until(*wake)) : std::nullopt);
    }
    // The machine lived through the wait too; the deadlines after it count from now.
    reached_ms = wait_.reached_ms +
                 pacer_.UntimedWaitEnded(wait_.reached_ms, wait_.started_ns, SteadyNowNs());
    wait_ = {};
    return reached_ms - machine.now_ms;
  }

  void SpeakerChanged(Machine& machine) override {
    if (scripted_ || !options_.tones) return;
    pacer_.Start(machine.now_ms, SteadyNowNs());
    options_.tones(SteadyAt(pacer_.SoundAt(machine.now_ms, SteadyNowNs())), machine.speaker_hz);
  }

  bool RingBell(Machine& /*machine*/) override {
    Send("\a");
    return true;
  }

  void Finish(Machine& machine, const ProgramEnd& end) override {
    if (output_dead_ || ended_from_outside_) return;
    finishing_ = true;
    // Ctrl-C ends at once, and a failure has nothing for the player to read on the screen; in a
    // terminal too small for it, the note stays as it is.
    if (end.exit_code != 0 || end.at_once) {
      if (!display_.ShowingNote()) Refresh(machine, true, false);
      KeepLastPage(machine);
      return;
    }
    // The last screen stays until a key; keys typed before it shows do not count, any after do.
    TakeInput(machine, milliseconds{0});
    key_after_end_ = false;
    Refresh(machine, true);
    while (!key_after_end_) {
      std::optional<Clock::time_point> wake = NextWake();
      TakeInput(machine, wake ? std::optional(Until(*wake)) : std::nullopt);
      Refresh(machine, false);
    }
    KeepLastPage(machine);
  }

 private:
  void CheckTimeLimit(Machine& machine, uint64_t deadline_ms) {
    if (!options_.max_time_ms || deadline_ms <= *options_.max_time_ms) return;
    uint64_t limit_ms = *options_.max_time_ms;
    if (scripted_) script_.DeliverUpTo(machine, limit_ms);
    throw ProgramEnd{124, "zirkopan: stopped at the time limit of " + std::to_string(limit_ms) +
                              " ms of virtual time"};
  }

  // The PC's display kept its last text screen when the program ended; the terminal's alternate
  // screen does not, so the page is printed on the normal screen once the terminal is given back.
  void KeepLastPage(const Machine& machine) {
    if (machine.mode == VideoMode::kText80 && !display_.ShowingNote()) {
      last_page_ = PageForScrollback(machine, display_.true_colour());
    }
  }

  // Once the script's last keys are in, the player goes on from here, on the wall clock.
  void LeaveUsedUpScript(uint64_t machine_ms) {
    if (!scripted_ || script_.NextTime()) return;
    scripted_ = false;
    pacer_.Restart(machine_ms, SteadyNowNs());
  }

  // The next moment the host has something to do by itself: a deferred frame, the end of the
  // wait for the rest of an escape sequence, the sound card's closing.
  std::optional<Clock::time_point> NextWake() const {
    std::optional<Clock::time_point> wake = escape_expires_;
    if (sound_wake_ && (!wake || *sound_wake_ < *wake)) wake = sound_wake_;
    if (deferred_) {
      Clock::time_point present = last_present_ + kMinPresentInterval;
      if (!wake || present < *wake) wake = present;
    }
    return wake;
  }

  // Reads what the terminal sent within timeout (nothing: until something comes): keys into the
  // keyboard buffer, a resize, a suspension, a signal that ends the program.
  void TakeInput(Machine& machine, std::optional<milliseconds> timeout) {
    TtyInput input = tty_->Read(timeout);
    if (options_.quiet) sound_wake_ = options_.quiet();
    if (input.signal != 0) EndFromOutside(ExitCodeOfSignal(input.signal));
    if (input.closed) EndFromOutside(ExitCodeOfSignal(SIGHUP));
    if (input.stop) Suspend(machine);
    if (input.continued) {
      tty_->Retake();
      TerminalChanged();
    }
    if (input.resized) TerminalChanged();
    // What was held past its wait is a lone Esc or a cut sequence, whatever came after it.
    std::vector<Key> keys;
    if (escape_expires_ && Clock::now() >= *escape_expires_) keys = decoder_.Expire();
    std::vector<Key> fed = decoder_.Feed(input.bytes);
    keys.insert(keys.end(), fed.begin(), fed.end());
    if (!decoder_.Waiting()) {
      escape_expires_.reset();
    } else if (!escape_expires_ || !input.bytes.empty()) {
      // The wait counts from the latest bytes: a flood cut at every read is not cut short.
      escape_expires_ = Clock::now() + milliseconds{kEscapeWaitMs};
    }
    for (const Key& key : keys) {
      if (key.ascii == kCtrlZ) {
        Suspend(machine);
      } else {
        Deliver(machine, key);
      }
    }
  }

  // A key for the game, unless the game cannot take it now.
  void Deliver(Machine& machine, const Key& key) {
    if (waiting_for_room_) {
      // The game sees no key while it waits, but the player can leave: Ctrl-C as an interrupt,
      // Esc as the game's own way out.
      if (key.ascii == kCtrlC) throw ProgramEnd{kExitCodeOfInterrupt, LeftTooSmall(), true};
      if (key.ascii == kEsc) throw ProgramEnd{0, LeftTooSmall(), true};
      return;
    }
    if (finishing_) {
      key_after_end_ = true;
    } else if (!scripted_) {
      machine.keys.Push(key);
    }
  }

  std::string LeftTooSmall() const {
    TerminalSize size = tty_->Size();
    return "zirkopan: left while the terminal was " + std::to_string(size.columns) + "x" +
           std::to_string(size.rows) + ", too small for the game's 80x25";
  }

  // A signal or a hangup: the shell's screen comes back as it was, with nothing printed on it.
  [[noreturn]] void EndFromOutside(int exit_code) {
    ended_from_outside_ = true;
    throw ProgramEnd{exit_code, ""};
  }

  // The terminal's size or contents changed behind the host's back: everything is drawn again.
  void TerminalChanged() {
    display_.Resize(tty_->Size());
    deferred_ = true;
  }

  // Ctrl-Z or SIGTSTP: the terminal is given back and the program stops until the shell's fg.
  void Suspend(Machine& machine) {
    StandStill(machine, [&] {
      if (tty_->Suspend()) TerminalChanged();
    });
  }

  // The game and its clock stand still while during() runs; then the clock goes on from where it
  // stood, as after a pause in the window, so that no delays come in a burst.
  void StandStill(Machine& machine, const std::function<void()>& during) {
    if (standing_still_ || scripted_) {
      during();
      return;
    }
    standing_still_ = true;
    const int64_t began_ns = SteadyNowNs();
    const uint64_t stood_at_ms = StoodAtMs(machine, began_ns);
    if (options_.tones) options_.tones(Clock::now(), 0);
    try {
      during();
    } catch (...) {
      standing_still_ = false;
      throw;
    }
    standing_still_ = false;
    const int64_t now_ns = SteadyNowNs();
    pacer_.Restart(stood_at_ms, now_ns);
    if (wait_.kind == Wait::Kind::kUntimed) {
      wait_.reached_ms = stood_at_ms;
      wait_.started_ns = now_ns;
    }
    if (options_.tones) options_.tones(Clock::now(), machine.speaker_hz);
  }

  // Where the machine's clock stands at now_ns, as the wall clock has taken it in the wait under
  // way.
  uint64_t StoodAtMs(const Machine& machine, int64_t now_ns) {
    if (wait_.kind == Wait::Kind::kUntimed) {
      return wait_.reached_ms + pacer_.UntimedWaitEnded(wait_.reached_ms, wait_.started_ns, now_ns);
    }
    if (wait_.kind == Wait::Kind::kTimed) {
      const int64_t ahead_ns =
          std::max<int64_t>(pacer_.Deadline(wait_.deadline_ms, now_ns) - now_ns, 0);
      const uint64_t ahead_ms = static_cast<uint64_t>(ahead_ns / 1'000'000);
      return std::max(machine.now_ms, wait_.deadline_ms - std::min(ahead_ms, wait_.deadline_ms));
    }
    return machine.now_ms;
  }

  // Shows what changed, at most once a refresh unless forced; in too small a terminal the game
  // waits for room there, unless it has ended.
  void Refresh(Machine& machine, bool force, bool wait_for_room = true) {
    Clock::time_point now = Clock::now();
    if (!force && now - last_present_ < kMinPresentInterval) {
      deferred_ = true;
      return;
    }
    deferred_ = false;
    std::string out = display_.Update(machine);
    if (!out.empty()) {
      Send(out);
      last_present_ = now;
    }
    if (display_.ShowingNote() && wait_for_room && !waiting_for_room_) WaitForRoom(machine);
  }

  // The game stands still while the terminal is too small for its screen.
  void WaitForRoom(Machine& machine) {
    StandStill(machine, [&] {
      waiting_for_room_ = true;
      try {
        while (display_.ShowingNote()) {
          // Woken for the end of an Esc's wait too: a lone Esc leaves. The note is drawn here at
          // once, never deferred.
          deferred_ = false;
          std::optional<Clock::time_point> wake = NextWake();
          TakeInput(machine, wake ? std::optional(Until(*wake)) : std::nullopt);
          Send(display_.Update(machine));
        }
      } catch (...) {
        waiting_for_room_ = false;
        throw;
      }
      waiting_for_room_ = false;
    });
  }

  void Send(const std::string& bytes) {
    if (bytes.empty() || output_dead_) return;
    if (tty_->Write(bytes)) return;
    output_dead_ = true;
    if (tty_->Gone()) throw ProgramEnd{ExitCodeOfSignal(SIGHUP), ""};
    throw ProgramEnd{1, "zirkopan: the terminal took no output for " +
                            std::to_string(kOutputPatience.count()) +
                            " s (is anything reading it?); the game stopped"};
  }

  std::unique_ptr<Tty> tty_;
  TerminalDisplay display_;
  TerminalKeyDecoder decoder_;
  TerminalOptions options_;
  ScriptCursor script_;
  bool scripted_ = false;
  WallPacer pacer_;
  Wait wait_;
  Clock::time_point last_present_{};
  bool deferred_ = false;
  std::optional<Clock::time_point> escape_expires_;
  std::optional<Clock::time_point> sound_wake_;
  bool standing_still_ = false;
  bool waiting_for_room_ = false;
  bool finishing_ = false;
  bool key_after_end_ = false;
  bool output_dead_ = false;
  bool ended_from_outside_ = false;
  std::string last_page_;  // printed on the normal screen after the run; empty: nothing
};

}  // namespace

std::unique_ptr<Host> NewTerminalHost(std::unique_ptr<Tty> tty, const TerminalLook& look,
                                      const TerminalSize& size, TerminalOptions options) {
  return std::make_unique<TerminalHost>(std::move(tty), look, size, std::move(options));
}

}  // namespace pc
