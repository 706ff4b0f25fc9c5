// What a terminal can do to the game, in a pseudo-terminal the test plays: hang up as a lost SSH
// connection does, take no output at all, send a flood of escape sequences cut in the middle. The
// game ends with a true exit code and a clear message, or plays on; it never hangs.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "hosts/terminal/pty_session.h"
#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;
using terminal_test::PtySession;

// The title has been drawn: the terminal's screen was cleared and the title's letters written.
bool TitleShown(const std::string& output) {
  return output.find("\xe2\x96\x88\xe2\x96\x88") != std::string::npos;
}

std::string ErrorsIn(const test::TempDir& play) {
  return test::ReadFile(play.path() + "/err");
}

TEST(TerminalBadInput, AHangupEndsTheRunAsTheSignalDoes) {
  test::TempDir play;
  PtySession terminal(play.path(), {"--terminal"});
  ASSERT_TRUE(terminal.ReadUntil(TitleShown, 10s));
  terminal.HangUp();
  EXPECT_EQ(terminal.Wait(5s), 128 + SIGHUP) << ErrorsIn(play);
}

TEST(TerminalBadInput, OutputNobodyReadsEndsTheRunWithAMessage) {
  test::TempDir play;
  PtySession terminal(play.path(), {"--terminal"}, {.output_stopped = true});
  EXPECT_EQ(terminal.Wait(30s), 1);
  EXPECT_NE(ErrorsIn(play).find("the terminal took no output"), std::string::npos)
      << ErrorsIn(play);
  EXPECT_TRUE(terminal_test::SameSettings(terminal.SettingsNow(), terminal.settings_before()));
}

bool Shows(const std::string& output, const char* text) {
  return output.find(text) != std::string::npos;
}

// A terminal the game cannot be played in: the screen a file, or a TERM that places no cursor.
struct Unplayable {
  const char* name;
  std::vector<std::string> arguments;
  terminal_test::PtyOptions options;
  const char* says;  // on standard error
};

void PrintTo(const Unplayable& c, std::ostream* out) {
  *out << c.name;
}

class UnplayableTerminal : public ::testing::TestWithParam<Unplayable> {};

// Refused at once with exit code 2 and a message, before the terminal is touched: nothing written
// to it (nor to the file), its settings as they were.
TEST_P(UnplayableTerminal, IsRefusedBeforeItIsTouched) {
  const Unplayable& c = GetParam();
  test::TempDir play;
  PtySession terminal(play.path(), c.arguments, c.options);
  EXPECT_EQ(terminal.Wait(10s), 2);
  EXPECT_NE(ErrorsIn(play).find(c.says), std::string::npos) << ErrorsIn(play);
  EXPECT_EQ(terminal.output(), "");
  if (!c.options.output_file.empty()) {
    EXPECT_EQ(test::ReadFile(play.path() + "/" + c.options.output_file), "");
  }
  EXPECT_TRUE(terminal_test::SameSettings(terminal.SettingsNow(), terminal.settings_before()));
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, UnplayableTerminal,
    ::testing::Values(
        Unplayable{"ScreenIntoAFile",
                   {"--terminal"},
                   {.output_file = "screen"},
                   "--terminal needs a terminal on standard output"},
        // Without --terminal and without a display the window is tried, which has none either
        // (or is not in the build): the message points to the headless host.
        Unplayable{"ScreenIntoAFileByDefault", {}, {.output_file = "screen"}, "--headless"},
        Unplayable{"Dumb", {"--terminal"}, {.term = "dumb"}, "TERM=dumb"},
        Unplayable{"DumbByDefault", {}, {.term = "dumb"}, "TERM=dumb"},
        Unplayable{"NoTerm", {"--terminal"}, {.term = nullptr}, "TERM is not set"}),
    [](const auto& info) { return std::string(info.param.name); });

// Arrows, function keys and sequences of no key by the thousand at the colour question, the last
// one cut off; the keys after them still answer the questions, and the run ends on the
// missing-lexicon screen.
TEST(TerminalBadInput, AFloodOfEscapeSequencesCutInTheMiddleLosesNoKeyAfterIt) {
  test::TempDir play;
  PtySession terminal(play.path(), {"--terminal", "--data-dir", play.path()});
  auto until = [&](const char* text) {
    return terminal.ReadUntil([&](const std::string& output) { return Shows(output, text); }, 10s);
  };
  ASSERT_TRUE(terminal.ReadUntil(TitleShown, 10s));
  terminal.Type(" ");
  ASSERT_TRUE(until("ENGLISH"));
  terminal.Type("1");
  ASSERT_TRUE(until("COLOR"));
  std::string flood;
  for (int i = 0; i < 3000; ++i) flood += "\x1b[A\x1b[1;5B\x1bOP\x1b[15~\x1b[99;99;9";
  terminal.Type(flood);
  // The key after the flood comes well after its cut end, as a person types it: right after it,
  // it would end the sequence.
  ASSERT_TRUE(terminal.ReadUntilTypedIsTaken(10s));
  terminal.ReadFor(200ms);
  terminal.Type("n");
  ASSERT_TRUE(until("SOUND")) << ErrorsIn(play);
  terminal.Type("n");
  ASSERT_TRUE(until("engl.lex")) << ErrorsIn(play);
  // The missing lexicon rings three bells, the terminal's own.
  EXPECT_EQ(std::count(terminal.output().begin(), terminal.output().end(), '\a'), 3);
  terminal.Type("x");
  EXPECT_EQ(terminal.Wait(5s), 0) << ErrorsIn(play);
  EXPECT_TRUE(terminal_test::SameSettings(terminal.SettingsNow(), terminal.settings_before()));
}

}  // namespace
