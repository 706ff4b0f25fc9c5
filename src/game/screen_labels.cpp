// The labels of the board, the route map and the out-of-fuel ending, in the chosen language: the
// game's own words where it has them (the miss marker, the score boxes' names), ours elsewhere.
#include "game/screen_labels.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "game/language.h"
#include "game/state.h"
#include "pc/crt.h"
#include "pc/screen_words.h"
#include "presentation/route_map.h"

namespace {

constexpr int kGlyphPx = 8;

std::string Count(int value) {
  return NumberText(value, 0, 11);
}

// The words with the texts of numbers in front trimmed: "   25" as "25".
std::string Trimmed(const char* text) {
  std::string trimmed(text);
  trimmed.erase(0, trimmed.find_first_not_of(' '));
  return trimmed;
}

std::string Named(const char* name, const char* number) {
  return std::string(name) + " " + Trimmed(number);
}

}  // namespace

void LabelPlaceholder(int x) {
  pc::LabelRegion(x, 100, x + kGlyphPx - 1, 100 + kGlyphPx - 1, Lang().spoken.blank);
}

void LabelTriedLetter(char letter, int x, int y) {
  pc::LabelRegion(x, y, x + kGlyphPx - 1, y + kGlyphPx - 1,
                  std::string(1, letter) + " " + Lang().spoken.tried);
}

// The lane reaches from the figure's first place to the far end of its last step, the one that
// loses the word.
void LabelTimerStep() {
  const int last_step = Lang().timer_limit / 8 + 1;
  const int step = TimerTicks / 8;
  pc::LabelRegion(77, 46, 115 + 8 * last_step, 65,
                  std::string(Lang().spoken.timer_step) + " " + Count(step) + " " +
                      Lang().spoken.of + " " + Count(last_step));
}

void LabelMissMarker(int16_t n, int left) {
  pc::LabelRegion(left, 120, left + 45, 133, std::string(Lang().miss_marker) + " " + Count(n));
}

// A score box from x1 to x2 and its name under it at y 182: the label takes in the name, so that
// "score 40" is read once, not followed by the names again.
void LabelScoreBox(int x1, int x2, const PlacedText& name, const char* number) {
  const int name_right =
      name.x + kGlyphPx * static_cast<int>(std::string_view(name.text).size()) - 1;
  pc::LabelRegion(std::min<int>(x1, name.x), 150, std::max(x2, name_right), 182 + kGlyphPx - 1,
                  Named(name.text, number));
}

void LabelScoreBoxes(const char* score, const char* games, const char* average) {
  LabelScoreBox(30, 80, Lang().score_label, score);
  LabelScoreBox(140, 175, Lang().games_label, games);
  LabelScoreBox(240, 290, Lang().average_label, average);
}

// The region holds the aeroplane at both heights of its bob, so the label stays as it bobs.
void LabelAeroplane(int16_t x, int16_t first_y, int16_t leg) {
  pc::LabelRegion(x - 16, first_y - 12, x + 12, first_y + 10,
                  std::string(Lang().spoken.aeroplane_leg) + " " + Count(leg) + " " +
                      Lang().spoken.of + " " + Count(kRouteLegs));
}

void LabelOutOfFuel() {
  const std::string text = Lang().out_of_fuel;
  if (*Lang().spoken.out_of_fuel == '\0') return;
  pc::LabelRegion(75, 175, 75 + kGlyphPx * static_cast<int>(text.size()) - 1, 182,
                  text + " " + Lang().spoken.out_of_fuel);
}
