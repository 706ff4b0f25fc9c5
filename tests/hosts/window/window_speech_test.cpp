// The window with --speak, as a player who cannot see meets it: a real window under Xvfb
// replaying a run, a real speech-dispatcher of the test's own saying what it is told. The window
// says what the headless host announces for the same keys, in order, English until the language
// is chosen and the chosen one after; without speech-dispatcher it says so once, on standard
// error and in the title, and the game plays to the same end as without the option.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/run.h"
#include "hosts/headless/headless.h"
#include "hosts/window/shown_screen.h"
#include "hosts/window/speech_server.h"
#include "hosts/window/window_speech.h"
#include "hosts/window/xvfb.h"
#include "pc/machine.h"
#include "support/png_read.h"
#include "support/test_support.h"

namespace {

using namespace window_test;
using namespace std::chrono_literals;

const std::string kClosing = "Zirkopan \u2014 press a key to close";

// The title, the language, no colour, no sound, the instructions; at the board a wrong letter, a
// right one, and ESC: its closing screen is the last.
std::string RunKeys(char language) {
  return std::string("# --clock-start 12:00:00\n@0 <SPACE>\n@3000 ") + language +
         "\n@6000 N\n@7000 N\n@8000 <SPACE>\n@24000 E\n@25000 C\n@26000 <ESC>\n";
}

// The headless host that feeds the window's announcement feed as it feeds its own announcer: at
// every wait, and at the end for the last screen that stays until a key.
class FeedingHost : public pc::HeadlessHost {
 public:
  explicit FeedingHost(pc::HeadlessOptions options) : pc::HeadlessHost(std::move(options)) {}
  void AdvanceTo(pc::Machine& machine, uint64_t deadline_ms) override {
    Feed(machine, deadline_ms);
    pc::HeadlessHost::AdvanceTo(machine, deadline_ms);
  }
  void Finish(pc::Machine& machine, const pc::ProgramEnd& end) override {
    if (!end.at_once) Feed(machine, pc::kUntilKey);
    pc::HeadlessHost::Finish(machine, end);
  }
  const std::vector<pc::Announced>& Told() const { return told_; }

 private:
  void Feed(const pc::Machine& machine, uint64_t until_ms) {
    for (pc::Announced& each : feed_.Hear(pc::ReadScreenWords(machine), pc::SpokenLanguage(machine),
                                          machine.now_ms, until_ms)) {
      told_.push_back(std::move(each));
    }
  }
  pc::AnnouncementFeed feed_;
  std::vector<pc::Announced> told_;
};

// The time of day a key script's comment names ("# --clock-start 09:41:07"), in seconds.
uint32_t ClockStartOf(const std::string& keys) {
  const std::string prefix = "# --clock-start ";
  const std::size_t at = keys.find(prefix);
  if (at == std::string::npos) return 12 * 60 * 60;
  int hours = 0, minutes = 0, seconds = 0;
  std::sscanf(keys.c_str() + at + prefix.size(), "%d:%d:%d", &hours, &minutes, &seconds);
  return static_cast<uint32_t>((hours * 60 + minutes) * 60 + seconds);
}

// What the window is to say for the keys, on the virtual clock.
std::vector<pc::Announced> ToBeSaid(const std::string& keys, const std::string& lexicons) {
  pc::HeadlessOptions options;
  options.keys = test::Keys(keys);
  options.keep_announcements = true;
  FeedingHost host(std::move(options));
  app::RunProgram(host, {lexicons}, ClockStartOf(keys));
  std::vector<std::string> fed, announced;
  for (const pc::Announced& each : host.Told()) fed.push_back(each.text);
  for (const pc::Announcement& each : host.Announcements()) announced.push_back(each.text);
  EXPECT_EQ(fed, announced) << "the window's feed hears otherwise than the headless host";
  return host.Told();
}

// Whether said is what was to be said, in order, but for an announcement cut off by the next
// one's new screen before the voice began it.
::testing::AssertionResult SaidInOrder(const std::vector<Said>& said,
                                       const std::vector<pc::Announced>& expected) {
  std::size_t next = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Said wanted{expected[i].language, expected[i].text};
    if (next < said.size() && said[next] == wanted) {
      ++next;
      continue;
    }
    const bool may_be_cut = i + 1 < expected.size() && expected[i + 1].new_screen;
    if (!may_be_cut) {
      return ::testing::AssertionFailure() << "not said: " << ::testing::PrintToString(wanted);
    }
  }
  if (next != said.size()) {
    return ::testing::AssertionFailure()
           << "said besides: " << ::testing::PrintToString(said[next]);
  }
  return ::testing::AssertionSuccess();
}

