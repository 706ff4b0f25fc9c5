// Xlib's error handlers for the window: one line on standard error, then exit code 1. Xlib does
// not let a handler return into the game after a lost connection, so the program ends there.
#include "hosts/window/window_x_errors.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace pc {
namespace {

int OnXError(Display* display, XErrorEvent* event) {
  if (event->error_code == BadWindow || event->error_code == BadDrawable) {
    std::fputs("zirkopan: the window was destroyed by another program\n", stderr);
  } else {
    char text[160] = "";
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "zirkopan: the X display refused the window's request: %s\n", text);
  }
  _exit(1);
}

int OnXIoError(Display*) {
  std::fputs("zirkopan: the connection to the X display was lost\n", stderr);
  _exit(1);
}

}  // namespace

void ReportDisplayFailuresInOneLine() {
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXIoError);
}

}  // namespace pc
