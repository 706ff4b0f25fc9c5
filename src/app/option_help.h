// What zirkopan --help prints: the option table's options by group, with the window's own keys
// and the exit codes, wrapped to fit a terminal of 80 columns.
#pragma once

#include <cstddef>
#include <string>

namespace app {

// The widest line --help prints.
constexpr std::size_t kHelpWidth = 79;

std::string UsageText();

}  // namespace app
