// Letter guessing: the game loop, the timer that walks along the board, right and wrong letters
// scored by letter class, miss markers, the solved-word reward and quitting with ESC.
#pragma once

#include <cstdint>

[[noreturn]] void RunGames();  // the game loop: NewWord, then GuessWord, until the run ends
void GuessWord();
bool TimedKeyWait();  // true when a key is waiting; false when the word was lost
void MarkMiss(int16_t n);
void WordSolved();
void ShowScoreBoxes();
[[noreturn]] void QuitRun();

int16_t LetterValue(char letter, bool right);  // points gained (right) or lost (wrong)
