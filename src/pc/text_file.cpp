// The lexicon's text file. The whole file is read at every opening, up to its first character 26;
// lines are then taken from memory exactly as the console library reads them.
#include "pc/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "pc/crt.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/power_on.h"
#include "pc/shown_text.h"

namespace {

constexpr uint8_t kEndOfFile = 26;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;

// Runtime error codes of the console library, as IOResult reports them.
constexpr int kFileNotFound = 2;
constexpr int kTooLarge = 8;
constexpr int kReadFault = 100;

// The first of the folders that holds something by the name, or where looking for it failed
// for another reason than its absence (a loop of symbolic links, a folder that may not be
// searched): that is reported rather than passed over. An empty path when no folder has it.
std::filesystem::path Locate(const std::vector<std::filesystem::path>& folders,
                             const std::string& name) {
  for (const std::filesystem::path& folder : folders) {
    std::error_code ec;
    if (std::filesystem::exists(folder / name, ec) || ec) return folder / name;
  }
  return {};
}

std::string NotFound(const std::vector<std::filesystem::path>& folders, const std::string& name) {
  std::string text = name + " is in none of";
  const char* separator = " ";
  for (const std::filesystem::path& folder : folders) {
    text += separator + pc::ShownName((folder / name).parent_path().string()) + "/";
    separator = ", ";
  }
  return text;
}

std::string Reason(int error_number) {
  if (error_number == ELOOP) return "leads round a loop of symbolic links";
  return std::strerror(error_number);
}

// Why a file of this mode is no lexicon; empty for a regular file. Opening a FIFO waits for a
// writer and a device may never end, so neither is read at all.
std::string NotARegularFile(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a named pipe, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is a device, not a file";
}

FileBytes Refused(int code, std::string error) {
  FileBytes result;
  result.code = code;
  result.error = std::move(error);
  return result;
}

// Reads the open file to its end; refuses one larger than a lexicon can be.
FileBytes ReadAll(int fd) {
  FileBytes result;
  std::vector<uint8_t> chunk(65536);
  while (true) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Refused(kReadFault, Reason(errno));
    if (got == 0) return result;
    result.bytes.insert(result.bytes.end(), chunk.begin(), chunk.begin() + got);
    if (result.bytes.size() > kMaxTextFileBytes) {
      return Refused(kTooLarge, "is larger than 16 MiB: it can't be a lexicon");
    }
  }
}

}  // namespace

// The type is checked before the file is opened, so that no device is opened at all, and again on
// what was opened, in case the name was given to another file meanwhile; the opening itself never
// waits (O_NONBLOCK), whatever the name has become.
FileBytes ReadFileBytes(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return Refused(kFileNotFound, Reason(errno));
  if (std::string why = NotARegularFile(status.st_mode); !why.empty()) {
    return Refused(kFileNotFound, why);
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Refused(kFileNotFound, Reason(errno));
  FileBytes result;
  if (::fstat(fd, &status) != 0) {
    result = Refused(kReadFault, Reason(errno));
  } else if (std::string why = NotARegularFile(status.st_mode); !why.empty()) {
    result = Refused(kFileNotFound, why);
  } else {
    result = ReadAll(fd);
  }
  ::close(fd);
  return result;
}

void TextFile::Assign(std::string name) {
  name_ = std::move(name);
  path_.clear();
  open_ = false;
}

int TextFile::Reset(bool io_checking) {
  const std::vector<std::filesystem::path>& folders = pc::CurrentRun().file_folders;
  if (path_.empty()) path_ = Locate(folders, name_);
  if (path_.empty()) {
    open_ = false;
    failure_ = NotFound(folders, name_);
    if (io_checking) pc::FailIo("cannot find the lexicon:", failure_);
    return kFileNotFound;
  }
  FileBytes file = ReadFileBytes(path_.string());
  const std::string shown_path = pc::ShownName(path_.string());
  if (file.code == kTooLarge) throw pc::ProgramEnd{1, "zirkopan: " + shown_path + " " + file.error};
  if (file.code != 0) {
    open_ = false;
    failure_ = shown_path + ": " + file.error;
    if (io_checking) pc::FailIo("cannot read the lexicon (" + file.error + "):", shown_path);
    return file.code;
  }
  failure_.clear();
  OpenBytes(std::move(file.bytes));
  return 0;
}

void TextFile::OpenBytes(std::vector<uint8_t> bytes) {
  data_ = std::move(bytes);
  auto end = std::find(data_.begin(), data_.end(), kEndOfFile);
  data_.erase(end, data_.end());  // nothing after a 26 is ever read
  pos_ = 0;
  open_ = true;
}

bool TextFile::Eof() const {
  return pos_ >= data_.size();
}

std::string TextFile::ReadLine(std::size_t capacity) {
  if (!open_) pc::FailIo("read from the lexicon before it was opened:", name_);
  std::string line;
  while (pos_ < data_.size() && data_[pos_] != kCarriageReturn && line.size() < capacity) {
    line.push_back(static_cast<char>(data_[pos_++]));
  }
  while (pos_ < data_.size() && data_[pos_] != kCarriageReturn) ++pos_;
  if (pos_ < data_.size()) {
    ++pos_;
    if (pos_ < data_.size() && data_[pos_] == kLineFeed) ++pos_;
  }
  return line;
}

void TextFile::Close() {
  if (!open_) pc::FailIo("close the lexicon that was not open:", name_);
  open_ = false;
  data_.clear();
  data_.shrink_to_fit();
}
