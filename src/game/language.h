// Everything that differs between the game's languages, one table per language: the texts and
// where they stand, the flag slide, the timer's limit, the intro and the flight. The routines ask
// the chosen language's table; a new language is one more table and its lexicon.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A text on the 80x25 screen at (column, row), both counted from 1.
struct ScreenText {
  int column = 0, row = 0;
  const char* text = nullptr;  // none when null
};

// A text on the graphics screen at x; its y is the same in every language.
struct PlacedText {
  int x = 0;
  const char* text = "";
};

// The language's lines of the language question, both written at once for every language, and
// the row whose arrow blinks for it. Its option and arrow stand at columns 33 and 31.
struct LanguageChoice {
  char key = 0;  // the answer that picks the language
  ScreenText question;
  uint8_t question_color = 0;
  int option_row = 0;
  const char* option = "";
  uint8_t option_color = 0;
};

// The chosen country's flag, a block of 8 rows by 30 columns from row 13 of the title screen,
// slides one column a tick from its place to to_column; the other flag is blanked.
struct FlagSlide {
  int flag_column = 0;
  int other_flag_column = 0;
  int to_column = 0;
  uint16_t tick_pause_ms = 0;  // after each tick's 8 ms tone
};

// The intro's boxes, texts and direction of flight.
struct IntroLayout {
  const char* prompt = "";
  int prompt_box_x1 = 0, prompt_box_x2 = 0, prompt_x = 0;
  int prompt_clear_x1 = 0, prompt_clear_x2 = 0;
  int box_depth = 0;
  bool box_top = false;
  const char* second_prompt = "";
  int plane_record = 0;
  int plane_x0 = 0, plane_dx = 0, plane_y0 = 0, plane_dy = 0;  // step K at (x0 + K dx, y0 + K dy)
  int tone_step_hz = 0;  // step K sounds 1000 + K tone_step_hz
};

// The flight over the route map, and how it ends at the 20th leg.
struct FlightLayout {
  int plane_record = 0;
  const char* heading = "";
  const char* off_course_text = "";
  const char* low_fuel_text = "";
  int16_t start_x = 0, start_y = 0;  // the track's start; point i lies i legs further on
  int16_t leg_dx = 0, leg_dy = 0;    // one leg along the route
  int16_t plane_x0 = 0;              // aeroplane x for leg L is plane_x0 + L * leg_dx
  int16_t plane_lift_px = 0;         // first position: plane_lift_px above the leg's point
  int16_t arrival_average = 0;       // the least average that arrives at the 20th leg
  bool closing_frames = false;       // out of fuel, the closing rectangles come before the score
};

// Our own words, in the language, for what the screens show without text, said to a player who
// cannot see them (the labels of screen_labels.h); the game's own words come from the table.
struct SpokenWords {
  const char* blank = "";          // a placeholder of the secret word
  const char* tried = "";          // after a letter struck out of the alphabet bar: "C tried"
  const char* timer_step = "";     // the walking figure: "time, step 3 of 13"
  const char* of = "";             // "3 of 13"
  const char* aeroplane_leg = "";  // the route map: "the aeroplane, leg 5 of 20"
  const char* out_of_fuel = "";    // after the out-of-fuel text; none where that says it
};

struct LanguageTable {
  const char* name = "";            // for messages and test names
  const char* words_language = "";  // its BCP 47 tag, which the PC tells a voice ("en")
  const char* lexicon_file = "";
  const char* missing_lexicon_message = "";

  // Start-up, in text mode.
  LanguageChoice choice;
  FlagSlide flag;
  const char* color_question = "";  // written from (10, 6)
  int color_yes_column = 0;         // the blinking Y of its bracket, row 6
  const char* sound_question = "";  // written from (10, 7)
  int sound_yes_column = 0;         // row 7
  std::array<ScreenText, 2> instructions;
  const char* press_any_key = "";  // under the instructions, at (15, 25)

  // The board and the game.
  const char* letter_prompt = "";
  PlacedText games_label, score_label, average_label;  // under the boxes, y 182
  const char* points_word = "";                        // after the points, " points"
  PlacedText repeated_letter_warning;                  // y 42, size 3
  const char* miss_marker = "";
  int16_t timer_limit = 0;  // the word is lost when TimerTicks passes it

  // The ends of the run.
  const char* loss_banner = "";
  const char* too_many_losses = "";
  const char* final_score_label = "";
  const char* final_games_label = "";
  const char* final_average_label = "";
  std::array<const char*, 3> arrival_lines{};
  const char* out_of_fuel = "";

  IntroLayout intro;
  FlightLayout flight;
  SpokenWords spoken;
};

extern const LanguageTable EnglishLanguage;
extern const LanguageTable IndonesianLanguage;

// The languages the start-up offers, in the order of their question lines: English, Indonesian.
extern std::vector<const LanguageTable*> OfferedLanguages;

// The language chosen at start-up; English until then.
extern const LanguageTable* CurrentLanguage;
inline const LanguageTable& Lang() {
  return *CurrentLanguage;
}
