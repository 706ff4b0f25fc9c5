// The speaker's square wave and its WAV files: pitch from the timer's divisor, silence, tones the
// sample rate cannot carry, fades without clicks, volume, and the solved-word tune as heard.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/common/speaker_wave.h"
#include "sound/music.h"
#include "sound/sound_test_helpers.h"
#include "sound/tunes.h"
#include "support/test_support.h"

namespace {

using soundtest::MeasureHz;
using soundtest::PeakOf;
using soundtest::RenderSamples;

// Rendered samples are measured rather than compared with stored ones: a test sets a frequency on
// a SpeakerWave, renders a stretch, and checks its pitch with MeasureHz or its loudness with
// PeakOf. For WAV files, speaker events are written out and ReadWav brings the bytes back for the
// same measurements. A wave carries its phase and fade from one render to the next, so the order
// of SetFrequency and render calls matters. At this rate one millisecond is 48 samples.
constexpr int kRateHz = 48000;

TEST(SpeakerToneTest, FollowsTheTimersWholeDivisor) {
  // 1193182 / 262 is 4554.13 and 1193182 / 6645 is 179.56, so the divisor is rounded to the
  // nearest whole number, not cut off. For 1 Hz it is held at 65536, about 18.2 Hz.
  EXPECT_DOUBLE_EQ(pc::SpeakerToneHz(262), 1193182.0 / 4554);
  EXPECT_DOUBLE_EQ(pc::SpeakerToneHz(6645), 1193182.0 / 180);
  EXPECT_DOUBLE_EQ(pc::SpeakerToneHz(0), 0);
  EXPECT_DOUBLE_EQ(pc::SpeakerToneHz(1), 1193182.0 / 65536);  // the slowest the timer counts
}

TEST(SpeakerWaveTest, A262HzToneCrossesZero262TimesASecond) {
  pc::SpeakerWave wave(kRateHz, 50);
  wave.SetFrequency(262);
  const auto samples = RenderSamples(wave, kRateHz);
  EXPECT_NEAR(MeasureHz(samples, 0, samples.size(), kRateHz), 262.007, 0.05);
}

TEST(SpeakerWaveTest, AToneChangeTakesEffectAtTheNextSample) {
  pc::SpeakerWave wave(kRateHz, 50);
  wave.SetFrequency(262);
  // One cycle lasts about 183 samples, so 950 samples end some 34 samples into the sixth cycle,
  // within its first half.
  auto samples = RenderSamples(wave, 950);  // stops in the middle of a half-wave
  wave.SetFrequency(1000);
  const auto after = RenderSamples(wave, 480);  // 10 ms
  EXPECT_NEAR(MeasureHz(after, 0, after.size(), kRateHz), 1000, 5);
  // The phase runs on: the first new sample continues the old half-wave's sign and size.
  EXPECT_EQ(after[0] > 0, samples.back() > 0);
  // A jump to the opposite half-wave at full level would differ by about twice the peak.
  EXPECT_LT(std::abs(after[0] - samples.back()), PeakOf(samples, 0, samples.size()));
}

TEST(SpeakerWaveTest, SilenceIsSilentAfterAShortFade) {
  pc::SpeakerWave wave(kRateHz, 100);
  EXPECT_EQ(PeakOf(RenderSamples(wave, 4800), 0, 4800), 0) << "silent before any tone";
  wave.SetFrequency(262);
  const auto tone = RenderSamples(wave, 4567);  // stops mid-cycle
  wave.SetFrequency(0);
  const auto fade = RenderSamples(wave, 48);  // 1 ms
  const auto silence = RenderSamples(wave, 4800);
  EXPECT_EQ(PeakOf(silence, 0, silence.size()), 0);
  // No click: the wave starts and stops over a few samples, not in one step.
  const int peak = PeakOf(tone, 0, tone.size());
  EXPECT_GT(peak, 0);
  EXPECT_LT(std::abs(tone[0]), peak / 4);
  EXPECT_EQ(PeakOf(tone, 48, 96), peak) << "full level within a millisecond";
  EXPECT_LT(std::abs(fade[0] - tone.back()), peak / 4);
  EXPECT_EQ(fade.back(), 0);
}

TEST(SpeakerWaveTest, TonesAboveHalfTheSampleRateAreSilent) {
  // The limit at this rate is 24000 Hz. Rounding the divisor turns 24500 into about 24351, which
  // is still above it.
  for (uint16_t freq_hz : {24500, 30000, 65535}) {
    pc::SpeakerWave wave(kRateHz, 100);
    wave.SetFrequency(freq_hz);
    EXPECT_EQ(PeakOf(RenderSamples(wave, 4800), 0, 4800), 0) << freq_hz;
  }
  // Half of 44100 is 22050, just below the 22096 Hz that the timer makes of 22100.
  pc::SpeakerWave wave(44100, 100);
  wave.SetFrequency(22100);  // carried at 48 kHz, not at 44.1 kHz
  EXPECT_EQ(PeakOf(RenderSamples(wave, 4410), 0, 4410), 0);
  pc::SpeakerWave high(kRateHz, 100);
  high.SetFrequency(22100);
  EXPECT_GT(PeakOf(RenderSamples(high, 4800), 0, 4800), 0);
}

TEST(SpeakerWaveTest, VolumeScalesAGentleLevel) {
  auto peak_at = [](int volume_percent) {
    pc::SpeakerWave wave(kRateHz, volume_percent);
    wave.SetFrequency(440);
    return PeakOf(RenderSamples(wave, 4800), 0, 4800);
  };
  const int full = peak_at(100);
  EXPECT_GT(full, 4000);
  EXPECT_LT(full, 16384) << "at most half of full scale";
  EXPECT_NEAR(peak_at(50), full / 2, 2);
  EXPECT_EQ(peak_at(0), 0);
  EXPECT_EQ(peak_at(150), full);
}

// A WAV file read back: its 44-byte header and its samples.
struct WavFile {
  std::string header;
  std::vector<int16_t> samples;
};

// Splits the file at byte 44 without checking the header. A file that cannot be opened gives an
// empty header and no samples, and an odd last byte is dropped because a sample needs two.
WavFile ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WavFile wav;
  wav.header = bytes.substr(0, 44);
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
    // Each byte goes through uint8_t first, since a negative char would spread its sign over the
    // high byte.
    wav.samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                               (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  }
  return wav;
}

