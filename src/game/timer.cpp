// The timer: while the game waits for a key, a figure walks one step of 8 pixels along its lane
// every 2.2 seconds; at its last step the word is lost.
#include "game/endings.h"
#include "game/guessing.h"
#include "game/language.h"
#include "game/screen_labels.h"
#include "game/state.h"
#include "pc/crt.h"
#include "pc/graph.h"
#include "presentation/sprite.h"

namespace {

void ClearFigure() {
  Bar3D(TimerTicks + 77, 46, TimerTicks + 107, 65, 0, false);
}
void ClearLane() {
  Bar3D(TimerTicks + 77, 46, TimerTicks + 115, 65, 0, false);
}

void DrawFigure(int frame) {
  ClearFigure();
  CurrentSprite = SpriteTable[static_cast<std::size_t>(frame)];
  DrawSprite(static_cast<int16_t>(TimerTicks + 90), 56);
  LabelTimerStep();
}

// Waits delay_ms unless a key is waiting.
void WaitUnlessKey(uint16_t delay_ms) {
  if (!KeyPressed()) Delay(delay_ms);
}

// One step of the figure: three frames, 2200 ms when no key comes.
void TimerCycle() {
  TimerTicks = static_cast<int16_t>(TimerTicks + 8);
  if (SoundOn) Sound(static_cast<uint16_t>(TimerTicks * 4 + 100));
  DrawFigure(5);
  Delay(5);
  NoSound();
  WaitUnlessKey(95);
  DrawFigure(4);
  WaitUnlessKey(100);
  DrawFigure(3);
  for (int i = 0; i < 8; ++i) WaitUnlessKey(250);
  ClearLane();
}

void FallingSweep() {
  ClearLane();
  for (int t = 165; t >= 0; --t) {
    Sound(static_cast<uint16_t>(2 * t + 250));
    Delay(4);
  }
  NoSound();
}

}  // namespace

bool TimedKeyWait() {
  Delay(200);
  SetColor(0);
  while (!KeyPressed()) {
    TimerCycle();
    // The test comes at the end of every cycle, also when a key came during it.
    if (TimerTicks > Lang().timer_limit) {
      if (SoundOn) FallingSweep();
      LoseWord();
      return false;
    }
  }
  return true;
}
