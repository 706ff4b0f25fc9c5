// The game's words for what its graphics screens show without text, given to the PC as labels of
// their regions (LabelRegion) right where they are drawn: they draw nothing and take no time.
#pragma once

#include <cstdint>

void LabelPlaceholder(int x);                      // a placeholder of the secret word, at (x, 100)
void LabelTriedLetter(char letter, int x, int y);  // struck out of the alphabet bar at (x, y)
void LabelTimerStep();                             // the walking figure at its step of TimerTicks
void LabelMissMarker(int16_t n, int left);         // the nth miss marker, from x = left
void LabelScoreBoxes(const char* score, const char* games, const char* average);
void LabelAeroplane(int16_t x, int16_t first_y, int16_t leg);  // bobbing at leg of the route
void LabelOutOfFuel();                                         // the out-of-fuel text, at (75, 175)
