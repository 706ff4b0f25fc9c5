// The pseudo-terminal the tests play: the program gets the slave side as its controlling
// terminal, in a session of its own, so that closing the master side hangs it up as a lost SSH
// connection would.
#include "hosts/terminal/pty_session.h"

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>

#include "support/test_support.h"

namespace terminal_test {
namespace {

using Clock = std::chrono::steady_clock;

std::string AnswerOf(Answers answers) {
  switch (answers) {
    case Answers::kSixel:
      return "\x1b[?62;4;22c";
    case Answers::kKitty:
      return "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c";
    case Answers::kNeither:
      break;
  }
  return "\x1b[?62;22c";
}

winsize WindowSize(const PtyOptions& options) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.columns);
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_xpixel = static_cast<unsigned short>(options.columns * options.cell_width_px);
  size.ws_ypixel = static_cast<unsigned short>(options.rows * options.cell_height_px);
  return size;
}

void Exec(const std::vector<std::string>& arguments, const PtyOptions& options) {
  // No display, so that the terminal is also the host chosen by default; no sound card.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("TMUX");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (options.term != nullptr) {
    setenv("TERM", options.term, 1);
  } else {
    unsetenv("TERM");
  }
  if (options.colorterm != nullptr) {
    setenv("COLORTERM", options.colorterm, 1);
  } else {
    unsetenv("COLORTERM");
  }
  // The terminal the test plays is none of those that name themselves in the environment.
  for (const char* name : {"TERM_PROGRAM", "KITTY_WINDOW_ID", "WEZTERM_PANE"}) unsetenv(name);
  for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> argv;
  std::string binary = ZIRKOPAN_BINARY;
  argv.push_back(binary.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  execv(binary.c_str(), argv.data());
  _exit(127);
}

// The shell: leads the terminal's session, starts the program in a process group of its own and
// gives it the terminal, says its process id on report, and ends with its exit code. It takes
// no part in a hangup (the program meets it) and never takes the terminal back.
[[noreturn]] void RunShell(const std::string& folder, const std::vector<std::string>& arguments,
                           const PtyOptions& options, int master, int slave, int report) {
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  signal(SIGHUP, SIG_IGN);
  signal(SIGTTOU, SIG_IGN);
  close(master);
  int go[2];
  if (pipe(go) != 0) _exit(126);
  pid_t game = fork();
  if (game == 0) {
    close(go[1]);
    char byte;
    while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
    }
    close(go[0]);
    signal(SIGHUP, SIG_DFL);
    signal(SIGTTOU, SIG_DFL);
    int out = slave;
    if (!options.output_file.empty()) {
      out = open((folder + "/" + options.output_file).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    int err = open((folder + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(slave, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    if (chdir(folder.c_str()) != 0) _exit(126);
    Exec(arguments, options);
  }
  setpgid(game, game);
  tcsetpgrp(slave, game);
  ssize_t written = write(report, &game, sizeof game);
  (void)written;
  close(report);
  close(go[0]);
  close(go[1]);  // the program goes on once it has the terminal
  close(slave);
  int status = 0;
  while (waitpid(game, &status, 0) < 0 && errno == EINTR) {
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

std::vector<uint8_t> Base64Decoded(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int v = value(c);
    if (v < 0) continue;
    bits = bits << 6 | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<uint8_t>(bits >> count));
    }
  }
  return out;
}

// The value of name in a kitty command's comma-separated keys; nothing when it is not there.
std::optional<std::string_view> ValueOf(std::string_view keys, std::string_view name) {
  for (std::size_t at = 0; at < keys.size();) {
    std::size_t end = keys.find(',', at);
    if (end == std::string_view::npos) end = keys.size();
    std::string_view part = keys.substr(at, end - at);
    if (part.size() > name.size() && part.substr(0, name.size()) == name &&
        part[name.size()] == '=') {
      return part.substr(name.size() + 1);
    }
    at = end + 1;
  }
  return std::nullopt;
}

int NumberOf(std::string_view keys, std::string_view name) {
  std::optional<std::string_view> value = ValueOf(keys, name);
  return value ? std::atoi(std::string(*value).c_str()) : -1;
}

}  // namespace

PtySession::PtySession(const std::string& folder, const std::vector<std::string>& arguments,
                       PtyOptions options)
    : options_(options) {
  winsize size = WindowSize(options);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    ADD_FAILURE() << "openpty: " << std::strerror(errno);
    return;
  }
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  tcgetattr(slave_, &before_);
  // Output stopped as by the terminal's own flow control: writes to it wait, however long.
  if (options.output_stopped) tcflow(slave_, TCOOFF);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(report[0]);
    RunShell(folder, arguments, options, master_, slave_, report[1]);
  }
  close(report[1]);
  if (read(report[0], &game_, sizeof game_) != sizeof game_) ADD_FAILURE() << "no program started";
  close(report[0]);
}

