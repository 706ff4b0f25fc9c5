// The window's settings kept between runs: the volume, sound off, fullscreen and the scaler, as
// the player last chose them in the window, in a small text file of key=value lines under
// $XDG_CONFIG_HOME/zirkopan/. The file is written (beside and renamed) only when the player
// changes a setting; one that cannot be read or parsed is told once and left as it is until then.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "hosts/common/picture_fit.h"
#include "hosts/common/speaker_wave.h"

namespace pc {

struct WindowSettings {
  int volume_percent = kDefaultVolumePercent;
  bool muted = false;
  bool fullscreen = false;
  Scaler scaler = Scaler::kSharp;
  bool operator==(const WindowSettings&) const = default;
};

// The settings a file's text holds, each one it leaves out at its default; nothing, with why
// ("line N: ..."), when a line is none of them.
std::optional<WindowSettings> ParseSettings(std::string_view text, std::string& why);
// The file's text for settings.
std::string SettingsText(const WindowSettings& settings);

// $XDG_CONFIG_HOME/zirkopan/settings.conf, else ~/.config/zirkopan/settings.conf (a relative
// XDG_CONFIG_HOME counts as none); "" when there is no home either.
std::string SettingsPath();

class SettingsFile {
 public:
  // The settings kept at path (none: "" or a missing file gives the defaults); a file that cannot
  // be read or parsed gets one line on standard error and the defaults.
  static SettingsFile Load(const std::string& path);

  const WindowSettings& Kept() const { return kept_; }
  // Keeps settings for the next run; a failure is told on standard error, once a run.
  void Keep(const WindowSettings& settings);

 private:
  explicit SettingsFile(std::string path) : path_(std::move(path)) {}

  std::string path_;
  WindowSettings kept_;
  bool told_failure_ = false;
};

}  // namespace pc
