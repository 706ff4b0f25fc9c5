// Reading screens back: tmux's capture writes SGR changes only where the look changes, so the
// parser keeps the look as it goes.
#include "hosts/terminal/terminal_support.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "pc/cga.h"
#include "pc/cp437.h"
#include "pc/machine.h"

namespace terminal_test {
namespace {

// Turns tmux captures and headless text pages into the same grid of cells, so that plain equality
// tells whether a pane shows what the game drew. Captures pass through an SGR parser that carries
// one look from cell to cell; pages are decoded from character and attribute bytes, their colours
// renumbered to the terminal's order. Tmux sends its commands through a shell to a socket of its
// own, and its waits poll captures until a condition holds or time runs out. PaneCommand has the
// shell write a known text once the program has ended, and LeftShowingIn searches for it, so that
// check belongs after the exit code has appeared.
constexpr int kColumns = pc::kTextColumns;
constexpr int kRows = pc::kTextRows;

// CGA keeps blue in bit 0 and red in bit 2, ANSI the other way round, so those two swap while
// green and the bright bit stay: CGA 1 (blue) becomes 4, and CGA 14 (yellow) becomes 11.
int AnsiOfCga(int cga) {
  return ((cga & 1) << 2) | (cga & 2) | ((cga & 4) >> 2) | (cga & 8);
}

// Codes apply from left to right on top of the look so far: 0;97;44 first resets, then gives fg 15
// and bg 4. A code not listed leaves the look alone.
void ApplySgr(const std::vector<int>& numbers, ScreenCell& look) {
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    int n = numbers[i];
    if (n == 0) {
      look = ScreenCell{};
    } else if (n == 5) {
      look.blink = true;
    } else if (n == 25) {
      look.blink = false;
    } else if (n >= 30 && n <= 37) {
      look.fg = n - 30;
    } else if (n >= 90 && n <= 97) {
      look.fg = n - 90 + 8;
    } else if (n == 39) {
      look.fg = -1;
    } else if (n >= 40 && n <= 47) {
      look.bg = n - 40;
    } else if (n >= 100 && n <= 107) {
      look.bg = n - 100 + 8;
    } else if (n == 49) {
      look.bg = -1;
    } else if ((n == 38 || n == 48) && i + 2 < numbers.size() && numbers[i + 1] == 5) {
      (n == 38 ? look.fg : look.bg) = numbers[i + 2];
      // Steps over the 5 and the index; read as codes of their own, 38;5;1 would also turn on
      // blink and styling.
      i += 2;
    } else if ((n == 38 || n == 48) && i + 4 < numbers.size() && numbers[i + 1] == 2) {
      (n == 38 ? look.fg : look.bg) =
          kRgb | numbers[i + 2] << 16 | numbers[i + 3] << 8 | numbers[i + 4];
      // Steps over the 2 and the three components: in 38;2;255;0;0 the zeros would otherwise reset
      // the look just set.
      i += 4;
    } else if ((n >= 1 && n <= 4) || (n >= 7 && n <= 9)) {
      look.styled = true;
    } else if ((n >= 22 && n <= 24) || (n >= 27 && n <= 29)) {
      look.styled = false;
    }
  }
}

std::string Utf8(char32_t c) {
  std::string out;
  pc::AppendUtf8(c, out);
  return out;
}

}  // namespace

// Cells the capture doesn't reach stay default spaces, and what lies beyond columns or rows is
// dropped. The look isn't reset at a line's end, since the next line may rely on it without
// repeating it.
Screen ScreenOfCapture(std::string_view capture, int columns, int rows) {
  Screen screen(static_cast<std::size_t>(columns * rows));
  ScreenCell look;
  int row = 0, column = 0;
  for (std::size_t at = 0; at < capture.size() && row < rows;) {
    char c = capture[at];
    if (c == '\x1b' && at + 1 < capture.size() && capture[at + 1] == '[') {
      std::size_t end = capture.find('m', at);
      std::vector<int> numbers;
      std::stringstream parameters(std::string(capture.substr(at + 2, end - at - 2)));
      for (std::string part; std::getline(parameters, part, ';');) {
        // An empty parameter counts as 0, so ESC[;31m resets and then sets red.
        numbers.push_back(part.empty() ? 0 : std::stoi(part));
      }
      // ESC[m has no parameters at all and means a reset.
      if (numbers.empty()) numbers.push_back(0);
      ApplySgr(numbers, look);
      at = end + 1;
    } else if (c == '\n') {
      ++row;
      column = 0;
      ++at;
    } else {
      ScreenCell cell = look;
      std::string_view rest = capture.substr(at);
      cell.ch = pc::TakeCodePoint(rest).value_or(U'?');
      // The bytes taken are known from how much rest shrank: a block character of three UTF-8
      // bytes moves at by 3 but column by 1.
      at = capture.size() - rest.size();
      if (column < columns) screen[static_cast<std::size_t>(row * columns + column)] = cell;
      ++column;
    }
  }
  return screen;
}

