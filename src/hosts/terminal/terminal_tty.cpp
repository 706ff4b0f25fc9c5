// Taking over the terminal, giving it back, and taking it again after a suspension. What must be
// undone lives in one static record, so that the signal handlers, which may run at any moment, can
// undo it with async-signal-safe calls alone (write, tcsetattr) before the signal takes its usual
// course.
#include "hosts/terminal/terminal_tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "hosts/terminal/terminal.h"

namespace pc {
namespace {

// Alternate screen, no autowrap (the last cell must not scroll), the cursor hidden until placed.
constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
// Colours reset, autowrap and cursor back, the shell's own screen again.
constexpr char kLeaveSequence[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

struct Saved {
  std::atomic<bool> active{false};
  int in_fd = -1;
  int out_fd = -1;
  termios mode{};
  termios raw{};  // what the game takes the terminal to, again after a suspension
};
Saved saved;

volatile sig_atomic_t pending_signal = 0;
volatile sig_atomic_t pending_resize = 0;
volatile sig_atomic_t pending_stop = 0;
volatile sig_atomic_t pending_continue = 0;
int wake_pipe[2] = {-1, -1};

void Restore() {
  if (!saved.active.exchange(false)) return;
  ssize_t ignored = write(saved.out_fd, kLeaveSequence, sizeof kLeaveSequence - 1);
  (void)ignored;
  tcsetattr(saved.in_fd, TCSAFLUSH, &saved.mode);
}

void Wake() {
  char byte = 0;
  ssize_t ignored = write(wake_pipe[1], &byte, 1);
  (void)ignored;
}

void OnEndingSignal(int signal) {
  pending_signal = signal;
  Wake();
}

void OnResize(int) {
  pending_resize = 1;
  Wake();
}

// A suspension asked from elsewhere (kill -TSTP): the host gives the terminal back and stops
// between two of its own writes, never in the middle of one.
void OnStop(int) {
  pending_stop = 1;
  Wake();
}

// Going on after a stop the program could not prepare for (SIGSTOP): the shell may have put its
// own settings back meanwhile.
void OnContinue(int) {
  pending_continue = 1;
  Wake();
}

// A crash: the terminal comes back first, then the signal does what it always does.
void OnCrash(int signal) {
  Restore();
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  sigaction(signal, &usual, nullptr);
  raise(signal);
}

// Every signal whose usual course ends the program. Those that only end it end the run as the
// game's own endings do, with the shell's code for the signal; those that dump a core are raised
// again once the terminal is back, so that the core and the shell's report stay true.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,  SIGINT, SIGUSR1,   SIGUSR2,
                                  SIGALRM, SIGPROF, SIGIO,  SIGVTALRM, SIGPWR};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,  SIGABRT,
                                 SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ};

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// The real-time signals end a program too, unless a library has taken one for itself.
bool AtItsUsualCourse(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
         (current.sa_flags & SA_SIGINFO) == 0;
}

void InstallHandlers() {
  for (int signal : kEndingSignals) Handle(signal, OnEndingSignal);
  for (int signal : kCrashSignals) Handle(signal, OnCrash);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    if (AtItsUsualCourse(signal)) Handle(signal, OnEndingSignal);
  }
  Handle(SIGWINCH, OnResize);
  Handle(SIGTSTP, OnStop);
  Handle(SIGCONT, OnContinue);
  Handle(SIGPIPE, SIG_IGN);
}

void RemoveHandlers() {
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == OnEndingSignal) {
      Handle(signal, SIG_DFL);
    }
  }
  for (int signal : kEndingSignals) Handle(signal, SIG_DFL);
  for (int signal : kCrashSignals) Handle(signal, SIG_DFL);
  Handle(SIGWINCH, SIG_DFL);
  Handle(SIGTSTP, SIG_DFL);
  Handle(SIGCONT, SIG_DFL);
}

// A description of the output of its own, so that non-blocking writes don't change the shell's.
int OwnOutput(int out_fd) {
  std::string path = "/proc/self/fd/" + std::to_string(out_fd);
  int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  return fd >= 0 ? fd : out_fd;
}

