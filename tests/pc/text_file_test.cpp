// The lexicon's text file as the console library reads it: line ends, a lone line feed, the end
// of file character, long lines, a last line without its end, reopening, and bad files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/text_file.h"
#include "support/test_support.h"

namespace {

class TextFileTest : public test::MachineTest {
 protected:
  // Every entry of the file as read in lines of up to capacity characters.
  std::vector<std::string> Entries(std::string_view bytes, std::size_t capacity = 80) {
    dir_.Write("words.lex", bytes);
    pc_.PowerOnWithFolders({dir_.path()});
    TextFile file;
    file.Assign("words.lex");
    EXPECT_EQ(file.Reset(false), 0);
    std::vector<std::string> entries;
    while (!file.Eof()) entries.push_back(file.ReadLine(capacity));
    file.Close();
    return entries;
  }
  test::TempDir dir_;
};

TEST_F(TextFileTest, LinesEndAtCarriageReturnsAsTheConsoleReadsThem) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string bytes;
    Lines entries;
  } cases[] = {
      {"CR LF after each", "CAT\r\nNEW YORK\r\nDOG\r\n", {"CAT", "NEW YORK", "DOG"}},
      {"last line without end", "CAT\r\nNEW YORK\r\nDOG", {"CAT", "NEW YORK", "DOG"}},
      {"one more empty line", "CAT\r\nNEW YORK\r\nDOG\r\n\r\n", {"CAT", "NEW YORK", "DOG", ""}},
      {"CR only", "CAT\rDOG\r", {"CAT", "DOG"}},
      {"lone line feeds are characters", "CAT\nDOG\nEMU\n", Lines{"CAT\nDOG\nEMU\n"}},
      {"LF before CR", "CAT\n\rDOG", {"CAT\n", "DOG"}},
      {"26 ends the file", "CAT\r\nDOG\x1A\r\nEMU\r\n", {"CAT", "DOG"}},
      {"26 at the start",
       "\x1A"
       "CAT\r\n",
       {}},
      {"empty file", "", {}},
      {"NUL and high bytes are characters", std::string("A\0B\xFF\r\n", 6),
       Lines{std::string("A\0B\xFF", 4)}},
  };
  for (const Case& c : cases) EXPECT_EQ(Entries(c.bytes), c.entries) << c.name;
}

TEST_F(TextFileTest, ALongLineIsCutToTheCapacityAndTheRestSkipped) {
  std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD";
  EXPECT_EQ(Entries(thirty + "\r\nDOG\r\n", 24),
            (std::vector<std::string>{thirty.substr(0, 24), "DOG"}));
  EXPECT_EQ(Entries(thirty + "\r\nDOG\r\n", 80), (std::vector<std::string>{thirty, "DOG"}));
  EXPECT_EQ(Entries(std::string(1 << 20, 'X'), 24),
            (std::vector<std::string>{std::string(24, 'X')}));
}

TEST_F(TextFileTest, ResetReadsFromTheStartAgain) {
  dir_.Write("words.lex", "CAT\r\nDOG\r\n");
  pc_.PowerOnWithFolders({dir_.path()});
  TextFile file;
  file.Assign("words.lex");
  ASSERT_EQ(file.Reset(), 0);
  EXPECT_EQ(file.ReadLine(24), "CAT");
  ASSERT_EQ(file.Reset(), 0);
  EXPECT_EQ(file.ReadLine(24), "CAT");
  EXPECT_EQ(file.ReadLine(24), "DOG");
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(file.ReadLine(24), "");  // reading at the end gives an empty text
}

