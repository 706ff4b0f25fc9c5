// Start-up detection on the emulated PC: a colour adapter in 80x25 text, page 0, no snow, the
// CGA's cursor shapes and a 386-class processor.
#include "textscreen/detect.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "textscreen/text_window.h"

namespace {

using DetectTest = test::MachineTest;

TEST_F(DetectTest, FindsAColourAdapterInEightyColumnText) {
  InitTextScreen();
  EXPECT_EQ(VideoMode, 0x03);
  EXPECT_EQ(ActivePage, 0);
  EXPECT_EQ(VideoSegment, 0xB800);
  EXPECT_EQ(ScreenColumns, 80);
  EXPECT_EQ(ScreenRows, 25);
  EXPECT_EQ(PageSize, 4000);
  EXPECT_EQ(MaxPage, 3);
  EXPECT_EQ(MachineId, 0xFF);
  EXPECT_EQ(PrimaryDisplay, kColourGraphicsDisplay);
  EXPECT_EQ(SecondaryDisplay, kNoDisplay);
  EXPECT_FALSE(SnowCheck);
  EXPECT_FALSE(Ps2VideoBios);
  EXPECT_FALSE(Is3270Pc);
  EXPECT_EQ(HerculesKind, 0);
  EXPECT_EQ(CpuClass, 3);
}

TEST_F(DetectTest, CursorShapesAreTheColourAdapters) {
  pc::TheMachine().cursor_type = 0x0D0E;  // whatever the BIOS left: it is the start shape
  InitTextScreen();
  EXPECT_EQ(StartCursor, 0x0D0E);
  EXPECT_EQ(UnderlineCursor, 0x0607);
  EXPECT_EQ(HalfBlockCursor, 0x0407);
  EXPECT_EQ(BlockCursor, 0x0007);
  EXPECT_EQ(pc::TheMachine().cursor_type, 0x0D0E);
}

TEST_F(DetectTest, InitTextScreenStartsTheOperationsOnPageZero) {
  ScreenColumns = 40;
  PageOffset = 0x1000;
  WritePos = 0x0ABC;
  SnowCheck = true;
  InitTextScreen();
  EXPECT_EQ(ScreenColumns, 80);
  EXPECT_EQ(PageOffset, 0);
  EXPECT_EQ(WritePos, 0);
  EXPECT_FALSE(SnowCheck);
}

}  // namespace
