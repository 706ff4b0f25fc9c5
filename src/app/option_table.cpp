// The options of zirkopan, one entry each. A new option is one more entry here: the parser takes
// it, the hosts it is not for refuse it, and --help and the manual describe it. The headless
// options are a contract that scripts and checks rely on exactly.
#include "app/option_table.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "app/options.h"

namespace app {

namespace {

// Reads a whole text as an unsigned decimal number. std::from_chars takes no leading space and no
// sign for an unsigned type, so "+5", "-1" and " 5" give nothing, as does a value above the
// largest uint64_t.
std::optional<uint64_t> Number(std::string_view text) {
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end pointer has to reach the end of the text, since from_chars stops without an error at
  // the first character that is no digit: "12x" parses as 12 with end on the x and is refused
  // here.
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Both bounds are inclusive. On false, kept is left as it was, so a default already stored there
// survives a refused value.
bool WholeNumberIn(std::string_view text, uint64_t lowest, uint64_t highest, int& kept) {
  const std::optional<uint64_t> number = Number(text);
  // The range is checked while the number still has 64 bits. Narrowed first, 4294967297 would
  // become 1 in a 32-bit int and pass as a scale of 1.
  if (!number || *number < lowest || *number > highest) return false;
  // The cast loses nothing as long as highest fits an int; the callers below pass 16 and 100.
  kept = static_cast<int>(*number);
  return true;
}

// "T:FILE", T in milliseconds or "end".
bool TakeCapture(pc::CaptureKind kind, std::string_view text, ProgramOptions& options) {
  // The first colon divides the text, so the file name may hold colons of its own: "1500:a:b.png"
  // is time 1500 and file "a:b.png".
  const std::size_t colon = text.find(':');
  // Refuses a text without a colon and one with nothing after it, such as "end:", so a capture
  // that is kept has a file name.
  if (colon == std::string_view::npos || colon + 1 >= text.size()) return false;
  // The capture starts without a time, and that is how "end" is stored; a number fills the time in
  // below. Time 0 therefore stays distinct from the end of the run.
  pc::Capture capture{kind, std::nullopt, std::string(text.substr(colon + 1))};
  if (std::string_view when = text.substr(0, colon); when != "end") {
    // An empty time, as in ":a.png", is not "end" and comes here, where Number refuses it.
    const std::optional<uint64_t> ms = Number(when);
    if (!ms) return false;
    capture.time_ms = *ms;
  }
  // Captures are added to a list, so an option given twice asks for two captures, and the four
  // capture options share that list in the order they are taken. A refused text has returned
  // before this and leaves the list unchanged.
  options.headless_options.captures.push_back(std::move(capture));
  return true;
}

// Writes seconds since midnight in the form --clock-start takes, for that option's default text:
// 3661 gives "01:01:01".
std::string TimeOfDay(uint32_t seconds) {
  char text[16];
  // The minutes are seconds / 60 % 60, worked from left to right: 3661 / 60 is 61, and 61 % 60 is
  // 1. The hours are not wrapped at 24, and even the largest uint32_t, "1193046:28:15", fits the
  // buffer with its closing zero.
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

// A switch has no placeholder, and the empty placeholder is what the help and the manual go by:
// they then print the name with no value after it.
constexpr ValueKind kSwitch{};
// The first text is the placeholder, shown after the option's name in --help, the synopsis and the
// manual's tag. The other two word the complaint about a value, the last of them for an empty one.
constexpr ValueKind kFile{"FILE", "needs a file name", "needs a file name, not an empty one"};
constexpr ValueKind kFolder{"DIR", "needs a folder", "needs a folder, not an empty name"};
// Shared by the four options whose take function is TakeCapture, so the form named here has to
// stay the one that function accepts.
constexpr ValueKind kCaptureValue{"T:FILE", "needs T:FILE, T in milliseconds or 'end'", ""};

// Builds the entries. Each take function stores its value in the options and returns whether the
// value was good; for a switch the assignment of true is itself the result, so it cannot fail.
// hosts is a set of bits, joined with | where several hosts take the option. Names written in the
// help and manual texts are looked up in this table by ManualPage, so renaming an option means
// changing each mention of it too, or the manual is not made.
std::vector<OptionEntry> Table() {
  using Options = ProgramOptions;
  using Value = std::string_view;
  // Within a group, --help and the manual list the options in the order they stand here. The
  // fields of an entry have to follow the order of their declaration, as C++ demands of designated
  // initialisers. The lines of a raw manual text start at the left margin because roff knows a
  // request by a dot at the start of its line; indented, it would be printed as text.
  return {
      {
          .name = "--fullscreen",
          .value = kSwitch,
          .take = [](Value, Options& o) { return o.window.fullscreen = true; },
          .hosts = kWindowHost,
          .group = OptionGroup::kWindow,
          .default_text = "a window",
          .help = "start in fullscreen",
          .manual = "Start in fullscreen.",
      },
      {
          .name = "--scale",
          .value = {"N", "needs a whole number from 1 to 16", ""},
          .take = [](Value v, Options& o) { return WholeNumberIn(v, 1, 16, o.window.scale); },
          .hosts = kWindowHost,
          .group = OptionGroup::kWindow,
          .default_text = "the largest that leaves room on the screen",
          .help = "window of N times 320x240, 1 to 16, held to what fits the screen",
          .manual = R"(A window of
.I N
times 320 by 240 pixels, 1 to 16.
A larger
.I N
than fits the screen is held to the largest that fits, with a note.)",
      },
      {
          .name = "--scaler",
          .value = {"NAME", "needs nearest, sharp or integer", ""},
          .take =
              [](Value v, Options& o) {
                // Gives nothing for a name that is no scaler; the scaler already set then stays in
                // place and the option is refused.
                const std::optional<pc::Scaler> scaler = pc::ScalerNamed(v);
                if (scaler) o.window.scaler = *scaler;
                // One assignment both marks the scaler as given and reports success. The mark is
                // needed because the value alone cannot tell "--scaler sharp" from an untouched
                // default of the same value, and a given option has to win over the kept settings.
                return o.window.scaler_given = scaler.has_value();
              },
          .hosts = kWindowHost,
          .group = OptionGroup::kWindow,
          .default_text = std::string(pc::ScalerName(pc::WindowOptions{}.scaler)),
          .help = "sharp: whole-number factor by nearest pixel, the rest smoothed; nearest: any "
                  "size, nearest pixel; integer: whole numbers",
          .manual = R"(How the picture is scaled to the window, always at 4:3 with black bars around
it:
.B sharp
scales by the largest whole number that fits, by nearest pixel, and smooths
only the remaining fraction, so that every pixel row is the same height;
.B nearest
takes the nearest pixel at any size;
.B integer
scales by whole numbers only.)",
      },
      {
          .name = "--integer-scale",
          .value = kSwitch,
          .take =
              [](Value, Options& o) {
                // Writes the same two fields as --scaler, so when both options are given the one
                // taken last decides.
                o.window.scaler = pc::Scaler::kInteger;
                return o.window.scaler_given = true;
              },
          .hosts = kWindowHost,
          .group = OptionGroup::kWindow,
          .help = "the same as --scaler integer",
          .manual = R"(The same as
.BR "\-\-scaler integer" .)",
      },
      {
          .name = "--renderer",
          .value = {"NAME", "needs the name of an SDL renderer", ""},
          .take =
              [](Value v, Options& o) {
                // Any text is taken at this point; whether SDL has a renderer of that name is not
                // checked while parsing.
                o.window.renderer = v;
                return true;
              },
          .hosts = kWindowHost,
          .group = OptionGroup::kWindow,
          .default_text = "software",
          .help = "the SDL renderer to draw with",
          .manual = "The SDL renderer to draw with.",
      },
      {
          .name = "--volume",
          .value = {"N", "needs a whole number from 0 to 100", ""},
          .take =
              [](Value v, Options& o) {
                // WholeNumberIn stores the percentage and its result becomes the mark that a
                // volume was given, so a volume of 0 counts as given too. The terminal host takes
                // this option as well: AddSound reads the volume from these window options when it
                // sets up the terminal's tones.
                return o.window.volume_given = WholeNumberIn(v, 0, 100, o.window.volume_percent);
              },
          .hosts = kWindowHost | kTerminalHost,
          .group = OptionGroup::kWindow,
          .default_text = std::to_string(pc::WindowOptions{}.volume_percent),
          .help = "speaker loudness, 0 to 100",
          .manual = "The loudness of the speaker, 0 to 100.",
      },
      {
          .name = "--record",
          .value = kFile,
          .take =
              [](Value v, Options& o) {
                // Parsing just notes the path; the file is not opened or tested at this point.
                o.window.record_path = v;
                return true;
              },
          .hosts = kWindowHost,
          .group = OptionGroup::kWindow,
          .help = "write every key the game receives as a key script, to a new file (one that "
                  "exists is refused)",
          .manual = R"(Write every key the game receives to
.I FILE
as a key script (see
.BR "HEADLESS CONTRACT" ),
each at the machine's time, after a comment line with the run's
.BR \-\-clock\-start .
Every line is written out at once, so a closed window or a crash keeps what was
played.
.I FILE
is always a new file: one that exists, a symbolic link, or the script
.B \-\-replay
plays is refused with exit status 2 before the window opens.
A write that fails (a full disk) ends the run with exit status 1 and says what
the record kept: its whole lines, or nothing, when the file is removed.
.B zirkopan \-\-headless \-\-keys
.I FILE
replays the run to the same end.)",
      },
      {
          .name = "--replay",
          .value = kFile,
          .take =
              [](Value v, Options& o) {
                // Kept beside the window's options and not among them; MakeHost copies it into the
                // window's options when it makes the window host.
                o.replay_path = v;
                return true;
              },
          .hosts = kWindowHost,
          .group = OptionGroup::kWindow,
          .help = "play a key script in the window at the game's own speed",
          .manual = R"(Play the key script
.I FILE
in the window at the game's own speed, from its recorded clock start; the
keyboard counts again when the script is used up.)",
      },
      {
          .name = "--screenshot-dir",
          .value = kFolder,
          .take =
              [](Value v, Options& o) {
                // Stores the name alone, without looking for the folder or making it.
                o.window.screenshot_dir = v;
                return true;
              },
          .hosts = kWindowHost,
          .group = OptionGroup::kWindow,
          .default_text = "the Zirkopan folder in the pictures folder, $XDG_PICTURES_DIR or "
                          "~/Pictures",
          .help = "where Ctrl+F5 saves",
          .manual = R"(Save the screenshots of Ctrl+F5 in
.IR DIR ,
made when missing (see
.BR FILES ).)",
      },
      {
          .name = "--keep-running",
          .value = kSwitch,
          .take = [](Value, Options& o) { return o.window.keep_running = true; },
          .hosts = kWindowHost,
          .group = OptionGroup::kWindow,
          .default_text = "the game pauses then, as when the window is minimised",
          .help = "go on while another window has the keyboard",
          .manual = R"(Go on while another window has the keyboard's focus, in fullscreen too: the
game is timed, and a minimised window pauses it either way.)",
      },
      {
          .name = "--speak",
          .value = kSwitch,
          .take = [](Value, Options& o) { return o.window.speak = true; },
          .hosts = kWindowHost,
          .group = OptionGroup::kWindow,
          .default_text = "silent but for the speaker",
          .help = "say what changes on the screen through speech-dispatcher",
          .manual = R"(Say what changes on the screen through speech-dispatcher, as it changes: the
question asked, a letter found or missed with the points, a timer step, a word
lost or solved, the scores, the route map, the ending.
Each is said once, when its words have stood a moment, in English and, once the
language is chosen, in that language; a new screen cuts off what is still said
of the one before.
speech-dispatcher is found as its own clients find it, through
.B SPEECHD_ADDRESS
or its socket in
.BR $XDG_RUNTIME_DIR ,
and started when nothing listens there.
Without it, one line on standard error and a note in the title bar say so, and
the game plays as without the option.)",
      },
      {
          .name = "--terminal",
          .value = kSwitch,
          .take = [](Value, Options& o) { return o.terminal = true; },
          .hosts = kTerminalHost,
          .group = OptionGroup::kTerminal,
          .role = OptionRole::kChoosesHost,
          .help = "play in this terminal (the default without a display when standard input and "
                  "output are terminals); --keys plays a script first on the virtual clock, "
                  "--max-time and --volume apply",
          .manual = R"(Play in the terminal the program was started in, over SSH too; the default
when there is no display but standard input and output are a terminal.
Text screens are drawn as cells, code page 437 as UTF-8 in the 16 colours
(the CGA's own colours where
.B COLORTERM
is truecolor or 24bit), centred on black in a larger terminal;
graphics as a sixel or kitty image where the terminal answers that it shows
them, else on the same 80 by 25 cells in 24-bit colour: every string the game
drew, still shown, as text from its cell (a cell is 4 by 8 of the screen's
pixels), so that a screen reader reads the board as words, and the rest of the
picture in block characters (see
.BR \-\-blocks ).
The terminal needs 80 by 25 cells; at 80 by 24 each text screen is shown
without one of its two equal blank rows, and each graphics screen without a
row that holds no words.
A smaller one is asked to grow and the game waits, its clock stopped; Esc or
Ctrl-C leave.
Ctrl-Z suspends the game with the terminal given back;
.B fg
brings it back.
After the run the last text screen stays on the terminal's normal screen.
Standard output must be a terminal too, and
.B TERM
set and not dumb.
Code 7 rings the terminal's bell; tones sound through the sound card only on
the player's own machine, not over SSH.
.B \-\-keys
plays a script first on the virtual clock, then the keyboard takes over;
.B \-\-max\-time
and
.B \-\-volume
apply as elsewhere.)",
      },
      {
          .name = "--blocks",
          .value = {"KIND", "needs half or sextants", ""},
          .take =
              [](Value v, Options& o) {
                // An unknown kind matches neither test, leaves terminal_blocks as it was and is
                // refused by the return below. A further kind needs a test here, its name in the
                // return, and its name in the value's complaint.
                if (v == "half") o.terminal_blocks = pc::BlockKind::kHalfBlocks;
                if (v == "sextants") o.terminal_blocks = pc::BlockKind::kSextants;
                return v == "half" || v == "sextants";
              },
          .hosts = kTerminalHost,
          .group = OptionGroup::kTerminal,
          .default_text = "sextants in kitty, foot and WezTerm, half blocks elsewhere",
          .help = "the picture around the words in a terminal without images: half blocks, or "
                  "the finer sextants (Unicode 13), which not every font has",
          .manual = R"(The block characters of the picture around the words in a terminal that
shows no images:
.B half
blocks, two colours a cell one above the other, which every font has, or
.BR sextants ,
two by three parts a cell (Unicode 13's block sextants), which not every font
has.
No query tells whether the terminal's font has them, so by default they are
used only where the environment names a terminal that draws them itself (kitty,
foot, WezTerm, also as the terminal a tmux server was started in), and half
blocks elsewhere.)",
      },
      {
          .name = "--headless",
          .value = kSwitch,
          .take = [](Value, Options& o) { return o.headless = true; },
          .hosts = kHeadlessHost,
          .group = OptionGroup::kHeadless,
          .role = OptionRole::kChoosesHost,
          .help = "run without a window",
          .manual =
              R"(Run without a window and without a sound device, on a virtual clock: every wait
of the game passes at once.)",
      },
      {
          .name = "--keys",
          .value = kFile,
          .take =
              [](Value v, Options& o) {
                // The script is not read here. main calls LoadKeyScript after --help, --version
                // and --check-lexicon have had their turn, so those answer before a bad script can
                // stop the run.
                o.keys_path = v;
                return true;
              },
          .hosts = kTerminalHost | kHeadlessHost,
          .group = OptionGroup::kHeadless,
          .help = "key script: one event a line, '+MS KEYS' (MS milliseconds after the line "
                  "before) or '@MS KEYS' (at virtual time MS); KEYS are printable characters and "
                  "<SPACE> <ESC> <ENTER> <TAB> <BACKSPACE> <CTRL-C> <CTRL-BREAK> <F1>..<F10> <UP> "
                  "<DOWN> <LEFT> <RIGHT> <HOME> <END> <PGUP> <PGDN> <INS> <DEL> <LT>; '#' starts "
                  "a comment line; a recorded script's '# --clock-start HH:MM:SS' line is "
                  "honoured",
          .manual = R"(The key script (see
.BR "HEADLESS CONTRACT" ).)",
      },
      {
          .name = "--screenshot",
          .value = kCaptureValue,
          .take = [](Value v,
                     Options& o) { return TakeCapture(pc::CaptureKind::kScreenshot, v, o); },
          .hosts = kHeadlessHost,
          .group = OptionGroup::kHeadless,
          .help = "PNG of the display at virtual time T ms, or 'end'",
          .manual = R"(A PNG of the display at virtual time
.I T
milliseconds, or at the
.BR end :
graphics as 320 by 200 pixels, text as 640 by 400 in the 8 by 16 font.)",
      },
      {
          .name = "--text",
          .value = kCaptureValue,
          .take = [](Value v, Options& o) { return TakeCapture(pc::CaptureKind::kText, v, o); },
          .hosts = kHeadlessHost,
          .group = OptionGroup::kHeadless,
          .help = "the text screen at T (or 'end') as 25 lines of 80 characters",
          .manual = R"(The text screen at
.I T
(or
.BR end )
as 25 lines of 80 characters, code page 437 as UTF-8; in graphics mode the
single line
.BR "graphics mode" .)",
      },
      {
          .name = "--cells",
          .value = kCaptureValue,
          .take = [](Value v, Options& o) { return TakeCapture(pc::CaptureKind::kCells, v, o); },
          .hosts = kHeadlessHost,
          .group = OptionGroup::kHeadless,
          .help = "the 4000 bytes of the text page at T (or 'end')",
          .manual = R"(The 4000 bytes of the text page at
.I T
(or
.BR end ).)",
      },
      {
          .name = "--words",
          .value = kCaptureValue,
          .take = [](Value v, Options& o) { return TakeCapture(pc::CaptureKind::kWords, v, o); },
          .hosts = kHeadlessHost,
          .group = OptionGroup::kHeadless,
          .help = "the words on the screen at T (or 'end') in reading order, a line of text for "
                  "each line of the screen",
          .manual = R"(The words on the screen at
.I T
(or
.BR end )
in reading order, one line of UTF-8 text for each line of the screen, top to
bottom and left to right: on a graphics screen every string the game drew that
is still shown, and the game's words for what shows without text (a placeholder
as
.BR blank ,
a letter struck out of the alphabet bar as tried, the walking figure's step,
the aeroplane's leg); on a text screen its words, without the blocks and
lines of its pictures.)",
      },
      {
          .name = "--announcements",
          .value = kFile,
          .take =
              [](Value v, Options& o) {
                // A single path, so giving the option again replaces the first file, unlike the
                // capture options, which add up.
                o.headless_options.announcements_path = v;
                return true;
              },
          .hosts = kHeadlessHost,
          .group = OptionGroup::kHeadless,
          .help = "what changed on the screen, said once per change: 'MS words'",
          .manual = R"(What changed on the screen, as a player who cannot see the screen is told
it: one line per change,
.RI \(dq MS " words" \(dq,
the words that came and stood, at the virtual time they are said.)",
      },
      {
          .name = "--speaker-log",
          .value = kFile,
          .take =
              [](Value v, Options& o) {
                // Goes into the options that MakeHost hands whole to the headless host, as do the
                // paths of --announcements and --wav.
                o.headless_options.speaker_log_path = v;
                return true;
              },
          .hosts = kHeadlessHost,
          .group = OptionGroup::kHeadless,
          .help = "every speaker call: 'MS sound HZ' or 'MS nosound'",
          .manual = R"(Every call of the speaker, one a line:
.RI \(dq MS " sound " HZ \(dq
or
.RI \(dq MS " nosound\(dq" .)",
      },
      {
          .name = "--wav",
          .value = kFile,
          .take =
              [](Value v, Options& o) {
                o.headless_options.wav_path = v;
                return true;
              },
          .hosts = kHeadlessHost,
          .group = OptionGroup::kHeadless,
          .help = "the speaker as a mono 16-bit WAV",
          .manual = "The speaker as a mono 16-bit WAV file.",
      },
      {
          .name = "--clock-start",
          .value = {"HH:MM:SS", "needs a time of day HH:MM:SS", ""},
          .take =
              [](Value v, Options& o) {
                // A text that is no time of day leaves the optional empty and is refused. When the
                // option is absent the optional is empty as well, and main then takes the fixed
                // headless start or the local time; being an optional, it can hold 0 and still
                // count as given.
                o.clock_start_s = pc::ParseTimeOfDay(v);
                return o.clock_start_s.has_value();
              },
          .hosts = kEveryHost,
          .group = OptionGroup::kHeadless,
          .default_text =
              TimeOfDay(kHeadlessClockStartS) + " headless, the real time of day elsewhere",
          .help = "time of day at start",
          .manual = "The time of day at the start; it seeds the word draw.",
      },
      {
          .name = "--max-time",
          .value = {"MS", "needs milliseconds", ""},
          .take =
              [](Value v, Options& o) {
                // There is no upper bound but that of uint64_t, and 0 is a limit of its own,
                // distinct from no limit, which is the empty optional. The terminal host uses this
                // field too: MakeTerminal copies it from the headless options.
                o.headless_options.max_time_ms = Number(v);
                return o.headless_options.max_time_ms.has_value();
              },
          .hosts = kTerminalHost | kHeadlessHost,
          .group = OptionGroup::kHeadless,
          .default_text = "no limit",
          .help = "end after MS of virtual time, with exit code 124",
          .manual = R"(End the run after
.I MS
milliseconds of virtual time, with exit status 124.)",
      },
      {
          .name = "--data-dir",
          .value = kFolder,
          .take =
              [](Value v, Options& o) {
                // Once this is set, LexiconFolders returns this folder alone, without the current
                // or the installed one.
                o.data_dir = v;
                return true;
              },
          .hosts = kEveryHost,
          .group = OptionGroup::kOther,
          .help = "read the lexicons from DIR",
          .manual = R"(Read the lexicons from
.I DIR
and nowhere else.)",
      },
      {
          .name = "--check-lexicon",
          .value = kFile,
          .take =
              [](Value v, Options& o) {
                // The presence of the path is what makes main check the lexicon and exit with the
                // report's code. main tests help and version first, so either of them wins when
                // given together with this option.
                o.check_lexicon = v;
                return true;
              },
          .hosts = kEveryHost,
          .group = OptionGroup::kOther,
          .role = OptionRole::kInsteadOfRun,
          .help = "report what will surprise a lexicon's author",
          .manual = R"(Read
.I FILE
exactly as the game reads a lexicon and list, by line, what will surprise its
author.)",
      },
      {
          .name = "--help",
          .alias = "-h",
          .value = kSwitch,
          .take = [](Value, Options& o) { return o.help = true; },
          .hosts = kEveryHost,
          .group = OptionGroup::kOther,
          .role = OptionRole::kInsteadOfRun,
          .help = "show these options and their defaults",
          .manual = "Show the options and their defaults.",
      },
      {
          .name = "--version",
          .value = kSwitch,
          .take = [](Value, Options& o) { return o.version = true; },
          .hosts = kEveryHost,
          .group = OptionGroup::kOther,
          .role = OptionRole::kInsteadOfRun,
          .help = "show the version and the licence",
          .manual = "Show the version and the licence.",
      },
  };
}

