// Small helpers shared by the start-up, the guessing and the endings.
#include "game/tone.h"

#include "game/state.h"
#include "pc/crt.h"

void Tone(uint16_t freq_hz, uint16_t ms) {
  if (SoundOn) Sound(freq_hz);
  Delay(ms);
  NoSound();
}

void LoudTone(uint16_t freq_hz, uint16_t ms) {
  Sound(freq_hz);
  Delay(ms);
  NoSound();
}

char UpCase(char key) {
  return key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key;
}

void WriteXY(int column, int row, std::string_view text) {
  GotoXY(column, row);
  Write(text);
}
