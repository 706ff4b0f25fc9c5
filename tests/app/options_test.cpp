// The command line as the parser takes it: which host takes which option, what a refused value
// is told, and where each value is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

using Args = std::vector<std::string>;

// Joins the arguments with single spaces for failure messages only. An empty value stays visible
// as a trailing space: {"--keys", ""} gives "--keys ", and an empty list gives an empty text.
std::string Joined(const Args& args) {
  std::string text;
  for (const std::string& arg : args) text += (text.empty() ? "" : " ") + arg;
  return text;
}

// One bit for each host, so that the hosts taking an option can be written as a sum of bits, such
// as kT | kH = 6. Such a combination is a plain unsigned, which is why sets of hosts are held as
// unsigned and only a single host as a HostMask.
enum HostMask : unsigned { kW = 1, kT = 2, kH = 4, kAll = kW | kT | kH };

// One way of running the program. The window is what runs when no host option is given, so it has
// no option to put on the command line.
struct Host {
  HostMask mask;
  const char* option;  // the option that chooses it, or none for the window
};
// Every single-host mask used in a test row must have an entry here, since the lookup by mask
// further down uses the result of find_if without checking for a miss.
constexpr Host kHosts[] = {{kW, nullptr}, {kT, "--terminal"}, {kH, "--headless"}};

// What the chosen host says of an option it has no use for.
std::string RefusalOf(const Host& host, const std::string& option, unsigned hosts) {
  const std::string help = " (see zirkopan --help)";
  // Matters only in the window's refusal, which adds "or --terminal" when the terminal takes the
  // option too.
  const bool terminal_takes_it = (hosts & kT) != 0;
  // An option for the terminal alone is refused in the same words by the window and the headless
  // host, so this comes before the switch on the chosen host. The comparison is exact: --keys,
  // with kT | kH, does not stop here, but --blocks does.
  if (hosts == kT) {
    return "zirkopan: " + option +
           " works only with --terminal, for a terminal that shows no images" + help;
  }
  // From here the wording follows the host that was chosen. The terminal's and the headless host's
  // texts do not depend on which other hosts take the option; the window's does.
  switch (host.mask) {
    case kT:
      return "zirkopan: " + option +
             " does not go with --terminal, which takes only --keys, --max-time and --volume of "
             "the other hosts' options" +
             help;
    case kH:
      return "zirkopan: " + option + " is an option of the window; --headless has no window" + help;
    // The window. For --wav (kH) the text reads "works only with --headless;", and for --keys (kT
    // | kH) it reads "works only with --headless or --terminal;".
    default:
      return "zirkopan: " + option + " works only with --headless" +
             (terminal_takes_it ? " or --terminal" : "") +
             "; the window takes its keys from the keyboard and writes no captures" + help;
  }
}

// Every option with each host: taken by the hosts it is for, refused by the others with the
// chosen host's words. The program's lexicon checker and --help or --version run with any host.
TEST(Options, EachHostTakesItsOptionsAndRefusesTheOthers) {
  // The option comes first in args, because the refusal expected is built from args[0]; hosts is
  // the set of bits of the hosts that must take it.
  struct Case {
    Args args;
    unsigned hosts;
  };
  for (const Case& c : std::vector<Case>{
           {{"--fullscreen"}, kW},
           {{"--scale", "2"}, kW},
           {{"--scaler", "nearest"}, kW},
           {{"--integer-scale"}, kW},
           {{"--renderer", "opengl"}, kW},
           {{"--volume", "40"}, kW | kT},
           {{"--record", "new.keys"}, kW},
           {{"--replay", "old.keys"}, kW},
           {{"--screenshot-dir", "shots"}, kW},
           {{"--keep-running"}, kW},
           {{"--blocks", "sextants"}, kT},
           {{"--keys", "k.keys"}, kT | kH},
           {{"--screenshot", "end:a.png"}, kH},
           {{"--text", "10:a.txt"}, kH},
           {{"--cells", "end:a.cells"}, kH},
           {{"--speaker-log", "s.log"}, kH},
           {{"--wav", "a.wav"}, kH},
           {{"--clock-start", "08:00:00"}, kAll},
           {{"--max-time", "10"}, kT | kH},
           {{"--data-dir", "lexicons"}, kAll},
           {{"--check-lexicon", "engl.lex"}, kAll},
           {{"--help"}, kAll},
           {{"--version"}, kAll},
       }) {
    // Each row is parsed three times, once for each host, so a new option needs one row only and
    // its refusals are checked along with its acceptance.
    for (const Host& host : kHosts) {
      Args args = c.args;
      // The host's option goes in front of a copy, so the row itself stays as written for the next
      // host and args[0] of the row is still the option under test.
      if (host.option != nullptr) args.insert(args.begin(), host.option);
      std::string error;
      const bool taken = app::ParseOptions(args, error).has_value();
      // Both directions are checked at once: with --volume (kW | kT = 3) the headless bit 4 gives
      // 0, so a refusal is expected, while the window's and the terminal's bits expect it to be
      // taken.
      EXPECT_EQ(taken, (c.hosts & host.mask) != 0) << Joined(args) << ": " << error;
      // The words are compared only where a refusal was due. An option refused by a host that
      // should take it has already failed above, with the parser's message printed.
      if (!taken && (c.hosts & host.mask) == 0) {
        EXPECT_EQ(error, RefusalOf(host, c.args[0], c.hosts)) << Joined(args);
      }
    }
  }
}