PtySession::~PtySession() {
  if (game_ > 0 && status_ < 0) kill(-game_, SIGKILL);
  if (pid_ > 0 && status_ < 0) waitpid(pid_, nullptr, 0);
  for (int fd : {master_, slave_}) {
    if (fd >= 0) close(fd);
  }
}

void PtySession::Answer() {
  if (answered_ || options_.answers_when_told || output_.find("\x1b[c") == std::string::npos) {
    return;
  }
  AnswerNow();
}

void PtySession::AnswerNow() {
  answered_ = true;
  Type((options_.reports_cell_size ? "\x1b[6;16;8t" : "") + AnswerOf(options_.answers));
}

bool PtySession::ReadUntil(const std::function<bool(const std::string&)>& done,
                           std::chrono::milliseconds timeout) {
  const auto give_up = Clock::now() + timeout;
  for (;;) {
    if (done(output_)) return true;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(give_up - Clock::now());
    if (left.count() <= 0 || master_ < 0) return false;
    // In slices, for what done looks at may change without output (the program reading keys).
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(std::min<int64_t>(left.count(), 10))) <= 0) continue;
    char bytes[65536];
    ssize_t count = read(master_, bytes, sizeof bytes);
    if (count <= 0) {
      // Nothing more will come: the program has let go of the terminal.
      std::this_thread::sleep_for(std::chrono::milliseconds{10});
      continue;
    }
    output_.append(bytes, static_cast<std::size_t>(count));
    Answer();
  }
}

void PtySession::ReadFor(std::chrono::milliseconds time) {
  ReadUntil([](const std::string&) { return false; }, time);
}

void PtySession::Type(std::string_view bytes) {
  while (!bytes.empty() && master_ >= 0) {
    ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Typed bytes reach the terminal's input queue through a kernel worker, in pieces as the program
// makes room. FIONREAD counts only the queue, so it reads 0 while the rest of a flood still waits
// for the worker (for long on a loaded machine); poll on the terminal waits for the worker first.
// Nothing there at every look for 10 ms: the program has read the last piece too, and the worker
// it woke by reading had nothing more to bring.
bool PtySession::ReadUntilTypedIsTaken(std::chrono::milliseconds timeout) {
  std::optional<Clock::time_point> empty_since;
  return ReadUntil(
      [&](const std::string&) {
        pollfd input{slave_, POLLIN, 0};
        if (poll(&input, 1, 0) != 0) {
          empty_since.reset();
          return false;
        }
        if (!empty_since) empty_since = Clock::now();
        return Clock::now() - *empty_since >= std::chrono::milliseconds{10};
      },
      timeout);
}

void PtySession::Resize(int columns, int rows) {
  options_.columns = columns;
  options_.rows = rows;
  winsize size = WindowSize(options_);
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel tells the program with SIGWINCH
}

void PtySession::HangUp() {
  close(master_);
  master_ = -1;
}

void PtySession::Signal(int signal) {
  if (game_ > 0 && status_ < 0) kill(signal == SIGCONT ? -game_ : game_, signal);
}

bool PtySession::Stopped() const {
  std::ifstream stat("/proc/" + std::to_string(game_) + "/stat");
  std::string line;
  std::getline(stat, line);
  // pid (name) state ...: the name may hold spaces and brackets, the state follows the last.
  std::size_t name_end = line.rfind(')');
  return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] == 'T';
}

bool PtySession::ReadUntilStopped(std::chrono::milliseconds timeout) {
  if (!ReadUntil([&](const std::string&) { return Stopped(); }, timeout)) return false;
  // All it wrote before it stopped, and nothing more can come.
  for (;;) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0) return true;
    char bytes[65536];
    ssize_t count = read(master_, bytes, sizeof bytes);
    if (count <= 0) return true;
    output_.append(bytes, static_cast<std::size_t>(count));
  }
}

