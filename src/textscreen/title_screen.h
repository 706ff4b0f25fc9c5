// The title screen: a complete 80x25 colour text screen held in the program, character and
// attribute per cell.
#pragma once

#include <array>
#include <cstdint>

extern const std::array<uint8_t, 4000> TitleScreen;
