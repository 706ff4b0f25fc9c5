// What a player who starts the game from a desktop's menu meets: the window carries the game's
// icon, Ctrl+F5 saves into the pictures folder's Zirkopan folder (or the one named) and says
// where in the title bar and once on standard error, and the last screen's title says a key
// closes it.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/icon.h"
#include "hosts/window/shown_screen.h"
#include "hosts/window/xvfb.h"
#include "support/test_support.h"

namespace {

using namespace window_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

class WindowDesktop : public ::testing::Test {
 protected:
  void SetUp() override { SKIP_OR_FAIL_WITHOUT_XVFB(XvfbDisplay()); }
  void TearDown() override { Stop(game_); }

  void StartGame(const std::vector<std::string>& env, const std::vector<std::string>& args,
                 const std::string& lexicon_folder = ZIRKOPAN_TEST_DATA_DIR) {
    std::vector<std::string> argv = {ZIRKOPAN_BINARY, "--data-dir", lexicon_folder};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> environment = SilentGameOn(XvfbDisplay());
    environment.insert(environment.end(), env.begin(), env.end());
    game_ = Spawn(argv, environment, current_.path(), Stderr());
    ASSERT_TRUE(Xdotool("search --sync --onlyvisible --name Zirkopan")) << Messages();
  }

  std::string Stderr() const { return current_.path() + "/stderr.txt"; }
  std::string Messages() const { return test::ReadFile(Stderr()); }

