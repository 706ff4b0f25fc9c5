// The window host: the emulated PC in an SDL2 window with its speaker on the sound card. Wall
// time follows the machine's clock through the wall pacer, so every Delay ends at its own deadline
// and long sequences keep their length; between deadlines the host sleeps in SDL's event wait.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/hosts/window.h"
#include "platform/hosts/window_audio.h"
#include "platform/hosts/window_display.h"
#include "platform/hosts/window_keys.h"
#include "platform/hosts/window_x_errors.h"
#include "platform/machine.h"
#include "platform/wall_pacer.h"

namespace pc {
namespace {

int64_t SteadyNs(SteadyClock::time_point at) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

SteadyClock::time_point SteadyAt(int64_t wall_ns) {
  return SteadyClock::time_point(
      std::chrono::duration_cast<SteadyClock::duration>(std::chrono::nanoseconds(wall_ns)));
}

int64_t NowNs() {
  return SteadyNs(SteadyClock::now());
}

// SIGINT or SIGTERM, once one came. SDL's own handler, called after ours, turns it into a quit
// event that wakes the host wherever it waits.
volatile std::sig_atomic_t termination_signal = 0;
struct sigaction sdl_on_interrupt {
}, sdl_on_terminate{};

void OnTerminationSignal(int signal_number) {
  termination_signal = signal_number;
  const struct sigaction& sdl = signal_number == SIGINT ? sdl_on_interrupt : sdl_on_terminate;
  if (sdl.sa_handler != SIG_DFL && sdl.sa_handler != SIG_IGN) sdl.sa_handler(signal_number);
}

void CatchTerminationSignals() {
  struct sigaction ours {};
  ours.sa_handler = OnTerminationSignal;
  sigemptyset(&ours.sa_mask);
  sigaction(SIGINT, &ours, &sdl_on_interrupt);
  sigaction(SIGTERM, &ours, &sdl_on_terminate);
}

class WindowHost : public Host {
 public:
  WindowHost(std::unique_ptr<WindowDisplay> display, int volume_percent)
      : display_(std::move(display)), volume_percent_(volume_percent) {}

  ~WindowHost() override {
    audio_.reset();
    display_.reset();
    SDL_Quit();
  }

  void AdvanceTo(Machine& machine, uint64_t deadline_ms) override {
    pacer_.Start(machine.now_ms, NowNs());
    SteadyClock::time_point deadline = SteadyAt(pacer_.Deadline(deadline_ms, NowNs()));
    for (;;) {
      PumpEvents(machine);
      SteadyClock::time_point now = SteadyClock::now();
      Refresh(machine, now);
      if (now >= deadline) break;
      WaitForEvent(machine, deadline);
    }
    pacer_.Reached(deadline_ms, NowNs());
    if (deadline_ms > machine.now_ms) machine.now_ms = deadline_ms;
  }

  void Poll(Machine& machine) override {
    pacer_.Start(machine.now_ms, NowNs());
    PumpEvents(machine);
    Refresh(machine, SteadyClock::now());
  }

  void WaitForKey(Machine& machine) override {
    const int64_t started_ns = NowNs();
    pacer_.Start(machine.now_ms, started_ns);
    for (;;) {
      PumpEvents(machine);
      if (!machine.keys.Empty()) break;
      Refresh(machine, SteadyClock::now());
      WaitForEvent(machine, std::nullopt);
    }
    // The machine lived through the wait too; the deadlines after it count from now.
    machine.now_ms += pacer_.UntimedWaitEnded(machine.now_ms, started_ns, NowNs());
  }

  void SpeakerChanged(Machine& machine) override {
    pacer_.Start(machine.now_ms, NowNs());
    const int64_t at_ns = pacer_.SoundAt(machine.now_ms, NowNs());
    if (audio_) audio_->Change(at_ns, machine.speaker_hz);
  }

  void Finish(Machine& machine, const ProgramEnd& end) override {
    if (closed_ || end.exit_code != 0 || end.at_once) return;
    // The last screen stays up, so the final score can be read, until a key or the close button;
    // keys typed before the end do not count.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    finishing_ = true;
    try {
      while (!key_after_end_) {
        PumpEvents(machine);
        if (key_after_end_) break;
        display_->Refresh(machine, SteadyClock::now());
        WaitForEvent(machine, std::nullopt);
      }
    } catch (const ProgramEnd& end_of_wait) {
      // The close button: the program is ending anyway. A signal tells its own exit code.
      if (end_of_wait.exit_code != 0) throw;
    }
  }

