// What the terminal host costs on the wire and in CPU: the program runs in a pseudo-terminal this
// driver plays (answering the image query as a sixel, a kitty or a plain terminal, which gets the
// board's words over half blocks or sextants), and it measures the bytes sent per second while a
// word's timer runs, the CPU used while the title waits for a key, and the time from a key to the
// changed screen's first byte.
//   build-bench/bench/terminal_wire BINARY DATA_DIR [SECONDS]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

enum class Answers { kSixel, kKitty, kNeither };

// A plain terminal draws graphics as cells of half blocks or sextants.
const char* NameOf(Answers answers, const std::string& blocks) {
  return answers == Answers::kSixel   ? "sixel"
         : answers == Answers::kKitty ? "kitty"
         : blocks == "sextants"       ? "sextants"
                                      : "half blocks";
}

std::string AnswerOf(Answers answers) {
  if (answers == Answers::kSixel) return "\x1b[?62;4;22c";
  if (answers == Answers::kKitty) return "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c";
  return "\x1b[?62;22c";
}

// The program in a pseudo-terminal of 80x25 cells of 8x16 pixels.
class Session {
 public:
  Session(const std::string& binary, std::vector<std::string> arguments, Answers answers,
          bool over_ssh)
      : answers_(answers) {
    winsize size{25, 80, 640, 400};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::exit(1);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      dup2(slave_, 0);
      dup2(slave_, 1);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      // Over SSH the host opens no sound card; locally it plays through SDL's dummy driver.
      if (over_ssh) setenv("SSH_CONNECTION", "bench", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // The terminal it plays is an xterm, whatever the one the bench was started in; 16 colours.
      setenv("TERM", "xterm-256color", 1);
      unsetenv("COLORTERM");
      std::vector<char*> argv{const_cast<char*>(binary.c_str())};
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    close(slave_);
  }
  ~Session() {
    kill(pid_, SIGTERM);
    auto give_up = Clock::now() + 2s;
    while (waitpid(pid_, nullptr, WNOHANG) != pid_) {
      if (Clock::now() > give_up) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        break;
      }
      ReadFor(10ms);
    }
    close(master_);
  }

  // Reads until done or timeout; the bytes read meanwhile.
  std::size_t ReadUntil(const std::function<bool()>& done, std::chrono::nanoseconds timeout) {
    std::size_t count = 0;
    auto give_up = Clock::now() + timeout;
    while (!done()) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(give_up - Clock::now());
      if (left.count() <= 0) break;
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
      char bytes[65536];
      ssize_t got = read(master_, bytes, sizeof bytes);
      if (got <= 0) break;
      output_.append(bytes, static_cast<std::size_t>(got));
      count += static_cast<std::size_t>(got);
      if (!answered_ && output_.find("\x1b[c") != std::string::npos) {
        answered_ = true;
        Type(AnswerOf(answers_));
      }
    }
    return count;
  }
  std::size_t ReadFor(std::chrono::nanoseconds time) {
    return ReadUntil([] { return false; }, time);
  }
  bool WaitFor(const std::string& text, std::chrono::nanoseconds timeout) {
    ReadUntil([&] { return output_.find(text) != std::string::npos; }, timeout);
    return output_.find(text) != std::string::npos;
  }
  void Type(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) < 0) std::perror("write");
  }
  // The time from typing key to the first byte written after it.
  double KeyToWireMs(const std::string& key) {
    std::size_t before = output_.size();
    auto typed = Clock::now();
    Type(key);
    ReadUntil([&] { return output_.size() > before; }, 5s);
    return std::chrono::duration<double, std::milli>(Clock::now() - typed).count();
  }
  // CPU time of all the program's threads, in nanoseconds.
  uint64_t CpuNs() const {
    uint64_t total = 0;
    std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
      std::ifstream stat(task.path() / "schedstat");
      uint64_t ns = 0;
      stat >> ns;
      total += ns;
    }
    return total;
  }
  std::string& output() { return output_; }

 private:
  int master_ = -1, slave_ = -1;
  pid_t pid_ = -1;
  Answers answers_;
  std::string output_;
  bool answered_ = false;
};

const char kTitleLetters[] = "\xe2\x96\x88\xe2\x96\x88";

void IdleAtTheTitle(const std::string& binary, const std::string& data, int seconds,
                    bool over_ssh) {
  Session session(binary, {"--terminal", "--data-dir", data}, Answers::kSixel, over_ssh);
  if (!session.WaitFor(kTitleLetters, 10s)) return;
  session.ReadFor(2s);  // the title's tone
  uint64_t before = session.CpuNs();
  std::size_t bytes = session.ReadFor(std::chrono::seconds(seconds));
  uint64_t used = session.CpuNs() - before;
  std::printf("waiting for a key at the title (%s): %.3f%% of a core, %zu bytes sent over %d s\n",
              over_ssh ? "over SSH, no sound card" : "with a sound card",
              100.0 * used / 1e9 / seconds, bytes, seconds);
}

void KeyAtTheTitle(const std::string& binary, const std::string& data) {
  std::vector<double> ms;
  for (int run = 0; run < 7; ++run) {
    Session session(binary, {"--terminal", "--data-dir", data}, Answers::kSixel, true);
    if (!session.WaitFor(kTitleLetters, 10s)) return;
    session.ReadFor(1s);
    ms.push_back(session.KeyToWireMs(" "));
  }
  std::sort(ms.begin(), ms.end());
  std::printf(
      "key at the title to the question's first byte: median %.2f ms, worst %.2f ms (%zu runs)\n",
      ms[ms.size() / 2], ms.back(), ms.size());
}

void TimerRuns(const std::string& binary, const std::string& data, Answers answers,
               const std::string& blocks, int seconds) {
  const std::string keys = std::filesystem::temp_directory_path() / "terminal_wire_keys";
  std::ofstream(keys) << "@0 <SPACE>1NN<SPACE>\n@21000 1\n";
  std::vector<std::string> arguments = {"--terminal", "--clock-start", "12:00:00", "--data-dir",
                                        data,         "--keys",        keys};
  if (!blocks.empty()) arguments.insert(arguments.end(), {"--blocks", blocks});
  Session session(binary, arguments, answers, true);
  session.ReadFor(3s);  // the script on the virtual clock, then the board on the wall clock
  auto started = Clock::now();
  std::size_t bytes = session.ReadFor(std::chrono::seconds(seconds));
  double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
  // Letters typed on the board: the screen changes at the game's next look at the keyboard,
  // which comes after the wait under way (up to 250 ms), as on the PC.
  std::vector<double> ms;
  for (const char* letter : {"Q", "X", "Z", "J"}) {
    ms.push_back(session.KeyToWireMs(letter));
    session.ReadFor(300ms);
  }
  std::sort(ms.begin(), ms.end());
  std::printf(
      "%-11s while the word's timer runs: %.0f bytes/s; a letter to its frame: median %.0f ms\n",
      NameOf(answers, blocks), bytes / elapsed, ms[ms.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: terminal_wire BINARY DATA_DIR [SECONDS]\n");
    return 2;
  }
  std::string binary = argv[1], data = argv[2];
  int seconds = argc > 3 ? std::atoi(argv[3]) : 10;
  IdleAtTheTitle(binary, data, seconds, true);
  IdleAtTheTitle(binary, data, seconds, false);
  KeyAtTheTitle(binary, data);
  for (Answers answers : {Answers::kSixel, Answers::kKitty, Answers::kNeither}) {
    TimerRuns(binary, data, answers, "", seconds);
  }
  TimerRuns(binary, data, Answers::kNeither, "sextants", seconds);
  return 0;
}
