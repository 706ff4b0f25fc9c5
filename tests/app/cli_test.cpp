// The headless command line as other checks rely on it, by running the real program in a
// folder of its own: key script errors, the exit codes, the text and cell dumps, the speaker
// log, screenshots and the lexicon checker.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// Reads with getline, so a newline at the end of the text adds no empty last element and an empty
// text gives no lines. A dump of 25 rows, each ended by a newline, therefore counts as 25.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Code points of UTF-8 text.
std::size_t CodePoints(const std::string& text) {
  std::size_t count = 0;
  // Continuation bytes have the form 10xxxxxx and are skipped, so each character counts once by
  // its first byte: "■" is the three bytes E2 96 A0 and adds 1. The count holds only for
  // well-formed UTF-8.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

// Each test gets its own fixture and so its own folder. Headless writes the key script and calls
// Zirkopan, which runs the program there and refreshes out_ and err_. Those two hold the latest
// run only, so they must be checked before the next one.
class Cli : public ::testing::Test {
 protected:
  Cli() {
    // With one word in each lexicon the draw has a single outcome, so scripts can type CAT
    // whatever the clock start.
    dir_.Write("engl.lex", "CAT\r\n");
    dir_.Write("indo.lex", "KUCING\r\n");
  }

  // Runs the program with args inside the folder, settings (env) before it; returns its exit
  // code.
  int Zirkopan(const std::string& args, const std::string& settings = "") {
    // Both streams are redirected to files inside the folder, so what the helper hands back here
    // is not looked at. The arguments pass through a shell, so names with special characters need
    // quoting by the caller.
    std::string unredirected;
    const int exit_code =
        test::RunBinary(dir_.path(), settings, args + " >out.txt 2>err.txt", unredirected);
    out_ = test::ReadFile(Path("out.txt"));
    err_ = test::ReadFile(Path("err.txt"));
    return exit_code;
  }

  // The script replaces keys.txt on every call, but files written by an earlier run stay. A test
  // that checks for a missing output has to remove it first.
  int Headless(const std::string& script, const std::string& more = "") {
    dir_.Write("keys.txt", script);
    return Zirkopan("--headless --data-dir . --keys keys.txt " + more);
  }

  // The test process does not work inside the folder, so names the program takes as relative must
  // be joined to it here.
  std::string Path(const std::string& name) const {
    return (std::filesystem::path(dir_.path()) / name).string();
  }

  test::TempDir dir_;
  std::string out_, err_;
};

// Holds no letters to guess and no ESC, so a run with it goes on until the lost words end it or a
// time limit stops it. The second N answers the sound question: a script that stops after 1N is
// left waiting there.
constexpr char kToBoard[] = "@0 <SPACE>1NN<SPACE>\n";

TEST_F(Cli, AMalformedScriptLineIsReportedWithItsNumberAndNothingRuns) {
  EXPECT_EQ(Headless("# a comment\n@0 <SPACE>\n+10 <BOGUS>\n", "--speaker-log log.txt"), 2);
  EXPECT_NE(err_.find("line 3"), std::string::npos) << err_;
  EXPECT_FALSE(std::filesystem::exists(Path("log.txt"))) << "nothing was run";
  EXPECT_EQ(Headless("@0 <SPACE>\nsoon 1\n"), 2);
  EXPECT_NE(err_.find("line 2"), std::string::npos) << err_;
}

TEST_F(Cli, AScriptUsedUpWhileTheGameWaitsEndsWithCode3) {
  EXPECT_EQ(Headless(""), 3);
  EXPECT_FALSE(err_.empty());
  EXPECT_EQ(Headless("@0 <SPACE>1N\n"), 3) << "waits at the sound question";
}

TEST_F(Cli, MaxTimeEndsWithCode124) {
  // At 20000 ms the game is on its board, where there are no text cells to dump, so the text
  // capture is one fixed line. The end capture is still written when the time limit stops the run.
  EXPECT_EQ(Headless(kToBoard, "--max-time 20000 --text end:t.txt"), 124);
  EXPECT_FALSE(err_.empty());
  EXPECT_EQ(test::ReadFile(Path("t.txt")), "graphics mode\n");
}

TEST_F(Cli, TheGamesEndingsExitWithZero) {
  // One ending has the word guessed and then ESC; the other sends no further keys and lets the
  // timer take every word.
  EXPECT_EQ(Headless("@0 <SPACE>1NN<SPACE>CAT<ESC>\n"), 0);
  EXPECT_EQ(Headless(kToBoard), 0) << "66 words lost at the timer";
}

TEST_F(Cli, TextDumpIs25LinesOf80Characters) {
  ASSERT_EQ(Headless(kToBoard, "--text end:end.txt --text 50:title.txt"), 0);
  std::vector<std::string> lines = SplitLines(test::ReadFile(Path("end.txt")));
  ASSERT_EQ(lines.size(), 25u);
  for (const std::string& line : lines) EXPECT_EQ(CodePoints(line), 80u) << line;
  // The offsets are bytes and match screen columns only while everything before them on the row is
  // one byte wide. Index 13 is row 14 and offset 10 is column 11.
  EXPECT_EQ(lines[13].substr(10, 12), "SCORE      0");
  EXPECT_EQ(lines[13].substr(34, 9), "GAMES  66");
  EXPECT_EQ(lines[13].substr(57, 12), "AVERAGE    0");
  std::vector<std::string> title = SplitLines(test::ReadFile(Path("title.txt")));
  ASSERT_EQ(title.size(), 25u);
  EXPECT_NE(title[12].find("■"), std::string::npos) << "code FE hex as UTF-8";
  // At the end of a script used up at the title's key, both prompts stand on row 25.
  ASSERT_EQ(Headless("", "--text end:wait.txt"), 3);
  std::vector<std::string> waiting = SplitLines(test::ReadFile(Path("wait.txt")));
  ASSERT_EQ(waiting.size(), 25u);
  EXPECT_EQ(waiting[24].substr(8, 16), "press any key...");
  EXPECT_EQ(waiting[24].substr(44, 25), "tekan sembarang tombol...");
}

TEST_F(Cli, CellsDumpIsTheTextPagesFourThousandBytes) {
  ASSERT_EQ(Headless(kToBoard, "--cells end:cells.bin"), 0);
  std::string cells = test::ReadFile(Path("cells.bin"));
  ASSERT_EQ(cells.size(), 4000u);
  // Two bytes a cell, character first and attribute second: row 14, column 29 starts at (13 * 80 +
  // 28) * 2 = 2136.
  const std::size_t column_29 = (13 * 80 + 28) * 2;
  EXPECT_EQ(cells[column_29], ' ');
  // Attribute 11 hex has the same colour for foreground and background.
  EXPECT_EQ(static_cast<uint8_t>(cells[column_29 + 1]), 0x11);
  // The S of SCORE, at row 14, column 11. The second byte is its attribute, 20 hex, and not a
  // space; the explicit length 2 takes both bytes.
  EXPECT_EQ(cells.substr((13 * 80 + 10) * 2, 2), std::string("S\x20", 2));
}

TEST_F(Cli, SpeakerLogHasOneLinePerCall) {
  ASSERT_EQ(Headless("@0 <SPACE>1NN<SPACE><ESC>\n", "--speaker-log log.txt"), 0);
  std::vector<std::string> lines = SplitLines(test::ReadFile(Path("log.txt")));
  // Guards the fixed indexes below, which would otherwise read past the end of a short log.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "0 sound 1000");
  EXPECT_EQ(lines[1], "100 nosound");
  EXPECT_EQ(lines[2], "100 sound 100");
  for (const std::string& line : lines) {
    std::istringstream in(line);
    uint64_t ms = 0;
    std::string what;
    in >> ms >> what;
    // A line without a leading number also fails here: the failed read of the time stops the next
    // one, and the word stays empty.
    EXPECT_TRUE(what == "nosound" || what == "sound") << line;
    if (what == "sound") {
      int hz = 0;
      EXPECT_TRUE(static_cast<bool>(in >> hz)) << line;
    }
  }
}

TEST_F(Cli, ScreenshotsArePngsOfTheModesSize) {
  ASSERT_EQ(Headless(kToBoard, "--screenshot 50:title.png --screenshot 20000:board.png"), 0);
  for (const auto& [name, width, height] :
       {std::tuple{"title.png", 640, 400}, std::tuple{"board.png", 320, 200}}) {
    std::string png = test::ReadFile(Path(name));
    // A PNG starts with 8 signature bytes, then the length and type of the first chunk (4 bytes
    // each), then width at 16 and height at 20, so 24 bytes are enough to read both.
    ASSERT_GE(png.size(), 24u) << name;
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // PNG numbers are big-endian. A width of 640 is stored as 00 00 02 80, giving 2 * 256 + 128.
    // The casts matter where char is signed: 80 hex would otherwise become negative and set all
    // the higher bits.
    auto number = [&](std::size_t at) {
      return (static_cast<uint8_t>(png[at]) << 24) | (static_cast<uint8_t>(png[at + 1]) << 16) |
             (static_cast<uint8_t>(png[at + 2]) << 8) | static_cast<uint8_t>(png[at + 3]);
    };
    EXPECT_EQ(number(16), width) << name;
    EXPECT_EQ(number(20), height) << name;
  }
}

TEST_F(Cli, ClockStartSeedsTheDrawAndBadOptionsExitWith2) {
  // Code 2 covers a value out of range, a value of the wrong kind and an unknown option alike.
  EXPECT_EQ(Headless(kToBoard, "--clock-start 25:00:00"), 2);
  EXPECT_EQ(Headless(kToBoard, "--max-time soon"), 2);
  EXPECT_EQ(Zirkopan("--no-such-option"), 2);
  EXPECT_EQ(Headless("@0 <SPACE>1NN<SPACE><ESC>\n", "--clock-start 08:30:00"), 0);
}

TEST_F(Cli, OptionValuesMayBeJoinedWithAnEqualsSign) {
  EXPECT_EQ(Headless("@0 <SPACE>1NN<SPACE><ESC>\n", "--text=end:a.txt --clock-start=08:30:00"), 0);
  // The 25 lines also show that after ESC the machine is back in text mode; a capture on the board
  // would give a single line.
  EXPECT_EQ(SplitLines(test::ReadFile(Path("a.txt"))).size(), 25u) << "the title screen";
  // The joined form is refused for an option that is a plain switch, and an empty value after the
  // sign counts as a missing one.
  EXPECT_EQ(Zirkopan("--headless=yes"), 2);
  EXPECT_NE(err_.find("takes no value"), std::string::npos) << err_;
  EXPECT_EQ(Zirkopan("--scaler=bilinear"), 2);
  EXPECT_NE(err_.find("nearest, sharp or integer"), std::string::npos) << err_;
  EXPECT_EQ(Zirkopan("--record="), 2);
}

// A recorded script keeps its clock start in a comment; the replay draws the same word from it
// unless --clock-start says otherwise.
TEST_F(Cli, ARecordedClockStartIsHonouredUnlessOneIsGiven) {
  // Replaces the one-word lexicon, with which every clock start would draw the same word. The
  // seven words have 2 to 8 letters, no two the same length, and no letter is guessed before the
  // picture is taken.
  dir_.Write("engl.lex", "OX\r\nCAT\r\nMULE\r\nHORSE\r\nJACKAL\r\nLEOPARD\r\nELEPHANT\r\n");
  auto board_after = [&](const std::string& script, const std::string& more) {
    // The picture at 21000 ms comes before the ESC at 30000. Each run writes the same board.png,
    // so its bytes are read back at once.
    EXPECT_EQ(Headless(script, "--screenshot 21000:board.png " + more), 0) << err_;
    return test::ReadFile(Path("board.png"));
  };
  const std::string keys = "@0 <SPACE>1NN<SPACE>\n@30000 <ESC>\n";
  std::string at_nine = board_after(keys, "--clock-start 09:00:07");
  std::string recorded = board_after("# --clock-start 09:00:07\n" + keys, "");
  std::string at_noon = board_after(keys, "");
  // If both clock starts drew the same word, the comparisons below would prove nothing, so the
  // test stops here. Comparing inside ASSERT_TRUE keeps the PNG bytes out of a failure message.
  ASSERT_TRUE(at_nine != at_noon) << "another clock start draws another word";
  EXPECT_TRUE(recorded == at_nine);
  // The script says nine and the option says noon, and noon must win. It equals at_noon, which was
  // run with no clock start at all, so noon is also the default.
  EXPECT_TRUE(board_after("# --clock-start 09:00:07\n" + keys, "--clock-start 12:00:00") ==
              at_noon);
}

TEST_F(Cli, VersionAndHelp) {
  EXPECT_EQ(Zirkopan("--version"), 0);
  // rfind with position 0 can match only at the start, so this asks whether the output begins with
  // the name and version.
  EXPECT_EQ(out_.rfind("zirkopan " ZIRKOPAN_VERSION "\n", 0), 0u) << out_;
  EXPECT_NE(out_.find("GPL-2.0-or-later"), std::string::npos) << out_;
  EXPECT_EQ(Zirkopan("--help"), 0);
  for (const char* said : {"default: 30", "default: software", "Alt+Enter", "Ctrl+F5", "Pause",
                           "Ctrl+Up", "Ctrl+M", "--scaler", "--record", "--replay"}) {
    EXPECT_NE(out_.find(said), std::string::npos) << said;
  }
}

TEST_F(Cli, CheckLexiconExitCodes) {
  EXPECT_EQ(Zirkopan("--check-lexicon engl.lex"), 0);
  EXPECT_NE(out_.find("engl.lex: 1 entry, nothing to report"), std::string::npos) << out_;
  dir_.Write("bad.lex", "CAT\r\ncat\r\n");
  EXPECT_EQ(Zirkopan("--check-lexicon bad.lex"), 1);
  std::vector<std::string> lines = SplitLines(out_);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("line 2:", 0), 0u);
  EXPECT_EQ(Zirkopan("--check-lexicon none.lex"), 2);
  EXPECT_EQ(Zirkopan("--check-lexicon " ZIRKOPAN_TEST_DATA_DIR "/engl.lex"), 0);
  EXPECT_EQ(Zirkopan("--check-lexicon " ZIRKOPAN_TEST_DATA_DIR "/indo.lex"), 0);
}

