// The word draw: every game rewinds the lexicon, reseeds the random generator from the clock and
// reads entry Random(LexiconSize) + 1; its placeholders go under the alphabet bar.
#include "game/lexicon.h"
#include "game/language.h"

#include "game/screen_labels.h"
#include "game/state.h"
#include "pc/crt.h"
#include "pc/graph.h"

namespace {

constexpr char kPlaceholder[] = "\xF9";  // the small dot of code page 437

void DrawAlphabetBar() {
  SetColor(3);
  SetFillStyle(SolidFill, 2);
  Bar3D(0, 0, 319, 14, 0, false);
  Bar3D(0, 14, 319, 28, 0, false);
  SetLineStyle(SolidLn, 0, NormWidth);
  SetFillStyle(EmptyFill, 1);
  OutTextXY(9, 4, "A  B  C  D  E  F  G  H  I  J  K  L  M");
  OutTextXY(11, 18, " N  O  P  Q  R  S  T  U  V  W  X  Y  Z");
}

void DrawSecretWord() {
  LexiconFile.Reset();
  Randomize();
  uint16_t entry = Random(static_cast<uint16_t>(LexiconSize > 0 ? LexiconSize : 0));
  for (uint16_t i = 0; i <= entry; ++i) SecretWord = LexiconFile.ReadLine(kSecretWordCapacity);
  WordLength = static_cast<int16_t>(SecretWord.size());
  WordPoints = static_cast<int16_t>(WordLength * 5);
}

// The points line, and with clear_word_row also the previous game's word row.
void DrawPoints(bool clear_word_row) {
  PointsText = NumberText(WordPoints, 5, 5);
  SetColor(0);
  Bar3D(11, 70, 300, 80, 1, false);
  if (clear_word_row) Bar3D(20, 100, 307, 110, 1, false);
  SetColor(3);
  OutTextXY(10, 70, PointsText + Lang().points_word);
}

}  // namespace

void NewWord() {
  DrawAlphabetBar();
  DrawSecretWord();
  DrawPoints(true);
  SetColor(ColorOn ? 1 : 3);
  for (int i = 1; i <= WordLength; ++i) {
    if (SecretWord[static_cast<std::size_t>(i - 1)] == ' ') continue;
    OutTextXY(12 * i + 20, 100, kPlaceholder);
    LabelPlaceholder(12 * i + 20);
  }
}

void ShowWordPoints() {
  DrawPoints(false);
}
