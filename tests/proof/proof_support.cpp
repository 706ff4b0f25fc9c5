// Running the binary for the proofs: in the play folder, captures read back from work.
#include "proof/proof_support.h"

#include <filesystem>
#include <sstream>

namespace proof {

// The answers go in as typed characters, so they must suit the chosen language: '1', 'N', 'N'
// gives "@0 <SPACE>1NN<SPACE>", while a yes after '2' is 'T'.
std::string StartKeys(char language, char color, char sound) {
  return std::string("@0 <SPACE>") + language + color + sound + "<SPACE>\n";
}

// The gap stands before every repetition, the first included; a count of zero gives an empty
// script.
std::string RepeatedKeys(const std::string& keys, int count, int gap_ms) {
  std::string script;
  for (int i = 0; i < count; ++i) script += "+" + std::to_string(gap_ms) + " " + keys + "\n";
  return script;
}

// One word after the longer first wait plus 19 repeats makes 20 words, one for each leg of a whole
// flight.
std::string FlightKeys(const std::string& word_keys) {
  return "+20000 " + word_keys + "\n" + RepeatedKeys(word_keys, 19, 30000);
}

std::string ProgramFolder::Put(const std::string& name, const std::string& bytes) const {
  return play_.Write(name, bytes);
}

// The script and the captures go to work_, so they do not show up in Listing(). extra_options is
// appended unquoted: the caller quotes what the shell would split.
BinaryRun ProgramFolder::RunHeadless(const std::string& script,
                                     const std::string& extra_options) const {
  const std::string keys = work_.Write("keys.txt", script);
  const std::string work = work_.path();
  std::string options = "--headless --keys " + test::ShellQuoted(keys) +
                        " --text end:" + test::ShellQuoted(work + "/end.txt") + " --speaker-log " +
                        test::ShellQuoted(work + "/speaker.log") + " " + extra_options;
  // Captures of an earlier run must go first, or a run that ends before writing its own would be
  // credited with the old ones.
  std::error_code ec;
  std::filesystem::remove(work + "/end.txt", ec);
  std::filesystem::remove(work + "/speaker.log", ec);
  BinaryRun run = RunCommand("", options);
  run.end_text = test::ReadFile(work + "/end.txt");
  run.speaker_log = test::ReadFile(work + "/speaker.log");
  return run;
}

BinaryRun ProgramFolder::RunCommand(const std::string& command_prefix,
                                    const std::string& options) const {
  BinaryRun run;
  run.exit_code = test::RunBinary(play(), command_prefix, options, run.output);
  return run;
}

// Maps each path relative to the play folder to its size, or to -1 for folders and links, so two
// listings compare names and sizes, not contents.
std::map<std::string, int64_t> ProgramFolder::Listing() const {
  std::map<std::string, int64_t> entries;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(play(), ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // lexically: resolving the entry would fail on a loop of links the test made.
    const auto relative = it->path().lexically_relative(play()).string();
    // The link test comes first because is_directory follows links.
    if (it->is_symlink(ec) || it->is_directory(ec)) {
      entries[relative] = -1;
      if (it->is_symlink(ec)) it.disable_recursion_pending();
    } else {
      // When no size can be had, file_size returns the largest uintmax_t, which the cast turns
      // into -1.
      entries[relative] = static_cast<int64_t>(it->file_size(ec));
    }
  }
  return entries;
}

// The tone must end its line, so 440 does not count "sound 4400"; the leading space keeps
// "nosound" out.
int TonesOf(const std::string& speaker_log, int freq_hz) {
  std::istringstream lines(speaker_log);
  std::string line;
  int count = 0;
  const std::string tone = " sound " + std::to_string(freq_hz);
  while (std::getline(lines, line)) {
    const auto at = line.find(tone);
    if (at != std::string::npos && at + tone.size() == line.size()) ++count;
  }
  return count;
}

// An empty log gives nullopt and leaves *silent untouched. Otherwise the last non-empty line must
// begin with its time, since stoull reads the leading digits and throws without them: "5000
// nosound" gives 5000 and silent true.
std::optional<uint64_t> LastSpeakerTimeMs(const std::string& speaker_log, bool* silent) {
  std::istringstream lines(speaker_log);
  std::string line, last;
  while (std::getline(lines, line)) {
    if (!line.empty()) last = line;
  }
  if (last.empty()) return std::nullopt;
  if (silent != nullptr) *silent = last.ends_with(" nosound");
  return std::stoull(last);
}

}  // namespace proof
