// The announcer heard at every wait: words said once they have stood, flicker never, what comes
// together together, what is put back or drawn over not again, a lone letter with its row, a
// label in place of its text; times worked out from the readings alone.
#include "hosts/common/announcer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace pc {
// Sits in namespace pc because googletest finds PrintTo by argument-dependent lookup; in the
// unnamed namespace below it would not be found, and a failed comparison would not show the time
// and the quoted words.
void PrintTo(const Announcement& a, std::ostream* os) {
  *os << a.time_ms << " \"" << a.text << "\"";
}
}  // namespace pc

namespace {

using pc::Announcement;
using pc::ScreenWord;
using pc::WordKind;

ScreenWord Text(const char* text, int x, int y, uint64_t serial) {
  ScreenWord word;
  word.kind = WordKind::kText;
  word.x_px = x;
  word.y_px = y;
  int characters = 0;
  for (const char* c = text; *c != '\0'; ++c) characters += (*c & 0xC0) != 0x80;
  word.width_px = 8 * characters;
  word.height_px = 8;
  word.serial = serial;
  word.text = text;
  return word;
}

// Starts from Text and then overwrites the size, since a label covers the rectangle of what it
// names, not that of its own words: "E tried" would be 56 pixels wide as text but stands here on
// an 8 pixel letter.
ScreenWord Label(const char* text, int x, int y, int width, int height, uint64_t serial) {
  ScreenWord word = Text(text, x, y, serial);
  word.kind = WordKind::kLabel;
  word.width_px = width;
  word.height_px = height;
  return word;
}

// The words standing from from_ms until until_ms.
struct Reading {
  uint64_t from_ms;
  uint64_t until_ms;
  std::vector<ScreenWord> words;
};

// Plays the readings in order to a single announcer, so what it remembers of one reading bears on
// the next, then collects what is still owed at the end. The list must not be empty, because the
// last reading gives Finish its time.
std::vector<Announcement> HearAll(const std::vector<Reading>& readings) {
  pc::Announcer announcer;
  std::vector<Announcement> said;
  for (const Reading& reading : readings) {
    for (Announcement& a : announcer.Hear({true, reading.words}, reading.from_ms, reading.until_ms))
      said.push_back(std::move(a));
  }
  for (Announcement& a : announcer.Finish(readings.back().until_ms)) said.push_back(std::move(a));
  return said;
}

// The serial tells one drawing from another with the same words: points put back with serial 1
// stay unsaid, while serial 9 brings them again. Expected times add 200 ms of standing and 600 ms
// of quiet to the moment the latest word came, so points at 0 and a label at 300 are said together
// at 300 + 800 = 1100.
TEST(Announcer, SaysWhatCameAndStoodOnceAndNothingElse) {
  const ScreenWord points = Text("30 points", 10, 70, 1);
  const ScreenWord more_points = Text("35 points", 10, 70, 2);
  const ScreenWord tried = Label("E tried", 105, 4, 8, 8, 3);
  const ScreenWord warning = Text("PAY ATTENTION", 5, 42, 4);
  const ScreenWord arrow = Text("\u2191", 32, 110, 5);
  struct Case {
    const char* what;
    std::vector<Reading> readings;
    std::vector<Announcement> said;
  };
  // A word that leaves before its 800 ms are over is said 200 ms after it went: the points gone at
  // 400 are heard at 600, while the warning that came at 400 waits until 1200. Other points in the
  // same place cancel the old ones instead. Reading order goes from the top down, so the label at
  // y 4 comes before the points at y 70.
  const Case cases[] = {
      {"a word that stands: once it has stood 200 ms and the screen 600 ms more",
       {{0, 5000, {points}}},
       {{800, "30 points"}}},
      {"a word gone before it stood 200 ms: never", {{0, 150, {arrow}}, {150, 5000, {}}}, {}},
      {"a warning flashing with gaps shorter than 200 ms: once",
       {{0, 200, {warning}},
        {200, 300, {}},
        {300, 500, {warning}},
        {500, 600, {}},
        {600, 800, {warning}},
        {800, 5000, {}}},
       {{800, "PAY ATTENTION"}}},
      {"words that come within 600 ms of each other: together, in reading order",
       {{0, 300, {points}}, {300, 5000, {points, tried}}},
       {{1100, "E tried. 30 points"}}},
      {"points drawn over by other points before they were said: only the last",
       {{0, 300, {points}}, {300, 5000, {more_points}}},
       {{1100, "35 points"}}},
      {"what came, said before it goes when nothing takes its place",
       {{0, 400, {points}}, {400, 5000, {warning}}},
       {{600, "30 points"}, {1200, "PAY ATTENTION"}}},
      {"a drawing put back after it went: not again",
       {{0, 1000, {points}}, {1000, 2000, {}}, {2000, 5000, {points}}},
       {{800, "30 points"}}},
      {"the same words drawn anew after they went: again",
       {{0, 1000, {points}}, {1000, 2000, {}}, {2000, 5000, {Text("30 points", 10, 70, 9)}}},
       {{800, "30 points"}, {2800, "30 points"}}},
      {"a label given anew with the same words at once: again",
       {{0, 1000, {tried}}, {1000, 5000, {Label("E tried", 105, 4, 8, 8, 8)}}},
       {{800, "E tried"}, {1800, "E tried"}}},
      {"a label given again frame after frame, keeping its serial: once",
       {{0, 100, {tried}}, {100, 200, {tried}}, {200, 5000, {tried}}},
       {{800, "E tried"}}},
      {"a wait the screen stands through: said within it, no later reading needed",
       {{0, pc::kUntilKey, {points}}},
       {{800, "30 points"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(HearAll(c.readings), c.said) << c.what;
}

// Each blank label lies exactly on a dot and is said in its stead. Only T is new in the second
// reading, yet the whole row is expected, and at 2500: the row goes at 2300, and 200 ms later the
// letter is due, sooner than the 2800 it would have had by standing.
TEST(Announcer, SaysALoneLetterWithItsRowAsItStoodAndALabelInPlaceOfItsText) {
  const ScreenWord c = Text("C", 32, 100, 1);
  const ScreenWord dot = Text("\u2219", 44, 100, 2);
  const ScreenWord blank = Label("blank", 44, 100, 8, 8, 3);
  const ScreenWord t_dot = Text("\u2219", 56, 100, 4);
  const ScreenWord t_blank = Label("blank", 56, 100, 8, 8, 5);
  const ScreenWord t = Text("T", 56, 100, 6);
  const std::vector<Announcement> said =
      HearAll({{0, 2000, {c, dot, blank, t_dot, t_blank}},
               {2000, 2300, {c, dot, blank, t}},
               // the row wiped soon after: the letter is still said with the row it stood in
               {2300, 5000, {}}});
  const std::vector<Announcement> expected = {{800, "C blank blank"}, {2500, "C blank T"}};
  EXPECT_EQ(said, expected);
}

// Unlike the drawing put back in the first test, this word keeps serial 77 and must still be said
// twice. Here it is of kind kCells and Hear gets false as its first value. Finish is not called,
// so both announcements have to come out of Hear itself, the second at 2000 + 800 within the
// open-ended wait.
TEST(Announcer, SaysAScreensWordsAgainWhenTheyComeBack) {
  ScreenWord question = Text("Do You Want COLOR ?", 36, 40, 77);
  question.kind = WordKind::kCells;
  pc::Announcer announcer;
  std::vector<Announcement> said;
  for (const Reading& r : std::vector<Reading>{
           {0, 1000, {question}}, {1000, 2000, {}}, {2000, pc::kUntilKey, {question}}}) {
    for (Announcement& a : announcer.Hear({false, r.words}, r.from_ms, r.until_ms))
      said.push_back(a);
  }
  const std::vector<Announcement> expected = {{800, "Do You Want COLOR ?"},
                                              {2800, "Do You Want COLOR ?"}};
  EXPECT_EQ(said, expected);
}

}  // namespace
