// The keyboard as the game reads it: the 15-key buffer, extended keys in two codes, KeyPressed.
#include <gtest/gtest.h>

#include "pc/crt.h"
#include "support/test_support.h"

namespace {

using KeyboardTest = test::MachineTest;

TEST_F(KeyboardTest, BufferHoldsFifteenKeysAndDropsTheRest) {
  pc::KeyboardBuffer buffer;
  for (int i = 0; i < 20; ++i) {
    // The codes run from 'a' to 't'; the first refused is 'p', at i = 15.
    bool kept = buffer.Push(pc::Key{static_cast<uint8_t>('a' + i), 0});
    EXPECT_EQ(kept, i < 15) << i;
  }
  EXPECT_EQ(buffer.Size(), 15u);
  EXPECT_EQ(buffer.Pop().ascii, 'a');
  // Pop freed one slot, so 'z' fills the buffer again and 'y' is refused.
  EXPECT_TRUE(buffer.Push(pc::Key{'z', 0}));
  EXPECT_FALSE(buffer.Push(pc::Key{'y', 0}));
}

TEST(KeyboardFlood, ScriptedKeysBeyondTheBufferAreDropped) {
  std::string script = "@0 ";
  for (int i = 0; i < 40; ++i) script += "x";
  test::Headless pc(script);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(pc.machine().keys.Size(), 15u);
  // 40 scripted keys less the 15 held.
  EXPECT_EQ(pc.host().KeysDropped(), 25u);
}

TEST(KeyboardExtended, ExtendedKeyArrivesAsZeroThenItsSecondCode) {
  test::Headless pc("@0 <F1>a<UP><ESC><CTRL-C><LT>");
  // Six keys give eight reads, as F1 and UP take two each; <LT> stands for the '<' that would
  // otherwise open a key name.
  const int expected[] = {0, 0x3B, 'a', 0, 0x48, 27, 3, '<'};
  for (int code : expected) {
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(static_cast<uint8_t>(ReadKey()), code);
  }
  EXPECT_FALSE(KeyPressed());
}

TEST(KeyboardWait, ReadKeyWaitsForTheNextScriptedKeyAndTheClockFollows) {
  test::Headless pc("@0 a\n@5000 b");
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_FALSE(KeyPressed());
  // A key already due costs no time; only the wait for 'b' moves the clock.
  EXPECT_EQ(pc.now_ms(), 0u);
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_EQ(pc.now_ms(), 5000u);
}

TEST(KeyboardWait, KeysArriveDuringADelayAtTheirTimes) {
  test::Headless pc("@100 a\n@300 b");
  Delay(99);
  EXPECT_FALSE(KeyPressed());
  // Reaches 100 ms exactly, so a key counts as arrived at its own time.
  Delay(1);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(pc.machine().keys.Size(), 1u);
  // The clock is now at 600, past 'b' at 300, and 'a' was never read.
  Delay(500);
  EXPECT_EQ(pc.machine().keys.Size(), 2u);
}

TEST(KeyboardWait, AUsedUpScriptEndsTheRunWithCodeThree) {
  test::Headless pc("@0 a");
  ReadKey();
  try {
    ReadKey();
    // Without this, a ReadKey that returned would let the test pass unnoticed.
    FAIL() << "ReadKey returned without a key";
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, 3);
  }
}

}  // namespace
