// The bad-input table: lexicons no author meant, keys no player types, and no display. Each case
// states what the run does (exit code, message, what the game made of the input) and that the
// lexicon folder holds afterwards exactly what the test put there; leaks show in the sanitizer
// build, which runs this table too.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/run.h"
#include "game/state.h"
#include "hosts/headless/headless.h"
#include "pc/machine.h"
#include "proof/proof_support.h"

namespace {

namespace fs = std::filesystem;

// After the start keys the game reads Q and X (misses for the words below) and then ESC; keys
// typed at once wait in the keyboard buffer through the start-up and the intro.
const std::string kQuitScript = "@0 <SPACE>1NN<SPACE>QX<ESC>\n";

enum class Runner { kInProcess, kBinary };

// In a binary case's settings and options, this stands for a folder outside the lexicon folder
// (key scripts, FIFOs, captures).
const std::string kOutside = "@OUT@";

struct BadInput {
  BadInput(const char* case_name, std::function<void(const proof::ProgramFolder&)> writer)
      : name(case_name), prepare(std::move(writer)) {}
  const char* name;
  std::function<void(const proof::ProgramFolder&)> prepare;  // writes the lexicon folder
  std::string script = kQuitScript;
  int exit_code = 0;
  std::string message;  // a part of the message on standard error; empty: no message
  std::optional<int> lexicon_size;
  std::optional<std::string> secret_word;
  std::optional<int> games_played;
  std::optional<int> total_score;
  std::optional<std::size_t> keys_dropped;
  std::string first_text_row;  // the text page's first row starts with this, when not empty
  std::optional<uint64_t> remove_lexicon_at_ms;
  Runner runner = Runner::kInProcess;
  std::string environment;  // for the binary: settings before its name
  std::string options;      // for the binary: its options
  std::function<void(const std::string& outside)> prepare_outside;
  std::optional<std::set<std::string>> outside_files;  // what the outside folder holds after
};

void PrintTo(const BadInput& input, std::ostream* out) {
  *out << input.name;
}

std::function<void(const proof::ProgramFolder&)> Lexicon(std::string bytes) {
  return [bytes](const proof::ProgramFolder& folder) { folder.Put("engl.lex", bytes); };
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  text.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Noise without the end-of-file byte 26, so that every byte of it is read.
std::string BinaryNoise() {
  std::string bytes = test::NoiseBytes(4096);
  std::replace(bytes.begin(), bytes.end(), '\x1A', '\x1B');
  return bytes;
}

// Ten thousand digit keys in one second during the intro: the buffer keeps the first 15, a digit
// is no letter, so the game plays as without them.
std::string KeyFlood() {
  std::string script = "@0 <SPACE>1NN<SPACE>\n";
  for (int line = 0; line < 10; ++line) {
    script += "@" + std::to_string(5000 + 100 * line) + " " + Repeated("5", 1000) + "\n";
  }
  return script + "@20000 WHIZ\n@45000 <ESC>\n";
}

// Extended keys at every prompt and in the game; their second codes arrive as characters
// (F1 is ';', DEL is 'S', F7 is 'A', UP is 'H'), none of them an answer to a question.
const std::string kExtendedKeys =
    "@0 <F1>\n+3000 <UP><F10>1\n+3000 <HOME><PGDN>N\n+3000 <LEFT><INS>N\n+3000 <DEL>\n"
    "+20000 <RIGHT><UP><DOWN><F1><F2><F3><F4><F5><F6><F7><F8><F9>\n"
    "+20000 <F10><INS><END>\n+20000 <ESC>\n";

using AddCase =
    std::function<BadInput&(const char*, std::function<void(const proof::ProgramFolder&)>)>;

// The key script used up at every wait for a key: a wait only a key can end ends the run with
// exit code 3 at once, the language question's blinking poll too; the word timer and everything
// after it go on by themselves to the 66th game.
void AddUsedUpScripts(const AddCase& add) {
  struct UsedUp {
    const char* name;
    const char* script;
  };
  for (const UsedUp& wait : {
           UsedUp{"UsedUpAtTheTitle", ""},
           UsedUp{"UsedUpAtTheColourQuestion", "@0 <SPACE>1\n"},
           UsedUp{"UsedUpAtTheIndonesianColourQuestion", "@0 <SPACE>2\n"},
           UsedUp{"UsedUpAtTheSoundQuestion", "@0 <SPACE>1N\n"},
           UsedUp{"UsedUpAtTheInstructions", "@0 <SPACE>1NN\n"},
       }) {
    BadInput& c = add(wait.name, Lexicon("CAT\r\n"));
    c.script = wait.script;
    c.exit_code = 3;
    c.message = "used up";
  }
  {
    // The language question looks at the keyboard between blinks: before, this ran forever.
    BadInput& c = add("UsedUpAtTheLanguageQuestion", Lexicon("CAT\r\n"));
    c.runner = Runner::kBinary;
    c.prepare_outside = [](const std::string& outside) {
      std::ofstream(outside + "/keys") << "@0 <SPACE>\n";
    };
    c.options = "--headless --keys " + kOutside + "/keys --text end:" + kOutside + "/end.txt";
    c.exit_code = 3;
    c.message = "used up";
    c.outside_files = {{"keys", "end.txt"}};
  }
  struct GoesOn {
    const char* name;
    const char* script;
    const char* lexicon;
  };
  for (const GoesOn& run : {
           GoesOn{"UsedUpOnTheBoard", "@0 <SPACE>1NN<SPACE>\n", "engl.lex"},
           GoesOn{"UsedUpOnTheBoardWithSound", "@0 <SPACE>1YY<SPACE>\n", "engl.lex"},
           GoesOn{"UsedUpOnTheIndonesianBoard", "@0 <SPACE>2TT<SPACE>\n", "indo.lex"},
           GoesOn{"UsedUpAfterASolvedWordWithSound", "@0 <SPACE>1NY<SPACE>\n@20000 CAT\n",
                  "engl.lex"},
       }) {
    BadInput& c =
        add(run.name, [lexicon = std::string(run.lexicon)](const proof::ProgramFolder& folder) {
          folder.Put(lexicon, "CAT\r\n");
        });
    c.script = run.script;
    c.games_played = 66;
  }
}

// Key scripts that are no script: a device, a pipe that never ends, a file far too large; a
// pipe that ends is a script like any other.
void AddKeyScriptFiles(const AddCase& add) {
  struct ScriptFile {
    const char* name;
    std::string settings;
    std::string keys;
    std::function<void(const std::string&)> prepare;
    int exit_code;
    const char* message;
  };
  const std::string fifo = kOutside + "/fifo";
  auto make_fifo = [](const std::string& outside) { mkfifo((outside + "/fifo").c_str(), 0600); };
  for (const ScriptFile& file : {
           ScriptFile{"KeyScriptIsDevZero", "", "/dev/zero", nullptr, 2, "is a device"},
           ScriptFile{"KeyScriptIsAFolder", "", kOutside, nullptr, 2, "is a folder"},
           ScriptFile{"KeyScriptIsAPipeThatNeverEnds",
                      "sh -c 'yes +1 A > " + fifo + " & exec \"$0\" \"$@\"'", fifo, make_fifo, 2,
                      "larger than 1 MiB"},
           ScriptFile{"KeyScriptOfTwoMiB", "", kOutside + "/keys",
                      [](const std::string& outside) {
                        std::ofstream(outside + "/keys") << Repeated("+1 A\n", 420000);
                      },
                      2, "larger than 1 MiB"},
           ScriptFile{
               "KeyScriptThroughAPipeThatEnds",
               "sh -c 'echo \"@0 <SPACE>1NN<SPACE>QX<ESC>\" > " + fifo + " & exec \"$0\" \"$@\"'",
               fifo, make_fifo, 0, ""},
       }) {
    BadInput& c = add(file.name, Lexicon("CAT\r\n"));
    c.runner = Runner::kBinary;
    c.environment = file.settings;
    c.prepare_outside = file.prepare;
    c.options = "--headless --keys " + file.keys;
    c.exit_code = file.exit_code;
    c.message = file.message;
  }
}

// Every capture and log pointed at a full disk, and a WAV beyond the file size limit: exit code
// 1 after the run, naming the file, and no half-written file left (an old file stays as it was).
void AddFailedOutputs(const AddCase& add) {
  const std::string quit = "--headless --keys " + kOutside + "/keys ";
  auto keys = [](const std::string& outside) {
    std::ofstream(outside + "/keys") << "@0 <SPACE>1NY<SPACE>QX<ESC>\n";
  };
  struct Failed {
    const char* name;
    std::string options;
  };
  for (const Failed& output : {
           Failed{"SpeakerLogToAFullDisk", "--speaker-log /dev/full"},
           Failed{"SpeakerLogToAFullDiskAtTheTimeLimit", "--speaker-log /dev/full --max-time 3000"},
           Failed{"WavToAFullDisk", "--wav /dev/full"},
           Failed{"TextAtTheEndToAFullDisk", "--text end:/dev/full"},
           Failed{"TextDuringTheRunToAFullDisk", "--text 1000:/dev/full"},
           Failed{"CellsToAFullDisk", "--cells end:/dev/full"},
           Failed{"ScreenshotToAFullDisk", "--screenshot 5000:/dev/full"},
           Failed{"CaptureIntoAMissingFolder", "--text end:" + kOutside + "/none/end.txt"},
       }) {
    BadInput& c = add(output.name, Lexicon("QUIZ\r\n"));
    c.runner = Runner::kBinary;
    c.prepare_outside = keys;
    c.options = quit + output.options;
    c.exit_code = 1;
    c.message = output.options.find("none") != std::string::npos ? "/none/end.txt: No such file"
                                                                 : "cannot write /dev/full";
    c.outside_files = {{"keys"}};
  }
  {
    BadInput& c = add("WavBeyondTheFileSizeLimit", Lexicon("QUIZ\r\n"));
    c.runner = Runner::kBinary;
    c.environment = "sh -c 'ulimit -f 64; trap \"\" XFSZ; exec \"$0\" \"$@\"'";
    c.prepare_outside = [keys](const std::string& outside) {
      keys(outside);
      std::ofstream(outside + "/run.wav") << "an older recording";
    };
    c.options = quit + "--wav " + kOutside + "/run.wav --text end:" + kOutside + "/end.txt";
    c.exit_code = 1;
    c.message = "run.wav: File too large";
    c.outside_files = {{"keys", "run.wav", "end.txt"}};
  }
}

// Options the chosen host has no use for are refused before anything runs; the lexicon checker
// counts its entries in good English.
void AddOptionsForTheOtherHost(const AddCase& add) {
  struct Refused {
    const char* name;
    const char* options;
    const char* message;
  };
  for (const Refused& refused : {
           Refused{"WindowOptionWithHeadless", "--headless --scale 2", "--scale is an option of"},
           Refused{"FullscreenWithHeadless", "--fullscreen --headless", "--fullscreen is an"},
           Refused{"KeyScriptForTheWindow", "--keys /dev/null", "--keys works only with"},
           Refused{"CaptureForTheWindow", "--screenshot end:x.png", "--screenshot works only"},
           Refused{"TimeLimitForTheWindow", "--max-time 10", "--max-time works only"},
           Refused{"HeadlessWithTheTerminal", "--terminal --headless", "--headless does not go"},
           Refused{"CaptureForTheTerminal", "--terminal --screenshot end:x.png",
                   "--screenshot does not go with --terminal"},
           Refused{"WindowOptionForTheTerminal", "--scale 2 --terminal", "--scale does not go"},
           // The suite runs the binary with no terminal on standard input.
           Refused{"TerminalWithoutATerminal", "--terminal", "--terminal needs a terminal"},
       }) {
    BadInput& c = add(refused.name, Lexicon("CAT\r\n"));
    c.runner = Runner::kBinary;
    c.options = refused.options;
    c.exit_code = 2;
    c.message = refused.message;
  }
  {
    BadInput& c = add("CheckerOfOneEntry", Lexicon("CAT\r\n"));
    c.runner = Runner::kBinary;
    c.options = "--check-lexicon engl.lex";
    c.message = "engl.lex: 1 entry, nothing to report";
  }
  BadInput& c = add("CheckerOfANamedPipe", [](const proof::ProgramFolder& folder) {
    mkfifo((fs::path(folder.play()) / "engl.lex").c_str(), 0600);
  });
  c.runner = Runner::kBinary;
  c.options = "--check-lexicon engl.lex";
  c.exit_code = 2;
  c.message = "engl.lex: cannot be read: is a named pipe, not a file";
}

const std::vector<BadInput>& Cases() {
  static const std::vector<BadInput> cases = [] {
    std::vector<BadInput> table;
    auto add = [&table](const char* name,
                        std::function<void(const proof::ProgramFolder&)> prepare) -> BadInput& {
      table.emplace_back(name, std::move(prepare));
      return table.back();
    };
    {
      BadInput& c = add("EmptyLexicon", Lexicon(""));
      c.lexicon_size = 0;
      c.secret_word = "";
      c.games_played = 0;
    }
    const std::string noise = BinaryNoise();
    add("BinaryLexicon", Lexicon(noise)).lexicon_size = test::LexiconEntries(noise);
    add("NulBytes", Lexicon(std::string("C\0T\r\n\0\0\r\nDOG\r\n", 13))).lexicon_size = 3;
    add("BytesAbove127", Lexicon("\xC9T\xC9\r\n\xFF\xFE\x80\r\n")).lexicon_size = 2;
    {
      BadInput& c = add("OneLineOf10MiB", Lexicon(std::string(10u << 20, 'A')));
      c.lexicon_size = 1;
      c.secret_word = std::string(24, 'A');
    }
    {
      BadInput& c = add("FortyThousandEntries", Lexicon(test::LexiconLines(40000)));
      c.lexicon_size = 32767;  // the count stops there
      c.secret_word = "CAT";
    }
    {
      BadInput& c = add("CarriageReturnsOnly", Lexicon(std::string(1000, '\r')));
      c.lexicon_size = 1000;
      c.secret_word = "";
    }
    {
      BadInput& c = add("LineFeedsOnly", Lexicon("CAT\nDOG\n"));
      c.lexicon_size = 1;
      c.secret_word = "CAT\nDOG\n";
    }
    {
      BadInput& c = add("EndOfFileMarkInTheMiddle", Lexicon("CAT\r\n\x1A"
                                                            "DOG\r\nCOW\r\n"));
      c.lexicon_size = 1;
      c.secret_word = "CAT";
    }
    {
      BadInput& c = add("LexiconIsAFolder", [](const proof::ProgramFolder& folder) {
        fs::create_directory(fs::path(folder.play()) / "engl.lex");
      });
      c.first_text_row = "FILE \"engl.lex\" cannot be found";
      c.message = "engl.lex: is a folder, not a file; --data-dir DIR";
    }
    // Nothing but a regular file is a lexicon: a device would never end, and a named pipe held
    // the game (and the window's close button) in its opening until a program wrote to it.
    {
      BadInput& c = add("LexiconLinksToDevZero", [](const proof::ProgramFolder& folder) {
        fs::create_symlink("/dev/zero", fs::path(folder.play()) / "engl.lex");
      });
      c.first_text_row = "FILE \"engl.lex\" cannot be found";
      c.message = "engl.lex: is a device, not a file; --data-dir DIR";
    }
    {
      BadInput& c = add("LexiconIsANamedPipe", [](const proof::ProgramFolder& folder) {
        mkfifo((fs::path(folder.play()) / "engl.lex").c_str(), 0600);
      });
      c.first_text_row = "FILE \"engl.lex\" cannot be found";
      c.message = "engl.lex: is a named pipe, not a file; --data-dir DIR";
    }
    {
      BadInput& c = add("LexiconIsALoopOfLinks", [](const proof::ProgramFolder& folder) {
        fs::create_symlink("engl.lex", fs::path(folder.play()) / "engl.lex");
      });
      c.first_text_row = "FILE \"engl.lex\" cannot be found";
      c.message = "engl.lex: leads round a loop of symbolic links; --data-dir DIR";
    }
    {
      // Removed during the first game, which the timer then loses: the next word draw fails.
      BadInput& c = add("LexiconRemovedWhileTheGameRuns", Lexicon("CAT\r\n"));
      c.script = "@0 <SPACE>1NN<SPACE>\n";
      c.remove_lexicon_at_ms = 30000;
      c.exit_code = 1;
      c.message = "cannot read the lexicon";
      c.lexicon_size = 1;
      c.games_played = 1;
    }
    {
      BadInput& c = add("TenThousandKeysInOneSecond", Lexicon("WHIZZ\r\n"));
      c.script = KeyFlood();
      c.games_played = 1;
      c.total_score = 90;
      c.keys_dropped = 10000 - 15;
    }
    {
      BadInput& c = add("ExtendedKeysEverywhere", Lexicon("WHIZZ\r\n"));
      c.script = kExtendedKeys;
      c.secret_word = "WHIZZ";
      c.games_played = 1;
    }
    struct Environment {
      const char* name;
      const char* settings;
    };
    for (const Environment& environment : {
             Environment{"NoDisplay", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"},
             Environment{"NoDisplayButAnInvisibleVideoDriver",
                         "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen"},
             Environment{"NoDisplayAndNoAudioDevice",
                         "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                         "SDL_AUDIODRIVER=none"},
         }) {
      BadInput& c = add(environment.name, Lexicon("CAT\r\n"));
      c.runner = Runner::kBinary;
      c.environment = environment.settings;
      c.exit_code = 2;
      c.message = "--headless";
    }
    AddUsedUpScripts(add);
    AddKeyScriptFiles(add);
    AddFailedOutputs(add);
    AddOptionsForTheOtherHost(add);
    return table;
  }();
  return cases;
}

std::string WithOutside(std::string text, const std::string& outside) {
  for (std::size_t at = text.find(kOutside); at != std::string::npos;
       at = text.find(kOutside, at + outside.size())) {
    text.replace(at, kOutside.size(), outside);
  }
  return text;
}

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, EndAsStatedAndWriteNothing) {
  const BadInput& input = GetParam();
  proof::ProgramFolder folder;
  input.prepare(folder);
  auto expected_listing = folder.Listing();
  if (input.remove_lexicon_at_ms) expected_listing.erase("engl.lex");

  int exit_code = -1;
  std::string message;
  std::size_t keys_dropped = 0;
  test::TempDir outside;
  if (input.prepare_outside) input.prepare_outside(outside.path());
  if (input.runner == Runner::kBinary) {
    proof::BinaryRun run = folder.RunCommand(WithOutside(input.environment, outside.path()),
                                             WithOutside(input.options, outside.path()));
    exit_code = run.exit_code;
    message = run.output;
  } else {
    pc::HeadlessOptions options;
    options.keys = test::Keys(input.script);
    std::function<void()> remove_lexicon;
    if (input.remove_lexicon_at_ms) {
      remove_lexicon = [lexicon = fs::path(folder.play()) / "engl.lex"] {
        std::error_code ec;
        fs::remove(lexicon, ec);
      };
    }
    test::MeddlingHost host(std::move(options), input.remove_lexicon_at_ms.value_or(0),
                            std::move(remove_lexicon));
    app::RunOutcome outcome = app::RunProgram(host, {folder.play()}, 12 * 3600);
    exit_code = outcome.exit_code;
    message = outcome.message;
    keys_dropped = host.KeysDropped();
  }

  EXPECT_EQ(exit_code, input.exit_code) << message;
  if (input.message.empty()) {
    EXPECT_EQ(message, "");
  } else {
    EXPECT_NE(message.find(input.message), std::string::npos) << message;
  }
  if (input.lexicon_size) {
    EXPECT_EQ(LexiconSize, *input.lexicon_size);
  }
  if (input.secret_word) {
    EXPECT_EQ(SecretWord, *input.secret_word);
  }
  if (input.games_played) {
    EXPECT_EQ(GamesPlayed, *input.games_played);
  }
  if (input.total_score) {
    EXPECT_EQ(TotalScore, *input.total_score);
  }
  if (input.keys_dropped) {
    EXPECT_EQ(keys_dropped, *input.keys_dropped);
  }
  if (!input.first_text_row.empty()) {
    EXPECT_EQ(test::TextRow(1).substr(0, input.first_text_row.size()), input.first_text_row);
  }
  EXPECT_EQ(folder.Listing(), expected_listing) << "the program writes nothing";
  if (input.outside_files) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(outside.path())) {
      names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, *input.outside_files) << "no output is left half-written";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputs, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
