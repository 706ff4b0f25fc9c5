// The timer while the game waits for a key, and the tones of guessing: the rising step tones,
// the time-out's falling sweep, the loss banner's tones, misses, found letters and repeated
// letters. All with sound on, one-entry lexicons, keys at times counted from the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "game/state.h"
#include "game_run.h"

namespace gametest {
namespace {

constexpr uint64_t kPauseMs = 200;   // before the first cycle
constexpr uint64_t kCycleMs = 2200;  // a cycle without keys

// The timer's step tones: 132 Hz at the first cycle, 32 Hz more at each next one, 5 ms each.
std::vector<ToneEvent> StepTones(const std::vector<ToneEvent>& tones, uint64_t from_ms,
                                 uint64_t until_ms) {
  std::vector<ToneEvent> steps;
  for (const ToneEvent& tone : tones) {
    if (tone.start_ms >= from_ms && tone.start_ms < until_ms && tone.duration_ms == 5 &&
        tone.freq_hz >= 132 && (tone.freq_hz - 132) % 32 == 0) {
      steps.push_back(tone);
    }
  }
  return steps;
}

// The start of the falling sweep 580, 578, ... 250 Hz of 4 ms each, or nothing.
std::optional<uint64_t> SweepStart(const std::vector<ToneEvent>& tones) {
  for (std::size_t i = 0; i + 165 < tones.size(); ++i) {
    bool sweep = true;
    for (int t = 165; t >= 0 && sweep; --t) {
      const ToneEvent& tone = tones[i + 165 - t];
      sweep = tone.freq_hz == 2 * t + 250 && tone.duration_ms == 4;
    }
    if (sweep) return tones[i].start_ms;
  }
  return std::nullopt;
}

// How many sounds the last run started from from_ms on.
std::size_t SoundsFrom(const GameRun& run, uint64_t from_ms) {
  std::size_t sounds = 0;
  for (const pc::SpeakerEvent& event : run.Speaker()) {
    sounds += event.time_ms >= from_ms && event.freq_hz != 0;
  }
  return sounds;
}

class TimerFixture : public ::testing::Test {
 protected:
  // A run of "CAT" with sound on; keys at times after the board; stopped at stop_after_ms.
  void RunFromBoard(char language, const std::vector<std::pair<uint64_t, std::string>>& keys,
                    uint64_t stop_after_ms) {
    run_.Lexicon(language == '2' ? "indo.lex" : "engl.lex", std::string("CAT") + kCrLf);
    const std::string start = StartKeys(language, 'N', 'Y');
    board_ms_ = run_.BoardTimeMs(start, language == '2');
    std::string script = start + "\n";
    for (const auto& [after_ms, typed] : keys) {
      script += "@" + std::to_string(board_ms_ + after_ms) + " " + typed + "\n";
    }
    run_.Run(script, board_ms_ + stop_after_ms);
  }

