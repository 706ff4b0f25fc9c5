// The music string player: reads a string of music commands and sounds its notes on the speaker
// through the console library, keeping octave, length, tempo and articulation between strings.
#include "sound/music.h"

#include <algorithm>
#include <cmath>

#include "pc/crt.h"

std::array<int16_t, 121> FrequencyTable{};
int16_t Octave = 3;
int16_t DefaultLength = 4;
int16_t Tempo = 120;
int16_t Articulation = 7;

namespace {

constexpr int16_t kTimeBase = 1000;        // a whole note's share before tempo and length
constexpr int64_t kLongestMs = INT16_MAX;  // durations are 16-bit: longer ones are held here
constexpr int kSharpOffset = 60;
constexpr char kCtrlC = 3;

// Semitones above the row's A of A, B, C, D, E, F, G.
constexpr std::array<int, 7> kSemitonesAboveA = {0, 2, 3, 5, 7, 8, 10};

// The position in a music string; every read stops at the string's end.
struct MusicCursor {
  std::string_view text;
  std::size_t pos = 0;

  bool AtEnd() const { return pos >= text.size(); }
  char Peek() const { return AtEnd() ? '\0' : text[pos]; }
  bool PeekDigit() const { return Peek() >= '0' && Peek() <= '9'; }
};

char UpperCase(char ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// Digits valued one by one in 16 bits; a number too large wraps round as the 16-bit sum does.
int16_t ReadNumber(MusicCursor& cursor) {
  int16_t value = 0;
  while (cursor.PeekDigit()) {
    value = static_cast<int16_t>(value * 10 + (cursor.Peek() - '0'));
    ++cursor.pos;
  }
  return value;
}

// Each dot adds half the time base; it stops growing at the largest 16-bit value.
int16_t ReadDots(MusicCursor& cursor, int16_t time_base) {
  while (cursor.Peek() == '.') {
    time_base = static_cast<int16_t>(std::min<int64_t>(time_base + time_base / 2, INT16_MAX));
    ++cursor.pos;
  }
  return time_base;
}

// numerator / denominator rounded to the nearest whole number, halves up (both positive).
int64_t RoundedQuotient(int64_t numerator, int64_t denominator) {
  return (2 * numerator + denominator) / (2 * denominator);
}

uint16_t HeldToLongest(int64_t ms) {
  return static_cast<uint16_t>(std::min(ms, kLongestMs));
}

// After every note one waiting key is taken; Ctrl-C (and Ctrl-Break) ends the program.
void CheckKeyboard() {
  if (!KeyPressed()) return;
  if (ReadKey() == kCtrlC) {
    NoSound();
    HaltAtBreak();
  }
}

int NoteIndex(char letter, MusicCursor& cursor) {
  const int letter_position = letter - 'A' + 1;
  int index = 7 * Octave + letter_position;
  if (letter == 'A' || letter == 'B') index += 7;  // A and B of an octave lie in the next row
  const char sign = cursor.Peek();
  if (sign == '#' || sign == '+') {
    index += kSharpOffset;
    ++cursor.pos;
  } else if (sign == '-') {
    // No sharp lies between B and C or E and F: their flats are the natural letter below.
    index += (letter == 'C' || letter == 'F') ? -1 : kSharpOffset - 1;
    ++cursor.pos;
  }
  return index;
}

void PlayNote(char letter, MusicCursor& cursor) {
  const int index = NoteIndex(letter, cursor);
  int16_t length = DefaultLength;
  if (cursor.PeekDigit()) {
    length = ReadNumber(cursor);
    if (length < 1) length = DefaultLength;  // a length of 0 (or a wrapped one) cannot divide
  }
  const int16_t time_base = ReadDots(cursor, kTimeBase);
  const int64_t duration_ms =
      std::min(RoundedQuotient(240 * int64_t{time_base}, int64_t{Tempo} * length), kLongestMs);
  const int64_t sounding_ms = RoundedQuotient(int64_t{Articulation} * duration_ms, 8);
  const int64_t silent_ms = duration_ms - sounding_ms;
  Sound(static_cast<uint16_t>(FrequencyTable[index]));
  Delay(HeldToLongest(sounding_ms));
  if (silent_ms != 0) {
    NoSound();
    Delay(HeldToLongest(silent_ms));
  }
  CheckKeyboard();
}

void PlayPause(MusicCursor& cursor) {
  NoSound();
  int16_t length = ReadNumber(cursor);
  if (length < 1 || length > 64) length = DefaultLength;
  const int16_t time_base = ReadDots(cursor, kTimeBase);
  Delay(HeldToLongest(int64_t{240 / length} * (time_base / Tempo)));
}

void SetArticulation(MusicCursor& cursor) {
  if (cursor.AtEnd()) return;  // a closing M has no second character
  switch (UpperCase(cursor.Peek())) {
    case 'S':
      Articulation = 6;
      break;
    case 'N':
      Articulation = 7;
      break;
    case 'L':
      Articulation = 8;
      break;
    default:
      break;
  }
  ++cursor.pos;
}

void SetOctave(int16_t number) {
  Octave = (number < 0 || number > 7) ? 3 : number;
}
void SetLength(int16_t number) {
  DefaultLength = (number < 1 || number > 64) ? 4 : number;
}
void SetTempo(int16_t number) {
  Tempo = (number < 32 || number > 255) ? 120 : number;
}

void PlayCommand(MusicCursor& cursor) {
  const char command = UpperCase(cursor.Peek());
  ++cursor.pos;
  if (command >= 'A' && command <= 'G') {
    PlayNote(command, cursor);
    return;
  }
  switch (command) {
    case 'L':
      SetLength(ReadNumber(cursor));
      break;
    case 'O':
      SetOctave(ReadNumber(cursor));
      break;
    case 'T':
      SetTempo(ReadNumber(cursor));
      break;
    case 'P':
      PlayPause(cursor);
      break;
    case 'M':
      SetArticulation(cursor);
      break;
    default:
      break;  // not a command here: skipped
  }
}

}  // namespace

void InitMusic() {
  Octave = 3;
  DefaultLength = 4;
  Tempo = 120;
  Articulation = 7;
  FrequencyTable.fill(0);
  for (int row = 0; row <= 7; ++row) {
    for (int letter = 0; letter < 7; ++letter) {
      const double semitones = 12 * row + kSemitonesAboveA[letter];
      const double natural_hz = 27.5 * std::pow(2.0, semitones / 12);
      const double sharp_hz = 27.5 * std::pow(2.0, (semitones + 1) / 12);
      const int index = 7 * row + letter + 1;
      FrequencyTable[index] = static_cast<int16_t>(std::floor(natural_hz + 0.5));
      FrequencyTable[index + kSharpOffset] = static_cast<int16_t>(std::floor(sharp_hz + 0.5));
    }
  }
}

void PlayString(std::string_view music) {
  CheckBreak = false;
  MusicCursor cursor{music.substr(0, kMaxMusicChars)};
  while (!cursor.AtEnd()) PlayCommand(cursor);
  NoSound();
}