// Of several options the host cannot take, the first given is named; a second host chosen is
// named before any of them. The lexicon checker runs no host, so the headless host's options do
// not trouble it, but the two hosts' options given together still do.
TEST(Options, TheRefusalNamesTheFirstOptionTheHostCannotTake) {
  // A whole command line with the one option its refusal must name, and the host in whose words it
  // is refused. For a row that is taken, the host is not looked at.
  struct Case {
    Args args;
    const char* named;  // nullptr: taken
    unsigned host;
  };
  for (const Case& c : std::vector<Case>{
           {{"--headless", "--scale", "2", "--fullscreen"}, "--scale", kH},
           {{"--fullscreen", "--headless", "--scale", "2"}, "--fullscreen", kH},
           {{"--wav", "a.wav", "--keys", "k"}, "--wav", kW},
           {{"--keys", "k", "--wav", "a.wav"}, "--keys", kW},
           {{"--terminal", "--headless"}, "--headless", kT},
           {{"--scale", "2", "--terminal", "--headless"}, "--headless", kT},
           {{"--scale", "2", "--terminal", "--wav", "a.wav"}, "--scale", kT},
           {{"--check-lexicon", "x.lex", "--keys", "k", "--wav", "a.wav"}, nullptr, kW},
           {{"--check-lexicon", "x.lex", "--headless", "--scale", "2"}, "--scale", kH},
       }) {
    std::string error;
    const bool taken = app::ParseOptions(c.args, error).has_value();
    // A line that is taken has no refusal to compare, so the row ends here, before a null name
    // could be made into a string.
    if (c.named == nullptr) {
      EXPECT_TRUE(taken) << Joined(c.args) << ": " << error;
      continue;
    }
    // Finds the table entry for the row's host, as RefusalOf needs the Host and not only its bit.
    const Host& host = *std::find_if(std::begin(kHosts), std::end(kHosts),
                                     [&](const Host& h) { return h.mask == c.host; });
    EXPECT_FALSE(taken) << Joined(c.args);
    // The hosts that take the option named, as far as its refusal tells them.
    const unsigned takers = std::string(c.named) == "--keys" ? kT | kH : 0;
    // With takers at 0 the terminal-only branch of RefusalOf is passed over and the window's text
    // leaves out "or --terminal", which is right for --wav. --keys needs its real set, 6, to get
    // those words. A second host is refused like any other option: "--headless does not go with
    // --terminal".
    EXPECT_EQ(error, RefusalOf(host, c.named, takers)) << Joined(c.args);
  }
}

