// A run's keys written down as they reach the game, as a key script the headless host replays:
// "@MS KEYS" at the machine's time, after the clock start the words are drawn from. Every line is
// flushed at once, so a crash or a closed window keeps what was played.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace pc {

class KeyRecorder {
 public:
  // Creates (or empties) the file; nothing, with error set, when it cannot be written.
  static std::unique_ptr<KeyRecorder> Open(const std::string& path, std::string& error);

  // Writes the header with the run's clock start; once, before the first key.
  bool Start(uint32_t clock_start_s);
  // Writes keys that reached the keyboard buffer by machine time time_ms. False when the file
  // could not be written.
  bool Record(uint64_t time_ms, const std::vector<Key>& keys);
  const std::string& Path() const { return path_; }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  KeyRecorder(std::string path, std::FILE* file) : path_(std::move(path)), file_(file) {}
  bool Write(const std::string& text);

  std::string path_;
  std::unique_ptr<std::FILE, Closer> file_;
  bool started_ = false;
};

}  // namespace pc
