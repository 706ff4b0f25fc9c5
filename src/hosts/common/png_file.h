// Screenshots as PNG files: the headless captures, the window's Ctrl+F5 and the art renderer
// encode an emulated frame with these (libpng, linked by the hosts alone).
#pragma once

#include <optional>
#include <string>

#include "hosts/common/frame.h"

namespace pc {

// The PNG file of frame, or nothing with error set.
std::optional<std::string> EncodePng(const Frame& frame, std::string& error);

// Writes frame as a PNG; false (and error set) when the file can't be written completely, and
// then no part of it is left at path.
bool WritePng(const Frame& frame, const std::string& path, std::string& error);

}  // namespace pc
