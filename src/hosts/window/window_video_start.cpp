// The environment of SDL's video start. SDL sets the locale from the environment only to open
// Xlib's input method and puts it back at once; the bus address is read once as SDL starts.
#include "hosts/window/window_video_start.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace pc {
namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool Exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

// A compose table the player set up (their own file, which may include the locale's) is theirs to
// keep, whatever it costs.
bool PlayerComposeTable() {
  if (IsSet("XCOMPOSEFILE")) return true;
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' && Exists(std::string(home) + "/.XCompose");
}

// libdbus looks for the session bus in DBUS_SESSION_BUS_ADDRESS, then in the session's runtime
// folder, then asks dbus-launch (from Debian's dbus-x11) to start one for the display.
bool SessionBusCanBeFound() {
  if (IsSet("DBUS_SESSION_BUS_ADDRESS")) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0' && Exists(std::string(runtime) + "/bus")) return true;
  return access("/usr/bin/dbus-launch", X_OK) == 0;
}

}  // namespace

VideoStartEnvironment::VideoStartEnvironment() {
  if (!PlayerComposeTable()) Set("LC_ALL", "C");
  if (!SessionBusCanBeFound()) Set("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

VideoStartEnvironment::~VideoStartEnvironment() {
  for (const Saved& saved : saved_) {
    if (saved.value) {
      setenv(saved.name.c_str(), saved.value->c_str(), 1);
    } else {
      unsetenv(saved.name.c_str());
    }
  }
}

void VideoStartEnvironment::Set(const char* name, const char* value) {
  const char* before = std::getenv(name);
  saved_.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
  setenv(name, value, 1);
}

}  // namespace pc