// Every name the program prints is shown with its control characters escaped, so that no file
// name retitles the terminal or clears it: a lexicon folder, a key script, a capture, an option
// and a lexicon for the checker.
TEST_F(Cli, NamesAreShownWithTheirControlCharactersEscaped) {
  // ESC ] 0 ; text BEL is the sequence by which a terminal sets its window title. The expected
  // form has real backslashes: the four characters \x1B in place of the one ESC byte.
  const std::string retitle = "\x1B]0;PWNED\a", shown = "\\x1B]0;PWNED\\x07";
  dir_.Write("keys.txt", "@0 <SPACE>1NN<SPACE><ESC>\n");
  struct Printed {
    const char* what;
    std::string args;
    int exit_code;
    std::string said;
  };
  // The exit codes differ by how far each case gets: without a lexicon the game still runs to a
  // normal end (0), an output that cannot be written gives 1, and a bad script, option or lexicon
  // to check gives 2.
  for (const Printed& c : {
           Printed{"a lexicon folder",
                   "--headless --keys keys.txt --data-dir " + test::ShellQuoted("/x/" + retitle), 0,
                   "in none of /x/" + shown + "/"},
           Printed{"a key script", "--headless --keys " + test::ShellQuoted("k" + retitle), 2,
                   "the key script k" + shown + " cannot be read"},
           Printed{"a capture",
                   "--headless --data-dir . --keys keys.txt --text " +
                       test::ShellQuoted("end:/none/" + retitle),
                   1, "cannot write /none/" + shown + ": "},
           Printed{"an option", test::ShellQuoted("--" + retitle), 2, "--" + shown + ": unknown"},
           Printed{"a lexicon to check", "--check-lexicon " + test::ShellQuoted(retitle), 2,
                   shown + ": cannot be read"},
       }) {
    EXPECT_EQ(Zirkopan(c.args), c.exit_code) << c.what << ": " << err_;
    // The streams are joined because the messages may be on either, and the raw ESC and BEL bytes
    // must be on neither.
    const std::string printed = out_ + err_;
    EXPECT_NE(printed.find(c.said), std::string::npos) << c.what << ": " << printed;
    EXPECT_EQ(printed.find_first_of("\x1B\a"), std::string::npos) << c.what << ": " << printed;
  }
}

