// The window's title bar, set only when its text changes.
#include "platform/hosts/window_title.h"

#include <SDL.h>

namespace pc {

std::string TitleText(const std::string& state, const std::string& note) {
  std::string title = "Zirkopan";
  for (const std::string* part : {&state, &note}) {
    // An empty part adds no dash either, so state "A" without a note gives "Zirkopan — A".
    if (!part->empty()) title += " \u2014 " + *part;
  }
  return title;
}

void WindowTitle::SetState(std::string state) {
  state_ = std::move(state);
  Show();
}

// A new note replaces the current one and restarts the full duration; an empty one removes it at
// once.
void WindowTitle::Note(std::string note, Clock::time_point now) {
  note_ = std::move(note);
  note_until_ = now + kTitleNoteDuration;
  Show();
}

void WindowTitle::Refresh(Clock::time_point now) {
  // Inclusive, so a call at exactly the time NextWake returned clears the note and NextWake then
  // returns nothing.
  if (!note_.empty() && now >= note_until_) {
    note_.clear();
    Show();
  }
}

std::optional<WindowTitle::Clock::time_point> WindowTitle::NextWake() const {
  if (note_.empty()) return std::nullopt;
  return note_until_;
}

void WindowTitle::Show() {
  std::string title = TitleText(state_, note_);
  if (title == shown_) return;
  shown_ = title;
  SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace pc
