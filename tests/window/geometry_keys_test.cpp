// The window's pure parts: where the 4:3 picture goes (free and whole-number scaling), which
// output pixels show a changed frame area, the default window size, and the key translation.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/hosts/window.h"
#include "platform/hosts/window_keys.h"

namespace {

struct FitCase {
  int output_width_px, output_height_px, frame_width_px, frame_height_px;
  bool integer_scale;
  pc::Viewport expected;
};

TEST(FitPicture, FourThreeWithBlackBars) {
  const FitCase cases[] = {
      // Free scaling: the largest 4:3 rectangle, centred.
      {640, 480, 320, 200, false, {0, 0, 640, 480}},
      {1280, 960, 640, 400, false, {0, 0, 1280, 960}},
      {1000, 600, 320, 200, false, {100, 0, 800, 600}},  // bars left and right
      {800, 800, 320, 200, false, {0, 100, 800, 600}},   // bars above and below
      {1920, 1080, 640, 350, false, {240, 0, 1440, 1080}},
      {301, 200, 640, 400, false, {17, 0, 267, 200}},  // smaller than the frame
      // Whole numbers: 5 by 6 is exactly 4:3 for 320x200.
      {1600, 1200, 320, 200, true, {0, 0, 1600, 1200}},
      {1280, 960, 320, 200, true, {160, 80, 960, 800}},  // 3 by 4, within an eighth of 4:3
      {640, 480, 320, 200, true, {0, 40, 640, 400}},     // nothing near 4:3: the closest, largest
      {1600, 1200, 640, 400, true, {160, 200, 1280, 800}},
      {1280, 960, 640, 350, true, {0, 130, 1280, 700}},
      {300, 200, 640, 400, true, {16, 0, 267, 200}},  // too small: free scaling
      {0, 480, 320, 200, false, {0, 0, 0, 0}},
  };
  for (const FitCase& c : cases) {
    pc::Viewport got = pc::FitPicture(c.output_width_px, c.output_height_px, c.frame_width_px,
                                      c.frame_height_px, c.integer_scale);
    EXPECT_EQ(got, c.expected) << c.output_width_px << "x" << c.output_height_px << " frame "
                               << c.frame_width_px << "x" << c.frame_height_px
                               << (c.integer_scale ? " integer" : "") << ": got " << got.x_px << ","
                               << got.y_px << " " << got.width_px << "x" << got.height_px;
    if (c.integer_scale && got.width_px >= c.frame_width_px) {
      EXPECT_EQ(got.width_px % c.frame_width_px, 0);
      EXPECT_EQ(got.height_px % c.frame_height_px, 0);
    }
  }
}

// Every output pixel of a view is inside the area exactly when the frame pixel it shows is inside
// the rectangle, for stretched, shrunk and whole-number views.
TEST(ScreenAreaOf, CoversExactlyThePixelsShowingTheRectangle) {
  struct Case {
    pc::Viewport view;
    int frame_width_px, frame_height_px;
    int x_px, y_px, width_px, height_px;
  } cases[] = {
      {{0, 0, 1024, 768}, 640, 400, 8, 16, 16, 16},
      {{100, 0, 800, 600}, 640, 400, 632, 384, 8, 16},
      {{17, 0, 267, 200}, 640, 400, 0, 0, 640, 16},
      {{160, 80, 960, 800}, 320, 200, 1, 1, 1, 1},
      {{0, 40, 640, 400}, 320, 200, 0, 0, 320, 200},
  };
  for (const Case& c : cases) {
    pc::Viewport area = pc::ScreenAreaOf(c.view, c.frame_width_px, c.frame_height_px, c.x_px,
                                         c.y_px, c.width_px, c.height_px);
    auto inside_span = [](int at, int first, int length) {
      return at >= first && at < first + length;
    };
    for (int d = 0; d < c.view.width_px; ++d) {
      int source = d * c.frame_width_px / c.view.width_px;
      ASSERT_EQ(inside_span(c.view.x_px + d, area.x_px, area.width_px),
                inside_span(source, c.x_px, c.width_px))
          << "column " << d;
    }
    for (int d = 0; d < c.view.height_px; ++d) {
      int source = d * c.frame_height_px / c.view.height_px;
      ASSERT_EQ(inside_span(c.view.y_px + d, area.y_px, area.height_px),
                inside_span(source, c.y_px, c.height_px))
          << "row " << d;
    }
  }
}

TEST(DefaultScale, LeavesRoomOnTheDesktop) {
  EXPECT_EQ(pc::DefaultScale(1024, 768), 2);
  EXPECT_EQ(pc::DefaultScale(1920, 1080), 3);
  EXPECT_EQ(pc::DefaultScale(2560, 1440), 4);
  EXPECT_EQ(pc::DefaultScale(320, 240), 1);
}

struct KeyCase {
  SDL_Keycode keycode;
  uint16_t modifiers;
  bool gives_key;
  uint8_t ascii, scan;
};

TEST(KeyFromKeyDown, NamedKeysAsThePcReadsThem) {
  const KeyCase cases[] = {
      {SDLK_ESCAPE, 0, true, 27, 0x01},
      {SDLK_RETURN, 0, true, 13, 0x1C},
      {SDLK_KP_ENTER, 0, true, 13, 0x1C},
      {SDLK_BACKSPACE, 0, true, 8, 0x0E},
      {SDLK_TAB, 0, true, 9, 0x0F},
      {SDLK_F1, 0, true, 0, 0x3B},
      {SDLK_F5, 0, true, 0, 0x3F},
      {SDLK_F10, 0, true, 0, 0x44},
      {SDLK_HOME, 0, true, 0, 0x47},
      {SDLK_UP, 0, true, 0, 0x48},
      {SDLK_PAGEUP, 0, true, 0, 0x49},
      {SDLK_LEFT, 0, true, 0, 0x4B},
      {SDLK_RIGHT, 0, true, 0, 0x4D},
      {SDLK_END, 0, true, 0, 0x4F},
      {SDLK_DOWN, 0, true, 0, 0x50},
      {SDLK_PAGEDOWN, 0, true, 0, 0x51},
      {SDLK_INSERT, 0, true, 0, 0x52},
      {SDLK_DELETE, 0, true, 0, 0x53},
      {SDLK_c, KMOD_LCTRL, true, 3, 0x2E},
      {SDLK_a, KMOD_RCTRL, true, 1, 0x1E},
      {SDLK_z, KMOD_LCTRL | KMOD_SHIFT, true, 26, 0x2C},
      {SDLK_KP_8, 0, true, 0, 0x48},
      {SDLK_KP_PERIOD, 0, true, 0, 0x53},
      // Characters come as typed text; modifiers alone and AltGr are no keys.
      {SDLK_KP_8, KMOD_NUM, false, 0, 0},
      {SDLK_a, 0, false, 0, 0},
      {SDLK_SPACE, 0, false, 0, 0},
      {SDLK_1, KMOD_SHIFT, false, 0, 0},
      {SDLK_LSHIFT, KMOD_LSHIFT, false, 0, 0},
      {SDLK_c, KMOD_LCTRL | KMOD_RALT, false, 0, 0},
      {SDLK_F11, 0, false, 0, 0},
  };
  for (const KeyCase& c : cases) {
    std::optional<pc::Key> key = pc::KeyFromKeyDown(c.keycode, c.modifiers);
    ASSERT_EQ(key.has_value(), c.gives_key) << SDL_GetKeyName(c.keycode) << " mod " << c.modifiers;
    if (!key) continue;
    EXPECT_EQ(key->ascii, c.ascii) << SDL_GetKeyName(c.keycode);
    EXPECT_EQ(key->scan, c.scan) << SDL_GetKeyName(c.keycode);
  }
}

TEST(KeysFromText, TypedTextInCodePage437) {
  struct Case {
    const char* utf8;
    std::vector<uint8_t> codes;
  } cases[] = {
      {"a", {'a'}},
      {"Zz1 ", {'Z', 'z', '1', ' '}},
      {"\xC3\xA9", {0x82}},                // é
      {"\xC3\x91\xC2\xA3", {0xA5, 0x9C}},  // Ñ £
      {"\xE2\x82\xAC", {}},                // € is not in code page 437
      {"\xC3"
       "a",
       {'a'}},  // a broken sequence is skipped, not what follows
      {"\x7F", {}},
  };
  for (const Case& c : cases) {
    std::vector<pc::Key> keys = pc::KeysFromText(c.utf8);
    std::vector<uint8_t> codes;
    for (pc::Key key : keys) codes.push_back(key.ascii);
    EXPECT_EQ(codes, c.codes) << c.utf8;
  }
  EXPECT_EQ(pc::KeysFromText("a")[0].scan, 0x1E);
  EXPECT_EQ(pc::KeysFromText(" ")[0].scan, 0x39);
}

}  // namespace
