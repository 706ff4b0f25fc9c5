// The command line: host choice and its settings, the headless host's contract, the lexicon
// folder and the lexicon checker, as the option table (option_table.h) reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/headless.h"
#include "hosts/terminal/terminal_blocks.h"
#include "hosts/window/window.h"

namespace app {

// The time of day a headless run starts at unless --clock-start says otherwise; elsewhere the
// clock starts at the real time of day.
constexpr uint32_t kHeadlessClockStartS = 12 * 60 * 60;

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
  std::optional<pc::BlockKind> terminal_blocks;  // --blocks; nothing: chosen by the terminal
  std::optional<std::string> data_dir;
  std::optional<std::string> check_lexicon;
};

// The options, or nothing with error set (the program then exits with code 2): an option the
// table does not know, a value its option does not take, or an option the chosen host has no use
// for.
std::optional<ProgramOptions> ParseOptions(const std::vector<std::string>& args,
                                           std::string& error);

// Reads and parses --keys FILE into options.headless_options.keys and --replay FILE into
// options.window.replay.
bool LoadKeyScript(ProgramOptions& options, std::string& error);

extern const char kVersion[];  // the version and the licence line

}  // namespace app
