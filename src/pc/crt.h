// The console library and run-time services the game calls by their published names: text mode,
// cursor, colours, writes, delays, the speaker, the keyboard, the random generator, number texts
// and Halt. Every wait goes through Delay, the machine's one clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr uint8_t kCO80 = 3;

void TextMode(uint8_t mode);  // 80x25 colour text; the screen is cleared, attributes reset
void ClrScr();                // blank screen in the current background, cursor to (1, 1)
void GotoXY(int column, int row);
int WhereX();
int WhereY();
void TextColor(uint8_t color);  // above 15: low four bits plus blink
void TextBackground(uint8_t color);
uint8_t TextAttrNow();  // the attribute later writes use

// Writes at the cursor in the current colours, without a line end; 7 rings the bell, 13 and 10
// move the cursor, 8 steps back; every other code shows its glyph.
void Write(std::string_view text);

void Delay(uint16_t ms);
void Sound(uint16_t hz);  // 0 changes nothing
void NoSound();

bool KeyPressed();
char ReadKey();  // an extended key arrives as 0, then its second code

extern bool CheckBreak;

void Randomize();                 // seeds from the time of day
uint16_t Random(uint16_t range);  // 0 .. range - 1; 0 when range is 0

// Decimal text of value right-justified in width characters, then cut to capacity characters.
std::string NumberText(int32_t value, int width, int capacity);

[[noreturn]] void Halt(int exit_code);
// Halt(0) for Ctrl-C or Ctrl-Break: the program ends there and then, so the host keeps no last
// screen for the player to read.
[[noreturn]] void HaltAtBreak();

namespace pc {
// The console library's state (attribute, break flag, random seed) as at program start; for
// PowerOn.
void ResetConsole();
// Ends the program with an input/output failure on file: exit code 1 and a message.
[[noreturn]] void FailIo(const std::string& what, const std::string& file);
}  // namespace pc
