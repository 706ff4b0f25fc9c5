// The PC speaker as sound: a square wave at the frequency the timer's whole divisor gives, with a
// continuous phase, gentle volume and no clicks. The window's audio and the headless WAV share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

struct SpeakerEvent {
  uint64_t time_ms = 0;
  uint16_t freq_hz = 0;  // 0: silent
};

class SpeakerWave {
 public:
  SpeakerWave(int sample_rate_hz, int volume_percent);
  void SetFrequency(uint16_t freq_hz);  // takes effect at the next sample rendered
  void Render(int16_t* samples, std::size_t count);

 private:
  int sample_rate_hz_;
  int amplitude_;
  double step_ = 0;     // phase advance per sample, in cycles; 0 when silent
  double phase_ = 0;    // 0 .. 1
  double level_ = 0;    // smoothed output, so starts and stops do not click
  double target_level_ = 0;
};

// Renders events (time order) from 0 to end_ms as a mono 16-bit WAV file.
bool WriteSpeakerWav(const std::vector<SpeakerEvent>& events, uint64_t end_ms,
                     const std::string& path, int sample_rate_hz, int volume_percent,
                     std::string& error);

constexpr int kDefaultVolumePercent = 30;

}  // namespace pc
