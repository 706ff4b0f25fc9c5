// The program's start: the title screen with its tone and alphabet sweep, the language question
// with blinking arrows, the sliding flag, the colour and sound questions, the lexicon, the
// instructions, then graphics: the map picture, the intro and the empty board.
#include "game/startup.h"
#include "game/language.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/guessing.h"
#include "game/screen_labels.h"
#include "game/state.h"
#include "game/tone.h"
#include "pc/crt.h"
#include "pc/graph.h"
#include "pc/machine.h"
#include "pc/words_language.h"
#include "picture/pcx.h"
#include "picture/pictures.h"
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
  CurrentLanguage = &EnglishLanguage;
  ColorOn = SoundOn = false;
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

// Every offered language writes its question and its option line, each in the language's colour.
void ShowLanguageQuestion() {
  for (const LanguageTable* language : OfferedLanguages) {
    TextColor(language->choice.question_color);
    WriteXY(language->choice.question.column, language->choice.question.row,
            language->choice.question.text);
  }
  for (const LanguageTable* language : OfferedLanguages) {
    TextColor(language->choice.option_color);
    WriteXY(33, language->choice.option_row, language->choice.option);
  }
}

// The language whose key was typed; none for any other key.
const LanguageTable* LanguageOfKey(char key) {
  for (const LanguageTable* language : OfferedLanguages) {
    if (language->choice.key == key) return language;
  }
  return nullptr;
}

// The arrows blink in turn until a language's key is typed; a key is looked at only after a
// whole blink of all of them.
void AskLanguage() {
  ShowLanguageQuestion();
  const LanguageTable* chosen = nullptr;
  do {
    TextColor(15);
    for (const LanguageTable* language : OfferedLanguages) {
      WriteXY(31, language->choice.option_row, kArrow);
      Delay(200);
      WriteXY(31, language->choice.option_row, "  ");
    }
    if (KeyPressed()) chosen = LanguageOfKey(UpCase(ReadKey()));
  } while (chosen == nullptr);
  CurrentLanguage = chosen;
  pc::SetWordsLanguage(chosen->words_language);
}

// The chosen country's flag slides towards the middle of the screen, ticking.
void SlideFlag() {
  const FlagSlide& slide = Lang().flag;
  FillRegion(1, 1, 12, 80, 15, ' ');
  std::vector<uint8_t> buffer(480);
  FillRegion(13, static_cast<uint8_t>(slide.other_flag_column), 8, 30, 15, ' ');
  SaveRegion(13, static_cast<uint8_t>(slide.flag_column), 8, 30, buffer.data());
  const int step = slide.to_column > slide.flag_column ? 1 : -1;
  for (int column = slide.flag_column + step; column != slide.to_column + step; column += step) {
    RestoreRegion(13, static_cast<uint8_t>(column), 8, 30, buffer.data());
    LoudTone(2800, 8);
    Delay(slide.tick_pause_ms);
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
  WriteXY(10, 6, Lang().color_question);
  SetRegionAttr(6, static_cast<uint8_t>(Lang().color_yes_column), 1, 1, 184);
  LoudTone(2500, 20);
  ColorOn = AskYesNo();
}

void AskSound() {
  FillRegion(1, 1, 12, 80, 15, ' ');
  FillRegion(6, 9, 3, 40, 110, kDiamond);
  TextColor(8);
  TextBackground(6);
  WriteXY(10, 7, Lang().sound_question);
  SetRegionAttr(7, static_cast<uint8_t>(Lang().sound_yes_column), 1, 1, 232);
  LoudTone(2800, 20);
  SoundOn = AskYesNo();
  Tone(2500, 20);
}

// A missing lexicon ends the program on a brown screen, before any graphics.
void OpenLexicon() {
  LexiconFile.Assign(Lang().lexicon_file);
  if (LexiconFile.Reset(false) == 0) return;
  Write("\a\a\a");
  ClrScr();
  Write(Lang().missing_lexicon_message);
  SetCursorShape(0);
  Halt(0);
}

void ShowInstructions() {
  TextBackground(0);
  ClrScr();
  FillRegion(9, 9, 6, 49, 42, kDiamond);
  TextColor(0);
  TextBackground(2);
  for (const ScreenText& line : Lang().instructions) {
    if (line.text != nullptr) WriteXY(line.column, line.row, line.text);
  }
  TextColor(143);
  TextBackground(0);
  WriteXY(15, 25, Lang().press_any_key);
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
  OutTextXY(100, 37, Lang().letter_prompt);
  if (ColorOn) SetBkColor(8);
  Rectangle(10, 66, 310, 140);
  Rectangle(0, 29, 319, 199);
  SetFillStyle(SolidFill, 3);
  Bar(140, 150, 175, 170);
  Rectangle(140, 150, 175, 170);
  OutTextXY(Lang().games_label.x, 182, Lang().games_label.text);
  Bar(30, 150, 80, 170);
  Rectangle(30, 150, 80, 170);
  OutTextXY(Lang().score_label.x, 182, Lang().score_label.text);
  Bar(240, 150, 290, 170);
  Rectangle(240, 150, 290, 170);
  OutTextXY(Lang().average_label.x, 182, Lang().average_label.text);
  SetColor(2);
  OutTextXY(160, 156, "0");
  OutTextXY(55, 156, "0");
  OutTextXY(265, 156, "0");
  LabelScoreBoxes("0", "0", "0");
  SetColor(ink);
  if (ColorOn) SetBkColor(8);
  SetFillStyle(EmptyFill, 0);
}
