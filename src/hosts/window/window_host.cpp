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
#include <vector>

#include "hosts/common/key_script.h"
#include "hosts/common/wall_pacer.h"
#include "hosts/sound_card/sound_card.h"
#include "hosts/window/key_recorder.h"
#include "hosts/window/screenshot_folder.h"
#include "hosts/window/window.h"
#include "hosts/window/window_cursor.h"
#include "hosts/window/window_display.h"
#include "hosts/window/window_held_stderr.h"
#include "hosts/window/window_keys.h"
#include "hosts/window/window_pause.h"
#include "hosts/window/window_settings.h"
#include "hosts/window/window_speech.h"
#include "hosts/window/window_video_start.h"
#include "hosts/window/window_x_errors.h"
#include "pc/machine.h"
#include "pc/power_on.h"
#include "pc/shown_text.h"

namespace pc {
namespace {

// The volume keys' step, as the player sees it in the title.
constexpr int kVolumeStep = 10;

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

// The scalers in the order Ctrl+S goes through them.
Scaler NextScaler(Scaler scaler) {
  switch (scaler) {
    case Scaler::kSharp:
      return Scaler::kNearest;
    case Scaler::kNearest:
      return Scaler::kInteger;
    case Scaler::kInteger:
      break;
  }
  return Scaler::kSharp;
}

class WindowHost : public Host {
 public:
  // options as the run starts: the command line's, with the kept settings where it gave none.
  WindowHost(const WindowOptions& options, bool muted, SettingsFile settings,
             std::unique_ptr<WindowDisplay> display, std::unique_ptr<KeyRecorder> recorder)
      : display_(std::move(display)),
        recorder_(std::move(recorder)),
        settings_(std::move(settings)),
        screenshot_folder_(ScreenshotFolder(options.screenshot_dir)),
        volume_percent_(options.volume_percent),
        keep_running_(options.keep_running),
        muted_(muted) {
    if (!options.replay.empty()) replay_.emplace(options.replay);
    if (options.fullscreen) cursor_.Hide();
    if (options.speak) {
      SpeechEvent();  // registered here, before the speech thread can push one
      speech_ = std::make_unique<WindowSpeech>(SpeechTroubled);
    }
    ShowState();
  }

  ~WindowHost() override {
    speech_.reset();
    audio_.reset();
    display_.reset();
    SDL_Quit();
  }

  void AdvanceTo(Machine& machine, uint64_t deadline_ms) override {
    StartClock(machine);
    ShowFirstFrame(machine);
    Hear(machine, deadline_ms);
    WaitUntil(machine, deadline_ms);
  }

  // The wait itself; inside a key wait (a replay's next key) it hears nothing, the key wait
  // having heard the words as it began.
  void WaitUntil(Machine& machine, uint64_t deadline_ms) {
    DeliverReplayUpTo(machine, deadline_ms);
    for (;;) {
      PumpEvents(machine);
      if (Paused()) {
        // The machine's clock stands where the wall clock had taken it when the pause began; the
        // rest of the wait comes after the pause.
        uint64_t reached_ms = MachineTimeNow(deadline_ms);
        HoldWhilePaused(
            machine, std::clamp(reached_ms, machine.now_ms, std::max(machine.now_ms, deadline_ms)));
        continue;
      }
      SteadyClock::time_point now = SteadyClock::now();
      Refresh(machine, now);
      if (now >= WallTime(deadline_ms)) break;
      WaitForEvent(machine, WallTime(deadline_ms));
    }
    pacer_.Reached(deadline_ms, SteadyNowNs());
    RecordKeys(std::max(machine.now_ms, deadline_ms));
  }

  void Poll(Machine& machine) override {
    StartClock(machine);
    ShowFirstFrame(machine);
    DeliverReplayUpTo(machine, machine.now_ms);
    PumpEvents(machine);
    if (Paused()) HoldWhilePaused(machine, machine.now_ms);
    Refresh(machine, SteadyClock::now());
    RecordKeys(machine.now_ms);
  }

