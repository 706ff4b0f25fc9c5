// What the Zirkopan window shows, read back from the X server as the PC's own screen, and waits
// until it shows a screen of the game: a window test waits for what the player sees, not for a
// time it guessed.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "support/png_read.h"

namespace window_test {

// The picture between the window's black bars (4:3, centred) read at the middle of each of the
// PC screen's pixels, width_px x height_px: 320x200 for the graphics screens, 640x400 for a text
// screen. Nothing when there is no Zirkopan window.
std::optional<Png> ScreenShownOn(const std::string& display, unsigned width_px, unsigned height_px);

// A screen of the game as the player meets it, told by some of its pixels.
struct GameScreen {
  const char* name;  // for the message when it does not come
  unsigned width_px, height_px;
  std::function<bool(const Png&)> shows;
};

// The empty board without colour, the first game's: the outer frame down both sides from y 29
// around the blue background. The intro before it has no such frame.
extern const GameScreen kFirstBoard;
// The colour question: its band of diamonds on cyan, rows 5 to 7 of the text screen.
extern const GameScreen kColourQuestion;
// Anything at all, the title screen at the start: the game has drawn its first frame.
extern const GameScreen kFirstFrame;

// Whether png (a screenshot, or what the window shows) is that screen.
bool Shows(const Png& png, const GameScreen& screen);

// Whether the game started as pid has ended; it is not collected, so WaitExit still tells how.
bool HasEnded(pid_t pid);

// Waits until the window on display shows screen. Fails, saying which screen did not come, when
// within has passed first or the game (pid) has ended.
::testing::AssertionResult WaitUntilShown(const std::string& display, pid_t game,
                                          const GameScreen& screen,
                                          std::chrono::seconds within = std::chrono::seconds{60});

}  // namespace window_test
