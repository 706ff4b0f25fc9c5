// The program's start: the title screen with its tone and alphabet sweep, the language question
// with blinking arrows, the sliding flag, the colour and sound questions, the lexicon, the
// instructions, then graphics: the map picture, the intro and the empty board.
#include "game/startup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/guessing.h"
#include "game/state.h"
#include "game/tone.h"
#include "picture/pcx.h"
#include "picture/pictures.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "presentation/animations.h"
#include "sound/music.h"
#include "textscreen/text_window.h"
#include "textscreen/title_screen.h"

namespace {

constexpr char kArrow[] = " \x1A";  // a space and the right arrow of code page 437
constexpr char kDiamond = 4;

void ShowTitleScreen() {
  SetCursorShape(0x2000);  // hidden for the whole text-mode part of the run
  ClrScr();
  Indonesian = ColorOn = SoundOn = false;
  std::copy(TitleScreen.begin(), TitleScreen.end(), pc::TheMachine().b800.begin());
  LoudTone(1000, 100);
  TextColor(136);
  WriteXY(9, 25, "press any key...");
  WriteXY(45, 25, "tekan sembarang tombol...");
  ReadKey();
  WriteXY(9, 25, std::string(63, ' '));
}

// Each letter of the title's alphabet row lights up with a rising tone.
void SweepAlphabet() {
  TextBackground(6);
  TextColor(15);
  GotoXY(2, 21);
  uint16_t freq_hz = 100;
  do {
    uint8_t column = static_cast<uint8_t>(WhereX());
    SetRegionAttr(21, column, 1, 1, 9);
    Sound(freq_hz);
    freq_hz += 10;
    Delay(10);
    NoSound();
    Delay(10);
    SetRegionAttr(21, column, 1, 1, 105);
    GotoXY(column + 1, 21);
  } while (freq_hz != 880);
  LoudTone(890, 1000);
  TextBackground(0);
  FillRegion(1, 1, 12, 80, 15, ' ');
  FillRegion(23, 1, 1, 80, 15, ' ');
}

// The arrows blink until 1 or 2 is typed; a key is looked at only after a whole blink.
void AskLanguage() {
  TextColor(14);
  WriteXY(22, 4, " Do You Want ENGLISH or INDONESIAN ? ");
  TextColor(4);
  WriteXY(14, 6, "   Apa Kamu Pilih B.INGGERIS atau B.INDONESIA ?  ");
  TextColor(14);
  WriteXY(33, 8, " 1.  ENGLISH  ");
  TextColor(4);
  WriteXY(33, 10, " 2.  B.INDONESIA ");
  char answer = 0;
  do {
    TextColor(15);
    WriteXY(31, 8, kArrow);
    Delay(200);
    WriteXY(31, 8, "  ");
    WriteXY(31, 10, kArrow);
    Delay(200);
    WriteXY(31, 10, "  ");
    if (KeyPressed()) answer = UpCase(ReadKey());
  } while (answer != '1' && answer != '2');
  Indonesian = answer == '2';
}

// The chosen country's flag slides to the middle of the screen, ticking.
void SlideFlag() {
  FillRegion(1, 1, 12, 80, 15, ' ');
  std::vector<uint8_t> buffer(480);
  if (Indonesian) {
    FillRegion(13, 10, 8, 30, 15, ' ');
    SaveRegion(13, 41, 8, 30, buffer.data());
    for (int k = 20; k >= 1; --k) {
      RestoreRegion(13, static_cast<uint8_t>(k + 20), 8, 30, buffer.data());
      LoudTone(2800, 8);
      Delay(25);
    }
  } else {
    FillRegion(13, 41, 8, 30, 15, ' ');
    SaveRegion(13, 10, 8, 30, buffer.data());
    for (int k = 1; k <= 10; ++k) {
      RestoreRegion(13, static_cast<uint8_t>(k + 10), 8, 30, buffer.data());
      LoudTone(2800, 8);
      Delay(35);
    }
  }
  buffer.clear();
  buffer.shrink_to_fit();
  Delay(850);
}

bool AskYesNo() {
  char answer = 0;
  do {
    answer = UpCase(ReadKey());
  } while (answer != 'T' && answer != 'N' && answer != 'Y');
  return answer == 'Y';
}

void AskColor() {
  FillRegion(5, 9, 3, 39, 59, kDiamond);
  TextColor(8);
  TextBackground(3);
  WriteXY(10, 6,
          Indonesian ? " Apa Kamu Pilih Berwarna?  [ Y / T ] "
                     : " Do You Want COLOR ?       [ Y / N ] ");
  SetRegionAttr(6, 39, 1, 1, 184);
  LoudTone(2500, 20);
  ColorOn = AskYesNo();
}

void AskSound() {
  FillRegion(1, 1, 12, 80, 15, ' ');
  FillRegion(6, 9, 3, 40, 110, kDiamond);
  TextColor(8);
  TextBackground(6);
  WriteXY(
      10, 7,
      Indonesian ? " Apa Kamu Pilih Bersuara ?  [ Y / T ] " : " Do You Want SOUND ?     [ Y / N ]");
  SetRegionAttr(7, Indonesian ? 40 : 37, 1, 1, 232);
  LoudTone(2800, 20);
  SoundOn = AskYesNo();
  Tone(2500, 20);
}

// A missing lexicon ends the program on a brown screen, before any graphics.
void OpenLexicon() {
  LexiconFile.Assign(Indonesian ? "indo.lex" : "engl.lex");
  if (LexiconFile.Reset(false) == 0) return;
  Write("\a\a\a");
  ClrScr();
  Write(Indonesian ? "FILE indo.lex  ??????" : "FILE \"engl.lex\" cannot be found");
  SetCursorShape(0);
  Halt(0);
}

void ShowInstructions() {
  TextBackground(0);
  ClrScr();
  FillRegion(9, 9, 6, 49, 42, kDiamond);
  TextColor(0);
  TextBackground(2);
  if (Indonesian) {
    WriteXY(15, 12, " Tekan ESC untuk STOP ");
  } else {
    WriteXY(10, 10, " * Common Letters Cost the Most, Pay the Least ");
    WriteXY(10, 13, " * Type ESC to QUIT ");
  }
  TextColor(143);
  TextBackground(0);
  WriteXY(15, 25, Indonesian ? "tekan sembarang tombol..." : "press any key...");
  ReadKey();
  TextColor(15);
}

void EnterGraphics() {
  if (RegisterBGIdriver(CgaDriver) >= 0) {
    int driver = CGA, mode = CGAC2;
    InitGraph(driver, mode, "");
  }
  TotalScore = GamesPlayed = LegsFlown = 0;
  SetBkColor(1);
  ShowPicture(MapPicture.data(), static_cast<int32_t>(MapPicture.size()));
  MapImage.assign(ImageSize(0, 0, 319, 199), 0);
  GetImage(0, 0, 319, 199, MapImage.data());
}

}  // namespace

