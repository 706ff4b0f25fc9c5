// The command line's one table of options: each option's name, its value and how it is read, the
// hosts that take it, its default, and its words in --help and in the manual. The parser, the
// refusals of a host, --help and the manual's synopsis and options are all made from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ProgramOptions;

// The hosts an option is for, as bits.
using Hosts = unsigned;
constexpr Hosts kWindowHost = 1;
constexpr Hosts kTerminalHost = 2;
constexpr Hosts kHeadlessHost = 4;
constexpr Hosts kEveryHost = kWindowHost | kTerminalHost | kHeadlessHost;

// Where --help and the manual describe an option.
enum class OptionGroup { kWindow, kTerminal, kHeadless, kOther };

struct GroupEntry {
  OptionGroup group;
  std::string_view help_heading;    // "window:"
  std::string_view manual_heading;  // "Window"
};

// Every group, in the order --help and the manual show them.
const std::vector<GroupEntry>& OptionGroups();

enum class OptionRole {
  kSetting,       // a setting of the run
  kChoosesHost,   // --terminal, --headless: the host its hosts name
  kInsteadOfRun,  // the lexicon checker, --help, --version: the program does that and ends
};

// A kind of value and what a refusal says it needs. An empty placeholder makes a switch.
struct ValueKind {
  std::string_view placeholder;    // as --help and the manual show it: "N", "T:FILE"
  std::string_view needs;          // said of a value missing or not taken: "needs a folder"
  std::string_view empty_refusal;  // said of an empty value, which names nothing; none: taken
};

struct OptionEntry {
  std::string_view name;        // "--scale"
  std::string_view alias = {};  // another spelling ("-h"), or none
  ValueKind value;
  // Keeps the value (empty for a switch) in options; false when it is not a value of the kind.
  bool (*take)(std::string_view value, ProgramOptions& options);
  Hosts hosts;
  OptionGroup group;
  OptionRole role = OptionRole::kSetting;
  std::string default_text = {};  // what holds without the option, in words; empty: nothing to say
  std::string_view help;          // --help's words, wrapped when shown
  std::string_view manual;        // the manual's paragraph, in roff
};

// Every option, in the order --help and the manual show them.
const std::vector<OptionEntry>& OptionTable();

// The option of that name or alias, or nullptr.
const OptionEntry* FindOption(std::string_view name);

// The option that chooses the host, "--terminal" or "--headless"; nothing for the window.
std::string_view HostChooser(Hosts host);

// The long option names a text mentions ("--scale" in "--scale=3"), each once, in order.
std::vector<std::string> OptionNamesIn(std::string_view text);

}  // namespace app
