// A run's power-on after a run that left every part of the machine and the game changed: each
// comes back as at the first run, and the settings given are the ones in force.
#include <gtest/gtest.h>

#include <string>

#include "app/power_on.h"
#include "game/state.h"
#include "pc/crt.h"
#include "pc/graph.h"
#include "pc/machine.h"
#include "presentation/route_map.h"
#include "presentation/sprite.h"

namespace {

// What a run leaves behind: graphics on, the clock moved, keys waiting, the speaker sounding and
// the game's globals midway through a flight.
void LeaveARunBehind() {
  pc::Machine& machine = pc::TheMachine();
  int driver = CGA, mode = CGAC2;
  RegisterBGIdriver(CgaDriver);
  InitGraph(driver, mode, "");
  SetColor(2);
  SetBkColor(5);
  Bar(0, 0, 100, 100);
  machine.cursor_type = 0x2000;
  machine.keys.Push(pc::Key{'A', 0x1E});
  Sound(440);
  Delay(1234);
  CheckBreak = false;
  TextColor(14);
  Randomize();
  CurrentLanguage = &IndonesianLanguage;
  ColorOn = SoundOn = true;
  SecretWord = "PESAWAT";
  TotalScore = 300;
  LegsFlown = 7;
  MapImage.assign(100, 1);
  FlightTrack[3] = 42;
  CurrentSprite.bytes[0] = 0xFF;
}

TEST(PowerOnRun, BringsEveryPartBackAndTakesTheSettingsGiven) {
  app::PowerOnRun(nullptr);
  const pc::Machine fresh_machine = pc::TheMachine();
  const auto fresh_track = FlightTrack;
  Randomize();
  const uint16_t fresh_draw = Random(1000);

  LeaveARunBehind();
  app::PowerOnRun(nullptr, pc::RunSettings{{"/somewhere"}, 12 * 60 * 60});

  const pc::Machine& machine = pc::TheMachine();
  EXPECT_EQ(machine.b800, fresh_machine.b800);
  EXPECT_EQ(machine.mode, pc::VideoMode::kText80);
  EXPECT_EQ(machine.background, 0);
  EXPECT_EQ(machine.cursor_type, 0x0607);
  EXPECT_EQ(machine.cursor_column + machine.cursor_row, 0);
  EXPECT_TRUE(machine.keys.Empty());
  EXPECT_EQ(machine.speaker_hz, 0);
  EXPECT_EQ(machine.now_ms, 0u);
  EXPECT_TRUE(CheckBreak);
  EXPECT_EQ(TextAttrNow(), 0x07);
  Randomize();
  EXPECT_EQ(Random(1000), fresh_draw);  // the same time of day, the same clock: the same seed
  EXPECT_EQ(GetColor(), 3);             // the graphics library as before InitGraph
  EXPECT_EQ(CurrentLanguage, &EnglishLanguage);
  EXPECT_FALSE(ColorOn || SoundOn);
  EXPECT_TRUE(SecretWord.empty());
  EXPECT_EQ(TotalScore + LegsFlown, 0);
  EXPECT_TRUE(MapImage.empty());
  EXPECT_EQ(FlightTrack, fresh_track);
  EXPECT_EQ(CurrentSprite.bytes[0], 0);
  EXPECT_EQ(pc::CurrentRun().file_folders, std::vector<std::filesystem::path>{"/somewhere"});
}

TEST(PowerOnRun, TheClockStartSetsTheTimeOfDay) {
  app::PowerOnRun(nullptr, pc::RunSettings{{"."}, 23 * 60 * 60 + 59 * 60 + 59});
  EXPECT_EQ(pc::TimeOfDayHundredths(), 8639900u);
  Delay(1000);  // past midnight
  EXPECT_EQ(pc::TimeOfDayHundredths(), 0u);
}

}  // namespace
