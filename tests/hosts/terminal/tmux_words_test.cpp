// The board read as text in tmux, whose terminal shows no images: a game played in a pane of
// 80x25 (and of 80x24) with letters typed as a player types them, and at each moment (the empty
// board, a letter found, a miss, the route map after the word, the next board's score boxes) the
// pane shows every drawn string the headless host reads at the same moment with the same keys at
// its cell, in its colour, and nothing else that reads as text.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/run.h"
#include "hosts/common/frame.h"
#include "hosts/headless/headless.h"
#include "hosts/terminal/terminal_support.h"
#include "pc/cga.h"
#include "pc/cp437.h"
#include "pc/machine.h"
#include "pc/screen_words.h"

namespace {

using terminal_test::PaneCommand;
using terminal_test::Screen;
using terminal_test::ScreenCell;
using terminal_test::Tmux;

constexpr int kColumns = 80;
constexpr uint32_t kClockStartS = 12 * 60 * 60;

// To the board; the digit, which the board passes over, comes when it stands, and from there on
// the pane plays on the wall clock.
constexpr char kToTheBoard[] = "@0 <SPACE>1NN<SPACE>\n@21000 1\n";

// A drawn string as the pane must show it.
struct Piece {
  int row = 0, column = 0;
  std::u32string text;
  int fg = 0;  // kRgb | its colour
};

struct Moment {
  std::vector<Piece> pieces;
  std::string reading;  // the reading, as --words writes it
};

// The colour a piece is drawn in, as the frame shows its pixels.
int ColourOf(const pc::Machine& machine, const pc::Frame& frame, const pc::ScreenWord& word) {
  for (int y = std::max(word.y_px, 0); y < std::min(word.y_px + word.height_px, 200); ++y) {
    for (int x = std::max(word.x_px, 0); x < std::min(word.x_px + word.width_px, 320); ++x) {
      if (pc::CgaPixelOf(machine.b800[pc::CgaByteOffset(x, y)], x) == word.color) {
        return terminal_test::kRgb | static_cast<int>(frame.pixels[y * 320 + x]);
      }
    }
  }
  return -1;
}

// The headless host that reads the screen's words when the clock passes each of the times, as
// its --words captures do.
class WordsReadingHost : public pc::HeadlessHost {
 public:
  WordsReadingHost(pc::HeadlessOptions options, std::vector<uint64_t> times_ms)
      : pc::HeadlessHost(std::move(options)), times_ms_(std::move(times_ms)) {}

  void AdvanceTo(pc::Machine& machine, uint64_t deadline_ms) override {
    while (moments_.size() < times_ms_.size() && times_ms_[moments_.size()] < deadline_ms) {
      moments_.push_back(Read(machine));
    }
    pc::HeadlessHost::AdvanceTo(machine, deadline_ms);
  }
  const std::vector<Moment>& moments() const { return moments_; }

 private:
  static Moment Read(const pc::Machine& machine) {
    Moment moment;
    const pc::ScreenWords words = pc::ReadScreenWords(machine);
    const pc::Frame frame = pc::RenderFrame(machine, true, false);
    for (const pc::ScreenWord& word : words.words) {
      if (word.kind != pc::WordKind::kText) continue;
      Piece piece{word.row, word.column, {}, ColourOf(machine, frame, word)};
      std::string_view text = word.text;
      while (!text.empty()) piece.text += pc::TakeCodePoint(text).value_or(U'?');
      moment.pieces.push_back(piece);
    }
    moment.reading = pc::ReadingText(words);
    return moment;
  }

