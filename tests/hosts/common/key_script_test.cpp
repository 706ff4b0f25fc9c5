// The headless host's key scripts: times, key names, comments and malformed lines.
#include <gtest/gtest.h>

#include "hosts/common/key_script.h"

namespace {

// Scripts of timed keys are written inline, parsed, and compared event by event with the times,
// characters and scan codes they should give. Parse serves scripts that must be valid and turns a
// parse error into a test failure with the parser's message; tests of malformed input call
// pc::ParseKeyScript directly to look at that message. The writing side, text made from a key or a
// time of day, is checked too, so that writer and reader stay in step.
std::vector<pc::ScriptEvent> Parse(std::string_view text) {
  std::string error;
  auto events = pc::ParseKeyScript(text, error);
  EXPECT_TRUE(events) << error;
  // After a failed parse the list is empty, so callers check the size before they index.
  return events.value_or(std::vector<pc::ScriptEvent>{});
}

TEST(KeyScript, TimesAreAbsoluteOrAfterTheLineBefore) {
  // Comment and blank lines give no event. +50 counts from the 100 above it and gives 150; +0
  // repeats 1000, so two events may share a time. The \r must not become a key.
  auto events = Parse("# start\n@100 a\n+50 b\n\n@1000 c\r\n+0 d\n");
  ASSERT_EQ(events.size(), 4u);
  const uint64_t times[] = {100, 150, 1000, 1000};
  const char keys[] = {'a', 'b', 'c', 'd'};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(events[i].time_ms, times[i]);
    ASSERT_EQ(events[i].keys.size(), 1u);
    EXPECT_EQ(events[i].keys[0].ascii, keys[i]);
  }
}

TEST(KeyScript, KeysAreCharactersAndNamesWithSpacesIgnored) {
  // Spaces between keys are skipped, so the space key needs a name, and so does '<', which opens
  // one. Names match in either case, as <esc> shows.
  auto events = Parse("@0 <SPACE>1N n <esc><ENTER><TAB><BACKSPACE><CTRL-C><LT><F1><F10><DEL>");
  ASSERT_EQ(events.size(), 1u);
  // N and n share scan code 0x31 and differ in ascii alone; F1, F10 and DEL have ascii 0 and are
  // told apart by scan code.
  const pc::Key expected[] = {{' ', 0x39}, {'1', 0x02}, {'N', 0x31}, {'n', 0x31}, {27, 1},
                              {13, 0x1C},  {9, 0x0F},   {8, 0x0E},   {3, 0x2E},   {'<', 0x33},
                              {0, 0x3B},   {0, 0x44},   {0, 0x53}};
  ASSERT_EQ(events[0].keys.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(events[0].keys[i].ascii, expected[i].ascii) << i;
    EXPECT_EQ(events[0].keys[i].scan, expected[i].scan) << i;
  }
}

TEST(KeyScript, MalformedLinesAreReportedWithTheirNumber) {
  struct Case {
    const char* script;
    const char* line;
  } cases[] = {{"@0 a\nx 5\n", "line 2"}, {"@ a", "line 1"},         {"@0 <F11>", "line 1"},
               {"@0 <SPACE", "line 1"},   {"@10 a\n@5 b", "line 2"}, {"#\n@0 \xC3\xA9", "line 2"},
               {"+-5 a", "line 1"}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(pc::ParseKeyScript(c.script, error)) << c.script;
    EXPECT_NE(error.find(c.line), std::string::npos) << c.script << ": " << error;
  }
}

