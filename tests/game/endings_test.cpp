// The ends of games and of the run: the loss banner and its count, too many losses, the final
// score band on the title's text screen, the arrival, the out-of-fuel message and ESC; and runs
// long enough to show that the game loop is a loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/power_on.h"
#include "game/endings.h"
#include "game/guessing.h"
#include "game/lexicon.h"
#include "game/startup.h"
#include "game/state.h"
#include "game_run.h"
#include "pc/crt.h"
#include "pc/graph.h"
#include "pc/machine.h"
#include "picture/pcx.h"
#include "sound/music.h"
#include "textscreen/text_window.h"
#include "textscreen/title_screen.h"

namespace gametest {
namespace {

// Rows 1 to 11 and the left half of row 12 are the title's; the rest is blank but for row 14.
void ExpectFinalScreen(const std::string& score, const std::string& games,
                       const std::string& average) {
  // Text memory holds two bytes a cell, character and attribute, so a row is 160 bytes and the
  // title's part is 11 * 160 + 80 = 1840.
  const auto& page = pc::TheMachine().b800;
  EXPECT_TRUE(std::equal(TitleScreen.begin(), TitleScreen.begin() + 1840, page.begin()));
  for (int row = 12; row <= 25; ++row) {
    if (row == 14) continue;
    std::string text = test::TextRow(row);
    // In row 12 only columns 41 to 80 must be blank, as the first 40 belong to the title.
    EXPECT_EQ(row == 12 ? text.substr(40) : text, std::string(row == 12 ? 40 : 80, ' '))
        << "row " << row;
  }
  // The offsets into the row count from 0, so 10, 34 and 57 are the columns 11, 35 and 58 used for
  // the attributes below.
  std::string band = test::TextRow(14);
  EXPECT_EQ(band.substr(10, score.size()), score);
  EXPECT_EQ(band.substr(34, games.size()), games);
  EXPECT_EQ(band.substr(57, average.size()), average);
  for (int column = 1; column <= 80; ++column) {
    const bool in_text = (column >= 11 && column < 11 + static_cast<int>(score.size())) ||
                         (column >= 35 && column < 35 + static_cast<int>(games.size())) ||
                         (column >= 58 && column < 58 + static_cast<int>(average.size()));
    // Columns 29 and 49 separate the three fields, in blue on blue. The texts are black on green,
    // and the rest of the band keeps 28 hex. A character in a separator would be invisible, so
    // those two cells are also checked to be blank.
    const uint8_t expected = column == 29 || column == 49 ? 0x11 : in_text ? 0x20 : 0x28;
    EXPECT_EQ(test::AttrAt(14, column), expected) << "row 14, column " << column;
  }
  EXPECT_EQ(band[28], ' ');
  EXPECT_EQ(band[48], ' ');
  EXPECT_TRUE(CursorShown());
  EXPECT_EQ(TextAttrNow(), 0x0F);
  EXPECT_EQ(pc::TheMachine().mode, pc::VideoMode::kText80);
  EXPECT_FALSE(LexiconFile.IsOpen());
}

// The language key pressed at the start and the exact texts expected, padding included, since the
// final screen is compared cell by cell.
struct LossesCase {
  char language;
  std::string score, games, average, too_many;
};

// GoogleTest finds this by the type's namespace and prints it for a failing parameter in place of
// raw bytes.
void PrintTo(const LossesCase& c, std::ostream* out) {
  *out << "language " << c.language;
}

class TooManyLosses : public ::testing::TestWithParam<LossesCase> {};

// No key is pressed after the start keys, so each game is lost by running out of time. The first
// run goes to its end and yields the end time; the second repeats it and is stopped shortly before
// that, to see a screen the final one has replaced.
TEST_P(TooManyLosses, SixtySixTimeOutsEndTheRunOnTheFinalScreen) {
  const LossesCase& param = GetParam();
  GameRun run;
  run.Lexicon(param.language == '2' ? "indo.lex" : "engl.lex", std::string("CAT") + kCrLf);
  app::RunOutcome outcome = run.Run(StartKeys(param.language));
  ASSERT_EQ(outcome.exit_code, 0) << outcome.message;
  EXPECT_EQ(GamesPlayed, 66);
  EXPECT_EQ(TotalScore, 0);
  ExpectFinalScreen(param.score, param.games, param.average);
  // Two seconds before the end the too-many-losses text stands alone on the cleared screen.
  const uint64_t end_ms = pc::TheMachine().now_ms;
  // 124 is the exit code of a run stopped by its time limit; 0 would mean that the program had
  // already ended by itself.
  EXPECT_EQ(run.Run(StartKeys(param.language), end_ms - 1000).exit_code, 124);
  EXPECT_TRUE(ShowsText(30, 30, param.too_many, 3));
  // All 64000 pixels must be background except those of the text, which are counted in colour 3
  // within its own box.
  EXPECT_EQ(CountPixels(0, 0, 319, 199, 0),
            320 * 200 - CountPixels(30, 30, 30 + 8 * param.too_many.size(), 37, 3));
  EXPECT_EQ(GamesPlayed, 66);
}

INSTANTIATE_TEST_SUITE_P(ByLanguage, TooManyLosses,
                         ::testing::Values(LossesCase{'1', "SCORE      0", "GAMES  66",
                                                      "AVERAGE    0", "too many losses"},
                                           LossesCase{'2', "SKOR      0", "PERMAINAN 66",
                                                      "RATA-RATA   0",
                                                      "terlalu banyak kesalahan"}));

// The routines of the endings called straight on a board in graphics mode.
class Endings : public ::testing::Test {
 protected:
  // Brings the machine to a board with a word chosen without playing through the title, so that a
  // test can set the globals and call one routine. The order matters: power-on first, as it resets
  // the game's globals, then the language and colour, the lexicon file before it is opened, and
  // graphics mode before the board is drawn. With a stop time, the run is cut off at that machine
  // time.
  void Start(bool indonesian = false, bool color = false,
             std::optional<uint64_t> stop_at_ms = std::nullopt) {
    pc::HeadlessOptions options;
    options.max_time_ms = stop_at_ms;
    headless_ = std::make_unique<test::Headless>("", options, pc::RunSettings{{dir_.path()}},
                                                 app::PowerOnRun);
    InitTextScreen();
    InitMusic();
    InitPictures();
    // Set after power-on, which puts English back and turns colour off.
    CurrentLanguage = indonesian ? &IndonesianLanguage : &EnglishLanguage;
    ColorOn = color;
    dir_.Write(indonesian ? "indo.lex" : "engl.lex", std::string("CAT") + kCrLf);
    int driver = CGA, mode = CGAC2;
    ASSERT_GE(RegisterBGIdriver(CgaDriver), 0);
    InitGraph(driver, mode, "");
    LexiconFile.Assign(indonesian ? "indo.lex" : "engl.lex");
    ASSERT_EQ(LexiconFile.Reset(false), 0);
    // Matches the single line written to the lexicon.
    LexiconSize = 1;
    DrawBoard();
    NewWord();
  }

