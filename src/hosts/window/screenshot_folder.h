// Where the window's Ctrl+F5 screenshots go: the folder the player named, else the desktop's
// pictures folder (as the XDG user directories name it) in a Zirkopan folder of its own, so that
// a game started from the menu scatters no files.
#pragma once

#include <string>

namespace pc {

// The folder asked for (--screenshot-dir) when given; else an absolute $XDG_PICTURES_DIR, the
// pictures folder of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when unset or relative), or
// ~/Pictures, with /Zirkopan after it; the current folder when there is no home either.
std::string ScreenshotFolder(const std::string& asked);

}  // namespace pc
