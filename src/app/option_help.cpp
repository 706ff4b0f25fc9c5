// Lays the option table out as --help: a column of names and values, and each option's words
// wrapped beside it, its default last.
#include "app/option_help.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "app/option_table.h"

namespace app {

namespace {

constexpr std::string_view kIndent = "  ";

// The window's keys, which the window keeps to itself.
struct WindowKey {
  std::string_view keys;
  std::string_view what;
};
constexpr WindowKey kWindowKeys[] = {
    {"Alt+Enter", "fullscreen on and off"},
    {"Ctrl+F5",
     "save a PNG of the screen, named in the title for two seconds (in fullscreen on the "
     "picture, as the pause and the volume)"},
    {"Pause",
     "freeze the game and its clock until Pause again; a window minimised or without the "
     "keyboard pauses too, until it is back"},
    {"Ctrl+Up, Ctrl+Down", "volume up or down by 10"},
    {"Ctrl+M", "sound off and on"},
    {"Ctrl+S", "the next scaler: sharp, nearest, integer"},
};

constexpr std::string_view kIntro =
    "Plays Zirkopan in a window. The lexicon of the language chosen, engl.lex or indo.lex, is "
    "read from the current folder, else from the installed game's folder (share/zirkopan). An "
    "option's value may follow it (--scale 3) or be joined to it (--scale=3).";
constexpr std::string_view kWindowKeysHeading = "window keys (none of them reaches the game):";
constexpr std::string_view kKeptSettings =
    "The volume, sound off, fullscreen and the scaler as last changed in the window are kept in "
    "$XDG_CONFIG_HOME/zirkopan/settings.conf (else ~/.config/zirkopan/settings.conf); an option "
    "on the command line wins for its run.";
constexpr std::string_view kExitCodes =
    "Exit codes: 0 the game's endings, 1 an input/output failure, 2 bad options or no display, 3 "
    "the key script was used up while the game waited for a key, 124 the --max-time limit.";

// Whether a word ends a quote ("KEYS'", "'end')"): its last quote is followed by punctuation alone.
bool EndsAQuote(std::string_view word, std::size_t from) {
  const std::size_t quote = word.rfind('\'');
  return quote != std::string_view::npos && quote >= from &&
         word.find_first_not_of("),;.:", quote + 1) == std::string_view::npos;
}

// The words of a text, what it quotes as one word ('# --clock-start HH:MM:SS'), since it is to be
// typed as it stands.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  bool quoting = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    if (quoting) {
      words.back() += " " + std::string(word);
    } else {
      words.emplace_back(word);
    }
    const std::size_t opening = quoting ? 0 : word.starts_with('\'') ? 1 : word.npos;
    if (opening != word.npos) quoting = !EndsAQuote(word, opening);
  }
  return words;
}

// The words as lines of at most kHelpWidth, the first after first_prefix, the others after as
// many spaces; a word longer than a line stands alone on its own.
std::string Wrapped(const std::vector<std::string>& words, const std::string& first_prefix) {
  const std::string next_prefix(first_prefix.size(), ' ');
  std::string text, line = first_prefix;
  bool line_has_words = false;
  for (const std::string& word : words) {
    if (line_has_words && line.size() + 1 + word.size() > kHelpWidth) {
      text += line + "\n";
      line = next_prefix;
      line_has_words = false;
    }
    line += (line_has_words ? " " : "") + word;
    line_has_words = true;
  }
  return text + line + "\n";
}

std::string Paragraph(std::string_view text) {
  return Wrapped(Words(text), "");
}

// "--scale N", "--help, -h".
std::string NameColumn(const OptionEntry& option) {
  std::string column(option.name);
  if (!option.alias.empty()) column += ", " + std::string(option.alias);
  if (!option.value.placeholder.empty()) column += " " + std::string(option.value.placeholder);
  return column;
}

// The help's words and then "(default: ...)", whose first two words stay on one line.
std::vector<std::string> OptionWords(const OptionEntry& option) {
  std::vector<std::string> words = Words(option.help);
  std::vector<std::string> said = Words(option.default_text);
  if (!said.empty()) {
    said.front() = "(default: " + said.front();
    said.back() += ")";
    words.insert(words.end(), said.begin(), said.end());
  }
  return words;
}

// The width of the column of names: the widest name and value, and two spaces after it.
std::size_t NameWidth() {
  std::size_t width = 0;
  for (const OptionEntry& option : OptionTable())
    width = std::max(width, NameColumn(option).size());
  for (const WindowKey& key : kWindowKeys) width = std::max(width, key.keys.size());
  return width + 2;
}

std::string Entry(std::string_view name, const std::vector<std::string>& words) {
  std::string prefix = std::string(kIndent) + std::string(name);
  prefix.resize(kIndent.size() + NameWidth(), ' ');
  return Wrapped(words, prefix);
}

std::string WindowKeys() {
  std::string text = std::string(kWindowKeysHeading) + "\n";
  for (const WindowKey& key : kWindowKeys) text += Entry(key.keys, Words(key.what));
  return text;
}

}  // namespace

std::string UsageText() {
  std::string text = "usage: zirkopan [options]\n\n" + Paragraph(kIntro);
  for (const GroupEntry& group : OptionGroups()) {
    text += "\n" + std::string(group.help_heading) + "\n";
    for (const OptionEntry& option : OptionTable()) {
      if (option.group == group.group) text += Entry(NameColumn(option), OptionWords(option));
    }
    if (group.group == OptionGroup::kWindow) {
      text += "\n" + WindowKeys() + "\n" + Paragraph(kKeptSettings);
    }
  }
  return text + "\n" + Paragraph(kExitCodes);
}

}  // namespace app
