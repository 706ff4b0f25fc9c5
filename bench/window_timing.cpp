// The window host's clock against the wall: a long run of short Delays (the game's sweeps) must
// keep its total length, since each wait ends at a deadline counted from the previous one.
// Needs a display (DISPLAY, e.g. an Xvfb).
//   window_timing [COUNT] [DELAY_MS]
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "hosts/window/window.h"
#include "pc/crt.h"
#include "pc/machine.h"
#include "pc/power_on.h"

namespace {

// The window reads the settings a player kept (a volume, fullscreen, a scaler) from
// $XDG_CONFIG_HOME: here a new empty folder, removed at exit, so that none changes the figure.
bool KeepNoSettings() {
  static std::string folder =
      (std::filesystem::temp_directory_path() / "zirkopan-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return false;
  std::atexit([] { std::filesystem::remove_all(folder); });
  return setenv("XDG_CONFIG_HOME", folder.c_str(), 1) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int count = argc > 1 ? std::atoi(argv[1]) : 500;
  int delay_ms = argc > 2 ? std::atoi(argv[2]) : 10;
  if (!KeepNoSettings()) {
    std::perror("window_timing: a folder for the window's settings");
    return 2;
  }
  std::string error;
  pc::WindowOptions options;
  options.scale = 1;
  std::unique_ptr<pc::Host> host = pc::MakeWindowHost(options, error);
  if (!host) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  pc::PowerOn(host.get());
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    pc::TheMachine().b800[(i % 2000) * 2] = static_cast<uint8_t>('0' + i % 10);  // a change to show
    Delay(static_cast<uint16_t>(delay_ms));
  }
  double took_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d x Delay(%d): %.1f ms of wall time for %d ms of the machine's\n", count, delay_ms,
              took_ms, count * delay_ms);
  pc::TheMachine().host = nullptr;
  return 0;
}
