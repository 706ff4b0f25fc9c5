// A lost word and the ends of the run: the loss banner, too many losses, the final score band on
// the title's text screen, the arrival and the out-of-fuel message; and quitting with ESC.
#include "game/endings.h"

#include <algorithm>

#include "game/guessing.h"
#include "game/language.h"
#include "game/lexicon.h"
#include "game/screen_labels.h"
#include "game/state.h"
#include "game/tone.h"
#include "game/totals.h"
#include "pc/crt.h"
#include "pc/graph.h"
#include "pc/machine.h"
#include "sound/tunes.h"
#include "textscreen/text_window.h"
#include "textscreen/title_screen.h"

namespace {

constexpr int16_t kMostGames = 65;
constexpr std::size_t kLogoBytes = 1840;  // rows 1 to 11 and half of row 12: the logo

void SetBackground() {
  SetBkColor(0);
  if (ColorOn) SetBkColor(8);
}

// Back to the text screen with the title's logo on it.
void ReturnToTitle() {
  LexiconFile.Close();
  CloseGraph();
  TextMode(kCO80);
  std::copy_n(TitleScreen.begin(), kLogoBytes, pc::TheMachine().b800.begin());
}

}  // namespace

void LoseWord() {
  SetColor(0);
  SetBackground();
  Bar3D(30, 120, 300, 139, 1, false);
  for (uint16_t pause_ms : {80, 100, 80, 100, 100}) {
    Delay(pause_ms);
    Tone(80, 150);
  }
  SetColor(3);
  SetBkColor(0);
  if (ColorOn) SetColor(2);
  SetTextStyle(DefaultFont, HorizDir, 2);
  OutTextXY(60, 120, Lang().loss_banner);
  SetTextStyle(DefaultFont, HorizDir, 1);
  if (WordPoints > 0) WordPoints = 0;
  ShowWordPoints();
  CountGame();
  ShowScoreBoxes();
  Delay(2000);
  SetColor(0);
  SetBackground();
  Bar3D(60, 120, 285, 135, 1, false);
  Tone(900, 50);
  if (GamesPlayed > kMostGames) {
    ClearDevice();
    SetColor(3);
    OutTextXY(30, 30, Lang().too_many_losses);
    Delay(2000);
    EndRun();
  }
}

void EndRun() {
  ReturnToTitle();
  FillRegion(14, 1, 1, 80, 0x28, ' ');
  WriteAt(14, 29, 0x11, " ");
  WriteAt(14, 49, 0x11, " ");
  TextColor(0);
  TextBackground(2);
  FormatTotals();
  WriteXY(11, 14, Lang().final_score_label + ScoreText);
  WriteXY(35, 14, Lang().final_games_label + GamesText);
  WriteXY(58, 14, Lang().final_average_label + AverageText);
  if (SoundOn) ClosingTune();
  SetCursorShape(0);
  TextColor(15);
  TextBackground(0);
  Halt(0);
}

void Arrive() {
  SetColor(3);
  OutTextXY(30, 40, Lang().arrival_lines[0]);
  OutTextXY(30, 55, Lang().arrival_lines[1]);
  OutTextXY(30, 65, Lang().arrival_lines[2]);
  VictoryTune();
  Delay(200);
  EndRun();
}

void OutOfFuel() {
  SetColor(3);
  OutTextXY(75, 175, Lang().out_of_fuel);
  LabelOutOfFuel();
  Sound(50);
  Delay(2000);
  NoSound();
}

void QuitRun() {
  ReturnToTitle();
  TextColor(15);
  TextBackground(0);
  GotoXY(1, 13);
  if (SoundOn) ClosingTune();
  SetCursorShape(0);
  Halt(0);
}
