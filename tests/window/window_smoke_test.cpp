// The window host for real: the program runs under its own Xvfb, keys come from xdotool, and
// screenshots taken with the host's own Ctrl+F5 show what the window shows.
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Starts a child with extra environment, in folder; its standard error goes to stderr_path.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& folder, const std::string& stderr_path) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
  for (const std::string& setting : env) putenv(const_cast<char*>(setting.c_str()));
  std::FILE* err = std::fopen(stderr_path.empty() ? "/dev/null" : stderr_path.c_str(), "w");
  if (err != nullptr) dup2(fileno(err), 2);
  std::FILE* out = std::fopen("/dev/null", "w");
  if (out != nullptr) dup2(fileno(out), 1);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

// The child's exit code once it has ended within timeout; nothing if it still runs.
std::optional<int> WaitExit(pid_t pid, std::chrono::milliseconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(20ms);
  }
}

void Stop(pid_t pid) {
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

struct Png {
  unsigned width = 0, height = 0;
  std::vector<uint8_t> rgb;
  uint32_t At(unsigned x, unsigned y) const {
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
  }
};

std::optional<Png> ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  Png png{image.width, image.height, std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr)) return std::nullopt;
  return png;
}

// One Xvfb for the test program, on the first free display from :90.
class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (int number = 90; number < 140 && display_.empty(); ++number) {
      std::string name = ":" + std::to_string(number);
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
          fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
        continue;
      }
      pid_t pid =
          Spawn({"Xvfb", name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {}, "", "");
      // Up when its socket appears; gone at once when another test program took the number.
      for (int i = 0; i < 250; ++i) {
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
          xvfb_ = pid;
          display_ = name;
          break;
        }
        if (WaitExit(pid, 20ms)) break;
      }
      if (display_.empty()) Stop(pid);
    }
  }

  static void TearDownTestSuite() {
    Stop(xvfb_);
    xvfb_ = 0;
    display_.clear();
  }

  void SetUp() override {
    if (display_.empty()) GTEST_SKIP() << "Xvfb could not be started";
  }

  void TearDown() override { Stop(game_); }

  // The game in a window on our display, silent through SDL's disk audio driver.
  void StartGame(std::vector<std::string> extra_args = {}) {
    std::vector<std::string> argv = {ZIRKOPAN_BINARY, "--data-dir", ZIRKOPAN_TEST_DATA_DIR};
    argv.insert(argv.end(), extra_args.begin(), extra_args.end());
    game_ = Spawn(argv, GameEnvironment(), folder_.path(), StderrPath());
  }

  std::vector<std::string> GameEnvironment() const {
    return {"DISPLAY=" + display_, "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"};
  }

  std::string StderrPath() const { return folder_.path() + "/stderr.txt"; }

  // Runs xdotool against our display; true when it succeeded.
  bool Xdotool(const std::string& arguments) const {
    std::string command = "DISPLAY=" + display_ + " xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }

  bool WaitForWindow() const { return Xdotool("search --sync --onlyvisible --name Zirkopan"); }

  // Presses Ctrl+F5 and reads the screenshot the host saves for it.
  std::optional<Png> Screenshot() {
    std::string path = folder_.path() + "/zirkopan-" + Numbered(++screenshots_) + ".png";
    if (!Xdotool("key ctrl+F5")) return std::nullopt;
    for (int i = 0; i < 100 && !fs::exists(path); ++i) std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(50ms);  // let the writer finish the file
    return ReadPng(path);
  }

  static std::string Numbered(int n) {
    std::string digits = std::to_string(n);
    return std::string(3 - digits.size(), '0') + digits;
  }

  static inline pid_t xvfb_ = 0;
  static inline std::string display_;
  test::TempDir folder_;
  pid_t game_ = 0;
  int screenshots_ = 0;
};

// The empty board without colour: the outer frame down both sides from y 29, around the blue
// background; the intro before it has no such frame.
bool ShowsTheBoard(const Png& png) {
  if (png.width != 320 || png.height != 200) return false;
  uint32_t frame = png.At(0, 29);
  for (unsigned y = 29; y < 200; ++y) {
    if (png.At(0, y) != frame || png.At(319, y) != frame) return false;
  }
  return frame != 0x0000AA && png.At(5, 100) == 0x0000AA && png.At(160, 145) == 0x0000AA;
}

TEST_F(WindowTest, TypedKeysReachTheBoardAndEscapeEndsTheRun) {
  StartGame();
  ASSERT_TRUE(WaitForWindow());
  std::optional<Png> title = Screenshot();
  ASSERT_TRUE(title.has_value()) << ReadFile(StderrPath());
  EXPECT_EQ(title->width, 640u) << "the title is a text screen";
  EXPECT_EQ(title->height, 400u);

  // Any key at the title, English, no colour, no sound, past the instructions: typed at once,
  // they wait in the keyboard buffer for their questions.
  ASSERT_TRUE(Xdotool("key space 1 n n space"));
  // The start-up with its intro takes about 19 seconds of the game's own time.
  std::optional<Png> board;
  auto give_up = std::chrono::steady_clock::now() + 45s;
  while (!(board && ShowsTheBoard(*board)) && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(500ms);
    board = Screenshot();
    ASSERT_FALSE(WaitExit(game_, 0ms)) << "ended early: " << ReadFile(StderrPath());
  }
  ASSERT_TRUE(board.has_value());
  ASSERT_TRUE(ShowsTheBoard(*board)) << "no board after 45 s";

  // ESC at the board ends the run; the closing text screen then stays until one more key.
  ASSERT_TRUE(Xdotool("key Escape"));
  std::optional<int> exit_code;
  for (int i = 0; i < 30 && !exit_code; ++i) {
    exit_code = WaitExit(game_, 500ms);
    if (!exit_code) Xdotool("key space");
  }
  ASSERT_TRUE(exit_code.has_value()) << "the program did not end";
  game_ = 0;
  EXPECT_EQ(*exit_code, 0) << ReadFile(StderrPath());
}

// SDL turns a termination signal into the same quit event as the window's close button.
TEST_F(WindowTest, QuittingTheWindowEndsAtOnceWithExitZero) {
  StartGame({"--scale", "1"});
  ASSERT_TRUE(WaitForWindow());
  std::this_thread::sleep_for(300ms);
  kill(game_, SIGTERM);
  std::optional<int> exit_code = WaitExit(game_, 3s);
  ASSERT_TRUE(exit_code.has_value());
  game_ = 0;
  EXPECT_EQ(*exit_code, 0) << ReadFile(StderrPath());
}

TEST_F(WindowTest, NoDisplayNamesTheHeadlessMode) {
  std::vector<std::string> env = {"DISPLAY=:1999", "SDL_AUDIODRIVER=disk",
                                  "SDL_DISKAUDIOFILE=/dev/null"};
  game_ = Spawn({ZIRKOPAN_BINARY, "--data-dir", ZIRKOPAN_TEST_DATA_DIR}, env, folder_.path(),
                StderrPath());
  std::optional<int> exit_code = WaitExit(game_, 5s);
  ASSERT_TRUE(exit_code.has_value());
  game_ = 0;
  EXPECT_EQ(*exit_code, 2);
  EXPECT_NE(ReadFile(StderrPath()).find("--headless"), std::string::npos) << ReadFile(StderrPath());
}

}  // namespace
