// The terminal's key bytes as PC keys: every common form of a key's sequence, sequences and
// characters cut between two reads, a lone Esc told from a sequence only when the wait runs out or
// the next read brings a key, Alt with a key (Esc and the key in one read) as no key, the
// replies to the start-up questions as no keys whenever they come, and noise (cut sequences,
// broken UTF-8, unknown keys) dropped without losing the keys after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/terminal/terminal_keys.h"

namespace {

// A piece of input as it was read; kWaitRunsOut stands for the wait for the rest running out.
constexpr const char* kWaitRunsOut = nullptr;

struct KeysCase {
  const char* name;
  std::vector<const char*> reads;
  std::vector<pc::Key> keys;
};

void PrintTo(const KeysCase& c, std::ostream* out) {
  *out << c.name;
}

constexpr pc::Key kUp{0, 0x48}, kEsc{27, 0x01}, kN{'n', 0x31}, kA{'a', 0x1E};

// As long as a reply can be, and never ended: the key after it is not held back with it.
const std::string kUnendedReply = std::string("\x1b_G").append(509, 'x');

const std::vector<KeysCase>& Cases() {
  static const std::vector<KeysCase> cases = {
      {"Letter", {"a"}, {kA}},
      {"EnterBackspaceTab",
       {"\r\n\x7f\x08\t"},
       {{13, 0x1C}, {13, 0x1C}, {8, 0x0E}, {8, 0x0E}, {9, 0x0F}}},
      {"CtrlC", {"\x03"}, {{3, 0x2E}}},
      {"ArrowsCsiAndSs3", {"\x1b[A\x1bOB\x1b[C\x1b[D"}, {kUp, {0, 0x50}, {0, 0x4D}, {0, 0x4B}}},
      {"ArrowWithModifier", {"\x1b[1;5A"}, {kUp}},
      {"EditingBlock",
       {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[5~\x1b[6~\x1b[2~\x1b[3~"},
       {{0, 0x47}, {0, 0x4F}, {0, 0x47}, {0, 0x4F}, {0, 0x49}, {0, 0x51}, {0, 0x52}, {0, 0x53}}},
      {"FunctionKeys",
       {"\x1bOP\x1bOS\x1b[15~\x1b[17~\x1b[21~"},
       {{0, 0x3B}, {0, 0x3E}, {0, 0x3F}, {0, 0x40}, {0, 0x44}}},
      {"SequenceCutBetweenReads", {"\x1b", "[", "1;5", "A"}, {kUp}},
      {"LoneEscWhenTheWaitRunsOut", {"\x1b", kWaitRunsOut}, {kEsc}},
      {"EscThenAKey", {"\x1b", "n"}, {kEsc, kN}},
      {"EscThenAKeyAfterAnotherKey", {"a\x1b", "n"}, {kA, kEsc, kN}},
      {"AltWithALetter",
       {"\x1b"
        "e",
        "n"},
       {kN}},
      {"AltWithADigitThenTheDigit",
       {"\x1b"
        "1",
        "1"},
       {{'1', 0x02}}},
      {"AltWithAnArrow", {"\x1b\x1b[A", "a"}, {kA}},
      {"AltWithAnArrowCut", {"\x1b\x1b", "[A", "a"}, {kA}},
      {"AltWithEsc", {"\x1b\x1b", kWaitRunsOut, "a"}, {kA}},
      {"AltWithACharacterCut", {"\x1b\xc3", "\xa9", "a"}, {kA}},
      {"AltWithAControlCode", {"\x1b\r", "a"}, {kA}},
      {"AltWithUnderscore", {"\x1b_", kWaitRunsOut, "n"}, {kN}},
      {"AltWithUnderscoreAndALetter", {"\x1b_a"}, {kA}},
      {"StartUpReplies",
       {"\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;4;22c"
        "a"},
       {kA}},
      {"KittyErrorReply", {"\x1b_Gi=31;EINVAL:the image is bad\x1b\\a"}, {kA}},
      {"ReplyCutBetweenReads", {"\x1b", "_G", "i=31;O", "K\x1b", "\\a"}, {kA}},
      {"ReplyCutWhenTheWaitRunsOut", {"\x1b_Gi=31", kWaitRunsOut, "n"}, {kN}},
      {"ReplyWithoutItsEnd", {kUnendedReply.c_str(), "a"}, {kA}},
      {"CutSequenceDroppedKeyAfterItKept", {"\x1b[1;", kWaitRunsOut, "n"}, {kN}},
      {"CutSequenceEndedByAControlCode", {"\x1b[1;\rn"}, {{13, 0x1C}, kN}},
      {"NumberTooLargeForAnyKey", {"\x1b[44444444444~a"}, {kA}},
      {"UnknownSequences",
       {"\x1b[99~\x1b[Z\x1bOx"
        "a"},
       {kA}},
      {"Utf8CutBetweenReads", {"\xc3", "\xa9"}, {{0x82, 0}}},
      {"BrokenUtf8",
       {"\xff\xc3"
        "a"},
       {kA}},
      {"CharacterOutsideCodePage437",
       {"\xe2\x82\xac"
        "a"},
       {kA}},
      {"FloodOfSequencesCutAtTheEnd",
       {"\x1b[A\x1b[A\x1b[A\x1b[1;", "5A\x1b[", kWaitRunsOut, "n"},
       {kUp, kUp, kUp, kUp, kN}},
  };
  return cases;
}

class TerminalKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(TerminalKeys, BecomePcKeys) {
  pc::TerminalKeyDecoder decoder;
  std::vector<pc::Key> keys;
  for (const char* read : GetParam().reads) {
    std::vector<pc::Key> got = read == kWaitRunsOut ? decoder.Expire() : decoder.Feed(read);
    keys.insert(keys.end(), got.begin(), got.end());
  }
  ASSERT_EQ(keys.size(), GetParam().keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].ascii, GetParam().keys[i].ascii) << i;
    EXPECT_EQ(keys[i].scan, GetParam().keys[i].scan) << i;
  }
  EXPECT_FALSE(decoder.Waiting());
}

INSTANTIATE_TEST_SUITE_P(Reads, TerminalKeys, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
