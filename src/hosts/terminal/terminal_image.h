// Graphics mode in a terminal: the frame as a sixel image or a kitty graphics protocol image,
// scaled by whole numbers to fit at 4:3, or, where the terminal shows no images, as Unicode half
// blocks in 24-bit colour, one cell for two rows of reduced pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/common/frame.h"
#include "hosts/common/picture_fit.h"

namespace pc {

enum class ImageProtocol { kHalfBlocks, kSixel, kKitty };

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

// The frame as half blocks: the upper half block with the upper pixel as foreground and the lower
// as background, centred in the terminal (cleared to black before). Only cells whose two colours
// changed are written.
class HalfBlockPainter {
 public:
  std::string Update(const Frame& frame, const TerminalSize& size);
  void Forget() { shown_.clear(); }

 private:
  int columns_ = 0;
  int rows_ = 0;
  std::vector<uint64_t> shown_;  // upper colour << 32 | lower colour of each cell
};

}  // namespace pc
