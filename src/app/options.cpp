// The command line of zirkopan read through the option table: each option's value, then the chosen
// host's refusals of what it cannot take; and the key scripts the options name.
#include "app/options.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/option_table.h"
#include "app/output_names.h"
#include "pc/shown_text.h"

namespace app {

namespace {

// A key script of a whole flight is a few kilobytes, one of 3000 games some 40 KB.
constexpr std::size_t kMaxKeyScriptBytes = 1u << 20;

}  // namespace

// ZIRKOPAN_VERSION has to be a string literal, since it is joined to its neighbours at compile
// time.
const char kVersion[] =
    "zirkopan " ZIRKOPAN_VERSION
    "\n"
    "Licence GPL-2.0-or-later: you may share and change it under the GNU General Public\n"
    "License, version 2 or later; there is no warranty.\n";

namespace {

// A key script is a file or a pipe that ends: a device (/dev/zero) is refused before it is read,
// and what runs past kMaxKeyScriptBytes (a pipe that never ends) is refused when it gets there.
bool ReadKeyScriptFile(const std::string& path, std::string& text, std::string& why) {
  // With an error code passed in, status does not throw. A missing file passes both tests below,
  // because exists is false for it, and the failed open then gives the reason.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) {
    why = "is a folder, not a file";
    return false;
  }
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
      !std::filesystem::is_fifo(status)) {
    why = "is a device, not a file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot be read: " + std::string(std::strerror(errno));
    return false;
  }
  std::array<char, 65536> chunk;
  // The last read usually comes up short and fails, yet gcount still counts the bytes it got;
  // without the second test the tail of the file would be lost. The pass after that gets 0 bytes
  // and ends the loop.
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    // Tested after each chunk, so an endless pipe is given up at most one chunk past the limit.
    // Exactly 1 MiB still passes.
    if (text.size() > kMaxKeyScriptBytes) {
      why = "is larger than 1 MiB: it can't be a key script";
      return false;
    }
  }
  // Reaching the end of the file also sets the fail bit, so only bad tells a real read error from
  // a normal end.
  if (in.bad()) {
    why = "cannot be read: " + std::string(std::strerror(errno));
    return false;
  }
  return true;
}

// The host the command line chose: the terminal, the headless host, else the window.
Hosts ChosenHost(const ProgramOptions& options) {
  if (options.terminal) return kTerminalHost;
  return options.headless ? kHeadlessHost : kWindowHost;
}

// "--a, --b and --c".
std::string InWords(std::vector<std::string> names, std::string_view last_joint) {
  std::string words;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) words += i + 1 == names.size() ? last_joint : ", ";
    words += names[i];
  }
  return words;
}

// The options that choose the hosts of hosts, the headless one first as the host of every option
// the window cannot take: "--headless or --terminal".
std::string ChoosersOf(Hosts hosts) {
  std::vector<std::string> choosers;
  for (Hosts host : {kHeadlessHost, kTerminalHost}) {
    if ((hosts & host) != 0) choosers.emplace_back(HostChooser(host));
  }
  return InWords(choosers, " or ");
}

// The options the terminal shares with another host, but not with every one.
std::string TerminalsBorrowedOptions() {
  std::vector<std::string> names;
  for (const OptionEntry& option : OptionTable()) {
    if (option.role == OptionRole::kSetting && (option.hosts & kTerminalHost) != 0 &&
        option.hosts != kEveryHost && option.hosts != kTerminalHost) {
      names.emplace_back(option.name);
    }
  }
  std::sort(names.begin(), names.end());
  return InWords(names, " and ");
}

