// A third language is one table and one lexicon: a small Dutch table, offered only here, is
// asked for at the language question and then plays a whole run in its own texts and rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/language.h"
#include "game/state.h"
#include "game_run.h"
#include "pc/machine.h"
#include "pc/screen_words.h"

namespace gametest {
namespace {

// Its own question lines, a five-tick slide of the left flag, and a timer that loses the word at
// the end of its first step, so that a run without letters reaches too many losses soon.
const LanguageTable kDutch{
    .name = "Dutch",
    .lexicon_file = "ned.lex",
    .missing_lexicon_message = "BESTAND ned.lex ONTBREEKT",
    .choice = {.key = '3',
               .question = {30, 2, " Wilt U NEDERLANDS ? "},
               .question_color = 10,
               .option_row = 12,
               .option = " 3.  NEDERLANDS ",
               .option_color = 10},
    .flag = {.flag_column = 10, .other_flag_column = 41, .to_column = 15, .tick_pause_ms = 30},
    .color_question = " Wilt U KLEUR ?            [ Y / N ] ",
    .color_yes_column = 39,
    .sound_question = " Wilt U GELUID ?         [ Y / N ]",
    .sound_yes_column = 37,
    .instructions = {{{12, 11, " Druk ESC om te STOPPEN "}}},
    .press_any_key = "druk op een toets...",
    .letter_prompt = "kies een letter",
    .games_label = {132, "spellen"},
    .score_label = {31, "punten"},
    .average_label = {229, "gemiddeld"},
    .points_word = " punten",
    .repeated_letter_warning = {5, "LET OP !"},
    .miss_marker = "FOUT!",
    .timer_limit = 0,
    .loss_banner = "HELAAS!",
    .too_many_losses = "te veel verloren",
    .final_score_label = "PUNTEN ",
    .final_games_label = "SPELLEN ",
    .final_average_label = "GEMIDDELD ",
    .arrival_lines = {"GEFELICITEERD!", "FIJNE VAKANTIE", "IN INDONESIE"},
    .out_of_fuel = "BRANDSTOF OP!",
    .intro = EnglishLanguage.intro,
    .flight = EnglishLanguage.flight,
    .spoken = {.blank = "leeg",
               .tried = "geprobeerd",
               .timer_step = "tijd, stap",
               .of = "van",
               .aeroplane_leg = "het vliegtuig, etappe",
               .out_of_fuel = ""},
};

class ThirdLanguage : public ::testing::Test {
 protected:
  ThirdLanguage() { OfferedLanguages.push_back(&kDutch); }
  ~ThirdLanguage() override { OfferedLanguages.pop_back(); }
  GameRun run_;
};

TEST_F(ThirdLanguage, TheQuestionOffersItBesideTheOthers) {
  run_.Run("@0 <SPACE>", 4000);  // the alphabet sweep is over, the arrows blink
  EXPECT_NE(test::TextRow(2).find(" Wilt U NEDERLANDS ? "), std::string::npos);
  EXPECT_NE(test::TextRow(12).find(" 3.  NEDERLANDS "), std::string::npos);
  EXPECT_NE(test::TextRow(4).find(" Do You Want ENGLISH or INDONESIAN ? "), std::string::npos);
  EXPECT_NE(test::TextRow(10).find(" 2.  B.INDONESIA "), std::string::npos);
}

TEST_F(ThirdLanguage, AWholeRunPlaysInItsTextsAndRules) {
  run_.Lexicon("ned.lex", "KAT\r\n");
  const std::string start = StartKeys('3', 'N', 'Y');
  ASSERT_EQ(run_.Run(start).exit_code, 0);
  const std::string band = test::TextRow(14);
  EXPECT_EQ(band.substr(10, 12), "PUNTEN     0");
  EXPECT_EQ(band.substr(34, 10), "SPELLEN 66");
  EXPECT_EQ(band.substr(57, 13), "GEMIDDELD   0");

  // Its flag slide: five ticks of 8 ms.
  const auto ticks = run_.TonesOf(2800);
  EXPECT_EQ(std::count_if(ticks.begin(), ticks.end(),
                          [](const ToneEvent& tone) { return tone.duration_ms == 8; }),
            5);

  // The first loss comes after one timer step; its banner follows the fifth 80 Hz tone.
  const auto loss_tones = run_.TonesOf(80);
  ASSERT_GE(loss_tones.size(), 5u);
  run_.Run(start, loss_tones[4].start_ms + 200);
  EXPECT_TRUE(ShowsText(60, 120, "HELAAS!", 3, 2));
  EXPECT_TRUE(ShowsText(100, 37, "kies een letter", 3));
  EXPECT_TRUE(ShowsText(31, 182, "punten", 3));
  EXPECT_TRUE(ShowsText(42, 70, "0 punten", 3));  // the points cut to 0
}

// The labels' words come from its table: the game's own where it has them, the spoken ones else.
TEST_F(ThirdLanguage, ItsBoardIsReadInItsWords) {
  run_.Lexicon("ned.lex", "KAT\r\n");
  run_.Run(StartKeys('3', 'N', 'N') + "Q\n", 14000);  // Q missed as soon as the board stands
  EXPECT_EQ(pc::ReadingText(pc::ReadScreenWords(pc::TheMachine())),
            "A B C D E F G H I J K L M\nN O P Q geprobeerd R S T U V W X Y Z\nkies een letter\n"
            "tijd, stap 1 van 1\n"
            "10 punten\nleeg leeg leeg\nFOUT! 1\npunten 0 spellen 0 gemiddeld 0\n");
}

TEST_F(ThirdLanguage, ItsOwnLexiconIsTheOneLookedFor) {
  run_.Lexicon("engl.lex", "CAT\r\n");
  EXPECT_EQ(run_.Run(StartKeys('3')).exit_code, 0);
  EXPECT_EQ(test::TextRow(1).substr(0, 25), "BESTAND ned.lex ONTBREEKT");
  EXPECT_EQ(pc::TheMachine().mode, pc::VideoMode::kText80);
}

}  // namespace
}  // namespace gametest
