// The browser host: the emulated PC in a web page, drawn on a canvas, its speaker through Web
// Audio, keys and taps from the page. Waits hand control back to the browser (Asyncify), so the
// game's blocking loops stay as they are.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pc/host.h"

namespace pc {

class BrowserHost : public Host {
 public:
  // After a run: the last screen stays (and blinks on), with the run's message when it failed,
  // until a key or tap asks for the next run.
  virtual void KeepLastScreen(int exit_code, const std::string& message) = 0;
};

std::unique_ptr<BrowserHost> MakeBrowserHost();

// What the page asks for when the player starts a run: the folders the lexicons are looked up
// in, each on its own (the player's own first, then the shipped ones), and the time of day that
// seeds the word draw.
struct PageRun {
  std::vector<std::filesystem::path> lexicon_folders;
  uint32_t clock_start_s = 0;
};

// Waits for the start card's key or tap (after a run, KeepLastScreen has had it already).
PageRun WaitForRunStart();

}  // namespace pc
