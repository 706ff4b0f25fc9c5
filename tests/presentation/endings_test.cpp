// The end of the flight at the 20th leg: arrival or out of fuel by language, the English closing
// rectangles after running out of fuel, and the final score screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "game/state.h"
#include "pc/crt.h"
#include "pc/host.h"
#include "presentation/flight_fixture.h"
#include "presentation/route_map.h"
#include "support/test_support.h"

namespace flight_test {
namespace {

enum class Ending { kArrival, kOutOfFuel };

// The expected ending is spelled out per case instead of being worked out from the average,
// because the limit differs by language: an average of 75 arrives in English but runs out of fuel
// in Indonesian.
struct EndingCase {
  bool indonesian;
  int average;
  Ending ending;
};

void PrintTo(const EndingCase& c, std::ostream* out) {
  *out << (c.indonesian ? "Indonesian" : "English") << "_average_" << c.average
       << (c.ending == Ending::kArrival ? "_arrives" : "_out_of_fuel");
}

// The parameterised cases and the plain OtherLegsReturn test share this fixture, so its helpers
// must not call GetParam, which needs a parameterised test.
class EndingTest : public FlightTest, public ::testing::WithParamInterface<EndingCase> {
 protected:
  // Flies leg 20; returns the exit code the run ended with (-1 when ShowRouteMap returned).
  int FlyLastLeg(int average) {
    // The lexicon's file name depends on the language, so CurrentLanguage has to be set before
    // this helper is called.
    OpenLexicon("CAT\r\n");
    SoundOn = true;
    LegsFlown = 20;
    GamesPlayed = 20;
    AverageScore = static_cast<int16_t>(average);
    // Keeps the total in step with the average over the 20 games, e.g. 75 gives 1500.
    TotalScore = static_cast<int16_t>(20 * average);
    AverageText = NumberText(average, 3, 3);
    // The ending leaves ShowRouteMap by throwing ProgramEnd; catching it here lets the test go on
    // to inspect the shots and the text screen.
    try {
      ShowRouteMap();
    } catch (const pc::ProgramEnd& end) {
      return end.exit_code;
    }
    return -1;
  }
  // Index of the first shot where a tone of freq_hz starts, or -1.
  int FirstShotAt(uint16_t freq_hz) const {
    // Silences are shots too, so the index counts every speaker change and the next index is the
    // change that ends the tone.
    auto it = std::find_if(host_.shots.begin(), host_.shots.end(),
                           [&](const SpeakerShot& shot) { return shot.freq_hz == freq_hz; });
    return it == host_.shots.end() ? -1 : static_cast<int>(it - host_.shots.begin());
  }
};

TEST_P(EndingTest, EndsTheRunAtTheTwentiethLeg) {
  const EndingCase& c = GetParam();
  CurrentLanguage = c.indonesian ? &IndonesianLanguage : &EnglishLanguage;
  ASSERT_EQ(FlyLastLeg(c.average), 0);
  constexpr int kBobShots = 100;  // 50 tones, each followed by its silence
  // The bobbing fills shots 0 to 99, so shot 100 is the first speaker change after it and shows
  // what was drawn in between; at() throws if the run made no further sound.
  const Screen& after_bobbing = host_.shots.at(kBobShots).screen;
  const int fuel_tone = FirstShotAt(50);
  const int closing_tone = FirstShotAt(1200);
  if (c.ending == Ending::kArrival) {
    EXPECT_EQ(fuel_tone, -1);
    if (c.indonesian) {
      EXPECT_TRUE(TextShown(after_bobbing, 30, 40, "     SELAMAT!", 1, 3));
      EXPECT_TRUE(TextShown(after_bobbing, 30, 55, "    BERLIBUR DI", 1, 3));
      EXPECT_TRUE(TextShown(after_bobbing, 30, 65, "     AMERIKA ", 1, 3));
    } else {
      EXPECT_TRUE(TextShown(after_bobbing, 30, 40, "CONGRATULATIONS!", 1, 3));
      EXPECT_TRUE(TextShown(after_bobbing, 30, 55, "HAVE A GOOD TIME", 1, 3));
      EXPECT_TRUE(TextShown(after_bobbing, 30, 65, "  IN INDONESIA  ", 1, 3));
    }
  } else {
    // Equality with 100 also proves that no other sound comes between the bobbing and the fuel
    // tone.
    ASSERT_EQ(fuel_tone, kBobShots);
    const Screen& message = host_.shots[fuel_tone].screen;
    EXPECT_TRUE(TextShown(message, 75, 175, c.indonesian ? "BAHAN BAKAR HABIS!" : "SORRY!", 1, 3));
    EXPECT_EQ(host_.shots[fuel_tone + 1].time_ms - host_.shots[fuel_tone].time_ms, 2000u);
  }
  // Only the English flight runs out of fuel into the closing rectangles.
  const bool closing = !c.indonesian && c.ending == Ending::kOutOfFuel;
  if (closing) {
    // The fuel tone is shot 100 and its silence 101, so the rectangles start at 102.
    ASSERT_EQ(closing_tone, fuel_tone + 2);
    // The rectangles play 100 tones with no silence between them, so the shot 100 places after the
    // first one is the final silence: 102 + 100 = 202.
    const SpeakerShot& end_of_frames = host_.shots.at(closing_tone + 100);
    EXPECT_EQ(end_of_frames.freq_hz, 0);
    // Colours 0, 2 and 3 are each absent, which leaves the whole screen in colour 1.
    EXPECT_EQ(ColoredBox(end_of_frames.screen, {0, 0, 319, 199}, 0), Box{});
    EXPECT_EQ(ColoredBox(end_of_frames.screen, {0, 0, 319, 199}, 2), Box{});
    EXPECT_EQ(ColoredBox(end_of_frames.screen, {0, 0, 319, 199}, 3), Box{});
  } else {
    EXPECT_EQ(closing_tone, -1);
  }
  // The final score screen in text mode.
  const std::string band = test::TextRow(14);
  // Searching within the row leaves the column free; the row itself is printed on failure.
  EXPECT_NE(band.find(c.indonesian ? "SKOR" : "SCORE"), std::string::npos) << band;
  EXPECT_NE(band.find(ScoreText), std::string::npos) << band;
  EXPECT_EQ(AverageText, NumberText(c.average, 3, 3));
}

// The averages sit on both sides of each limit: 74 and 75 in English, 75 and 76 in Indonesian.
INSTANTIATE_TEST_SUITE_P(Cases, EndingTest,
                         ::testing::Values(EndingCase{false, 75, Ending::kArrival},
                                           EndingCase{false, 74, Ending::kOutOfFuel},
                                           EndingCase{false, 40, Ending::kOutOfFuel},
                                           EndingCase{true, 75, Ending::kOutOfFuel},
                                           EndingCase{true, 76, Ending::kArrival},
                                           EndingCase{true, 10, Ending::kOutOfFuel}));

// Legs 19 and 21 enclose the 20th, and an average of 90 would be enough to arrive, so only the leg
// number keeps the run going.
TEST_F(EndingTest, OtherLegsReturn) {
  OpenLexicon("CAT\r\n");
  for (int leg : {1, 19, 21}) {
    LegsFlown = static_cast<int16_t>(leg);
    AverageScore = 90;
    EXPECT_NO_THROW(ShowRouteMap()) << leg;
  }
}

}  // namespace
}  // namespace flight_test
