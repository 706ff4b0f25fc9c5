// The window's settings as a player meets them over two runs: what was changed with the window's
// keys comes back next time, an option on the command line wins for its run and is not kept, and
// a file that is not one is told once and left alone until a setting is changed. XDG_CONFIG_HOME
// is a folder of the test's own.
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/window/window_settings.h"
#include "hosts/window/xvfb.h"
#include "support/test_support.h"

namespace {

using namespace window_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using pc::Scaler;
using pc::WindowSettings;

class WindowSettingsKept : public ::testing::Test {
 protected:
  void SetUp() override { SKIP_OR_FAIL_WITHOUT_XVFB(XvfbDisplay()); }
  void TearDown() override { Stop(game_); }

  void StartGame(const std::vector<std::string>& args) {
    // The window of the run before is gone first.
    for (int i = 0; i < 250 && Xdotool("search --onlyvisible --name Zirkopan"); ++i) {
      std::this_thread::sleep_for(20ms);
    }
    std::vector<std::string> argv = {ZIRKOPAN_BINARY, "--data-dir", ZIRKOPAN_TEST_DATA_DIR};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = SilentGameOn(XvfbDisplay());
    env.push_back("XDG_CONFIG_HOME=" + config_.path());
    env.push_back("HOME=" + home_.path());
    game_ = Spawn(argv, env, home_.path(), Stderr());
    ASSERT_TRUE(Xdotool("search --sync --onlyvisible --name Zirkopan")) << Messages();
  }

