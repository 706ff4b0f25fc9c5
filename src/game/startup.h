// The program's start: title screen, the three questions, the lexicon, the instructions, the
// switch to graphics, the map picture and the intro, the empty board, then the game loop.
#pragma once

[[noreturn]] void StartUp();
void DrawBoard();
