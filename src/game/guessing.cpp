// Letter guessing: the game loop, one game's keys, right and wrong letters scored by letter class,
// the repeated-letter warning and the miss markers.
#include "game/guessing.h"

#include <string>

#include "game/endings.h"
#include "game/language.h"
#include "game/lexicon.h"
#include "game/screen_labels.h"
#include "game/state.h"
#include "game/tone.h"
#include "pc/crt.h"
#include "pc/graph.h"

namespace {

constexpr char kEscape = 27;
constexpr char kUpArrow[] = "\x18";
// Drawn in colour 0 it wipes one character cell.
constexpr char kFullBlock[] = "\xDB";

enum class LetterClass { kVowel, kCommon, kOther };

// Expects capitals: a lower-case vowel would fall into kOther. GuessWord passes its keys through
// UpCase first.
LetterClass ClassOf(char letter) {
  switch (letter) {
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'U':
      return LetterClass::kVowel;
    case 'L':
    case 'N':
    case 'R':
    case 'S':
    case 'T':
      return LetterClass::kCommon;
    default:
      return LetterClass::kOther;
  }
}

// The total is not held at zero: a five-letter word starts at 25, and two wrong vowels bring it to
// -15.
void AddPoints(int16_t points) {
  WordPoints = static_cast<int16_t>(WordPoints + points);
}

// The letter vanishes from the alphabet bar: drawn in the bar's own colour.
void StrikeOut(char letter) {
  SetColor(2);
  std::string text(1, letter);
  // Letters stand 24 pixels apart, three 8-pixel glyphs, and must land on those of
  // DrawAlphabetBar: C is at x 57 in the upper row, O at x 43 in the lower, whose text begins with
  // a space.
  const int x = letter <= 'M' ? 9 + 24 * (letter - 'A') : 19 + 24 * (letter - 'N');
  const int y = letter <= 'M' ? 4 : 18;
  OutTextXY(x, y, text);
  LabelTriedLetter(letter, x, y);
}

// Takes about 1.2 seconds, four flashes of 300 ms, and changes neither the points nor the miss
// count.
void WarnRepeatedLetter() {
  SetColor(0);
  Bar3D(5, 37, 315, 65, 1, false);
  SetBkColor(0);
  SetTextStyle(DefaultFont, HorizDir, 3);
  for (int flash = 0; flash < 4; ++flash) {
    SetColor(ColorOn ? 2 : 3);
    OutTextXY(Lang().repeated_letter_warning.x, 42, Lang().repeated_letter_warning.text);
    if (SoundOn) Sound(50);
    Delay(200);
    SetColor(0);
    Bar3D(5, 41, 315, 65, 1, false);
    NoSound();
    Delay(100);
  }
  // The warning's bar covered the letter prompt, so the text size goes back to 1 and the prompt is
  // written again.
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetColor(ColorOn ? 1 : 3);
  OutTextXY(100, 37, Lang().letter_prompt);
  SetColor(ColorOn ? 2 : 3);
  if (ColorOn) SetBkColor(8);
}

// False when the sixth miss lost the word.
bool WrongLetter(char letter) {
  AddPoints(static_cast<int16_t>(-LetterValue(letter, false)));
  Tone(80, 300);
  ++MissCount;
  // The sixth miss gets no marker; LoseWord redraws the points itself, and may end the run instead
  // of returning.
  if (MissCount == 6) {
    LoseWord();
    return false;
  }
  MarkMiss(MissCount);
  ShowWordPoints();
  return true;
}

// The scan arrow passes over every position; true when the word is solved.
bool RightLetter(char letter) {
  for (int16_t i = 1; i <= WordLength; ++i) {
    // The same x as NewWord gives the placeholder of position i, so the first letter stands at 32.
    const int x = 12 * i + 20;
    const std::size_t at = static_cast<std::size_t>(i - 1);
    SetColor(ColorOn ? 2 : 3);
    OutTextXY(x, 110, kUpArrow);
    Delay(15);
    SetColor(0);
    OutTextXY(x, 110, kFullBlock);
    if (SecretWord[at] != letter) {
      Tone(100, 25);
      Delay(25);
      continue;
    }
    // Paid for each place the letter holds: an A found twice brings 5 and 5.
    AddPoints(LetterValue(letter, true));
    ShowWordPoints();
    Tone(550, 200);
    // The placeholder dot is wiped first, or it would show through the letter.
    SetColor(0);
    OutTextXY(x, 100, kFullBlock);
    SetColor(3);
    OutTextXY(x, 100, std::string(1, letter));
    Delay(50);
    RevealedWord[at] = letter;
    // Spaces in the secret word match from the start, as RevealedWord begins as all spaces. The
    // scan stops at the place that completes the word.
    if (RevealedWord == SecretWord) {
      WordSolved();
      return true;
    }
  }
  return false;
}

}  // namespace