class WindowSpeaks : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_OR_FAIL_WITHOUT_XVFB(XvfbDisplay());
    for (const char* name : {"engl.lex", "indo.lex"}) lexicons_.Write(name, "CAT\r\n");
  }
  void TearDown() override { Stop(game_); }

  // The window replays keys; with none, it records what the player types into run.keys.
  void StartWindow(const std::string& keys, const std::string& speechd_address) {
    const std::string script = folder_.path() + "/run.keys";
    if (!keys.empty()) folder_.Write("run.keys", keys);
    std::vector<std::string> env = SilentGameOn(XvfbDisplay());
    env.push_back("SPEECHD_ADDRESS=" + speechd_address);
    game_ = Spawn({ZIRKOPAN_BINARY, "--speak", "--data-dir", lexicons_.path(), "--screenshot-dir",
                   folder_.path(), keys.empty() ? "--record" : "--replay", script},
                  env, folder_.path(), Stderr());
  }

  // Waits for the last screen, whose title says so; what the title said on the way.
  std::vector<std::string> TitlesUntilTheEnd() {
    std::vector<std::string> titles;
    const auto give_up = std::chrono::steady_clock::now() + 90s;
    while (titles.empty() || titles.back() != kClosing) {
      if (std::chrono::steady_clock::now() > give_up || HasEnded(game_)) break;
      const std::string title = WindowTitleOn(XvfbDisplay());
      if (!title.empty() && (titles.empty() || titles.back() != title)) titles.push_back(title);
      std::this_thread::sleep_for(20ms);
    }
    return titles;
  }

  // A key closes the last screen; how the program ended.
  std::optional<int> Close() {
    Xdotool("key space");
    std::optional<int> exit_code = WaitExit(game_, 10s);
    game_ = 0;
    return exit_code;
  }

  std::string Stderr() const { return folder_.path() + "/stderr.txt"; }
  std::string Messages() const { return test::ReadFile(Stderr()); }

  test::TempDir folder_;
  test::TempDir lexicons_;
  pid_t game_ = 0;
};

struct SpokenRun {
  const char* name;
  std::string keys;      // replayed; none: the player types them
  const char* language;  // the one said once the answer is taken
};

void PrintTo(const SpokenRun& run, std::ostream* out) {
  *out << run.name;
}

class WindowSpeaksIn : public WindowSpeaks, public ::testing::WithParamInterface<SpokenRun> {};

