// Writing the keys of a run as a key script. A key the script has no name for (Ctrl with a letter
// other than C, a character above 126) is kept as a comment, so the script still parses.
#include "platform/hosts/key_recorder.h"

#include <cerrno>
#include <cstring>

#include "platform/hosts/key_script.h"
#include "platform/shown_text.h"

namespace pc {

std::unique_ptr<KeyRecorder> KeyRecorder::Open(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error =
        "zirkopan: cannot write the key record " + ShownName(path) + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<KeyRecorder>(new KeyRecorder(path, file));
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
  return Write(unnamed + (line == at ? "" : line + "\n"));
}

bool KeyRecorder::Write(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), file_.get()) == text.size() &&
         std::fflush(file_.get()) == 0;
}

}  // namespace pc
