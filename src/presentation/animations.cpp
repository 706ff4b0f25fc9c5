// The reward animation after a solved word (the bird wipes the word out, its letters drop out one
// by one with falling notes and sparkles) and the closing rectangles that wipe the screen.
#include "presentation/animations.h"

#include <string>

#include "game/state.h"
#include "game/tone.h"
#include "pc/crt.h"
#include "pc/graph.h"
#include "presentation/sprite.h"

namespace {

constexpr int kWalkRecords[] = {0, 2, 1};  // the bird's three frames, in walking order
constexpr int kSparkleRecord = 7;
constexpr int16_t kBirdY = 109;
constexpr int kLettersPerColumn = 9;

// The bird walks 4 pixels a frame along the word, clearing it behind; the loop test comes only
// before each group of three frames, so it ends with frame count 3 * WordLength.
int16_t WalkAlongWord() {
  int16_t frame = 0;
  SetFillStyle(SolidFill, 0);
  SetColor(0);
  while (frame < static_cast<int16_t>(3 * WordLength - 1)) {
    for (int record : kWalkRecords) {
      CurrentSprite = SpriteTable[record];
      const int16_t x = static_cast<int16_t>(4 * frame);
      DrawSprite(static_cast<int16_t>(35 + x), kBirdY);
      Tone(75, 20);
      Delay(35);
      Bar3D(20 + x, 95, 39 + x, 125, 0, false);
      ++frame;
    }
  }
  return frame;
}

// Letter `index` drops out below the bird with its note, then a sparkle where it was.
void DropLetter(int16_t index, int16_t x) {
  const int16_t d = static_cast<int16_t>(8 * (index % kLettersPerColumn));
  const char letter = index < static_cast<int16_t>(SecretWord.size()) ? SecretWord[index] : ' ';
  SetColor(3);
  OutTextXY(21 + x, 123 + d, std::string(1, letter));
  SetColor(0);
  // Past the 21st letter the note goes negative, which the speaker takes as far above hearing.
  Tone(static_cast<uint16_t>(static_cast<int16_t>(3100 - 150 * index)), 10);
  Delay(115);
  Bar3D(15 + x, 113 + d, 31 + x, 132 + d, 0, false);
  DrawSprite(static_cast<int16_t>(25 + x), static_cast<int16_t>(127 + d));
  Delay(15);
  Bar3D(10 + x, 111 + d, 36 + x, 132 + d, 0, false);
}

}  // namespace

void SolvedAnimation() {
  const int16_t x = static_cast<int16_t>(4 * WalkAlongWord());
  Delay(45);
  DrawSprite(static_cast<int16_t>(33 + x), kBirdY);  // the last frame's bird stands and stays
  Delay(350);
  CurrentSprite = SpriteTable[kSparkleRecord];
  for (int16_t index = 0; index < WordLength; ++index) DropLetter(index, x);
  Bar3D(x, 111, 40 + x, 195, 0, false);
  Delay(500);
}

void ClosingFrames() {
  SetColor(1);
  for (int inset = 0; inset < 100; ++inset) {
    if (SoundOn) Sound(static_cast<uint16_t>(1200 + 10 * inset));
    Rectangle(inset, inset, 319 - inset, 199 - inset);
  }
  Delay(200);
  NoSound();
}
