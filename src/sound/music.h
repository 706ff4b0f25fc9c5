// The music string player: notes, octaves, lengths, tempo, pauses and articulation on the PC
// speaker. Its four settings carry over from one string to the next for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Tones in whole hertz, used from index 1 to 120: row r (0..7) holds A B C D E F G at 7r+1..7r+7
// and their sharps 60 places further on. Entries 57..60 and 117..120 stay 0. Index 0 is unused.
extern std::array<int16_t, 121> FrequencyTable;

// The player's settings, kept for the run.
extern int16_t Octave;         // 0..7
extern int16_t DefaultLength;  // 1..64: the note length used when a note gives none
extern int16_t Tempo;          // 32..255 quarter notes a minute
extern int16_t Articulation;   // eighths of a note that sound: 6 staccato, 7 normal, 8 legato

constexpr std::size_t kMaxMusicChars = 255;

void InitMusic();
void PlayString(std::string_view music);
