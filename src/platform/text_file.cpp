// The lexicon's text file. The whole file is read at every opening, up to its first character 26;
// lines are then taken from memory exactly as the console library reads them.
#include "platform/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/crt.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/power_on.h"

namespace {

// Turns a lexicon file into lines held in memory. Reset finds the assigned name in the run's
// folders and loads its bytes; OpenBytes cuts them and puts the position at 0. ReadLine then moves
// that position on until Eof turns true. Close drops the bytes but keeps the path found, so a
// further Reset loads the file again without a search.
constexpr uint8_t kEndOfFile = 26;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;

// Runtime error codes of the console library, as IOResult reports them.
constexpr int kFileNotFound = 2;
constexpr int kTooLarge = 8;
constexpr int kReadFault = 100;

// The first of the folders that holds something by the name, or an empty path.
std::filesystem::path Locate(const std::vector<std::filesystem::path>& folders,
                             const std::string& name) {
  for (const std::filesystem::path& folder : folders) {
    std::error_code ec;
    // The error code overload reports trouble as false instead of throwing, so a folder that can't
    // be examined counts as a miss and the search goes on.
    if (std::filesystem::exists(folder / name, ec)) return folder / name;
  }
  return {};
}

std::string NotFound(const std::vector<std::filesystem::path>& folders, const std::string& name) {
  std::string text = name + " is in none of";
  const char* separator = " ";
  for (const std::filesystem::path& folder : folders) {
    // Taking the parent of the joined path prints "data" and "data/" alike as "data/", and keeps
    // any subfolder in the name.
    text += separator + (folder / name).parent_path().string() + "/";
    separator = ", ";
  }
  return text;
}

}  // namespace

FileBytes ReadFileBytes(const std::string& path) {
  FileBytes result;
  std::error_code ec;
  // On some systems fopen opens a folder and only the read fails, which would give code 100
  // instead of 2.
  if (std::filesystem::is_directory(path, ec)) {
    result.code = kFileNotFound;
    result.error = "is a folder, not a file";
    return result;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    result.code = kFileNotFound;
    result.error = std::strerror(errno);
    return result;
  }
  std::vector<uint8_t> chunk(65536);
  while (true) {
    std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
    result.bytes.insert(result.bytes.end(), chunk.begin(), chunk.begin() + got);
    // Checked after each chunk, so an endless file stops at most 64 KiB past the limit; exactly 16
    // MiB still passes.
    if (result.bytes.size() > kMaxTextFileBytes) {
      result.code = kTooLarge;
      result.error = "is larger than 16 MiB: it can't be a lexicon";
      break;
    }
    // A short read means either the end or an error, and only ferror tells them apart.
    if (got < chunk.size()) {
      if (std::ferror(file)) {
        result.code = kReadFault;
        result.error = std::strerror(errno);
      }
      break;
    }
  }
  std::fclose(file);
  if (result.code != 0) result.bytes.clear();
  return result;
}

void TextFile::Assign(std::string name) {
  name_ = std::move(name);
  path_.clear();
  open_ = false;
}

int TextFile::Reset(bool io_checking) {
  const std::vector<std::filesystem::path>& folders = pc::CurrentRun().file_folders;
  // A miss leaves the path empty, so the next Reset searches again.
  if (path_.empty()) path_ = Locate(folders, name_);
  if (path_.empty()) {
    open_ = false;
    failure_ = NotFound(folders, name_);
    if (io_checking) pc::FailIo("cannot find the lexicon:", failure_);
    return kFileNotFound;
  }
  FileBytes file = ReadFileBytes(path_.string());
  // Ends the run even with io_checking off.
  if (file.code == kTooLarge) {
    throw pc::ProgramEnd{1, "zirkopan: " + path_.string() + " " + file.error};
  }
  if (file.code != 0) {
    open_ = false;
    failure_ = path_.string() + ": " + file.error;
    if (io_checking) pc::FailIo("cannot read the lexicon (" + file.error + "):", path_.string());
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
  // With capacity 3, "ABCDE" 13 10 "F" gives "ABC"; the steps below skip D, E, 13 and 10, so the
  // next call starts at F.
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
