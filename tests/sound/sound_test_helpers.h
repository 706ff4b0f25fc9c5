// Helpers for the sound tests: the speaker's changes as a headless run records them, the notes
// they make, and frequency measurement of rendered samples by their zero crossings.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "hosts/common/speaker_wave.h"

namespace soundtest {

// The speaker changed to freq_hz (0: silent) at time_ms.
struct SpeakerChange {
  uint64_t time_ms = 0;
  uint16_t freq_hz = 0;
  bool operator==(const SpeakerChange&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SpeakerChange& change) {
  return out << change.time_ms << "ms:" << change.freq_hz << "Hz";
}

// The events that really changed what the speaker sounds, starting from silence.
inline std::vector<SpeakerChange> SpeakerChanges(const std::vector<pc::SpeakerEvent>& events) {
  std::vector<SpeakerChange> changes;
  uint16_t sounding_hz = 0;
  for (const pc::SpeakerEvent& event : events) {
    if (event.freq_hz == sounding_hz) continue;
    sounding_hz = event.freq_hz;
    changes.push_back({event.time_ms, event.freq_hz});
  }
  return changes;
}

// One stretch of tone: from start_ms for sounding_ms at freq_hz.
struct Tone {
  uint64_t start_ms = 0;
  uint64_t sounding_ms = 0;
  uint16_t freq_hz = 0;
};

inline std::vector<Tone> Tones(const std::vector<SpeakerChange>& changes, uint64_t end_ms) {
  std::vector<Tone> tones;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (changes[i].freq_hz == 0) continue;
    const uint64_t until_ms = i + 1 < changes.size() ? changes[i + 1].time_ms : end_ms;
    tones.push_back({changes[i].time_ms, until_ms - changes[i].time_ms, changes[i].freq_hz});
  }
  return tones;
}

// The frequency of samples[begin, end) from the first to the last rising zero crossing, each
// placed between its two samples; 0 when fewer than two crossings lie in the stretch.
inline double MeasureHz(const std::vector<int16_t>& samples, std::size_t begin, std::size_t end,
                        int sample_rate_hz) {
  std::vector<double> crossings;
  for (std::size_t i = begin + 1; i < end && i < samples.size(); ++i) {
    const double before = samples[i - 1];
    const double after = samples[i];
    if (before < 0 && after >= 0) crossings.push_back(i - 1 + (-before) / (after - before));
  }
  if (crossings.size() < 2) return 0;
  const double span_samples = crossings.back() - crossings.front();
  return (crossings.size() - 1) * sample_rate_hz / span_samples;
}

inline int PeakOf(const std::vector<int16_t>& samples, std::size_t begin, std::size_t end) {
  int peak = 0;
  for (std::size_t i = begin; i < end && i < samples.size(); ++i) {
    peak = std::max(peak, samples[i] < 0 ? -int{samples[i]} : int{samples[i]});
  }
  return peak;
}

inline std::vector<int16_t> RenderSamples(pc::SpeakerWave& wave, std::size_t count) {
  std::vector<int16_t> samples(count);
  wave.Render(samples.data(), count);
  return samples;
}

}  // namespace soundtest
