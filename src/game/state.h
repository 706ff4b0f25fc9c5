// The run-wide game state: one global each, living for the whole run. Numbers are 16-bit signed
// as on the original machine; texts keep the capacities the game gives them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/language.h"
#include "pc/text_file.h"
#include "presentation/sprite.h"

// The chosen language is CurrentLanguage (game/language.h).
extern bool ColorOn;
extern bool SoundOn;

extern TextFile LexiconFile;
extern int16_t LexiconSize;
extern std::string PreviewLine;  // capacity 80
extern std::string SecretWord;   // capacity 24
extern int16_t WordLength;
extern int16_t WordPoints;
extern std::string RevealedWord;
extern std::string TriedLetters;  // capacity 80
extern int16_t MissCount;
extern int16_t TimerTicks;

extern int16_t GamesPlayed;
extern int16_t TotalScore;
extern int16_t AverageScore;
extern int16_t LegsFlown;

extern std::string PointsText;   // width 5
extern std::string ScoreText;    // width 5
extern std::string GamesText;    // width 2
extern std::string AverageText;  // width 3

extern std::vector<uint8_t> MapImage;

constexpr std::size_t kPreviewCapacity = 80;
constexpr std::size_t kSecretWordCapacity = 24;

// Every global of the run at its initial value; for the run's power-on (app::PowerOnRun).
void ResetGameState();
