// The start-up as the player meets it: the title waiting for its key, the tones and the sweep,
// the three questions and their answers, the missing-lexicon screens and the empty board.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

#include "game/state.h"
#include "game_run.h"
#include "pc/graph.h"
#include "pc/machine.h"
#include "pc/words_language.h"
#include "textscreen/title_screen.h"

namespace gametest {
namespace {

// The title's tone, the sweep of 78 cells at 20 ms each, the 890 Hz tone: then the language
// question begins; its first blink of both arrows ends 400 ms later.
constexpr uint64_t kQuestionStartMs = 100 + 78 * 20 + 1000;
// With the question beginning at 100 + 1560 + 1000 = 2660 ms, the blinks end at 3060, 3460, 3860
// and so on. The key times in the LanguageKey cases are set around these moments and must move
// with them.
constexpr uint64_t kBlinkMs = 400;

// Must come before Run, as the program looks for its lexicon in the run's folder. Call it once for
// each GameRun: copy_file without an overwrite option fails when the target already exists.
void UseShippedLexicons(const GameRun& run) {
  for (const char* name : {"engl.lex", "indo.lex"}) {
    std::filesystem::copy_file(std::filesystem::path(ZIRKOPAN_TEST_DATA_DIR) / name,
                               run.Path(name));
  }
}

TEST(TitleScreen, WaitsForItsKeyWithBothPromptsOnRow25) {
  GameRun run;
  UseShippedLexicons(run);
  app::RunOutcome outcome = run.Run("");
  EXPECT_EQ(outcome.exit_code, 3) << "the empty script is used up at the title's key";
  const pc::Machine& machine = pc::TheMachine();
  EXPECT_EQ(machine.mode, pc::VideoMode::kText80);
  EXPECT_FALSE(CursorShown());
  // Each row takes 160 bytes, a character and an attribute for each of 80 columns. Row 25 is left
  // out because the two prompts are written there.
  EXPECT_TRUE(std::equal(TitleScreen.begin(), TitleScreen.begin() + 24 * 160, machine.b800.begin()))
      << "rows 1 to 24 are the title screen unchanged";
  std::string row25 = test::TextRow(25);
  EXPECT_EQ(row25.substr(8, 16), "press any key...");
  EXPECT_EQ(row25.substr(44, 25), "tekan sembarang tombol...");
  // The first and last cells of both prompts. Columns count from 1 here but from 0 in substr
  // above: 8 with length 16 covers columns 9 to 24, and 44 with length 25 covers 45 to 69.
  for (int column : {9, 24, 45, 69}) {
    // The mask keeps the blink bit and the text colour and drops the three background bits, so the
    // background is not judged here.
    EXPECT_EQ(test::AttrAt(25, column) & 0x8F, 0x88) << "blinking dark grey at column " << column;
  }
  ASSERT_EQ(run.Tones().size(), 1u);
  EXPECT_EQ(run.Tones()[0].freq_hz, 1000);
  EXPECT_EQ(run.Tones()[0].duration_ms, 100u);
}

struct StartTonesCase {
  char language;
  char sound;
  int slide_ticks;
  // From the start of one tick to the start of the next: the 8 ms tone plus the pause after it, 43
  // ms for language 1 and 33 ms for language 2.
  uint64_t tick_spacing_ms;
};

void PrintTo(const StartTonesCase& c, std::ostream* out) {
  *out << "language " << c.language << ", sound " << c.sound;
}

class StartTones : public ::testing::TestWithParam<StartTonesCase> {};

// Walks the tones in the order they sounded, with at standing on the tone checked last. A tone
// added or removed anywhere at the start shifts all the checks after it.
TEST_P(StartTones, TitleSweepQuestionBeepsAndConfirmationOnlyWithSound) {
  const StartTonesCase& param = GetParam();
  GameRun run;
  UseShippedLexicons(run);
  run.Run(StartKeys(param.language, 'N', param.sound) + "<ESC>");
  std::vector<ToneEvent> tones = run.Tones();
  // Guards the indexing below: title, sweep, 890 Hz tone, slide and the beeps of two questions
  // make at least 92 tones for language 1 and 102 for language 2.
  ASSERT_GE(tones.size(), 1u + 78 + 1 + param.slide_ticks + 2);
  std::size_t at = 0;
  EXPECT_EQ(tones[at].freq_hz, 1000);
  EXPECT_EQ(tones[at].start_ms, 0u);
  EXPECT_EQ(tones[at].duration_ms, 100u);
  // Each cell sounds for 10 ms and is silent for 10 ms. The last one, cell 77, has 870 Hz and
  // starts at 1640 ms.
  for (int cell = 0; cell < 78; ++cell) {
    const ToneEvent& tone = tones[++at];
    EXPECT_EQ(tone.freq_hz, 100 + 10 * cell);
    EXPECT_EQ(tone.start_ms, 100u + 20 * cell);
    EXPECT_EQ(tone.duration_ms, 10u);
  }
  ++at;
  EXPECT_EQ(tones[at].freq_hz, 890);
  EXPECT_EQ(tones[at].duration_ms, 1000u);
  // The language key was typed at the start and waits, so it is taken at the end of the first
  // blink, at 3060 ms.
  const uint64_t slide_start_ms = kQuestionStartMs + kBlinkMs;
  for (int tick = 0; tick < param.slide_ticks; ++tick) {
    const ToneEvent& tone = tones[++at];
    EXPECT_EQ(tone.freq_hz, 2800) << "tick " << tick;
    EXPECT_EQ(tone.duration_ms, 8u);
    EXPECT_EQ(tone.start_ms, slide_start_ms + tick * param.tick_spacing_ms);
  }
  const ToneEvent& color_beep = tones[++at];
  EXPECT_EQ(color_beep.freq_hz, 2500);
  EXPECT_EQ(color_beep.duration_ms, 20u);
  // The pause after the last tick counts too, then 850 ms pass: 3060 + 430 + 850 = 4340 ms for
  // language 1 and 3060 + 660 + 850 = 4570 ms for language 2.
  EXPECT_EQ(color_beep.start_ms, slide_start_ms + param.slide_ticks * param.tick_spacing_ms + 850);
  const ToneEvent& sound_beep = tones[++at];
  EXPECT_EQ(sound_beep.freq_hz, 2800);
  EXPECT_EQ(sound_beep.duration_ms, 20u);
  // Only a yes brings the confirming tone, which starts the moment the question's beep ends. After
  // a no the beep must be the very last tone of the run, up to the ESC that ends it.
  if (param.sound == 'Y') {
    ASSERT_GT(tones.size(), at + 1);
    EXPECT_EQ(tones[at + 1].freq_hz, 2500);
    EXPECT_EQ(tones[at + 1].start_ms, sound_beep.start_ms + 20);
    EXPECT_EQ(tones[at + 1].duration_ms, 20u);
  } else {
    EXPECT_EQ(tones.size(), at + 1) << "no tone at all after the sound question's beep";
  }
}

INSTANTIATE_TEST_SUITE_P(ByLanguageAndSound, StartTones,
                         ::testing::Values(StartTonesCase{'1', 'N', 10, 8 + 35},
                                           StartTonesCase{'1', 'Y', 10, 8 + 35},
                                           StartTonesCase{'2', 'N', 20, 8 + 25},
                                           StartTonesCase{'2', 'Y', 20, 8 + 25}));

// The language key is looked at only after a whole blink of both arrows: the slide's first tick
// shows when it was taken.
struct LanguageKeyCase {
  std::string script;
  // When the slide's first tick sounds, which is the end of the blink after which the key was
  // read.
  uint64_t taken_ms;
  bool indonesian;
};

void PrintTo(const LanguageKeyCase& c, std::ostream* out) {
  *out << c.script;
}

class LanguageKey : public ::testing::TestWithParam<LanguageKeyCase> {};

TEST_P(LanguageKey, IsTakenOnlyBetweenBlinks) {
  GameRun run;
  UseShippedLexicons(run);
  run.Run(GetParam().script + "\n+5000 NN<SPACE><ESC>\n");
  // The sound question's beep has 2800 Hz as well and is in this list, but it comes after the
  // slide, so the first entry is still the first tick.
  std::vector<ToneEvent> ticks = run.TonesOf(2800);
  ASSERT_GE(ticks.size(), 10u);
  EXPECT_EQ(ticks[0].start_ms, GetParam().taken_ms);
  EXPECT_EQ(CurrentLanguage == &IndonesianLanguage, GetParam().indonesian);
}

// Keys at 2661 and 3059 fall just inside the first blink and are both taken at its end, 3060. One
// at 3061 has missed that look and waits until 3460. In "ab1" the a and b use up two blinks, so
// the 1 is taken at 3860.
INSTANTIATE_TEST_SUITE_P(
    Timing, LanguageKey,
    ::testing::Values(
        LanguageKeyCase{"@0 <SPACE>1", kQuestionStartMs + kBlinkMs, false},
        LanguageKeyCase{"@0 <SPACE>\n@2661 2", kQuestionStartMs + kBlinkMs, true},
        LanguageKeyCase{"@0 <SPACE>\n@3059 1", kQuestionStartMs + kBlinkMs, false},
        LanguageKeyCase{"@0 <SPACE>\n@3061 2", kQuestionStartMs + 2 * kBlinkMs, true},
        // Keys typed early wait and are read one per blink; others than 1 and 2 are ignored.
        LanguageKeyCase{"@0 <SPACE>ab1", kQuestionStartMs + 3 * kBlinkMs, false},
        LanguageKeyCase{"@0 <SPACE>Y<ESC>2", kQuestionStartMs + 3 * kBlinkMs, true}));

// The PC learns the words' language once the answer is taken, for a host that speaks them; the
// title and the question, in both languages, name none.
TEST(WordsLanguage, IsTheAnswersOnceTakenAndNoneBefore) {
  struct Case {
    std::string script;
    std::string language;
  } cases[] = {
      {"@0 <SPACE>", ""}, {"@0 <SPACE>1", "en"}, {"@0 <SPACE>2", "id"}, {"@0 <SPACE>ab2", "id"}};
  for (const Case& c : cases) {
    GameRun run;
    UseShippedLexicons(run);
    // Stopped at 2660 ms, before the first blink is over, so even a language key that already
    // waits has not been read. The second run below starts again from the title and goes through
    // to its end.
    run.Run(c.script + "\n+5000 NN<SPACE><ESC>\n", kQuestionStartMs);
    EXPECT_EQ(pc::WordsLanguage(pc::TheMachine()), "") << c.script << ", at the question";
    run.Run(c.script + "\n+5000 NN<SPACE><ESC>\n");
    EXPECT_EQ(pc::WordsLanguage(pc::TheMachine()), c.language) << c.script << ", at the end";
  }
}

struct AnswerCase {
  // The language, the colour answer and the sound answer in that order, with keys mixed in that a
  // question does not accept. In "1ab1Y2cN" the colour question passes over a, b and 1 before Y,
  // and the sound question passes over 2 and c before N.
  std::string keys;  // after the title's key
  bool indonesian;
  bool color_on;
  bool sound_on;
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
  *out << c.keys;
}

class Answers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, LowerCaseCountsAndTAndNMeanNoInBothLanguages) {
  GameRun run;
  UseShippedLexicons(run);
  // The space leaves the instructions and ESC ends the game. The language and the answers are
  // globals that keep their values after the run, so they can be read here.
  run.Run("@0 <SPACE>" + GetParam().keys + "<SPACE><ESC>");
  EXPECT_EQ(CurrentLanguage == &IndonesianLanguage, GetParam().indonesian);
  EXPECT_EQ(ColorOn, GetParam().color_on);
  EXPECT_EQ(SoundOn, GetParam().sound_on);
}

INSTANTIATE_TEST_SUITE_P(Keys, Answers,
                         ::testing::Values(AnswerCase{"1yy", false, true, true},
                                           AnswerCase{"2yy", true, true, true},
                                           AnswerCase{"1TN", false, false, false},
                                           AnswerCase{"1nt", false, false, false},
                                           AnswerCase{"2NT", true, false, false},
                                           AnswerCase{"2tn", true, false, false},
                                           AnswerCase{"1ab1Y2cN", false, true, false},
                                           AnswerCase{"2 q nY", true, false, true}));

struct MissingCase {
  char language;
  std::string message;
};

void PrintTo(const MissingCase& c, std::ostream* out) {
  *out << "language " << c.language;
}

class MissingLexicon : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingLexicon, EndsOnTheBrownScreenWithTheMessageAndTheCursor) {
  GameRun run;  // an empty folder
  app::RunOutcome outcome = run.Run(StartKeys(GetParam().language) + "\n+100000 <SPACE>\n");
  EXPECT_EQ(outcome.exit_code, 0);
  const pc::Machine& machine = pc::TheMachine();
  EXPECT_EQ(machine.mode, pc::VideoMode::kText80);
  EXPECT_TRUE(CursorShown());
  const std::string& message = GetParam().message;
  EXPECT_EQ(test::TextRow(1).substr(0, message.size()), message);
  EXPECT_EQ(test::TextRow(1).substr(message.size()), std::string(80 - message.size(), ' '));
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(test::TextRow(row), std::string(80, ' '));
  // Nine sample cells, at the edges and in the middle, stand for the whole screen. In 0x68 the 6
  // is the background, the 8 the text colour, and the blink bit is clear.
  for (int row : {1, 13, 25}) {
    for (int column : {1, 40, 80}) {
      EXPECT_EQ(test::AttrAt(row, column), 0x68)
          << "dark grey on brown at " << row << "," << column;
    }
  }
  std::vector<ToneEvent> tones = run.Tones();
  // The slide's ticks share the frequency of 2800 Hz but last 8 ms, so the length is what singles
  // out the beep.
  auto sound_beep = std::find_if(tones.begin(), tones.end(), [](const ToneEvent& tone) {
    return tone.freq_hz == 2800 && tone.duration_ms == 20;
  });
  ASSERT_NE(sound_beep, tones.end());
  // StartKeys answers no to sound by default, so the bells ring in spite of that answer. A yes
  // would add the confirming tone and make four.
  EXPECT_EQ(tones.end() - sound_beep - 1, 3) << "three bells, nothing else";
}

