// A prepared machine for the route map and the animations: CGA graphics on a blank map, the game
// state reset, and a host that keeps a copy of the screen at every speaker change, so a figure
// drawn during a tone can be found after the sequence has erased it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/headless.h"
#include "pc/machine.h"
#include "support/test_support.h"

namespace flight_test {

using Screen = std::array<uint8_t, pc::kVideoBytes>;

struct SpeakerShot {
  uint64_t time_ms = 0;
  uint16_t freq_hz = 0;  // 0: silenced
  Screen screen{};
};

class SnapshotHost : public pc::HeadlessHost {
 public:
  SnapshotHost() : pc::HeadlessHost(pc::HeadlessOptions{}) {}
  void SpeakerChanged(pc::Machine& machine) override;
  std::vector<SpeakerShot> shots;
  bool keep_screens = true;  // off for long sequences: the shots then hold no screens
  // The screens at which a tone of freq_hz started.
  std::vector<const Screen*> ShotsAt(uint16_t freq_hz) const;
  // Frequencies of every tone started, in order.
  std::vector<uint16_t> Tones() const;
};

struct Box {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // empty when x2 < x1
  bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Box& box);

int PixelOf(const Screen& screen, int x, int y);
int PixelNow(int x, int y);
const Screen& ScreenNow();
// Bounding box of the pixels in which two screens differ.
Box DiffBox(const Screen& a, const Screen& b);
// Bounding box of the pixels of colour (any non-zero colour when nothing) within an area.
Box ColoredBox(const Screen& screen, Box area, std::optional<int> color = std::nullopt);
// Whether every pixel of text, drawn at (x, y) in the 8x8 font magnified by size, has colour.
bool TextShown(const Screen& screen, int x, int y, std::string_view text, int size, int color);
// Whether the first `lines` lines of sprite record `record` lie, alone, in its 24x20 box at
// (left, top) of a screen that was blank there before it was drawn.
bool SpriteShown(const Screen& screen, int record, int left, int top, int lines = 20);
// Whether the 192 bytes past the pixels of each bank still hold the fill of FillGaps.
void FillGaps();
bool GapsUntouched(const Screen& screen);

// The machine with graphics on, a blank map image and every game global at its start value.
class FlightTest : public ::testing::Test {
 protected:
  FlightTest();
  ~FlightTest() override;
  // The whole run's power-on again, then graphics on with a blank map image.
  void PowerOnInGraphics();
  // Opens a lexicon of these bytes as LexiconFile (in the language's file name).
  void OpenLexicon(std::string_view bytes);
  uint64_t now_ms() const { return pc::TheMachine().now_ms; }

  SnapshotHost host_;
  test::TempDir files_;
};

}  // namespace flight_test
