// The window's fullscreen on a bare X server: a window manager announces itself on the root
// window (_NET_SUPPORTING_WM_CHECK); without one, nobody acts on SDL's fullscreen request.
#include "hosts/window/window_fullscreen.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace pc {
namespace {

bool HasWindowManager(Display* display) {
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* value = nullptr;
  int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                  XA_WINDOW, &type, &format, &count, &remaining, &value);
  bool found = status == Success && type == XA_WINDOW && count == 1;
  if (value != nullptr) XFree(value);
  return found;
}

}  // namespace

void PlaceWithoutWindowManager(SDL_Window* window, bool fullscreen, const SDL_Rect& windowed) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  if (HasWindowManager(display)) return;
  SDL_Rect place = windowed;
  if (fullscreen && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &place) != 0) return;
  XMoveResizeWindow(display, info.info.x11.window, place.x, place.y, static_cast<unsigned>(place.w),
                    static_cast<unsigned>(place.h));
  XRaiseWindow(display, info.info.x11.window);
  XSync(display, False);
}

}  // namespace pc
