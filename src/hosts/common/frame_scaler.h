// The emulated frame scaled for a host's output, by the taps of picture_fit.h: only the output
// rows and columns that show a changed area of the frame need be made again.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "hosts/common/frame.h"
#include "hosts/common/picture_fit.h"

namespace pc {

class FrameScaler {
 public:
  // Scales frames of frame_width_px x frame_height_px into view from now on; true when that
  // differs from before (everything must then be drawn anew).
  bool Fit(const Viewport& view, int frame_width_px, int frame_height_px, Scaler scaler);
  const Viewport& View() const { return view_; }

  // The output pixels (inside the view) that show some of the frame's rect.
  Viewport AreaOf(const PixelRect& rect) const;

  // Hands row each output row of area (inside the view) as area.width_px colours 0x00RRGGBB.
  using RowSink = std::function<void(int y_px, const uint32_t* pixels)>;
  void Scale(const Frame& frame, const Viewport& area, const RowSink& row);
  // The same from a frame that is never whole: line gives frame line y, valid until line has
  // been asked for two other lines.
  using LineSource = std::function<const uint32_t*(int y)>;
  void Scale(const LineSource& line, const Viewport& area, const RowSink& row);

 private:
  Viewport view_;
  int frame_width_px_ = 0;
  int frame_height_px_ = 0;
  Scaler scaler_ = Scaler::kSharp;
  std::vector<Tap> taps_x_;
  std::vector<Tap> taps_y_;
  std::vector<uint32_t> mixed_line_;  // a frame line mixed from two, for the current output row
  std::vector<uint32_t> scaled_row_;
};

}  // namespace pc
