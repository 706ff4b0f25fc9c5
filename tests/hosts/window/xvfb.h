// Helpers of the window tests: child processes, and one Xvfb display for a test program on a
// display number that Xvfb finds free.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace window_test {

// Starts a child with extra environment, in folder; its standard error goes to stderr_path.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& folder, const std::string& stderr_path);
// The child's exit code once it has ended within timeout; nothing if it still runs.
std::optional<int> WaitExit(pid_t pid, std::chrono::milliseconds timeout);
void Stop(pid_t pid);
// A new empty folder for the window's settings, removed when the test program ends: no game of a
// test reads or writes the player's settings, nor those another game kept.
std::string FreshConfigFolder();
// The environment for the game on display, silent through SDL's disk audio driver, its settings
// in a FreshConfigFolder.
std::vector<std::string> SilentGameOn(const std::string& display);

// An Xvfb of its own on a display number it finds free, stopped with the object; its screen is
// screen ("WIDTHxHEIGHTxDEPTH").
class XvfbServer {
 public:
  explicit XvfbServer(const std::string& screen = "1024x768x24");
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  const std::string& display() const { return display_; }  // empty when Xvfb failed
  void Shut();                                             // the X server goes away

 private:
  pid_t pid_ = 0;
  std::string display_;
};

// A window manager (openbox) on display, ready once it has announced itself on the root window;
// stopped with the object. ready() is false when it could not be started.
class WindowManager {
 public:
  explicit WindowManager(const std::string& display);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = 0;
  bool ready_ = false;
};

// Another program's window named "Other", mapped on display; gone with the object. A window
// manager gives it the keyboard's focus when asked (xdotool windowactivate).
class OtherWindow {
 public:
  explicit OtherWindow(const std::string& display);
  ~OtherWindow();
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;

 private:
  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
};

// The test program's display name (":90"), started on first use and stopped at exit; empty when
// Xvfb failed.
const std::string& XvfbDisplay();
// True when the tests run in CI (CI=true), where a window test must not be skipped.
bool InCi();
// Sends what a window manager sends for the close button (WM_DELETE_WINDOW) to every window
// named Zirkopan on the display; true when there was one.
bool PressCloseButton(const std::string& display_name);
// What the Zirkopan window shows, read back from the X server: 0xRRGGBB a pixel, row by row.
struct WindowImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
std::optional<WindowImage> CaptureWindow(const std::string& display_name);
// The Zirkopan window's title (_NET_WM_NAME, UTF-8); empty when there is no such window.
std::string WindowTitleOn(const std::string& display_name);
// Waits until the window's title is wanted, or some seconds have passed; the title last seen.
std::string TitleOnceItIs(const std::string& display_name, const std::string& wanted);
// Whether the mouse cursor shows where the pointer stands (some pixel of its image not
// transparent); nothing when the display cannot be asked.
std::optional<bool> CursorShows(const std::string& display_name);
// The Zirkopan window's _NET_WM_ICON: width, height, then the ARGB pixels; empty when none.
std::vector<unsigned long> WindowIconOn(const std::string& display_name);

// The screenshots the program told of on its standard error ("zirkopan: saved PATH"), oldest
// first. It tells once the file is whole, so one named here can be read at once.
std::vector<std::string> SavedScreenshots(const std::string& stderr_path);

// Runs xdotool with arguments against the display; true when it succeeded.
bool Xdotool(const std::string& arguments);
bool XdotoolOn(const std::string& display, const std::string& arguments);

}  // namespace window_test

// For a window test's SetUp or body: without Xvfb the test fails in CI, where the window must be
// tested, and is skipped elsewhere.
#define SKIP_OR_FAIL_WITHOUT_XVFB(display)                                       \
  do {                                                                           \
    if (!(display).empty()) break;                                               \
    if (window_test::InCi()) FAIL() << "Xvfb could not be started, and CI=true"; \
    GTEST_SKIP() << "Xvfb could not be started";                                 \
  } while (false)