  // The exit code when the routine ended the program, nothing when it returned.
  static std::optional<int> Ends(const std::function<void()>& routine) {
    // A routine ends the program by throwing ProgramEnd, which is caught here so that the test can
    // go on to look at the screen. Tests tell three results apart: 0 for a normal end, 124 for the
    // time limit and nullopt for a plain return.
    try {
      routine();
    } catch (const pc::ProgramEnd& end) {
      return end.exit_code;
    }
    return std::nullopt;
  }

  // Declared before headless_, so it is destroyed after it and the folder outlasts the run that
  // reads from it.
  test::TempDir dir_;
  std::unique_ptr<test::Headless> headless_;
};

TEST_F(Endings, LoseWordShowsTheBannerForTwoSecondsOnBlack) {
  // Stopped in the banner's wait: after the five tones and their pauses.
  Start(false, true, 80 + 100 + 80 + 100 + 100 + 5 * 150 + 1000);
  WordPoints = 25;
  EXPECT_EQ(Ends(LoseWord), 124);
  EXPECT_TRUE(ShowsText(60, 120, "YOU BLEW IT", 2, 2)) << "colour 2 with colour on";
  EXPECT_EQ(pc::TheMachine().background, 0);
  EXPECT_EQ(WordPoints, 0) << "a word lost with 25 points counts 0";
  EXPECT_EQ(PointsText, "    0");
  EXPECT_TRUE(ShowsText(18, 70, "   0 points", 3));
  EXPECT_EQ(GamesText, " 1");
}

TEST_F(Endings, LoseWordInIndonesianAndWithoutColour) {
  Start(true, false, 80 + 100 + 80 + 100 + 100 + 5 * 150 + 1000);
  // Points below zero are kept when a word is lost, unlike the 25 above, which became 0; the total
  // therefore drops to -35.
  WordPoints = -35;
  EXPECT_EQ(Ends(LoseWord), 124);
  EXPECT_TRUE(ShowsText(60, 120, "OH,SALAH LAGI!", 3, 2));
  EXPECT_EQ(PointsText, "  -35");
  EXPECT_TRUE(ShowsText(18, 70, " -35 Angka", 3));
  EXPECT_EQ(TotalScore, -35);
}

TEST_F(Endings, LoseWordErasesTheBannerAndGoesOnUpToSixtyFiveGames) {
  Start(false, true);
  GamesPlayed = 64;
  EXPECT_EQ(Ends(LoseWord), std::nullopt);
  EXPECT_EQ(GamesPlayed, 65);
  // The box fits the longer Indonesian banner too: 14 characters of 16 pixels from x = 60 reach
  // 283.
  EXPECT_EQ(CountPixels(60, 120, 285, 135, 2), 0) << "the banner is gone";
  EXPECT_EQ(pc::TheMachine().background, 8) << "dark grey again with colour";
  std::vector<std::string> log = headless_->SpeakerLog();
  ASSERT_GE(log.size(), 2u);
  // The speaker's last event bears the present time, so nothing is waited for between the silence
  // and the return.
  EXPECT_EQ(log.back(), std::to_string(pc::TheMachine().now_ms) + " nosound");
}

// The count of games is checked at a loss and not at a solved word. It stands at 66 after
// WordSolved, and the loss that follows makes it 67 and still ends the run, so the limit is "66 or
// more" and not "exactly 66". The lost word adds nothing to the 5 points, and 5 / 67 gives an
// average of 0.
TEST_F(Endings, TheLossThatMakesSixtySixEndsTheRunButASolvedGameDoesNot) {
  Start();
  GamesPlayed = 65;
  WordPoints = 5;
  SecretWord = "CAT";
  WordLength = 3;
  EXPECT_EQ(Ends(WordSolved), std::nullopt) << "solved: the run goes on at 66 games";
  EXPECT_EQ(GamesPlayed, 66);
  EXPECT_EQ(Ends(LoseWord), 0);
  EXPECT_EQ(GamesPlayed, 67);
  ExpectFinalScreen("SCORE      5", "GAMES  67", "AVERAGE    0");
}

// "-105" has four characters and the field holds three, so the last digit is lost and "-10" is
// shown. The score's wider field shows the same number whole.
TEST_F(Endings, EndRunCutsTheAverageToThreeCharacters) {
  Start();
  GamesPlayed = 1;
  TotalScore = -105;
  AverageScore = -105;
  EXPECT_EQ(Ends(EndRun), 0);
  ExpectFinalScreen("SCORE   -105", "GAMES   1", "AVERAGE  -10");
}

// The three lines of the arrival message from top to bottom, with the leading spaces that place
// them.
struct ArrivalCase {
  bool indonesian;
  const char* lines[3];
};

void PrintTo(const ArrivalCase& c, std::ostream* out) {
  *out << (c.indonesian ? "Indonesian" : "English");
}

// Takes Start and Ends from Endings and adds the parameter, so the arrival is tested on the same
// prepared board.
class Arrival : public Endings, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(Arrival, ArriveShowsItsLines) {
  // A limit of 5 ms is enough, as the lines are on the screen before the tune has got far; the 124
  // below confirms that the run was cut off there.
  Start(GetParam().indonesian, false, 5);
  ClearDevice();  // the route map's screen, in the game
  EXPECT_EQ(Ends(Arrive), 124);
  const int line_y[] = {40, 55, 65};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ShowsText(30, line_y[i], GetParam().lines[i], 3)) << i;
}

INSTANTIATE_TEST_SUITE_P(
    ByLanguage, Arrival,
    ::testing::Values(ArrivalCase{false,
                                  {"CONGRATULATIONS!", "HAVE A GOOD TIME", "  IN INDONESIA  "}},
                      ArrivalCase{true, {"     SELAMAT!", "    BERLIBUR DI", "     AMERIKA "}}));

TEST_F(Endings, ArrivePlaysTheVictoryTuneWithoutSoundAndEnds) {
  Start(true, false);
  GamesPlayed = 20;
  TotalScore = 1500;
  AverageScore = 75;
  EXPECT_EQ(Ends(Arrive), 0);
  // An event with frequency 0 is the speaker going silent, so only the others count as sounds.
  std::size_t sounds = std::count_if(headless_->host().SpeakerEvents().begin(),
                                     headless_->host().SpeakerEvents().end(),
                                     [](const pc::SpeakerEvent& e) { return e.freq_hz != 0; });
  EXPECT_GT(sounds, 0u) << "the victory tune sounds without sound";
  ExpectFinalScreen("SKOR   1500", "PERMAINAN 20", "RATA-RATA  75");
}

TEST_F(Endings, OutOfFuelSoundsFiftyHertzForTwoSecondsWithoutSoundAndReturns) {
  for (bool indonesian : {false, true}) {
    Start(indonesian);
    ClearDevice();
    // Remembers how many entries the log has by now, so that only what OutOfFuel itself adds is
    // compared.
    const std::size_t log_before = headless_->SpeakerLog().size();
    const uint64_t start_ms = pc::TheMachine().now_ms;
    EXPECT_EQ(Ends(OutOfFuel), std::nullopt);
    EXPECT_TRUE(ShowsText(75, 175, indonesian ? "BAHAN BAKAR HABIS!" : "SORRY!", 3));
    std::vector<std::string> log(headless_->SpeakerLog().begin() + log_before,
                                 headless_->SpeakerLog().end());
    // Exactly two entries are allowed, one tone and its end 2000 ms later; any further sound would
    // make the lists differ.
    EXPECT_EQ(log, (std::vector<std::string>{std::to_string(start_ms) + " sound 50",
                                             std::to_string(start_ms + 2000) + " nosound"}));
    EXPECT_TRUE(LexiconFile.IsOpen()) << "the route map ends the run, not this";
  }
}

TEST(QuitRun, EscDuringAGameShowsTheLogoAndEnds) {
  GameRun run;
  run.Lexicon("engl.lex", std::string("CAT") + kCrLf);
  app::RunOutcome outcome = run.Run(StartKeys() + "C<ESC>");
  EXPECT_EQ(outcome.exit_code, 0);
  const pc::Machine& machine = pc::TheMachine();
  EXPECT_EQ(machine.mode, pc::VideoMode::kText80);
  EXPECT_TRUE(std::equal(TitleScreen.begin(), TitleScreen.begin() + 1840, machine.b800.begin()));
  EXPECT_EQ(test::TextRow(12).substr(40), std::string(40, ' '));
  for (int row = 13; row <= 25; ++row) EXPECT_EQ(test::TextRow(row), std::string(80, ' '));
  EXPECT_TRUE(CursorShown());
  // The machine counts rows from 0, so this is row 13, the first one below the logo.
  EXPECT_EQ(machine.cursor_row, 12);
  EXPECT_EQ(machine.cursor_column, 0);
  EXPECT_FALSE(LexiconFile.IsOpen());
  // The game under way when ESC is pressed is not counted.
  EXPECT_EQ(GamesPlayed, 0);
}

TEST(QuitRun, EscAsTheSecondCodeOfAnExtendedKeyIsNoEscape) {
  GameRun run;
  run.Lexicon("engl.lex", std::string("CAT") + kCrLf);
  // The first key at the board is ESC: the run ends in the first game whatever came before.
  EXPECT_EQ(run.Run(StartKeys() + "<UP><ESC>").exit_code, 0);
  // The second code was taken as a guess of its own, and the ESC after it was still read as ESC.
  EXPECT_EQ(TriedLetters, "H") << "UP's second code 48 hex is H";
}

TEST(LongRuns, SixtySixLossesDoNotDeepenTheStack) {
  GameRun run;
  run.Lexicon("engl.lex", std::string("CAT") + kCrLf);
  // Measuring starts once the loop has gone round, so the depth reached on the way in is not taken
  // for growth.
  run.WatchStackFrom(run.BoardTimeMs(StartKeys()) + 70000);  // after the first two games
  EXPECT_EQ(run.Run(StartKeys()).exit_code, 0);
  EXPECT_EQ(GamesPlayed, 66);
  EXPECT_LE(run.StackGrowthBytes(), 0);
}

// Thousands of words solved with negative points: the route map never comes, the run never
// ends by itself, and the loop must not grow.
TEST(LongRuns, ThousandsOfSolvedWordsWithANegativeAverageThenEsc) {
  // At -10 a game the total ends at -20000, well above the 16-bit limit of -32768.
  constexpr int kGames = 2000;
  GameRun run;
  // 5 - 20 - 10 + 15 = -10 by A, L, Q; the total stays within 16 bits (-20 a game would wrap
  // to positive after 1638 games, and the route map would come).
  run.Lexicon("engl.lex", std::string("Q") + kCrLf);
  const uint64_t board_ms = run.BoardTimeMs(StartKeys());
  std::string script = StartKeys() + "\n";
  for (int game = 0; game < kGames; ++game) {
    // Each game has a slot of 15000 ms with its keys at 0, 4000 and 8000, which leaves 7000 ms for
    // the solved word and the next board. For game 1 the keys come 15000, 19000 and 23000 ms after
    // the first board.
    const uint64_t at_ms = board_ms + 15000ull * game;
    script += "@" + std::to_string(at_ms) + " A\n@" + std::to_string(at_ms + 4000) + " L\n@" +
              std::to_string(at_ms + 8000) + " Q\n";
  }
  script += "@" + std::to_string(board_ms + 15000ull * kGames) + " <ESC>\n";
  run.WatchStackFrom(board_ms + 15000ull * 10);
  // The limit lies one slot beyond the ESC, so a run that misses it stops with another exit code
  // and does not go on for ever.
  app::RunOutcome outcome = run.Run(script, board_ms + 15000ull * (kGames + 1));
  ASSERT_EQ(outcome.exit_code, 0) << outcome.message;
  EXPECT_EQ(GamesPlayed, kGames);
  EXPECT_EQ(LegsFlown, kGames);
  EXPECT_EQ(TotalScore, -10 * kGames);
  EXPECT_EQ(AverageScore, -10);
  // One lost key would put the rest of the script out of step with the games, so the counts above
  // rely on this.
  EXPECT_EQ(run.KeysDropped(), 0u);
  EXPECT_LE(run.StackGrowthBytes(), 0) << "the stack stands no deeper after ten games";
}

}  // namespace
}  // namespace gametest
