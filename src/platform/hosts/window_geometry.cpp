// Where the emulated picture lies in the window: a 4:3 rectangle centred between black bars, at
// any size or only at whole-number multiples of the frame's pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/hosts/window.h"

namespace pc {
namespace {

constexpr double kMonitorAspect = 4.0 / 3.0;
// How far whole-number scaling may stray from 4:3 before a smaller picture is preferred.
constexpr double kAspectTolerance = 1.125;

Viewport Centred(int output_width_px, int output_height_px, int width_px, int height_px) {
  return {(output_width_px - width_px) / 2, (output_height_px - height_px) / 2, width_px,
          height_px};
}

Viewport FitFree(int output_width_px, int output_height_px) {
  int width_px = output_width_px;
  int height_px = static_cast<int>(std::lround(width_px / kMonitorAspect));
  if (height_px > output_height_px) {
    height_px = output_height_px;
    width_px = static_cast<int>(std::lround(height_px * kMonitorAspect));
  }
  return Centred(output_width_px, output_height_px, width_px, height_px);
}

// How far a shape is from 4:3, as a ratio of at least 1.
double AspectError(double width_px, double height_px) {
  double ratio = (width_px / height_px) / kMonitorAspect;
  return ratio >= 1 ? ratio : 1 / ratio;
}

}  // namespace

Viewport FitPicture(int output_width_px, int output_height_px, int frame_width_px,
                    int frame_height_px, bool integer_scale) {
  if (output_width_px <= 0 || output_height_px <= 0 || frame_width_px <= 0 ||
      frame_height_px <= 0) {
    return {};
  }
  int max_x = output_width_px / frame_width_px;
  int max_y = output_height_px / frame_height_px;
  if (!integer_scale || max_x < 1 || max_y < 1) return FitFree(output_width_px, output_height_px);

  int best_x = 0, best_y = 0;
  bool best_within = false;
  double best_error = 0;
  long best_area = 0;
  for (int x = 1; x <= max_x; ++x) {
    for (int y = 1; y <= max_y; ++y) {
      double width_px = double{1} * frame_width_px * x;
      double height_px = double{1} * frame_height_px * y;
      double error = AspectError(width_px, height_px);
      bool within = error <= kAspectTolerance;
      long area = static_cast<long>(width_px) * static_cast<long>(height_px);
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

namespace {

// Output pixels [first, end) of a view of view_length show frame pixels [from, to) of frame_length:
// output pixel d shows frame pixel d * frame_length / view_length.
std::pair<int, int> OutputSpan(int from, int to, int frame_length, int view_length) {
  auto first_showing = [&](int frame_px) {
    return static_cast<int>((int64_t{frame_px} * view_length + frame_length - 1) / frame_length);
  };
  return {first_showing(from), first_showing(to)};
}

}  // namespace

Viewport ScreenAreaOf(const Viewport& view, int frame_width_px, int frame_height_px, int x_px,
                      int y_px, int width_px, int height_px) {
  if (frame_width_px <= 0 || frame_height_px <= 0 || width_px <= 0 || height_px <= 0) return {};
  auto [left, right] = OutputSpan(x_px, x_px + width_px, frame_width_px, view.width_px);
  auto [top, bottom] = OutputSpan(y_px, y_px + height_px, frame_height_px, view.height_px);
  return {view.x_px + left, view.y_px + top, right - left, bottom - top};
}

int DefaultScale(int desktop_width_px, int desktop_height_px) {
  int by_width = desktop_width_px * 9 / 10 / 320;
  int by_height = desktop_height_px * 8 / 10 / 240;
  return std::max(1, std::min(by_width, by_height));
}

}  // namespace pc
