// The files a headless run writes, as the command line names them: two outputs never name the
// same file, nor an output the key script, where one would silently write over the other.
#pragma once

#include <optional>
#include <string>

#include "app/options.h"

namespace app {

// What is wrong when two of the options name one file ("--text end:a and --screenshot end:a name
// the same file a ..."); nothing when every output has a file of its own.
std::optional<std::string> DoubledFile(const ProgramOptions& options);

}  // namespace app
