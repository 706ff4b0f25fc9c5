// The lexicon checker's findings, one case per trap of the format, with the line numbers the
// game's entries have, and its exit codes: 0 clean, 1 findings, 2 unreadable.
#include "app/lexicon_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// Feeds the lexicon checker files of known bytes and compares its exit code, findings and summary
// with what each case expects. One parameterized body runs the table of cases: it writes the bytes
// to a temporary folder, checks that file and compares the report. Two plain tests stand apart
// from the table, one for paths that cannot be read as a file and one for the lexicons in the test
// data folder.
struct CheckCase {
  // Reaches the output only through PrintTo; the instantiation passes no name generator, so the
  // tests themselves are numbered.
  std::string name;
  // The whole content of the file, line ends included, so a case decides itself whether its last
  // entry is closed by a carriage return and line feed.
  std::string bytes;
  int exit_code;
  std::vector<std::string> findings;  // each found as the start of one finding, in order
  // What follows the path and ": " in the summary, compared to its end, unlike the findings.
  std::string summary_end;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CheckCase; without it a failing case would be shown as a dump of the struct's raw bytes.
void PrintTo(const CheckCase& c, std::ostream* out) {
  *out << c.name;
}

// Ties CheckCase to TEST_P. The plain TESTs below share the word as their suite name but not this
// class, so they have no GetParam; the table's tests run as Cases/Checker.
class Checker : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Checker, FindsWhatWillSurpriseTheAuthor) {
  const CheckCase& param = GetParam();
  test::TempDir dir;
  const std::string path = dir.Write("my.lex", param.bytes);
  app::LexiconReport report = app::CheckLexicon(path);
  EXPECT_EQ(report.exit_code, param.exit_code);
  // Has to end the test on a differing count, since the loop below indexes both vectors with the
  // same i.
  ASSERT_EQ(report.findings.size(), param.findings.size())
      << ::testing::PrintToString(report.findings);
  for (std::size_t i = 0; i < param.findings.size(); ++i) {
    // Searching backwards from position 0 can match only at the start, so the result is 0 for a
    // finding that begins as expected and npos for any other.
    EXPECT_EQ(report.findings[i].rfind(param.findings[i], 0), 0u)
        << report.findings[i] << "\n  should start with: " << param.findings[i];
  }
  EXPECT_EQ(report.summary, path + ": " + param.summary_end);
  EXPECT_EQ(report.summary.find('\n'), std::string::npos);
}