// A value missing, empty or not of the option's kind, a value given to a switch and a name the
// program does not know are each refused with the option and what it needs.
TEST(Options, AValueItCannotTakeIsRefusedWithWhatTheOptionNeeds) {
  // A command line that must be refused, with the middle of its message; the program's name and
  // the pointer to --help are added when it is compared.
  struct Case {
    Args args;
    const char* said;  // after "zirkopan: "
  };
  // The numbers sit just outside their ranges: 0 and 17 for 1 to 16, -1 and 101 for 0 to 100. File
  // and folder options tell a missing value from an empty one, while --scale and --volume give one
  // text for both. "end" lacks the colon and file, and "5:" lacks the file. A known switch given a
  // value is named without it, as in "--fullscreen: takes no value", but an unknown argument such
  // as "-h=1" is quoted whole.
  for (const Case& c : std::vector<Case>{
           {{"--scale"}, "--scale: needs a whole number from 1 to 16"},
           {{"--scale", "0"}, "--scale: needs a whole number from 1 to 16"},
           {{"--scale", "17"}, "--scale: needs a whole number from 1 to 16"},
           {{"--scale", "2x"}, "--scale: needs a whole number from 1 to 16"},
           {{"--volume", "101"}, "--volume: needs a whole number from 0 to 100"},
           {{"--volume", "-1"}, "--volume: needs a whole number from 0 to 100"},
           {{"--volume="}, "--volume: needs a whole number from 0 to 100"},
           {{"--scaler", "bilinear"}, "--scaler: needs nearest, sharp or integer"},
           {{"--scaler"}, "--scaler: needs nearest, sharp or integer"},
           {{"--max-time", "soon"}, "--max-time: needs milliseconds"},
           {{"--max-time"}, "--max-time: needs milliseconds"},
           {{"--clock-start", "24:00:00"}, "--clock-start: needs a time of day HH:MM:SS"},
           {{"--clock-start"}, "--clock-start: needs a time of day HH:MM:SS"},
           {{"--text", "end"}, "--text: needs T:FILE, T in milliseconds or 'end'"},
           {{"--screenshot", "soon:a.png"},
            "--screenshot: needs T:FILE, T in milliseconds or 'end'"},
           {{"--cells", "5:"}, "--cells: needs T:FILE, T in milliseconds or 'end'"},
           {{"--cells"}, "--cells: needs T:FILE, T in milliseconds or 'end'"},
           {{"--keys"}, "--keys: needs a file name"},
           {{"--keys", ""}, "--keys: needs a file name, not an empty one"},
           {{"--speaker-log", ""}, "--speaker-log: needs a file name, not an empty one"},
           {{"--wav="}, "--wav: needs a file name, not an empty one"},
           {{"--check-lexicon", ""}, "--check-lexicon: needs a file name, not an empty one"},
           {{"--check-lexicon"}, "--check-lexicon: needs a file name"},
           {{"--record", ""}, "--record: needs a file name, not an empty one"},
           {{"--replay"}, "--replay: needs a file name"},
           {{"--data-dir", ""}, "--data-dir: needs a folder, not an empty name"},
           {{"--data-dir"}, "--data-dir: needs a folder"},
           {{"--screenshot-dir="}, "--screenshot-dir: needs a folder, not an empty name"},
           {{"--renderer"}, "--renderer: needs the name of an SDL renderer"},
           {{"--fullscreen=yes"}, "--fullscreen: takes no value"},
           {{"--headless="}, "--headless: takes no value"},
           {{"--help=all"}, "--help: takes no value"},
           {{"--no-such-option"}, "--no-such-option: unknown option"},
           {{"--scale2"}, "--scale2: unknown option"},
           {{"-h=1"}, "-h=1: unknown option"},
           {{"-x"}, "-x: unknown option"},
           {{"scale"}, "scale: unknown option"},
       }) {
    std::string error;
    EXPECT_FALSE(app::ParseOptions(c.args, error).has_value()) << Joined(c.args);
    // The whole message is compared, so a change to its start, its wording or its closing hint
    // fails every row.
    EXPECT_EQ(error, std::string("zirkopan: ") + c.said + " (see zirkopan --help)")
        << Joined(c.args);
  }
}

