// The lexicon as the game reads it: line ends, lone line feeds, character 26, empty entries,
// long entries cut to 24 characters, spaces without placeholders, and the draw.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/state.h"
#include "game_run.h"

namespace gametest {
namespace {

// The size is the expected LexiconSize. Where it is 0, the entries still hold one empty string,
// because SecretWord is then expected to be empty.
struct FormatCase {
  std::string name;
  std::string bytes;
  int16_t size;
  std::vector<std::string> entries;  // what the draw may give
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes with their control characters.
void PrintTo(const FormatCase& c, std::ostream* out) {
  *out << c.name;
}

class LexiconFormat : public ::testing::TestWithParam<FormatCase> {};

// ESC at the board ends the run with code 0, and the game's globals keep their last values, so the
// drawn word can be read afterwards. The test accepts whichever entry the clock's seed picks.
TEST_P(LexiconFormat, CountsEntriesAndDrawsOneOfThem) {
  const FormatCase& param = GetParam();
  GameRun run;
  run.Lexicon("engl.lex", param.bytes);
  ASSERT_EQ(run.Run(StartKeys() + "<ESC>").exit_code, 0);
  EXPECT_EQ(LexiconSize, param.size);
  std::set<std::string> entries(param.entries.begin(), param.entries.end());
  EXPECT_TRUE(entries.count(SecretWord)) << "drawn: \"" << SecretWord << "\"";
  EXPECT_EQ(WordLength, static_cast<int16_t>(SecretWord.size()));
}

// In "CAT\r\r\nDOG" the first CR ends CAT, the CR LF ends an empty entry and the end of the file
// ends DOG: 3 entries. Lone line feeds stay in the entry and count towards the 24 characters: 10 +
// 1 + 10 + 1 + 2 ends at "UV". Character 26 closes the file, but text before it on its line still
// counts. The literals are split after \x1A because C, D and E are hex digits and would be read as
// part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, LexiconFormat,
    ::testing::Values(
        FormatCase{"CrLf", "CAT\r\nNEW YORK\r\nDOG\r\n", 3, {"CAT", "NEW YORK", "DOG"}},
        FormatCase{"LastLineWithoutEnd", "CAT\r\nNEW YORK\r\nDOG", 3, {"CAT", "NEW YORK", "DOG"}},
        FormatCase{
            "ExtraEmptyLine", "CAT\r\nNEW YORK\r\nDOG\r\n\r\n", 4, {"CAT", "NEW YORK", "DOG", ""}},
        FormatCase{"CarriageReturnsOnly", "CAT\rDOG\r", 2, {"CAT", "DOG"}},
        FormatCase{"CrBeforeCrLfIsAnEmptyLine", "CAT\r\r\nDOG", 3, {"CAT", "", "DOG"}},
        FormatCase{"LoneLineFeedsAreOneEntry",
                   "ABCDEFGHIJ\nKLMNOPQRST\nUVWXYZ\n",
                   1,
                   {"ABCDEFGHIJ\nKLMNOPQRST\nUV"}},
        FormatCase{"LineFeedBeforeCrLf", "CAT\n\r\nDOG\r\n", 2, {"CAT\n", "DOG"}},
        FormatCase{"EndOfFileInTheMiddle",
                   "CAT\r\n\x1A"
                   "DOG\r\nEMU\r\n",
                   1,
                   {"CAT"}},
        FormatCase{"EndOfFileInALine",
                   "CAT\r\nDOG\x1A"
                   "EMU\r\n",
                   2,
                   {"CAT", "DOG"}},
        FormatCase{"EndOfFileFirst",
                   "\x1A"
                   "CAT\r\n",
                   0,
                   {""}},
        FormatCase{"Empty", "", 0, {""}}, FormatCase{"OneEmptyLine", "\r\n", 1, {""}},
        FormatCase{"LongEntryCutTo24",
                   "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234\r\n",
                   1,
                   {"ABCDEFGHIJKLMNOPQRSTUVWX"}},
        FormatCase{"SpacesBelongToTheEntry", " CAT \r\n", 1, {" CAT "}}));

TEST(LexiconFormat, TheIntroPreviewShowsAllOfALongEntry) {
  GameRun run;
  const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
  run.Lexicon("engl.lex", thirty + kCrLf);
  ASSERT_EQ(run.Run(StartKeys() + "<ESC>").exit_code, 0);
  // Only the secret word is cut: the preview keeps all 30 characters, while the word has 24 and
  // starts with 24 x 5 = 120 points.
  EXPECT_EQ(PreviewLine, thirty);
  EXPECT_EQ(WordLength, 24);
  EXPECT_EQ(WordPoints, 120);
}

struct UnsolvableCase {
  std::string name;
  std::string entry;
  std::string keys;
  int16_t points;
  int16_t misses;
};

void PrintTo(const UnsolvableCase& c, std::ostream* out) {
  *out << c.name;
}

class Unsolvable : public ::testing::TestWithParam<UnsolvableCase> {};

// The empty entry starts at 0 points and falls by 20 for E and 5 for Q to -25. Two spaces start at
// 10 and fall by 20 for A to -10. Neither word counts as solved, though it has no letter to guess,
// so GamesPlayed stays 0.
TEST_P(Unsolvable, EveryKeyIsAMiss) {
  const UnsolvableCase& param = GetParam();
  GameRun run;
  run.Lexicon("engl.lex", param.entry + kCrLf);
  ASSERT_EQ(run.Run(StartKeys() + param.keys + "<ESC>").exit_code, 0);
  EXPECT_EQ(GamesPlayed, 0);
  EXPECT_EQ(MissCount, param.misses);
  EXPECT_EQ(WordPoints, param.points);
  EXPECT_EQ(RevealedWord, std::string(param.entry.size(), ' '));
}

INSTANTIATE_TEST_SUITE_P(Cases, Unsolvable,
                         ::testing::Values(
                             // 15 - 5 - 20 - 10: the key is upper-cased, the entry is not.
                             UnsolvableCase{"LowerCase", "cat", "CAT", -20, 3},
                             UnsolvableCase{"LowerCaseKeys", "cat", "cat", -20, 3},
                             UnsolvableCase{"Empty", "", "EQ", -25, 2},
                             UnsolvableCase{"SpacesOnly", "  ", "A", -10, 1}));

// R adds 10 and D adds 15 to the starting 15, while the key 2 changes nothing. Its place stays
// blank, so the game is never counted.
TEST(Unsolvable, ADigitsPlaceholderNeverFills) {
  GameRun run;
  run.Lexicon("engl.lex", std::string("R2D") + kCrLf);
  ASSERT_EQ(run.Run(StartKeys() + "RD2<ESC>").exit_code, 0);
  EXPECT_EQ(GamesPlayed, 0);
  EXPECT_EQ(RevealedWord, "R D");
  EXPECT_EQ(WordPoints, 15 + 10 + 15);
}

TEST(Placeholders, NewYorkHasSevenAndNoneUnderItsSpace) {
  GameRun run;
  run.Lexicon("engl.lex", std::string("NEW YORK") + kCrLf);
  // The first call only finds the time; the run after it stops at that moment, so that the pixels
  // read below are those of the untouched board.
  const uint64_t board_ms = run.BoardTimeMs(StartKeys());
  run.Run(StartKeys(), board_ms);
  EXPECT_EQ(WordLength, 8);
  EXPECT_EQ(WordPoints, 40);
  EXPECT_TRUE(ShowsText(18, 70, "  40 points", 3));
  // Cells are 12 pixels apart from x = 32, so the space, fourth in the word, falls at 68 and the
  // cell after the word at 128.
  for (int x : {32, 44, 56, 80, 92, 104, 116}) {
    EXPECT_TRUE(ShowsText(x, 100, "\xF9", 3)) << "placeholder at x = " << x;
  }
  EXPECT_EQ(CountPixels(68, 100, 75, 107, 3), 0) << "nothing under the space";
  EXPECT_EQ(CountPixels(128, 100, 309, 107, 3), 0) << "nothing after the word";
}

TEST(Placeholders, AreInColourOneWithColour) {
  GameRun run;
  run.Lexicon("engl.lex", std::string("NEW YORK") + kCrLf);
  // The search must be told that colour is on, since the board it waits for is drawn in other
  // colours then.
  const uint64_t board_ms = run.BoardTimeMs(StartKeys('1', 'Y'), false, true);
  run.Run(StartKeys('1', 'Y'), board_ms);
  for (int x : {32, 44, 56, 80, 92, 104, 116}) EXPECT_TRUE(ShowsText(x, 100, "\xF9", 1));
}

TEST(WordDraw, TheClockSeedsTheDrawAndEveryEntryComesUp) {
  GameRun run;
  run.Lexicon("engl.lex", "CAT\r\nNEW YORK\r\nDOG\r\n");
  std::set<std::string> drawn;
  // The starts are 97 seconds apart and fixed, so each execution of the test sees the same 40
  // draws. Comparing whole sets also catches a word that is not in the lexicon.
  for (uint32_t second = 0; second < 40; ++second) {
    run.SetClockStart(8 * 3600 + second * 97);
    ASSERT_EQ(run.Run(StartKeys() + "<ESC>").exit_code, 0);
    drawn.insert(SecretWord);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"CAT", "DOG", "NEW YORK"}));
}

TEST(WordDraw, OneEntryIsDrawnInEveryGame) {
  GameRun run;
  run.Lexicon("engl.lex", std::string("CAT") + kCrLf);
  // C A T solves the first game, C A T the second; ESC quits the third.
  ASSERT_EQ(run.Run(StartKeys() + "CATCAT<ESC>").exit_code, 0);
  // Each CAT brings 15 + 15 + 5 + 10 = 45 points, hence 90 after two games.
  EXPECT_EQ(GamesPlayed, 2);
  EXPECT_EQ(TotalScore, 90);
  EXPECT_EQ(SecretWord, "CAT");
}

}  // namespace
}  // namespace gametest
