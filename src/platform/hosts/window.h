// The window host: one SDL2 window for both video modes, 4:3, scaled to fit with black bars,
// real speaker sound, and wall time that follows the machine's clock drift-free.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/speaker_wave.h"

namespace pc {

struct WindowOptions {
  bool fullscreen = false;
  int scale = 0;               // window size as a multiple of 320x240; 0: a size that fits
  bool integer_scale = false;  // whole-number scaling only
  std::string renderer;        // "software" (default) or an SDL render driver name
  int volume_percent = kDefaultVolumePercent;
};

// Where the picture goes in an output of output_width_px x output_height_px: shown as 4:3 (the
// monitor's shape, whatever the mode's pixel count), as large as fits, centred between black bars.
// With integer_scale each frame pixel is a whole number of output pixels across and down (the two
// numbers may differ: 320x200 at 1600x1200 is 5 by 6): the largest pair within an eighth of 4:3,
// else the pair closest to 4:3; an output smaller than the frame falls back to free scaling.
struct Viewport {
  int x_px = 0;
  int y_px = 0;
  int width_px = 0;
  int height_px = 0;
  bool operator==(const Viewport&) const = default;
};
Viewport FitPicture(int output_width_px, int output_height_px, int frame_width_px,
                    int frame_height_px, bool integer_scale);

// The output pixels inside view that show frame pixels from the rectangle at (x_px, y_px) of
// width_px x height_px, when each output pixel shows the frame pixel its position falls on.
Viewport ScreenAreaOf(const Viewport& view, int frame_width_px, int frame_height_px, int x_px,
                      int y_px, int width_px, int height_px);

// The window's size as a multiple of 320x240 when none is asked for: the largest that leaves some
// of the desktop around it, at least 1.
int DefaultScale(int desktop_width_px, int desktop_height_px);

// The window host, or nullptr with error set when no display can be opened.
std::unique_ptr<Host> MakeWindowHost(const WindowOptions& options, std::string& error);

}  // namespace pc
