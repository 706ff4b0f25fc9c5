// The option table as its readers meet it: --help laid out from it, the manual's synopsis and
// options written from it, and the README, which names every option in its own words.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/option_help.h"
#include "app/option_manual.h"
#include "app/option_table.h"
#include "app/options.h"
#include "support/test_support.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool StartsWith(const std::string& line, const std::string& start) {
  return line.compare(0, start.size(), start) == 0;
}

// An option's entry in --help: the line that starts with its name column and the lines indented
// under it, joined into one, without the name column; its group is the heading above it.
struct HelpEntry {
  std::string heading;
  std::string words;
  int entries = 0;
};

HelpEntry EntryOf(const std::vector<std::string>& help, const std::string& column) {
  HelpEntry entry;
  std::string heading;
  for (std::size_t i = 0; i < help.size(); ++i) {
    if (!help[i].empty() && help[i][0] != ' ') heading = help[i];
    if (!StartsWith(help[i], "  " + column + "  ")) continue;
    ++entry.entries;
    entry.heading = heading;
    const std::size_t indent = help[i].find_first_not_of(' ', 2 + column.size());
    entry.words = help[i].substr(indent);
    while (i + 1 < help.size() && help[i + 1].size() > indent &&
           help[i + 1].find_first_not_of(' ') == indent) {
      entry.words += " " + help[++i].substr(indent);
    }
  }
  return entry;
}

TEST(OptionText, HelpFitsATerminalOfEightyColumns) {
  for (const std::string& line : Lines(app::UsageText())) {
    EXPECT_LT(line.size(), 80u) << line;
    EXPECT_EQ(line.find_last_not_of(' ') + 1, line.size()) << "no trailing space: '" << line << "'";
  }
}

// The quoted texts of words: from a quote at the start or after a space to the next quote.
std::vector<std::string> QuotedTexts(const std::string& words) {
  std::vector<std::string> quotes;
  for (std::size_t open = words.find('\''); open != std::string::npos;
       open = words.find('\'', open + 1)) {
    if (open > 0 && words[open - 1] != ' ') continue;
    const std::size_t close = words.find('\'', open + 1);
    if (close == std::string::npos) break;
    quotes.push_back(words.substr(open, close - open + 1));
    open = close;
  }
  return quotes;
}

// Every option stands once under its group's heading with its value, its words and its default
// whole after the wrapping, and a quoted text ('# --clock-start HH:MM:SS') on one line, since it is
// to be typed as it stands.
TEST(OptionText, HelpShowsEveryOptionWholeUnderItsGroup) {
  const std::string usage = app::UsageText();
  const std::vector<std::string> help = Lines(usage);
  for (const app::OptionEntry& option : app::OptionTable()) {
    std::string column(option.name);
    if (!option.alias.empty()) column += ", " + std::string(option.alias);
    if (!option.value.placeholder.empty()) column += " " + std::string(option.value.placeholder);
    const HelpEntry entry = EntryOf(help, column);
    ASSERT_EQ(entry.entries, 1) << column;
    std::string words(option.help);
    if (!option.default_text.empty()) words += " (default: " + option.default_text + ")";
    EXPECT_EQ(entry.words, words) << column;
    const auto group =
        std::find_if(app::OptionGroups().begin(), app::OptionGroups().end(),
                     [&](const app::GroupEntry& g) { return g.group == option.group; });
    ASSERT_NE(group, app::OptionGroups().end()) << column;
    EXPECT_EQ(entry.heading, group->help_heading) << column;
    for (const std::string& quote : QuotedTexts(std::string(option.help))) {
      EXPECT_TRUE(std::any_of(
          help.begin(), help.end(),
          [&](const std::string& line) { return line.find(quote) != std::string::npos; }))
          << column << ": " << quote << " is broken over two lines";
    }
  }
}

// The manual's source with the two lines the table's text takes the place of.
std::string ManualSource(const std::string& more) {
  return ".TH ZIRKOPAN 6\n.SH SYNOPSIS\n" + std::string(app::kSynopsisMarker) + "\n.SH OPTIONS\n" +
         std::string(app::kOptionsMarker) + "\n.SH FILES\n" + more;
}