// Anything but a regular file is refused without being opened for long: a named pipe no program
// writes to would hold the opening forever, and a device may never end.
TEST_F(TextFileTest, AMissingFileOrAFolderIsReportedWithCheckingOff) {
  pc_.PowerOnWithFolders({dir_.path()});
  const std::filesystem::path folder = dir_.path();
  std::filesystem::create_directory(folder / "folder.lex");
  ASSERT_EQ(mkfifo((folder / "fifo.lex").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder / "zero.lex");
  std::filesystem::create_symlink("loop.lex", folder / "loop.lex");
  struct Refused {
    const char* name;
    const char* failure;
  };
  for (const Refused& refused : {
           Refused{"missing.lex", "missing.lex is in none of"},
           Refused{"folder.lex", "folder.lex: is a folder, not a file"},
           Refused{"fifo.lex", "fifo.lex: is a named pipe, not a file"},
           Refused{"zero.lex", "zero.lex: is a device, not a file"},
           Refused{"loop.lex", "loop.lex: leads round a loop of symbolic links"},
       }) {
    TextFile file;
    file.Assign(refused.name);
    EXPECT_EQ(file.Reset(false), 2) << refused.name;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_NE(file.Failure().find(refused.failure), std::string::npos) << file.Failure();
  }
}

// The current folder comes first, as it always did, but each name is looked up on its own: an
// English lexicon there does not hide the Indonesian one in the installed game's folder.
TEST_F(TextFileTest, EachNameComesFromTheFirstFolderThatHoldsIt) {
  test::TempDir installed;
  dir_.Write("engl.lex", "HERE\r\n");
  installed.Write("engl.lex", "INSTALLED\r\n");
  installed.Write("indo.lex", "SINI\r\n");
  pc_.PowerOnWithFolders({dir_.path(), installed.path()});
  struct Case {
    const char* name;
    const char* first_line;
  } cases[] = {{"engl.lex", "HERE"}, {"indo.lex", "SINI"}};
  for (const Case& c : cases) {
    TextFile file;
    file.Assign(c.name);
    ASSERT_EQ(file.Reset(false), 0) << c.name;
    EXPECT_EQ(file.ReadLine(24), c.first_line) << c.name;
    EXPECT_EQ(file.Failure(), "");
  }

  TextFile file;
  file.Assign("none.lex");
  EXPECT_EQ(file.Reset(false), 2);
  EXPECT_EQ(file.Failure(),
            "none.lex is in none of " + dir_.path() + "/, " + installed.path() + "/");
}

// Every rewind reads the file the first opening found: one that disappears during the run is an
// input/output failure, not a reason to switch to another lexicon.
TEST_F(TextFileTest, RewindsReadTheFileFoundFirst) {
  test::TempDir installed;
  dir_.Write("engl.lex", "HERE\r\n");
  installed.Write("engl.lex", "INSTALLED\r\n");
  pc_.PowerOnWithFolders({dir_.path(), installed.path()});
  TextFile file;
  file.Assign("engl.lex");
  ASSERT_EQ(file.Reset(false), 0);
  std::filesystem::remove(std::filesystem::path(dir_.path()) / "engl.lex");
  EXPECT_THROW(file.Reset(), pc::ProgramEnd);
}

TEST_F(TextFileTest, WithCheckingOnAFailureEndsTheProgramNamingTheFile) {
  pc_.PowerOnWithFolders({dir_.path()});
  TextFile file;
  file.Assign("gone.lex");
  try {
    file.Reset();
    FAIL() << "a missing file was opened";
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, 1);
    EXPECT_NE(end.message.find("gone.lex"), std::string::npos) << end.message;
  }
}

// A file far larger than a lexicon (a gigabyte, sparse) is read no further than 16 MiB.
TEST_F(TextFileTest, AFileFarTooLargeIsRefusedWhateverTheChecking) {
  const std::string huge = dir_.Write("huge.lex", "");
  std::filesystem::resize_file(huge, 1u << 30);
  pc_.PowerOnWithFolders({dir_.path()});
  TextFile file;
  file.Assign("huge.lex");
  try {
    file.Reset(false);
    FAIL() << "a file of a gigabyte was opened";
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, 1);
    EXPECT_NE(end.message.find("huge.lex"), std::string::npos) << end.message;
    EXPECT_NE(end.message.find("16 MiB"), std::string::npos) << end.message;
  }
}

}  // namespace
