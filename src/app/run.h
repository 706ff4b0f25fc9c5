// One run of the program on a host: every module back to its power-on state, StartUp, and the
// ending that unwinds to here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/host.h"

namespace app {

struct RunOutcome {
  int exit_code = 0;
  std::string message;  // for standard error; empty for the game's own endings
};

// lexicon_folders: where the lexicon is looked for, in order (LexiconFolders).
RunOutcome RunProgram(pc::Host& host, const std::vector<std::filesystem::path>& lexicon_folders,
                      uint32_t clock_start_s);

}  // namespace app