// The characters an option's name is made of. Capitals, '=' and punctuation are left out, so a
// name found in running text ends before them: "--scale=3" yields "--scale".
bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

// The order here is the order of the sections in --help and in the manual, which both walk this
// list and pick out each group's options. An option whose group is missing from the list would be
// parsed but described in neither.
const std::vector<GroupEntry>& OptionGroups() {
  // Each entry holds the group, its heading in --help and its heading in the manual.
  static const std::vector<GroupEntry> groups = {
      {OptionGroup::kWindow, "window:", "Window"},
      {OptionGroup::kTerminal,
       "terminal (text as cells; graphics as sixel, kitty, or words over blocks):", "Terminal"},
      {OptionGroup::kHeadless, "headless (virtual clock, no window, no sound device):", "Headless"},
      {OptionGroup::kOther, "other:", "Other"},
  };
  return groups;
}

// The table is built at the first call and stays unchanged until the program ends. FindOption
// hands out pointers to its entries, so it must not be rebuilt or resized once it is in use.
const std::vector<OptionEntry>& OptionTable() {
  static const std::vector<OptionEntry> table = Table();
  return table;
}

// Finds an entry by its exact name or alias: "-h" gives the --help entry, while "--scal" and
// "--scale=3" give null, so a joined value has to be cut off before the call.
const OptionEntry* FindOption(std::string_view name) {
  for (const OptionEntry& option : OptionTable()) {
    // The alias counts only when there is one; without that test an empty name would match the
    // first option that has no alias.
    if (name == option.name || (!option.alias.empty() && name == option.alias)) return &option;
  }
  return nullptr;
}

