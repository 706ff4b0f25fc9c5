// The window host's speaker sound on the real audio device (or the one SDL_AUDIODRIVER names):
// plays a run of quick tone changes, as the game's sweeps do, and reports the latency from a
// speaker change to its sample, the changes that came too late for their sample, and the longest
// gap between the device's callbacks (an underrun when above a buffer plus the slack).
//   window_sound [SECONDS] [CHANGE_EVERY_MS]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "hosts/sound_card/sound_card.h"

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 5;
  int change_every_ms = argc > 2 ? std::atoi(argv[2]) : 10;
  std::string error;
  std::unique_ptr<pc::SpeakerAudio> audio = pc::SpeakerAudio::Open(
      20, [] {}, error);
  if (!audio) {
    std::fprintf(stderr, "no audio device: %s\n", error.c_str());
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  Clock::time_point start = Clock::now();
  Clock::time_point next = start;
  int changes = 0;
  // Deadlines from the start, as the window host keeps them: the sweep of the title, 100 Hz up.
  while (next - start < std::chrono::duration<double>(seconds)) {
    std::this_thread::sleep_until(next);
    uint16_t freq_hz = changes % 2 == 0 ? static_cast<uint16_t>(100 + 10 * (changes / 2 % 78)) : 0;
    int64_t now_ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
            .count();
    audio->Change(now_ns, freq_hz);
    ++changes;
    next += std::chrono::milliseconds(change_every_ms);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  double elapsed_s = std::chrono::duration<double>(Clock::now() - start).count();
  double buffer_ms = 1000.0 * audio->BufferSamples() / pc::SpeakerAudio::kSampleRateHz;
  std::printf("audio driver: %s, %d-sample buffers (%.1f ms) at %d Hz\n",
              SDL_GetCurrentAudioDriver(), audio->BufferSamples(), buffer_ms,
              pc::SpeakerAudio::kSampleRateHz);
  std::printf("latency from a speaker change to its sample: %.1f ms (buffer plus %.1f ms)\n",
              audio->LatencyNs() / 1e6, pc::SpeakerAudio::kSlackNs / 1e6);
  std::printf(
      "changes: %d, over 1 ms late for their sample: %llu (the latest %.2f ms), dropped: %llu\n",
      changes, static_cast<unsigned long long>(audio->LateChanges()), audio->LatestNs() / 1e6,
      static_cast<unsigned long long>(audio->DroppedChanges()));
  std::printf("callbacks: %llu in %.2f s (%.0f expected), longest gap %.1f ms\n",
              static_cast<unsigned long long>(audio->Callbacks()), elapsed_s,
              elapsed_s * 1000 / buffer_ms, audio->LongestCallbackGapNs() / 1e6);
  audio.reset();
  SDL_Quit();
  return 0;
}
