// The bad-input table: lexicons no author meant, keys no player types, and no display. Each case
// states what the run does (exit code, message, what the game made of the input) and that the
// lexicon folder holds afterwards exactly what the test put there; leaks show in the sanitizer
// build, which runs this table too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/run.h"
#include "game/state.h"
#include "platform/hosts/headless.h"
#include "platform/machine.h"
#include "proof/proof_support.h"

namespace {

namespace fs = std::filesystem;

// After the start keys the game reads Q and X (misses for the words below) and then ESC; keys
// typed at once wait in the keyboard buffer through the start-up and the intro.
const std::string kQuitScript = "@0 <SPACE>1NN<SPACE>QX<ESC>\n";

enum class Runner { kInProcess, kBinaryWithoutHeadless };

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
    {
      BadInput& c = add("LexiconLinksToDevZero", [](const proof::ProgramFolder& folder) {
        fs::create_symlink("/dev/zero", fs::path(folder.play()) / "engl.lex");
      });
      c.exit_code = 1;
      c.message = "larger than 16 MiB";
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
      c.runner = Runner::kBinaryWithoutHeadless;
      c.environment = environment.settings;
      c.exit_code = 2;
      c.message = "--headless";
    }
    return table;
  }();
  return cases;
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
  if (input.runner == Runner::kBinaryWithoutHeadless) {
    proof::BinaryRun run = folder.RunCommand(input.environment, "");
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
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputs, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