Screen ScreenOfPage(std::string_view page, bool in_rgb) {
  Screen screen(kColumns * kRows);
  // kRgb sets a bit above the 24 of the colour, so RGB black stays distinct from palette colour 0.
  auto colour = [&](int cga) {
    return in_rgb ? kRgb | static_cast<int>(pc::kCgaColors[static_cast<std::size_t>(cga)])
                  : AnsiOfCga(cga);
  };
  for (int cell = 0; cell < kColumns * kRows && cell * 2 + 1 < static_cast<int>(page.size());
       ++cell) {
    uint8_t code = static_cast<uint8_t>(page[cell * 2]);
    uint8_t attribute = static_cast<uint8_t>(page[cell * 2 + 1]);
    // The attribute's top bit is blink, which leaves three bits for the background: 0x9E gives fg
    // 14, bg 1 and blink, in palette numbers 11 and 4. A page cut short leaves the remaining cells
    // default.
    screen[cell] = ScreenCell{pc::Cp437ToUnicode(code), colour(attribute & 0x0F),
                              colour((attribute >> 4) & 7), (attribute & 0x80) != 0};
  }
  return screen;
}

// The rectangle must lie inside screen, as the indices aren't checked.
Screen Part(const Screen& screen, int columns_of_screen, int top, int left, int rows, int columns) {
  Screen part;
  for (int row = top; row < top + rows; ++row) {
    for (int column = left; column < left + columns; ++column) {
      part.push_back(screen[static_cast<std::size_t>(row * columns_of_screen + column)]);
    }
  }
  return part;
}

Screen WithoutRow(const Screen& screen, int row) {
  Screen without = screen;
  without.erase(without.begin() + row * kColumns, without.begin() + (row + 1) * kColumns);
  return without;
}

std::string Differences(const Screen& shown, const Screen& expected) {
  std::ostringstream out;
  int count = 0;
  for (std::size_t i = 0; i < shown.size() && i < expected.size(); ++i) {
    if (shown[i] == expected[i]) continue;
    // The ninth difference ends the list; count is then 9, so the eight already written are
    // returned.
    if (++count > 8) break;
    auto describe = [](const ScreenCell& cell) {
      return "'" + Utf8(cell.ch) + "' fg " + std::to_string(cell.fg) + " bg " +
             std::to_string(cell.bg) + (cell.blink ? " blink" : "");
    };
    out << "row " << i / kColumns + 1 << " column " << i % kColumns + 1 << ": shown "
        << describe(shown[i]) << ", expected " << describe(expected[i]) << "\n";
  }
  return count == 0 ? "no difference" : out.str();
}

// A single run makes all the dumps, one numbered file for each time, and the screens come back in
// the order of times.
std::vector<Screen> HeadlessScreens(const std::string& play_folder, const std::string& script,
                                    const std::vector<std::string>& times, uint64_t max_time_ms,
                                    bool in_rgb) {
  test::TempDir work;
  // The time limit ends runs whose last key leads to a question that polls for keys forever.
  std::string options = "--headless --clock-start 12:00:00 --max-time " +
                        std::to_string(max_time_ms) + " --keys " +
                        test::ShellQuoted(work.Write("keys", script));
  for (std::size_t i = 0; i < times.size(); ++i) {
    options += " --cells " + times[i] + ":" +
               test::ShellQuoted(work.path() + "/cells" + std::to_string(i));
  }
  std::string output;
  test::RunBinary(play_folder, "", options, output);
  std::vector<Screen> screens;
  for (std::size_t i = 0; i < times.size(); ++i) {
    screens.push_back(
        ScreenOfPage(test::ReadFile(work.path() + "/cells" + std::to_string(i)), in_rgb));
  }
  return screens;
}

// The socket's path needs dir_ built first, which the order of the members in the class ensures.
// The empty configuration file keeps a user's own tmux settings from changing the result.
Tmux::Tmux(const std::string& command, int columns, int rows)
    : socket_(dir_.path() + "/tmux"), columns_(columns), rows_(rows) {
  // The server's environment is the panes': 16 colours unless a test asks for more.
  Run("-f /dev/null new-session -d -s game -x " + std::to_string(columns) + " -y " +
          std::to_string(rows) + " " + test::ShellQuoted(command),
      "env -u COLORTERM ");
}