INSTANTIATE_TEST_SUITE_P(ByLanguage, MissingLexicon,
                         ::testing::Values(MissingCase{'1', "FILE \"engl.lex\" cannot be found"},
                                           MissingCase{'2', "FILE indo.lex  ??????"}));

TEST(MissingLexicon, TheOtherLanguagesFileDoesNotCount) {
  GameRun run;
  run.Lexicon("indo.lex", std::string("KUCING") + kCrLf);
  EXPECT_EQ(run.Run(StartKeys('1')).exit_code, 0);
  EXPECT_EQ(test::TextRow(1).substr(0, 31), "FILE \"engl.lex\" cannot be found");
}

struct BoardCase {
  char language;
  char color;
};

void PrintTo(const BoardCase& c, std::ostream* out) {
  *out << "language " << c.language << ", colour " << c.color;
}

class EmptyBoard : public ::testing::TestWithParam<BoardCase> {};

TEST_P(EmptyBoard, StandsWithFramesBoxesLabelsZerosAndPrompt) {
  const bool indonesian = GetParam().language == '2';
  const bool color = GetParam().color == 'Y';
  GameRun run;
  UseShippedLexicons(run);
  const std::string start = StartKeys(GetParam().language, GetParam().color);
  // The search ends on whichever probe came last, perhaps one without the board, hence the fresh
  // run at the time found.
  const uint64_t board_ms = run.BoardTimeMs(start, indonesian, color);
  run.Run(start, board_ms);
  ASSERT_TRUE(BoardStands(indonesian, color));
  EXPECT_EQ(pc::TheMachine().background, color ? 8 : 1);
  const int ink = color ? 1 : 3;
  struct Box {
    int x1, x2, zero_x, label_x;
    std::string label;
  };
  const Box boxes[] = {
      {30, 80, 55, indonesian ? 40 : 35, indonesian ? "Skor" : "score"},
      {140, 175, 160, indonesian ? 123 : 138, indonesian ? "Permainan" : "games"},
      {240, 290, 265, indonesian ? 231 : 237, indonesian ? "Rata-Rata" : "average"}};
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.label);
    EXPECT_TRUE(ShowsText(box.label_x, 182, box.label, ink));
    EXPECT_TRUE(ShowsText(box.zero_x, 156, "0", 2));
    // The pixels within the border: 49 x 19 = 931 for the score box from 30 to 80, and 34 x 19 =
    // 646 for the games box. Colours 3 and 2 together must fill them, so no other colour may
    // appear inside.
    const int inside = (box.x2 - box.x1 - 1) * (170 - 150 - 1);
    EXPECT_EQ(CountPixels(box.x1 + 1, 151, box.x2 - 1, 169, 3) +
                  CountPixels(box.x1 + 1, 151, box.x2 - 1, 169, 2),
              inside)
        << "solid colour 3 but for the zero";
    EXPECT_EQ(CountPixels(box.x1, 150, box.x2, 150, ink), box.x2 - box.x1 + 1);
    EXPECT_EQ(CountPixels(box.x1, 170, box.x2, 170, ink), box.x2 - box.x1 + 1);
  }
  // The first game's points line (its first cell lies over the word frame's left edge).
  ASSERT_EQ(PointsText.size(), 5u);
  // The line starts at x = 10, on the frame's edge, so its first cell cannot be compared cleanly.
  // Without that character the text begins one cell further right, at 18.
  EXPECT_TRUE(ShowsText(18, 70, PointsText.substr(1) + (indonesian ? " Angka" : " points"), 3));
}

