// Standard error held in a temporary file that has no name, and given back.
#include "hosts/window/window_held_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace pc {

// Swaps the descriptor itself, so writes that bypass stdio are held too; on failure saved_fd_ ends
// at -1, which Release takes as nothing held.
HeldStderr::HeldStderr() {
  held_ = std::tmpfile();
  if (held_ == nullptr) return;
  held_fd_ = ::fileno(held_);
  // Text buffered earlier must reach the real standard error before the swap.
  std::fflush(stderr);
  saved_fd_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_fd_ < 0 || ::dup2(held_fd_, STDERR_FILENO) < 0) {
    if (saved_fd_ >= 0) ::close(saved_fd_);
    std::fclose(held_);
    held_ = nullptr;
    saved_fd_ = held_fd_ = -1;
  }
}

HeldStderr::~HeldStderr() {
  Release();
}

std::string HeldStderr::Release() {
  std::string said;
  // A second call, such as the destructor's after an explicit Release, returns an empty string.
  if (saved_fd_ < 0) return said;
  // Flushed before the descriptor goes back, so buffered text still lands in the file.
  std::fflush(stderr);
  ::dup2(saved_fd_, STDERR_FILENO);
  ::close(saved_fd_);
  saved_fd_ = -1;
  char chunk[4096];
  // The writes moved the offset that both descriptors share to the end, so pread counts its own
  // from 0.
  for (off_t at = 0;;) {
    ssize_t got = ::pread(held_fd_, chunk, sizeof chunk, at);
    if (got <= 0) break;
    said.append(chunk, static_cast<std::size_t>(got));
    at += got;
  }
  std::fclose(held_);
  held_ = nullptr;
  held_fd_ = -1;
  return said;
}

}  // namespace pc
