// Scaling the frame with the taps of picture_fit: each output row mixes two frame lines, each
// output pixel two pixels of that mixed line, in whole-number arithmetic on 8-bit channels.
#include "hosts/common/frame_scaler.h"

#include <algorithm>

namespace pc {
namespace {

// (p * (256 - weight) + q * weight) / 256 on each channel of 0x00RRGGBB: red and blue together,
// green alone, so no channel spills into the next.
uint32_t Mix(uint32_t p, uint32_t q, int weight) {
  // A weight of 0 gives p untouched, and equal colours need no arithmetic, which is common in text
  // and flat areas.
  if (weight == 0 || p == q) return p;
  auto keep = static_cast<uint32_t>(kTapWeightOne - weight);
  auto take = static_cast<uint32_t>(weight);
  // Each product still fits its gap: blue reaches at most 255 * 256 = 0xFF00, below red's bits,
  // and red ends at bit 31. Going from 0 to 255 at weight 64 gives 255 * 64 / 256 = 63, rounded
  // down.
  uint32_t red_blue = ((p & 0xFF00FF) * keep + (q & 0xFF00FF) * take) >> 8;
  uint32_t green = ((p & 0x00FF00) * keep + (q & 0x00FF00) * take) >> 8;
  return (red_blue & 0xFF00FF) | (green & 0x00FF00);
}

}  // namespace

bool FrameScaler::Fit(const Viewport& view, int frame_width_px, int frame_height_px,
                      Scaler scaler) {
  // The empty check makes the first call build taps even when its arguments equal the members'
  // initial values.
  if (view == view_ && frame_width_px == frame_width_px_ && frame_height_px == frame_height_px_ &&
      scaler == scaler_ && !taps_x_.empty()) {
    return false;
  }
  view_ = view;
  frame_width_px_ = frame_width_px;
  frame_height_px_ = frame_height_px;
  scaler_ = scaler;
  taps_x_ = SampleTaps(view.width_px, frame_width_px, scaler);
  taps_y_ = SampleTaps(view.height_px, frame_height_px, scaler);
  return true;
}

Viewport FrameScaler::AreaOf(const PixelRect& rect) const {
  if (rect.width_px <= 0 || rect.height_px <= 0) return {};
  // The spans are half-open. With a 640-pixel frame in a 1280-pixel view, x 10 and width 8 give
  // columns 20 up to 36.
  auto [left, right] = OutputSpan(taps_x_, rect.x_px, rect.x_px + rect.width_px);
  auto [top, bottom] = OutputSpan(taps_y_, rect.y_px, rect.y_px + rect.height_px);
  return {view_.x_px + left, view_.y_px + top, right - left, bottom - top};
}

void FrameScaler::Scale(const Frame& frame, const Viewport& area, const RowSink& row) {
  // The taps index lines and pixels of the size given to Fit, so a frame of another size is not
  // drawn.
  if (frame.width_px != frame_width_px_ || frame.height_px != frame_height_px_) return;
  Scale(
      [&frame](int y) {
        return &frame
                    .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width_px)];
      },
      area, row);
}

void FrameScaler::Scale(const LineSource& line, const Viewport& area, const RowSink& row) {
  if (area.width_px <= 0 || area.height_px <= 0 || taps_x_.empty()) return;
  auto column = static_cast<std::size_t>(area.x_px - view_.x_px);
  const Tap* columns = &taps_x_[column];
  auto width_px = static_cast<std::size_t>(area.width_px);
  // Taps never decrease along the row, so the first and last columns bound the frame pixels that
  // need mixing.
  int used_from = columns[0].first;
  int used_to = columns[width_px - 1].second + 1;
  mixed_line_.resize(static_cast<std::size_t>(frame_width_px_));
  scaled_row_.resize(width_px);
  // No real tap equals this, so the first row is always made.
  Tap last{-1, -1, -1};
  for (int y = 0; y < area.height_px; ++y) {
    const Tap& tap = taps_y_[static_cast<std::size_t>(area.y_px - view_.y_px + y)];
    // Neighbouring rows with the same tap reuse scaled_row_, as rows 0 and 1 do when 400 lines
    // become 800.
    if (!(tap == last)) {
      const uint32_t* source = line(tap.first);
      if (tap.weight != 0) {
        const uint32_t* next = line(tap.second);
        for (int x = used_from; x < used_to; ++x) {
          mixed_line_[static_cast<std::size_t>(x)] = Mix(source[x], next[x], tap.weight);
        }
        source = mixed_line_.data();
      }
      for (std::size_t i = 0; i < width_px; ++i) {
        scaled_row_[i] =
            Mix(source[columns[i].first], source[columns[i].second], columns[i].weight);
      }
      last = tap;
    }
    row(area.y_px + y, scaled_row_.data());
  }
}

}  // namespace pc
