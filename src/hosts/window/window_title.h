// The window's title bar: "Zirkopan", what a key does where it matters ("press a key to close",
// "paused"), and a short note (the volume, a saved screenshot) that stands for two seconds.
#pragma once

#include <chrono>
#include <optional>
#include <string>

struct SDL_Window;

namespace pc {

// How long a note stands in the title.
constexpr std::chrono::seconds kTitleNoteDuration{2};

class WindowTitle {
 public:
  using Clock = std::chrono::steady_clock;
  explicit WindowTitle(SDL_Window* window) : window_(window) {}

  void SetState(std::string state);
  void Note(std::string note, Clock::time_point now);
  // Takes an expired note away.
  void Refresh(Clock::time_point now);
  // When the note expires, if one stands.
  std::optional<Clock::time_point> NextWake() const;
  // What the title says besides the game's name, the state and the note, for the overlay; ""
  // when neither stands.
  std::string Told() const;

 private:
  void Show();

  SDL_Window* window_;
  std::string state_;
  std::string note_;
  Clock::time_point note_until_{};
  std::string shown_ = "Zirkopan";
};

}  // namespace pc