  std::vector<uint64_t> times_ms_;
  std::vector<Moment> moments_;
};

// The moments of a game in the folder's lexicon, played headless in this process.
std::vector<Moment> HeadlessMoments(const std::string& folder, const std::string& script,
                                    const std::vector<uint64_t>& times_ms) {
  pc::HeadlessOptions options;
  options.keys = test::Keys(script);
  options.max_time_ms = times_ms.back() + 1;
  WordsReadingHost host(std::move(options), times_ms);
  app::RunProgram(host, {folder}, kClockStartS);
  EXPECT_EQ(host.moments().size(), times_ms.size());
  return host.moments();
}

// The reading the program's own --words writes at each time, for the same keys.
std::vector<std::string> WordsOfTheProgram(const std::string& folder, const std::string& script,
                                           const std::vector<uint64_t>& times_ms) {
  test::TempDir work;
  std::string options = "--headless --clock-start 12:00:00 --max-time " +
                        std::to_string(times_ms.back() + 1) + " --keys " +
                        test::ShellQuoted(work.Write("keys", script));
  for (uint64_t ms : times_ms) {
    options += " --words " + std::to_string(ms) + ":" + std::to_string(ms) + ".txt";
  }
  std::string output;
  test::RunBinary(folder, "", options + " --data-dir .", output);
  std::vector<std::string> readings;
  for (uint64_t ms : times_ms) {
    readings.push_back(test::ReadFile(folder + "/" + std::to_string(ms) + ".txt"));
  }
  return readings;
}

// What a cell of the picture may show: nothing, or a block element or sextant.
bool IsPicture(char32_t ch) {
  return ch == U' ' || ch == U'\0' || (ch >= U'\u2580' && ch <= U'\u259F') ||
         (ch >= U'\U0001FB00' && ch <= U'\U0001FB3B');
}

std::string Utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) pc::AppendUtf8(c, out);
  return out;
}

// Whether the pane's rows (the page's, with left_out missing) show the moment: each piece at its
// cell in its colour, and no other cell with anything but picture. Says the first difference.
bool ShowsMoment(const Screen& shown, int rows, std::optional<int> left_out, const Moment& moment,
                 std::string& difference) {
  auto terminal_row = [&](int row) { return left_out && row > *left_out ? row - 1 : row; };
  std::vector<bool> of_a_piece(shown.size(), false);
  for (const Piece& piece : moment.pieces) {
    if (piece.row == left_out) {
      difference = "the row left out holds \"" + Utf8(piece.text) + "\"";
      return false;
    }
    for (std::size_t k = 0; k < piece.text.size(); ++k) {
      const int column = piece.column + static_cast<int>(k);
      const std::size_t at = static_cast<std::size_t>(terminal_row(piece.row) * kColumns + column);
      if (column >= kColumns || at >= shown.size()) break;
      of_a_piece[at] = true;
      const ScreenCell& cell = shown[at];
      const char32_t want = piece.text[k];
      if (cell.ch != want || (want != U' ' && cell.fg != piece.fg)) {
        difference = "\"" + Utf8(piece.text) + "\" at row " + std::to_string(piece.row) +
                     " column " + std::to_string(piece.column) + ": cell " + std::to_string(k) +
                     " shows '" + Utf8(std::u32string(1, cell.ch)) + "' in " +
                     std::to_string(cell.fg) + ", not in " + std::to_string(piece.fg);
        return false;
      }
    }
  }
  for (std::size_t at = 0; at < shown.size() && at < static_cast<std::size_t>(rows * kColumns);
       ++at) {
    if (!of_a_piece[at] && !IsPicture(shown[at].ch)) {
      difference = "'" + Utf8(std::u32string(1, shown[at].ch)) + "' at row " +
                   std::to_string(at / kColumns) + " column " + std::to_string(at % kColumns) +
                   " is no drawn string's";
      return false;
    }
  }
  return true;
}

// At 25 rows the page as it is; at 24, without some row that holds no piece.
bool PaneShows(const Screen& shown, int rows, const Moment& moment, std::string& difference) {
  if (rows >= 25) return ShowsMoment(shown, rows, std::nullopt, moment, difference);
  std::string first;
  for (int left_out = 0; left_out < 25; ++left_out) {
    if (ShowsMoment(shown, rows, left_out, moment, difference)) return true;
    if (first.empty()) first = difference;
  }
  difference = "with no row left out: " + first;
  return false;
}

struct Step {
  const char* name;
  const char* keys;  // typed into the pane; nothing for the first moment
  uint64_t at_ms;    // the headless moment the pane must come to show
};