// A file option given an empty name is refused, where it used to mean no file at all (or the
// current folder as the lexicons' one).
TEST_F(Cli, AnEmptyNameIsRefused) {
  struct Empty {
    const char* args;
    const char* said;
  };
  for (const Empty& c : {
           Empty{"--headless --keys ''", "--keys: needs a file name"},
           Empty{"--headless --keys=", "--keys: needs a file name"},
           Empty{"--terminal --keys ''", "--keys: needs a file name"},
           Empty{"--headless --keys keys.txt --speaker-log ''", "--speaker-log: needs a file name"},
           Empty{"--headless --keys keys.txt --wav ''", "--wav: needs a file name"},
           Empty{"--headless --keys keys.txt --data-dir ''", "--data-dir: needs a folder"},
           Empty{"--headless --keys keys.txt --data-dir=", "--data-dir: needs a folder"},
           Empty{"--check-lexicon ''", "--check-lexicon: needs a file name"},
       }) {
    // A good key script is in place for each case, so the empty name is the only reason left for
    // code 2.
    dir_.Write("keys.txt", kToBoard);
    EXPECT_EQ(Zirkopan(c.args), 2) << c.args << ": " << err_;
    EXPECT_NE(err_.find(c.said), std::string::npos) << c.args << ": " << err_;
  }
}

