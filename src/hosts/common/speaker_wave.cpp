// Renders the PC speaker's square wave into 16-bit samples, for the window's audio callback and
// for WAV files of a headless run.
#include "hosts/common/speaker_wave.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "hosts/common/output_file.h"

namespace pc {

namespace {

constexpr double kFullVolumeAmplitude = 10000;  // about a third of full scale: gentle at 100 %
constexpr int kRampsPerSecond = 3000;           // fade of a third of a millisecond
constexpr double kLargestDivisor = 65536;       // a divisor of 0 counts 65536 on the PC's timer
constexpr std::size_t kWavHeaderBytes = 44;
constexpr std::size_t kChunkSamples = 4096;

// The integral of a square wave of period 1 (+1 in the first half, -1 in the second) from 0 to
// x: a triangle. Differences of it average the wave over a sample, which softens aliasing.
double SquareIntegral(double x) {
  const double fraction = x - std::floor(x);
  return fraction < 0.5 ? fraction : 1 - fraction;
}

void PutLittleEndian(std::array<char, kWavHeaderBytes>& header, std::size_t at, uint32_t value,
                     int bytes) {
  for (int i = 0; i < bytes; ++i) header[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutText(std::array<char, kWavHeaderBytes>& header, std::size_t at, const char* text) {
  for (int i = 0; i < 4; ++i) header[at + i] = text[i];
}

std::array<char, kWavHeaderBytes> WavHeader(int sample_rate_hz, uint32_t data_bytes) {
  std::array<char, kWavHeaderBytes> header{};
  PutText(header, 0, "RIFF");
  PutLittleEndian(header, 4, data_bytes + 36, 4);
  PutText(header, 8, "WAVE");
  PutText(header, 12, "fmt ");
  PutLittleEndian(header, 16, 16, 4);  // format block size
  PutLittleEndian(header, 20, 1, 2);   // PCM
  PutLittleEndian(header, 22, 1, 2);   // mono
  PutLittleEndian(header, 24, static_cast<uint32_t>(sample_rate_hz), 4);
  PutLittleEndian(header, 28, static_cast<uint32_t>(sample_rate_hz) * 2, 4);  // bytes a second
  PutLittleEndian(header, 32, 2, 2);   // bytes a sample frame
  PutLittleEndian(header, 34, 16, 2);  // bits a sample
  PutText(header, 36, "data");
  PutLittleEndian(header, 40, data_bytes, 4);
  return header;
}

// Renders count samples of wave into out, little-endian, in chunks.
void RenderToFile(SpeakerWave& wave, uint64_t count, OutputFile& out) {
  std::array<int16_t, kChunkSamples> samples{};
  std::array<char, kChunkSamples * 2> bytes{};
  while (count > 0 && !out.failed()) {
    const std::size_t now = static_cast<std::size_t>(std::min<uint64_t>(count, kChunkSamples));
    wave.Render(samples.data(), now);
    for (std::size_t i = 0; i < now; ++i) {
      const auto value = static_cast<uint16_t>(samples[i]);
      bytes[2 * i] = static_cast<char>(value & 0xFF);
      bytes[2 * i + 1] = static_cast<char>(value >> 8);
    }
    out.Write(std::string_view(bytes.data(), 2 * now));
    count -= now;
  }
}

}  // namespace

double SpeakerToneHz(uint16_t freq_hz) {
  if (freq_hz == 0) return 0;
  const double divisor = std::clamp(std::round(kTimerClockHz / freq_hz), 1.0, kLargestDivisor);
  return kTimerClockHz / divisor;
}

SpeakerWave::SpeakerWave(int sample_rate_hz, int volume_percent)
    : sample_rate_hz_(std::max(sample_rate_hz, 1)),
      ramp_step_(std::min(1.0, static_cast<double>(kRampsPerSecond) / sample_rate_hz_)) {
  SetVolume(volume_percent);
}

void SpeakerWave::SetVolume(int volume_percent) {
  amplitude_ = static_cast<int>(kFullVolumeAmplitude * std::clamp(volume_percent, 0, 100) / 100);
}

void SpeakerWave::SetFrequency(uint16_t freq_hz) {
  const double tone_hz = SpeakerToneHz(freq_hz);
  if (tone_hz == 0 || tone_hz > sample_rate_hz_ / 2.0) {
    target_level_ = 0;  // the old tone fades out at its own pitch
    return;
  }
  step_ = tone_hz / sample_rate_hz_;
  target_level_ = 1;
}

void SpeakerWave::Render(int16_t* samples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (level_ < target_level_) {
      level_ = std::min(target_level_, level_ + ramp_step_);
    } else if (level_ > target_level_) {
      level_ = std::max(target_level_, level_ - ramp_step_);
    }
    double value = 0;
    if (level_ > 0 && step_ > 0) {
      value = (SquareIntegral(phase_ + step_) - SquareIntegral(phase_)) / step_;
    }
    samples[i] = static_cast<int16_t>(std::lround(value * level_ * amplitude_));
    phase_ += step_;
    phase_ -= std::floor(phase_);
  }
}

WavRecorder::WavRecorder(const std::string& path, int sample_rate_hz, int volume_percent)
    : out_(std::make_unique<OutputFile>(path)),
      wave_(sample_rate_hz, volume_percent),
      rate_hz_(static_cast<uint64_t>(std::max(sample_rate_hz, 1))) {
  const auto header = WavHeader(static_cast<int>(rate_hz_), 0);  // sizes come at the end
  out_->Write(std::string_view(header.data(), header.size()));
}

WavRecorder::~WavRecorder() = default;

// A WAV counts its bytes in 32 bits: a run too long for that renders nothing more.
void WavRecorder::RenderTo(uint64_t time_ms) {
  const uint64_t target = time_ms * rate_hz_ / 1000;
  if (target <= rendered_ || too_long_) return;
  if (target * 2 > UINT32_MAX - 36) {
    too_long_ = true;
    return;
  }
  RenderToFile(wave_, target - rendered_, *out_);
  rendered_ = target;
}

void WavRecorder::Change(uint64_t time_ms, uint16_t freq_hz) {
  RenderTo(time_ms);
  wave_.SetFrequency(freq_hz);
}

bool WavRecorder::Finish(uint64_t end_ms, std::string& error) {
  RenderTo(end_ms);
  if (too_long_) {
    error = "the run is too long for a WAV file: " + out_->path();
    out_.reset();  // removes what was written
    return false;
  }
  const auto header = WavHeader(static_cast<int>(rate_hz_), static_cast<uint32_t>(rendered_ * 2));
  out_->WriteAt(0, std::string_view(header.data(), header.size()));
  if (out_->Commit()) return true;
  error = out_->error();
  return false;
}

bool WriteSpeakerWav(const std::vector<SpeakerEvent>& events, uint64_t end_ms,
                     const std::string& path, int sample_rate_hz, int volume_percent,
                     std::string& error) {
  WavRecorder wav(path, sample_rate_hz, volume_percent);
  for (const SpeakerEvent& event : events) {
    if (event.time_ms > end_ms) break;
    wav.Change(event.time_ms, event.freq_hz);
  }
  return wav.Finish(end_ms, error);
}

}  // namespace pc