// Starts at the highest byte and shifts it up as lower ones join: bytes 80 BB 00 00 give 0xBB80,
// or 48000. The caller must keep at + count within the string and count at 4 or less.
uint32_t LittleEndianAt(const std::string& bytes, std::size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

TEST(SpeakerWavTest, WritesAMono16BitPcmFileOfTheRun) {
  test::TempDir dir;
  const std::string path = dir.path() + "/speaker.wav";
  std::string error;
  // The run ends at 1000 ms, so the event at 2000 must not lengthen the file beyond one second.
  ASSERT_TRUE(
      pc::WriteSpeakerWav({{0, 262}, {500, 0}, {2000, 440}}, 1000, path, kRateHz, 30, error))
      << error;
  const WavFile wav = ReadWav(path);
  EXPECT_EQ(wav.header.substr(0, 4), "RIFF");
  // The RIFF size leaves out the file's first 8 bytes: 44 - 8 = 36, plus two bytes for each
  // sample.
  EXPECT_EQ(LittleEndianAt(wav.header, 4, 4), 36u + 2 * kRateHz);
  EXPECT_EQ(wav.header.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(LittleEndianAt(wav.header, 20, 2), 1u);  // PCM
  EXPECT_EQ(LittleEndianAt(wav.header, 22, 2), 1u);  // mono
  EXPECT_EQ(LittleEndianAt(wav.header, 24, 4), static_cast<uint32_t>(kRateHz));
  EXPECT_EQ(LittleEndianAt(wav.header, 34, 2), 16u);
  EXPECT_EQ(wav.header.substr(36, 4), "data");
  EXPECT_EQ(LittleEndianAt(wav.header, 40, 4), 2u * kRateHz);
  ASSERT_EQ(wav.samples.size(), static_cast<std::size_t>(kRateHz));
  EXPECT_NEAR(MeasureHz(wav.samples, 0, kRateHz / 2, kRateHz), 262, 0.5);
  EXPECT_EQ(PeakOf(wav.samples, kRateHz / 2 + 48, kRateHz), 0) << "silent after 500 ms";
}

TEST(SpeakerWavTest, ReportsAFileItCannotWrite) {
  std::string error;
  EXPECT_FALSE(pc::WriteSpeakerWav({}, 100, "/nonexistent-folder/x.wav", kRateHz, 30, error));
  EXPECT_NE(error.find("/nonexistent-folder/x.wav"), std::string::npos);
}

TEST(SpeakerWavTest, TheSolvedTuneSoundsItsNotesAtTheirTimes) {
  test::Headless pc;
  InitMusic();
  SolvedTune();
  const auto changes = soundtest::SpeakerChanges(pc.host().SpeakerEvents());
  const auto tones = soundtest::Tones(changes, pc.now_ms());
  ASSERT_EQ(tones.size(), 21u);
  test::TempDir dir;
  const std::string path = dir.path() + "/solved.wav";
  std::string error;
  ASSERT_TRUE(pc::WriteSpeakerWav(pc.host().SpeakerEvents(), pc.now_ms(), path, kRateHz, 30, error))
      << error;
  const WavFile wav = ReadWav(path);
  // The run lasts 2250 ms, which at 48 samples each makes 108000.
  ASSERT_EQ(wav.samples.size(), static_cast<std::size_t>(2250 * kRateHz / 1000));
  const std::size_t per_ms = kRateHz / 1000;
  for (std::size_t i = 0; i < tones.size(); ++i) {
    const std::size_t begin = tones[i].start_ms * per_ms;
    const std::size_t end = begin + tones[i].sounding_ms * per_ms;
    // Only the sounding part of a note is measured, to within one percent of its pitch, such as
    // 4.4 Hz at 440.
    EXPECT_NEAR(MeasureHz(wav.samples, begin, end, kRateHz), tones[i].freq_hz,
                tones[i].freq_hz * 0.01)
        << "note " << i;
    // The silent rest of the note, past the fade.
    const uint64_t next_ms = i + 1 < tones.size() ? tones[i + 1].start_ms : pc.now_ms();
    // The last note has no successor, so its silence is checked up to the end of the run.
    EXPECT_EQ(PeakOf(wav.samples, end + per_ms, next_ms * per_ms), 0) << "note " << i;
  }
}

}  // namespace
