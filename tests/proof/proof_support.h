// Whole runs of the real program for the proofs: the binary started in a folder of its own with a
// key script, its exit code, what it printed, its final screen and its speaker log.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace proof {

// The keys from the title to the board, all typed at once: they wait in the keyboard buffer.
std::string StartKeys(char language, char color, char sound);

// Lines "+MS KEYS" typing keys every gap_ms, count times.
std::string RepeatedKeys(const std::string& keys, int count, int gap_ms);

// The keys of a word typed 20 times, once for each leg, after StartKeys: the first time when the
// board stands, then every 30 s. The sequence after a solved word (tune, tree, animation, map)
// lasts less than that, with or without sound, so the keys wait in the buffer at most briefly
// and never crowd it; and the next game waits for them well within its timer.
std::string FlightKeys(const std::string& word_keys);

struct BinaryRun {
  int exit_code = -1;
  std::string output;       // standard output and standard error together
  std::string end_text;     // the text screen at the end, or "graphics mode"
  std::string speaker_log;  // "MS sound HZ" / "MS nosound" lines
};

// Two folders: play holds the lexicons and is the program's current folder; work holds the key
// script and the captures, so that play shows whatever the program itself wrote.
class ProgramFolder {
 public:
  const std::string& play() const { return play_.path(); }
  // Writes a file into play.
  std::string Put(const std::string& name, const std::string& bytes) const;
  // Runs the binary headless in play with the script; extra options follow the standard ones.
  BinaryRun RunHeadless(const std::string& script, const std::string& extra_options = "") const;
  // Runs the binary with a shell command line of its own (env settings, options), in play.
  BinaryRun RunCommand(const std::string& command_prefix, const std::string& options) const;
  // Every entry below play, with its size (folders -1), for "nothing written" checks.
  std::map<std::string, int64_t> Listing() const;

 private:
  test::TempDir play_;
  test::TempDir work_;
};

// Number of speaker-log lines that start a tone of freq_hz.
int TonesOf(const std::string& speaker_log, int freq_hz);
// The time of the last speaker-log line and whether it silenced the speaker.
std::optional<uint64_t> LastSpeakerTimeMs(const std::string& speaker_log, bool* silent);

}  // namespace proof
