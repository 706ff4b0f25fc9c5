// The text page in tmux panes of other sizes than 80x25, read back cell by cell and compared with
// the headless host's pages: centred on black in a larger pane, in the CGA's own colours where
// the terminal announces 24-bit colour; at 80x24 without one of two equal blank rows; in a smaller
// pane a note that says how to get room, and Ctrl-C or Esc to leave.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_support.h"

namespace {

using terminal_test::HeadlessScreens;
using terminal_test::PaneCommand;
using terminal_test::Screen;
using terminal_test::ScreenCell;
using terminal_test::Tmux;

constexpr int kColumns = 80;
constexpr int kRows = 25;

std::string FileIn(const test::TempDir& folder, const std::string& name) {
  return test::ReadFile(folder.path() + "/" + name);
}

int ExitCode(Tmux& tmux, const test::TempDir& folder) {
  tmux.WaitFor([&](const std::string&) { return !FileIn(folder, "rc").empty(); });
  std::string rc = FileIn(folder, "rc");
  return rc.empty() ? -1 : std::stoi(rc);
}

bool Blank(const ScreenCell& cell) {
  return cell.ch == U' ' || cell.ch == U'\0' || cell.ch == U'\u00a0';
}

// The page without one row that changes nothing it shows: a blank row the same as the one above
// it. Each such row left out, for the pane to show one of.
std::vector<Screen> ShortPages(const Screen& page) {
  std::vector<Screen> pages;
  for (int row = 1; row < kRows; ++row) {
    bool same_blank = true;
    for (int column = 0; column < kColumns && same_blank; ++column) {
      const ScreenCell& cell = page[static_cast<std::size_t>(row * kColumns + column)];
      const ScreenCell& above = page[static_cast<std::size_t>((row - 1) * kColumns + column)];
      same_blank = Blank(cell) && cell == above;
    }
    if (same_blank) pages.push_back(terminal_test::WithoutRow(page, row));
  }
  return pages;
}

struct Step {
  const char* name;
  const char* keys;    // typed into the pane; nothing for the first screen
  std::string script;  // the headless keys up to this screen
  std::vector<std::string> times;
};

// 80x24 is what most terminals open at, and what tmux leaves of an 80x25 window: every text
// screen of the game has two equal blank rows, and shows whole without one of them.
TEST(TerminalRoom, AtEightyByTwentyFourEachTextScreenShowsWithoutOneOfTwoEqualBlankRows) {
  test::TempDir play;
  play.Write("engl.lex", "CAT\r\n");
  const std::vector<Step> steps = {
      {"title", nullptr, "@100000 <SPACE>\n", {"1000"}},
      {"language question",
       "Space",
       "@0 <SPACE>\n@100000 1\n",
       {"20000", "20100", "20200", "20300"}},
      {"colour question", "1", "@0 <SPACE>\n@1000 1\n@100000 N\n", {"50000"}},
      {"sound question", "n", "@0 <SPACE>\n@1000 1\n@10000 N\n@100000 N\n", {"50000"}},
      {"instructions",
       "n",
       "@0 <SPACE>\n@1000 1\n@10000 N\n@20000 N\n@100000 <SPACE>\n",
       {"50000"}},
  };
  Tmux tmux(PaneCommand(play.path(), "--terminal"), kColumns, kRows - 1);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.keys != nullptr) tmux.SendKeys(step.keys);
    std::vector<Screen> expected;
    for (const Screen& page : HeadlessScreens(play.path(), step.script, step.times)) {
      for (Screen& short_page : ShortPages(page)) expected.push_back(short_page);
    }
    ASSERT_FALSE(expected.empty());
    Screen last;
    EXPECT_TRUE(tmux.WaitForScreen(expected, last))
        << terminal_test::Differences(last, expected.front());
  }
}

struct Leave {
  const char* name;
  const char* key;  // tmux's name
  int exit_code;
};

void PrintTo(const Leave& leave, std::ostream* out) {
  *out << leave.name;
}

class TerminalTooSmall : public ::testing::TestWithParam<Leave> {};

