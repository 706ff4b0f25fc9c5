// The picture as the X server shows the real window, at the sizes players meet: the CGA screen at
// 4:3 between centred black bars, and under sharp scaling every pixel row (and column) of it the
// same height, the blur between two rows counted to both as its colours say.
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/window/window.h"
#include "hosts/window/xvfb.h"
#include "pc/cga.h"
#include "pc/crt.h"
#include "pc/machine.h"
#include "pc/power_on.h"

namespace {

using namespace std::chrono_literals;
using window_test::WindowImage;

// CGA palette 0: pixel value 1 is green, 2 red; a pixel between them is a mix of the two.
constexpr uint32_t kGreen = 0x00AA00;
constexpr uint32_t kRed = 0xAA0000;

// Rows (or columns) of alternating green and red over the whole CGA screen.
void DrawStripes(pc::Machine& machine, bool rows) {
  for (int y = 0; y < 200; ++y) {
    for (int byte = 0; byte < 80; ++byte) {
      machine.b800[pc::CgaLineOffset(y) + static_cast<std::size_t>(byte)] =
          rows ? (y % 2 == 0 ? 0x55 : 0xAA) : 0b01100110;  // columns: 1, 2, 1, 2
    }
  }
}

// The green share of a pixel on the picture: 1 green, 0 red.
double GreenShare(uint32_t pixel) {
  return ((pixel >> 8) & 0xFF) / double((kGreen >> 8) & 0xFF);
}

struct Line {
  int first = 0, end = 0;       // the picture's extent along the line, black bars outside
  std::vector<double> heights;  // each stripe's share of it, in output pixels
};

// Walks one line of output pixels across the stripes; a pixel that mixes two stripes counts to
// each by its share of their colours.
Line MeasureStripes(const WindowImage& image, bool down, int at) {
  const int length = down ? image.height : image.width;
  auto pixel = [&](int i) { return down ? image.At(at, i) : image.At(i, at); };
  Line line;
  while (line.first < length && pixel(line.first) == 0) ++line.first;
  line.end = length;
  while (line.end > line.first && pixel(line.end - 1) == 0) --line.end;
  // A pixel of one colour alone is in a stripe; the mixed pixels up to the next pure one lie
  // between that stripe and the next (each stripe is wide enough to have pure pixels).
  std::size_t stripe = 0;
  line.heights.assign(1, 0.0);
  for (int i = line.first; i < line.end; ++i) {
    const double green = GreenShare(pixel(i));
    double own = stripe % 2 == 0 ? green : 1 - green;
    if (own < 1e-6) {
      ++stripe;
      own = 1;
    }
    if (line.heights.size() <= stripe + 1) line.heights.resize(stripe + 2, 0.0);
    line.heights[stripe] += own;
    line.heights[stripe + 1] += 1 - own;
  }
  if (line.heights.back() < 1e-6) line.heights.pop_back();
  return line;
}

struct Geometry {
  const char* name;
  int scale;                // --scale
  int resize_width_px = 0;  // then resized to this, as a player drags the window's corner
  int resize_height_px = 0;
  bool fullscreen = false;
  int picture_width_px, picture_height_px;  // what the window shows of it, bars aside
};

void PrintTo(const Geometry& geometry, std::ostream* out) {
  *out << geometry.name;
}

// Whether every stripe is told apart across the middle of the picture, and the picture is as
// wide and as tall as geometry wants.
bool ShowsEveryStripe(const WindowImage& image, bool rows, const Geometry& geometry) {
  const Line line = MeasureStripes(image, rows, rows ? image.width / 2 : image.height / 2);
  const Line across = MeasureStripes(image, !rows, rows ? image.height / 2 : image.width / 2);
  const int length = line.end - line.first, breadth = across.end - across.first;
  return line.heights.size() == (rows ? 200u : 320u) &&
         (rows ? breadth : length) == geometry.picture_width_px &&
         (rows ? length : breadth) == geometry.picture_height_px;
}

class PictureGeometry : public ::testing::TestWithParam<Geometry> {
 protected:
  // One X screen of 1920x1080 for all the sizes.
  static const std::string& Display() {
    static window_test::XvfbServer server("1920x1080x24");
    return server.display();
  }

