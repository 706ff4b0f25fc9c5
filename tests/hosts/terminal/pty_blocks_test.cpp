// Which block characters a terminal without images gets around the board's words, as the
// program meets it in a pseudo-terminal: sextants where the environment names a terminal that
// draws them itself or the player asks for them, half blocks elsewhere, and the note after the
// run says which.
#include <gtest/gtest.h>

#include <signal.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "hosts/terminal/pty_session.h"
#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;
using terminal_test::Answers;
using terminal_test::PtySession;

constexpr char kToTheBoard[] = "@0 <SPACE>1NN<SPACE>\n@21000 1\n";
constexpr char kUpperHalfBlock[] = "\u2580";
constexpr char kFirstSextantBytes[] = "\xf0\x9f\xac";  // U+1FB00 to U+1FB3F begin so in UTF-8

struct Terminal {
  const char* name;
  const char* term;
  std::vector<std::pair<std::string, std::string>> environment;
  const char* blocks;  // --blocks; nothing: not given
  bool sextants;
};

void PrintTo(const Terminal& terminal, std::ostream* out) {
  *out << terminal.name;
}

class BlocksOfATerminal : public ::testing::TestWithParam<Terminal> {};

TEST_P(BlocksOfATerminal, AreSextantsWhereItDrawsThemOrThePlayerAsks) {
  const Terminal& t = GetParam();
  test::TempDir play, work;
  play.Write("engl.lex", "CAT\r\n");
  std::vector<std::string> arguments = {"--terminal", "--clock-start", "12:00:00", "--keys",
                                        work.Write("keys", kToTheBoard)};
  if (t.blocks != nullptr) arguments.insert(arguments.end(), {"--blocks", t.blocks});
  PtySession session(play.path(), arguments,
                     {.answers = Answers::kNeither, .term = t.term, .environment = t.environment});
  // The board's frame is drawn around its words: the prompt, then the score boxes' names below.
  ASSERT_TRUE(session.ReadUntil(
      [](const std::string& output) {
        const std::size_t prompt = output.find("pick a letter");
        return prompt != std::string::npos && output.find("average", prompt) != std::string::npos;
      },
      20s));
  session.Signal(SIGTERM);
  EXPECT_EQ(session.Wait(5s), 128 + SIGTERM);
  const std::string& output = session.output();
  EXPECT_EQ(output.find(kFirstSextantBytes) != std::string::npos, t.sextants);
  if (!t.sextants) {
    EXPECT_NE(output.find(kUpperHalfBlock), std::string::npos);
  }
  const std::string err = test::ReadFile(play.path() + "/err");
  EXPECT_NE(err.find(t.sextants ? "over sextants" : "over half blocks"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Environments, BlocksOfATerminal,
    ::testing::Values(
        Terminal{"Xterm", "xterm-256color", {}, nullptr, false},
        Terminal{"Foot", "foot", {}, nullptr, true},
        Terminal{"Kitty", "xterm-kitty", {}, nullptr, true},
        // tmux's server keeps the environment of the terminal it was started in.
        Terminal{"TmuxStartedInKitty", "tmux-256color", {{"KITTY_WINDOW_ID", "1"}}, nullptr, true},
        Terminal{"WezTerm", "xterm-256color", {{"TERM_PROGRAM", "WezTerm"}}, nullptr, true},
        Terminal{"HalfBlocksAskedForInFoot", "foot", {}, "half", false},
        Terminal{"SextantsAskedForInXterm", "xterm-256color", {}, "sextants", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
