// The console library: writes at the cursor, colours, the clock, the speaker and number texts.
#include <gtest/gtest.h>

#include "pc/crt.h"
#include "support/test_support.h"

namespace {

using ConsoleTest = test::MachineTest;

// Drives the console procedures on the emulated machine and checks what they leave in the text
// page, the cursor, the clock and the speaker log. The fixture's pc_ gives access to that machine;
// NumberText needs none and is a plain TEST. Columns and rows count from 1, GotoXY takes the
// column first and AttrAt the row, while the string from TextRow is indexed from 0. Delay moves
// the clock that stamps the speaker log and seeds Randomize.
TEST_F(ConsoleTest, WriteStoresCharactersWithTheCurrentColoursAndWraps) {
  TextColor(14);
  TextBackground(4);
  GotoXY(79, 3);
  Write("ab\x1A");
  EXPECT_EQ(test::TextRow(3).substr(78, 2), "ab");
  // The background is the high nibble and the text colour the low one: 4 and 14 give 0x4E.
  EXPECT_EQ(test::AttrAt(3, 79), 0x4E);
  EXPECT_EQ(test::TextRow(4)[0], '\x1A');  // control codes other than 7, 8, 10, 13 show glyphs
  EXPECT_EQ(WhereX(), 2);
  EXPECT_EQ(WhereY(), 4);
}

TEST_F(ConsoleTest, TextColorAboveFifteenBlinksAndKeepsTheBackground) {
  struct Case {
    // Bit 7 of the attribute is the blink bit: 136 is 128 + 8, which over background 0 gives 0x88.
    uint8_t background, color, attr;
  } cases[] = {{0, 136, 0x88}, {0, 143, 0x8F}, {6, 15, 0x6F}, {2, 0, 0x20}, {3, 8, 0x38}};
  for (const Case& c : cases) {
    TextColor(7);
    TextBackground(c.background);
    TextColor(c.color);
    EXPECT_EQ(TextAttrNow(), c.attr) << int(c.color);
  }
}

TEST_F(ConsoleTest, ClrScrFillsWithTheBackgroundAndHomesTheCursor) {
  TextColor(8);
  TextBackground(6);
  GotoXY(40, 12);
  ClrScr();
  for (int row : {1, 13, 25}) {
    EXPECT_EQ(test::TextRow(row), std::string(80, ' '));
    EXPECT_EQ(test::AttrAt(row, 80), 0x68);
  }
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
}

TEST_F(ConsoleTest, WritingPastTheLastRowScrollsAndBlanksTheNewRowInTheCurrentColours) {
  GotoXY(1, 1);
  Write("top");
  TextColor(14);
  TextBackground(4);
  GotoXY(1, 25);
  // The line feed on row 25 scrolls the page by one, so "bottom" ends on row 24. Columns 5 and 80,
  // checked below, are the first and last blanks after "next".
  Write("bottom\r\nnext");
  EXPECT_EQ(test::TextRow(1).substr(0, 3), "   ") << "row 1 scrolled away";
  EXPECT_EQ(test::TextRow(24).substr(0, 6), "bottom");
  EXPECT_EQ(test::TextRow(25), "next" + std::string(76, ' '));
  for (int column : {5, 80}) EXPECT_EQ(test::AttrAt(25, column), 0x4E) << "column " << column;
}

TEST_F(ConsoleTest, BellRingsTheSpeakerAndTakesItsTime) {
  Write("\a");
  ASSERT_EQ(pc_.SpeakerLog().size(), 2u);
  EXPECT_EQ(pc_.SpeakerLog()[0], "0 sound 896");
  EXPECT_EQ(pc_.SpeakerLog()[1], "200 nosound");
  EXPECT_EQ(test::TextRow(1)[0], ' ');
}

TEST_F(ConsoleTest, DelayMovesTheOneClockAndSoundIsStamped) {
  Sound(440);
  Delay(250);
  NoSound();
  Sound(0);  // changes nothing
  Delay(4);
  EXPECT_EQ(pc_.now_ms(), 254u);
  EXPECT_EQ(pc_.SpeakerLog(), (std::vector<std::string>{"0 sound 440", "250 nosound"}));
}

TEST(NumberText, RightJustifiedAndCutToTheField) {
  struct Case {
    int32_t value;
    // The text is padded on the left to width, then cut on the right to capacity: -105 in 3 and 3
    // loses its last digit and becomes "-10".
    int width, capacity;
    const char* text;
  } cases[] = {{40, 5, 5, "   40"}, {-15, 5, 5, "  -15"},   {0, 3, 3, "  0"},
               {-105, 3, 3, "-10"}, {66, 2, 2, "66"},       {123, 2, 2, "12"},
               {-7, 4, 5, "  -7"},  {-32768, 5, 5, "-3276"}};
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value, c.width, c.capacity), c.text);
}

TEST_F(ConsoleTest, RandomIsSeededByTheTimeOfDayAndStaysInRange) {
  auto draws = [] {
    // Every draw seeds anew, so two draws at the same clock time must give the same 200 numbers.
    Randomize();
    std::vector<uint16_t> out;
    for (int i = 0; i < 200; ++i) out.push_back(Random(7));
    return out;
  };
  std::vector<uint16_t> first = draws();
  std::vector<uint16_t> again = draws();
  EXPECT_EQ(first, again);  // the clock did not move
  for (uint16_t value : first) EXPECT_LT(value, 7);
  Delay(10);
  EXPECT_NE(draws(), first);
  EXPECT_EQ(Random(0), 0);
}

TEST_F(ConsoleTest, TextModeClearsThePageAndRestoresTheDefaultCursor) {
  pc_.machine().cursor_type = 0x2607;
  // 143 sets the blink bit as well, so the 0x07 expected below shows that TextMode resets the
  // whole attribute.
  TextColor(143);
  Write("x");
  TextMode(kCO80);
  EXPECT_EQ(test::TextRow(1), std::string(80, ' '));
  EXPECT_EQ(pc_.machine().cursor_type, 0x0607);
  EXPECT_EQ(TextAttrNow(), 0x07);
}

TEST_F(ConsoleTest, HaltUnwindsWithItsExitCode) {
  try {
    Halt(0);
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, 0);
    EXPECT_TRUE(end.message.empty());
    // Halt must throw; getting past the try block means that it returned, and the test fails.
    return;
  }
  FAIL();
}

}  // namespace
