// The lexicon folders of a run. Each lexicon is looked up on its own in this order once the
// language is chosen, so an engl.lex in the current folder does not hide an installed indo.lex.
#include "app/lexicon_folders.h"

#include <algorithm>
#include <system_error>

namespace app {

std::vector<std::filesystem::path> LexiconFolders(
    const std::optional<std::string>& data_dir, const std::filesystem::path& program,
    const std::filesystem::path& installed_from_program,
    const std::filesystem::path& installed_dir) {
  if (data_dir) return {*data_dir};
  std::vector<std::filesystem::path> folders{"."};
  auto add = [&folders](const std::filesystem::path& folder) {
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  };
  if (!program.empty()) add((program.parent_path() / installed_from_program).lexically_normal());
  add(installed_dir.lexically_normal());
  return folders;
}

std::filesystem::path ProgramFile() {
  std::error_code ec;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : program;
}

}  // namespace app
