// The music string player on the virtual clock: tones, lengths and silences of single strings,
// the settings' fallbacks and carry-over, the keyboard check after notes, and strings that must
// neither crash nor hang.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pc/crt.h"
#include "pc/host.h"
#include "sound/music.h"
#include "sound/sound_test_helpers.h"
#include "support/test_support.h"

namespace {

using soundtest::SpeakerChange;

class MusicTest : public ::testing::Test {
 protected:
  MusicTest() : pc_(std::make_unique<test::Headless>()) { InitMusic(); }

  // A fresh machine whose keyboard follows script.
  void TypeKeys(std::string_view script) { pc_ = std::make_unique<test::Headless>(script); }
  std::vector<SpeakerChange> Changes() const {
    return soundtest::SpeakerChanges(pc_->host().SpeakerEvents());
  }
  uint64_t NowMs() const { return pc_->now_ms(); }
  pc::Machine& Machine() { return pc_->machine(); }

  std::unique_ptr<test::Headless> pc_;
};

TEST(FrequencyTableTest, HoldsTheEqualTemperedScaleFromA27Point5) {
  InitMusic();
  EXPECT_EQ(FrequencyTable[1], 28);
  // Octave 3 as the strings count it: C to G from row 3, A and B from row 4; sharps 60 on.
  const int16_t octave3[] = {262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494};
  const int octave3_indices[] = {24, 84, 25, 85, 26, 27, 87, 28, 88, 29, 89, 30};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(FrequencyTable[octave3_indices[i]], octave3[i]) << i;
  // Octave 7: C 4186 up to G# 6645 (row 7); its A and B would lie in a row that does not exist.
  const int16_t octave7[] = {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645};
  const int octave7_indices[] = {52, 112, 53, 113, 54, 55, 115, 56, 116};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(FrequencyTable[octave7_indices[i]], octave7[i]) << i;
  EXPECT_EQ(FrequencyTable[7 * 4 + 3], 523);  // C of octave 4
  EXPECT_EQ(FrequencyTable[7 * 5 + 2], 988);  // B of octave 4
  EXPECT_EQ(FrequencyTable[7 * 0 + 3], 33);   // C of octave 0
  for (int index : {57, 58, 59, 60, 117, 118, 119, 120}) EXPECT_EQ(FrequencyTable[index], 0);
  for (int index = 1; index <= 56; ++index) {
    EXPECT_GT(FrequencyTable[index], 0) << index;
    EXPECT_GT(FrequencyTable[index + 60], FrequencyTable[index]) << index;
  }
}

// One string from the initial settings: the speaker's changes and the clock when it returns.
struct StringCase {
  const char* music;
  std::vector<SpeakerChange> changes;
  uint64_t end_ms;
};

void PrintTo(const StringCase& c, std::ostream* out) {
  *out << '"' << c.music << '"';
}

class PlayStringTest : public MusicTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(PlayStringTest, SoundsTheStringsTones) {
  const StringCase& c = GetParam();
  PlayString(c.music);
  EXPECT_EQ(Changes(), c.changes);
  EXPECT_EQ(NowMs(), c.end_ms);
  EXPECT_EQ(Machine().speaker_hz, 0) << "the speaker must be silent when the string returns";
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, PlayStringTest,
                         ::testing::Values(StringCase{"C", {{0, 262}, {438, 0}}, 500},
                                           StringCase{"MLC", {{0, 262}, {500, 0}}, 500},
                                           StringCase{"MSC", {{0, 262}, {375, 0}}, 500},
                                           StringCase{"C4.", {{0, 262}, {656, 0}}, 750},
                                           StringCase{"O4A8", {{0, 880}, {219, 0}}, 250},
                                           StringCase{"T200L16B", {{0, 494}, {66, 0}}, 75},
                                           StringCase{"C100", {{0, 262}, {18, 0}}, 20}));

INSTANTIATE_TEST_SUITE_P(
    Settings, PlayStringTest,
    ::testing::Values(
        StringCase{"", {}, 0},
        // B is no articulation letter: length 16 and tempo 200, articulation 7.
        StringCase{"mbl16t200c", {{0, 262}, {66, 0}}, 75},
        StringCase{"OC", {{0, 33}, {438, 0}}, 500}, StringCase{"O8C", {{0, 262}, {438, 0}}, 500},
        StringCase{"O5O8C", {{0, 262}, {438, 0}}, 500}, StringCase{"LC", {{0, 262}, {438, 0}}, 500},
        StringCase{"L0C", {{0, 262}, {438, 0}}, 500},
        StringCase{"L8L65C", {{0, 262}, {438, 0}}, 500},
        StringCase{"L64C", {{0, 262}, {27, 0}}, 31}, StringCase{"TC", {{0, 262}, {438, 0}}, 500},
        StringCase{"T31C", {{0, 262}, {438, 0}}, 500},
        StringCase{"T200T256C", {{0, 262}, {438, 0}}, 500},
        StringCase{"T32C", {{0, 262}, {1641, 0}}, 1875},
        StringCase{"T255C", {{0, 262}, {206, 0}}, 235}, StringCase{"MC", {}, 0},
        StringCase{"MFC", {{0, 262}, {438, 0}}, 500},
        StringCase{"MSMNC", {{0, 262}, {438, 0}}, 500},
        StringCase{"msc", {{0, 262}, {375, 0}}, 500}));

INSTANTIATE_TEST_SUITE_P(
    NotesAndPauses, PlayStringTest,
    ::testing::Values(
        StringCase{"C#", {{0, 277}, {438, 0}}, 500}, StringCase{"C+", {{0, 277}, {438, 0}}, 500},
        StringCase{"D-", {{0, 277}, {438, 0}}, 500}, StringCase{"B#", {{0, 523}, {438, 0}}, 500},
        StringCase{"E#", {{0, 349}, {438, 0}}, 500}, StringCase{"C-", {{0, 247}, {438, 0}}, 500},
        StringCase{"F-", {{0, 330}, {438, 0}}, 500}, StringCase{"A-", {{0, 415}, {438, 0}}, 500},
        StringCase{"B-", {{0, 466}, {438, 0}}, 500}, StringCase{"O0C-", {{0, 31}, {438, 0}}, 500},
        StringCase{"O0A-", {{0, 52}, {438, 0}}, 500},
        StringCase{"O7G#", {{0, 6645}, {438, 0}}, 500},
        StringCase{"C8D", {{0, 262}, {219, 0}, {250, 294}, {688, 0}}, 750},
        StringCase{"C D", {{0, 262}, {438, 0}, {500, 294}, {938, 0}}, 1000},
        StringCase{"C4#", {{0, 262}, {438, 0}}, 500}, StringCase{"L8.C", {{0, 262}, {219, 0}}, 250},
        StringCase{"<1>C", {{0, 262}, {438, 0}}, 500},
        StringCase{"C..", {{0, 262}, {984, 0}}, 1125},
        StringCase{"C#8.", {{0, 277}, {328, 0}}, 375},
        StringCase{"MLCD", {{0, 262}, {500, 294}, {1000, 0}}, 1000},
        StringCase{"MLCC", {{0, 262}, {1000, 0}}, 1000}, StringCase{"P", {}, 480},
        StringCase{"P0", {}, 480}, StringCase{"P65", {}, 480}, StringCase{"P8", {}, 240},
        StringCase{"P8.", {}, 360}, StringCase{"L8P", {}, 240}, StringCase{"P1", {}, 1920},
        StringCase{"MLCP4", {{0, 262}, {500, 0}}, 980}));

// Cases the game's tunes never meet; each has a chosen meaning and must end.
INSTANTIATE_TEST_SUITE_P(
    OpenCases, PlayStringTest,
    ::testing::Values(
        // The empty entries of octave 7 sound nothing: a rest, or a legato tone runs on.
        StringCase{"O7A", {}, 500}, StringCase{"O7B#", {}, 500}, StringCase{"O7B-", {}, 500},
        StringCase{"O7A-", {{0, 6645}, {438, 0}}, 500},
        StringCase{"MLCO7AD", {{0, 262}, {1000, 4699}, {1500, 0}}, 1500},
        // A note length of 0, or one wrapped below 1, takes the default length.
        StringCase{"C0", {{0, 262}, {438, 0}}, 500}, StringCase{"L8C0", {{0, 262}, {219, 0}}, 250},
        StringCase{"C40000", {{0, 262}, {438, 0}}, 500},
        // Numbers wrap round in 16 bits: 65544 is 8, 65536 is 0.
        StringCase{"L65544C", {{0, 262}, {219, 0}}, 250},
        StringCase{"O65536C", {{0, 33}, {438, 0}}, 500},
        StringCase{"O40000C", {{0, 262}, {438, 0}}, 500},
        // A note too short for a whole millisecond sounds until the string ends.
        StringCase{"C30000", {{0, 262}, {0, 0}}, 0},
        // Durations and the time base stop at 32767.
        StringCase{"T32C1....", {{0, 262}, {28671, 0}}, 32767},
        StringCase{"C..........", {{0, 262}, {14336, 0}}, 16384},
        StringCase{"T32P1.........", {}, 32767},
        // A closing M has no second character.
        StringCase{"CM", {{0, 262}, {438, 0}}, 500}, StringCase{"M", {}, 0},
        StringCase{"C#-", {{0, 277}, {438, 0}}, 500}));

TEST_F(MusicTest, SettingsCarryOverFromOneStringToTheNext) {
  PlayString("O4");
  PlayString("C");
  PlayString("L8");
  PlayString("C");
  PlayString("MST200");
  PlayString("C");
  EXPECT_EQ(Changes(), (std::vector<SpeakerChange>{
                           {0, 523}, {438, 0}, {500, 523}, {719, 0}, {750, 523}, {863, 0}}));
  EXPECT_EQ(NowMs(), 900u);
  EXPECT_EQ(Octave, 4);
  EXPECT_EQ(DefaultLength, 8);
  EXPECT_EQ(Tempo, 200);
  EXPECT_EQ(Articulation, 6);
}

TEST_F(MusicTest, ANotesOwnLengthLeavesTheDefaultLength) {
  PlayString("C8");
  EXPECT_EQ(DefaultLength, 4);
}

TEST_F(MusicTest, TurnsBreakCheckingOff) {
  ASSERT_TRUE(CheckBreak);
  PlayString("");
  EXPECT_FALSE(CheckBreak);
}

TEST_F(MusicTest, PlaysAtMost255Characters) {
  PlayString(std::string(300, 'C'));
  EXPECT_EQ(NowMs(), 255u * 500u);
  EXPECT_EQ(soundtest::Tones(Changes(), NowMs()).size(), 255u);
}

TEST_F(MusicTest, ReadsNothingBeyondTheStringsEnd) {
  // The views end before the length, dots and second character that follow them in memory.
  const std::string memory = "C8..MS";
  PlayString(std::string_view(memory).substr(0, 1));
  EXPECT_EQ(NowMs(), 500u);
  PlayString(std::string_view(memory).substr(0, 5));
  EXPECT_EQ(NowMs(), 500u + 563u);  // an eighth with two dots
  EXPECT_EQ(Articulation, 7);
}

TEST_F(MusicTest, AnyStringEndsWithTheSpeakerSilent) {
  // Random strings of the command language and its out-of-place characters.
  const std::string alphabet = "ABCDEFGabcdefgLOTPMNSlotpmns#+-.0123456789 <>X";
  std::mt19937 random(1234);
  for (int round = 0; round < 500; ++round) {
    std::string music;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) music.push_back(alphabet[random() % alphabet.size()]);
    const uint64_t start_ms = NowMs();
    PlayString(music);
    EXPECT_EQ(Machine().speaker_hz, 0) << music;
    EXPECT_GE(Octave, 0);
    EXPECT_LE(Octave, 7);
    EXPECT_LE(NowMs() - start_ms, 40u * 65535u) << music;
  }
}

