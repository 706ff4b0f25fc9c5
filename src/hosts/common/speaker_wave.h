// The PC speaker as sound: a square wave at the frequency the timer's whole divisor gives, with a
// continuous phase, gentle volume and no clicks. The window's audio and the headless WAV share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pc {

class OutputFile;

struct SpeakerEvent {
  uint64_t time_ms = 0;
  uint16_t freq_hz = 0;  // 0: silent
};

// The clock that drives the PC's timer 2 and thus the speaker.
constexpr double kTimerClockHz = 1193182.0;

// The tone the speaker really gives for a request of freq_hz: the timer counts down a whole
// divisor (at most 65536), so the tone is the clock divided by the nearest whole divisor.
// 0 for 0 (silence).
double SpeakerToneHz(uint16_t freq_hz);

class SpeakerWave {
 public:
  SpeakerWave(int sample_rate_hz, int volume_percent);
  // Takes effect at the next sample rendered. 0, and tones the sample rate cannot carry (above
  // half of it), fade the wave out over a few samples; a new tone keeps the wave's phase.
  void SetFrequency(uint16_t freq_hz);
  void Render(int16_t* samples, std::size_t count);
  // Takes effect at the next sample; 0 is silent.
  void SetVolume(int volume_percent);
  // No tone sounds or fades: every further sample is 0 until the next tone.
  bool Silent() const { return level_ == 0 && target_level_ == 0; }

 private:
  int sample_rate_hz_;
  int amplitude_;
  double ramp_step_;  // level change per sample while fading in or out
  double step_ = 0;   // phase advance per sample, in cycles; kept while fading out
  double phase_ = 0;  // 0 .. 1
  double level_ = 0;  // smoothed output, so starts and stops do not click
  double target_level_ = 0;
};

// A mono 16-bit WAV of the speaker written as the run goes: each change renders the samples up
// to its time, so nothing but the wave's state is kept. The header's sizes are filled in by Finish.
class WavRecorder {
 public:
  WavRecorder(const std::string& path, int sample_rate_hz, int volume_percent);
  ~WavRecorder();
  // The speaker sounds freq_hz (0: silent) from time_ms on; times never go back.
  void Change(uint64_t time_ms, uint16_t freq_hz);
  // Renders up to end_ms and puts the file in place; false with error set when it failed.
  bool Finish(uint64_t end_ms, std::string& error);

 private:
  void RenderTo(uint64_t time_ms);

  std::unique_ptr<OutputFile> out_;
  SpeakerWave wave_;
  uint64_t rate_hz_;
  uint64_t rendered_ = 0;  // samples written
  bool too_long_ = false;
};

// Renders events (time order) from 0 to end_ms as a mono 16-bit WAV file.
bool WriteSpeakerWav(const std::vector<SpeakerEvent>& events, uint64_t end_ms,
                     const std::string& path, int sample_rate_hz, int volume_percent,
                     std::string& error);

constexpr int kDefaultVolumePercent = 30;
constexpr int kDefaultSampleRateHz = 48000;

}  // namespace pc
