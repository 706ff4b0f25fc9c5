// The board in its states during a game: struck-out letters in the alphabet bar, the miss
// markers from x = 30 to 230, revealed letters, and the score boxes after a solved word.
#include <gtest/gtest.h>

#include <string>

#include "game/state.h"
#include "game_run.h"
#include "pc/graph.h"

namespace gametest {
namespace {

// Left edge of a capital's cell in the alphabet bar: A to M start at 9 and N to Z at 19, 24 pixels
// apart. E is at 9 + 96 = 105 and Z at 19 + 288 = 307.
int BarX(char letter) {
  return letter <= 'M' ? 9 + 24 * (letter - 'A') : 19 + 24 * (letter - 'N');
}
// The split after M must be the same as in BarX.
int BarY(char letter) {
  return letter <= 'M' ? 4 : 18;
}

class Board : public ::testing::Test {
 protected:
  // Plays a lexicon of one word, so the secret word is known. The same start keys are used to
  // measure when the board appears and to play, so the stop time counts from the board.
  void RunFromBoard(const std::string& word, const std::string& keys, uint64_t stop_after_ms) {
    run_.Lexicon("engl.lex", word + kCrLf);
    board_ms_ = run_.BoardTimeMs(StartKeys());
    run_.Run(StartKeys() + keys, board_ms_ + stop_after_ms);
  }

  GameRun run_;
  uint64_t board_ms_ = 0;
};

TEST_F(Board, FiveMissesStrikeOutTheirLettersAndDrawFiveMarkers) {
  RunFromBoard("CAT", "EBDFZ", 8000);
  ASSERT_EQ(MissCount, 5);
  // 15 - 20 - 20 = -25, the figure shown on the board below.
  EXPECT_EQ(WordPoints, 15 - 20 - 4 * 5);
  for (char letter : std::string("EBDFZ")) {
    EXPECT_EQ(CountPixels(BarX(letter), BarY(letter), BarX(letter) + 7, BarY(letter) + 7, 3), 0)
        << letter << " is struck out";
  }
  // Untried letters, among them neighbours of struck-out ones, must be left whole.
  for (char letter : std::string("ACNTY")) {
    EXPECT_TRUE(ShowsText(BarX(letter), BarY(letter), std::string(1, letter), 3)) << letter;
  }
  for (int n = 1; n <= 5; ++n) {
    const int left = 30 + 50 * (n - 1);
    SCOPED_TRACE(n);
    EXPECT_TRUE(ShowsText(left + 2, 125, "WRONG", 3));
    EXPECT_EQ(CountPixels(left, 123, left + 42, 123, 1), 43) << "the front face's top edge";
    EXPECT_EQ(CountPixels(left, 133, left + 42, 133, 1), 43);
    EXPECT_GT(CountPixels(left, 120, left + 45, 133, 2), 0) << "the block's fill";
  }
  // A sixth marker would start at 30 + 50 * 5 = 280, inside this area.
  EXPECT_EQ(CountPixels(276, 115, 309, 139, 2) + CountPixels(276, 115, 309, 139, 1), 0)
      << "no sixth marker place";
  EXPECT_TRUE(ShowsText(18, 70, " -25 points", 3));
}

TEST_F(Board, FoundLettersReplaceTheirPlaceholders) {
  RunFromBoard("BANANA", "N", 3000);
  for (int i = 1; i <= 6; ++i) {
    const int x = 12 * i + 20;
    const bool found = i == 3 || i == 5;
    EXPECT_TRUE(ShowsText(x, 100, found ? "N" : "\xF9", 3)) << "position " << i;
    EXPECT_EQ(CountPixels(x, 110, x + 7, 117, 3), 0) << "the scan arrow is gone";
  }
  // Letters not yet found are held as spaces, so the text keeps the word's length.
  EXPECT_EQ(RevealedWord, "  N N ");
  EXPECT_TRUE(ShowsText(18, 70, "  50 points", 3));
}

TEST_F(Board, ASolvedWordRedrawsTheScoreBoxesForTheNextGame) {
  RunFromBoard("CAT", "CAT", 15000);
  ASSERT_EQ(GamesPlayed, 1);
  // The texts are padded to 5, 2 and 3 characters of 8 pixels, hence the half widths 20, 8 and 12
  // taken from the centres below.
  EXPECT_EQ(ScoreText, "   45");
  EXPECT_EQ(GamesText, " 1");
  EXPECT_EQ(AverageText, " 45");
  // Centred on (47,160), (155,160) and (265,160).
  EXPECT_TRUE(ShowsText(47 - 20, 156, "   45", 2));
  EXPECT_TRUE(ShowsText(155 - 8, 156, " 1", 2));
  EXPECT_TRUE(ShowsText(265 - 12, 156, " 45", 2));
  // The next game: a fresh alphabet bar and placeholders again.
  for (char letter : std::string("CAT")) {
    EXPECT_TRUE(ShowsText(BarX(letter), BarY(letter), std::string(1, letter), 3)) << letter;
  }
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(ShowsText(12 * i + 20, 100, "\xF9", 3));
  EXPECT_EQ(pc::TheMachine().background, 0) << "black after the flash without colour";
}

TEST_F(Board, AnExtendedKeyAloneIsTakenWithoutWaitingForAnotherKey) {
  RunFromBoard("CAT", "<DEL>", 1500);
  // DEL's second code, 53 hex, is S, which CAT lacks.
  EXPECT_EQ(TriedLetters, "S");
  EXPECT_EQ(MissCount, 1);
}

}  // namespace
}  // namespace gametest
