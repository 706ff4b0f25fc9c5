// The terminal host. Wall time follows the machine's clock through the wall pacer as in the
// window, so every Delay ends at its own deadline; between deadlines the host sleeps in poll on the
// terminal and a pipe its signal handlers wake. A key script, when given, plays first on the
// virtual clock.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/hosts/key_script.h"
#include "platform/hosts/steady_ns.h"
#include "platform/hosts/terminal.h"
#include "platform/hosts/terminal_display.h"
#include "platform/hosts/terminal_keys.h"
#include "platform/hosts/terminal_query.h"
#include "platform/hosts/terminal_tty.h"
#include "platform/machine.h"
#include "platform/wall_pacer.h"

namespace pc {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A terminal shows no more than a monitor did: at most one frame per 70 Hz refresh.
constexpr std::chrono::microseconds kMinPresentInterval{1'000'000 / 70};
// How long the terminal may take to answer what it can show.
constexpr milliseconds kQuestionPatience{1000};
milliseconds Until(Clock::time_point when) {
  return std::chrono::ceil<milliseconds>(when - Clock::now());
}

class TerminalHost : public Host {
 public:
  TerminalHost(std::unique_ptr<Tty> tty, ImageProtocol protocol, const TerminalSize& size,
               TerminalOptions options)
      : tty_(std::move(tty)),
        display_(protocol),
        options_(std::move(options)),
        script_(std::move(options_.keys)) {
    display_.Resize(size);
    scripted_ = script_.NextTime().has_value();
  }

  ~TerminalHost() override {
    if (display_.protocol() == ImageProtocol::kKitty && !output_dead_) {
      tty_->Write("\x1b_Ga=d\x1b\\");
    }
    tty_.reset();
    if (display_.UsedHalfBlocks()) {
      std::fputs(
          "zirkopan: this terminal answered neither the sixel nor the kitty image query; "
          "graphics were drawn in half blocks\n",
          stderr);
    }
    if (!options_.sound_note.empty()) std::fprintf(stderr, "%s\n", options_.sound_note.c_str());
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
    TakeInput(machine, milliseconds{0});
    for (;;) {
      Refresh(machine, false);
      // Asked anew each time: a wait for a larger terminal moves the deadline on.
      Clock::time_point deadline = SteadyAt(pacer_.Deadline(deadline_ms, SteadyNowNs()));
      if (Clock::now() >= deadline) break;
      Clock::time_point wake = std::min(deadline, NextWake().value_or(deadline));
      TakeInput(machine, Until(wake));
    }
    pacer_.Reached(deadline_ms, SteadyNowNs());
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
    const int64_t started_ns = SteadyNowNs();
    pacer_.Start(reached_ms, started_ns);
    TakeInput(machine, milliseconds{0});
    while (machine.keys.Empty()) {
      Refresh(machine, false);
      std::optional<Clock::time_point> wake = NextWake();
      TakeInput(machine, wake ? std::optional(Until(*wake)) : std::nullopt);
    }
    // The machine lived through the wait too; the deadlines after it count from now.
    reached_ms += pacer_.UntimedWaitEnded(reached_ms, started_ns, SteadyNowNs());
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
    if (output_dead_) return;
    // Ctrl-C ends at once, and a failure has nothing for the player to read on the screen.
    if (end.exit_code != 0 || end.at_once) {
      Refresh(machine, true);
      return;
    }
    // The last screen stays until a key; keys typed before it shows do not count, any after do.
    TakeInput(machine, milliseconds{0});
    finishing_ = true;
    Refresh(machine, true);
    while (!key_after_end_) {
      std::optional<Clock::time_point> wake = NextWake();
      TakeInput(machine, wake ? std::optional(Until(*wake)) : std::nullopt);
      Refresh(machine, false);
    }
  }

