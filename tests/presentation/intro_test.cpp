// The intro: the prompts and their boxes, the lexicon counted while it flashes past with the whale
// creeping along, the route and the aeroplane's flight with its tones, and the timing with and
// without sound.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/state.h"
#include "pc/graph.h"
#include "presentation/animations.h"
#include "presentation/flight_fixture.h"

namespace flight_test {
namespace {

constexpr int kWhaleTop = 100;

class IntroTest : public FlightTest {
 protected:
  IntroTest() { SoundOn = true; }
  void RunIntro(std::string_view lexicon) {
    OpenLexicon(lexicon);
    start_ms_ = now_ms();
    Intro();
  }
  std::string Lines(int count, std::string_view line) {
    std::string text;
    for (int i = 0; i < count; ++i) text.append(line).append("\r\n");
    return text;
  }
  uint64_t start_ms_ = 0;
};

TEST_F(IntroTest, ThreeEntriesFlashPastWithTheWhaleAtOnePlace) {
  RunIntro("CAT\r\nNEW YORK\r\nDOG\r\n");
  EXPECT_EQ(LexiconSize, 3);
  EXPECT_EQ(PreviewLine, "DOG");
  const auto entries = host_.ShotsAt(600);
  ASSERT_EQ(entries.size(), 3u);
  const char* texts[] = {"CAT", "NEW YORK", "DOG"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(TextShown(*entries[i], 30, 70, texts[i], 1, 3)) << texts[i];
    // Whale x 41, 42 and 43 all draw at pixels 28 to 51.
    EXPECT_TRUE(SpriteShown(*entries[i], 6, 28, kWhaleTop)) << i;
  }
  EXPECT_TRUE(LexiconFile.Eof());
}

TEST_F(IntroTest, TheWhaleMovesOnePixelPerEntry) {
  RunIntro(Lines(9, "AB"));
  const auto entries = host_.ShotsAt(600);
  ASSERT_EQ(entries.size(), 9u);
  // x = 40 + entry, drawn 4 pixels to the right every fourth entry.
  const int lefts[] = {28, 28, 28, 32, 32, 32, 32, 36, 36};
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(SpriteShown(*entries[i], 6, lefts[i], kWhaleTop)) << i;
}

TEST_F(IntroTest, AnEmptyLexiconShowsNoEntry) {
  RunIntro("");
  EXPECT_EQ(LexiconSize, 0);
  EXPECT_TRUE(host_.ShotsAt(600).empty());
  std::vector<uint16_t> tones{2000, 2400, 2400};
  for (int k = 1; k <= 55; ++k) tones.push_back(static_cast<uint16_t>(1000 - k));
  EXPECT_EQ(host_.Tones(), tones);
}

struct PromptCase {
  bool indonesian;
  const char* first;
  int first_x;
  Box first_box;
  const char* second;
  Box second_box, preview_box;
};

void PrintTo(const PromptCase& c, std::ostream* out) {
  *out << (c.indonesian ? "Indonesian" : "English");
}

class PromptTest : public IntroTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptTest, PromptsStandInTheirBoxes) {
  const PromptCase& c = GetParam();
  CurrentLanguage = c.indonesian ? &IndonesianLanguage : &EnglishLanguage;
  RunIntro("CAT\r\n");
  const Screen& first = *host_.ShotsAt(2000).at(0);
  const Screen& second = *host_.ShotsAt(2400).at(0);
  EXPECT_TRUE(TextShown(first, c.first_x, 50, c.first, 1, 3));
  EXPECT_EQ(ColoredBox(first, {0, 0, 319, 100}), c.first_box);
  EXPECT_TRUE(TextShown(second, 30, 50, c.second, 1, 3));
  EXPECT_EQ(ColoredBox(second, {0, 0, 319, 100}), c.second_box);
  const Screen& preview = *host_.ShotsAt(600).at(0);
  EXPECT_EQ(ColoredBox(preview, {0, 62, 319, 90}), c.preview_box);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PromptTest,
    ::testing::Values(
        // Boxes with a 3D edge one pixel deep, top on.
        PromptCase{false, "READY TO PLAY ZIRKOPAN ?", 30, Box{25, 43, 231, 60},
                   "WATCH CAREFULLY \x19", Box{25, 43, 231, 60}, Box{10, 64, 241, 83}},
        PromptCase{true, "Siap Untuk Bermain Zirkopan ?", 26, Box{23, 44, 266, 60},
                   "Lihat Baik-Baik \x19", Box{25, 46, 170, 60}, Box{10, 65, 240, 83}}));

struct FlightCase {
  bool indonesian;
  int record;
  Box first_box, last_box;  // the aeroplane's pixels at steps 1 and 55
  int tone_step;
};

void PrintTo(const FlightCase& c, std::ostream* out) {
  *out << (c.indonesian ? "Indonesian" : "English");
}

class IntroFlightTest : public IntroTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(IntroFlightTest, FliesTheRouteOnceWithItsTones) {
  const FlightCase& c = GetParam();
  CurrentLanguage = c.indonesian ? &IndonesianLanguage : &EnglishLanguage;
  RunIntro("CAT\r\nDOG\r\n");
  const Screen& final_screen = ScreenNow();
  const auto first = host_.ShotsAt(static_cast<uint16_t>(1000 + c.tone_step));
  const auto last = host_.ShotsAt(static_cast<uint16_t>(1000 + 55 * c.tone_step));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(DiffBox(*first[0], final_screen), c.first_box);
  EXPECT_EQ(DiffBox(*last[0], final_screen), c.last_box);
  std::vector<uint16_t> plane_tones;
  for (uint16_t hz : host_.Tones()) {
    if (hz > 600 && hz < 2000) plane_tones.push_back(hz);
  }
  ASSERT_EQ(plane_tones.size(), 55u);
  for (int k = 1; k <= 55; ++k) EXPECT_EQ(plane_tones[k - 1], 1000 + c.tone_step * k);
  // The intro leaves the map with the dotted route in colour 3 and nothing else.
  EXPECT_EQ(ColoredBox(final_screen, {0, 0, 319, 199}, 1), Box{});
  EXPECT_EQ(ColoredBox(final_screen, {0, 0, 319, 199}, 2), Box{});
  EXPECT_EQ(ColoredBox(final_screen, {0, 0, 319, 199}, 3), (Box{35, 45, 275, 165}));
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (PixelOf(final_screen, x, y) == 0) continue;
      EXPECT_NEAR(y, 165 - (x - 35) / 2.0, 1.0) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, IntroFlightTest,
    ::testing::Values(FlightCase{false, 8, Box{248, 40, 270, 47}, Box{32, 148, 54, 155}, -1},
                      FlightCase{true, 9, Box{44, 156, 66, 163}, Box{260, 48, 282, 55}, 1}));

TEST_F(IntroTest, KeepsItsTimingWithoutSound) {
  // 2050 + 1150 ms of prompts, 30 ms per entry, 1000 + 55 * 35 + 1000 ms of flight.
  for (bool indonesian : {false, true}) {
    for (bool sound : {true, false}) {
      CurrentLanguage = indonesian ? &IndonesianLanguage : &EnglishLanguage;
      SoundOn = sound;
      host_.shots.clear();
      RunIntro(Lines(7, "WORD"));
      EXPECT_EQ(now_ms() - start_ms_, 7125u + 7 * 30);
      if (!sound) {
        EXPECT_TRUE(host_.Tones().empty());
      }
    }
  }
}

TEST_F(IntroTest, ALongEntryLeavesItsEndBeyondTheClearedArea) {
  RunIntro(std::string(40, 'W') + "\r\n");
  // Up to x 230 each entry is cleared, up to 250 by the last bar; further right it stays.
  // (The dotted route crosses the entry's line between x 211 and 225.)
  EXPECT_EQ(ColoredBox(ScreenNow(), {0, 70, 210, 77}), Box{});
  EXPECT_EQ(ColoredBox(ScreenNow(), {226, 70, 250, 77}), Box{});
  EXPECT_TRUE(TextShown(ScreenNow(), 254, 70, "WWWWWWWW", 1, 3));
}

TEST_F(IntroTest, TheWhaleStopsAtTheRightEdgeOfTheScreen) {
  FillGaps();
  RunIntro(Lines(300, "X"));
  EXPECT_EQ(LexiconSize, 300);
  const auto entries = host_.ShotsAt(600);
  ASSERT_EQ(entries.size(), 300u);
  // Entry 268 (x 308) is the last to move it: from then on its box ends on pixel 319.
  EXPECT_TRUE(SpriteShown(*entries[266], 6, 292, kWhaleTop));
  for (int i = 267; i < 300; ++i) EXPECT_TRUE(SpriteShown(*entries[i], 6, 296, kWhaleTop)) << i;
  for (const auto& shot : host_.shots) {
    EXPECT_EQ(ColoredBox(shot.screen, {0, 90, 23, 125}), Box{});
    EXPECT_TRUE(GapsUntouched(shot.screen));
  }
}

TEST_F(IntroTest, TheCountStopsAt32767) {
  host_.keep_screens = false;
  SoundOn = false;
  FillGaps();
  RunIntro(Lines(33000, ""));
  EXPECT_EQ(LexiconSize, 32767);
  EXPECT_TRUE(GapsUntouched(ScreenNow()));
}

}  // namespace
}  // namespace flight_test