void DrainWakePipe() {
  char bytes[64];
  while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

void WakeTerminalHost() {
  if (wake_pipe[1] >= 0) Wake();
}

int ExitCodeOfSignal(int signal) {
  return 128 + signal;
}

Tty::Tty(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {}

std::unique_ptr<Tty> Tty::Open(int in_fd, int out_fd, std::string& error) {
  termios mode{};
  if (!isatty(in_fd) || tcgetattr(in_fd, &mode) != 0) {
    error = kNeedsATerminal;
    return nullptr;
  }
  if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = "zirkopan: cannot make a pipe for the terminal's signals";
    return nullptr;
  }
  std::unique_ptr<Tty> tty(new Tty(in_fd, OwnOutput(out_fd)));
  saved.in_fd = in_fd;
  saved.out_fd = tty->out_fd_;
  saved.mode = mode;
  pending_signal = 0;
  pending_resize = 0;
  pending_stop = 0;
  pending_continue = 0;
  InstallHandlers();
  std::atexit(Restore);
  saved.raw = mode;
  cfmakeraw(&saved.raw);
  saved.raw.c_cc[VMIN] = 1;
  saved.raw.c_cc[VTIME] = 0;
  tcsetattr(in_fd, TCSAFLUSH, &saved.raw);
  saved.active = true;
  tty->Write(kEnterSequence);
  return tty;
}

bool Tty::Suspend() {
  // A program that leads its own process group's session was started by no shell with job
  // control (a tmux pane's command, ssh host command): the kernel would not stop it, and no fg
  // could bring it back.
  if (getpgrp() == getsid(0)) return false;
  GiveBack("");
  Handle(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  // Here again after SIGCONT, from the shell's fg (or bg: taking the terminal back stops the
  // program again until fg, as the kernel stops a background job that changes its settings).
  Handle(SIGTSTP, OnStop);
  pending_stop = 0;
  Retake();
  return true;
}

// Unlike the signal handlers' single write, the leave sequence is written whole here, however
// slowly the terminal takes it.
void Tty::GiveBack(std::string_view shown_after) {
  if (!saved.active.exchange(false)) return;
  Write(kLeaveSequence);
  Write(shown_after);
  tcsetattr(in_fd_, TCSAFLUSH, &saved.mode);
}

void Tty::Retake() {
  pending_continue = 0;
  tcsetattr(in_fd_, TCSANOW, &saved.raw);
  saved.active = true;
  Write(kEnterSequence);
}

Tty::~Tty() {
  Restore();
  RemoveHandlers();
  if (out_fd_ != STDOUT_FILENO && out_fd_ != in_fd_) close(out_fd_);
}

bool Tty::Write(std::string_view bytes) {
  if (stuck_) return false;  // the terminal took nothing for its whole patience already
  auto patience_ends = std::chrono::steady_clock::now() + kOutputPatience;
  while (!bytes.empty()) {
    ssize_t written = write(out_fd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      patience_ends = std::chrono::steady_clock::now() + kOutputPatience;
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      // A hung-up terminal answers EIO; a reader that went away, EPIPE.
      gone_ = errno == EIO || errno == EPIPE || errno == ENXIO;
      return false;
    }
    auto left = patience_ends - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
      stuck_ = true;
      return false;
    }
    pollfd out{out_fd_, POLLOUT, 0};
    poll(&out, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
  }
  return true;
}

TtyInput Tty::Read(std::optional<std::chrono::milliseconds> timeout) {
  TtyInput input;
  pollfd fds[2] = {{in_fd_, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
  int timeout_ms = timeout ? static_cast<int>(std::max<int64_t>(0, timeout->count())) : -1;
  if (!pending_signal && !pending_resize && !pending_stop && !pending_continue) {
    poll(fds, 2, timeout_ms);
  }
  DrainWakePipe();
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    char bytes[4096];
    ssize_t count = read(in_fd_, bytes, sizeof bytes);
    if (count > 0) input.bytes.assign(bytes, static_cast<std::size_t>(count));
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) input.closed = true;
  }
  input.signal = pending_signal;
  input.resized = pending_resize != 0;
  pending_resize = 0;
  input.stop = pending_stop != 0;
  pending_stop = 0;
  input.continued = pending_continue != 0;
  pending_continue = 0;
  return input;
}

TerminalSize Tty::Size() const {
  TerminalSize size;
  winsize window{};
  if (ioctl(out_fd_, TIOCGWINSZ, &window) != 0 && ioctl(in_fd_, TIOCGWINSZ, &window) != 0) {
    return size;
  }
  if (window.ws_col == 0 || window.ws_row == 0) return size;
  size.columns = window.ws_col;
  size.rows = window.ws_row;
  if (window.ws_xpixel > 0 && window.ws_ypixel > 0) {
    size.cell_width_px = window.ws_xpixel / window.ws_col;
    size.cell_height_px = window.ws_ypixel / window.ws_row;
  }
  return size;
}

}  // namespace pc