TEST_F(MusicTest, AKeyIsThrownAwayAfterEachNoteOnly) {
  TypeKeys("@10 wxyz");
  PlayString("CP4L8O4T150MSC");  // pauses and settings take no key
  ASSERT_EQ(Machine().keys.Size(), 2u);
  EXPECT_EQ(ReadKey(), 'y');
}

TEST_F(MusicTest, KeysTypedDuringATrailingPauseStayForTheCaller) {
  TypeKeys("@600 x");
  PlayString("CP4");
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'x');
}

TEST_F(MusicTest, AnExtendedKeyTakesTwoNotes) {
  TypeKeys("@10 <UP>q");
  PlayString("CC");
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'q');
}

TEST_F(MusicTest, CtrlCEndsTheProgramWhenTheCurrentNoteHasEnded) {
  TypeKeys("@10 x<CTRL-C>y");
  try {
    PlayString("CDE");
    FAIL() << "Ctrl-C must end the program";
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, 0);
  }
  EXPECT_EQ(NowMs(), 1000u);  // after the second note: the first one took the x
  EXPECT_EQ(Machine().speaker_hz, 0);
  EXPECT_EQ(Changes(), (std::vector<SpeakerChange>{{0, 262}, {438, 0}, {500, 294}, {938, 0}}));
  EXPECT_EQ(Machine().keys.Size(), 1u);
}

TEST_F(MusicTest, CtrlCOfALegatoNoteSilencesTheSpeaker) {
  TypeKeys("@100 <CTRL-C>");
  EXPECT_THROW(PlayString("MLCD"), pc::ProgramEnd);
  EXPECT_EQ(NowMs(), 500u);
  EXPECT_EQ(Changes(), (std::vector<SpeakerChange>{{0, 262}, {500, 0}}));
}

}  // namespace