// Two outputs naming one file, or an output naming the key script, would have the last writer
// win silently: refused before anything runs, whatever the spelling of the name. A device takes
// every writer in turn, so naming one twice is let be.
TEST_F(Cli, TwoOptionsNamingOneFileAreRefused) {
  // The folder has to exist for ./sub/../a.txt to lead back to a.txt.
  std::filesystem::create_directory(Path("sub"));
  dir_.Write("old.txt", "kept");
  // The link's target is relative to the link's own folder, so link.txt and old.txt are one file
  // under two names that differ in spelling.
  std::filesystem::create_symlink("old.txt", Path("link.txt"));
  struct Doubled {
    const char* outputs;
    const char* said;  // empty: accepted
  };
  for (const Doubled& c : {
           Doubled{"--screenshot end:a --text end:a", "--screenshot end:a and --text end:a name"},
           Doubled{"--text 100:a.txt --text end:./sub/../a.txt", "--text 100:a.txt and --text"},
           Doubled{"--speaker-log out --wav out", "--speaker-log out and --wav out name"},
           Doubled{"--words end:a --announcements a", "--words end:a and --announcements a name"},
           Doubled{"--cells end:keys.txt", "the key script would be written over"},
           Doubled{"--text end:link.txt --cells end:old.txt", "name the same file"},
           Doubled{"--text end:/dev/null --cells end:/dev/null", ""},
           Doubled{"--text end:a.txt --cells end:a.cells", ""},
       }) {
    // Clears what an earlier case may have written, so that the check for missing files below
    // speaks of this case alone. Removing a name that does not exist is no error.
    for (const char* name : {"a", "a.txt", "out"}) std::filesystem::remove(Path(name));
    const int exit_code = Headless("@0 <SPACE>1NN<SPACE><ESC>\n", c.outputs);
    if (*c.said == '\0') {
      EXPECT_EQ(exit_code, 0) << c.outputs << ": " << err_;
      continue;
    }
    EXPECT_EQ(exit_code, 2) << c.outputs;
    EXPECT_NE(err_.find(c.said), std::string::npos) << c.outputs << ": " << err_;
    for (const char* name : {"a", "a.txt", "out"}) {
      EXPECT_FALSE(std::filesystem::exists(Path(name))) << c.outputs << ": nothing was run";
    }
    // The pair that reaches this file through the link must be refused before either output is
    // opened for writing.
    EXPECT_EQ(test::ReadFile(Path("old.txt")), "kept");
  }
}

