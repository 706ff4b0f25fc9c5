// The reward of a solved word: totals and score boxes, the solved tune, the tree picture with the
// word and its points, the bird, the route map, and the board back with a flash of colours.
#include <algorithm>
#include <vector>

#include "game/guessing.h"
#include "game/language.h"
#include "game/state.h"
#include "game/tone.h"
#include "game/totals.h"
#include "pc/crt.h"
#include "pc/graph.h"
#include "picture/pcx.h"
#include "picture/pictures.h"
#include "presentation/animations.h"
#include "presentation/route_map.h"
#include "sound/tunes.h"

namespace {

std::vector<uint8_t> TakeImage(int x1, int y1, int x2, int y2) {
  std::vector<uint8_t> image(ImageSize(x1, y1, x2, y2));
  GetImage(x1, y1, x2, y2, image.data());
  return image;
}

void ShowRewardPicture(const std::vector<uint8_t>& word_strip) {
  Delay(300);
  ClearDevice();
  SetBkColor(0);
  ShowPicture(TreePicture.data(), static_cast<int32_t>(TreePicture.size()));
  SetTextStyle(DefaultFont, HorizDir, 2);
  OutTextXY(0, 27, NumberText(WordPoints, 4, 5) + Lang().points_word);
  SetTextStyle(DefaultFont, HorizDir, 1);
  PutImage(11, 85, word_strip.data(), NormalPut);
}

void FlashBackground() {
  Delay(200);
  for (int color = 1; color <= 15; ++color) {
    SetBkColor(color);
    Tone(static_cast<uint16_t>(100 * color), 55);
  }
  SetBkColor(ColorOn ? 8 : 0);
  Delay(500);
  Tone(900, 50);
}

}  // namespace

void WordSolved() {
  LegsFlown = static_cast<int16_t>(LegsFlown + 1);
  CountGame();
  SetColor(0);
  Bar3D(30, 120, 300, 139, 1, false);
  SetColor(2);
  SetBkColor(0);
  if (SoundOn) {
    SolvedTune();
    Sound(988);  // sounds on until the reward animation's first tone
  }
  ShowScoreBoxes();
  std::vector<uint8_t> board = TakeImage(0, 0, 319, 199);
  std::vector<uint8_t> word_strip = TakeImage(11, 85, 260, 115);
  ShowRewardPicture(word_strip);
  Delay(400);
  SolvedAnimation();
  ClearDevice();
  if (AverageScore > 0) ShowRouteMap();
  PutImage(0, 0, board.data(), NormalPut);
  board = {};
  word_strip = {};
  FlashBackground();
}
