// Suspending the game and going on, in a pseudo-terminal the test plays as a job-control shell:
// Ctrl-Z typed or SIGTSTP from elsewhere stop it with the terminal given back; a SIGSTOP, which it
// cannot see coming, leaves the terminal to the shell, which puts its own settings back. On
// SIGCONT (the shell's fg) the game takes raw mode back, draws its screen again, and takes a
// single key as a key.
#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>

#include <ostream>
#include <string>

#include "hosts/terminal/pty_session.h"
#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;
using terminal_test::PtySession;

bool TitleShown(const std::string& output) {
  return output.find("\xe2\x96\x88\xe2\x96\x88") != std::string::npos;
}

enum class StopBy { kCtrlZ, kSigtstp, kSigstop };

struct Suspension {
  const char* name;
  StopBy by;
};

void PrintTo(const Suspension& s, std::ostream* out) {
  *out << s.name;
}

class Suspended : public ::testing::TestWithParam<Suspension> {};

bool Raw(const termios& settings) {
  return (settings.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

TEST_P(Suspended, GivesTheTerminalBackAndTakesItAgainOnFg) {
  const Suspension& s = GetParam();
  test::TempDir play;
  PtySession terminal(play.path(), {"--terminal", "--data-dir", play.path()});
  ASSERT_TRUE(terminal.ReadUntil(TitleShown, 10s));
  ASSERT_TRUE(Raw(terminal.SettingsNow()));
  std::size_t mark = terminal.output().size();
  switch (s.by) {
    case StopBy::kCtrlZ:
      terminal.Type("\x1a");
      break;
    case StopBy::kSigtstp:
      terminal.Signal(SIGTSTP);
      break;
    case StopBy::kSigstop:
      terminal.Signal(SIGSTOP);
      break;
  }
  ASSERT_TRUE(terminal.ReadUntilStopped(10s));
  if (s.by == StopBy::kSigstop) {
    terminal.SetSettings(terminal.settings_before());  // as the shell does at a job's stop
  } else {
    // Given back before it stopped: the shell's settings and screen, the cursor shown.
    EXPECT_TRUE(terminal_test::SameSettings(terminal.SettingsNow(), terminal.settings_before()));
    const std::string given_back = terminal.output().substr(mark);
    EXPECT_NE(given_back.find("\x1b[?1049l"), std::string::npos);
    EXPECT_NE(given_back.find("\x1b[?25h"), std::string::npos);
  }
  mark = terminal.output().size();
  terminal.Signal(SIGCONT);
  EXPECT_TRUE(terminal.ReadUntil(
      [&](const std::string& output) { return TitleShown(output.substr(mark)); }, 10s))
      << "the title drawn again";
  EXPECT_NE(terminal.output().find("\x1b[?1049h", mark), std::string::npos);
  EXPECT_TRUE(Raw(terminal.SettingsNow()));
  // A key alone, with no Enter after it, passes the title: the terminal is raw again.
  terminal.Type(" ");
  EXPECT_TRUE(terminal.ReadUntil(
      [](const std::string& output) { return output.find("ENGLISH") != std::string::npos; }, 10s));
  terminal.Signal(SIGTERM);
  EXPECT_EQ(terminal.Wait(5s), 128 + SIGTERM) << test::ReadFile(play.path() + "/err");
  EXPECT_TRUE(terminal_test::SameSettings(terminal.SettingsNow(), terminal.settings_before()));
}

INSTANTIATE_TEST_SUITE_P(Ways, Suspended,
                         ::testing::Values(Suspension{"CtrlZ", StopBy::kCtrlZ},
                                           Suspension{"Sigtstp", StopBy::kSigtstp},
                                           Suspension{"Sigstop", StopBy::kSigstop}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
