// The window host's speaker: a single-producer, single-consumer ring of speaker changes, rendered
// by SDL's audio callback as the square wave of SpeakerWave, each change at the sample for its
// wall time plus a fixed latency, so tone lengths stay exact whatever the callback's timing.
#include "hosts/sound_card/sound_card.h"

#include <SDL.h>
#include <dlfcn.h>

#include <chrono>

#include "hosts/common/steady_ns.h"

namespace pc {
namespace {

// ALSA reports a machine without a sound card in a dozen lines of its own on standard error; the
// host says it once, so ALSA's messages are silenced (SDL opens the same library after this).
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaMessages() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  auto set_handler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set_handler != nullptr) set_handler(&IgnoreAlsaMessage);
  // The library stays loaded: its handler must outlive SDL's use of it.
}

}  // namespace

SpeakerAudio::SpeakerAudio(int volume_percent, std::function<void()> became_silent)
    : became_silent_(std::move(became_silent)),
      volume_percent_(volume_percent),
      wave_volume_percent_(volume_percent),
      wave_(kSampleRateHz, volume_percent) {}

std::unique_ptr<SpeakerAudio> SpeakerAudio::Open(int volume_percent,
                                                 std::function<void()> became_silent,
                                                 std::string& error) {
  SilenceAlsaMessages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SpeakerAudio> audio(new SpeakerAudio(volume_percent, std::move(became_silent)));
  if (!audio->OpenDevice(error)) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return audio;
}

bool SpeakerAudio::OpenDevice(std::string& error) {
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRateHz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = &SpeakerAudio::OnAudio;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // The device may pick its own buffer size; the rate and format are converted by SDL if need be.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    error = SDL_GetError();
    return false;
  }
  device_paused_ = true;  // SDL opens a device paused
  buffer_samples_ = obtained.samples;
  latency_ns_ = int64_t{obtained.samples} * 1'000'000'000 / kSampleRateHz + kSlackNs;
  return true;
}

SpeakerAudio::~SpeakerAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SpeakerAudio::Change(int64_t wall_ns, uint16_t freq_hz) {
  if (device_paused_) {
    if (freq_hz == 0) return;  // silent already
    std::string error;
    if (device_ == 0 && !OpenDevice(error)) return;  // the sound card went away: silent
    // The device starts over at its next buffer, which begins within the latency that every
    // change is scheduled with, so the tone keeps its start.
    device_paused_ = false;
    silent_.store(false, std::memory_order_relaxed);
    Restart();
  }
  std::size_t write = write_index_.load(std::memory_order_relaxed);
  if (write - read_index_.load(std::memory_order_acquire) >= kRingSize) {
    ++dropped_changes_;  // the audio thread has stalled for a very long time
    return;
  }
  ring_[write % kRingSize] = {wall_ns, freq_hz};
  write_index_.store(write + 1, std::memory_order_release);
}

void SpeakerAudio::PauseIfSilent(int64_t now_ns) {
  if (device_paused_ || !silent_.load(std::memory_order_acquire)) return;
  if (write_index_.load(std::memory_order_relaxed) != read_index_.load(std::memory_order_acquire)) {
    return;  // a change is still on its way
  }
  SDL_PauseAudioDevice(device_, 1);
  device_paused_ = true;
  close_at_ns_ = now_ns + kCloseAfterSilenceNs;
}

std::optional<int64_t> SpeakerAudio::CloseAtNs() const {
  if (!device_paused_ || device_ == 0) return std::nullopt;
  return close_at_ns_;
}

