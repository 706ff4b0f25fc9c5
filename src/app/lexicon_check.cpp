// The lexicon checker. The game's own text file reader splits the lines, so the line numbers are
// the entry numbers the game sees.
#include "app/lexicon_check.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/shown_text.h"
#include "pc/text_file.h"

namespace app {
namespace {

constexpr std::size_t kPlayedCharacters = 24;   // the rest of a line is never played
constexpr std::size_t kShownCharacters = 19;    // what the reward picture shows whole
constexpr std::size_t kWhaleEntries = 271;      // the intro's whale leaves the screen after these
constexpr std::size_t kCountedEntries = 32767;  // the count is a 16-bit number
constexpr std::size_t kPreviewMs = 30;          // the intro shows every entry this long
constexpr std::size_t kLongIntroMs = 60'000;    // an intro longer than this is worth a warning

std::string Quoted(std::string_view entry) {
  std::string out = "\"" + pc::ShownBytes(entry.substr(0, 40));
  if (entry.size() > 40) out += "...";
  return out + "\"";
}

// Adds at most two findings, one on whether the entry can be solved and one on its length; an
// empty entry gets just its own.
void CheckEntry(std::size_t line, std::string_view entry, std::vector<std::string>& findings) {
  std::string where = "line " + std::to_string(line) + ": ";
  if (entry.empty()) {
    findings.push_back(where + "empty entry: a game drawn here can never be solved");
    return;
  }
  // Only this part decides whether the entry can be solved: a digit as the 25th character brings
  // the length finding alone.
  std::string_view played = entry.substr(0, kPlayedCharacters);
  bool has_letter = false;
  std::optional<unsigned char> foreign;  // the first character no key can fill
  for (unsigned char c : played) {
    if (c >= 'A' && c <= 'Z') has_letter = true;
    if ((c < 'A' || c > 'Z') && c != ' ' && !foreign) foreign = c;
  }
  // An entry such as 1984 has no letter either, but gets only this more exact message.
  if (foreign) {
    unsigned char c = *foreign;
    std::string shown = "code " + std::to_string(c);
    if (c >= 32 && c < 127) shown = std::string{'\'', static_cast<char>(c), '\''};
    findings.push_back(where + Quoted(entry) + " can never be solved: it holds " + shown +
                       ", and only A to Z and spaces can be guessed");
  } else if (!has_letter) {
    findings.push_back(where + Quoted(entry) + " has no letter: it can never be solved");
  }
  // The longer limit is tested first, so 30 characters give this message alone and 20 to 24 give
  // the next one.
  if (entry.size() > kPlayedCharacters) {
    findings.push_back(where + Quoted(entry) + " is " + std::to_string(entry.size()) +
                       " characters long: only the first 24 are played");
  } else if (entry.size() > kShownCharacters) {
    findings.push_back(where + Quoted(entry) + " is " + std::to_string(entry.size()) +
                       " characters long: the reward picture shows only the first 19 whole");
  }
}

// The intro flashes every entry past before the first game, the uncounted ones too.
std::optional<std::string> LongIntro(std::size_t entries) {
  const std::size_t intro_ms = entries * kPreviewMs;
  if (intro_ms <= kLongIntroMs) return std::nullopt;
  const std::size_t seconds = intro_ms / 1000;
  return std::to_string(entries) + " entries: the intro shows each for 30 ms, so the first game " +
         "comes after " + std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) +
         " s of it";
}

}  // namespace

LexiconReport CheckLexicon(const std::string& path) {
  LexiconReport report;
  FileBytes file = ReadFileBytes(path);
  if (file.code != 0) {
    report.summary = pc::ShownName(path) + ": cannot be read: " + file.error;
    report.exit_code = 2;
    return report;
  }
  const std::size_t size = file.bytes.size();
  const std::size_t end = static_cast<std::size_t>(
      std::find(file.bytes.begin(), file.bytes.end(), 26) - file.bytes.begin());
  TextFile lexicon;  // the game's own reader splits the entries
  lexicon.OpenBytes(std::move(file.bytes));
  std::size_t entries = 0, line_feeds_alone = 0, first_line_feed_line = 0;
  while (!lexicon.Eof()) {
    std::string entry = lexicon.ReadLine(std::string::npos);
    ++entries;
    std::size_t line_feeds = static_cast<std::size_t>(std::count(entry.begin(), entry.end(), '\n'));
    if (line_feeds > 0 && line_feeds_alone == 0) first_line_feed_line = entries;
    line_feeds_alone += line_feeds;
    CheckEntry(entries, entry, report.findings);
  }
  if (line_feeds_alone > 0) {
    report.findings.push_back(
        "line " + std::to_string(first_line_feed_line) + ": " + std::to_string(line_feeds_alone) +
        " line feed(s) without a carriage return: they don't end lines, so the lines around them "
        "run into one entry (save the file with CR LF line ends)");
  }
  if (end + 1 < size) {  // a 26 as the very last byte hides nothing
    report.findings.push_back("byte " + std::to_string(end + 1) + " (line " +
                              std::to_string(entries + 1) +
                              "): a character 26 ends the file here; the rest is never read");
  }
  if (entries == 0) {
    report.findings.push_back(
        "no entries: every game gets an empty word, which can never be solved");
  } else if (entries > kCountedEntries) {
    report.findings.push_back(std::to_string(entries) +
                              " entries: only the first 32767 are counted and played");
  } else if (entries > kWhaleEntries) {
    report.findings.push_back(std::to_string(entries) +
                              " entries: beyond 271 the intro's whale leaves the screen");
  }
  if (std::optional<std::string> long_intro = LongIntro(entries)) {
    report.findings.push_back(*long_intro);
  }
  std::size_t count = report.findings.size();
  report.summary = pc::ShownName(path) + ": " + std::to_string(entries) +
                   (entries == 1 ? " entry, " : " entries, ") +
                   (count == 0 ? std::string("nothing to report")
                               : std::to_string(count) + (count == 1 ? " finding" : " findings"));
  report.exit_code = count == 0 ? 0 : 1;
  return report;
}

}  // namespace app