// Each value is kept in the setting its host reads, given apart or joined by '='.
TEST(Options, EachValueIsKeptInItsSetting) {
  using Options = app::ProgramOptions;
  // A command line that must be taken, with a predicate that looks at the setting it should have
  // changed. std::function lets a row hold a lambda that captures the helper below as well as one
  // that captures nothing.
  struct Case {
    Args args;
    std::function<bool(const Options&)> kept;
  };
  // True when exactly one capture was kept and its kind, time and path all match. A time of
  // nullopt stands for "end", which is thus distinct from 0, the very start.
  const auto capture = [](const Options& o, pc::CaptureKind kind, std::optional<uint64_t> ms,
                          const char* path) {
    return o.headless_options.captures.size() == 1 && o.headless_options.captures[0].kind == kind &&
           o.headless_options.captures[0].time_ms == ms &&
           o.headless_options.captures[0].path == path;
  };
  // The empty command line shows that the "given" flags start out false. --volume 0 must still set
  // its flag, so a zero asked for can be told from no value at all. "--renderer=" is taken with an
  // empty name, unlike the file options, which refuse one. "0:c:d" is split at the first colon
  // only, leaving the path "c:d". The time 08:30:05 becomes 28800 + 1800 + 5 = 30605 seconds.
  for (const Case& c : std::vector<Case>{
           {{}, [](const Options& o) { return !o.window.scaler_given && !o.window.volume_given; }},
           {{"--fullscreen"}, [](const Options& o) { return o.window.fullscreen; }},
           {{"--scale", "3"}, [](const Options& o) { return o.window.scale == 3; }},
           {{"--scale=16"}, [](const Options& o) { return o.window.scale == 16; }},
           {{"--scaler", "nearest"},
            [](const Options& o) {
              return o.window.scaler == pc::Scaler::kNearest && o.window.scaler_given;
            }},
           {{"--integer-scale"},
            [](const Options& o) {
              // --integer-scale writes the same setting as --scaler and raises the same flag, so
              // it counts as a choice of scaler.
              return o.window.scaler == pc::Scaler::kInteger && o.window.scaler_given;
            }},
           {{"--renderer", "opengl"},
            [](const Options& o) { return o.window.renderer == "opengl"; }},
           {{"--renderer="}, [](const Options& o) { return o.window.renderer.empty(); }},
           {{"--volume", "0"},
            [](const Options& o) { return o.window.volume_percent == 0 && o.window.volume_given; }},
           {{"--record", "new.keys"},
            [](const Options& o) { return o.window.record_path == "new.keys"; }},
           {{"--replay", "old.keys"},
            [](const Options& o) { return o.replay_path == "old.keys" && o.keys_path.empty(); }},
           {{"--screenshot-dir", "shots"},
            [](const Options& o) { return o.window.screenshot_dir == "shots"; }},
           {{"--keep-running"}, [](const Options& o) { return o.window.keep_running; }},
           {{"--terminal"}, [](const Options& o) { return o.terminal && !o.headless; }},
           {{"--headless"}, [](const Options& o) { return o.headless && !o.terminal; }},
           {{"--headless", "--keys", "k.keys"},
            [](const Options& o) { return o.keys_path == "k.keys" && o.replay_path.empty(); }},
           {{"--headless", "--screenshot", "5:a.png"},
            [&](const Options& o) { return capture(o, pc::CaptureKind::kScreenshot, 5, "a.png"); }},
           {{"--headless", "--text=end:t.txt"},
            [&](const Options& o) {
              return capture(o, pc::CaptureKind::kText, std::nullopt, "t.txt");
            }},
           {{"--headless", "--cells", "0:c:d"},
            [&](const Options& o) { return capture(o, pc::CaptureKind::kCells, 0, "c:d"); }},
           {{"--headless", "--text", "end:a", "--screenshot", "9:b"},
            [](const Options& o) {
              // Captures are kept in the order given and not sorted by time: the one at "end"
              // stays ahead of the one at 9 ms.
              const auto& captures = o.headless_options.captures;
              return captures.size() == 2 && captures[0].path == "a" && captures[1].path == "b";
            }},
           {{"--headless", "--speaker-log", "s.log"},
            [](const Options& o) { return o.headless_options.speaker_log_path == "s.log"; }},
           {{"--headless", "--wav", "a.wav"},
            [](const Options& o) { return o.headless_options.wav_path == "a.wav"; }},
           {{"--clock-start", "08:30:05"},
            [](const Options& o) { return o.clock_start_s == 8 * 3600 + 30 * 60 + 5; }},
           {{"--headless", "--max-time", "7"},
            [](const Options& o) { return o.headless_options.max_time_ms == 7u; }},
           {{"--data-dir", "lexicons"}, [](const Options& o) { return o.data_dir == "lexicons"; }},
           {{"--check-lexicon", "x.lex"},
            [](const Options& o) { return o.check_lexicon == "x.lex"; }},
           {{"--help"}, [](const Options& o) { return o.help && !o.version; }},
           {{"-h"}, [](const Options& o) { return o.help; }},
           {{"--version"}, [](const Options& o) { return o.version && !o.help; }},
       }) {
    std::string error;
    const std::optional<Options> options = app::ParseOptions(c.args, error);
    // An ASSERT, because the next line dereferences the options; a refusal stops the test here
    // with the parser's message.
    ASSERT_TRUE(options.has_value()) << Joined(c.args) << ": " << error;
    EXPECT_TRUE(c.kept(*options)) << Joined(c.args);
  }
}

}  // namespace
