// Opening the window's module with the dynamic loader. Every symbol is bound as it opens, so that
// a library missing under it is told here and not as a crash in the middle of a game; a module
// that was opened is never closed, since its code runs until the program ends.
#include "app/window_module_loader.h"

#include <dlfcn.h>

#include <mutex>
#include <string_view>

#include "pc/shown_text.h"

namespace app {
namespace {

// Shared ending of the three messages below, each of which first says how to repair the
// installation.
constexpr char kOtherWays[] = "or play with --terminal or --headless";

// Joins the places tried as "a, b or c": a comma between names, " or " before the last, nothing
// before the first.
std::string Missing(const std::vector<std::filesystem::path>& files) {
  std::string places;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) places += i + 1 == files.size() ? " or " : ", ";
    places += pc::ShownName(files[i].string());
  }
  return std::string("the window needs its module ") + pc::kWindowModuleFile +
         ", which is not there (looked for " + places + "); reinstall Zirkopan, " + kOtherWays;
}

// The loader's own words say which library is missing or broken.
std::string CannotLoad(const std::filesystem::path& file, const std::string& said) {
  // The advice depends on the loader's text: a message naming libSDL2 leads to installing SDL,
  // anything else to reinstalling the program.
  const bool sdl_missing = said.find("libSDL2") != std::string::npos;
  return "cannot load the window's module " + pc::ShownName(file.string()) + ": " +
         pc::ShownName(said) + "; " +
         (sdl_missing ? "install SDL 2 (Debian's package libsdl2-2.0-0), "
                      : "reinstall Zirkopan, ") +
         kOtherWays;
}

std::string NotOurs(const std::filesystem::path& file, const std::string& why) {
  return pc::ShownName(file.string()) + " is not this program's window module (" + why +
         "); reinstall Zirkopan so that the program and its module come from one build, " +
         kOtherWays;
}

// The first file that exists settles the matter: if it fails to load or is refused, later ones are
// not tried. Each null return leaves a message in error, which OpenWindowModule relies on.
const pc::WindowModule* Open(const std::vector<std::filesystem::path>& files, std::string& error) {
  const std::filesystem::path* found = nullptr;
  for (const std::filesystem::path& file : files) {
    // With an error code exists does not throw; a folder that cannot be read counts as not holding
    // the file, and the search goes on.
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
      found = &file;
      break;
    }
  }
  if (found == nullptr) {
    error = Missing(files);
    return nullptr;
  }
  void* handle = dlopen(found->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // dlerror clears its text once read, so it is called a single time, and a null from it must
    // not reach std::string.
    const char* said = dlerror();
    error = CannotLoad(*found, said != nullptr ? said : "no reason given");
    return nullptr;
  }
  using Entry = const pc::WindowModule* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(handle, pc::kWindowModuleEntry));
  if (entry == nullptr) {
    dlclose(handle);
    error = NotOurs(*found, std::string("it has no ") + pc::kWindowModuleEntry);
    return nullptr;
  }
  const pc::WindowModule* module = entry();
  // The null tests come first because string_view cannot be made from a null pointer. The build
  // must then match character for character.
  if (module == nullptr || module->build == nullptr ||
      std::string_view(module->build) != ZIRKOPAN_MODULE_BUILD) {
    // The message is put together before dlclose, since the build text may lie in the library's
    // own memory.
    error = NotOurs(*found, "it comes from build " +
                                pc::ShownName(module && module->build ? module->build : "?") +
                                ", the program from build " ZIRKOPAN_MODULE_BUILD);
    dlclose(handle);
    return nullptr;
  }
  return module;
}

}  // namespace

std::vector<std::filesystem::path> WindowModuleFiles(const std::filesystem::path& program,
                                                     const std::filesystem::path& from_program,
                                                     const std::filesystem::path& installed_dir) {
  std::vector<std::filesystem::path> files;
  if (!program.empty()) {
    // With the program at /opt/z/bin/zirkopan and from_program ../lib/zirkopan, the folder becomes
    // /opt/z/lib/zirkopan once the ".." is folded away.
    files.push_back(
        (program.parent_path() / from_program / pc::kWindowModuleFile).lexically_normal());
  }
  std::filesystem::path installed = (installed_dir / pc::kWindowModuleFile).lexically_normal();
  // A program running from its configured place would give the same path twice; it is listed once.
  // The comparison is of path text, so a symbolic link to the same folder counts as another place.
  if (files.empty() || files.front() != installed) files.push_back(installed);
  return files;
}

// Success and failure are both remembered, so files matters only in the first call and a failed
// opening is not tried again. On success error is left untouched.
const pc::WindowModule* OpenWindowModule(const std::vector<std::filesystem::path>& files,
                                         std::string& error) {
  static std::mutex mutex;
  static const pc::WindowModule* opened = nullptr;
  static std::string failure;
  // Held during the opening too, so a second thread waits and gets the first one's result.
  std::lock_guard lock(mutex);
  if (opened == nullptr && failure.empty()) opened = Open(files, failure);
  if (opened == nullptr) error = failure;
  return opened;
}

}  // namespace app