// Limits are tried on both sides: 19 and 20 letters, 271 and 272 entries, 2000 and 2001. At 30 ms
// each, 2000 entries take exactly 60 s and add no finding, while 2001 take 60.03 s, told as 1 min
// 0 s; 32767 counted entries take 983.01 s, or 16 min 23 s. The character 26 is byte 11 because
// two entries of five bytes precede it, and its literal is split before EMU since the E would
// otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Checker,
    ::testing::Values(
        CheckCase{"Clean", "CAT\r\nNEW YORK\r\nDOG\r\n", 0, {}, "3 entries, nothing to report"},
        CheckCase{"CleanWithoutLastLineEnd", "CAT\r\nDOG", 0, {}, "2 entries, nothing to report"},
        CheckCase{"NineteenIsFine",
                  test::LexiconLines(1, "ABCDEFGHIJKLMNOPQRS"),
                  0,
                  {},
                  "1 entry, nothing to report"},
        CheckCase{
            "TrailingEndOfFileHidesNothing", "CAT\r\n\x1A", 0, {}, "1 entry, nothing to report"},
        CheckCase{"LowerCase",
                  "CAT\r\ncat\r\n",
                  1,
                  {"line 2: \"cat\" can never be solved: it holds 'c'"},
                  "2 entries, 1 finding"},
        CheckCase{"Digits",
                  "CAT\r\nDOG\r\nR2D2\r\n",
                  1,
                  {"line 3: \"R2D2\" can never be solved: it holds '2'"},
                  "3 entries, 1 finding"},
        CheckCase{"Punctuation",
                  "SAN-FRANCISCO\r\n",
                  1,
                  {"line 1: \"SAN-FRANCISCO\" can never"},
                  "1 entry, 1 finding"},
        CheckCase{"HighByte",
                  "CAF\xC9\r\n",
                  1,
                  {"line 1: \"CAF\\xC9\" can never be solved: it "
                   "holds code 201"},
                  "1 entry, 1 finding"},
        CheckCase{"LongerThan24",
                  test::LexiconLines(1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                  1,
                  {"line 1: \"ABCDEFGHIJKLMNOPQRSTUVWXYZ\" is 26 characters long: only the "
                   "first 24"},
                  "1 entry, 1 finding"},
        CheckCase{"LongerThan19",
                  "CAT\r\nABCDEFGHIJKLMNOPQRST\r\n",
                  1,
                  {"line 2: \"ABCDEFGHIJKLMNOPQRST\" is 20 characters long: the reward picture"},
                  "2 entries, 1 finding"},
        CheckCase{"UnplayedTailIsNotJudged",
                  test::LexiconLines(1, "ABCDEFGHIJKLMNOPQRSTUVWX1"),
                  1,
                  {"line 1: \"ABCDEFGHIJKLMNOPQRSTUVWX1\" is 25 characters long"},
                  "1 entry, 1 finding"},
        CheckCase{"LoneLineFeeds",
                  "CAT\nDOG\nEMU\n",
                  1,
                  {"line 1: \"CAT\\x0ADOG\\x0AEMU\\x0A\" can never be solved",
                   "line 1: 3 line feed(s) without a carriage return"},
                  "1 entry, 2 findings"},
        CheckCase{"EndOfFileBeforeTheEnd",
                  "CAT\r\nDOG\r\n\x1A"
                  "EMU\r\n",
                  1,
                  {"byte 11 (line 3): a character 26 ends the file here"},
                  "2 entries, 1 finding"},
        CheckCase{
            "EmptyEntry", "CAT\r\n\r\nDOG\r\n", 1, {"line 2: empty entry"}, "3 entries, 1 finding"},
        CheckCase{"SpacesOnly",
                  "CAT\r\n   \r\n",
                  1,
                  {"line 2: \"   \" has no letter"},
                  "2 entries, 1 finding"},
        CheckCase{"EmptyFile", "", 1, {"no entries"}, "0 entries, 1 finding"},
        CheckCase{"Whale271", test::LexiconLines(271), 0, {}, "271 entries, nothing to report"},
        CheckCase{"Whale272",
                  test::LexiconLines(272),
                  1,
                  {"272 entries: beyond 271 the intro's whale"},
                  "272 entries, 1 finding"},
        CheckCase{"IntroOfAMinute",
                  test::LexiconLines(2000),
                  1,
                  {"2000 entries: beyond 271 the intro's whale"},
                  "2000 entries, 1 finding"},
        CheckCase{"IntroOfMoreThanAMinute",
                  test::LexiconLines(2001),
                  1,
                  {"2001 entries: beyond 271 the intro's whale",
                   "2001 entries: the intro shows each for 30 ms, so the first game comes after 1 "
                   "min 0 s of it"},
                  "2001 entries, 2 findings"},
        CheckCase{"Count32768",
                  test::LexiconLines(32768, "A"),
                  1,
                  {"32768 entries: only the first 32767 are counted",
                   "32768 entries: the intro shows each for 30 ms, so the first game comes after "
                   "16 min 23 s of it"},
                  "32768 entries, 2 findings"}));

// Nothing but a regular file is read: a named pipe without a writer is refused at once instead of
// waiting for one, a device too, and a link that leads back to itself says so.
TEST(Checker, AnythingButARegularFileIsUnreadable) {
  test::TempDir dir;
  const std::string fifo = dir.path() + "/fifo.lex", loop = dir.path() + "/loop.lex";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The relative target is resolved from the link's own folder, so the link names itself; creating
  // it does not need the target to exist.
  std::filesystem::create_symlink("loop.lex", loop);
  struct Unreadable {
    std::string path;
    // The reason as it ends the summary, compared whole.
    const char* why;
  };
  // Each element names its type because a bare braced list gives the loop nothing to deduce one
  // from. /dev/zero never comes to an end, so a checker that read it would not return.
  for (const Unreadable& file : {
           Unreadable{dir.path() + "/none.lex", "No such file or directory"},
           Unreadable{dir.path(), "is a folder, not a file"},
           Unreadable{"/dev/zero", "is a device, not a file"},
           Unreadable{fifo, "is a named pipe, not a file"},
           Unreadable{loop, "leads round a loop of symbolic links"},
       }) {
    app::LexiconReport report = app::CheckLexicon(file.path);
    EXPECT_EQ(report.exit_code, 2) << file.path;
    EXPECT_EQ(report.summary, file.path + ": cannot be read: " + file.why);
    // The reason stands in the summary alone; findings are kept for files that were read.
    EXPECT_TRUE(report.findings.empty());
  }
}

TEST(Checker, TheShippedLexiconsAreClean) {
  for (const char* name : {"engl.lex", "indo.lex"}) {
    app::LexiconReport report =
        app::CheckLexicon((std::filesystem::path(ZIRKOPAN_TEST_DATA_DIR) / name).string());
    // Exit code 0 is enough to show there were no findings, as the cases above expect 1 with any
    // finding and an unreadable path gives 2.
    EXPECT_EQ(report.exit_code, 0) << report.summary;
  }
}

}  // namespace