 private:
  // The first frame comes before the sound device is opened (probing for one can take a tenth
  // of a second); a tone that started meanwhile sounds from the moment the device is ready.
  void Refresh(const Machine& machine, SteadyClock::time_point now) {
    display_->Refresh(machine, now);
    if (audio_tried_ || !display_->HasPresented()) return;
    audio_tried_ = true;
    std::string error;
    audio_ = SpeakerAudio::Open(volume_percent_, error);
    if (!audio_) {
      std::fprintf(stderr, "zirkopan: no sound (%s); playing silent\n", error.c_str());
    } else if (machine.speaker_hz != 0) {
      audio_->Change(SteadyNs(SteadyClock::now()), machine.speaker_hz);
    }
  }

  // Sleeps until an event, the display's next blink or deferred present, or until (if given),
  // whichever comes first, and handles the event.
  void WaitForEvent(Machine& machine, std::optional<SteadyClock::time_point> until) {
    std::optional<SteadyClock::time_point> wake = display_->NextWake();
    if (until && (!wake || *until < *wake)) wake = until;
    SDL_Event event;
    int got;
    if (wake) {
      auto remaining = *wake - SteadyClock::now();
      // Rounded up: waking a little late costs nothing, since deadlines never move.
      int64_t timeout_ms = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
      if (timeout_ms <= 0) return;
      got = SDL_WaitEventTimeout(&event, static_cast<int>(timeout_ms));
    } else {
      got = SDL_WaitEvent(&event);
    }
    if (got) HandleEvent(machine, event);
  }

  void PumpEvents(Machine& machine) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(machine, event);
  }

  void HandleEvent(Machine& machine, const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        Close();
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) Close();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED) {
          display_->Invalidate();
        }
        break;
      case SDL_KEYDOWN:
        HandleKeyDown(machine, event.key.keysym);
        break;
      case SDL_TEXTINPUT:
        if (finishing_) {
          key_after_end_ = true;
          break;
        }
        for (Key key : KeysFromText(event.text.text)) machine.keys.Push(key);
        break;
      default:
        break;
    }
  }

  // The close button ends the program with exit code 0; SIGINT and SIGTERM, which SDL turns
  // into the same quit, with the shell's codes for them (130, 143).
  [[noreturn]] void Close() {
    closed_ = true;
    throw ProgramEnd{termination_signal != 0 ? 128 + termination_signal : 0, "", false};
  }

  // Alt+Enter and Ctrl+F5 belong to the window and never reach the game.
  void HandleKeyDown(Machine& machine, const SDL_Keysym& keysym) {
    bool alt = keysym.mod & KMOD_ALT;
    bool ctrl = keysym.mod & KMOD_CTRL;
    if (alt && (keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER)) {
      display_->ToggleFullscreen();
      return;
    }
    if (ctrl && keysym.sym == SDLK_F5) {
      std::string path, error;
      if (display_->SaveScreenshot(machine, path, error)) {
        std::fprintf(stderr, "zirkopan: saved %s\n", path.c_str());
      } else {
        std::fprintf(stderr, "zirkopan: no screenshot: %s\n", error.c_str());
      }
      return;
    }
    std::optional<Key> key = KeyFromKeyDown(keysym.sym, keysym.mod);
    if (finishing_) {
      if (key) key_after_end_ = true;
      return;
    }
    if (key) machine.keys.Push(*key);
  }

  std::unique_ptr<WindowDisplay> display_;
  std::unique_ptr<SpeakerAudio> audio_;
  WallPacer pacer_;
  int volume_percent_;
  bool audio_tried_ = false;
  bool closed_ = false;
  bool finishing_ = false;
  bool key_after_end_ = false;
};

// SDL falls back to drivers that show nothing when no display answers (and can be asked for
// them): nobody could see the game or type into it there, so they count as no display.
bool OnARealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  std::string name = driver;
  return name != "offscreen" && name != "dummy" && name != "evdev";
}

std::string NoDisplay(const std::string& reason) {
  return "zirkopan: no display for the window (" + reason +
         "); run with --terminal or --headless to play without one";
}

}  // namespace

std::unique_ptr<Host> MakeWindowHost(const WindowOptions& options, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = NoDisplay(SDL_GetError());
    return nullptr;
  }
  if (!OnARealDisplay()) {
    SDL_Quit();
    error = NoDisplay("DISPLAY or WAYLAND_DISPLAY not usable");
    return nullptr;
  }
  if (std::string(SDL_GetCurrentVideoDriver()) == "x11") ReportDisplayFailuresInOneLine();
  CatchTerminationSignals();
  std::unique_ptr<WindowDisplay> display = WindowDisplay::Open(options, error);
  if (!display) {
    SDL_Quit();
    return nullptr;
  }
  // The game has no use for the mouse or for key releases: they need not wake the host.
  for (uint32_t type :
       {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_KEYUP}) {
    SDL_EventState(type, SDL_IGNORE);
  }
  return std::make_unique<WindowHost>(std::move(display), options.volume_percent);
}

}  // namespace pc
