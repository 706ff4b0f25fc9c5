// What the terminal tests share: a screen of cells as a terminal shows it (read back from tmux's
// capture or made from the text page the headless host dumps), and a tmux server of the test's
// own with one fixed-size pane running the program.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_support.h"

namespace terminal_test {

// A cell as the terminal shows it: colours as indices of the terminal's 16-colour palette.
struct ScreenCell {
  char32_t ch = U' ';
  int fg = -1;  // -1: the terminal's default
  int bg = -1;
  bool blink = false;
  bool operator==(const ScreenCell&) const = default;
};
using Screen = std::vector<ScreenCell>;  // 80 x 25, row after row

// A tmux capture-pane -p -e -N of an 80x25 pane.
Screen ScreenOfCapture(std::string_view capture);
// The 4000 bytes of a text page (the headless host's --cells).
Screen ScreenOfPage(std::string_view page);
// Where two screens differ, for a failure message: the first few cells.
std::string Differences(const Screen& shown, const Screen& expected);

// The text page of a headless run with script at each of the times (milliseconds or "end"), in
// the folder's lexicons; the run stops at max_time_ms.
std::vector<Screen> HeadlessScreens(const std::string& play_folder, const std::string& script,
                                    const std::vector<std::string>& times,
                                    uint64_t max_time_ms = 200'000);

// A tmux server of its own (its socket in a temporary folder) with one detached session whose
// pane is columns x rows and runs command through sh.
class Tmux {
 public:
  Tmux(const std::string& command, int columns = 80, int rows = 25);
  ~Tmux();
  void SendKeys(const std::string& keys);  // tmux key names, as send-keys takes them
  void Resize(int columns, int rows);
  std::string Capture();
  // Waits, capturing every 50 ms, until found says yes; false when timeout ran out first.
  bool WaitFor(const std::function<bool(const std::string&)>& found,
               std::chrono::milliseconds timeout = std::chrono::milliseconds{10000});
  // Whether the pane shows one of the screens within timeout; last is the last capture.
  bool WaitForScreen(const std::vector<Screen>& screens, Screen& last,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds{10000});

 private:
  std::string Run(const std::string& arguments);
  test::TempDir dir_;
  std::string socket_;
};

// The binary's command line for a tmux pane: in folder, its process id into folder/pid, its exit
// code into folder/rc, the terminal's settings before and after it into folder/stty-before and
// folder/stty-after, its standard error into folder/err; then the pane stays.
std::string PaneCommand(const std::string& folder, const std::string& options);

}  // namespace terminal_test
