// The two pictures the program carries: the map of the flight and the reward tree.
#pragma once

#include <cstdint>
#include <span>

extern const std::span<const uint8_t> MapPicture;
extern const std::span<const uint8_t> TreePicture;
