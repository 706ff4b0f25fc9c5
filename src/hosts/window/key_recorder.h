// A run's keys written down as they reach the game, as a key script the headless host replays:
// "@MS KEYS" at the machine's time, after the clock start the words are drawn from. Every line is
// written out at once, so a crash or a closed window keeps what was played. The record is always a
// new file: it never replaces a file, goes through a symbolic link or cuts the script replayed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/machine.h"

namespace pc {

class KeyRecorder {
 public:
  // Creates the file, exclusively and never through a symbolic link; nothing, with error set,
  // when a file of that name exists (the script at replay_path, if given, told apart), or when it
  // cannot be made.
  static std::unique_ptr<KeyRecorder> Open(const std::string& path, const std::string& replay_path,
                                           std::string& error);
  // A record that got no byte is removed.
  ~KeyRecorder();
  KeyRecorder(const KeyRecorder&) = delete;
  KeyRecorder& operator=(const KeyRecorder&) = delete;

  // Writes the header with the run's clock start; once, before the first key.
  bool Start(uint32_t clock_start_s);
  // Writes keys that reached the keyboard buffer by machine time time_ms. False when the file
  // could not be written; the record then ends with the last whole line.
  bool Record(uint64_t time_ms, const std::vector<Key>& keys);
  // What became of the record after a failed write, for standard error.
  std::string Failure() const;

 private:
  KeyRecorder(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  bool Write(const std::string& text);

  std::string path_;
  int fd_;
  uint64_t kept_bytes_ = 0;  // of whole lines
  std::optional<uint64_t> last_keys_ms_;
  int write_errno_ = 0;
  bool started_ = false;
};

}  // namespace pc
