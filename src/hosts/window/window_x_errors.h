// When the X display fails the window (another program destroyed it, the X server went away),
// the program says so in one line and ends with exit code 1, instead of Xlib's error dump.
#pragma once

namespace pc {

// Takes over Xlib's error handlers; call after SDL has opened its X11 video driver.
void ReportDisplayFailuresInOneLine();

}  // namespace pc
