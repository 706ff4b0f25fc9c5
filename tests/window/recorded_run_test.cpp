// A run played in the real window with --record, then played again from its record: headless on
// the virtual clock and in the window with --replay, each ends on the very screen the player saw.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"
#include "window/png_read.h"
#include "window/xvfb.h"

namespace {

using namespace window_test;
using namespace std::chrono_literals;

class RecordedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_OR_FAIL_WITHOUT_XVFB(XvfbDisplay());
    lexicons_.Write("engl.lex", "CAT\r\n");
  }
  void TearDown() override { Stop(game_); }

  void StartWindow(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {ZIRKOPAN_BINARY, "--data-dir", lexicons_.path(),
                                     "--screenshot-dir", folder_.path()};
    argv.insert(argv.end(), args.begin(), args.end());
    game_ = Spawn(argv, SilentGameOn(XvfbDisplay()), folder_.path(), Stderr());
    ASSERT_TRUE(Xdotool("search --sync --onlyvisible --name Zirkopan")) << Messages();
  }

  // At the last screen (its title says so), the screenshot of it; then a key closes the window.
  std::optional<Png> LastScreen(const std::string& screenshot, std::chrono::seconds within) {
    const std::string closing = "Zirkopan \u2014 press a key to close";
    auto give_up = std::chrono::steady_clock::now() + within;
    while (WindowTitleOn(XvfbDisplay()) != closing) {
      if (std::chrono::steady_clock::now() > give_up || WaitExit(game_, 0ms)) return std::nullopt;
      std::this_thread::sleep_for(100ms);
    }
    if (!Xdotool("key ctrl+F5")) return std::nullopt;
    // Read once the host has told of it: the file is whole then.
    const std::string path = folder_.path() + "/" + screenshot;
    auto told = [&] {
      std::vector<std::string> saved = SavedScreenshots(Stderr());
      return std::find(saved.begin(), saved.end(), path) != saved.end();
    };
    give_up = std::chrono::steady_clock::now() + 10s;
    while (!told() && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(20ms);
    }
    std::optional<Png> png = ReadPng(path);
    Xdotool("key space");
    std::optional<int> exit_code = WaitExit(game_, 5s);
    game_ = 0;
    EXPECT_EQ(exit_code, std::optional<int>(0)) << Messages();
    return png;
  }

  std::string Stderr() const { return folder_.path() + "/stderr.txt"; }
  std::string Messages() const { return test::ReadFile(Stderr()); }

  test::TempDir folder_;
  test::TempDir lexicons_;
  pid_t game_ = 0;
};

// The clock start the record names, as --clock-start takes it.
std::string RecordedClockStart(const std::string& record) {
  const std::string prefix = "# --clock-start ";
  std::size_t at = record.find(prefix);
  if (at == std::string::npos) return "";
  return record.substr(at + prefix.size(), 8);
}

TEST_F(RecordedRun, ReplaysToTheScreenThePlayerSaw) {
  const std::string record = folder_.path() + "/run.keys";
  StartWindow({"--record", record});
  // English, no colour, sound on; then at the board a wrong letter, the word, and ESC at the next
  // board. The start-up with its intro takes about 19 s.
  ASSERT_TRUE(Xdotool("key space 1 n y space"));
  std::this_thread::sleep_for(22s);
  ASSERT_TRUE(Xdotool("key e c a t"));
  std::this_thread::sleep_for(8s);
  ASSERT_TRUE(Xdotool("key Escape"));
  std::optional<Png> played = LastScreen("zirkopan-001.png", 30s);
  ASSERT_TRUE(played.has_value()) << Messages();
  const std::string keys = test::ReadFile(record);
  const std::string clock_start = RecordedClockStart(keys);
  ASSERT_EQ(clock_start.size(), 8u) << keys;

  // Headless, on the virtual clock: the same last screen, pixel for pixel, with the tunes played.
  const std::string command = test::ShellQuoted(ZIRKOPAN_BINARY) + " --headless --data-dir " +
                              test::ShellQuoted(lexicons_.path()) + " --keys " +
                              test::ShellQuoted(record) + " --clock-start " + clock_start +
                              " --screenshot end:" + folder_.path() +
                              "/headless.png --text end:" + folder_.path() +
                              "/headless.txt --speaker-log " + folder_.path() + "/speaker.log";
  ASSERT_EQ(std::system(command.c_str()), 0) << keys;
  std::optional<Png> replayed = ReadPng(folder_.path() + "/headless.png");
  ASSERT_TRUE(replayed.has_value());
  EXPECT_EQ(replayed->width, played->width);
  EXPECT_EQ(replayed->height, played->height);
  EXPECT_TRUE(replayed->rgb == played->rgb)
      << "the headless replay ends elsewhere:\n"
      << test::ReadFile(folder_.path() + "/headless.txt") << keys;
  EXPECT_NE(test::ReadFile(folder_.path() + "/speaker.log").find("sound"), std::string::npos);

  // In the window at the game's speed, from the clock start the record names.
  StartWindow({"--replay", record});
  std::optional<Png> replayed_in_window = LastScreen("zirkopan-002.png", 60s);
  ASSERT_TRUE(replayed_in_window.has_value()) << Messages();
  EXPECT_TRUE(replayed_in_window->rgb == played->rgb) << "the window's replay ends elsewhere";
}

}  // namespace