// Both results are positive; WrongLetter negates its own. Vowels gain little and cost much, the
// rarer consonants the reverse.
int16_t LetterValue(char letter, bool right) {
  switch (ClassOf(letter)) {
    case LetterClass::kVowel:
      return right ? 5 : 20;
    case LetterClass::kCommon:
      return 10;
    case LetterClass::kOther:
      return right ? 15 : 5;
  }
  return 0;
}

void RunGames() {
  for (;;) {
    NewWord();
    GuessWord();
  }
}

// Needs NewWord to have run: RevealedWord takes its length from WordLength, and RightLetter
// indexes and compares it against SecretWord.
void GuessWord() {
  TimerTicks = 0;
  MissCount = 0;
  RevealedWord.assign(static_cast<std::size_t>(WordLength), ' ');
  TriedLetters.clear();
  for (;;) {
    if (!TimedKeyWait()) return;
    // The bar's place follows TimerTicks, at 16 ticks from x 93 to 131, so it must be drawn before
    // the count is reset.
    Bar3D(TimerTicks + 77, 46, TimerTicks + 115, 65, 0, false);
    char key = ReadKey();
    if (key == kEscape) QuitRun();
    key = UpCase(key);
    // Keys other than letters leave TimerTicks alone and so buy no time, while a repeated letter
    // does restart it.
    if (key < 'A' || key > 'Z') continue;
    TimerTicks = 0;
    if (TriedLetters.find(key) != std::string::npos) {
      WarnRepeatedLetter();
      continue;
    }
    TriedLetters.insert(TriedLetters.begin(), key);
    StrikeOut(key);
    // The two helpers answer in opposite senses: WrongLetter is true when play goes on,
    // RightLetter when the word is solved.
    bool game_over =
        SecretWord.find(key) == std::string::npos ? !WrongLetter(key) : RightLetter(key);
    if (game_over) return;
  }
}

// Markers stand 50 pixels apart: n counts from 1, so the first is at x 30 and the fifth at 230.
void MarkMiss(int16_t n) {
  const int left = 30 + 50 * (n - 1);
  if (ColorOn) SetColor(2);
  SetFillStyle(SolidFill, 2);
  // The block grows one pixel up and to the right per step, while the tone climbs from 60 to 480
  // Hz.
  for (int k = 1; k <= 8; ++k) {
    Bar3D(left, 131 - k, left + 34 + k, 133, 3, true);
    Tone(static_cast<uint16_t>(60 * k), 10);
    Delay(15);
  }
  SetColor(1);
  Rectangle(left, 123, left + 42, 133);
  SetFillStyle(EmptyFill, 0);
  SetColor(3);
  OutTextXY(left + 2, 125, Lang().miss_marker);
  LabelMissMarker(n, left);
}

// Prints the three texts as they stand, so they must be brought up to date first; LoseWord calls
// CountGame before it.
void ShowScoreBoxes() {
  SetColor(3);
  SetFillStyle(SolidFill, 3);
  Bar3D(141, 155, 173, 165, 1, false);
  Bar3D(31, 155, 78, 165, 1, false);
  Bar3D(241, 155, 288, 165, 1, false);
  SetFillStyle(SolidFill, 0);
  SetColor(2);
  SetTextJustify(CenterText, CenterText);
  OutTextXY(155, 160, GamesText);
  OutTextXY(47, 160, ScoreText);
  OutTextXY(265, 160, AverageText);
  // Other drawing places text by its top left corner, so the centring must not outlast the three
  // numbers.
  SetTextJustify(LeftText, TopText);
  LabelScoreBoxes(ScoreText.c_str(), GamesText.c_str(), AverageText.c_str());
}
