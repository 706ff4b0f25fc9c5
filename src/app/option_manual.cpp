// Writes the option table as roff for the manual, in the manual's own style: a synopsis line per
// host, and each option as a tagged paragraph under its group.
#include "app/option_manual.h"

#include <algorithm>
#include <vector>

#include "app/option_help.h"
#include "app/option_table.h"

namespace app {

namespace {

// A name as roff shows it: its hyphens as minus signs, so that it can be typed as shown.
std::string Roff(std::string_view name) {
  std::string roff;
  for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
  return roff;
}

// The longest line of the manual's source that mandoc's lint lets be.
constexpr std::size_t kRoffLineBytes = 80;

// Plain words as roff text, in lines that fill up to kRoffLineBytes; a line that would begin with
// a request's dot or quote begins with a zero-width \& instead.
std::string RoffText(std::string_view text) {
  std::string roff, line;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    std::string word;
    for (char c : text.substr(at, end - at))
      word += c == '\\' ? std::string("\\e") : std::string(1, c);
    at = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > kRoffLineBytes) {
      roff += line + "\n";
      line.clear();
    }
    if (line.empty() && (word.starts_with('.') || word.starts_with('\''))) word = "\\&" + word;
    line += (line.empty() ? "" : " ") + word;
  }
  return roff + line;
}

std::string SynopsisLine(Hosts host) {
  std::string chooser(HostChooser(host));
  std::string roff = ".B zirkopan" + (chooser.empty() ? "" : " " + Roff(chooser)) + "\n";
  for (const OptionEntry& option : OptionTable()) {
    if (option.role != OptionRole::kSetting || (option.hosts & host) == 0) continue;
    if (option.value.placeholder.empty()) {
      roff += ".RB [ " + Roff(option.name) + " ]\n";
    } else {
      roff +=
          ".RB [ " + Roff(option.name) + "\n.IR " + std::string(option.value.placeholder) + " ]\n";
    }
  }
  return roff;
}

// .TP's tag: the name, its alias, its value.
std::string Tag(const OptionEntry& option) {
  const std::string name = Roff(option.name), alias = Roff(option.alias);
  const std::string value(option.value.placeholder);
  if (alias.empty()) return value.empty() ? ".B " + name : ".BI " + name + " \" " + value + "\"";
  if (value.empty()) return ".BR " + name + " \", \" " + alias;
  return ".BI \"" + name + ", " + alias + "\" \" " + value + "\"";
}

// The one line that is marker, replaced by with; false when it is not there once.
bool Replace(std::string& page, std::string_view marker, const std::string& with) {
  const std::string line = "\n" + std::string(marker) + "\n";
  const std::size_t at = page.find(line);
  if (at == std::string::npos || page.find(line, at + 1) != std::string::npos) return false;
  page.replace(at + 1, line.size() - 1, with);
  return true;
}

// The options a text names that the table lacks.
std::vector<std::string> UnknownOptionsIn(std::string_view text) {
  std::vector<std::string> unknown;
  for (const std::string& name : OptionNamesIn(text)) {
    if (FindOption(name) == nullptr) unknown.push_back(name);
  }
  return unknown;
}

std::string Unhyphened(std::string_view roff) {
  std::string text(roff);
  for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) {
    text.erase(at, 1);
  }
  return text;
}

}  // namespace

std::string ManualSynopsis() {
  std::string roff;
  for (Hosts host : {kWindowHost, kTerminalHost, kHeadlessHost})
    roff += SynopsisLine(host) + ".br\n";
  std::vector<std::string> switches;
  for (const OptionEntry& option : OptionTable()) {
    if (option.role != OptionRole::kInsteadOfRun) continue;
    if (option.value.placeholder.empty()) {
      switches.push_back(Roff(option.name));
    } else {
      roff += ".B zirkopan " + Roff(option.name) + "\n.I " + std::string(option.value.placeholder) +
              "\n.br\n";
    }
  }
  roff += ".B zirkopan\n.BR";
  for (std::size_t i = 0; i < switches.size(); ++i) {
    roff += (i > 0 ? " \" | \" " : " ") + switches[i];
  }
  return roff + "\n";
}

std::string ManualOptions() {
  std::string roff;
  for (const GroupEntry& group : OptionGroups()) {
    roff += ".SS " + std::string(group.manual_heading) + "\n";
    for (const OptionEntry& option : OptionTable()) {
      if (option.group != group.group) continue;
      roff += ".TP\n" + Tag(option) + "\n" + std::string(option.manual) + "\n";
      if (!option.default_text.empty())
        roff += RoffText("Default: " + option.default_text + ".") + "\n";
    }
  }
  return roff;
}

std::optional<std::string> ManualPage(std::string_view page_source, std::string& error) {
  std::string page(page_source);
  if (!Replace(page, kSynopsisMarker, ManualSynopsis()) ||
      !Replace(page, kOptionsMarker, ManualOptions())) {
    error = "needs the lines '" + std::string(kSynopsisMarker) + "' and '" +
            std::string(kOptionsMarker) + "', once each";
    return std::nullopt;
  }
  for (const auto& [where, text] :
       {std::pair{"the manual", Unhyphened(page)}, std::pair{"--help", UsageText()}}) {
    const std::vector<std::string> unknown = UnknownOptionsIn(text);
    if (unknown.empty()) continue;
    error = std::string(where) + " names " + unknown.front() +
            ", which zirkopan does not take (its options are the entries of "
            "src/app/option_table.cpp)";
    return std::nullopt;
  }
  return page;
}

}  // namespace app
