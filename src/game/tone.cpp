// Tones of the game and the key helper shared by the start-up and the guessing.
#include "game/tone.h"

#include "game/state.h"
#include "platform/crt.h"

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
