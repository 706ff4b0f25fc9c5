// The fuzz targets' shared machine set-up and scratch folder.
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/power_on.h"

namespace fuzz {

void PowerOn(pc::HeadlessHost& host, const std::string& folder) {
  app::PowerOnRun(&host, pc::RunSettings{{folder}});
}

namespace {
std::string scratch_folder;
// The error_code overload reports a failed removal without throwing; an exception leaving an exit
// handler would call std::terminate.
void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(scratch_folder, ec);
}
}  // namespace

const std::string& ScratchFolder() {
  if (scratch_folder.empty()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zirkopan-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("zirkopan fuzz: mkdtemp");
      std::abort();
    }
    scratch_folder = pattern;
    std::atexit(RemoveScratch);
  }
  return scratch_folder;
}

std::string WriteScratch(const std::string& name, std::string_view bytes) {
  std::string path = ScratchFolder() + "/" + name;
  // Fuzz inputs reuse one name, so truncation drops the old tail: 3 bytes written over 10 leave 3.
  // The stream's destructor flushes them before the caller gets the path.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "zirkopan fuzz: %s\n", what);
  // abort skips atexit handlers, so a scratch folder already made stays on disk.
  std::abort();
}

}  // namespace fuzz