void SpeakerAudio::CloseIfIdle(int64_t now_ns) {
  if (!device_paused_ || device_ == 0 || now_ns < close_at_ns_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SpeakerAudio::Hold(bool held) {
  if (device_paused_) return;  // silent anyway
  if (held) {
    SDL_PauseAudioDevice(device_, 1);
  } else {
    Restart();
  }
}

void SpeakerAudio::Restart() {
  next_buffer_ns_ = 0;
  last_callback_ns_ = 0;
  SDL_PauseAudioDevice(device_, 0);
}

void SpeakerAudio::SetVolume(int volume_percent) {
  volume_percent_.store(volume_percent, std::memory_order_relaxed);
}

void SpeakerAudio::OnAudio(void* self, uint8_t* stream, int length_bytes) {
  static_cast<SpeakerAudio*>(self)->Fill(reinterpret_cast<int16_t*>(stream),
                                         static_cast<std::size_t>(length_bytes) / sizeof(int16_t));
}

// The device plays its buffers back to back, so each starts where the previous one ended, not
// when its callback happens to run. The clock follows a callback that comes early at once and
// one that comes late only by an eighth, so that scheduling jitter does not shift the sound and
// a device slower than the wall clock is still followed; after a stall it starts over.
int64_t SpeakerAudio::BufferStartNs(int64_t callback_ns, std::size_t count) {
  constexpr int64_t kStallNs = 50'000'000;
  int64_t predicted_ns = next_buffer_ns_;
  int64_t start_ns = callback_ns;
  if (predicted_ns != 0 && callback_ns > predicted_ns && callback_ns - predicted_ns < kStallNs) {
    start_ns = predicted_ns + (callback_ns - predicted_ns) / 8;
  }
  next_buffer_ns_ = start_ns + static_cast<int64_t>(count) * 1'000'000'000 / kSampleRateHz;
  return start_ns;
}

// A change is due at its wall time plus the latency, so a change made before this callback lands
// inside the buffer at its own sample.
void SpeakerAudio::Fill(int16_t* samples, std::size_t count) {
  callbacks_.fetch_add(1, std::memory_order_relaxed);
  int64_t callback_ns = SteadyNowNs();
  if (last_callback_ns_ != 0 &&
      callback_ns - last_callback_ns_ > longest_gap_ns_.load(std::memory_order_relaxed)) {
    longest_gap_ns_.store(callback_ns - last_callback_ns_, std::memory_order_relaxed);
  }
  last_callback_ns_ = callback_ns;
  int64_t buffer_start_ns = BufferStartNs(callback_ns, count);
  int volume_percent = volume_percent_.load(std::memory_order_relaxed);
  if (volume_percent != wave_volume_percent_) {
    wave_.SetVolume(volume_percent);
    wave_volume_percent_ = volume_percent;
  }
  std::size_t done = 0;
  std::size_t read = read_index_.load(std::memory_order_relaxed);
  while (done < count) {
    if (read == write_index_.load(std::memory_order_acquire)) break;
    const PendingChange& change = ring_[read % kRingSize];
    int64_t due_ns = change.wall_ns + latency_ns_ - buffer_start_ns;
    int64_t due_sample = due_ns <= 0 ? 0 : due_ns * kSampleRateHz / 1'000'000'000;
    if (due_sample >= static_cast<int64_t>(count)) break;
    if (due_ns < -kLateNs) late_changes_.fetch_add(1, std::memory_order_relaxed);
    if (-due_ns > latest_ns_.load(std::memory_order_relaxed)) {
      latest_ns_.store(-due_ns, std::memory_order_relaxed);
    }
    std::size_t until =
        due_sample > static_cast<int64_t>(done) ? static_cast<std::size_t>(due_sample) : done;
    wave_.Render(samples + done, until - done);
    done = until;
    wave_.SetFrequency(change.freq_hz);
    read_index_.store(++read, std::memory_order_release);
  }
  wave_.Render(samples + done, count - done);
  bool silent = wave_.Silent() && read == write_index_.load(std::memory_order_acquire);
  if (silent && !silent_.exchange(true, std::memory_order_release) && became_silent_) {
    became_silent_();
  }
  if (!silent) silent_.store(false, std::memory_order_relaxed);
}

}  // namespace pc
