// What SDL's video start does that the window needs later or never: the environment it reads as
// it starts is set for that start alone, so that the first frame comes sooner, and is put back.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pc {

// While it lives, SDL's video start finds:
// - the C locale, when the player has no compose table of their own: Xlib's input method then
//   reads the C locale's compose table (dead keys and compose sequences for Latin-1, every
//   character the PC's code page shares with it) instead of the UTF-8 one, 5 700 lines parsed
//   anew at every start, most of the video start's time;
// - no session bus to look for, when none can be found: libdbus would fork and run dbus-launch to
//   start one, and with it missing that only takes time.
class VideoStartEnvironment {
 public:
  VideoStartEnvironment();
  ~VideoStartEnvironment();
  VideoStartEnvironment(const VideoStartEnvironment&) = delete;
  VideoStartEnvironment& operator=(const VideoStartEnvironment&) = delete;

 private:
  struct Saved {
    std::string name;
    std::optional<std::string> value;
  };
  void Set(const char* name, const char* value);
  std::vector<Saved> saved_;
};

}  // namespace pc
