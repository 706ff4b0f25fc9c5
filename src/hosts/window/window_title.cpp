// The window's title bar, set only when its text changes.
#include "hosts/window/window_title.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "pc/shown_text.h"

namespace pc {
namespace {

// SDL converts a title through the C library's locale, which the program leaves at "C", so on X
// the UTF-8 name that window managers show (_NET_WM_NAME) keeps its first, plain text: the
// dash of "Zirkopan — paused" is more than "C" can say. The name is set here as it is.
void SetUtf8Name(SDL_Window* window, const std::string& title) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
  XFlush(display);
}

// The state ("" for none) and the note ("" for none), each after a dash.
std::string Parts(const std::string& state, const std::string& note) {
  std::string parts;
  for (const std::string* part : {&state, &note}) {
    if (!part->empty()) parts += " \u2014 " + *part;
  }
  return parts;
}

}  // namespace

void WindowTitle::SetState(std::string state) {
  state_ = std::move(state);
  Show();
}

void WindowTitle::Note(std::string note, Clock::time_point now) {
  note_ = std::move(note);
  note_until_ = now + kTitleNoteDuration;
  Show();
}

void WindowTitle::Refresh(Clock::time_point now) {
  if (!note_.empty() && now >= note_until_) {
    note_.clear();
    Show();
  }
}

std::optional<WindowTitle::Clock::time_point> WindowTitle::NextWake() const {
  if (note_.empty()) return std::nullopt;
  return note_until_;
}

// A plain dash: the PC's font has no long one.
std::string WindowTitle::Told() const {
  if (state_.empty() || note_.empty()) return state_ + note_;
  return state_ + " - " + note_;
}

// A note may name a file: its control characters are shown escaped, never sent to the window
// manager.
void WindowTitle::Show() {
  std::string title = ShownName("Zirkopan" + Parts(state_, note_));
  if (title == shown_) return;
  shown_ = title;
  SDL_SetWindowTitle(window_, title.c_str());
  SetUtf8Name(window_, title);
}

}  // namespace pc
