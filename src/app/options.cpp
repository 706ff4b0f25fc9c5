// The command line of zirkopan. The headless options are a contract that scripts and checks rely
// on exactly: --keys, --screenshot, --text, --cells, --speaker-log, --clock-start, --max-time.
#include "app/options.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/output_names.h"
#include "pc/shown_text.h"

namespace app {

namespace {

// A key script of a whole flight is a few kilobytes, one of 3000 games some 40 KB.
constexpr std::size_t kMaxKeyScriptBytes = 1u << 20;

}  // namespace

const char kUsage[] =
    "usage: zirkopan [options]\n"
    "\n"
    "Plays Zirkopan in a window. The lexicon of the language chosen, engl.lex or indo.lex, is\n"
    "read from the current folder, else from the installed game's folder (share/zirkopan).\n"
    "An option's value may follow it (--scale 3) or be joined to it (--scale=3).\n"
    "\n"
    "window:\n"
    "  --fullscreen            start in fullscreen (default: a window)\n"
    "  --scale N               window of N times 320x240, 1 to 16 (default: the largest that\n"
    "                          leaves room on the screen; held to what fits the screen)\n"
    "  --scaler NAME           sharp (default): whole-number factor by nearest pixel, the rest\n"
    "                          smoothed; nearest: any size, nearest pixel; integer: whole numbers\n"
    "  --integer-scale         the same as --scaler integer\n"
    "  --renderer NAME         SDL renderer (default: software)\n"
    "  --volume N              speaker loudness, 0 to 100 (default: 30)\n"
    "  --record FILE           write every key the game receives as a key script, to a new\n"
    "                          file (one that exists is refused)\n"
    "  --replay FILE           play a key script in the window at the game's own speed\n"
    "  --screenshot-dir DIR    where Ctrl+F5 saves (default: the Zirkopan folder in the\n"
    "                          pictures folder, $XDG_PICTURES_DIR or ~/Pictures)\n"
    "  --keep-running          go on while another window has the keyboard (default: the\n"
    "                          game pauses then, as when the window is minimised)\n"
    "\n"
    "window keys (none of them reaches the game):\n"
    "  Alt+Enter               fullscreen on and off\n"
    "  Ctrl+F5                 save a PNG of the screen, named in the title for two seconds\n"
    "                          (in fullscreen on the picture, as the pause and the volume)\n"
    "  Pause                   freeze the game and its clock until Pause again; a window\n"
    "                          minimised or without the keyboard pauses too, until it is back\n"
    "  Ctrl+Up, Ctrl+Down      volume up or down by 10\n"
    "  Ctrl+M                  sound off and on\n"
    "  Ctrl+S                  the next scaler: sharp, nearest, integer\n"
    "\n"
    "The volume, sound off, fullscreen and the scaler as last changed in the window are kept\n"
    "in $XDG_CONFIG_HOME/zirkopan/settings.conf (else ~/.config/zirkopan/settings.conf); an\n"
    "option on the command line wins for its run.\n"
    "\n"
    "terminal (text screens as cells, graphics as sixel or kitty images or half blocks):\n"
    "  --terminal              play in this terminal (the default without a display when\n"
    "                          standard input and output are terminals); --keys plays a script\n"
    "                          first on the virtual clock, --max-time and --volume apply\n"
    "\n"
    "headless (virtual clock, no window, no sound device):\n"
    "  --headless              run without a window\n"
    "  --keys FILE             key script: one event a line, '+MS KEYS' (MS milliseconds after\n"
    "                          the line before) or '@MS KEYS' (at virtual time MS); KEYS are\n"
    "                          printable characters and <SPACE> <ESC> <ENTER> <TAB> <BACKSPACE>\n"
    "                          <CTRL-C> <CTRL-BREAK> <F1>..<F10> <UP> <DOWN> <LEFT> <RIGHT>\n"
    "                          <HOME> <END> <PGUP> <PGDN> <INS> <DEL> <LT>; '#' starts a\n"
    "                          comment line; a recorded script's '# --clock-start HH:MM:SS'\n"
    "                          line is honoured\n"
    "  --screenshot T:FILE     PNG of the display at virtual time T ms, or 'end'\n"
    "  --text T:FILE           the text screen at T (or 'end') as 25 lines of 80 characters\n"
    "  --cells T:FILE          the 4000 bytes of the text page at T (or 'end')\n"
    "  --speaker-log FILE      every speaker call: 'MS sound HZ' or 'MS nosound'\n"
    "  --wav FILE              the speaker as a mono 16-bit WAV\n"
    "  --clock-start HH:MM:SS  time of day at start (default: 12:00:00 headless, the real time\n"
    "                          of day in the window)\n"
    "  --max-time MS           end after MS of virtual time (exit code 124; default: no limit)\n"
    "\n"
    "other:\n"
    "  --data-dir DIR          read the lexicons from DIR\n"
    "  --check-lexicon FILE    report what will surprise a lexicon's author\n"
    "  --help, --version\n"
    "\n"
    "Exit codes: 0 the game's endings, 1 an input/output failure, 2 bad options or no display,\n"
    "3 the key script was used up while the game waited for a key, 124 the --max-time limit.\n";

const char kVersion[] =
    "zirkopan " ZIRKOPAN_VERSION
    "\n"
    "Licence GPL-2.0-or-later: you may share and change it under the GNU General Public\n"
    "License, version 2 or later; there is no warranty.\n";

namespace {

std::optional<uint64_t> Number(std::string_view text) {
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<pc::Capture> ParseCapture(pc::CaptureKind kind, std::string_view text) {
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon + 1 >= text.size()) return std::nullopt;
  pc::Capture capture{kind, std::nullopt, std::string(text.substr(colon + 1))};
  std::string_view when = text.substr(0, colon);
  if (when != "end") {
    auto ms = Number(when);
    if (!ms) return std::nullopt;
    capture.time_ms = *ms;
  }
  return capture;
}

// A key script is a file or a pipe that ends: a device (/dev/zero) is refused before it is read,
// and what runs past kMaxKeyScriptBytes (a pipe that never ends) is refused when it gets there.
bool ReadKeyScriptFile(const std::string& path, std::string& text, std::string& why) {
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
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxKeyScriptBytes) {
      why = "is larger than 1 MiB: it can't be a key script";
      return false;
    }
  }
  if (in.bad()) {
    why = "cannot be read: " + std::string(std::strerror(errno));
    return false;
  }
  return true;
}

