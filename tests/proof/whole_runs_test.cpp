// The program's whole runs through the real binary, from the title to each of its endings: a
// flight to arrival, the run of lost games, ESC, Ctrl-C in a tune and the missing lexicon. In the
// sanitizer build any finding ends the binary with a failing code and shows in its output.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "proof/proof_support.h"

namespace {

// WHIZZ scores 25 for its five characters and 65 for W, H, I and Z: an average of 90, on
// course all the way, so that the 20th leg arrives.
constexpr char kOnCourseWord[] = "WHIZZ\r\n";

struct WholeRun {
  const char* name;
  const char* lexicon_name;  // nullptr: no lexicon at all
  const char* lexicon;
  std::string script;
  std::vector<std::string> end_texts;  // each stands on the final text screen
  std::vector<int> tones_heard;        // a tone of each of these hertz sounded
  std::vector<int> tones_absent;       // and none of these
  uint64_t ends_before_ms = UINT64_MAX;
  const char* console = "";  // the start of what the program prints; empty: nothing
};

void PrintTo(const WholeRun& run, std::ostream* out) {
  *out << run.name;
}

const std::vector<WholeRun>& Runs() {
  static const std::vector<WholeRun> runs = {
      {"EnglishFlightArrives",
       "engl.lex",
       kOnCourseWord,
       proof::StartKeys('1', 'N', 'N') + proof::FlightKeys("WHIZ"),
       {"SCORE   1800", "GAMES  20", "AVERAGE   90"},
       {},
       {50}},
      {"EnglishFlightWithSoundAndColourArrives",
       "engl.lex",
       kOnCourseWord,
       proof::StartKeys('1', 'Y', 'Y') + proof::FlightKeys("WHIZ"),
       {"SCORE   1800", "GAMES  20", "AVERAGE   90"},
       {550, 2500},
       {50}},
      {"IndonesianFlightArrives",
       "indo.lex",
       kOnCourseWord,
       proof::StartKeys('2', 'T', 'Y') + proof::FlightKeys("WHIZ"),
       {"SKOR   1800", "PERMAINAN 20", "RATA-RATA  90"},
       {550},
       {50}},
      {"EnglishFlightOutOfFuel",
       "engl.lex",
       "CAT\r\n",
       proof::StartKeys('1', 'N', 'N') + proof::FlightKeys("CAT"),
       {"SCORE    900", "GAMES  20", "AVERAGE   45"},
       {50},
       {}},
      {"SixtySixLostGames",
       "engl.lex",
       "CAT\r\n",
       proof::StartKeys('1', 'N', 'N'),
       {"SCORE      0", "GAMES  66", "AVERAGE    0"},
       {},
       {}},
      {"EscInTheSecondGame",
       "engl.lex",
       "CAT\r\n",
       proof::StartKeys('1', 'N', 'Y') + "+60000 CAT\n+30000 Q\n+500 <ESC>\n",
       {"\xE2\x96\x88"},
       {550},
       {}},
      // Ctrl-C waits behind the word's last letter and is read after the tune's first note.
      {"CtrlCInTheSolvedTune",
       "engl.lex",
       kOnCourseWord,
       proof::StartKeys('1', 'N', 'Y') + "+60000 WHIZ<CTRL-C>\n",
       {"graphics mode"},
       {550},
       {},
       70000},
      {"MissingLexicon",
       nullptr,
       nullptr,
       proof::StartKeys('1', 'N', 'N'),
       {"FILE \"engl.lex\" cannot be found"},
       {},
       {},
       UINT64_MAX,
       "zirkopan: engl.lex is in none of ./, "},
      {"MissingIndonesianLexicon",
       "engl.lex",
       "CAT\r\n",
       proof::StartKeys('2', 'N', 'N'),
       {"FILE indo.lex  ??????"},
       {},
       {},
       UINT64_MAX,
       "zirkopan: indo.lex is in none of ./, "},
  };
  return runs;
}

class WholeRuns : public ::testing::TestWithParam<WholeRun> {};

TEST_P(WholeRuns, EndWithCodeZeroAndTheirFinalScreen) {
  const WholeRun& run = GetParam();
  proof::ProgramFolder folder;
  if (run.lexicon_name != nullptr) folder.Put(run.lexicon_name, run.lexicon);
  const auto before = folder.Listing();

  proof::BinaryRun result = folder.RunHeadless(run.script);

  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(result.output.rfind(run.console, 0), 0u) << result.output;
  if (*run.console == 0) {
    EXPECT_EQ(result.output, "") << "nothing on the console, no sanitizer report";
  } else {
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1)
        << "one line, no sanitizer report: " << result.output;
  }
  for (const std::string& text : run.end_texts) {
    EXPECT_NE(result.end_text.find(text), std::string::npos) << text << "\n" << result.end_text;
  }
  for (int freq_hz : run.tones_heard) EXPECT_GT(proof::TonesOf(result.speaker_log, freq_hz), 0);
  for (int freq_hz : run.tones_absent) EXPECT_EQ(proof::TonesOf(result.speaker_log, freq_hz), 0);
  bool silent = false;
  auto last_ms = proof::LastSpeakerTimeMs(result.speaker_log, &silent);
  ASSERT_TRUE(last_ms.has_value());
  EXPECT_TRUE(silent) << "the speaker is left silent";
  EXPECT_LT(*last_ms, run.ends_before_ms);
  EXPECT_EQ(folder.Listing(), before) << "the program writes nothing";
}

INSTANTIATE_TEST_SUITE_P(Endings, WholeRuns, ::testing::ValuesIn(Runs()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
