// Keys as a terminal sends them, typed into a pseudo-terminal the test plays: Alt with a key
// (Esc and the key in one read) is no key, and the terminal's replies to the start-up questions
// are no keys however late they come. The language question shows which key the game took: its
// answer names the language of the colour question.
#include <gtest/gtest.h>

#include <string>

#include "hosts/terminal/pty_session.h"
#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;
using terminal_test::Answers;
using terminal_test::PtySession;

bool Shows(const std::string& output, const char* text) {
  return output.find(text) != std::string::npos;
}

bool TitleShown(const std::string& output) {
  return Shows(output, "\xe2\x96\x88\xe2\x96\x88");
}

// The colour question in English or in Indonesian, whichever came.
bool ColourQuestionShown(const std::string& output) {
  return Shows(output, "COLOR") || Shows(output, "Berwarna");
}

TEST(TerminalKeysInAPty, AltWithADigitDoesNotAnswerTheLanguageQuestion) {
  test::TempDir play;
  PtySession terminal(play.path(), {"--terminal", "--data-dir", play.path()});
  ASSERT_TRUE(terminal.ReadUntil(TitleShown, 10s));
  terminal.Type(" ");
  ASSERT_TRUE(terminal.ReadUntil([](const std::string& o) { return Shows(o, "ENGLISH"); }, 10s));
  terminal.Type(
      "\x1b"
      "2");  // Alt+2, as a terminal sends it: Esc and the key at once
  ASSERT_TRUE(terminal.ReadUntilTypedIsTaken(10s));
  terminal.Type("1");
  ASSERT_TRUE(terminal.ReadUntil(ColourQuestionShown, 10s));
  EXPECT_TRUE(Shows(terminal.output(), "COLOR")) << "Alt+2 answered the question";
}

// A kitty terminal that answers after the program has stopped waiting (over a slow link): its
// reply, "ESC _ G i=31;OK ESC \" and the device attributes, comes while the title waits for a
// key. It neither passes the title nor answers the language question with the 1 it holds.
TEST(TerminalKeysInAPty, RepliesThatComeLateAreNoKeys) {
  test::TempDir play;
  PtySession terminal(play.path(), {"--terminal", "--data-dir", play.path()},
                      {.answers = Answers::kKitty, .answers_when_told = true});
  ASSERT_TRUE(terminal.ReadUntil(TitleShown, 10s));
  terminal.AnswerNow();
  ASSERT_TRUE(terminal.ReadUntilTypedIsTaken(10s));
  terminal.Type(" ");
  ASSERT_TRUE(terminal.ReadUntil([](const std::string& o) { return Shows(o, "ENGLISH"); }, 10s));
  terminal.Type("2");
  ASSERT_TRUE(terminal.ReadUntil(ColourQuestionShown, 10s));
  EXPECT_TRUE(Shows(terminal.output(), "Berwarna")) << "the reply answered the question";
}

}  // namespace
