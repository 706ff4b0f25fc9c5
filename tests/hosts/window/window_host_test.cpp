// The window host in this process, on the test program's Xvfb: keys typed with xdotool arrive in
// the keyboard buffer as the PC's codes (the host's own keys never do), a full buffer drops the
// rest, and the last screen waits for a key that comes after the end.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/window/window.h"
#include "hosts/window/xvfb.h"
#include "pc/machine.h"
#include "pc/power_on.h"
#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;

class WindowHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string& display = window_test::XvfbDisplay();
    SKIP_OR_FAIL_WITHOUT_XVFB(display);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("XDG_CONFIG_HOME", window_test::FreshConfigFolder().c_str(), 1);
    // Screenshots land in the current folder.
    ASSERT_EQ(chdir(folder_.path().c_str()), 0);
    pc::WindowOptions options;
    options.scale = 1;
    options.screenshot_dir = ".";
    std::string error;
    host_ = pc::MakeWindowHost(options, error);
    ASSERT_TRUE(host_) << error;
    pc::PowerOn(host_.get());
    host_->Poll(pc::TheMachine());  // the window is up and shown
    ASSERT_TRUE(window_test::Xdotool("search --sync --onlyvisible --name Zirkopan"));
  }

  void TearDown() override {
    pc::TheMachine().host = nullptr;
    host_.reset();
    ASSERT_EQ(chdir(start_folder_.c_str()), 0);
  }

  // Takes keys from the host until count are waiting or a few seconds have passed.
  std::vector<pc::Key> KeysAfterTyping(const std::string& xdotool_arguments, std::size_t count) {
    EXPECT_TRUE(window_test::Xdotool(xdotool_arguments));
    pc::Machine& machine = pc::TheMachine();
    for (int i = 0; i < 250 && machine.keys.Size() < count; ++i) {
      host_->Poll(machine);
      std::this_thread::sleep_for(20ms);
    }
    host_->Poll(machine);
    std::vector<pc::Key> keys;
    while (!machine.keys.Empty()) keys.push_back(machine.keys.Pop());
    return keys;
  }

  std::string start_folder_ = std::filesystem::current_path();
  test::TempDir folder_;
  std::unique_ptr<pc::Host> host_;
};

// Keys as (character, scan code) pairs, for readable comparisons.
std::vector<std::pair<int, int>> Codes(const std::vector<pc::Key>& keys) {
  std::vector<std::pair<int, int>> codes;
  for (pc::Key key : keys) codes.emplace_back(key.ascii, key.scan);
  return codes;
}

TEST_F(WindowHostTest, TypedKeysArriveAsThePcCodesAndHostKeysDoNot) {
  std::vector<pc::Key> keys = KeysAfterTyping(
      "key Up F1 ctrl+c a A ctrl+F5 Escape Return BackSpace Tab Home F10 space", 12);
  std::vector<std::pair<int, int>> expected = {{0, 0x48},   {0, 0x3B},  {3, 0x2E},  {'a', 0x1E},
                                               {'A', 0x1E}, {27, 0x01}, {13, 0x1C}, {8, 0x0E},
                                               {9, 0x0F},   {0, 0x47},  {0, 0x44},  {' ', 0x39}};
  EXPECT_EQ(Codes(keys), expected);
  EXPECT_TRUE(std::filesystem::exists(folder_.path() + "/zirkopan-001.png"))
      << "Ctrl+F5 saves a screenshot instead";
}

TEST_F(WindowHostTest, AFullKeyboardBufferDropsFurtherKeys) {
  std::vector<pc::Key> keys = KeysAfterTyping("type abcdefghijklmnopqrst", 15);
  std::string typed;
  for (pc::Key key : keys) typed += static_cast<char>(key.ascii);
  EXPECT_EQ(typed, "abcdefghijklmno");
}

TEST_F(WindowHostTest, TheLastScreenWaitsForAKeyTypedAfterTheEnd) {
  pc::Machine& machine = pc::TheMachine();
  ASSERT_TRUE(window_test::Xdotool("key x"));  // typed before the end: does not count
  std::atomic<bool> finished{false};
  std::atomic<bool> gave_up{false};
  std::thread typist([&] {
    // Nothing shows that a key was let through: the wait is given half a second to end by itself.
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(finished.load()) << "the key typed before the end ended the wait";
    window_test::Xdotool("key space");
    for (int i = 0; i < 500 && !finished.load(); ++i) std::this_thread::sleep_for(20ms);
    if (!finished.load()) {
      // SDL turns the signal into a quit, which ends the wait as the close button would.
      gave_up = true;
      kill(getpid(), SIGTERM);
    }
  });
  host_->Finish(machine, pc::ProgramEnd{0, "", false});
  finished = true;
  typist.join();
  EXPECT_FALSE(gave_up.load()) << "the key after the end did not end the wait";

  // After a failure there is nothing to read: no wait.
  host_->Finish(machine, pc::ProgramEnd{1, "", false});
}

}  // namespace