// Why the chosen host refuses the option it cannot take.
std::string Refusal(Hosts chosen, const OptionEntry& option) {
  const std::string name(option.name);
  if (chosen == kTerminalHost) {
    return name + " does not go with --terminal, which takes only " + TerminalsBorrowedOptions() +
           " of the other hosts' options";
  }
  if (option.hosts == kTerminalHost) {
    return name + " works only with --terminal, for a terminal that shows no images";
  }
  if (chosen == kHeadlessHost && (option.hosts & kWindowHost) != 0) {
    return name + " is an option of the window; --headless has no window";
  }
  return name + " works only with " + ChoosersOf(option.hosts) +
         (chosen == kWindowHost
              ? "; the window takes its keys from the keyboard and writes no captures"
              : "");
}

// An option the chosen host would ignore is a mistake to point out, not to pass over: the first
// one given, or a second host chosen before any. The lexicon checker runs no host, so without a
// host chosen it refuses nothing.
std::optional<std::string> HostRefusal(const std::vector<const OptionEntry*>& given,
                                       const ProgramOptions& options) {
  const Hosts chosen = ChosenHost(options);
  if (chosen == kWindowHost && options.check_lexicon) return std::nullopt;
  const OptionEntry* refused = nullptr;
  for (const OptionEntry* option : given) {
    if ((option->hosts & chosen) != 0) continue;
    if (option->role == OptionRole::kChoosesHost) return Refusal(chosen, *option);
    if (refused == nullptr) refused = option;
  }
  if (refused == nullptr) return std::nullopt;
  return Refusal(chosen, *refused);
}

}  // namespace

std::optional<ProgramOptions> ParseOptions(const std::vector<std::string>& args,
                                           std::string& error) {
  ProgramOptions options;
  std::vector<const OptionEntry*> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // --name=value is --name value.
    std::string arg = args[i];
    std::optional<std::string> joined;
    if (std::size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string::npos) {
      joined = arg.substr(equals + 1);
      arg.resize(equals);
    }
    auto bad = [&](std::string_view why) {
      error =
          "zirkopan: " + pc::ShownName(arg) + ": " + std::string(why) + " (see zirkopan --help)";
      return std::nullopt;
    };
    const OptionEntry* option = FindOption(arg);
    if (option == nullptr) return bad("unknown option");
    const ValueKind& kind = option->value;
    std::string value;
    if (kind.placeholder.empty()) {
      if (joined) return bad("takes no value");
    } else if (joined) {
      value = *joined;
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return bad(kind.needs);
    }
    if (value.empty() && !kind.empty_refusal.empty()) return bad(kind.empty_refusal);
    if (!option->take(value, options)) return bad(kind.needs);
    given.push_back(option);
  }
  std::optional<std::string> refusal = HostRefusal(given, options);
  if (!refusal) refusal = DoubledFile(options);
  if (refusal) {
    error = "zirkopan: " + *refusal + " (see zirkopan --help)";
    return std::nullopt;
  }
  return options;
}

namespace {

// The events of the key script at path; a clock start it was recorded with counts unless the
// command line gives one.
bool ReadKeyScript(const std::string& path, ProgramOptions& options,
                   std::vector<pc::ScriptEvent>& events, std::string& error) {
  std::string text, why;
  if (!ReadKeyScriptFile(path, text, why)) {
    error = "zirkopan: the key script " + pc::ShownName(path) + " " + why;
    return false;
  }
  auto parsed = pc::ParseKeyScript(text, why);
  if (!parsed) {
    error = "zirkopan: " + pc::ShownName(path) + ": " + why;
    return false;
  }
  events = std::move(*parsed);
  if (!options.clock_start_s) options.clock_start_s = pc::ClockStartOf(text);
  return true;
}

}  // namespace

// Call it after ParseOptions has filled the paths and before the host is made, since MakeHost
// copies the options with their events. An empty path is skipped, so with neither option given
// this succeeds and reads nothing.
bool LoadKeyScript(ProgramOptions& options, std::string& error) {
  if (!options.keys_path.empty() &&
      !ReadKeyScript(options.keys_path, options, options.headless_options.keys, error)) {
    return false;
  }
  return options.replay_path.empty() ||
         ReadKeyScript(options.replay_path, options, options.window.replay, error);
}

}  // namespace app
