// Where the emulated picture lies on a host's output and which frame pixels make each output
// pixel: shown as 4:3 (each CGA pixel 1.2 times as tall as wide), centred between black bars,
// computed in whole numbers. Every host that scales the picture shares it; it knows no host.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace pc {

enum class Scaler {
  kNearest,  // any size, each output pixel the frame pixel it falls on
  kSharp,    // the largest whole-number factor by nearest pixel, the rest linearly filtered
  kInteger,  // whole-number factors only
};

// "nearest", "sharp", "integer"; nothing for any other name.
std::optional<Scaler> ScalerNamed(std::string_view name);
std::string_view ScalerName(Scaler scaler);

struct Viewport {
  int x_px = 0;
  int y_px = 0;
  int width_px = 0;
  int height_px = 0;
  bool operator==(const Viewport&) const = default;
};

// Where the picture goes in an output of output_width_px x output_height_px. Nearest and sharp:
// the largest rectangle of exactly 4:3 (4k x 3k pixels) that fits. Integer: each frame pixel a
// whole number of output pixels across and down (the two may differ: 320x200 at 1600x1200 is 5 by
// 6), the largest pair within an eighth of 4:3, else the pair closest to 4:3; an output smaller
// than the frame falls back to the exact 4:3 rectangle.
Viewport FitPicture(int output_width_px, int output_height_px, int frame_width_px,
                    int frame_height_px, Scaler scaler);

// How output pixel d along one axis is made: frame pixels first and second (second is first or
// the one after it), mixed as (first * (256 - weight) + second * weight) / 256.
struct Tap {
  int first = 0;
  int second = 0;
  int weight = 0;  // 0 to 255
  bool operator==(const Tap&) const = default;
};
constexpr int kTapWeightOne = 256;

// The taps of the view_length_px output pixels that show frame_length_px frame pixels along one
// axis. Sharp: the frame is first repeated by the whole factor view_length_px / frame_length_px (at
// least 1), then each output pixel samples that at its centre, linearly between the two nearest
// pixels.
std::vector<Tap> SampleTaps(int view_length_px, int frame_length_px, Scaler scaler);

// The output pixels [first, end) along one axis whose taps use a frame pixel of [from, to).
std::pair<int, int> OutputSpan(const std::vector<Tap>& taps, int from, int to);

// The window's size as a multiple of 320x240 when none is asked for: the largest that leaves some
// of the desktop around it, at least 1.
int DefaultScale(int desktop_width_px, int desktop_height_px);

// The largest multiple of 320x240 that fits an output of that size, at least 1.
int LargestScaleThatFits(int output_width_px, int output_height_px);

}  // namespace pc