void PtySession::SetSettings(const termios& settings) {
  tcsetattr(slave_, TCSANOW, &settings);
}

int PtySession::Wait(std::chrono::milliseconds timeout) {
  const auto give_up = Clock::now() + timeout;
  while (status_ < 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (Clock::now() >= give_up) return -1;
    // The program may be writing its last screen: keep reading, as a terminal does.
    ReadFor(std::chrono::milliseconds{10});
  }
  return status_;
}

termios PtySession::SettingsNow() const {
  termios now{};
  tcgetattr(slave_, &now);
  return now;
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::vector<std::string> SixelImages(std::string_view output) {
  std::vector<std::string> images;
  for (std::size_t at = output.find("\x1bP"); at != std::string_view::npos;
       at = output.find("\x1bP", at + 2)) {
    std::size_t end = output.find("\x1b\\", at);
    if (end == std::string_view::npos) break;
    images.emplace_back(output.substr(at, end + 2 - at));
  }
  return images;
}

std::vector<RgbImage> KittyImages(std::string_view output) {
  std::vector<RgbImage> images;
  RgbImage image;
  bool compressed = false;
  std::string payload;
  for (std::size_t at = output.find("\x1b_G"); at != std::string_view::npos;
       at = output.find("\x1b_G", at + 3)) {
    std::size_t end = output.find("\x1b\\", at);
    if (end == std::string_view::npos) break;
    std::string_view command = output.substr(at + 3, end - at - 3);
    std::size_t semicolon = command.find(';');
    std::string_view keys = command.substr(0, semicolon);
    std::string_view data =
        semicolon == std::string_view::npos ? std::string_view{} : command.substr(semicolon + 1);
    if (ValueOf(keys, "a") == "T") {
      image = RgbImage{NumberOf(keys, "s"), NumberOf(keys, "v"), {}};
      compressed = ValueOf(keys, "o") == "z";
      payload.clear();
      if (ValueOf(keys, "f") != "24") continue;
    } else if (image.width <= 0 || ValueOf(keys, "a") == "q" || ValueOf(keys, "a") == "d") {
      continue;
    }
    payload.append(data);
    if (NumberOf(keys, "m") == 1) continue;
    std::vector<uint8_t> bytes = Base64Decoded(payload);
    std::vector<uint8_t> rgb(static_cast<std::size_t>(image.width * image.height * 3));
    if (compressed) {
      uLongf size = static_cast<uLongf>(rgb.size());
      if (uncompress(rgb.data(), &size, bytes.data(), static_cast<uLong>(bytes.size())) != Z_OK ||
          size != rgb.size()) {
        continue;
      }
    } else if (bytes.size() == rgb.size()) {
      rgb = bytes;
    } else {
      continue;
    }
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
      image.pixels.push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
    }
    images.push_back(image);
    image = {};
  }
  return images;
}

bool ReadPngFile(const std::string& path, RgbImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return false;
  image = RgbImage{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    image.pixels.push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  }
  return true;
}

bool DecodeSixel(const std::string& sixel, const std::string& work_folder, RgbImage& image) {
  const std::string in = work_folder + "/image.six", out = work_folder + "/image.png";
  std::ofstream(in, std::ios::binary) << sixel;
  std::remove(out.c_str());
  std::string command =
      "sixel2png -i " + test::ShellQuoted(in) + " -o " + test::ShellQuoted(out) + " 2>&1";
  return std::system(command.c_str()) == 0 && ReadPngFile(out, image);
}

}  // namespace terminal_test