  test::TempDir current_;  // the folder the game is started in
  test::TempDir home_;
  pid_t game_ = 0;
};

TEST_F(WindowDesktop, TheWindowCarriesTheGamesIcon) {
  StartGame({}, {});
  std::vector<unsigned long> icon = WindowIconOn(XvfbDisplay());
  ASSERT_GE(icon.size(), 2u);
  // The 16-pixel art enlarged by whole numbers, each art pixel a square of them.
  ASSERT_EQ(icon[0], icon[1]);
  const unsigned long side = icon[0];
  ASSERT_EQ(side % app::kIconSizePx, 0u);
  ASSERT_EQ(icon.size(), 2 + side * side);
  const unsigned long factor = side / app::kIconSizePx;
  for (unsigned long y = 0; y < side; ++y) {
    for (unsigned long x = 0; x < side; ++x) {
      const uint32_t art = app::IconPixels[(y / factor) * app::kIconSizePx + x / factor];
      ASSERT_EQ(icon[2 + y * side + x] & 0xFFFFFFFFu, art) << x << "," << y;
    }
  }
}

struct ScreenshotPlace {
  const char* name;
  std::vector<std::string> env;   // $HOME stands for the player's home folder
  std::vector<std::string> args;  // as env
  const char* user_dirs;          // ~/.config/user-dirs.dirs, when there is one
  const char* folder;             // where the screenshot goes, under $HOME
};

void PrintTo(const ScreenshotPlace& place, std::ostream* out) {
  *out << place.name;
}

class ScreenshotsGo : public WindowDesktop, public ::testing::WithParamInterface<ScreenshotPlace> {
 protected:
  std::string AtHome(std::string text) const {
    const std::size_t at = text.find("$HOME");
    if (at != std::string::npos) text.replace(at, 5, home_.path());
    return text;
  }
};

// Each place already holds a zirkopan-001.png, which is kept; the new one is the next number.
TEST_P(ScreenshotsGo, IntoTheirFolderNamedInTheTitleAndOnce) {
  const ScreenshotPlace& place = GetParam();
  std::vector<std::string> env = {"HOME=" + home_.path(), "XDG_PICTURES_DIR=", "XDG_CONFIG_HOME="};
  for (const std::string& setting : place.env) env.push_back(AtHome(setting));
  std::vector<std::string> args;
  for (const std::string& arg : place.args) args.push_back(AtHome(arg));
  if (place.user_dirs != nullptr) {
    fs::create_directories(home_.path() + "/.config");
    home_.Write(".config/user-dirs.dirs", place.user_dirs);
  }
  const fs::path folder = AtHome(place.folder);
  fs::create_directories(folder);
  home_.Write(fs::relative(folder / "zirkopan-001.png", home_.path()).string(), "kept");
  const std::string saved = (folder / "zirkopan-002.png").string();

  StartGame(env, args);
  ASSERT_TRUE(Xdotool("key ctrl+F5"));
  EXPECT_EQ(TitleOnceItIs(XvfbDisplay(), "Zirkopan \u2014 saved " + saved),
            "Zirkopan \u2014 saved " + saved);
  ASSERT_TRUE(fs::exists(saved)) << Messages();
  EXPECT_EQ(test::ReadFile((folder / "zirkopan-001.png").string()), "kept");
  EXPECT_EQ(SavedScreenshots(Stderr()), std::vector<std::string>{saved}) << Messages();
  for (const auto& entry : fs::directory_iterator(current_.path())) {
    EXPECT_EQ(entry.path().filename(), "stderr.txt") << "a file in the current folder";
  }
  // The note stands for a while and goes; the title is the game's own again.
  EXPECT_EQ(TitleOnceItIs(XvfbDisplay(), "Zirkopan"), "Zirkopan");
}

INSTANTIATE_TEST_SUITE_P(
    Places, ScreenshotsGo,
    ::testing::Values(
        ScreenshotPlace{"PicturesInTheHomeFolder", {}, {}, nullptr, "$HOME/Pictures/Zirkopan"},
        ScreenshotPlace{
            "XdgPicturesDir", {"XDG_PICTURES_DIR=$HOME/Foto"}, {}, nullptr, "$HOME/Foto/Zirkopan"},
        ScreenshotPlace{"TheDesktopsUserDirs",
                        {},
                        {},
                        "# the desktop's own names\nXDG_PICTURES_DIR=\"$HOME/Gambar\"\n",
                        "$HOME/Gambar/Zirkopan"},
        // A relative folder in either variable is ignored, as the XDG rules ask: it would put
        // the screenshots wherever the game was started.
        ScreenshotPlace{"RelativeXdgPicturesDirIsIgnored",
                        {"XDG_PICTURES_DIR=Foto"},
                        {},
                        nullptr,
                        "$HOME/Pictures/Zirkopan"},
        ScreenshotPlace{"RelativeXdgConfigHomeIsIgnored",
                        {"XDG_CONFIG_HOME=.config"},
                        {},
                        "XDG_PICTURES_DIR=\"$HOME/Gambar\"\n",
                        "$HOME/Gambar/Zirkopan"},
        ScreenshotPlace{"TheFolderNamed",
                        {"XDG_PICTURES_DIR=$HOME/Foto"},
                        {"--screenshot-dir=$HOME/shots"},
                        nullptr,
                        "$HOME/shots"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder that cannot be made: no file, the reason on standard error, a word in the title.
TEST_F(WindowDesktop, AScreenshotFolderThatCannotBeMadeIsTold) {
  home_.Write("a-file", "not a folder");
  StartGame({}, {"--screenshot-dir", home_.path() + "/a-file/shots"});
  ASSERT_TRUE(Xdotool("key ctrl+F5"));
  const std::string title = "Zirkopan \u2014 no screenshot, see the terminal";
  EXPECT_EQ(TitleOnceItIs(XvfbDisplay(), title), title);
  EXPECT_NE(Messages().find("zirkopan: no screenshot: cannot make the folder " + home_.path() +
                            "/a-file/shots: Not a directory"),
            std::string::npos)
      << Messages();
}

// The window's own keys say what they did in the title: Pause until Pause again, the volume for a
// while after each step.
TEST_F(WindowDesktop, WindowKeysShowInTheTitle) {
  StartGame({}, {"--volume", "30"});
  const struct {
    const char* keys;
    const char* title;
  } steps[] = {
      {"Pause", "Zirkopan \u2014 paused"},
      {"Pause", "Zirkopan"},
      {"ctrl+Up", "Zirkopan \u2014 volume 40%"},
      {"ctrl+Down ctrl+Down", "Zirkopan \u2014 volume 20%"},
      {"ctrl+m", "Zirkopan \u2014 sound off"},
      {"ctrl+m", "Zirkopan \u2014 volume 20%"},
  };
  for (const auto& step : steps) {
    ASSERT_TRUE(Xdotool(std::string("key ") + step.keys));
    EXPECT_EQ(TitleOnceItIs(XvfbDisplay(), step.title), step.title) << "after " << step.keys;
  }
}

// A replay says so in the title until its script is used up, and a pause after it does not bring
// the word back, not even at a question that waits for a key with nothing else to do.
TEST_F(WindowDesktop, AReplayUsedUpLeavesTheTitle) {
  home_.Write("two.keys", "@0 <SPACE> 1\n");
  StartGame({}, {"--replay", home_.path() + "/two.keys"});
  EXPECT_EQ(TitleOnceItIs(XvfbDisplay(), "Zirkopan"), "Zirkopan");
  ASSERT_TRUE(WaitUntilShown(XvfbDisplay(), game_, kColourQuestion)) << Messages();
  for (const char* title : {"Zirkopan \u2014 paused", "Zirkopan"}) {
    ASSERT_TRUE(Xdotool("key Pause"));
    EXPECT_EQ(TitleOnceItIs(XvfbDisplay(), title), title);
  }
}

// A folder whose name holds control characters is named with them escaped, in the title and on
// standard error alike: a name never retitles the window or the terminal.
TEST_F(WindowDesktop, AScreenshotFolderIsNamedWithItsControlCharactersEscaped) {
  StartGame({}, {"--screenshot-dir", home_.path() + "/shots\x1B]0;PWNED\a"});
  ASSERT_TRUE(Xdotool("key ctrl+F5"));
  const std::string saved = home_.path() + "/shots\\x1B]0;PWNED\\x07/zirkopan-001.png";
  EXPECT_EQ(TitleOnceItIs(XvfbDisplay(), "Zirkopan \u2014 saved " + saved),
            "Zirkopan \u2014 saved " + saved);
  ASSERT_TRUE(fs::exists(home_.path() + "/shots\x1B]0;PWNED\a/zirkopan-001.png")) << Messages();
  EXPECT_NE(Messages().find("zirkopan: saved " + saved + "\n"), std::string::npos) << Messages();
  EXPECT_EQ(Messages().find_first_of("\x1B\a"), std::string::npos) << Messages();
}

// A named pipe in the lexicon's place is refused without waiting for a program to write to it:
// the game shows its missing-lexicon screen, and the window answers its close button.
TEST_F(WindowDesktop, ANamedPipeAsTheLexiconLeavesTheWindowAnswering) {
  test::TempDir lexicons;
  ASSERT_EQ(mkfifo((lexicons.path() + "/engl.lex").c_str(), 0600), 0);
  StartGame({}, {}, lexicons.path());
  ASSERT_TRUE(Xdotool("key space 1 n n"));
  const std::string title = "Zirkopan \u2014 press a key to close";
  EXPECT_EQ(TitleOnceItIs(XvfbDisplay(), title), title) << Messages();
  ASSERT_TRUE(PressCloseButton(XvfbDisplay()));
  std::optional<int> exit_code = WaitExit(game_, 5s);
  ASSERT_TRUE(exit_code.has_value()) << "the window does not answer its close button";
  game_ = 0;
  EXPECT_EQ(*exit_code, 0);
  EXPECT_NE(Messages().find("engl.lex: is a named pipe, not a file"), std::string::npos)
      << Messages();
}

// The missing-lexicon screen, after the start-up questions, is the game's end: it stays, and the
// title says a key closes it.
TEST_F(WindowDesktop, TheLastScreenSaysAKeyClosesIt) {
  test::TempDir no_lexicons;
  StartGame({}, {}, no_lexicons.path());
  ASSERT_TRUE(Xdotool("key space 1 n n"));
  const std::string title = "Zirkopan \u2014 press a key to close";
  EXPECT_EQ(TitleOnceItIs(XvfbDisplay(), title), title) << Messages();
  EXPECT_FALSE(WaitExit(game_, 0ms).has_value());
  ASSERT_TRUE(Xdotool("key space"));
  std::optional<int> exit_code = WaitExit(game_, 5s);
  ASSERT_TRUE(exit_code.has_value());
  game_ = 0;
  EXPECT_EQ(*exit_code, 0);
}

}  // namespace
