// The reward animation (the bird's frames and where they stand, the letters dropping out with
// their notes and sparkles, what stays on the screen) and the closing rectangles.
#include "presentation/animations.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/state.h"
#include "pc/graph.h"
#include "presentation/flight_fixture.h"

namespace flight_test {
namespace {

constexpr uint16_t kStepTone_hz = 75;
constexpr int kBirdTop = 99;  // bird centred on line 109

class SolvedAnimationTest : public FlightTest {
 protected:
  SolvedAnimationTest() { SoundOn = true; }
  // The word on the reward picture as the board placed it, then the animation.
  void Animate(const std::string& word, bool word_on_picture = true) {
    SecretWord = word;
    WordLength = static_cast<int16_t>(word.size());
    SetColor(3);
    for (std::size_t i = 0; word_on_picture && i < word.size(); ++i) {
      OutTextXY(12 * static_cast<int>(i + 1) + 20, 100, std::string(1, word[i]));
    }
    start_ms_ = now_ms();
    SolvedAnimation();
  }
  // Screens at the letters' notes, one per letter.
  std::vector<const Screen*> LetterShots() const {
    std::vector<const Screen*> found;
    for (const auto& shot : host_.shots) {
      if (shot.freq_hz != 0 && shot.freq_hz != kStepTone_hz) found.push_back(&shot.screen);
    }
    return found;
  }
  uint64_t start_ms_ = 0;
};

TEST_F(SolvedAnimationTest, FiveLetterWordBirdWalksFifteenFramesAndStandsAtItsEnd) {
  Animate("HELLO", false);
  const auto steps = host_.ShotsAt(kStepTone_hz);
  ASSERT_EQ(steps.size(), 15u);
  const int records[] = {0, 2, 1};
  for (int k = 0; k < 15; ++k) {
    // Centre x 35 + 4K: the box starts at 20 + 4K, only the bird in the walking band.
    EXPECT_TRUE(SpriteShown(*steps[k], records[k % 3], 20 + 4 * k, kBirdTop)) << k;
    EXPECT_EQ(ColoredBox(*steps[k], {0, 95, 319, 125}).x1, 20 + 4 * k) << k;
  }
  const auto letters = LetterShots();
  ASSERT_EQ(letters.size(), 5u);
  // The bird stands at x 93 (drawn at 92); the letters' bars then cut off its feet (line 111 on).
  EXPECT_TRUE(SpriteShown(*letters[0], 1, 80, kBirdTop));
  for (int j = 0; j < 5; ++j) {
    // Each letter comes out 8 lines below the one before.
    EXPECT_TRUE(SpriteShown(*letters[j], 1, 80, kBirdTop, 12)) << j;
    EXPECT_TRUE(TextShown(*letters[j], 81, 123 + 8 * j, std::string(1, "HELLO"[j]), 1, 3)) << j;
  }
  // The column is cleared, the bird still standing.
  EXPECT_EQ(ColoredBox(ScreenNow(), {0, 111, 319, 199}), Box{});
  EXPECT_TRUE(SpriteShown(ScreenNow(), 1, 80, kBirdTop, 12));
}

TEST_F(SolvedAnimationTest, TheBirdWipesOutTheWord) {
  Animate("HELLO");
  EXPECT_EQ(ColoredBox(ScreenNow(), {0, 90, 79, 125}), Box{});
  EXPECT_EQ(ColoredBox(ScreenNow(), {0, 90, 319, 125}), (Box{80, 99, 98, 110}));
}

TEST_F(SolvedAnimationTest, FramesComeInGroupsOfThree) {
  // The test before each group lets the last group run to 3 * WordLength frames.
  for (int length : {1, 2, 7}) {
    host_.shots.clear();
    ClearDevice();
    Animate(std::string(static_cast<std::size_t>(length), 'A'), false);
    EXPECT_EQ(host_.ShotsAt(kStepTone_hz).size(), static_cast<std::size_t>(3 * length));
    EXPECT_TRUE(SpriteShown(ScreenNow(), 1, 20 + 12 * length, kBirdTop, 12)) << length;
  }
}

TEST_F(SolvedAnimationTest, TheTenthLetterIsBackAtTheTop) {
  Animate("ABCDEFGHIJ");
  const auto letters = LetterShots();
  ASSERT_EQ(letters.size(), 10u);
  EXPECT_TRUE(TextShown(*letters[8], 141, 187, "I", 1, 3));
  EXPECT_TRUE(TextShown(*letters[9], 141, 123, "J", 1, 3));
}

TEST_F(SolvedAnimationTest, SparkleDotsStayUntilTheNextLetterClearsThem) {
  Animate("HELLO");
  const auto letters = LetterShots();
  // The first letter's sparkle (centred on (85, 127)) keeps its lowest dots on lines 134 and 136.
  EXPECT_EQ(PixelOf(*letters[1], 93, 134), 3);
  EXPECT_EQ(PixelOf(*letters[1], 76, 136), 3);
  EXPECT_EQ(PixelOf(*letters[2], 93, 134), 0);
  EXPECT_EQ(PixelOf(*letters[2], 76, 136), 0);
}

TEST_F(SolvedAnimationTest, TheNinthLettersSparkleReachesBelowTheScreen) {
  Animate("ABCDEFGHI");
  // Centred on line 191: two dots stay on lines 197 and 198, the third lands in the even bank's
  // hidden bytes (line 200, pixel 124).
  EXPECT_EQ(PixelNow(131, 197), 3);
  EXPECT_EQ(PixelNow(141, 198), 3);
  EXPECT_EQ(ScreenNow()[8000 + 124 / 4], 0xC0);
}

TEST_F(SolvedAnimationTest, NotesFallAndTurnInaudibleFromThe22ndLetter) {
  Animate("ABCDEFGHIJKLMNOPQRSTUVWX");
  std::vector<uint16_t> notes;
  for (uint16_t hz : host_.Tones()) {
    if (hz != kStepTone_hz) notes.push_back(hz);
  }
  std::vector<uint16_t> expected;
  for (int j = 0; j < 24; ++j) expected.push_back(static_cast<uint16_t>(3100 - 150 * j));
  EXPECT_EQ(notes, expected);
  EXPECT_EQ(notes[20], 100);
  EXPECT_EQ(notes[21], 65486);
}

TEST_F(SolvedAnimationTest, KeepsItsTimingWithoutSound) {
  // 55 ms a frame, 45 + 350 ms standing, 140 ms a letter, 500 ms at the end.
  for (bool sound : {true, false}) {
    for (const std::string word : {"HELLO", "NEW YORK"}) {
      SoundOn = sound;
      host_.shots.clear();
      ClearDevice();
      Animate(word);
      EXPECT_EQ(now_ms() - start_ms_, 305u * word.size() + 895) << word;
      EXPECT_EQ(host_.Tones().empty(), !sound);
    }
  }
}

TEST_F(SolvedAnimationTest, APhrasesSpaceComesOutAsABlankStep) {
  Animate("A B");
  const auto letters = LetterShots();
  ASSERT_EQ(letters.size(), 3u);
  // The space's step shows no letter: below the bird only the three lowest dots of the first
  // letter's sparkle (centred on (61, 127)) remain.
  EXPECT_EQ(ColoredBox(*letters[1], {0, 113, 319, 199}), (Box{52, 133, 69, 136}));
  EXPECT_TRUE(TextShown(*letters[2], 57, 139, "B", 1, 3));
}

class ClosingFramesTest : public FlightTest {};

TEST_F(ClosingFramesTest, LeavesEveryPixelInColourOneToARisingTone) {
  for (bool sound : {true, false}) {
    SoundOn = sound;
    host_.shots.clear();
    std::mt19937 random(7);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) PutPixel(x, y, static_cast<int>(random() % 4));
    }
    FillGaps();
    const uint64_t start_ms = now_ms();
    ClosingFrames();
    for (int color : {0, 2, 3}) EXPECT_EQ(ColoredBox(ScreenNow(), {0, 0, 319, 199}, color), Box{});
    EXPECT_TRUE(GapsUntouched(ScreenNow()));
    EXPECT_EQ(now_ms() - start_ms, 200u);
    std::vector<uint16_t> expected;
    if (sound) {
      for (int k = 0; k < 100; ++k) expected.push_back(static_cast<uint16_t>(1200 + 10 * k));
    }
    EXPECT_EQ(host_.Tones(), expected);
    ASSERT_FALSE(host_.shots.empty());
    EXPECT_EQ(host_.shots.back().freq_hz, 0);
    EXPECT_EQ(host_.shots.back().time_ms - start_ms, 200u);
  }
}

}  // namespace
}  // namespace flight_test
