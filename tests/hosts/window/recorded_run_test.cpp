// A run played in the real window with --record, then played again from its record: headless on
// the virtual clock and in the window with --replay, each ends on the very screen the player saw.
// The record is always a new file: one that is there, a link, the script replayed are refused
// before the window opens, and a write that fails leaves whole lines or no file, and says so.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/window/shown_screen.h"
#include "hosts/window/xvfb.h"
#include "support/png_read.h"
#include "support/test_support.h"

namespace {

using namespace window_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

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
  // English, no colour, sound on; then at the board, while its timer walks, a wrong letter, a
  // right one and ESC. The run lasts as long as the game makes it, and the window's replay as
  // long again: about 12 s to the board, a second for the letters, 8.5 s of the closing tune.
  ASSERT_TRUE(Xdotool("key space 1 n y space"));
  ASSERT_TRUE(WaitUntilShown(XvfbDisplay(), game_, kFirstBoard)) << Messages();
  ASSERT_TRUE(Xdotool("key e c Escape"));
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

// A --record that names a file which is there, however it is reached, is refused with exit code
// 2 before any window opens, and every file is left as it was.
struct TakenRecord {
  const char* name;
  // Makes what is at folder/run.keys (and anything else); returns the options of the run.
  std::function<std::vector<std::string>(const test::TempDir& folder, const test::TempDir& other)>
      make;
  const char* told;  // after "zirkopan: --record PATH" or in the message
};

void PrintTo(const TakenRecord& taken, std::ostream* out) {
  *out << taken.name;
}

class RecordRefused : public RecordedRun, public ::testing::WithParamInterface<TakenRecord> {};

constexpr char kScript[] = "# a script of the player's\n@0 <SPACE>\n";

TEST_P(RecordRefused, BeforeTheWindowOpensAndLeavesEveryFileAsItWas) {
  const TakenRecord& taken = GetParam();
  test::TempDir other;
  std::vector<std::string> args = taken.make(folder_, other);
  auto contents = [](const test::TempDir& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name == "stderr.txt") continue;
      files.emplace_back(name, entry.is_symlink() ? "-> " + fs::read_symlink(entry).string()
                                                  : test::ReadFile(entry.path().string()));
    }
    std::sort(files.begin(), files.end());
    return files;
  };
  const auto before = contents(folder_), other_before = contents(other);
  std::vector<std::string> argv = {ZIRKOPAN_BINARY, "--data-dir", lexicons_.path()};
  argv.insert(argv.end(), args.begin(), args.end());
  game_ = Spawn(argv, SilentGameOn(XvfbDisplay()), folder_.path(), Stderr());
  std::optional<int> exit_code = WaitExit(game_, 10s);
  ASSERT_TRUE(exit_code.has_value()) << "the game runs with the record";
  game_ = 0;
  EXPECT_EQ(*exit_code, 2);
  EXPECT_NE(Messages().find(taken.told), std::string::npos) << Messages();
  EXPECT_EQ(contents(folder_), before);
  EXPECT_EQ(contents(other), other_before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordRefused,
    ::testing::Values(
        TakenRecord{"AFileThatIsThere",
                    [](const test::TempDir& folder, const test::TempDir&) {
                      folder.Write("run.keys", kScript);
                      return std::vector<std::string>{"--record", "run.keys"};
                    },
                    "zirkopan: --record run.keys exists"},
        TakenRecord{"ALinkToAFile",
                    [](const test::TempDir& folder, const test::TempDir& other) {
                      fs::create_symlink(other.Write("theirs.keys", kScript),
                                         folder.path() + "/run.keys");
                      return std::vector<std::string>{"--record", "run.keys"};
                    },
                    "zirkopan: --record run.keys is a symbolic link"},
        TakenRecord{"ADanglingLink",
                    [](const test::TempDir& folder, const test::TempDir& other) {
                      fs::create_symlink(other.path() + "/not-yet.keys",
                                         folder.path() + "/run.keys");
                      return std::vector<std::string>{"--record", "run.keys"};
                    },
                    "zirkopan: --record run.keys is a symbolic link"},
        TakenRecord{
            "TheScriptReplayed",
            [](const test::TempDir& folder, const test::TempDir&) {
              folder.Write("run.keys", kScript);
              return std::vector<std::string>{"--record", "run.keys", "--replay", "run.keys"};
            },
            "zirkopan: --record run.keys is the key script that --replay plays"},
        TakenRecord{
            "TheScriptReplayedByAnotherName",
            [](const test::TempDir& folder, const test::TempDir&) {
              fs::create_hard_link(folder.Write("run.keys", kScript), folder.path() + "/same.keys");
              return std::vector<std::string>{"--record", "same.keys", "--replay", "./run.keys"};
            },
            "zirkopan: --record same.keys is the key script that --replay plays"},
        TakenRecord{"TheScriptReplayedThroughALink",
                    [](const test::TempDir& folder, const test::TempDir& other) {
                      fs::create_symlink(other.Write("played.keys", kScript),
                                         folder.path() + "/run.keys");
                      return std::vector<std::string>{"--record", "run.keys", "--replay",
                                                      other.path() + "/played.keys"};
                    },
                    "zirkopan: --record run.keys is the key script that --replay plays"},
        TakenRecord{"AFolderThatIsNotThere",
                    [](const test::TempDir&, const test::TempDir&) {
                      return std::vector<std::string>{"--record", "none/run.keys"};
                    },
                    "zirkopan: cannot write the key record none/run.keys: No such file or "
                    "directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// A record whose writes fail (the limit on a file's size here, as a full disk would) ends the run
// with exit code 1 and says what became of it: removed when it got no byte, else ending with its
// last whole line, a script that still plays.
class RecordCutShort : public RecordedRun {
 protected:
  // The limit is in blocks of 512 bytes (bash in its POSIX mode); standard error goes through a
  // pipe to a cat started before it, so that its file is not held to the limit too.
  void StartLimited(const std::string& limit_blocks) {
    const std::string command = "exec 2> >(exec cat >&2); set -o posix; ulimit -f " + limit_blocks +
                                "; trap '' XFSZ; exec " + test::ShellQuoted(ZIRKOPAN_BINARY) +
                                " --data-dir " + test::ShellQuoted(lexicons_.path()) +
                                " --record run.keys";
    game_ =
        Spawn({"/bin/bash", "-c", command}, SilentGameOn(XvfbDisplay()), folder_.path(), Stderr());
  }

  // What the program said, once it contains told or some seconds have passed: the pipe's cat
  // may write it after the program has ended.
  std::string MessagesOnceTold(const std::string& told) const {
    std::string messages = Messages();
    for (int i = 0; i < 250 && messages.find(told) == std::string::npos; ++i) {
      std::this_thread::sleep_for(20ms);
      messages = Messages();
    }
    return messages;
  }

  std::string Record() const { return folder_.path() + "/run.keys"; }
};

TEST_F(RecordCutShort, ARecordThatGotNoByteIsRemoved) {
  StartLimited("0");
  std::optional<int> exit_code = WaitExit(game_, 20s);
  ASSERT_TRUE(exit_code.has_value()) << "still running";
  game_ = 0;
  EXPECT_EQ(*exit_code, 1);
  const std::string told =
      "zirkopan: cannot write the key record run.keys: File too large; it was removed";
  const std::string messages = MessagesOnceTold(told);
  EXPECT_NE(messages.find(told), std::string::npos) << messages;
  EXPECT_FALSE(fs::exists(Record()));
}

// 512 bytes hold the header and some lines of keys; the keys typed go on until one line no
// longer fits. The language question reads a key about every 400 ms, each a line of its own.
TEST_F(RecordCutShort, ARecordCutShortKeepsItsWholeLinesAndSaysSo) {
  StartLimited("1");
  ASSERT_TRUE(Xdotool("search --sync --onlyvisible --name Zirkopan")) << Messages();
  std::optional<int> exit_code;
  for (int i = 0; i < 200 && !exit_code; ++i) {
    Xdotool("key --delay 20 BackSpace BackSpace BackSpace BackSpace BackSpace");
    exit_code = WaitExit(game_, 0ms);
  }
  if (!exit_code) exit_code = WaitExit(game_, 10s);
  ASSERT_TRUE(exit_code.has_value()) << "the record never filled up";
  game_ = 0;
  EXPECT_EQ(*exit_code, 1);
  const std::string told =
      "zirkopan: the key record run.keys was cut short: File too large; it keeps the keys up to @";
  const std::string messages = MessagesOnceTold(told);
  EXPECT_NE(messages.find(told), std::string::npos) << messages;
  const std::string kept = test::ReadFile(Record());
  ASSERT_FALSE(kept.empty());
  EXPECT_LE(kept.size(), 512u);
  EXPECT_EQ(kept.back(), '\n') << kept;
  EXPECT_NE(kept.find("\n@"), std::string::npos) << "no line of keys kept:\n" << kept;
  // It parses and plays: used up at the language question, which waits for a key.
  std::string output;
  EXPECT_EQ(test::RunBinary(
                folder_.path(), "",
                "--headless --data-dir " + test::ShellQuoted(lexicons_.path()) + " --keys run.keys",
                output),
            3)
      << output << kept;
}

}  // namespace