  GameRun run_;
  uint64_t board_ms_ = 0;
};

struct TimeOutCase {
  char language;
  int cycles;
};

void PrintTo(const TimeOutCase& c, std::ostream* out) {
  *out << "language " << c.language;
}

class TimeOut : public TimerFixture, public ::testing::WithParamInterface<TimeOutCase> {};

TEST_P(TimeOut, StepsRiseEvery2200MsUntilTheLastCycleThenSweepAndBanner) {
  const int cycles = GetParam().cycles;
  RunFromBoard(GetParam().language, {}, kPauseMs + cycles * kCycleMs + 5000);
  const std::vector<ToneEvent> tones = run_.Tones();
  const uint64_t lost_ms = board_ms_ + kPauseMs + cycles * kCycleMs;
  std::vector<ToneEvent> steps = StepTones(tones, board_ms_, lost_ms);
  ASSERT_EQ(steps.size(), static_cast<std::size_t>(cycles));
  for (int k = 0; k < cycles; ++k) {
    EXPECT_EQ(steps[k].freq_hz, 132 + 32 * k);
    EXPECT_EQ(steps[k].start_ms, board_ms_ + kPauseMs + k * kCycleMs);
  }
  EXPECT_EQ(SweepStart(tones), lost_ms);
  // The banner: five 80 Hz tones of 150 ms after pauses of 80, 100, 80, 100 and 100 ms.
  std::vector<ToneEvent> banner;
  for (const ToneEvent& tone : run_.TonesOf(80)) {
    if (tone.start_ms >= board_ms_) banner.push_back(tone);
  }
  ASSERT_EQ(banner.size(), 5u);
  uint64_t at_ms = lost_ms + 166 * 4;
  const uint64_t pauses_ms[] = {80, 100, 80, 100, 100};
  for (int i = 0; i < 5; ++i) {
    at_ms += pauses_ms[i];
    EXPECT_EQ(banner[i].start_ms, at_ms);
    EXPECT_EQ(banner[i].duration_ms, 150u);
    at_ms += 150;
  }
  EXPECT_EQ(GamesPlayed, 1);
  EXPECT_EQ(TotalScore, 0);
}

INSTANTIATE_TEST_SUITE_P(ByLanguage, TimeOut,
                         ::testing::Values(TimeOutCase{'1', 13}, TimeOutCase{'2', 16}));

TEST_F(TimerFixture, AKeyThatIsNoLetterCutsACycleShortWithoutResettingTheTimer) {
  // Typed during the first cycle's 95 ms wait: seen when it ends, 100 ms into the cycle.
  RunFromBoard('1', {{kPauseMs + 50, "1"}}, 40000);
  const uint64_t second_cycle_ms = board_ms_ + kPauseMs + 100 + kPauseMs;
  const uint64_t lost_ms = second_cycle_ms + 12 * kCycleMs;
  std::vector<ToneEvent> steps = StepTones(run_.Tones(), board_ms_, lost_ms);
  ASSERT_EQ(steps.size(), 13u);
  EXPECT_EQ(steps[1].freq_hz, 164);
  EXPECT_EQ(steps[1].start_ms, second_cycle_ms);
  EXPECT_EQ(steps[12].freq_hz, 132 + 32 * 12);
  EXPECT_EQ(SweepStart(run_.Tones()), lost_ms) << "the time-out comes 1900 ms sooner";
}

TEST_F(TimerFixture, TheTimeOutTestHoldsEvenWhenAKeyCameDuringTheLastCycle) {
  const uint64_t last_cycle_ms = kPauseMs + 12 * kCycleMs;
  RunFromBoard('1', {{last_cycle_ms + 50, "1"}}, 40000);
  EXPECT_EQ(SweepStart(run_.Tones()), board_ms_ + last_cycle_ms + 100);
  EXPECT_EQ(GamesPlayed, 1);
}

TEST_F(TimerFixture, ALetterDuringTheLastCycleComesTooLateAndGoesToTheNextGame) {
  const uint64_t last_cycle_ms = kPauseMs + 12 * kCycleMs;
  RunFromBoard('1', {{last_cycle_ms + 50, "C"}}, 40000);
  EXPECT_EQ(SweepStart(run_.Tones()), board_ms_ + last_cycle_ms + 100);
  EXPECT_EQ(GamesPlayed, 1);
  EXPECT_EQ(TriedLetters, "C") << "the key waited and was the next game's first letter";
}

// A letter typed late in a word, during the sixth cycle, whatever becomes of it: the next step
// tone is the first one's again, and the word lasts thirteen more cycles.
struct LateLetterCase {
  const char* name;
  std::string at_board;        // typed as the board stands
  uint64_t at_board_ms;        // how much later that makes the cycles start
  std::string in_sixth_cycle;  // typed 50 ms into the sixth cycle
};

void PrintTo(const LateLetterCase& c, std::ostream* out) {
  *out << c.name;
}

class LateLetter : public TimerFixture, public ::testing::WithParamInterface<LateLetterCase> {};

TEST_P(LateLetter, ResetsTheTimerSoTheWordLastsLonger) {
  const LateLetterCase& c = GetParam();
  const uint64_t sixth_cycle_ms = kPauseMs + c.at_board_ms + 5 * kCycleMs;
  RunFromBoard('1', {{0, c.at_board}, {sixth_cycle_ms + 50, c.in_sixth_cycle}}, 60000);
  std::vector<ToneEvent> tones = run_.Tones();
  std::vector<ToneEvent> steps = StepTones(tones, board_ms_, board_ms_ + 60000);
  ASSERT_GE(steps.size(), 7u);
  EXPECT_EQ(steps[5].freq_hz, 132 + 32 * 5);
  EXPECT_EQ(steps[5].start_ms, board_ms_ + sixth_cycle_ms);
  EXPECT_EQ(steps[6].freq_hz, 132) << "the timer did not start again";
  std::optional<uint64_t> lost_ms = SweepStart(tones);
  ASSERT_TRUE(lost_ms.has_value());
  EXPECT_EQ(*lost_ms, steps[6].start_ms + 13 * kCycleMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, LateLetter,
                         ::testing::Values(LateLetterCase{"Miss", "", 0, "B"},
                                           LateLetterCase{"Found", "", 0, "A"},
                                           // B at the board: 300 ms of tone, 200 of marker, the
                                           // next wait's 200 ms pause; then B again.
                                           LateLetterCase{"Repeated", "B", 700, "B"}));

TEST_F(TimerFixture, WithoutSoundTheTimerKeepsItsTimeButIsSilent) {
  run_.Lexicon("engl.lex", std::string("CAT") + kCrLf);
  const uint64_t board_ms = run_.BoardTimeMs(StartKeys());
  run_.Run(StartKeys(), board_ms + kPauseMs + 13 * kCycleMs + 10);
  EXPECT_EQ(SoundsFrom(run_, board_ms), 0u);
  EXPECT_EQ(GamesPlayed, 0) << "the loss comes only now";
  // The loss stays silent and keeps its timing (the falling sweep comes only with sound).
  const uint64_t banner_end_ms =
      board_ms + kPauseMs + 13 * kCycleMs + (80 + 100 + 80 + 100 + 100 + 5 * 150) + 2000 + 50;
  run_.Run(StartKeys(), banner_end_ms - 1);
  EXPECT_EQ(GamesPlayed, 1);
  EXPECT_EQ(WordLength, 3);
  EXPECT_EQ(PointsText, "    0") << "still the lost game";
  EXPECT_TRUE(ShowsText(18, 70, "   0 points", 3));
  EXPECT_EQ(SoundsFrom(run_, board_ms), 0u);
}

// Tones of guessing, typed at the board so that the timer's step tones stay out of the way.
TEST_F(TimerFixture, AMissSoundsEightyHertzThenTheMarkerRises) {
  RunFromBoard('1', {{0, "B"}}, 2000);
  std::vector<ToneEvent> tones = run_.Tones();
  auto miss = std::find_if(tones.begin(), tones.end(),
                           [&](const ToneEvent& tone) { return tone.start_ms >= board_ms_; });
  ASSERT_NE(miss, tones.end());
  EXPECT_EQ(miss->freq_hz, 80);
  EXPECT_EQ(miss->start_ms, board_ms_ + kPauseMs);
  EXPECT_EQ(miss->duration_ms, 300u);
  for (int k = 1; k <= 8; ++k) {
    ASSERT_NE(++miss, tones.end());
    EXPECT_EQ(miss->freq_hz, 60 * k);
    EXPECT_EQ(miss->duration_ms, 10u);
    EXPECT_EQ(miss->start_ms, board_ms_ + kPauseMs + 300 + 25 * (k - 1));
  }
}

TEST_F(TimerFixture, EveryFoundOccurrenceSoundsFiveHundredFiftyHertz) {
  run_.Lexicon("engl.lex", std::string("BANANA") + kCrLf);
  const std::string start = StartKeys('1', 'N', 'Y');
  const uint64_t board_ms = run_.BoardTimeMs(start);
  run_.Run(start + "A", board_ms + 2000);
  std::vector<ToneEvent> tones = run_.Tones();
  std::vector<ToneEvent> scan;
  for (const ToneEvent& tone : tones) {
    if (tone.start_ms >= board_ms + kPauseMs) scan.push_back(tone);
  }
  // B no, A yes, N no, A yes, N no, A yes: 15 ms for the arrow at each position.
  const uint16_t expected_hz[] = {100, 550, 100, 550, 100, 550};
  ASSERT_GE(scan.size(), 6u);
  uint64_t at_ms = board_ms + kPauseMs;
  for (int i = 0; i < 6; ++i) {
    at_ms += 15;
    EXPECT_EQ(scan[i].freq_hz, expected_hz[i]) << "position " << i + 1;
    EXPECT_EQ(scan[i].start_ms, at_ms);
    EXPECT_EQ(scan[i].duration_ms, expected_hz[i] == 550 ? 200u : 25u);
    at_ms += expected_hz[i] == 550 ? 200 + 50 : 25 + 25;
  }
  EXPECT_EQ(WordPoints, 30 + 15);
  EXPECT_EQ(RevealedWord, " A A A");
}

TEST_F(TimerFixture, ARepeatedLetterFlashesWithFourFiftyHertzTones) {
  RunFromBoard('1', {{0, "BB"}}, 4000);
  std::vector<ToneEvent> low = run_.TonesOf(50);
  ASSERT_EQ(low.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(low[i].duration_ms, 200u);
    if (i > 0) {
      EXPECT_EQ(low[i].start_ms, low[i - 1].start_ms + 300);
    }
  }
  EXPECT_EQ(MissCount, 1);
  EXPECT_EQ(WordPoints, 10);
  EXPECT_EQ(pc::TheMachine().background, 0) << "the warning leaves the background black";
}

TEST_F(TimerFixture, TheSixthMissLosesTheWordAfterItsToneWithTheBanner) {
  RunFromBoard('1', {{0, "BDFGHJ"}}, 9000);
  std::vector<ToneEvent> misses;
  for (const ToneEvent& tone : run_.TonesOf(80)) {
    if (tone.duration_ms == 300) misses.push_back(tone);
  }
  ASSERT_EQ(misses.size(), 6u);
  std::vector<ToneEvent> banner;
  for (const ToneEvent& tone : run_.TonesOf(80)) {
    if (tone.duration_ms == 150) banner.push_back(tone);
  }
  ASSERT_EQ(banner.size(), 5u);
  EXPECT_EQ(banner[0].start_ms, misses[5].start_ms + 300 + 80) << "no marker for the sixth";
  EXPECT_EQ(GamesPlayed, 1);
  EXPECT_EQ(TotalScore, -15);
}

}  // namespace
}  // namespace gametest
