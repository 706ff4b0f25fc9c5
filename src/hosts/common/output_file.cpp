// Output files: written aside and renamed, or created exclusively, and removed when incomplete.
#include "hosts/common/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "pc/shown_text.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error_number) {
  return std::strerror(error_number);
}

// Writes every byte at the file's position (offset < 0) or at offset; false with errno set.
bool WriteAll(int fd, std::string_view bytes, int64_t offset = -1) {
  // A write may take only part of the bytes, so the loop goes on with the rest; a signal's
  // interruption just repeats the call.
  while (!bytes.empty()) {
    ssize_t done = offset < 0 ? ::write(fd, bytes.data(), bytes.size())
                              : ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      // A write of zero bytes sets no errno, and callers turn errno into their message.
      if (done == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
    if (offset >= 0) offset += done;
  }
  return true;
}

// A fresh name beside base that nobody else has, opened exclusively.
int CreateTemp(const std::string& base, std::string& temp_path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The process number keeps concurrent runs apart; the attempt number steps past names already
    // taken, by this process too.
    temp_path = base + ".part" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a taken name is worth another try; any other error would meet the next name as well.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  fs::path target = path_;
  // Resolving the link makes the later rename replace the file it names and leave the link in
  // place.
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved;
  }
  fs::file_status status = fs::status(target, ec);
  target_is_special_ = fs::exists(status) && !fs::is_regular_file(status);
  // Failing here leaves fd_ at -1, so writes do nothing and Commit returns false.
  if (fs::is_directory(status)) {
    Fail(Reason(EISDIR));
    return;
  }
  target_path_ = target.string();
  // The temporary file sits in the target's directory because rename cannot cross file systems. A
  // special target is copied to instead, so its file can live in the temporary directory.
  std::string base = target_path_;
  if (target_is_special_) base = (fs::temp_directory_path(ec) / "zirkopan-output").string();
  fd_ = CreateTemp(base, temp_path_);
  if (fd_ < 0) {
    Fail(Reason(errno));
    // After a failed open the name may belong to someone else's file, which Discard would
    // otherwise unlink.
    temp_path_.clear();
  }
}

OutputFile::~OutputFile() {
  Discard();
}

void OutputFile::Fail(const std::string& why) {
  // The first failure is kept, since later ones tend to follow from it.
  if (error_.empty()) error_ = "cannot write " + ShownName(path_) + ": " + why;
}

void OutputFile::Write(std::string_view bytes) {
  if (fd_ >= 0 && !failed() && !WriteAll(fd_, bytes)) Fail(Reason(errno));
}

void OutputFile::WriteAt(uint64_t offset, std::string_view bytes) {
  // pwrite leaves the file position alone, so a following Write still continues where the last one
  // ended.
  if (fd_ >= 0 && !failed() && !WriteAll(fd_, bytes, static_cast<int64_t>(offset))) {
    Fail(Reason(errno));
  }
}

bool OutputFile::Commit() {
  if (fd_ >= 0 && !failed()) {
    int fd = fd_;
    // Cleared before the close, so that Discard cannot close the same descriptor twice.
    fd_ = -1;
    // Some file systems report a failed write only at close, so this comes before the target is
    // touched.
    if (::close(fd) != 0) Fail(Reason(errno));
  }
  if (!failed()) {
    if (target_is_special_) {
      CopyToTarget();
    } else if (::rename(temp_path_.c_str(), target_path_.c_str()) != 0) {
      Fail(Reason(errno));
    } else {
      // The file now bears its final name, so Discard has nothing left to remove.
      temp_path_.clear();
    }
  }
  Discard();
  return !failed();
}

// A device or FIFO gets the finished bytes in one stream; /dev/full says so at the first write.
bool OutputFile::CopyToTarget() {
  // Opened anew because fd_ was write-only and is closed by now.
  int in = ::open(temp_path_.c_str(), O_RDONLY | O_CLOEXEC);
  int out = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
  if (in < 0 || out < 0) {
    Fail(Reason(errno));
  } else {
    char buffer[65536];
    for (;;) {
      ssize_t got = ::read(in, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) Fail(Reason(errno));
      if (got <= 0) break;
      if (!WriteAll(out, std::string_view(buffer, static_cast<std::size_t>(got)))) {
        Fail(Reason(errno));
        break;
      }
    }
  }
  if (in >= 0) ::close(in);
  if (out >= 0 && ::close(out) != 0) Fail(Reason(errno));
  return !failed();
}

// Also run by the destructor, so it resets what it releases and a second call does nothing.
void OutputFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
  temp_path_.clear();
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
  OutputFile file(path);
  file.Write(bytes);
  // Commit also reports a failed opening or write, so neither is checked before it.
  if (file.Commit()) return true;
  error = file.error();
  return false;
}

NewFileResult CreateNewFile(const std::string& path, std::string_view bytes, std::string& error) {
  // O_EXCL refuses any existing name, a dangling symbolic link included.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return NewFileResult::kExists;
    error = "cannot create " + ShownName(path) + ": " + Reason(errno);
    return NewFileResult::kFailed;
  }
  bool written = WriteAll(fd, bytes);
  // Saved because close may overwrite errno; a close error counts only when the write itself
  // succeeded.
  int write_errno = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    write_errno = errno;
  }
  if (written) return NewFileResult::kWritten;
  ::unlink(path.c_str());
  error = "cannot write " + ShownName(path) + ": " + Reason(write_errno) + " (nothing was kept)";
  return NewFileResult::kFailed;
}

}  // namespace pc