  uint64_t WaitForKey(Machine& machine) override {
    StartClock(machine);
    ShowFirstFrame(machine);
    Hear(machine, kUntilKey);
    uint64_t reached_ms = machine.now_ms;
    DeliverReplayUpTo(machine, reached_ms);
    // A replay goes on to its next key at that key's time, as the headless host does.
    while (machine.keys.Empty() && replay_ && replay_->NextTime()) {
      reached_ms = std::max(reached_ms, *replay_->NextTime());
      if (speech_) speech_->HearUntil(reached_ms, WallTimes());
      WaitUntil(machine, reached_ms);
    }
    int64_t started_ns = SteadyNowNs();
    for (;;) {
      PumpEvents(machine);
      if (Paused()) {
        reached_ms += pacer_.UntimedWaitEnded(reached_ms, started_ns, SteadyNowNs());
        HoldWhilePaused(machine, reached_ms);
        started_ns = SteadyNowNs();
        continue;
      }
      if (!machine.keys.Empty()) break;
      Refresh(machine, SteadyClock::now());
      WaitForEvent(machine, HearDuringKeyWait(reached_ms, started_ns));
    }
    // The machine lived through the wait too; the deadlines after it count from now.
    reached_ms += pacer_.UntimedWaitEnded(reached_ms, started_ns, SteadyNowNs());
    if (speech_) speech_->HearUntil(reached_ms, WallTimes());
    RecordKeys(reached_ms);
    return reached_ms - machine.now_ms;
  }

  void SpeakerChanged(Machine& machine) override {
    pacer_.Start(machine.now_ms, SteadyNowNs());
    const int64_t at_ns = pacer_.SoundAt(machine.now_ms, SteadyNowNs());
    if (audio_) audio_->Change(at_ns, machine.speaker_hz);
  }

  void Finish(Machine& machine, const ProgramEnd& end) override {
    if (closed_ || end.exit_code != 0 || end.at_once) return;
    // The last screen stays up, so the final score can be read, until a key or the close button;
    // keys typed before the end do not count.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    finishing_ = true;
    pause_ = {};
    display_->Title().SetState("press a key to close");
    Hear(machine, kUntilKey);
    const int64_t started_ns = SteadyNowNs();
    try {
      while (!key_after_end_) {
        PumpEvents(machine);
        if (key_after_end_) break;
        display_->Refresh(machine, SteadyClock::now());
        WaitForEvent(machine, HearDuringKeyWait(machine.now_ms, started_ns));
      }
    } catch (const ProgramEnd& end_of_wait) {
      // The close button: the program is ending anyway. A signal tells its own exit code.
      if (end_of_wait.exit_code != 0) throw;
    }
  }

  // The audio thread's word that the speaker has fallen silent comes as this event.
  static uint32_t SilentEvent() {
    static const uint32_t type = SDL_RegisterEvents(1);
    return type;
  }

  // The speech thread's word that there is no speech comes as this event.
  static uint32_t SpeechEvent() {
    static const uint32_t type = SDL_RegisterEvents(1);
    return type;
  }

 private:
  static void BecameSilent() {
    SDL_Event event{};
    event.type = SilentEvent();
    SDL_PushEvent(&event);
  }

  static void SpeechTroubled() {
    SDL_Event event{};
    event.type = SpeechEvent();
    SDL_PushEvent(&event);
  }

  // The screen's words go to the speech as each wait begins, nothing being drawn during it.
  void Hear(const Machine& machine, uint64_t until_ms) {
    if (speech_) speech_->BeginWait(machine, until_ms, WallTimes());
  }

  // A key wait that began at started_ns, the machine's clock at reached_ms, hears as far as the
  // wall clock has taken it, as the headless host would for a key typed now; the wait wakes to
  // hear on.
  std::optional<SteadyClock::time_point> HearDuringKeyWait(uint64_t reached_ms,
                                                           int64_t started_ns) {
    if (!speech_) return std::nullopt;
    const int64_t waited_ms = std::max<int64_t>(SteadyNowNs() - started_ns, 0) / 1'000'000;
    speech_->HearUntil(reached_ms + static_cast<uint64_t>(waited_ms), WallTimes());
    return SteadyClock::now() + WindowSpeech::kKeyWaitHearing;
  }

  WallTimeOf WallTimes() {
    return [this](uint64_t machine_ms) { return pacer_.Deadline(machine_ms, SteadyNowNs()); };
  }

  // Told once, as the missing sound is; the game plays on without it.
  void ReportNoSpeech() {
    std::optional<SpeechTrouble> trouble = speech_ ? speech_->Trouble() : std::nullopt;
    if (!trouble || speech_trouble_told_) return;
    speech_trouble_told_ = true;
    std::fprintf(stderr, "zirkopan: %s; the game plays on without it\n",
                 ShownName(trouble->reason).c_str());
    display_->Title().Note(trouble->note, SteadyClock::now());
  }

