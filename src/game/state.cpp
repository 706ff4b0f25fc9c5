// The run-wide game state and its initial values.
#include "game/state.h"

// Holds the state that the game's routines share and puts it back for a new run. One process can
// play several runs, so the initialisers here serve only the first, and a new variable also needs
// its line in ResetGameState.
bool ColorOn = false;
bool SoundOn = false;

TextFile LexiconFile;
int16_t LexiconSize = 0;
std::string PreviewLine;
std::string SecretWord;
int16_t WordLength = 0;
// Starts at five per letter and can fall below zero.
int16_t WordPoints = 0;
std::string RevealedWord;
std::string TriedLetters;
int16_t MissCount = 0;
int16_t TimerTicks = 0;

int16_t GamesPlayed = 0;
int16_t TotalScore = 0;
int16_t AverageScore = 0;
// Grows by one per solved word.
int16_t LegsFlown = 0;

std::string PointsText;
std::string ScoreText;
std::string GamesText;
std::string AverageText;

std::vector<uint8_t> MapImage;

void ResetGameState() {
  CurrentLanguage = &EnglishLanguage;
  ColorOn = SoundOn = false;
  LexiconFile = TextFile{};
  LexiconSize = 0;
  PreviewLine.clear();
  SecretWord.clear();
  WordLength = WordPoints = MissCount = TimerTicks = 0;
  RevealedWord.clear();
  TriedLetters.clear();
  GamesPlayed = TotalScore = AverageScore = LegsFlown = 0;
  PointsText.clear();
  ScoreText.clear();
  GamesText.clear();
  AverageText.clear();
  MapImage.clear();
  // clear() alone would keep the picture's memory allocated.
  MapImage.shrink_to_fit();
  CurrentSprite = Sprite{};
}