// Started in too small a pane: the note says what is needed and how to get it (inside tmux, that
// its status line takes a row), and Ctrl-C or Esc leave with the terminal given back.
TEST_P(TerminalTooSmall, SaysHowToGetRoomAndLetsThePlayerLeave) {
  test::TempDir play;
  Tmux tmux(PaneCommand(play.path(), "--terminal"), 40, 12);
  EXPECT_TRUE(tmux.WaitFor([](const std::string& capture) {
    std::string words;  // the note's lines joined, as it is wrapped to the pane's width
    for (char c : capture) words += c == '\n' ? ' ' : c;
    return words.find("needs a terminal of 80x25") != std::string::npos &&
           words.find("40x12") != std::string::npos &&
           words.find("Esc or Ctrl-C to leave") != std::string::npos &&
           words.find("status line takes a row") != std::string::npos;
  })) << tmux.Capture();
  tmux.SendKeys(GetParam().key);
  EXPECT_EQ(ExitCode(tmux, play), GetParam().exit_code) << FileIn(play, "err");
  EXPECT_EQ(FileIn(play, "stty-after"), FileIn(play, "stty-before"));
  const terminal_test::LeftShowing left = terminal_test::LeftShowingIn(tmux);
  EXPECT_EQ(left, terminal_test::LeftShowing{});
}

INSTANTIATE_TEST_SUITE_P(Keys, TerminalTooSmall,
                         ::testing::Values(Leave{"CtrlC", "C-c", 130}, Leave{"Esc", "Escape", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Colours {
  const char* name;
  const char* colorterm;  // nothing: unset
  bool in_rgb;
};

void PrintTo(const Colours& colours, std::ostream* out) {
  *out << colours.name;
}

class TerminalLargerThanThePage : public ::testing::TestWithParam<Colours> {};

// In a pane of 100x30 the title stands in the middle, every cell around it black as a monitor's
// border; with COLORTERM=truecolor each cell has the CGA's exact colours.
TEST_P(TerminalLargerThanThePage, CentresThePageOnBlack) {
  const Colours& colours = GetParam();
  constexpr int kPaneColumns = 100, kPaneRows = 30;
  constexpr int kTop = (kPaneRows - kRows) / 2, kLeft = (kPaneColumns - kColumns) / 2;
  test::TempDir play;
  const std::string environment =
      colours.colorterm ? std::string("COLORTERM=") + colours.colorterm + " " : "";
  Tmux tmux(
      "env " + environment + "sh -c " + test::ShellQuoted(PaneCommand(play.path(), "--terminal")),
      kPaneColumns, kPaneRows);
  const std::vector<Screen> expected =
      HeadlessScreens(play.path(), "@100000 <SPACE>\n", {"1000"}, 200'000, colours.in_rgb);
  const int black = colours.in_rgb ? terminal_test::kRgb : 0;
  Screen shown;
  bool placed = tmux.WaitFor([&](const std::string&) {
    shown = tmux.Shown();
    return terminal_test::Part(shown, kPaneColumns, kTop, kLeft, kRows, kColumns) == expected[0];
  });
  EXPECT_TRUE(placed) << terminal_test::Differences(
      terminal_test::Part(shown, kPaneColumns, kTop, kLeft, kRows, kColumns), expected[0]);
  int not_black = 0;
  for (int row = 0; row < kPaneRows; ++row) {
    for (int column = 0; column < kPaneColumns; ++column) {
      bool in_page =
          row >= kTop && row < kTop + kRows && column >= kLeft && column < kLeft + kColumns;
      const ScreenCell& cell = shown[static_cast<std::size_t>(row * kPaneColumns + column)];
      if (!in_page && (cell.bg != black || !Blank(cell))) ++not_black;
    }
  }
  EXPECT_EQ(not_black, 0) << "cells around the page that are not black";
}

INSTANTIATE_TEST_SUITE_P(Colours, TerminalLargerThanThePage,
                         ::testing::Values(Colours{"SixteenColours", nullptr, false},
                                           Colours{"TrueColour", "truecolor", true},
                                           Colours{"TwentyFourBit", "24bit", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
