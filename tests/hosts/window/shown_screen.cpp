// The window's picture read back at the PC screen's pixels, the screens of the game told apart,
// and the waits for them.
#include "hosts/window/shown_screen.h"

#include <sys/wait.h>

#include <algorithm>
#include <thread>

#include "hosts/window/xvfb.h"

namespace window_test {
namespace {

constexpr uint32_t kBlue = 0x0000AA;
constexpr uint32_t kCyan = 0x00AAAA;

bool ShowsFirstBoard(const Png& png) {
  uint32_t frame = png.At(0, 29);
  for (unsigned y = 29; y < 200; ++y) {
    if (png.At(0, y) != frame || png.At(319, y) != frame) return false;
  }
  return frame != kBlue && png.At(5, 100) == kBlue && png.At(160, 145) == kBlue;
}

// Each cell of the band read at its left column, two lines down: the diamond (character 4) leaves
// that pixel to the background, and so do the lines above and below it, which a smoothed row mixes
// in.
bool ShowsColourQuestion(const Png& png) {
  for (unsigned row : {5u, 7u}) {
    for (unsigned column = 9; column <= 47; ++column) {
      if (png.At(8 * (column - 1), 16 * (row - 1) + 2) != kCyan) return false;
    }
  }
  return true;
}

bool ShowsAnything(const Png& png) {
  return std::any_of(png.rgb.begin(), png.rgb.end(), [](uint8_t value) { return value != 0; });
}

}  // namespace

const GameScreen kFirstBoard{"the first board", 320, 200, ShowsFirstBoard};
const GameScreen kColourQuestion{"the colour question", 640, 400, ShowsColourQuestion};
const GameScreen kFirstFrame{"the first frame", 640, 400, ShowsAnything};

std::optional<Png> ScreenShownOn(const std::string& display, unsigned width_px,
                                 unsigned height_px) {
  std::optional<WindowImage> window = CaptureWindow(display);
  if (!window || window->width < 4 || window->height < 3) return std::nullopt;
  // The largest 4k x 3k rectangle that fits, centred: the picture without its bars.
  const int k = std::min(window->width / 4, window->height / 3);
  const int left = (window->width - 4 * k) / 2, top = (window->height - 3 * k) / 2;
  Png png{width_px, height_px, std::vector<uint8_t>(std::size_t{width_px} * height_px * 3)};
  for (unsigned y = 0; y < height_px; ++y) {
    const int window_y = top + static_cast<int>((2 * y + 1) * 3 * k / (2 * height_px));
    for (unsigned x = 0; x < width_px; ++x) {
      const int window_x = left + static_cast<int>((2 * x + 1) * 4 * k / (2 * width_px));
      const uint32_t pixel = window->At(window_x, window_y);
      uint8_t* rgb = &png.rgb[(std::size_t{y} * width_px + x) * 3];
      rgb[0] = static_cast<uint8_t>(pixel >> 16);
      rgb[1] = static_cast<uint8_t>(pixel >> 8);
      rgb[2] = static_cast<uint8_t>(pixel);
    }
  }
  return png;
}

bool Shows(const Png& png, const GameScreen& screen) {
  return png.width == screen.width_px && png.height == screen.height_px && screen.shows(png);
}

bool HasEnded(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

::testing::AssertionResult WaitUntilShown(const std::string& display, pid_t game,
                                          const GameScreen& screen, std::chrono::seconds within) {
  using namespace std::chrono_literals;
  const auto give_up = std::chrono::steady_clock::now() + within;
  for (;;) {
    std::optional<Png> shown = ScreenShownOn(display, screen.width_px, screen.height_px);
    if (shown && Shows(*shown, screen)) return ::testing::AssertionSuccess();
    if (HasEnded(game)) {
      return ::testing::AssertionFailure() << "the game ended before " << screen.name << " showed";
    }
    if (std::chrono::steady_clock::now() > give_up) {
      return ::testing::AssertionFailure()
             << screen.name << " did not show in the window within " << within.count() << " s";
    }
    std::this_thread::sleep_for(20ms);
  }
}

}  // namespace window_test