// The page is written only where both places are marked once, and names no option the program
// lacks, whole words only: a longer name that begins as an option does is no option either.
TEST(OptionText, TheManualIsWrittenOnlyWhenItNamesTheProgramsOptions) {
  struct Case {
    std::string source;
    const char* said;  // empty: written
  };
  for (const Case& c : std::vector<Case>{
           {ManualSource(".B \\-\\-record\nplays as \\-\\-scale=3 and --max-time do.\n"), ""},
           {ManualSource("See\n.BR \\-\\-fullscreen\\-mode .\n"), "names --fullscreen-mode, which"},
           {ManualSource("a \\-\\-no\\-such\\-option\n"), "the manual names --no-such-option"},
           {ManualSource("--keys-file\n"), "names --keys-file"},
           {".TH ZIRKOPAN 6\n" + std::string(app::kOptionsMarker) + "\n", "needs the lines"},
           {ManualSource(std::string(app::kOptionsMarker) + "\n"), "once each"},
       }) {
    std::string error;
    const std::optional<std::string> page = app::ManualPage(c.source, error);
    if (*c.said == '\0') {
      ASSERT_TRUE(page.has_value()) << error;
      EXPECT_NE(page->find(app::ManualOptions()), std::string::npos);
      EXPECT_NE(page->find(app::ManualSynopsis()), std::string::npos);
      EXPECT_EQ(page->find(app::kOptionsMarker), std::string::npos);
      continue;
    }
    EXPECT_FALSE(page.has_value()) << c.source;
    EXPECT_NE(error.find(c.said), std::string::npos) << c.source << ": " << error;
  }
}

// A value the option takes, for the commands the synopsis shows; each file named once.
std::string ValueFor(const std::string& placeholder, int n) {
  const std::string file = "f" + std::to_string(n);
  if (placeholder == "N") return "2";
  if (placeholder == "NAME") return "nearest";
  if (placeholder == "KIND") return "sextants";
  if (placeholder == "HH:MM:SS") return "08:00:00";
  if (placeholder == "MS") return "10";
  if (placeholder == "T:FILE") return "end:" + file;
  return file;
}

// The synopsis's lines as commands: the options of each, with a value for every placeholder.
std::vector<std::vector<std::string>> SynopsisCommands() {
  std::vector<std::vector<std::string>> commands(1);
  int files = 0;
  for (const std::string& line : Lines(app::ManualSynopsis())) {
    if (line == ".br") {
      commands.emplace_back();
      continue;
    }
    std::string text;
    for (std::size_t at = line.find(' '); at != std::string::npos && at < line.size(); ++at) {
      if (line.compare(at, 2, "\\-") == 0) ++at;
      text += line[at];
    }
    std::istringstream words(text);
    for (std::string word; words >> word;) {
      if (word == "[" || word == "]" || word == "\"" || word == "|" || word == "zirkopan") continue;
      if (line.starts_with(".I")) word = ValueFor(word, files++);
      commands.back().push_back(word);
    }
  }
  return commands;
}

// Each line of the synopsis is a command the program takes, and a host's line lists every option
// that host takes: one more refused with it is in no line of that host.
TEST(OptionText, TheSynopsisShowsWhatTheParserTakesWithEachHost) {
  const std::vector<std::vector<std::string>> commands = SynopsisCommands();
  ASSERT_GE(commands.size(), 4u);
  std::string error;
  for (const std::vector<std::string>& command : commands) {
    if (command.size() == 2 && command[0] == "--help") {  // --help | --version
      for (const std::string& one : command)
        EXPECT_TRUE(app::ParseOptions({one}, error).has_value()) << error;
      continue;
    }
    EXPECT_TRUE(app::ParseOptions(command, error).has_value())
        << testing::PrintToString(command) << error;
  }
  for (std::size_t host = 0; host < 3; ++host) {
    const std::vector<std::string>& line = commands[host];
    for (const app::OptionEntry& option : app::OptionTable()) {
      if (option.role != app::OptionRole::kSetting) continue;
      const std::string name(option.name);
      if (std::find(line.begin(), line.end(), name) != line.end()) continue;
      std::vector<std::string> args = {name};
      if (!option.value.placeholder.empty())
        args.push_back(ValueFor(std::string(option.value.placeholder), 99));
      if (host > 0) args.insert(args.begin(), line[0]);
      EXPECT_FALSE(app::ParseOptions(args, error).has_value())
          << testing::PrintToString(args) << " is taken, yet not in its synopsis line";
    }
  }
}

// The README names every option in its player's guide, and none the program lacks but the few of
// the other commands it shows.
TEST(OptionText, TheReadmeNamesEveryOptionAndNoOther) {
  const std::string readme = test::ReadFile(ZIRKOPAN_TEST_DATA_DIR "/../README.md");
  ASSERT_FALSE(readme.empty());
  const std::vector<std::string> named = app::OptionNamesIn(readme);
  for (const app::OptionEntry& option : app::OptionTable()) {
    EXPECT_TRUE(std::find(named.begin(), named.end(), option.name) != named.end())
        << "README.md does not name " << option.name;
  }
  // cmake's, and the page's build script's.
  const std::vector<std::string> others = {"--build", "--install", "--prefix", "--build-only"};
  for (const std::string& name : named) {
    EXPECT_TRUE(app::FindOption(name) != nullptr ||
                std::find(others.begin(), others.end(), name) != others.end())
        << "README.md names " << name << ", which zirkopan does not take";
  }
}

}  // namespace
