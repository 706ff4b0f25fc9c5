// What the title bar says, drawn on the picture while the window is fullscreen and no title bar
// shows: the pause, the volume, a saved screenshot. It is the window's own, laid over the scaled
// picture it presents, and never reaches the machine's video memory, screenshots or captures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/common/picture_fit.h"

namespace pc {

struct OverlayImage {
  Viewport place;                // in the window's output, inside the picture
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, place.width_px a row
};

// text (UTF-8) in the PC's 8x8 font, white on black in a box at the top left corner of the
// picture at view, its glyphs a whole number of pixels that suits the picture's size. What does
// not fit across the picture is cut from the front, where a saved path has its least telling part.
OverlayImage DrawOverlay(const std::string& text, const Viewport& view);

}  // namespace pc
