// The intro at start-up: the two prompts, the lexicon flashing past while the whale creeps along
// (the pass that counts the lexicon), the dotted route and one flight of the aeroplane along it.
#include <algorithm>
#include <string>

#include "game/language.h"
#include "game/state.h"
#include "game/tone.h"
#include "pc/crt.h"
#include "pc/graph.h"
#include "presentation/animations.h"
#include "presentation/sprite.h"

namespace {

constexpr int kWhaleRecord = 6;
constexpr int16_t kWhaleStartX = 40;
constexpr int16_t kWhaleY = 110;
// The last centre at which the whale's 24-pixel box still ends inside the screen (pixel 319).
constexpr int16_t kWhaleRightmostX = 311;
constexpr int kFlightSteps = 55;

void ShowPrompts(const IntroLayout& layout) {
  SetColor(3);
  SetFillStyle(SolidFill, 0);
  Bar3D(layout.prompt_box_x1, 44, layout.prompt_box_x2, 60, layout.box_depth, layout.box_top);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(layout.prompt_x, 50, layout.prompt);
  Tone(2000, 50);
  Delay(2000);
  Bar(layout.prompt_clear_x1, 44, layout.prompt_clear_x2, 60);

  Bar3D(25, 46, 170, 60, layout.box_depth, layout.box_top);
  OutTextXY(30, 50, layout.second_prompt);
  Tone(2400, 50);
  Delay(50);
  Tone(2400, 50);
  Delay(1000);
}

// A lexicon of more than 271 entries would carry the whale off the right edge: it stops there.
int16_t WhaleX() {
  return static_cast<int16_t>(std::min<int>(kWhaleStartX + LexiconSize, kWhaleRightmostX));
}

// Counts the lexicon, flashing every entry past in the preview box; the count stops at 32767.
void PreviewLexicon(const IntroLayout& layout) {
  SetFillStyle(SolidFill, 0);
  SetColor(3);
  Bar3D(10, 65, 240, 83, layout.box_depth, layout.box_top);
  SetTextStyle(DefaultFont, HorizDir, 1);
  CurrentSprite = SpriteTable[kWhaleRecord];
  while (!LexiconFile.Eof()) {
    PreviewLine = LexiconFile.ReadLine(kPreviewCapacity);
    if (LexiconSize < INT16_MAX) ++LexiconSize;
    const int16_t whale_x = WhaleX();
    DrawSprite(whale_x, kWhaleY);
    OutTextXY(30, 70, PreviewLine);
    Tone(600, 30);
    Bar(30, 70, 230, 79);
    DrawSprite(whale_x, kWhaleY);
  }
  Bar(10, 10, 250, 85);
}

void FlyRouteOnce(const IntroLayout& layout) {
  SetLineStyle(UserBitLn, 0x8888, NormWidth);
  SetColor(3);
  Line(35, 165, 275, 45);
  SetLineStyle(SolidLn, 0, NormWidth);
  Delay(1000);
  CurrentSprite = SpriteTable[layout.plane_record];
  for (int step = 1; step <= kFlightSteps; ++step) {
    const auto x = static_cast<int16_t>(layout.plane_x0 + layout.plane_dx * step);
    const auto y = static_cast<int16_t>(layout.plane_y0 + layout.plane_dy * step);
    DrawSprite(x, y);
    Tone(static_cast<uint16_t>(1000 + layout.tone_step_hz * step), 35);
    DrawSprite(x, y);
  }
  Delay(1000);
}

}  // namespace

void Intro() {
  const IntroLayout& layout = Lang().intro;
  LexiconFile.Reset();
  LexiconSize = 0;
  ShowPrompts(layout);
  PreviewLexicon(layout);
  FlyRouteOnce(layout);
}