// Every key a script can name is written as that name, so a recorded run parses to the same keys.
TEST(KeyScript, KeyTokensParseBackToTheSameKeys) {
  const pc::Key keys[] = {{'a', 0x1E}, {'Z', 0x2C}, {'~', 0},  {' ', 0x39}, {'<', 0x33},
                          {27, 0x01},  {13, 0x1C},  {9, 0x0F}, {8, 0x0E},   {3, 0x2E},
                          {0, 0x3B},   {0, 0x44},   {0, 0x48}, {0, 0x53},   {0, 0x51}};
  std::string line = "@5";
  for (const pc::Key& key : keys) {
    std::optional<std::string> token = pc::KeyToken(key);
    ASSERT_TRUE(token) << int(key.ascii) << "/" << int(key.scan);
    line += " " + *token;
  }
  auto events = Parse(line);
  ASSERT_EQ(events.size(), 1u);
  ASSERT_EQ(events[0].keys.size(), std::size(keys));
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(events[0].keys[i].ascii, keys[i].ascii) << i;
    // A key with a character is compared by that alone: '~' is listed with scan 0, and its parsed
    // scan code is not checked.
    if (keys[i].ascii == 0) {
      EXPECT_EQ(events[0].keys[i].scan, keys[i].scan) << i;
    }
  }
  EXPECT_EQ(pc::KeyToken({1, 0x1E}), std::nullopt) << "Ctrl+A has no name";
  EXPECT_EQ(pc::KeyToken({0x82, 0}), std::nullopt) << "a character above 126";
  EXPECT_EQ(pc::KeyToken({0, 0x85}), std::nullopt) << "F11";
}

TEST(KeyScript, TheClockStartCommentRoundTrips) {
  EXPECT_EQ(pc::ClockStartComment(8 * 3600 + 5 * 60 + 9), "# --clock-start 08:05:09");
  // 23 * 3600 + 59 * 60 + 58 = 86398, found although another comment stands before it.
  EXPECT_EQ(pc::ClockStartOf("# keys\r\n# --clock-start 23:59:58\r\n@0 a\n"), 86398u);
  EXPECT_EQ(pc::ClockStartOf("@0 a\n# clock-start 10:00:00\n"), std::nullopt);
  EXPECT_EQ(pc::ClockStartOf("# --clock-start 24:00:00\n"), std::nullopt);
  EXPECT_EQ(Parse("# --clock-start 10:00:00\n@0 a\n").size(), 1u) << "still a comment";
}

// A time is a number of milliseconds followed by a space, no larger than a script may name; a
// recorded clock start line holds a time of day. Each fault gets its own message.
TEST(KeyScript, TimesAndClockStartsSayWhatIsWrongWithThem) {
  struct Case {
    const char* script;
    const char* why;  // empty: the script parses
  };
  // The latest time is 9223372036854775807, the largest signed 64-bit value, whether named
  // outright or reached by adding. +18446744073709551615 is the unsigned maximum: added to 5 in 64
  // bits it would wrap round to 4, so it has to be refused by itself.
  const Case cases[] = {
      {"+1e3 A", "line 1: the time in milliseconds must be followed by a space"},
      {"@100A", "line 1: the time in milliseconds must be followed by a space"},
      {"@0 a\n+5,5 b", "line 2: the time in milliseconds must be followed by a space"},
      {"@100 A\n+1000\n@1100\tB", ""},
      {"@9223372036854775807 a", ""},
      {"@9223372036854775808 a", "line 1: the time is later than the latest a script can name"},
      {"@99999999999999999999 a", "line 1: the time is later than the latest a script can name"},
      {"@9223372036854775807 a\n+0 b", ""},
      {"@9223372036854775807 a\n+1 b",
       "line 2: the time after the line above is later than the latest a script can name"},
      {"@5 a\n+18446744073709551615 b",
       "line 2: the time is later than the latest a script can name"},
      {"# --clock-start 99:99:99\n@0 a", "line 1: the clock start needs a time of day"},
      {"@0 a\n# --clock-start 24:00:00", "line 2: the clock start needs a time of day"},
      {"# --clock-start 10:00", "line 1: the clock start needs a time of day"},
      {"# --clock-start 23:59:59  \r\n@0 a", ""},
      {"# a comment about --clock-start 99:99:99\n@0 a", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    const bool parsed = pc::ParseKeyScript(c.script, error).has_value();
    if (*c.why == '\0') {
      EXPECT_TRUE(parsed) << c.script << ": " << error;
    } else {
      EXPECT_FALSE(parsed) << c.script;
      // With position 0, rfind can match at the start only, so the error must begin with this
      // text.
      EXPECT_EQ(error.rfind(std::string("key script ") + c.why, 0), 0u)
          << c.script << ": " << error;
    }
  }
  EXPECT_EQ(pc::ClockStartOf("# --clock-start 23:59:59  \r\n@0 a"), 86399u);
}

}  // namespace
