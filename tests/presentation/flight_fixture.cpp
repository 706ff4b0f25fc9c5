// The prepared machine and the screen helpers of the flight tests.
#include "presentation/flight_fixture.h"

#include <algorithm>
#include <ostream>

#include "app/power_on.h"
#include "game/state.h"
#include "pc/crt.h"
#include "pc/fonts.h"
#include "pc/graph.h"
#include "presentation/route_map.h"
#include "presentation/sprite.h"

namespace flight_test {

namespace {
// As four pixels this byte reads 1, 1, 2, 2, so a stray fill in any single colour changes it.
constexpr uint8_t kGapFill = 0x5A;
}

// The copy is taken at the moment of the change, so a shot shows what was drawn before its tone
// began, not what is drawn while it sounds.
void SnapshotHost::SpeakerChanged(pc::Machine& machine) {
  pc::HeadlessHost::SpeakerChanged(machine);
  shots.push_back(SpeakerShot{machine.now_ms, machine.speaker_hz, {}});
  // Without this copy the shot's screen stays all zero and reads as a blank picture.
  if (keep_screens) shots.back().screen = machine.b800;
}

// The pointers lead into shots, so they hold only until the next speaker change or a clear of the
// list.
std::vector<const Screen*> SnapshotHost::ShotsAt(uint16_t freq_hz) const {
  std::vector<const Screen*> found;
  for (const auto& shot : shots) {
    if (shot.freq_hz == freq_hz) found.push_back(&shot.screen);
  }
  return found;
}

std::vector<uint16_t> SnapshotHost::Tones() const {
  std::vector<uint16_t> tones;
  for (const auto& shot : shots) {
    if (shot.freq_hz != 0) tones.push_back(shot.freq_hz);
  }
  return tones;
}

std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << "(" << box.x1 << "," << box.y1 << ")-(" << box.x2 << "," << box.y2 << ")";
}

// There is no range check: x must lie in 0 to 319 and y in 0 to 199.
int PixelOf(const Screen& screen, int x, int y) {
  return pc::CgaPixelOf(screen[pc::CgaByteOffset(x, y)], x);
}

const Screen& ScreenNow() {
  return pc::TheMachine().b800;
}
int PixelNow(int x, int y) {
  return PixelOf(ScreenNow(), x, y);
}

namespace {
void Grow(Box& box, int x, int y) {
  // The first point replaces the empty box; extending it would drag in the corner (0,0), turning a
  // lone pixel at (5,7) into (0,0)-(5,7).
  if (box.x2 < box.x1) {
    box = Box{x, y, x, y};
    return;
  }
  box.x1 = std::min(box.x1, x);
  box.x2 = std::max(box.x2, x);
  box.y1 = std::min(box.y1, y);
  box.y2 = std::max(box.y2, y);
}
}  // namespace

Box DiffBox(const Screen& a, const Screen& b) {
  Box box;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (PixelOf(a, x, y) != PixelOf(b, x, y)) Grow(box, x, y);
    }
  }
  return box;
}

Box ColoredBox(const Screen& screen, Box area, std::optional<int> color) {
  Box box;
  for (int y = area.y1; y <= area.y2; ++y) {
    for (int x = area.x1; x <= area.x2; ++x) {
      const int pixel = PixelOf(screen, x, y);
      // The test is whether a colour was given, not its value, so passing 0 looks for background
      // pixels. With no match the box keeps its default and equals Box{}.
      if (color ? pixel == *color : pixel != 0) Grow(box, x, y);
    }
  }
  return box;
}

// Only the set pixels of the glyphs are compared, so spaces match anything and extra pixels around
// the letters go unnoticed.
bool TextShown(const Screen& screen, int x, int y, std::string_view text, int size, int color) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = pc::kFont8x8[static_cast<uint8_t>(text[i])];
    for (int row = 0; row < 8 * size; ++row) {
      for (int column = 0; column < 8 * size; ++column) {
        // Each font pixel covers size by size screen pixels: at size 2, column 5 tests font column
        // 2, mask 0x20.
        if (!(glyph[row / size] & (0x80 >> (column / size)))) continue;
        const int px = x + static_cast<int>(i) * 8 * size + column;
        const int py = y + row;
        if (px > 319 || py > 199) continue;
        if (PixelOf(screen, px, py) != color) return false;
      }
    }
  }
  return true;
}

bool SpriteShown(const Screen& screen, int record, int left, int top, int lines) {
  const auto& bytes = SpriteTable[record].bytes;
  for (int line = 0; line < lines; ++line) {
    const int row_at = (line % 2 ? 64 : 4) + 6 * (line / 2);
    for (int column = 0; column < 24; ++column) {
      const int want = pc::CgaPixelOf(bytes[row_at + column / 4], column);
      const int x = left + column, y = top + line;
      if (x < 0 || x > 319 || y < 0 || y > 199) continue;
      // Blank sprite pixels are compared as well, so anything else drawn inside the box fails the
      // check.
      if (PixelOf(screen, x, y) != want) return false;
    }
  }
  return true;
}

void FillGaps() {
  auto& video = pc::TheMachine().b800;
  // The 100 lines of a bank take 80 bytes each, so its pixels end at byte 8000.
  for (std::size_t i = 8000; i < pc::kBankBytes; ++i) video[i] = video[i + pc::kOddBank] = kGapFill;
}

bool GapsUntouched(const Screen& screen) {
  for (std::size_t i = 8000; i < pc::kBankBytes; ++i) {
    if (screen[i] != kGapFill || screen[i + pc::kOddBank] != kGapFill) return false;
  }
  return true;
}

FlightTest::FlightTest() {
  PowerOnInGraphics();
}

void FlightTest::PowerOnInGraphics() {
  // Power-on comes first because it resets the machine and the game state that the steps below
  // build on.
  app::PowerOnRun(&host_, pc::RunSettings{{files_.path()}});
  int driver = CGA, mode = CGAC2;
  InitGraph(driver, mode, "");
  // GetImage writes through a bare pointer, so the buffer must have its full size beforehand.
  MapImage.assign(ImageSize(0, 0, 319, 199), 0);
  GetImage(0, 0, 319, 199, MapImage.data());
}

FlightTest::~FlightTest() {
  // The machine outlives the fixture, so it must not keep a pointer to host_; a host installed by
  // someone else is left alone.
  if (pc::TheMachine().host == &host_) pc::TheMachine().host = nullptr;
}

void FlightTest::OpenLexicon(std::string_view bytes) {
  const std::string name = Lang().lexicon_file;
  // The file has to exist before Reset opens it.
  files_.Write(name, bytes);
  LexiconFile.Assign(name);
  LexiconFile.Reset();
}

}  // namespace flight_test
