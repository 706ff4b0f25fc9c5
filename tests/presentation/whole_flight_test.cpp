// A whole English flight on the headless host: 20 solved words with an average of 90 fly every
// leg on course and end in arrival and the final score screen. The route maps after legs 1, 17
// and 20 are kept (and written as PNGs when ZIRKOPAN_FLIGHT_SHOTS names a folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "app/run.h"
#include "game/state.h"
#include "hosts/common/frame.h"
#include "hosts/common/png_file.h"
#include "hosts/headless/headless.h"
#include "pc/machine.h"
#include "presentation/flight_fixture.h"
#include "presentation/route_map.h"
#include "support/test_support.h"

namespace flight_test {
namespace {

// Keeps, for each leg, the screen at the route map's first speaker change (the aeroplane drawn
// at its first position) and the last graphics screen of the leg.
class FlightRecorder : public pc::HeadlessHost {
 public:
  explicit FlightRecorder(pc::HeadlessOptions options) : pc::HeadlessHost(std::move(options)) {}
  void SpeakerChanged(pc::Machine& machine) override {
    pc::HeadlessHost::SpeakerChanged(machine);
    if (machine.mode != pc::VideoMode::kCga320 || LegsFlown < 1) return;
    last_screen[LegsFlown] = machine.b800;
    if (machine.background == 1 && !map_screen.count(LegsFlown)) {
      map_screen[LegsFlown] = machine.b800;
    }
  }
  std::map<int, Screen> map_screen;
  std::map<int, Screen> last_screen;
};

void WriteShot(const Screen& screen, const std::string& name) {
  const char* dir = std::getenv("ZIRKOPAN_FLIGHT_SHOTS");
  if (dir == nullptr) return;
  pc::Machine copy = pc::TheMachine();
  copy.mode = pc::VideoMode::kCga320;
  copy.background = 1;
  copy.b800 = screen;
  std::string error;
  EXPECT_TRUE(pc::WritePng(pc::RenderFrame(copy, true, true),
                           (std::filesystem::path(dir) / name).string(), error))
      << error;
}

TEST(WholeFlight, TwentySolvedWordsArriveInIndonesia) {
  test::TempDir files;
  // BUMPY earns 90 points: 25 to start, 15 for B, M, P and Y, 5 for U.
  files.Write("engl.lex", "BUMPY\r\n");
  std::string script = "@0 <SPACE>1NN<SPACE>\n";
  for (int word = 0; word < 20; ++word) {
    for (char letter : std::string("BUMPY")) script += "+4000 " + std::string(1, letter) + "\n";
  }
  pc::HeadlessOptions options;
  options.keys = test::Keys(script);
  options.max_time_ms = 1000000;
  FlightRecorder host(std::move(options));
  const app::RunOutcome outcome = app::RunProgram(host, {files.path()}, 12 * 3600);

  EXPECT_EQ(outcome.exit_code, 0) << outcome.message;
  EXPECT_EQ(host.KeysDropped(), 0u);
  EXPECT_EQ(LegsFlown, 20);
  EXPECT_EQ(GamesPlayed, 20);
  EXPECT_EQ(AverageScore, 90);
  for (int leg = 1; leg <= 20; ++leg) EXPECT_EQ(FlightTrack[leg], 45 + 6 * leg) << leg;
  const std::string band = test::TextRow(14);
  EXPECT_NE(band.find("SCORE   1800"), std::string::npos) << band;
  EXPECT_NE(band.find("GAMES  20"), std::string::npos) << band;
  EXPECT_NE(band.find("AVERAGE   90"), std::string::npos) << band;

  ASSERT_TRUE(host.map_screen.count(1) && host.map_screen.count(17) && host.last_screen.count(20));
  const Screen& leg1 = host.map_screen[1];
  const Screen& leg17 = host.map_screen[17];
  const Screen& arrival = host.last_screen[20];
  for (const Screen* map : {&leg1, &leg17, &arrival}) {
    EXPECT_TRUE(TextShown(*map, 20, 20, "average  90", 2, 2));
    EXPECT_FALSE(TextShown(*map, 130, 140, "off course!", 1, 2));
  }
  EXPECT_TRUE(TextShown(arrival, 30, 40, "CONGRATULATIONS!", 1, 3));
  EXPECT_TRUE(TextShown(arrival, 30, 55, "HAVE A GOOD TIME", 1, 3));
  EXPECT_TRUE(TextShown(arrival, 30, 65, "  IN INDONESIA  ", 1, 3));
  WriteShot(leg1, "leg01.png");
  WriteShot(leg17, "leg17.png");
  WriteShot(arrival, "leg20.png");
}

}  // namespace
}  // namespace flight_test
