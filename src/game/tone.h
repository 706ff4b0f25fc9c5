// Small helpers the game's routines share. Tones: the speaker sounds only when the player asked
// for sound, but the wait is the same either way, so the game's timing never depends on the sound
// setting. Keys and texts: the letter comparison and console writes at a place.
#pragma once

#include <cstdint>
#include <string_view>

void Tone(uint16_t freq_hz, uint16_t ms);
// A tone that sounds whatever the sound setting: the start-up's before the sound question.
void LoudTone(uint16_t freq_hz, uint16_t ms);
// Upper case of a key as the game compares letters: a to z become A to Z, nothing else changes.
char UpCase(char key);
// Writes text through the console from (column, row), both counted from 1.
void WriteXY(int column, int row, std::string_view text);
