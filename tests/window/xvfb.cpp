// Child processes and the test program's Xvfb for the window tests.
#include "window/xvfb.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace window_test {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The parent gets the child's pid, or -1 when fork fails. The child never returns from here: it
// becomes the program or leaves with 126 (no such folder) or 127 (exec failed).
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& folder, const std::string& stderr_path) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
  // putenv keeps the pointer itself, so the strings of env must stay alive until execvp.
  for (const std::string& setting : env) putenv(const_cast<char*>(setting.c_str()));
  std::FILE* err = std::fopen(stderr_path.empty() ? "/dev/null" : stderr_path.c_str(), "w");
  if (err != nullptr) dup2(fileno(err), 2);
  std::FILE* out = std::fopen("/dev/null", "w");
  if (out != nullptr) dup2(fileno(out), 1);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  // _exit skips the exit handlers and stdio buffers copied from the test program.
  _exit(127);
}

std::optional<int> WaitExit(pid_t pid, std::chrono::milliseconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      // A child ended by a signal reports as a shell would: SIGKILL, 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Checked after waitpid, so a timeout of 0 ms still looks once.
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(20ms);
  }
}

void Stop(pid_t pid) {
  // To kill, 0 means the caller's own process group and -1 every process it may signal.
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

namespace {

struct Xvfb {
  pid_t pid = 0;
  std::string display;

  Xvfb() {
    for (int number = 90; number < 140 && display.empty(); ++number) {
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
      if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
      pid_t child = Spawn(
          {"Xvfb", ":" + std::to_string(number), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
          {}, "", "");
      // Up when its socket appears; gone at once when another test program took the number.
      for (int i = 0; i < 250; ++i) {
        if (fs::exists(socket)) {
          pid = child;
          display = ":" + std::to_string(number);
          break;
        }
        // Also the pause between looks at the socket: 250 rounds of 20 ms give a server about 5 s.
        if (WaitExit(child, 20ms)) break;
      }
      if (display.empty()) Stop(child);
    }
  }
  ~Xvfb() { Stop(pid); }
};

}  // namespace

const std::string& XvfbDisplay() {
  // Started by the first call, shared by later ones and stopped at normal program exit; the name
  // stays empty when no number from 90 to 139 worked.
  static Xvfb xvfb;
  return xvfb.display;
}

bool Xdotool(const std::string& arguments) {
  // The shell splits arguments into words, so one string can carry a command and several keys.
  std::string command = "DISPLAY=" + XvfbDisplay() + " xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace window_test
