// The terminal the program runs in: raw keys, the alternate screen without autowrap, output that
// never blocks forever, its size, everything put back on every way out (the end of the run, a
// termination signal, a hangup, a crash) and while the program is suspended.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/terminal/terminal_image.h"

namespace pc {

// What the program says when its keys come from no terminal.
constexpr char kNeedsATerminal[] =
    "zirkopan: --terminal needs a terminal on standard input; run with --headless for a key script "
    "without one";

// How long the terminal may take no output at all before the program gives up on it.
constexpr std::chrono::seconds kOutputPatience{5};

struct TtyInput {
  std::string bytes;
  int signal = 0;          // a signal that ends the program arrived (SIGTERM, SIGHUP, SIGINT...)
  bool resized = false;    // SIGWINCH arrived
  bool closed = false;     // the terminal has gone (end of input)
  bool stop = false;       // SIGTSTP arrived: the program is to suspend itself
  bool continued = false;  // SIGCONT arrived after a stop the program did not make itself
};

class Tty {
 public:
  // Takes over the terminal on in_fd (keys) and out_fd (the screen); nothing, with error set,
  // when in_fd is no terminal.
  static std::unique_ptr<Tty> Open(int in_fd, int out_fd, std::string& error);
  ~Tty();  // puts the terminal back as it was
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  // Writes all of bytes; false when the terminal took nothing for kOutputPatience (then and ever
  // after) or is gone.
  bool Write(std::string_view bytes);
  // The last failed write found the terminal hung up rather than full.
  bool Gone() const { return gone_; }
  // What arrived: waits up to timeout (nothing: until something comes) for keys or a signal.
  TtyInput Read(std::optional<std::chrono::milliseconds> timeout);
  // The window size from the kernel; the cell size in pixels when the kernel knows it.
  TerminalSize Size() const;
  // Gives the terminal back as it was, then writes shown_after on its normal screen.
  void GiveBack(std::string_view shown_after);
  // Gives the terminal back and stops the program, as Ctrl-Z does in cooked mode; takes the
  // terminal again once it goes on. False (nothing done) where no shell could bring it back.
  bool Suspend();
  // Takes the terminal again (raw mode, the alternate screen) after a stop made elsewhere; what it
  // showed is lost.
  void Retake();

 private:
  Tty(int in_fd, int out_fd);
  int in_fd_;
  int out_fd_;
  bool gone_ = false;
  bool stuck_ = false;
};

// The signal number that ends the program with the shell's code 128 + signal.
int ExitCodeOfSignal(int signal);

}  // namespace pc
