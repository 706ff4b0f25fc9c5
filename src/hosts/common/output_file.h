// Files the program writes (captures, logs, screenshots) so that a failed write is never left
// looking whole: a replaced file is written aside and renamed over its target when complete, and
// a new file is created exclusively and removed again when its write fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// A file written as the run goes and put in place by Commit. A regular target (or a new one) is
// written to a file beside it and renamed over it; a device, a FIFO or a terminal is written at
// Commit from a temporary file, so a seekable file is always what Write and WriteAt fill. Whatever
// is not committed is removed.
class OutputFile {
 public:
  explicit OutputFile(std::string path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view bytes);
  void WriteAt(uint64_t offset, std::string_view bytes);  // over bytes already written
  // Puts the file in place; false (and error()) when anything failed, opening included.
  bool Commit();
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }  // "cannot write PATH: why"
  const std::string& path() const { return path_; }

 private:
  void Fail(const std::string& why);
  bool CopyToTarget();
  void Discard();

  std::string path_;
  std::string target_path_;  // path_, or the file its symbolic link names
  std::string temp_path_;
  bool target_is_special_ = false;  // a device, FIFO or terminal: copied to, never replaced
  int fd_ = -1;
  std::string error_;
};

// Writes the whole file in one go through an OutputFile; false with error set on failure.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error);

enum class NewFileResult { kWritten, kExists, kFailed };

// Creates path exclusively, never through a symbolic link nor over an existing file, and writes
// bytes; on a failed write the part written is removed. error says what failed (kFailed only).
NewFileResult CreateNewFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace pc
