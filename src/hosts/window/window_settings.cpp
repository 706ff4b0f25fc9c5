// The settings file: read once at the start, written by write-and-rename at each change.
#include "hosts/window/window_settings.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "hosts/common/output_file.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// A settings file is a few lines; anything much larger is something else.
constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

// Strips spaces, tabs and carriage returns from both ends, so lines ending in CRLF parse like
// lines ending in LF. The result is a view into the caller's text, valid only as long as that
// text; a blank line gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The match is exact, case included: "On" is neither "on" nor "off" and gives nothing, which
// ApplyLine turns into an error.
std::optional<bool> Choice(std::string_view value, std::string_view yes, std::string_view no) {
  if (value == yes) return true;
  if (value == no) return false;
  return std::nullopt;
}

// Sets the one setting key names from value; false, with why, when the line is none.
bool ApplyLine(std::string_view key, std::string_view value, WindowSettings& settings,
               std::string& why) {
  if (key == "volume") {
    int percent = -1;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), percent);
    // from_chars stops at the first character that is no part of a number, so the end must be
    // checked too: "80%" reads as 80 but stops at the percent sign and is refused. "-5" and "300"
    // parse whole and fall to the range test.
    if (ec != std::errc{} || end != value.data() + value.size() || percent < 0 || percent > 100) {
      why = "the volume is a whole number from 0 to 100";
      return false;
    }
    settings.volume_percent = percent;
  } else if (key == "sound") {
    std::optional<bool> on = Choice(value, "on", "off");
    if (!on) {
      why = "sound is on or off";
      return false;
    }
    // The file says whether sound is on and the struct whether it is muted, so the value is
    // inverted here and again in SettingsText.
    settings.muted = !*on;
  } else if (key == "fullscreen") {
    std::optional<bool> fullscreen = Choice(value, "yes", "no");
    if (!fullscreen) {
      why = "fullscreen is yes or no";
      return false;
    }
    settings.fullscreen = *fullscreen;
  } else if (key == "scaler") {
    std::optional<Scaler> scaler = ScalerNamed(value);
    if (!scaler) {
      why = "the scaler is sharp, nearest or integer";
      return false;
    }
    settings.scaler = *scaler;
  } else {
    // An unknown key is an error, not skipped, so one misspelt name makes ParseSettings refuse the
    // whole text.
    why = "no setting is called " + std::string(key) + " (there are volume, sound, fullscreen, " +
          "scaler)";
    return false;
  }
  return true;
}

// An unset variable and an empty one read the same, as an empty string.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
}

// The file's bytes, or nothing with why.
std::optional<std::string> ReadSettingsFile(const std::string& path, bool& missing,
                                            std::string& why) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // Kept apart from the failures that fill why, because Load says nothing about a file that does
  // not exist.
  missing = status.type() == fs::file_type::not_found;
  if (missing) return std::nullopt;
  if (!fs::is_regular_file(status)) {
    why = fs::is_directory(status) ? "it is a folder" : "it is not a file";
    return std::nullopt;
  }
  // Checked before reading, so an oversized file is turned down without being loaded; exactly
  // 65536 bytes still passes.
  if (fs::file_size(path, ec) > kMaxSettingsBytes) {
    why = "it is larger than 64 KiB";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

// All or nothing: the first bad line discards what earlier lines set. Keys left out keep the
// struct's defaults, a repeated key takes its last value, and empty text gives plain defaults.
std::optional<WindowSettings> ParseSettings(std::string_view text, std::string& why) {
  WindowSettings settings;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = Trimmed(text.substr(0, end));
    // A last line without a newline has end at npos: substr above took all that was left, and
    // emptying text here ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    // Only the first equals sign splits the line, and both halves are trimmed, so "volume = 40"
    // gives "volume" and "40".
    const std::size_t equals = line.find('=');
    std::string what;
    if (equals == std::string_view::npos) {
      what = "not key=value";
    } else if (ApplyLine(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)),
                         settings, what)) {
      continue;
    }
    why = "line " + std::to_string(number) + ": " + what;
    return std::nullopt;
  }
  return settings;
}

// The keys and words written here must stay ones ApplyLine accepts, or the next Load refuses the
// file.
std::string SettingsText(const WindowSettings& settings) {
  return "# Zirkopan's window settings, as last chosen in the window (Ctrl+Up, Ctrl+Down, Ctrl+M,\n"
         "# Alt+Enter, Ctrl+S). The game writes this file when one is changed; an option on the\n"
         "# command line wins for its run.\n"
         "volume=" +
         std::to_string(settings.volume_percent) + "\n" +
         "sound=" + (settings.muted ? "off" : "on") + "\n" +
         "fullscreen=" + (settings.fullscreen ? "yes" : "no") + "\n" +
         "scaler=" + std::string(ScalerName(settings.scaler)) + "\n";
}

std::string SettingsPath() {
  std::string config = Environment("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME counts as unset. With HOME=/home/user the result is then
  // /home/user/.config/zirkopan/settings.conf; with no HOME either, the empty path tells Load and
  // Keep to leave the disk alone.
  if (config.empty() || config.front() != '/') {
    const std::string home = Environment("HOME");
    if (home.empty()) return "";
    config = home + "/.config";
  }
  return config + "/zirkopan/settings.conf";
}

SettingsFile SettingsFile::Load(const std::string& path) {
  SettingsFile file(path);
  if (path.empty()) return file;
  bool missing = false;
  std::string why;
  std::optional<std::string> text = ReadSettingsFile(path, missing, why);
  std::optional<WindowSettings> settings;
  if (text) settings = ParseSettings(*text, why);
  if (settings) {
    file.kept_ = *settings;
  } else if (!missing) {
    std::fprintf(stderr,
                 "zirkopan: the settings file %s is not used (%s); the defaults play, and the file "
                 "is written anew only when a setting is changed\n",
                 path.c_str(), why.c_str());
  }
  return file;
}

void SettingsFile::Keep(const WindowSettings& settings) {
  // Set before any disk work, so the choice holds in memory even if the write fails.
  kept_ = settings;
  if (path_.empty()) return;
  std::error_code made;
  // A folder that already exists is no error here; made is set only when the path could not be
  // created.
  fs::create_directories(fs::path(path_).parent_path(), made);
  std::string error;
  if (made) {
    error =
        "cannot make the folder " + fs::path(path_).parent_path().string() + ": " + made.message();
  } else if (ReplaceFile(path_, SettingsText(settings), error)) {
    return;
  }
  // Later changes still try to write, but only the first failure is printed.
  if (told_failure_) return;
  told_failure_ = true;
  std::fprintf(stderr, "zirkopan: the settings are not kept: %s\n", error.c_str());
}

}  // namespace pc
