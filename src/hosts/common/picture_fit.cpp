// The picture's place and scaling on an output, in whole numbers: an exact 4:3 rectangle is
// 4k x 3k pixels, and every tap's position is a fraction of two integers, so no size drifts.
#include "hosts/common/picture_fit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace pc {
namespace {

Viewport Centred(int output_width_px, int output_height_px, int width_px, int height_px) {
  return {(output_width_px - width_px) / 2, (output_height_px - height_px) / 2, width_px,
          height_px};
}

Viewport FitFourThree(int output_width_px, int output_height_px) {
  int k = std::min(output_width_px / 4, output_height_px / 3);
  return Centred(output_width_px, output_height_px, 4 * k, 3 * k);
}

// How far width x height is from 4:3, as the ratio (at least 1) of 3 * width to 4 * height.
double AspectError(int64_t width_px, int64_t height_px) {
  double ratio = static_cast<double>(3 * width_px) / static_cast<double>(4 * height_px);
  return ratio >= 1 ? ratio : 1 / ratio;
}

// How far whole-number scaling may stray from 4:3 before a smaller picture is preferred.
constexpr double kAspectTolerance = 1.125;

Viewport FitWholeNumbers(int output_width_px, int output_height_px, int frame_width_px,
                         int frame_height_px) {
  int max_x = output_width_px / frame_width_px;
  int max_y = output_height_px / frame_height_px;
  int best_x = 0, best_y = 0;
  bool best_within = false;
  double best_error = 0;
  int64_t best_area = 0;
  for (int x = 1; x <= max_x; ++x) {
    for (int y = 1; y <= max_y; ++y) {
      int64_t width_px = int64_t{frame_width_px} * x;
      int64_t height_px = int64_t{frame_height_px} * y;
      double error = AspectError(width_px, height_px);
      bool within = error <= kAspectTolerance;
      int64_t area = width_px * height_px;
      bool better;
      if (best_x == 0 || within != best_within) {
        better = best_x == 0 || within;
      } else if (within) {
        better = area > best_area || (area == best_area && error < best_error);
      } else {
        better = error < best_error || (error == best_error && area > best_area);
      }
      if (better) {
        best_x = x, best_y = y, best_within = within, best_error = error, best_area = area;
      }
    }
  }
  return Centred(output_width_px, output_height_px, frame_width_px * best_x,
                 frame_height_px * best_y);
}

}  // namespace

std::optional<Scaler> ScalerNamed(std::string_view name) {
  if (name == "nearest") return Scaler::kNearest;
  if (name == "sharp") return Scaler::kSharp;
  if (name == "integer") return Scaler::kInteger;
  return std::nullopt;
}

std::string_view ScalerName(Scaler scaler) {
  switch (scaler) {
    case Scaler::kNearest:
      return "nearest";
    case Scaler::kSharp:
      return "sharp";
    case Scaler::kInteger:
      return "integer";
  }
  return "sharp";
}

Viewport FitPicture(int output_width_px, int output_height_px, int frame_width_px,
                    int frame_height_px, Scaler scaler) {
  if (output_width_px <= 0 || output_height_px <= 0 || frame_width_px <= 0 ||
      frame_height_px <= 0) {
    return {};
  }
  bool fits_once = output_width_px >= frame_width_px && output_height_px >= frame_height_px;
  if (scaler == Scaler::kInteger && fits_once) {
    return FitWholeNumbers(output_width_px, output_height_px, frame_width_px, frame_height_px);
  }
  return FitFourThree(output_width_px, output_height_px);
}

std::vector<Tap> SampleTaps(int view_length_px, int frame_length_px, Scaler scaler) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(view_length_px, 0)));
  if (view_length_px <= 0 || frame_length_px <= 0) return taps;
  if (scaler != Scaler::kSharp) {
    for (int d = 0; d < view_length_px; ++d) {
      int pixel = static_cast<int>(int64_t{d} * frame_length_px / view_length_px);
      taps[static_cast<std::size_t>(d)] = {pixel, pixel, 0};
    }
    return taps;
  }
  // The frame repeated by factor is stretched_length_px pixels long; output pixel d's centre lies
  // at ((2d + 1) * stretched_length_px - view_length_px) / (2 * view_length_px) on it, pixel
  // centres at whole numbers.
  int64_t factor = std::max(1, view_length_px / frame_length_px);
  int64_t stretched_length_px = factor * frame_length_px;
  int64_t denominator = 2 * int64_t{view_length_px};
  for (int d = 0; d < view_length_px; ++d) {
    int64_t numerator = (2 * int64_t{d} + 1) * stretched_length_px - view_length_px;
    int64_t stretched = 0, weight = 0;
    if (numerator > 0) {
      stretched = numerator / denominator;
      weight = numerator % denominator * kTapWeightOne / denominator;
    }
    // A pixel centre exactly on a stretched pixel takes it alone.
    int64_t next = weight == 0 ? stretched : std::min(stretched + 1, stretched_length_px - 1);
    taps[static_cast<std::size_t>(d)] = {static_cast<int>(stretched / factor),
                                         static_cast<int>(next / factor), static_cast<int>(weight)};
  }
  return taps;
}

std::pair<int, int> OutputSpan(const std::vector<Tap>& taps, int from, int to) {
  // Taps grow with d, so the output pixels using [from, to) are one run.
  auto begin = std::partition_point(taps.begin(), taps.end(), [from](const Tap& tap) {
    return std::max(tap.first, tap.second) < from;
  });
  auto end = std::partition_point(
      begin, taps.end(), [to](const Tap& tap) { return std::min(tap.first, tap.second) < to; });
  return {static_cast<int>(begin - taps.begin()), static_cast<int>(end - taps.begin())};
}

int DefaultScale(int desktop_width_px, int desktop_height_px) {
  int by_width = desktop_width_px * 9 / 10 / 320;
  int by_height = desktop_height_px * 8 / 10 / 240;
  return std::max(1, std::min(by_width, by_height));
}

int LargestScaleThatFits(int output_width_px, int output_height_px) {
  return std::max(1, std::min(output_width_px / 320, output_height_px / 240));
}

}  // namespace pc
