// The intro, the reward animation and the closing rectangles (placeholders: the intro only
// counts the lexicon, which the game needs).
#include "presentation/animations.h"

#include "game/state.h"

void Intro() {
  LexiconFile.Reset();
  LexiconSize = 0;
  while (!LexiconFile.Eof()) {
    PreviewLine = LexiconFile.ReadLine(kPreviewCapacity);
    if (LexiconSize < INT16_MAX) ++LexiconSize;
  }
}

void SolvedAnimation() {}

void ClosingFrames() {}
