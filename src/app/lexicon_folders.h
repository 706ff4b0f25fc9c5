// Where the program looks for engl.lex and indo.lex: the folder named on the command line alone,
// or the current folder first, as the game always did, then the installed game's own folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The folders in the order they are tried. program is the running program's own file (empty
// when unknown); installed_from_program is the lexicons' folder relative to the program's folder
// (share/zirkopan beside bin/), so an installed tree still works after it was moved;
// installed_dir is the folder the build was configured to install them to.
std::vector<std::filesystem::path> LexiconFolders(
    const std::optional<std::string>& data_dir, const std::filesystem::path& program,
    const std::filesystem::path& installed_from_program,
    const std::filesystem::path& installed_dir);

// The running program's own file, from /proc/self/exe; empty when the system does not say.
std::filesystem::path ProgramFile();

}  // namespace app
