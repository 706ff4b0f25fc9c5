// The game's three tunes: their notes, their lengths as the settings left behind by earlier tunes
// shape them, and the keyboard while they play.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pc/host.h"
#include "sound/music.h"
#include "sound/sound_test_helpers.h"
#include "sound/tunes.h"
#include "support/test_support.h"

namespace {

using soundtest::Tone;

class TunesTest : public ::testing::Test {
 protected:
  TunesTest() : pc_(std::make_unique<test::Headless>()) { InitMusic(); }

  void TypeKeys(std::string_view script) { pc_ = std::make_unique<test::Headless>(script); }

  // Plays tune and returns its tones, timed from the tune's start.
  std::vector<Tone> PlayAndListen(void (*tune)()) {
    const std::size_t first_event = pc_->host().SpeakerEvents().size();
    start_ms_ = pc_->now_ms();
    tune();
    const auto& all = pc_->host().SpeakerEvents();
    std::vector<pc::SpeakerEvent> events(all.begin() + static_cast<std::ptrdiff_t>(first_event),
                                         all.end());
    for (pc::SpeakerEvent& event : events) event.time_ms -= start_ms_;
    return soundtest::Tones(soundtest::SpeakerChanges(events), LastTuneMs());
  }
  uint64_t LastTuneMs() const { return pc_->now_ms() - start_ms_; }

  std::unique_ptr<test::Headless> pc_;
  uint64_t start_ms_ = 0;
};

// The solved-word tune's notes as frequency and length (16 or 8) at length 16 and tempo 200,
// where a sixteenth lasts 75 ms and sounds for 66, an eighth 150 and 131.
std::vector<Tone> SolvedTuneTones(uint16_t first_b_hz) {
  struct Note {
    uint16_t freq_hz;
    int length;
  };
  const uint16_t b = first_b_hz;
  const Note notes[] = {{b, 16},   {b, 16},   {b, 8},   {b, 16},   {b, 16},   {b, 8},    {b, 16},
                        {b, 16},   {659, 8},  {740, 8}, {831, 8},  {494, 16}, {494, 16}, {494, 8},
                        {494, 16}, {494, 16}, {494, 8}, {494, 16}, {494, 16}, {831, 8},  {880, 8}};
  std::vector<Tone> tones;
  uint64_t at_ms = 0;
  for (const Note& note : notes) {
    tones.push_back({at_ms, note.length == 16 ? 66u : 131u, note.freq_hz});
    at_ms += note.length == 16 ? 75 : 150;
  }
  return tones;
}

void ExpectTones(const std::vector<Tone>& actual, const std::vector<Tone>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].start_ms, expected[i].start_ms) << "note " << i;
    EXPECT_EQ(actual[i].sounding_ms, expected[i].sounding_ms) << "note " << i;
    EXPECT_EQ(actual[i].freq_hz, expected[i].freq_hz) << "note " << i;
  }
}

TEST_F(TunesTest, TheFirstSolvedTuneStartsOnB494AndLaterOnesAnOctaveUp) {
  ExpectTones(PlayAndListen(SolvedTune), SolvedTuneTones(494));
  EXPECT_EQ(LastTuneMs(), 2250u);
  EXPECT_EQ(Octave, 4);
  EXPECT_EQ(DefaultLength, 16);
  EXPECT_EQ(Tempo, 200);
  EXPECT_EQ(Articulation, 7);
  ExpectTones(PlayAndListen(SolvedTune), SolvedTuneTones(988));
  EXPECT_EQ(LastTuneMs(), 2250u);
}

// The pitches of the tunes' notes, in order, from the octave the tune starts in.
const std::vector<uint16_t> kSolvedFromOctave3Hz = {494, 494, 494, 494, 494, 494, 494,
                                                    494, 659, 740, 831, 494, 494, 494,
                                                    494, 494, 494, 494, 494, 831, 880};
const std::vector<uint16_t> kSolvedFromOctave4Hz = {988, 988, 988, 988, 988, 988, 988,
                                                    988, 659, 740, 831, 494, 494, 494,
                                                    494, 494, 494, 494, 494, 831, 880};
// The chromatic run from E to B and the C in the octave inherited, then the same in both.
const std::vector<uint16_t> kVictoryRunFromOctave4Hz = {659, 698, 740, 784, 831,
                                                        880, 932, 988, 523};
const std::vector<uint16_t> kVictoryRunFromOctave3Hz = {330, 349, 370, 392, 415,
                                                        440, 466, 494, 262};