  // The first frame comes before the sound device is opened (probing for one can take a tenth
  // of a second); a tone that started meanwhile sounds from the moment the device is ready.
  void Refresh(const Machine& machine, SteadyClock::time_point now) {
    display_->Refresh(machine, now);
    if (audio_tried_ || !display_->HasPresented()) return;
    audio_tried_ = true;
    std::string error;
    audio_ = SpeakerAudio::Open(muted_ ? 0 : volume_percent_, BecameSilent, error);
    if (!audio_) {
      std::fprintf(stderr, "zirkopan: no sound (%s); playing silent\n", error.c_str());
    } else if (machine.speaker_hz != 0) {
      audio_->Change(SteadyNowNs(), machine.speaker_hz);
    }
  }

  // The first frame goes up as soon as the game has drawn it, before the window's first events
  // are taken (the exposure among them only asks for the picture it gets now).
  void ShowFirstFrame(const Machine& machine) {
    if (!display_->HasPresented()) Refresh(machine, SteadyClock::now());
  }

  void StartClock(const Machine& machine) {
    pacer_.Start(machine.now_ms, SteadyNowNs());
    if (clock_started_) return;
    clock_started_ = true;
    if (recorder_ && !recorder_->Start(CurrentRun().clock_start_s)) FailRecording();
  }

  SteadyClock::time_point WallTime(uint64_t machine_ms) {
    return SteadyAt(pacer_.Deadline(machine_ms, SteadyNowNs()));
  }

  // Where the wall clock has taken the machine's clock on its way to deadline_ms.
  uint64_t MachineTimeNow(uint64_t deadline_ms) {
    const int64_t now_ns = SteadyNowNs();
    const int64_t ahead_ns = std::max<int64_t>(pacer_.Deadline(deadline_ms, now_ns) - now_ns, 0);
    const uint64_t ahead_ms = static_cast<uint64_t>(ahead_ns / 1'000'000);
    return deadline_ms > ahead_ms ? deadline_ms - ahead_ms : 0;
  }

  // The game stands still (its clock too) until the pause ends; then its clock goes on from where
  // it stood, as after an untimed key wait, so no delays come in a burst.
  void HoldWhilePaused(Machine& machine, uint64_t stood_at_ms) {
    if (audio_) audio_->Hold(true);
    while (Paused()) {
      Refresh(machine, SteadyClock::now());
      WaitForEvent(machine, std::nullopt);
    }
    if (audio_) audio_->Hold(false);
    pacer_.Restart(stood_at_ms, SteadyNowNs());
  }

  bool Paused() const { return Held(pause_); }

  // The last screen waits for a key whatever happens to the window.
  void Pause(PauseEvent event) {
    if (finishing_) return;
    pause_ = NextPauseState(pause_, event, keep_running_);
    ShowState();
  }

  // A replay plays the keys until its script is used up; then the keyboard counts again.
  bool Replaying() const { return replay_ && replay_->NextTime(); }

  // The title tells what holds the game's keys: a pause, a replay, or nothing.
  void ShowState() {
    display_->Title().SetState(Paused() ? "paused" : Replaying() ? "replaying" : "");
  }

  // Sleeps until an event, the display's next blink or deferred present, or until (if given),
  // whichever comes first, and handles the event.
  void WaitForEvent(Machine& machine, std::optional<SteadyClock::time_point> until) {
    std::optional<SteadyClock::time_point> wake = display_->NextWake();
    if (until && (!wake || *until < *wake)) wake = until;
    if (audio_) {
      audio_->CloseIfIdle(SteadyNowNs());
      std::optional<int64_t> close_at_ns = audio_->CloseAtNs();
      if (close_at_ns && (!wake || SteadyAt(*close_at_ns) < *wake)) wake = SteadyAt(*close_at_ns);
    }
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
    if (event.type == SilentEvent()) {
      if (audio_ && !Paused()) audio_->PauseIfSilent(SteadyNowNs());
      return;
    }
    if (event.type == SpeechEvent()) {
      ReportNoSpeech();
      return;
    }
    switch (event.type) {
      case SDL_QUIT:
        Close();
      case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window.event);
        break;
      case SDL_KEYDOWN:
        cursor_.Hide();
        HandleKeyDown(machine, event.key.keysym);
        break;
      case SDL_MOUSEMOTION:
        cursor_.Moved();
        break;
      case SDL_TEXTINPUT:
        if (finishing_) {
          key_after_end_ = true;
          break;
        }
        for (Key key : KeysFromText(event.text.text)) TypeKey(machine, key);
        break;
      default:
        break;
    }
  }