// CAT, the only word: C found, Q missed, A and T found, and after the route map the next CAT's
// board with the score boxes of one game.
const std::vector<Step> kSteps = {
    {"the empty board", nullptr, 24000},
    {"a found letter", "C", 29000},
    {"a miss", "Q", 34000},
    {"another found letter", "A", 39000},
    {"the route map", "T", 45000},
    {"the next board's score boxes", nullptr, 55000},
};
constexpr char kHeadlessScript[] =
    "@0 <SPACE>1NN<SPACE>\n@21000 1\n@25000 C\n@30000 Q\n@35000 A\n@40000 T\n";

struct Pane {
  const char* name;
  const char* blocks;
  int columns, rows;
};

void PrintTo(const Pane& pane, std::ostream* out) {
  *out << pane.name;
}

// The page of 80 columns as the pane shows it: in a larger pane the 80x25 in its middle, where
// everything around it must be blank; at 24 rows the whole pane.
Screen PageIn(const std::string& capture, const Pane& pane, std::string& difference) {
  const Screen whole = terminal_test::ScreenOfCapture(capture, pane.columns, pane.rows);
  if (pane.rows < 25) return whole;
  const int top = (pane.rows - 25) / 2, left = (pane.columns - kColumns) / 2;
  for (int row = 0; row < pane.rows; ++row) {
    for (int column = 0; column < pane.columns; ++column) {
      const bool in_page =
          row >= top && row < top + 25 && column >= left && column < left + kColumns;
      const char32_t ch = whole[static_cast<std::size_t>(row * pane.columns + column)].ch;
      if (!in_page && ch != U' ' && ch != U'\0') {
        difference = "the pane's row " + std::to_string(row) + " column " + std::to_string(column) +
                     " outside the page is not blank";
        return {};
      }
    }
  }
  return terminal_test::Part(whole, pane.columns, top, left, 25, kColumns);
}

class BoardInTmux : public ::testing::TestWithParam<Pane> {};

TEST_P(BoardInTmux, ShowsTheWordsTheHeadlessHostReadsAtTheirCells) {
  const Pane& pane = GetParam();
  test::TempDir play, work;
  play.Write("engl.lex", "CAT\r\n");
  std::vector<uint64_t> times_ms;
  for (const Step& step : kSteps) times_ms.push_back(step.at_ms);
  const std::vector<Moment> moments = HeadlessMoments(play.path(), kHeadlessScript, times_ms);
  ASSERT_EQ(moments.size(), kSteps.size());
  // What is compared is what --words reads, piece by piece.
  const std::vector<std::string> readings =
      WordsOfTheProgram(play.path(), kHeadlessScript, times_ms);
  for (std::size_t i = 0; i < kSteps.size(); ++i) {
    EXPECT_EQ(moments[i].reading, readings[i]) << kSteps[i].name;
    EXPECT_FALSE(moments[i].pieces.empty()) << kSteps[i].name;
  }

  Tmux tmux(PaneCommand(play.path(), std::string("--terminal --clock-start 12:00:00 --blocks ") +
                                         pane.blocks + " --keys " +
                                         test::ShellQuoted(work.Write("keys", kToTheBoard))),
            pane.columns, pane.rows);
  for (std::size_t i = 0; i < kSteps.size(); ++i) {
    const Step& step = kSteps[i];
    SCOPED_TRACE(step.name);
    if (step.keys != nullptr) tmux.SendKeys(step.keys);
    std::string difference;
    EXPECT_TRUE(tmux.WaitFor(
        [&](const std::string& capture) {
          const Screen page = PageIn(capture, pane, difference);
          return !page.empty() && PaneShows(page, std::min(pane.rows, 25), moments[i], difference);
        },
        std::chrono::seconds{20}))
        << difference << "\n"
        << moments[i].reading;
  }
  const std::string err = test::ReadFile(play.path() + "/err");
  EXPECT_EQ(err, "") << "nothing said while the game runs";
}

INSTANTIATE_TEST_SUITE_P(Panes, BoardInTmux,
                         ::testing::Values(Pane{"HalfBlocks", "half", 80, 25},
                                           Pane{"Sextants", "sextants", 80, 25},
                                           Pane{"EightyByTwentyFour", "half", 80, 24},
                                           Pane{"LargerPane", "sextants", 100, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
