// Bad lexicons: the game reads them as the format says and never crashes or hangs. Empty and
// binary files, NUL and high bytes, one huge line, 40000 entries, a folder in the file's place,
// a file far too large, and the file changed or removed while the game runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/run.h"
#include "game/state.h"
#include "hosts/headless/headless.h"
#include "pc/machine.h"
#include "support/test_support.h"

namespace {

constexpr char kToBoard[] = "@0 <SPACE>1NN<SPACE>";

class BadLexicon : public ::testing::Test {
 protected:
  std::string Lexicon() const { return dir_.path() + "/engl.lex"; }

  app::RunOutcome Run(const std::string& script, std::optional<uint64_t> max_time_ms = {},
                      uint64_t meddle_at_ms = 0, std::function<void()> meddle = nullptr) {
    pc::HeadlessOptions options;
    options.keys = test::Keys(script);
    options.max_time_ms = max_time_ms;
    host_ =
        std::make_unique<test::MeddlingHost>(std::move(options), meddle_at_ms, std::move(meddle));
    return app::RunProgram(*host_, {dir_.path()}, 12 * 3600);
  }

  test::TempDir dir_;
  std::unique_ptr<test::MeddlingHost> host_;
};

struct ContentCase {
  std::string name;
  std::string bytes;
  int16_t size;
};

void PrintTo(const ContentCase& c, std::ostream* out) {
  *out << c.name;
}

class BadContent : public BadLexicon, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(BadContent, IsReadAsTheFormatSaysAndPlaysToTheEnd) {
  dir_.Write("engl.lex", GetParam().bytes);
  // Letters and ESC: the first game gets its keys, then the run ends by ESC.
  app::RunOutcome outcome = Run(std::string(kToBoard) + "QAZ<ESC>");
  EXPECT_EQ(outcome.exit_code, 0) << outcome.message;
  EXPECT_EQ(LexiconSize, GetParam().size);
  EXPECT_LE(SecretWord.size(), 24u);
  // No letters: every word is lost at the timer until too many losses end the run.
  outcome = Run(kToBoard);
  EXPECT_EQ(outcome.exit_code, 0) << outcome.message;
  EXPECT_GE(GamesPlayed, 66);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadContent,
    ::testing::Values(ContentCase{"Empty", "", 0},
                      ContentCase{"Binary", test::NoiseBytes(20000),
                                  test::LexiconEntries(test::NoiseBytes(20000))},
                      ContentCase{"NulBytes", std::string("\0\0\0\r\nC\0T\r\n\0", 11), 3},
                      ContentCase{"HighBytes", "\xC9T\xC9\r\n\xFF\xFE\x80\r\n", 2},
                      ContentCase{"OneHugeLine", std::string(2000000, 'A'), 1},
                      ContentCase{"FortyThousandEntries", test::LexiconLines(40000), 32767}));

TEST_F(BadLexicon, OneHugeLinePlaysItsFirst24Characters) {
  dir_.Write("engl.lex", std::string(2000000, 'A') + "\r\n");
  ASSERT_EQ(Run(std::string(kToBoard) + "A<ESC>").exit_code, 0);
  EXPECT_EQ(GamesPlayed, 1);
  EXPECT_EQ(TotalScore, 24 * 5 + 24 * 5);
  EXPECT_EQ(SecretWord, std::string(24, 'A'));
}

TEST_F(BadLexicon, AFolderInItsPlaceGivesTheMissingFileScreen) {
  std::filesystem::create_directory(Lexicon());
  app::RunOutcome outcome = Run(kToBoard);
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(pc::TheMachine().mode, pc::VideoMode::kText80);
  EXPECT_EQ(test::TextRow(1).substr(0, 31), "FILE \"engl.lex\" cannot be found");
  EXPECT_EQ(test::AttrAt(1, 1), 0x68);
}

// A file of a gigabyte (sparse, so it costs no disk) is read only as far as a lexicon can go.
TEST_F(BadLexicon, AFileFarTooLargeIsRefusedBeforeAnyGraphics) {
  dir_.Write("engl.lex", "");
  std::filesystem::resize_file(Lexicon(), 1u << 30);
  app::RunOutcome outcome = Run(kToBoard);
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_NE(outcome.message.find(Lexicon()), std::string::npos) << outcome.message;
  EXPECT_NE(outcome.message.find("16 MiB"), std::string::npos) << outcome.message;
  EXPECT_EQ(pc::TheMachine().mode, pc::VideoMode::kText80);
  EXPECT_EQ(test::TextRow(1).find("FILE"), std::string::npos) << "not the missing-file screen";
}

TEST_F(BadLexicon, AFileJustOver16MiBIsRefusedAndOneJustUnderIsPlayed) {
  dir_.Write("engl.lex", std::string((16u << 20) + 1, 'A'));
  EXPECT_EQ(Run(kToBoard).exit_code, 1);
  dir_.Write("engl.lex", std::string(16u << 20, 'A'));
  EXPECT_EQ(Run(std::string(kToBoard) + "<ESC>").exit_code, 0);
  EXPECT_EQ(LexiconSize, 1);
}

TEST_F(BadLexicon, RemovedWhileTheGameRunsEndsWithAMessageNamingTheFile) {
  dir_.Write("engl.lex", "CAT\r\nDOG\r\n");
  // Removed during the first game: the next word's rewind fails.
  app::RunOutcome outcome =
      Run(kToBoard, std::nullopt, 20000, [&] { std::filesystem::remove(Lexicon()); });
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_NE(outcome.message.find(Lexicon()), std::string::npos) << outcome.message;
  EXPECT_EQ(GamesPlayed, 1) << "the first game was lost, the second could not begin";
}

TEST_F(BadLexicon, ReplacedByAFolderWhileTheGameRunsEndsWithAMessage) {
  dir_.Write("engl.lex", "CAT\r\n");
  app::RunOutcome outcome = Run(kToBoard, std::nullopt, 20000, [&] {
    std::filesystem::remove(Lexicon());
    std::filesystem::create_directory(Lexicon());
  });
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_NE(outcome.message.find(Lexicon()), std::string::npos) << outcome.message;
}

TEST_F(BadLexicon, ShortenedWhileTheGameRunsGivesEmptyWordsBeyondItsEnd) {
  // Counted with 40 entries; cut to one. A draw beyond the end reads an empty word, as the
  // console's reader gives at the end of a file; the run goes on to its end.
  dir_.Write("engl.lex", test::LexiconLines(40));
  app::RunOutcome outcome =
      Run(kToBoard, std::nullopt, 20000, [&] { dir_.Write("engl.lex", "DOG\r\n"); });
  EXPECT_EQ(outcome.exit_code, 0) << outcome.message;
  EXPECT_EQ(LexiconSize, 40);
  EXPECT_EQ(GamesPlayed, 66);
  EXPECT_TRUE(SecretWord == "DOG" || SecretWord.empty()) << SecretWord;
}

}  // namespace
