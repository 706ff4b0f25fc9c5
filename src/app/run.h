// One run of the program on a host: every module back to its power-on state, StartUp, and the
// ending that unwinds to here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/host.h"

namespace app {

struct RunOutcome {
  int exit_code = 0;
  std::string message;  // for standard error; empty for the game's own endings
};

RunOutcome RunProgram(pc::Host& host, const std::filesystem::path& files_dir,
                      uint32_t clock_start_s);

}  // namespace app