  void SetUp() override {
    SKIP_OR_FAIL_WITHOUT_XVFB(Display());
    setenv("DISPLAY", Display().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("XDG_CONFIG_HOME", window_test::FreshConfigFolder().c_str(), 1);
  }

  void TearDown() override {
    pc::TheMachine().host = nullptr;
    host_.reset();
  }

  // Shows the stripes and reads back what the window shows once every stripe is there across
  // the middle of a picture as wide and as tall as wanted; after some seconds without that, what
  // it shows then.
  std::optional<WindowImage> Show(bool rows, const Geometry& geometry) {
    pc::Machine& machine = pc::TheMachine();
    DrawStripes(machine, rows);
    std::optional<WindowImage> image;
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    do {
      host_->Poll(machine);
      image = window_test::CaptureWindow(Display());
      if (image && ShowsEveryStripe(*image, rows, geometry)) break;
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < give_up);
    return image;
  }

  std::unique_ptr<pc::Host> host_;
};

TEST_P(PictureGeometry, FourThreeCentredWithEvenRows) {
  const Geometry& geometry = GetParam();
  pc::WindowOptions options;
  options.scale = geometry.scale;
  options.fullscreen = geometry.fullscreen;
  std::string error;
  host_ = pc::MakeWindowHost(options, error);
  ASSERT_TRUE(host_) << error;
  pc::PowerOn(host_.get());
  pc::SetVideoMode(pc::VideoMode::kCga320);
  host_->Poll(pc::TheMachine());
  ASSERT_TRUE(window_test::XdotoolOn(Display(), "search --sync --onlyvisible --name Zirkopan"));
  if (geometry.resize_width_px != 0) {
    ASSERT_TRUE(window_test::XdotoolOn(Display(),
                                       "search --name Zirkopan windowmove 0 0 windowsize --sync " +
                                           std::to_string(geometry.resize_width_px) + " " +
                                           std::to_string(geometry.resize_height_px)));
  }

  for (bool rows : {true, false}) {
    std::optional<WindowImage> image = Show(rows, geometry);
    ASSERT_TRUE(image.has_value());
    // Across the middle of the stripes: down a column for rows, along a row for columns.
    const Line line = MeasureStripes(*image, rows, rows ? image->width / 2 : image->height / 2);
    const Line across = MeasureStripes(*image, !rows, rows ? image->height / 2 : image->width / 2);
    const int length = line.end - line.first;
    const int bar_before = line.first, bar_after = (rows ? image->height : image->width) - line.end;
    EXPECT_LE(std::abs(bar_before - bar_after), 1) << (rows ? "top and bottom" : "left and right");
    const int width = rows ? across.end - across.first : length;
    const int height = rows ? length : across.end - across.first;
    EXPECT_EQ(width, geometry.picture_width_px);
    EXPECT_EQ(height, geometry.picture_height_px);
    EXPECT_LE(std::abs(width * 3.0 - height * 4.0) / 3.0, 0.5) << width << "x" << height;

    const std::size_t stripes = rows ? 200 : 320;
    ASSERT_EQ(line.heights.size(), stripes) << (rows ? "rows" : "columns") << " told apart";
    const double ideal = double(length) / double(stripes);
    for (std::size_t i = 0; i < stripes; ++i) {
      ASSERT_NEAR(line.heights[i], ideal, 0.5)
          << (rows ? "row " : "column ") << i << " of the picture " << width << "x" << height;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PictureGeometry,
    ::testing::Values(Geometry{"Window640x480", 2, 0, 0, false, 640, 480},
                      Geometry{"Window1280x960", 4, 0, 0, false, 1280, 960},
                      Geometry{"Window1366x768", 2, 1366, 768, false, 1024, 768},
                      Geometry{"Fullscreen1920x1080", 0, 0, 0, true, 1440, 1080}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
