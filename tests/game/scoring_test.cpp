// Scoring as whole runs show it: letter classes right and wrong, repeated letters and
// occurrences, lower case and extended keys, lost words cut to zero or kept negative, and the
// totals in 16-bit signed arithmetic with averages truncated toward zero.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/power_on.h"
#include "game/state.h"
#include "game/totals.h"
#include "game_run.h"
#include "presentation/route_map.h"

namespace gametest {
namespace {

struct ScoreCase {
  std::string word;
  std::string keys;  // typed at the start with the answers; all wait in the keyboard buffer
  int16_t total;
  int16_t games;
  int16_t legs;
  std::string average_text;
  bool map_shown;  // the solved word's route map came: the average was above 0
};

void PrintTo(const ScoreCase& c, std::ostream* out) {
  *out << c.word << " by " << c.keys;
}

class Scoring : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(Scoring, TotalsAfterTheKeys) {
  const ScoreCase& param = GetParam();
  GameRun run;
  run.Lexicon("engl.lex", param.word + kCrLf);
  app::RunOutcome outcome = run.Run(StartKeys() + param.keys + "<ESC>");
  ASSERT_EQ(outcome.exit_code, 0) << "ESC in the game after the keys: " << outcome.message;
  EXPECT_EQ(TotalScore, param.total);
  EXPECT_EQ(GamesPlayed, param.games);
  EXPECT_EQ(LegsFlown, param.legs);
  EXPECT_EQ(AverageText, param.average_text);
  EXPECT_EQ(FlightTrack[1] != kLegNotShown, param.map_shown);
  EXPECT_EQ(run.KeysDropped(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Scoring,
    ::testing::Values(
        // 15 to start, C other +15, A vowel +5, T common +10.
        ScoreCase{"CAT", "CAT", 45, 1, 1, " 45", true},
        ScoreCase{"CAT", "ECAT", 25, 1, 1, " 25", true},  // a wrong vowel costs 20
        ScoreCase{"CAT", "LCAT", 35, 1, 1, " 35", true},  // a wrong common consonant 10
        ScoreCase{"CAT", "BCAT", 40, 1, 1, " 40", true},  // a wrong other letter 5
        ScoreCase{"CAT", "cat", 45, 1, 1, " 45", true},
        ScoreCase{"CAT", "C1A T.", 45, 1, 1, " 45", true},  // keys that are not letters do nothing
        // A repeated right letter changes nothing.
        ScoreCase{"CAT", "CCAAT", 45, 1, 1, " 45", true},
        ScoreCase{"CAT", "ECEeAT", 25, 1, 1, " 25", true},  // a repeated miss is no second miss
        ScoreCase{"BANANA", "BAN", 80, 1, 1, " 80", true},  // 30 + 15 + 3 x 5 + 2 x 10
        // Second codes 47 and 4F hex: G and O.
        ScoreCase{"GO", "<HOME><END>", 30, 1, 1, " 30", true},
        ScoreCase{"CAT", "<F1><DEL>CAT", 35, 1, 1, " 35", true},  // F1 gives ";", DEL "S": a miss
        ScoreCase{"Q", "AEIOUQ", -80, 1, 1, "-80", false},        // solved with negative points
        ScoreCase{"Q", "AEILBC", -75, 1, 0, "-75", false},        // lost with -75: counts -75
        ScoreCase{"QXZ", "QZBCDFGH", 0, 1, 0, "  0", false},      // lost with 15: counts 0
        ScoreCase{"Q", "AEIOUL", -105, 1, 0, "-10", false},       // the average cut to 3 characters
        ScoreCase{"Q", "AEILBCQ", -55, 2, 1, "-27", false},       // -55 / 2 truncated toward zero
        ScoreCase{"Q", "AQ", 0, 1, 1, "  0", false}));  // solved at an average of exactly 0

// DEL's second code is 53 hex, 'S': a wrong common consonant. Spelled out, as the case above
// relies on it: F1's code 3B hex is no letter.
TEST(Scoring, ExtendedKeysSecondCodeIsHandledLikeATypedCharacter) {
  GameRun run;
  run.Lexicon("engl.lex", std::string("CAT") + kCrLf);
  ASSERT_EQ(run.Run(StartKeys() + "<DEL><ESC>").exit_code, 0);
  EXPECT_EQ(TriedLetters, "S");
  EXPECT_EQ(MissCount, 1);
  EXPECT_EQ(WordPoints, 5);
}

struct TotalsCase {
  int16_t games_before;
  int16_t total_before;
  int16_t points;
  int16_t total;
  int16_t average;
  std::string score_text, games_text, average_text;
};

void PrintTo(const TotalsCase& c, std::ostream* out) {
  *out << c.total_before << " + " << c.points << " after " << c.games_before << " games";
}

class Totals : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(Totals, CountGameKeepsSixteenBitsAndCutsTheTexts) {
  const TotalsCase& param = GetParam();
  app::PowerOnRun(nullptr);
  GamesPlayed = param.games_before;
  TotalScore = param.total_before;
  WordPoints = param.points;
  CountGame();
  EXPECT_EQ(GamesPlayed, param.games_before + 1);
  EXPECT_EQ(TotalScore, param.total);
  EXPECT_EQ(AverageScore, param.average);
  EXPECT_EQ(ScoreText, param.score_text);
  EXPECT_EQ(GamesText, param.games_text);
  EXPECT_EQ(AverageText, param.average_text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Totals,
    ::testing::Values(TotalsCase{0, 0, 45, 45, 45, "   45", " 1", " 45"},
                      TotalsCase{1, -3, -4, -7, -3, "   -7", " 2", " -3"},  // not -4
                      TotalsCase{1, 7, 0, 7, 3, "    7", " 2", "  3"},
                      TotalsCase{2, 100, -1, 99, 33, "   99", " 3", " 33"},
                      TotalsCase{0, 0, -105, -105, -105, " -105", " 1", "-10"},
                      TotalsCase{99, 0, 0, 0, 0, "    0", "10", "  0"},  // 100 games in 2
                      TotalsCase{0, 32760, 45, -32731, -32731, "-3273", " 1", "-32"},  // wraps
                      TotalsCase{3, -32768, -1, 32767, 8191, "32767", " 4", "819"}));

}  // namespace
}  // namespace gametest