TEST_P(WindowSpeaksIn, WhatTheHeadlessHostAnnouncesInOrder) {
  if (!SpeechDispatcherInstalled()) {
    if (InCi()) FAIL() << "speech-dispatcher is not installed (tools/deps.sh test), CI=true";
    GTEST_SKIP() << "speech-dispatcher is not installed";
  }
  SpeechServer server;
  ASSERT_TRUE(server.ready()) << "the test's speech-dispatcher did not start";
  StartWindow(GetParam().keys, server.Address());
  if (GetParam().keys.empty()) {
    // As fast as xdotool types, then at the board, while its timer walks.
    ASSERT_TRUE(Xdotool("search --sync --onlyvisible --name Zirkopan")) << Messages();
    ASSERT_TRUE(Xdotool("key space 1 n n space"));
    ASSERT_TRUE(WaitUntilShown(XvfbDisplay(), game_, kFirstBoard)) << Messages();
    ASSERT_TRUE(Xdotool("key e c Escape"));
  }
  const std::vector<std::string> titles = TitlesUntilTheEnd();
  ASSERT_FALSE(titles.empty()) << Messages();
  ASSERT_EQ(titles.back(), kClosing) << Messages();

  // The keys the window played (a record is written as they come) on the virtual clock.
  const std::vector<pc::Announced> expected =
      ToBeSaid(test::ReadFile(folder_.path() + "/run.keys"), lexicons_.path());
  ASSERT_GE(expected.size(), 5u) << "a run from the title to the closing screen says more";
  for (const pc::Announced& each : expected) {
    ASSERT_EQ(each.text.find("~ "), std::string::npos) << "the recorder would split " << each.text;
  }
  EXPECT_EQ(expected.front().language, "en");
  EXPECT_EQ(expected.back().language, GetParam().language);
  // The last screen's words are said while it stands; nothing follows them.
  const Said last{expected.back().language, expected.back().text};
  const auto give_up = std::chrono::steady_clock::now() + 30s;
  std::vector<Said> said = server.SaidSoFar();
  while ((said.empty() || said.back() != last) && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(20ms);
    said = server.SaidSoFar();
  }
  EXPECT_TRUE(SaidInOrder(said, expected)) << ::testing::PrintToString(said);
  EXPECT_EQ(Close(), std::optional<int>(0)) << Messages();
  EXPECT_EQ(Messages().find("speech"), std::string::npos) << Messages();
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowSpeaksIn,
                         ::testing::Values(SpokenRun{"EnglishTyped", "", "en"},
                                           SpokenRun{"IndonesianReplayed", RunKeys('2'), "id"}));

// The last screen as Ctrl+F5 saves it, once the program has told of it.
std::optional<Png> SavedLastScreen(const std::string& stderr_path) {
  if (!Xdotool("key ctrl+F5")) return std::nullopt;
  const auto give_up = std::chrono::steady_clock::now() + 10s;
  std::vector<std::string> saved = SavedScreenshots(stderr_path);
  while (saved.empty() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(20ms);
    saved = SavedScreenshots(stderr_path);
  }
  if (saved.empty()) return std::nullopt;
  return ReadPng(saved.front());
}

TEST_F(WindowSpeaks, WithoutSpeechDispatcherSaysSoOnceAndPlaysToTheSameEnd) {
  const std::string keys = RunKeys('1');
  const std::string none = "unix_socket:" + folder_.path() + "/none.sock";
  StartWindow(keys, none);
  const std::vector<std::string> titles = TitlesUntilTheEnd();
  ASSERT_FALSE(titles.empty()) << Messages();
  ASSERT_EQ(titles.back(), kClosing) << Messages();
  // The note stands in the title for a while, beside what holds the keys (the replay).
  EXPECT_TRUE(std::any_of(titles.begin(), titles.end(), [](const std::string& title) {
    return title.ends_with("\u2014 no speech: nothing at SPEECHD_ADDRESS");
  })) << ::testing::PrintToString(titles);
  std::optional<Png> shown = SavedLastScreen(Stderr());
  EXPECT_EQ(Close(), std::optional<int>(0)) << Messages();

  const std::string told = "zirkopan: no speech: nothing listens at " + none +
                           " (No such file or directory), which SPEECHD_ADDRESS names; the game "
                           "plays on without it\n";
  const std::string messages = Messages();
  EXPECT_NE(messages.find(told), std::string::npos) << messages;
  EXPECT_EQ(messages.find("no speech"), messages.rfind("no speech")) << "told once:\n" << messages;

  // The same keys headless, without the option: the same last screen.
  std::string output;
  ASSERT_EQ(test::RunBinary(folder_.path(), "",
                            "--headless --data-dir " + test::ShellQuoted(lexicons_.path()) +
                                " --keys run.keys --screenshot end:headless.png",
                            output),
            0)
      << output;
  std::optional<Png> headless = ReadPng(folder_.path() + "/headless.png");
  ASSERT_TRUE(shown.has_value()) << messages;
  ASSERT_TRUE(headless.has_value());
  EXPECT_TRUE(shown->rgb == headless->rgb) << "the window without speech ends elsewhere";
}

}  // namespace
