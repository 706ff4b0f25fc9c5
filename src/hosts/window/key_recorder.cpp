// Writing the keys of a run as a key script. A key the script has no name for (Ctrl with a letter
// other than C, a character above 126) is kept as a comment, so the script still parses.
#include "hosts/window/key_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "hosts/common/key_script.h"
#include "pc/shown_text.h"

namespace pc {
namespace {

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return !b.empty() && ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Why a record cannot be made at path, which the exclusive create found taken.
std::string Taken(const std::string& path, const std::string& replay_path) {
  const std::string named = "zirkopan: --record " + ShownName(path);
  if (SameFile(path, replay_path)) {
    return named + " is the key script that --replay plays; name a new file for the record";
  }
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    return named +
           " is a symbolic link; a record is written only to a new file of its own, so name "
           "another";
  }
  return named + " exists; a record is written only to a new file, so remove it or name another";
}

}  // namespace

std::unique_ptr<KeyRecorder> KeyRecorder::Open(const std::string& path,
                                               const std::string& replay_path, std::string& error) {
  // O_EXCL refuses any name that exists, a symbolic link (dangling or not) and the replayed
  // script included; O_NOFOLLOW says so for a link at the last step too.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = errno == EEXIST || errno == ELOOP ? Taken(path, replay_path)
                                              : "zirkopan: cannot write the key record " +
                                                    ShownName(path) + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<KeyRecorder>(new KeyRecorder(path, fd));
}

KeyRecorder::~KeyRecorder() {
  ::close(fd_);
  if (kept_bytes_ == 0) ::unlink(path_.c_str());
}

bool KeyRecorder::Start(uint32_t clock_start_s) {
  if (started_) return true;
  started_ = true;
  return Write("# Zirkopan keys, recorded in the window; replay with zirkopan --headless --keys\n" +
               ClockStartComment(clock_start_s) + "\n");
}

bool KeyRecorder::Record(uint64_t time_ms, const std::vector<Key>& keys) {
  if (keys.empty()) return true;
  std::string at = "@" + std::to_string(time_ms);
  std::string line = at;
  std::string unnamed;
  for (const Key& key : keys) {
    if (std::optional<std::string> token = KeyToken(key)) {
      line += " " + *token;
    } else {
      unnamed += "# " + at + " a key no script can name: character " + std::to_string(key.ascii) +
                 ", scan code " + std::to_string(key.scan) + "\n";
    }
  }
  if (!Write(unnamed + (line == at ? "" : line + "\n"))) return false;
  last_keys_ms_ = time_ms;
  return true;
}

// Part of a line that did not fit is taken away again, so that the record stays a script that
// parses, of the keys before.
bool KeyRecorder::Write(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t wrote = ::write(fd_, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      write_errno_ = wrote == 0 ? EIO : errno;
      if (done > 0 && ::ftruncate(fd_, static_cast<off_t>(kept_bytes_)) != 0) {
        // The part line stays; the message still says where the record was cut.
      }
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  kept_bytes_ += text.size();
  return true;
}

std::string KeyRecorder::Failure() const {
  const std::string why = std::strerror(write_errno_);
  if (kept_bytes_ == 0) {
    return "zirkopan: cannot write the key record " + path_ + ": " + why + "; it was removed";
  }
  return "zirkopan: the key record " + path_ + " was cut short: " + why +
         (last_keys_ms_ ? "; it keeps the keys up to @" + std::to_string(*last_keys_ms_)
                        : "; it keeps no key");
}

}  // namespace pc