void StartUp() {
  pc::ResetConsole();
  pc::ResetGraphics();
  InitTextScreen();
  InitMusic();
  InitPictures();

  ShowTitleScreen();
  SweepAlphabet();
  AskLanguage();
  SlideFlag();
  AskColor();
  AskSound();
  OpenLexicon();
  ShowInstructions();
  EnterGraphics();
  Intro();
  ClosingFrames();
  ClearDevice();
  DrawBoard();
  TimerTicks = 0;
  RunGames();
}

void DrawBoard() {
  const int ink = ColorOn ? 1 : 3;
  SetColor(ink);
  OutTextXY(100, 37, LetterPrompt());
  if (ColorOn) SetBkColor(8);
  Rectangle(10, 66, 310, 140);
  Rectangle(0, 29, 319, 199);
  SetFillStyle(SolidFill, 3);
  Bar(140, 150, 175, 170);
  Rectangle(140, 150, 175, 170);
  OutTextXY(Indonesian ? 123 : 138, 182, Indonesian ? "Permainan" : "games");
  Bar(30, 150, 80, 170);
  Rectangle(30, 150, 80, 170);
  OutTextXY(Indonesian ? 40 : 35, 182, Indonesian ? "Skor" : "score");
  Bar(240, 150, 290, 170);
  Rectangle(240, 150, 290, 170);
  OutTextXY(Indonesian ? 231 : 237, 182, Indonesian ? "Rata-Rata" : "average");
  SetColor(2);
  OutTextXY(160, 156, "0");
  OutTextXY(55, 156, "0");
  OutTextXY(265, 156, "0");
  SetColor(ink);
  if (ColorOn) SetBkColor(8);
  SetFillStyle(EmptyFill, 0);
}
