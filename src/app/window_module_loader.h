// Finding and opening the window's module, the shared library that holds the window host and the
// sound card with SDL: in lib/zirkopan beside the program's bin folder, as an installed tree has
// it wherever it was moved, else in the folder the build was configured to install it to.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "hosts/window/window_module.h"

namespace app {

// The module's files in the order they are tried. program is the running program's own file
// (empty when unknown); from_program is the module's folder relative to the program's folder;
// installed_dir is the folder the build was configured to install it to.
std::vector<std::filesystem::path> WindowModuleFiles(const std::filesystem::path& program,
                                                     const std::filesystem::path& from_program,
                                                     const std::filesystem::path& installed_dir);

// The module from the first of files that exists, opened once for the whole run (from any
// thread); nothing, with error saying what is missing and what to do, when it cannot be opened
// or is not this program's own.
const pc::WindowModule* OpenWindowModule(const std::vector<std::filesystem::path>& files,
                                         std::string& error);

}  // namespace app
