// The command line: host choice and its settings, the headless host's contract, the lexicon
// folder and the lexicon checker.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/headless.h"
#include "hosts/window/window.h"

namespace app {

struct ProgramOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool terminal = false;
  std::string keys_path;
  std::string replay_path;               // read into window.replay by LoadKeyScript
  pc::HeadlessOptions headless_options;  // keys are read from keys_path by LoadKeyScript
  std::optional<uint32_t> clock_start_s;
  pc::WindowOptions window;
  std::optional<std::string> data_dir;
  std::optional<std::string> check_lexicon;
};

// The options, or nothing with error set (the program then exits with code 2).
std::optional<ProgramOptions> ParseOptions(const std::vector<std::string>& args,
                                           std::string& error);

// Reads and parses --keys FILE into options.headless_options.keys and --replay FILE into
// options.window.replay.
bool LoadKeyScript(ProgramOptions& options, std::string& error);

extern const char kUsage[];
extern const char kVersion[];  // the version and the licence line

}  // namespace app
