// Finds the screenshots' folder from the command line and the XDG user directories.
#include "hosts/window/screenshot_folder.h"

#include <cstdlib>
#include <fstream>

namespace pc {
namespace {

// The XDG_PICTURES_DIR line of a user-dirs.dirs file: XDG_PICTURES_DIR="$HOME/Pictures", the
// value quoted, $HOME the only variable it may start with. "" when there is none.
std::string PicturesFromUserDirs(const std::string& file, const std::string& home) {
  std::ifstream in(file);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    std::size_t end = line.find('"', key.size());
    if (end == std::string::npos) return "";
    std::string value = line.substr(key.size(), end - key.size());
    if (value.rfind("$HOME", 0) == 0) {
      if (home.empty()) return "";
      value = home + value.substr(5);
    }
    // "$HOME/" alone is how the file says there is no pictures folder.
    if (value.empty() || value.front() != '/' || value == home || value == home + "/") return "";
    return value;
  }
  return "";
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
}

// A relative XDG_PICTURES_DIR or XDG_CONFIG_HOME is ignored, as the XDG rules ask of every such
// variable: it would put the screenshots wherever the game happened to be started.
std::string PicturesFolder() {
  std::string pictures = Environment("XDG_PICTURES_DIR");
  if (pictures.starts_with('/')) return pictures;
  const std::string home = Environment("HOME");
  std::string config = Environment("XDG_CONFIG_HOME");
  if (!config.starts_with('/')) config = home.empty() ? "" : home + "/.config";
  if (!config.empty()) pictures = PicturesFromUserDirs(config + "/user-dirs.dirs", home);
  if (!pictures.empty()) return pictures;
  return home.empty() ? "" : home + "/Pictures";
}

}  // namespace

std::string ScreenshotFolder(const std::string& asked) {
  if (!asked.empty()) return asked;
  std::string pictures = PicturesFolder();
  return pictures.empty() ? "." : pictures + "/Zirkopan";
}

}  // namespace pc