// Runs before the members are destroyed, while the socket's folder still exists; it also ends the
// pane's long sleep.
Tmux::~Tmux() {
  Run("kill-server");
}

// Error text is returned along with the output, so a failed command shows up in what the caller
// prints. If the pipe can't be opened, the result is empty.
std::string Tmux::Run(const std::string& arguments, const std::string& environment) {
  std::string command =
      environment + "tmux -S " + test::ShellQuoted(socket_) + " " + arguments + " 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, count);
    pclose(pipe);
  }
  return out;
}

void Tmux::SendKeys(const std::string& keys) {
  Run("send-keys -t game " + keys);
}

// The stored size must follow the pane's, because later captures are parsed with it.
void Tmux::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  Run("resize-window -t game -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

// -e keeps the colour sequences and -N the spaces at line ends, without which coloured blanks
// there would be lost.
std::string Tmux::Capture() {
  return Run("capture-pane -p -e -N -t game");
}

std::string Tmux::Format(const std::string& format) {
  std::string out = Run("display-message -p -t game " + test::ShellQuoted(format));
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool Tmux::WaitFor(const std::function<bool(const std::string&)>& found,
                   std::chrono::milliseconds timeout) {
  auto give_up = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < give_up) {
    if (found(Capture())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds{50});
  }
  return false;
}

// A capture taken halfway through a redraw merely fails to match, and the next poll tries again.
bool Tmux::WaitForScreen(const std::vector<Screen>& screens, Screen& last,
                         std::chrono::milliseconds timeout) {
  return WaitFor(
      [&](const std::string& capture) {
        last = ScreenOfCapture(capture, columns_, rows_);
        for (const Screen& screen : screens) {
          if (last == screen) return true;
        }
        return false;
      },
      timeout);
}

std::string PaneCommand(const std::string& folder, const std::string& options) {
  // options goes in unquoted so that it can hold several arguments. rc is written under another
  // name and then moved, so a test polling for it never reads it half done; as it comes last, the
  // settings and the shell's text are already there.
  std::string q = test::ShellQuoted(folder);
  // The program in a shell of its own that names its process (the same, through exec) in pid.
  return "cd " + q + " && stty -g > stty-before; sh -c 'echo $$ > pid; exec \"$0\" \"$@\"' " +
         test::ShellQuoted(ZIRKOPAN_BINARY) + " " + options +
         " 2> err; status=$?; stty -g > stty-after; printf " + std::string(kShellWrites) +
         "; echo $status > rc.part; mv rc.part rc; "
         "sleep 600";
}

LeftShowing LeftShowingIn(Tmux& tmux) {
  LeftShowing left;
  const std::string flags = tmux.Format("#{alternate_on}#{cursor_flag}#{wrap_flag}");
  left.alternate_screen = flags.size() > 0 && flags[0] == '1';
  left.cursor_visible = flags.size() > 1 && flags[1] == '1';
  left.autowrap = flags.size() > 2 && flags[2] == '1';
  // The shell's words, wherever they landed: each of their cells in the terminal's own look.
  const std::string capture = tmux.Capture();
  const std::size_t rows =
      static_cast<std::size_t>(std::count(capture.begin(), capture.end(), '\n'));
  const Screen screen = ScreenOfCapture(capture, 200, static_cast<int>(rows));
  std::u32string shown;
  for (const ScreenCell& cell : screen) shown += cell.ch;
  // The 1 taken off leaves out the terminating NUL, which would never be found on the screen.
  const std::u32string words(std::begin(kShellWrites), std::end(kShellWrites) - 1);
  // shown has one character for each cell, so a position in it is also an index into screen. The
  // search from the end finds the latest occurrence.
  const std::size_t at = shown.rfind(words);
  left.plain_text = at != std::u32string::npos;
  for (std::size_t i = 0; left.plain_text && i < words.size(); ++i) {
    const ScreenCell& cell = screen[at + i];
    left.plain_text = cell.fg == -1 && cell.bg == -1 && !cell.blink && !cell.styled;
  }
  return left;
}

std::string Describe(const LeftShowing& left) {
  return std::string(left.alternate_screen ? "the alternate screen" : "the normal screen") +
         (left.cursor_visible ? ", the cursor shown" : ", the cursor hidden") +
         (left.autowrap ? ", autowrap on" : ", autowrap off") +
         (left.plain_text ? ", plain text" : ", the shell's text coloured or styled (or absent)");
}

}  // namespace terminal_test