  // Types keys and waits for the title they bring.
  void Press(const std::string& keys, const std::string& note) {
    ASSERT_TRUE(Xdotool("key " + keys));
    const std::string title = note.empty() ? "Zirkopan" : "Zirkopan \u2014 " + note;
    std::string seen;
    for (int i = 0; i < 250 && seen != title; ++i) {
      seen = WindowTitleOn(XvfbDisplay());
      if (seen != title) std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(seen, title) << "after " << keys << "\n" << Messages();
  }

  bool FillsTheScreenSoon() const {
    for (int i = 0; i < 250; ++i) {
      std::optional<WindowImage> image = CaptureWindow(XvfbDisplay());
      if (image && image->width == 1024 && image->height == 768) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  void Close() {
    ASSERT_TRUE(PressCloseButton(XvfbDisplay()));
    std::optional<int> exit_code = WaitExit(game_, 5s);
    ASSERT_TRUE(exit_code.has_value()) << "still running";
    game_ = 0;
    EXPECT_EQ(*exit_code, 0) << Messages();
  }

  std::string SettingsPath() const { return config_.path() + "/zirkopan/settings.conf"; }

  std::optional<WindowSettings> Kept() const {
    std::string why;
    std::optional<WindowSettings> kept = pc::ParseSettings(test::ReadFile(SettingsPath()), why);
    EXPECT_TRUE(kept.has_value()) << why;
    return kept;
  }

  void Keep(const std::string& text) const {
    fs::create_directories(config_.path() + "/zirkopan");
    config_.Write("zirkopan/settings.conf", text);
  }

  // The lines of standard error that speak of the settings.
  int LinesAboutSettings() const {
    int count = 0;
    std::istringstream lines(Messages());
    for (std::string line; std::getline(lines, line);) {
      count += line.find("settings") != std::string::npos;
    }
    return count;
  }

  std::string Stderr() const { return home_.path() + "/stderr.txt"; }
  std::string Messages() const { return test::ReadFile(Stderr()); }

  test::TempDir config_;
  test::TempDir home_;
  pid_t game_ = 0;
};

// The volume, sound off, the scaler and fullscreen changed in one run are where the next one
// starts: unmuting says the volume, the scaler key names the scaler after the kept one.
TEST_F(WindowSettingsKept, WhatWasChangedComesBackNextRun) {
  StartGame({});
  Press("ctrl+Up", "volume 40%");
  Press("ctrl+m", "sound off");
  Press("ctrl+s", "scaler nearest");
  ASSERT_TRUE(Xdotool("key alt+Return"));
  ASSERT_TRUE(FillsTheScreenSoon());
  Close();
  EXPECT_EQ(Kept(), (WindowSettings{40, true, true, Scaler::kNearest}));
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(config_.path() + "/zirkopan")) {
    files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"settings.conf"}) << "a file beside it was left";

  StartGame({});
  EXPECT_TRUE(FillsTheScreenSoon()) << "not fullscreen";
  Press("ctrl+m", "volume 40%");
  Press("ctrl+s", "scaler integer");
  Close();
  EXPECT_EQ(Kept(), (WindowSettings{40, false, true, Scaler::kInteger}));
}

// --volume, --fullscreen and --scaler win for the run; what was kept stays unless the player
// changes it in the window.
TEST_F(WindowSettingsKept, TheCommandLineWinsForItsRunAndIsNotKept) {
  Keep("volume=40\nsound=off\nfullscreen=no\nscaler=nearest\n");
  StartGame({"--volume", "70", "--fullscreen", "--scaler", "sharp"});
  EXPECT_TRUE(FillsTheScreenSoon()) << "--fullscreen lost";
  Press("ctrl+Down", "volume 60%");
  Close();
  EXPECT_EQ(Kept(), (WindowSettings{60, false, false, Scaler::kNearest}));

  StartGame({"--scaler", "sharp"});
  Press("ctrl+s", "scaler nearest");
  Press("ctrl+s", "scaler integer");
  Close();
  EXPECT_EQ(Kept(), (WindowSettings{60, false, false, Scaler::kInteger}));
}

// A run that changes nothing writes nothing.
TEST_F(WindowSettingsKept, NothingChangedWritesNothing) {
  StartGame({});
  Press("Pause", "paused");
  Press("Pause", "");
  Close();
  EXPECT_TRUE(fs::is_empty(config_.path()));
}

struct NotASettingsFile {
  const char* name;
  std::function<void(const std::string& path)> make;
  bool written_after_a_change;  // else the change cannot be kept, and says so
};

void PrintTo(const NotASettingsFile& file, std::ostream* out) {
  *out << file.name;
}

class NotUsed : public WindowSettingsKept,
                public ::testing::WithParamInterface<NotASettingsFile> {};

// One line on standard error, the defaults (30 % before the volume key), the file as it was
// after a run without changes; a change then writes the file anew where it can.
TEST_P(NotUsed, IsToldOnceAndLeftUntilASettingIsChanged) {
  fs::create_directories(config_.path() + "/zirkopan");
  GetParam().make(SettingsPath());
  auto state = [&] {
    return fs::is_directory(SettingsPath()) ? "a folder" : test::ReadFile(SettingsPath());
  };
  const std::string before = state();
  StartGame({});
  Press("Pause", "paused");
  Press("Pause", "");
  Close();
  EXPECT_EQ(LinesAboutSettings(), 1) << Messages();
  EXPECT_NE(Messages().find("zirkopan: the settings file " + SettingsPath() + " is not used ("),
            std::string::npos)
      << Messages();
  EXPECT_EQ(state(), before);

  StartGame({});
  Press("ctrl+Up", "volume 40%");
  Press("ctrl+Up", "volume 50%");
  Close();
  if (GetParam().written_after_a_change) {
    EXPECT_EQ(Kept(), (WindowSettings{50, false, false, Scaler::kSharp}));
    EXPECT_EQ(LinesAboutSettings(), 1) << Messages();
  } else {
    EXPECT_EQ(state(), before);
    EXPECT_NE(Messages().find("zirkopan: the settings are not kept: "), std::string::npos)
        << Messages();
    EXPECT_EQ(LinesAboutSettings(), 2) << "told once a run:\n" << Messages();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotUsed,
    ::testing::Values(NotASettingsFile{"AValueNoSettingHas",
                                       [](const std::string& path) {
                                         std::ofstream(path) << "volume=loud\nfullscreen=yes\n";
                                       },
                                       true},
                      NotASettingsFile{"Binary",
                                       [](const std::string& path) {
                                         std::ofstream(path, std::ios::binary)
                                             << test::NoiseBytes(3000);
                                       },
                                       true},
                      NotASettingsFile{"AFolder",
                                       [](const std::string& path) { fs::create_directory(path); },
                                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// Needs no display.
TEST(WindowSettingsHelp, SaysWhereTheSettingsAreKept) {
  test::TempDir folder;
  std::string output;
  ASSERT_EQ(test::RunBinary(folder.path(), "", "--help", output), 0);
  EXPECT_NE(output.find("$XDG_CONFIG_HOME/zirkopan/settings.conf"), std::string::npos) << output;
  EXPECT_NE(output.find("~/.config/zirkopan/settings.conf"), std::string::npos) << output;
}

}  // namespace