const std::vector<uint16_t> kVictoryRestHz = {
    554, 622, 659, 622, 740, 622, 659, 622, 740, 622, 659,       // C# D# E, the figure twice
    622, 740, 622, 659, 622, 740, 622, 659, 622, 740, 622, 659,  // the figure five times
    622, 740, 622, 659, 622, 740, 622, 659,                      //
    622, 740, 622, 659, 659, 330, 659, 330, 659, 330, 659,       // once more; E leaping
    494, 247, 494, 247, 494, 247, 494,                           // B leaping
    415, 208, 415, 208, 415, 208, 392,                           // G# leaping, ending on G
    330, 165, 330, 165, 330, 165, 330, 330, 330, 330};           // E leaping, three E's
const std::vector<uint16_t> kClosingHz = {330, 247, 330, 247, 415, 330, 494, 415, 659, 659,
                                          659, 659, 659, 659, 659, 659, 659, 659, 165, 165};

std::vector<uint16_t> Joined(std::vector<uint16_t> first, const std::vector<uint16_t>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// A tune after the tunes played before it in the run: its length and its notes' pitches.
struct TuneCase {
  const char* name;
  std::vector<void (*)()> before;
  void (*tune)();
  uint64_t duration_ms;
  std::vector<uint16_t> pitches_hz;
};

void PrintTo(const TuneCase& c, std::ostream* out) {
  *out << c.name;
}

class TuneLengthTest : public TunesTest, public ::testing::WithParamInterface<TuneCase> {};

TEST_P(TuneLengthTest, LastsAsTheInheritedSettingsMakeItWithItsPitches) {
  const TuneCase& c = GetParam();
  for (auto* tune : c.before) tune();
  std::vector<uint16_t> pitches_hz;
  for (const Tone& tone : PlayAndListen(c.tune)) pitches_hz.push_back(tone.freq_hz);
  EXPECT_EQ(pitches_hz, c.pitches_hz);
  EXPECT_EQ(LastTuneMs(), c.duration_ms);
  EXPECT_EQ(pc_->machine().speaker_hz, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tunes, TuneLengthTest,
    ::testing::Values(
        TuneCase{"SolvedFirst", {}, SolvedTune, 2250, kSolvedFromOctave3Hz},
        TuneCase{"SolvedAgain", {SolvedTune, SolvedTune}, SolvedTune, 2250, kSolvedFromOctave4Hz},
        TuneCase{"VictoryAfterSolved",
                 {SolvedTune},
                 VictoryTune,
                 6075,
                 Joined(kVictoryRunFromOctave4Hz, kVictoryRestHz)},
        TuneCase{"VictoryWithSoundOff",
                 {},
                 VictoryTune,
                 36000,
                 Joined(kVictoryRunFromOctave3Hz, kVictoryRestHz)},
        TuneCase{"ClosingAfterSolved", {SolvedTune}, ClosingTune, 4170, kClosingHz},
        TuneCase{"ClosingFirst", {}, ClosingTune, 8460, kClosingHz},
        TuneCase{"ClosingAfterArrival", {SolvedTune, VictoryTune}, ClosingTune, 4170, kClosingHz}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TunesTest, VictoryTuneEndsInOctave3) {
  SolvedTune();
  VictoryTune();
  EXPECT_EQ(Octave, 3);
}

TEST_F(TunesTest, KeysTypedDuringATuneAreConsumed) {
  TypeKeys("@100 a\n@500 bc\n@2000 d");
  SolvedTune();
  EXPECT_TRUE(pc_->machine().keys.Empty());
}

TEST_F(TunesTest, CtrlCEndsTheProgramAfterTheNoteItArrivesIn) {
  const std::vector<Tone> tones = PlayAndListen(SolvedTune);
  uint64_t note_end_ms = LastTuneMs();  // the first note end at or after 1000 ms
  for (std::size_t i = 1; i < tones.size(); ++i) {
    if (tones[i].start_ms >= 1000) {
      note_end_ms = tones[i].start_ms;
      break;
    }
  }
  TypeKeys("@1000 <CTRL-C>");
  InitMusic();
  try {
    SolvedTune();
    FAIL() << "Ctrl-C must end the program";
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, 0);
  }
  EXPECT_EQ(pc_->now_ms(), note_end_ms);
  EXPECT_EQ(pc_->machine().speaker_hz, 0);
}

}  // namespace