// Every numeric option at the edges of its range, just in and just out, as the command line takes
// it: a window option taken reaches the search for a display (or the note that the build has no
// window), which names --headless, a headless one runs.
TEST_F(Cli, NumericOptionsTakeTheirEdgeValues) {
  // With these variables unset the window finds no display, so a window option that was accepted
  // still ends with code 2. Only the message tells acceptance from refusal: it names --headless in
  // the first case and the permitted range in the second.
  const std::string no_display = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
  struct Edge {
    const char* args;
    int exit_code;
    const char* said;
  };
  const char* kScale = "--scale: needs a whole number from 1 to 16";
  const char* kVolume = "--volume: needs a whole number from 0 to 100";
  const char* kMaxTime = "--max-time: needs milliseconds";
  const char* kClock = "--clock-start: needs a time of day";
  const char* kCapture = "--screenshot: needs T:FILE";
  const char* kHeadless = "--headless --data-dir . --keys keys.txt ";
  dir_.Write("keys.txt", "@0 <SPACE>1NN<SPACE><ESC>\n");
  // 18446744073709551615 is 2^64 - 1, the largest value of 64 bits; the number one higher must be
  // refused and not wrap round to 0.
  for (const Edge& c : {
           Edge{"--scale 1", 2, "--headless"},
           Edge{"--scale 16", 2, "--headless"},
           Edge{"--scale 0", 2, kScale},
           Edge{"--scale 17", 2, kScale},
           Edge{"--volume 0", 2, "--headless"},
           Edge{"--volume 100", 2, "--headless"},
           Edge{"--volume 101", 2, kVolume},
           Edge{"--volume -1", 2, kVolume},
           Edge{"--terminal --volume 100", 2, "--terminal needs a terminal"},
           Edge{"--terminal --volume 101", 2, kVolume},
           Edge{"--max-time 0", 124, "time limit of 0 ms"},
           Edge{"--max-time 18446744073709551615", 0, ""},
           Edge{"--max-time 18446744073709551616", 2, kMaxTime},
           Edge{"--max-time -1", 2, kMaxTime},
           Edge{"--clock-start 00:00:00", 0, ""},
           Edge{"--clock-start 23:59:59", 0, ""},
           Edge{"--clock-start 24:00:00", 2, kClock},
           Edge{"--clock-start 23:60:00", 2, kClock},
           Edge{"--clock-start 23:59:60", 2, kClock},
           Edge{"--screenshot 0:a.png", 0, ""},
           Edge{"--screenshot 18446744073709551615:a.png", 0, ""},
           Edge{"--screenshot 18446744073709551616:a.png", 2, kCapture},
       }) {
    const std::string args = c.args;
    const bool window = args.starts_with("--scale") || args.starts_with("--volume");
    const bool terminal = args.starts_with("--terminal");
    // Window and terminal cases go without the headless options. The terminal run has its output
    // redirected to a file, so an accepted volume ends at the demand for a terminal.
    EXPECT_EQ(Zirkopan((window || terminal ? "" : kHeadless) + args, window ? no_display : ""),
              c.exit_code)
        << args << ": " << err_;
    // Searching for an empty text would succeed in any output, so an empty expectation is checked
    // as no error output at all.
    if (*c.said == '\0') {
      EXPECT_EQ(err_, "") << args;
    } else {
      EXPECT_NE(err_.find(c.said), std::string::npos) << args << ": " << err_;
    }
  }
}

// The options that the terminal plays too say so when given to the window.
TEST_F(Cli, AnOptionOfTheHeadlessHostForTheWindowNamesTheHostsThatTakeIt) {
  // No keys.txt exists in this test, yet the message is about the host and not about a file that
  // cannot be read.
  EXPECT_EQ(Zirkopan("--keys keys.txt"), 2);
  EXPECT_NE(err_.find("--keys works only with --headless or --terminal"), std::string::npos)
      << err_;
  EXPECT_EQ(Zirkopan("--max-time 10"), 2);
  EXPECT_NE(err_.find("--max-time works only with --headless or --terminal"), std::string::npos)
      << err_;
  EXPECT_EQ(Zirkopan("--wav a.wav"), 2);
  // The semicolon straight after --headless is part of the check: it shows that --terminal is not
  // offered for this option.
  EXPECT_NE(err_.find("--wav works only with --headless;"), std::string::npos) << err_;
}

}  // namespace