  void HandleWindowEvent(uint8_t what) {
    switch (what) {
      case SDL_WINDOWEVENT_CLOSE:
        Close();
      case SDL_WINDOWEVENT_MINIMIZED:
        Pause(PauseEvent::kMinimised);
        break;
      case SDL_WINDOWEVENT_RESTORED:
        Pause(PauseEvent::kRestored);
        display_->Invalidate();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        Pause(PauseEvent::kFocusLost);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        Pause(PauseEvent::kFocusGained);
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        display_->Invalidate();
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

  // The window's own keys (Alt+Enter, Ctrl+F5, Pause, the volume keys) never reach the game.
  void HandleKeyDown(Machine& machine, const SDL_Keysym& keysym) {
    if (HandleWindowKey(machine, keysym)) return;
    std::optional<Key> key = KeyFromKeyDown(keysym.sym, keysym.mod);
    if (finishing_) {
      if (key) key_after_end_ = true;
      return;
    }
    if (key) TypeKey(machine, *key);
  }

  bool HandleWindowKey(Machine& machine, const SDL_Keysym& keysym) {
    bool alt = keysym.mod & KMOD_ALT;
    bool ctrl = keysym.mod & KMOD_CTRL;
    WindowSettings kept = settings_.Kept();
    if (alt && (keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER)) {
      display_->ToggleFullscreen();
      kept.fullscreen = display_->Fullscreen();
      settings_.Keep(kept);
    } else if (ctrl && keysym.sym == SDLK_s) {
      display_->SetScaler(NextScaler(display_->CurrentScaler()));
      display_->Title().Note("scaler " + std::string(ScalerName(display_->CurrentScaler())),
                             SteadyClock::now());
      kept.scaler = display_->CurrentScaler();
      settings_.Keep(kept);
    } else if (ctrl && keysym.sym == SDLK_F5) {
      SaveScreenshot(machine);
    } else if (keysym.sym == SDLK_PAUSE && !ctrl) {
      Pause(PauseEvent::kPauseKey);
    } else if (ctrl && (keysym.sym == SDLK_UP || keysym.sym == SDLK_DOWN)) {
      int step = keysym.sym == SDLK_UP ? kVolumeStep : -kVolumeStep;
      volume_percent_ = std::clamp(volume_percent_ + step, 0, 100);
      muted_ = false;
      ApplyVolume();
      kept.volume_percent = volume_percent_;
      kept.muted = false;
      settings_.Keep(kept);
    } else if (ctrl && keysym.sym == SDLK_m) {
      muted_ = !muted_;
      ApplyVolume();
      kept.muted = muted_;
      settings_.Keep(kept);
    } else {
      return false;
    }
    return true;
  }

  void ApplyVolume() {
    std::string note = !audio_  ? "no sound device"
                       : muted_ ? "sound off"
                                : "volume " + std::to_string(volume_percent_) + "%";
    if (audio_) audio_->SetVolume(muted_ ? 0 : volume_percent_);
    display_->Title().Note(note, SteadyClock::now());
  }

  // The path is told once on standard error and for a while in the title, where a player who
  // started the game from a menu sees it.
  void SaveScreenshot(Machine& machine) {
    std::string path, error;
    if (display_->SaveScreenshot(machine, screenshot_folder_, path, error)) {
      std::fprintf(stderr, "zirkopan: saved %s\n", ShownName(path).c_str());
      display_->Title().Note("saved " + path, SteadyClock::now());
    } else {
      std::fprintf(stderr, "zirkopan: no screenshot: %s\n", ShownName(error).c_str());
      display_->Title().Note("no screenshot, see the terminal", SteadyClock::now());
    }
  }

  // A key for the game: from the keyboard, unless a replay plays the keys or the game is paused.
  void TypeKey(Machine& machine, Key key) {
    if (Paused() || Replaying()) return;
    if (machine.keys.Push(key)) received_.push_back(key);
  }

  void DeliverReplayUpTo(Machine& machine, uint64_t time_ms) {
    if (!replay_) return;
    std::size_t before = machine.keys.Size();
    replay_->DeliverUpTo(machine, time_ms);
    // The keys that found room in the buffer are its newest.
    for (std::size_t i = before; i < machine.keys.Size(); ++i) {
      received_.push_back(machine.keys.At(i));
    }
    if (!Replaying()) ShowState();
  }

  // The keys the game received in this call are written at the time the headless host would
  // hand them over in the same call: the call's deadline, or its time.
  void RecordKeys(uint64_t time_ms) {
    if (received_.empty()) return;
    if (recorder_ && !recorder_->Record(time_ms, received_)) FailRecording();
    received_.clear();
  }

  [[noreturn]] void FailRecording() { throw ProgramEnd{1, recorder_->Failure()}; }

  std::unique_ptr<WindowDisplay> display_;
  WindowCursor cursor_;
  std::unique_ptr<SpeakerAudio> audio_;
  std::unique_ptr<WindowSpeech> speech_;  // with --speak
  bool speech_trouble_told_ = false;
  std::unique_ptr<KeyRecorder> recorder_;
  SettingsFile settings_;
  std::optional<ScriptCursor> replay_;
  std::vector<Key> received_;  // keys that entered the buffer in the current call
  WallPacer pacer_;
  bool clock_started_ = false;
  bool audio_tried_ = false;
  bool closed_ = false;
  bool finishing_ = false;
  bool key_after_end_ = false;
  PauseState pause_;
  std::string screenshot_folder_;
  int volume_percent_;
  bool keep_running_;  // losing the focus does not pause
  bool muted_;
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

// What the display libraries wrote while SDL looked for a display, after the program's own line:
// it can tell why (a display that refused the connection).
std::string AsTheLibrariesSaid(const std::string& said) {
  std::string lines;
  std::size_t start = 0;
  while (start < said.size()) {
    std::size_t end = said.find('\n', start);
    if (end == std::string::npos) end = said.size();
    if (end > start)
      lines += "\nzirkopan: (the display libraries said) " + said.substr(start, end - start);
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::unique_ptr<Host> MakeWindowHost(const WindowOptions& options, std::string& error) {
  // The record is refused before any window shows; one left without a window is removed.
  std::unique_ptr<KeyRecorder> recorder;
  if (!options.record_path.empty()) {
    recorder = KeyRecorder::Open(options.record_path, options.replay_path, error);
    if (!recorder) return nullptr;
  }
  HeldStderr held;
  bool initialised = false;
  {
    VideoStartEnvironment video_start;
    initialised = SDL_Init(SDL_INIT_VIDEO) == 0;
  }
  const std::string reason = !initialised        ? SDL_GetError()
                             : !OnARealDisplay() ? "DISPLAY or WAYLAND_DISPLAY not usable"
                                                 : "";
  const std::string said = held.Release();
  if (!reason.empty()) {
    if (initialised) SDL_Quit();
    error = NoDisplay(reason) + AsTheLibrariesSaid(said);
    return nullptr;
  }
  std::fputs(said.c_str(), stderr);  // on a display, as it was said
  if (std::string(SDL_GetCurrentVideoDriver()) == "x11") ReportDisplayFailuresInOneLine();
  CatchTerminationSignals();
  // The settings kept from the last run, where the command line gives none.
  SettingsFile settings = SettingsFile::Load(SettingsPath());
  WindowOptions starting = options;
  const WindowSettings& kept = settings.Kept();
  starting.fullscreen = options.fullscreen || kept.fullscreen;
  if (!options.scaler_given) starting.scaler = kept.scaler;
  if (!options.volume_given) starting.volume_percent = kept.volume_percent;
  const bool muted = !options.volume_given && kept.muted;
  std::unique_ptr<WindowDisplay> display = WindowDisplay::Open(starting, error);
  if (!display) {
    SDL_Quit();
    return nullptr;
  }
  // The game has no use for the mouse or for key releases: they need not wake the host. (The
  // cursor listens to motion while it is hidden.)
  for (uint32_t type :
       {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_KEYUP}) {
    SDL_EventState(type, SDL_IGNORE);
  }
  return std::make_unique<WindowHost>(starting, muted, std::move(settings), std::move(display),
                                      std::move(recorder));
}

}  // namespace pc