bool IsWindowOption(std::string_view arg) {
  return arg == "--fullscreen" || arg == "--scale" || arg == "--integer-scale" ||
         arg == "--renderer" || arg == "--volume" || arg == "--scaler" || arg == "--record" ||
         arg == "--replay" || arg == "--screenshot-dir" || arg == "--keep-running";
}

// The window's settings kept between runs give way, for the run, to those the command line gives
// (--fullscreen, which has no opposite, says so itself).
void NoteGivenSetting(std::string_view arg, pc::WindowOptions& window) {
  if (arg == "--scaler" || arg == "--integer-scale") window.scaler_given = true;
  if (arg == "--volume") window.volume_given = true;
}

// The terminal plays a key script and keeps a time limit as the headless host does, and sounds at
// the window's volume; the other options of those hosts mean nothing there.
bool FitsTheTerminal(std::string_view arg) {
  return arg == "--keys" || arg == "--max-time" || arg == "--volume";
}

bool IsHeadlessOption(std::string_view arg) {
  return arg == "--keys" || arg == "--screenshot" || arg == "--text" || arg == "--cells" ||
         arg == "--speaker-log" || arg == "--wav" || arg == "--max-time";
}

}  // namespace

std::optional<ProgramOptions> ParseOptions(const std::vector<std::string>& args,
                                           std::string& error) {
  ProgramOptions options;
  pc::HeadlessOptions& headless = options.headless_options;
  std::optional<std::string> window_option, headless_option;  // the first of each given
  std::optional<std::string> not_for_terminal;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // --name=value is --name value.
    std::string arg = args[i];
    std::optional<std::string> joined;
    if (std::size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string::npos) {
      joined = arg.substr(equals + 1);
      arg.resize(equals);
    }
    bool value_taken = false;
    auto value = [&]() -> std::optional<std::string> {
      value_taken = true;
      if (joined) return joined;
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    auto bad = [&](const std::string& why) {
      error = "zirkopan: " + pc::ShownName(arg) + ": " + why + " (see zirkopan --help)";
      return std::nullopt;
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--terminal") {
      options.terminal = true;
    } else if (arg == "--fullscreen") {
      options.window.fullscreen = true;
    } else if (arg == "--keep-running") {
      options.window.keep_running = true;
    } else if (arg == "--integer-scale") {
      options.window.scaler = pc::Scaler::kInteger;
    } else if (arg == "--keys" || arg == "--speaker-log" || arg == "--wav" || arg == "--renderer" ||
               arg == "--data-dir" || arg == "--check-lexicon") {
      auto text = value();
      if (!text) return bad("needs a value");
      // An empty name would be taken as no file at all (or as the current folder).
      if (text->empty() && arg != "--renderer") {
        return bad(arg == "--data-dir" ? "needs a folder, not an empty name"
                                       : "needs a file name, not an empty one");
      }
      if (arg == "--keys") options.keys_path = *text;
      if (arg == "--speaker-log") headless.speaker_log_path = *text;
      if (arg == "--wav") headless.wav_path = *text;
      if (arg == "--renderer") options.window.renderer = *text;
      if (arg == "--data-dir") options.data_dir = *text;
      if (arg == "--check-lexicon") options.check_lexicon = *text;
    } else if (arg == "--screenshot" || arg == "--text" || arg == "--cells") {
      auto text = value();
      pc::CaptureKind kind = arg == "--screenshot" ? pc::CaptureKind::kScreenshot
                             : arg == "--text"     ? pc::CaptureKind::kText
                                                   : pc::CaptureKind::kCells;
      auto capture = text ? ParseCapture(kind, *text) : std::nullopt;
      if (!capture) return bad("needs T:FILE, T in milliseconds or 'end'");
      headless.captures.push_back(*capture);
    } else if (arg == "--clock-start") {
      auto text = value();
      auto seconds = text ? pc::ParseTimeOfDay(*text) : std::nullopt;
      if (!seconds) return bad("needs a time of day HH:MM:SS");
      options.clock_start_s = *seconds;
    } else if (arg == "--max-time") {
      auto text = value();
      auto ms = text ? Number(*text) : std::nullopt;
      if (!ms) return bad("needs milliseconds");
      headless.max_time_ms = *ms;
    } else if (arg == "--scale" || arg == "--volume") {
      const bool scale = arg == "--scale";
      auto text = value();
      uint64_t number = 0;
      if (auto parsed = text ? Number(*text) : std::nullopt)
        number = *parsed;
      else
        number = UINT64_MAX;
      if (number > (scale ? 16u : 100u) || (scale && number == 0)) {
        return bad(scale ? "needs a whole number from 1 to 16"
                         : "needs a whole number from 0 to 100");
      }
      (scale ? options.window.scale : options.window.volume_percent) = static_cast<int>(number);
    } else if (arg == "--scaler") {
      auto text = value();
      auto scaler = text ? pc::ScalerNamed(*text) : std::nullopt;
      if (!scaler) return bad("needs nearest, sharp or integer");
      options.window.scaler = *scaler;
    } else if (arg == "--record" || arg == "--replay") {
      auto text = value();
      if (!text || text->empty()) return bad("needs a file name");
      (arg == "--record" ? options.window.record_path : options.replay_path) = *text;
    } else if (arg == "--screenshot-dir") {
      auto text = value();
      if (!text || text->empty()) return bad("needs a folder");
      options.window.screenshot_dir = *text;
    } else {
      return bad("unknown option");
    }
    if (joined && !value_taken) return bad("takes no value");
    NoteGivenSetting(arg, options.window);
    if (IsWindowOption(arg) && !window_option) window_option = arg;
    if (IsHeadlessOption(arg) && !headless_option) headless_option = arg;
    if ((IsWindowOption(arg) || IsHeadlessOption(arg)) && !FitsTheTerminal(arg) &&
        !not_for_terminal) {
      not_for_terminal = arg;
    }
  }
  if (options.terminal && (options.headless || not_for_terminal)) {
    error = "zirkopan: " + (options.headless ? std::string("--headless") : *not_for_terminal) +
            " does not go with --terminal, which takes only --keys, --max-time and --volume of "
            "the other hosts' options (see zirkopan --help)";
    return std::nullopt;
  }
  // An option the chosen host would ignore is a mistake to point out, not to pass over.
  if (options.headless && window_option) {
    error = "zirkopan: " + *window_option +
            " is an option of the window; --headless has no window (see zirkopan --help)";
    return std::nullopt;
  }
  if (!options.headless && !options.terminal && headless_option && !options.check_lexicon) {
    error = "zirkopan: " + *headless_option + " works only with --headless" +
            (FitsTheTerminal(*headless_option) ? " or --terminal" : "") +
            "; the window takes its keys from the keyboard and writes no captures (see zirkopan "
            "--help)";
    return std::nullopt;
  }
  if (std::optional<std::string> doubled = DoubledFile(options)) {
    error = "zirkopan: " + *doubled + " (see zirkopan --help)";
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

bool LoadKeyScript(ProgramOptions& options, std::string& error) {
  if (!options.keys_path.empty() &&
      !ReadKeyScript(options.keys_path, options, options.headless_options.keys, error)) {
    return false;
  }
  return options.replay_path.empty() ||
         ReadKeyScript(options.replay_path, options, options.window.replay, error);
}

}  // namespace app
