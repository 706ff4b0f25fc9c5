// The lexicon's text file as the console library reads it: a carriage return ends a line (a line
// feed right after it belongs to the line end), a lone line feed is a character, character 26 or
// the physical end ends the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Files larger than this are refused: a lexicon that never ends (a link to /dev/zero) must not
// hang the game or eat the memory.
constexpr std::size_t kMaxTextFileBytes = 16u << 20;

class TextFile {
 public:
  void Assign(std::string name);  // a name in one of the machine's file folders
  // Opens (again) for reading from the start. The first opening takes the file from the first
  // folder that holds one by the name; every later one reads that same file. With checking off
  // the result code is returned (0 success, 2 file not found); with checking on a failure ends
  // the program.
  int Reset(bool io_checking = true);
  // Why the last opening failed, naming every place looked in (names shown as messages show
  // them); empty after a success. Anything but a regular file is refused without waiting: a
  // folder, a named pipe, a device.
  const std::string& Failure() const { return failure_; }
  // Opens the file's bytes as read from disk (the lexicon checker reads them itself).
  void OpenBytes(std::vector<uint8_t> bytes);
  bool Eof() const;
  // Reads up to capacity characters of the current line and skips the rest with its line end.
  std::string ReadLine(std::size_t capacity);
  void Close();
  bool IsOpen() const { return open_; }

 private:
  std::string name_;
  std::filesystem::path path_;  // where the name was found; empty until then
  std::string failure_;
  std::vector<uint8_t> data_;
  std::size_t pos_ = 0;
  bool open_ = false;
};

// The bytes of a file as the game would read them, or an error text; used by Reset and the
// lexicon checker. Empty error means success.
struct FileBytes {
  std::vector<uint8_t> bytes;
  int code = 0;       // 0 success, 2 not found or not a regular file, 8 too large, 100 read fault
  std::string error;  // what went wrong, for messages
};
FileBytes ReadFileBytes(const std::string& path);
