// The folders a run looks for its lexicons in: the named folder alone, or the current folder,
// then the installed lexicons beside the program, then the folder the build installs them to.
#include "app/lexicon_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Folders = std::vector<std::filesystem::path>;

TEST(LexiconFolders, CurrentFolderThenBesideTheProgramThenTheInstalledFolder) {
  struct Case {
    const char* name;
    std::optional<std::string> data_dir;
    std::filesystem::path program;
    Folders folders;
  } cases[] = {
      {"installed under /opt/z",
       std::nullopt,
       "/opt/z/bin/zirkopan",
       {".", "/opt/z/share/zirkopan", "/usr/share/zirkopan"}},
      {"moved to /home/a/games",
       std::nullopt,
       "/home/a/games/bin/zirkopan",
       {".", "/home/a/games/share/zirkopan", "/usr/share/zirkopan"}},
      {"where it was installed to",
       std::nullopt,
       "/usr/bin/zirkopan",
       {".", "/usr/share/zirkopan"}},
      {"program unknown", std::nullopt, "", {".", "/usr/share/zirkopan"}},
      {"--data-dir alone", "data", "/usr/bin/zirkopan", {"data"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        app::LexiconFolders(c.data_dir, c.program, "../share/zirkopan", "/usr/share/zirkopan"),
        c.folders)
        << c.name;
  }
}

TEST(LexiconFolders, TheProgramFileIsThisProgram) {
  EXPECT_EQ(app::ProgramFile().filename(), "app_tests");
}

}  // namespace
