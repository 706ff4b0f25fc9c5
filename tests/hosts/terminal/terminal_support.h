// What the terminal tests share: a screen of cells as a terminal shows it (read back from tmux's
// capture or made from the text page the headless host dumps), and a tmux server of the test's
// own with one fixed-size pane running the program.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_support.h"

namespace terminal_test {

// A colour given in 24-bit RGB: kRgb | 0xRRGGBB.
constexpr int kRgb = 1 << 24;

// A cell as the terminal shows it: colours as indices of the terminal's 16-colour palette, or
// kRgb with the colour.
struct ScreenCell {
  char32_t ch = U' ';
  int fg = -1;  // -1: the terminal's default
  int bg = -1;
  bool blink = false;
  bool styled = false;  // bold, dim, italic, underlined, reversed, hidden or struck out
  bool operator==(const ScreenCell&) const = default;
};
using Screen = std::vector<ScreenCell>;  // 80 x 25 (or as wide and high as asked), row by row

// A tmux capture-pane -p -e -N of a pane of columns x rows.
Screen ScreenOfCapture(std::string_view capture, int columns = 80, int rows = 25);
// The 4000 bytes of a text page (the headless host's --cells); in_rgb: with the CGA's colours as
// 24-bit RGB.
Screen ScreenOfPage(std::string_view page, bool in_rgb = false);
// The rows x columns of screen (columns_of_screen wide) from top, left.
Screen Part(const Screen& screen, int columns_of_screen, int top, int left, int rows, int columns);
// screen (80 wide) without its row (from 0).
Screen WithoutRow(const Screen& screen, int row);
// Where two screens differ, for a failure message: the first few cells.
std::string Differences(const Screen& shown, const Screen& expected);

// The text page of a headless run with script at each of the times (milliseconds or "end"), in
// the folder's lexicons; the run stops at max_time_ms. in_rgb: the colours as 24-bit RGB.
std::vector<Screen> HeadlessScreens(const std::string& play_folder, const std::string& script,
                                    const std::vector<std::string>& times,
                                    uint64_t max_time_ms = 200'000, bool in_rgb = false);

// A tmux server of its own (its socket in a temporary folder) with one detached session whose
// pane is columns x rows and runs command through sh.
class Tmux {
 public:
  Tmux(const std::string& command, int columns = 80, int rows = 25);
  ~Tmux();
  void SendKeys(const std::string& keys);  // tmux key names, as send-keys takes them
  void Resize(int columns, int rows);
  std::string Capture();
  // tmux's display-message format expanded for the pane (#{alternate_on}, #{cursor_flag}...).
  std::string Format(const std::string& format);
  // Waits, capturing every 50 ms, until found says yes; false when timeout ran out first.
  bool WaitFor(const std::function<bool(const std::string&)>& found,
               std::chrono::milliseconds timeout = std::chrono::milliseconds{10000});
  // Whether the pane shows one of the screens within timeout; last is the last capture.
  bool WaitForScreen(const std::vector<Screen>& screens, Screen& last,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds{10000});
  // The pane's screen as of now.
  Screen Shown() { return ScreenOfCapture(Capture(), columns_, rows_); }

 private:
  std::string Run(const std::string& arguments, const std::string& environment = "");
  test::TempDir dir_;
  std::string socket_;
  int columns_;
  int rows_;
};

// The binary's command line for a tmux pane: in folder, its process id into folder/pid, its exit
// code into folder/rc, the terminal's settings before and after it into folder/stty-before and
// folder/stty-after, its standard error into folder/err; then the shell writes kShellWrites, as
// a prompt would, and the pane stays.
std::string PaneCommand(const std::string& folder, const std::string& options);
inline constexpr char kShellWrites[] = "shell-prompt";

// What a terminal is left showing once the program has gone, as the shell meets it.
struct LeftShowing {
  bool alternate_screen = false;
  bool cursor_visible = true;
  bool autowrap = true;
  bool plain_text = true;  // what the shell writes comes in the terminal's own colours, unstyled
  bool operator==(const LeftShowing&) const = default;
};
LeftShowing LeftShowingIn(Tmux& tmux);
std::string Describe(const LeftShowing& left);
inline void PrintTo(const LeftShowing& left, std::ostream* out) {
  *out << Describe(left);
}

}  // namespace terminal_test