 private:
  void CheckTimeLimit(Machine& machine, uint64_t deadline_ms) {
    if (!options_.max_time_ms || deadline_ms <= *options_.max_time_ms) return;
    uint64_t limit_ms = *options_.max_time_ms;
    if (scripted_) script_.DeliverUpTo(machine, limit_ms);
    throw ProgramEnd{124, "zirkopan: stopped at the time limit of " + std::to_string(limit_ms) +
                              " ms of virtual time"};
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
  // keyboard buffer, a resize, a signal that ends the program.
  void TakeInput(Machine& machine, std::optional<milliseconds> timeout) {
    TtyInput input = tty_->Read(timeout);
    if (options_.quiet) sound_wake_ = options_.quiet();
    if (input.signal != 0) throw ProgramEnd{ExitCodeOfSignal(input.signal), ""};
    if (input.closed) throw ProgramEnd{ExitCodeOfSignal(SIGHUP), ""};
    if (input.resized) {
      display_.Resize(tty_->Size());
      deferred_ = true;
    }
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
    if (keys.empty() || waiting_for_room_) return;
    if (finishing_) {
      key_after_end_ = true;
    } else if (!scripted_) {
      for (const Key& key : keys) machine.keys.Push(key);
    }
  }

  void Refresh(Machine& machine, bool force) {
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
    if (display_.TooSmall()) WaitForRoom(machine);
  }

  // The game stands still while the terminal is too small; its clock does not run meanwhile.
  void WaitForRoom(Machine& machine) {
    waiting_for_room_ = true;
    while (display_.TooSmall()) {
      TakeInput(machine, std::nullopt);
      Send(display_.Update(machine));
    }
    waiting_for_room_ = false;
    Send(display_.Update(machine));
    pacer_.Restart(machine.now_ms, SteadyNowNs());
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
  Clock::time_point last_present_{};
  bool deferred_ = false;
  std::optional<Clock::time_point> escape_expires_;
  std::optional<Clock::time_point> sound_wake_;
  bool waiting_for_room_ = false;
  bool finishing_ = false;
  bool key_after_end_ = false;
  bool output_dead_ = false;
};

// Sends the questions and collects the answers until the device attributes come.
TerminalReplies AskTerminal(Tty& tty) {
  if (!tty.Write(kTerminalQuestions)) return {};
  std::string bytes;
  Clock::time_point give_up = Clock::now() + kQuestionPatience;
  TerminalReplies replies;
  while (!replies.complete && Clock::now() < give_up) {
    TtyInput input = tty.Read(Until(give_up));
    if (input.signal != 0 || input.closed) break;
    bytes += input.bytes;
    replies = ParseReplies(bytes);
  }
  return replies;
}

// Why the game cannot be played in the terminal, if it cannot: the keys or the screen are a file
// or a pipe (the game would play blind into it), or TERM says it places no cursor and shows no
// colour.
std::optional<std::string> CannotPlay(int in_fd, int out_fd) {
  if (!isatty(in_fd)) return std::string(kNeedsATerminal);
  if (!isatty(out_fd)) {
    return "zirkopan: --terminal needs a terminal on standard output too, not a file or a pipe; "
           "run with --headless to capture screens (--text, --cells, --screenshot)";
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    return "zirkopan: TERM is not set, so the terminal's kind is unknown; set it (for example "
           "TERM=xterm-256color) or run with --headless";
  }
  if (std::string_view(term) == "dumb") {
    return "zirkopan: this terminal (TERM=dumb) cannot place the cursor or show colours; play in "
           "another terminal, or run with --headless";
  }
  return std::nullopt;
}

}  // namespace

bool OverSsh() {
  const char* connection = std::getenv("SSH_CONNECTION");
  const char* tty = std::getenv("SSH_TTY");
  return (connection != nullptr && *connection != '\0') || (tty != nullptr && *tty != '\0');
}

bool OnATerminal() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

std::unique_ptr<Host> MakeTerminalHost(TerminalOptions options, std::string& error) {
  if (std::optional<std::string> reason = CannotPlay(options.in_fd, options.out_fd)) {
    error = *reason;
    return nullptr;
  }
  std::unique_ptr<Tty> tty = Tty::Open(options.in_fd, options.out_fd, error);
  if (!tty) return nullptr;
  TerminalSize size = tty->Size();
  ImageProtocol protocol = ImageProtocol::kHalfBlocks;
  TerminalReplies replies = AskTerminal(*tty);
  if (size.cell_width_px == 0 && replies.cell_width_px > 0 && replies.cell_height_px > 0) {
    size.cell_width_px = replies.cell_width_px;
    size.cell_height_px = replies.cell_height_px;
  }
  if (replies.kitty) {
    protocol = ImageProtocol::kKitty;
  } else if (replies.sixel) {
    protocol = ImageProtocol::kSixel;
  }
  return std::make_unique<TerminalHost>(std::move(tty), protocol, size, std::move(options));
}

}  // namespace pc
