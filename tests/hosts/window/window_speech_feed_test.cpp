// What the window adds to the announcer's lines: when they are of another screen, whose reading
// cuts off what is still said of the one before, and the language they are said in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/window/window_speech.h"
#include "pc/screen_words.h"

namespace {

using pc::ScreenWord;
using pc::ScreenWords;

// A string drawn at row, its serial the drawing's.
ScreenWord Drawn(uint64_t serial, int row, std::string text) {
  ScreenWord word;
  word.serial = serial;
  word.x_px = 8;
  word.y_px = 8 * row;
  // Eight pixels a character, so "pick a letter" is 104 wide. The size has to be read before text
  // is moved from below.
  word.width_px = 8 * static_cast<int>(text.size());
  word.height_px = 8;
  word.row = row;
  word.column = 2;
  word.text = std::move(text);
  return word;
}

// The words of a screen in a graphics mode; the leading true is the flag that the "another video
// mode" case turns to false.
ScreenWords Graphics(std::vector<ScreenWord> words) {
  return {true, std::move(words)};
}

// The share is taken of the text now shown and counted by length, not by words: "55 points" beside
// "average 12 " keeps one word of two, but only 9 characters of 20, so the screen is another. 13
// of 26 is exactly half and still the same screen. An empty screen is never another one here,
// though nothing of the old one is left.
TEST(AnotherScreen, WhenLessThanHalfOfItsTextStoodBefore) {
  const ScreenWord prompt = Drawn(1, 4, "pick a letter");  // 13
  const ScreenWord points = Drawn(2, 8, "55 points");      // 9
  const ScreenWord labels = Drawn(3, 22, "score games average");
  const ScreenWords board = Graphics({prompt, points, labels});
  struct Case {
    const char* name;
    ScreenWords before, now;
    bool another;
  } cases[] = {
      {"the same words", board, board, false},
      {"a word more", board, Graphics({prompt, points, Drawn(4, 12, "WRONG 1"), labels}), false},
      {"a word redrawn", board, Graphics({prompt, Drawn(5, 8, "50 points"), labels}), false},
      {"half of it kept", Graphics({prompt}), Graphics({prompt, Drawn(6, 9, "pilih satu hu")}),
       false},
      {"less than half kept", Graphics({points}), Graphics({points, Drawn(7, 9, "average 12 ")}),
       true},
      {"nothing kept", board, Graphics({Drawn(8, 1, "average 75"), Drawn(9, 3, "off course!")}),
       true},
      {"another video mode", board, ScreenWords{false, {prompt, points, labels}}, true},
      {"no words now", board, Graphics({}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::AnotherScreen(c.before, c.now), c.another) << c.name;
}

// Three hearings in a row, each from its now to its until in milliseconds. The question keeps its
// serial in the second, so only the answer is told there, and with 19 of 28 characters kept the
// screen is the same. The board keeps nothing, though it stands on the question's row.
TEST(AnnouncementFeed, MarksTheFirstOfAnotherScreenAndSaysEachInItsLanguage) {
  pc::AnnouncementFeed feed;
  const ScreenWord question = Drawn(1, 4, "Do You Want COLOR ?");
  const ScreenWord answer = Drawn(2, 6, "[ Y / N ]");
  const ScreenWord board = Drawn(3, 4, "pilih satu huruf");
  const std::vector<pc::Announced> first =
      feed.Hear(Graphics({question}), "en", 0, pc::Announcer::kSettleMs * 20);
  const std::vector<pc::Announced> more = feed.Hear(Graphics({question, answer}), "en", 4000, 8000);
  const std::vector<pc::Announced> other = feed.Hear(Graphics({board}), "id", 8000, 12000);
  // The sizes must hold before the elements are read below, hence ASSERT.
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(more.size(), 1u);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(first[0].text, question.text);
  EXPECT_TRUE(first[0].new_screen) << "the first said is of a new screen";
  EXPECT_EQ(more[0].text, answer.text);
  EXPECT_FALSE(more[0].new_screen);
  EXPECT_EQ(other[0].text, board.text);
  EXPECT_TRUE(other[0].new_screen);
  EXPECT_EQ(first[0].language, "en");
  EXPECT_EQ(other[0].language, "id");
}

}  // namespace