// Gives the option that selects a host, "--terminal" for the terminal and "--headless" for the
// headless host.
std::string_view HostChooser(Hosts host) {
  for (const OptionEntry& option : OptionTable()) {
    // The hosts are compared for equality, not by a shared bit, so the option has to belong to
    // this one host alone.
    if (option.role == OptionRole::kChoosesHost && option.hosts == host) return option.name;
  }
  // No option chooses the window, so it gets an empty name, and SynopsisLine then writes the bare
  // command.
  return {};
}

// Collects the option names a text mentions, each once, in the order they first appear. ManualPage
// runs it over the finished manual, with roff's escaped hyphens turned back into plain ones, and
// over the --help text, to find names the table lacks.
std::vector<std::string> OptionNamesIn(std::string_view text) {
  std::vector<std::string> names;
  for (std::size_t at = text.find("--"); at != std::string_view::npos; at = text.find("--", at)) {
    // The test for position 0 comes first, so that the character before the text is not read. A
    // "--" inside a word, as in "a--b", does not begin an option.
    const bool starts_a_word = at == 0 || !(IsNameCharacter(text[at - 1]) || text[at - 1] == '-');
    std::size_t end = at + 2;
    while (end < text.size() && IsNameCharacter(text[end])) ++end;
    // The run of name characters may end in hyphens that belong to the sentence or to a drawn
    // line: "--scale-" is cut back to "--scale", and "-----" shrinks to nothing.
    std::string name(text.substr(at, end - at));
    while (name.ends_with('-')) name.pop_back();
    // The length is tested before the third character is read, since the trimming may have left
    // less than that. A letter is required there, so "--5" is not taken for an option.
    if (starts_a_word && name.size() > 2 && name[2] >= 'a' && name[2] <= 'z' &&
        std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
    }
    // The search goes on after the whole run, so hyphens within a name are not looked at again. As
    // end is at least two past at, each round moves forward.
    at = end;
  }
  return names;
}

}  // namespace app