INSTANTIATE_TEST_SUITE_P(ByLanguageAndColour, EmptyBoard,
                         ::testing::Values(BoardCase{'1', 'N'}, BoardCase{'1', 'Y'},
                                           BoardCase{'2', 'N'}, BoardCase{'2', 'Y'}));

TEST(EmptyBoard, TheJudgedScriptReachesItAndEscEndsInTextMode) {
  GameRun run;
  UseShippedLexicons(run);
  const uint64_t board_ms = run.BoardTimeMs("@0 <SPACE>1NN<SPACE>");
  // Exit code 124 shows that the time limit ended the run, with the game still waiting for a
  // letter. No word is finished by then, so the totals below are all still 0.
  EXPECT_EQ(run.Run("@0 <SPACE>1NN<SPACE>", board_ms + 150).exit_code, 124);
  EXPECT_TRUE(BoardStands(false, false));
  EXPECT_EQ(pc::TheMachine().background, 1);
  // Tied to the shipped English lexicon: adding or removing an entry there changes this number,
  // even within the 200 to 260 lines its own test allows.
  EXPECT_EQ(LexiconSize, 246);
  EXPECT_EQ(GamesPlayed, 0);
  EXPECT_EQ(TotalScore, 0);
  EXPECT_EQ(LegsFlown, 0);

  // The same keys from the start again, now with an ESC that waits in the buffer until the game
  // reads it.
  EXPECT_EQ(run.Run("@0 <SPACE>1NN<SPACE><ESC>").exit_code, 0);
  EXPECT_EQ(pc::TheMachine().mode, pc::VideoMode::kText80);
  EXPECT_TRUE(CursorShown());
}

}  // namespace
}  // namespace gametest
