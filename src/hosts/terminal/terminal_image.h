// Graphics mode in a terminal that shows images: the frame as a sixel image or a kitty graphics
// protocol image, scaled by whole numbers to fit at 4:3. (A terminal that shows none gets cells,
// terminal_cells.h.)
#pragma once

#include <string>

#include "hosts/common/frame.h"
#include "hosts/common/picture_fit.h"

namespace pc {

// kNone: the terminal answered neither image query.
enum class ImageProtocol { kNone, kSixel, kKitty };

struct TerminalSize {
  int columns = 80;
  int rows = 25;
  int cell_width_px = 0;  // 0: the terminal did not say
  int cell_height_px = 0;
};

// Where the picture goes, in pixels of the terminal's text area: 4:3 with whole-number factors
// where some pair comes within an eighth of 4:3, else 4:3 at any size; in all rows but the last (an
// image reaching the last row would scroll the screen). Nothing when the cell size is unknown.
Viewport ImageViewport(const TerminalSize& size, int frame_width_px, int frame_height_px);

// frame scaled to the view's size, each output pixel showing the frame pixel it falls on.
Frame ScaleFrame(const Frame& frame, const Viewport& view);

// The image as a sixel sequence (DCS ... ST) with its own palette of the frame's colours.
std::string EncodeSixel(const Frame& image);

// The image as kitty graphics protocol commands: zlib-compressed RGB in base64 chunks, shown
// where the cursor is, replacing the earlier image of the same id, the cursor left in place.
std::string EncodeKitty(const Frame& image, int image_id);

}  // namespace pc
