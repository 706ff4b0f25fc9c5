// Standard error held back while SDL looks for a display. The libraries it tries on the way write
// there themselves (Wayland's client that XDG_RUNTIME_DIR is not set, Xlib that a display refused
// the connection), which would come before the program's own word that there is no display.
#pragma once

#include <cstdio>
#include <string>

namespace pc {

class HeldStderr {
 public:
  // From here on, what is written to standard error is kept aside; nothing is held when that
  // cannot be done.
  HeldStderr();
  // Gives standard error back, if Release has not.
  ~HeldStderr();
  HeldStderr(const HeldStderr&) = delete;
  HeldStderr& operator=(const HeldStderr&) = delete;

  // Gives standard error back; what was written to it meanwhile.
  std::string Release();

 private:
  int saved_fd_ = -1;          // the real standard error
  std::FILE* held_ = nullptr;  // a temporary file that took its place
  int held_fd_ = -1;           // its descriptor
};

}  // namespace pc
