// The words on the screen as the PC keeps them: every string OutTextXY draws stays while its
// characters' boxes hold their pixels, whatever later drawing (the graphics library's or straight
// into video memory) takes them away, and a picture put back brings them back; labels likewise;
// the reading's lines and order; a text screen's words are its cells.
#include "pc/screen_words.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pc/crt.h"
#include "pc/graph.h"
#include "pc/machine.h"
#include "support/test_support.h"

namespace {

std::string Reading() {
  return pc::ReadingText(pc::ReadScreenWords(pc::TheMachine()));
}

class ScreenWords : public test::MachineTest {
 protected:
  void SetUp() override {
    int driver = CGA, mode = CGAC2;
    InitGraph(driver, mode, "");
  }
};

// A green bar with the alphabet's first letters in brown, the prompt in green on black and the
// points in brown: the board's three kinds of ground.
void DrawBoardLike() {
  SetFillStyle(SolidFill, 2);
  Bar(0, 0, 319, 14);
  SetColor(3);
  OutTextXY(9, 4, "A  B  C");
  SetColor(1);
  OutTextXY(100, 37, "pick a letter");
  SetColor(3);
  OutTextXY(10, 70, "   15 points");
}

void WriteAt(int column, int row, const char* text) {
  GotoXY(column, row);
  Write(text);
}

// Flips the pixels of the byte holding (x, y), as the sprite drawer does straight in video memory.
void XorByte(int x, int y) {
  pc::TheMachine().b800[pc::CgaByteOffset(x, y)] ^= 0xFF;
}

TEST_F(ScreenWords, LaterDrawingTakesWhatItCoversOffTheScreenAndAPictureBringsItBack) {
  struct Case {
    const char* what;
    std::function<void()> draw;
    const char* reading;
  };
  std::vector<uint8_t> saved(ImageSize(0, 0, 319, 199));
  const Case cases[] = {
      {"nothing", [] {}, "A B C\npick a letter\n15 points\n"},
      {"a bar over the first word",
       [] {
         SetFillStyle(SolidFill, 0);
         Bar(100, 37, 131, 44);
       },
       "A B C\na letter\n15 points\n"},
      {"one pixel of a letter", [] { PutPixel(108 + 2, 38, 0); },
       "A B C\npick a letter\n15 points\n"},
      {"a 3D bar over the points",
       [] {
         SetColor(0);
         SetFillStyle(EmptyFill, 0);
         Bar3D(11, 70, 300, 80, 1, false);
       },
       "A B C\npick a letter\n"},
      {"ClearDevice", [] { ClearDevice(); }, ""},
      {"a full block in colour 0 over the c",
       [] {
         SetColor(0);
         OutTextXY(100 + 3 * 8, 37, "\xDB");
       },
       "A B C\npic a letter\n15 points\n"},
      {"other points over the points",
       [] {
         SetColor(3);
         OutTextXY(10, 70, "   20 points");
       },
       "A B C\npick a letter\n20 points\n"},
      {"B struck out in the bar's colour",
       [] {
         SetColor(2);
         OutTextXY(33, 4, "B");
       },
       "A C\npick a letter\n15 points\n"},
      {"a sprite straight in video memory over the a, drawn and taken away",
       [] {
         XorByte(142, 40);
         XorByte(142, 40);
       },
       "A B C\npick a letter\n15 points\n"},
      {"a sprite over the a, standing", [] { XorByte(142, 40); },
       "A B C\npick letter\n15 points\n"},
      {"the screen cleared and put back",
       [&saved] {
         GetImage(0, 0, 319, 199, saved.data());
         ClearDevice();
         PutImage(0, 0, saved.data(), NormalPut);
       },
       "A B C\npick a letter\n15 points\n"},
      {"text in colour 0 on black: no words",
       [] {
         SetColor(0);
         OutTextXY(10, 120, "hidden");
       },
       "A B C\npick a letter\n15 points\n"},
      {"spaces drawn over letters leave them",
       [] {
         SetColor(1);
         OutTextXY(100, 37, "    ");
       },
       "A B C\npick a letter\n15 points\n"},
  };
  for (const Case& c : cases) {
    ClearDevice();
    DrawBoardLike();
    c.draw();
    EXPECT_EQ(Reading(), c.reading) << c.what;
  }
}

TEST_F(ScreenWords, ACoveredStringIsAPieceForEachRunStillShownWithItsBoxAndCell) {
  SetTextStyle(DefaultFont, HorizDir, 2);
  SetColor(2);
  OutTextXY(60, 120, "YOU BLEW IT");
  SetFillStyle(SolidFill, 0);
  Bar(60 + 4 * 16, 120, 60 + 4 * 16 + 3, 135);  // part of the B
  const pc::ScreenWords screen = pc::ReadScreenWords(pc::TheMachine());
  ASSERT_TRUE(screen.graphics);
  ASSERT_EQ(screen.words.size(), 2u);
  const pc::ScreenWord& you = screen.words[0];
  const pc::ScreenWord& lew = screen.words[1];
  EXPECT_EQ(you.text, "YOU");
  EXPECT_EQ(lew.text, "LEW IT");
  EXPECT_EQ(you.kind, pc::WordKind::kText);
  EXPECT_EQ(std::make_tuple(you.x_px, you.y_px, you.width_px, you.height_px),
            std::make_tuple(60, 120, 48, 16));
  EXPECT_EQ(std::make_tuple(lew.x_px, lew.width_px, lew.column, lew.row),
            std::make_tuple(140, 96, 35, 15));
  EXPECT_EQ(std::make_tuple(you.color, you.size), std::make_tuple(uint8_t{2}, 2));
  EXPECT_EQ(you.serial, lew.serial) << "pieces of one drawing";
}

TEST_F(ScreenWords, AJustifiedStringIsKeptWhereItWasDrawn) {
  SetTextJustify(CenterText, CenterText);
  SetColor(2);
  OutTextXY(155, 160, " 7");
  const pc::ScreenWords screen = pc::ReadScreenWords(pc::TheMachine());
  ASSERT_EQ(screen.words.size(), 1u);
  EXPECT_EQ(screen.words[0].text, "7");
  EXPECT_EQ(std::make_tuple(screen.words[0].x_px, screen.words[0].y_px), std::make_tuple(155, 156));
}

TEST_F(ScreenWords, LinesGoTopToBottomAndSeparateStringsOfALineLeftToRight) {
  SetColor(3);
  OutTextXY(56, 100, "T");
  OutTextXY(32, 100, "C");
  OutTextXY(44, 100, "\xF9");
  OutTextXY(10, 70, "15 points");
  SetTextStyle(DefaultFont, HorizDir, 2);
  OutTextXY(200, 106, "BIG");  // taller, and its middle below the letters' line
  OutTextXY(120, 98, "ONE");   // the line's topmost: the letters' middles are within its height
  EXPECT_EQ(Reading(), "15 points\nC \u2219 T ONE\nBIG\n");
}

TEST_F(ScreenWords, ALabelIsReadInPlaceOfTheTextInItsRegionAndGoesWithItsPixels) {
  SetColor(3);
  OutTextXY(32, 100, "\xF9");
  pc::LabelRegion(32, 100, 39, 107, "blank");
  OutTextXY(44, 100, "T");
  EXPECT_EQ(Reading(), "blank T\n");

  pc::ScreenWords screen = pc::ReadScreenWords(pc::TheMachine());
  ASSERT_EQ(screen.words.size(), 3u) << "the placeholder is still there for a host to draw";
  EXPECT_EQ(screen.words[0].kind, pc::WordKind::kText);
  EXPECT_EQ(screen.words[1].kind, pc::WordKind::kLabel);
  EXPECT_EQ(
      std::make_tuple(screen.words[1].x_px, screen.words[1].width_px, screen.words[1].height_px),
      std::make_tuple(32, 8, 8));

  pc::LabelRegion(32, 100, 39, 107, "empty");
  EXPECT_EQ(Reading(), "empty T\n") << "a later label of the region takes its place";
  pc::LabelRegion(0, 0, 319, 199, "");
  EXPECT_EQ(Reading(), "\u2219 T\n") << "empty words take the labels within the region away";

  pc::LabelRegion(32, 100, 39, 107, "blank");
  SetColor(0);
  OutTextXY(32, 100, "\xDB");
  SetColor(3);
  OutTextXY(32, 100, "A");
  EXPECT_EQ(Reading(), "A T\n") << "the letter drawn over the placeholder takes its label away";
}

TEST_F(ScreenWords, ALabelOfAPlainRegionStaysWhileItsRegionHoldsWhatItHeld) {
  SetFillStyle(SolidFill, 1);
  Bar(77, 46, 100, 65);
  pc::LabelRegion(77, 46, 219, 65, "time, step 1 of 13");
  EXPECT_EQ(Reading(), "time, step 1 of 13\n");
  XorByte(150, 50);
  EXPECT_EQ(Reading(), "");
  XorByte(150, 50);
  EXPECT_EQ(Reading(), "time, step 1 of 13\n");
}

// An animation's frames label their region again and again: one label, one serial; the same words
// given later are a new label (a new word's blanks after the last word's).
TEST_F(ScreenWords, ALabelGivenAgainAtOnceIsTheSameLabelAndLaterANewOne) {
  auto serial = [] { return pc::ReadScreenWords(pc::TheMachine()).words.at(0).serial; };
  pc::LabelRegion(50, 50, 70, 70, "the aeroplane, leg 1 of 20");
  const uint64_t first = serial();
  Delay(100);
  XorByte(60, 60);
  pc::LabelRegion(50, 50, 70, 70, "the aeroplane, leg 1 of 20");
  EXPECT_EQ(serial(), first);
  Delay(300);
  pc::LabelRegion(50, 50, 70, 70, "the aeroplane, leg 1 of 20");
  EXPECT_NE(serial(), first);
}

TEST_F(ScreenWords, AreKeptBesideVideoMemoryAndNeverInIt) {
  DrawBoardLike();
  const auto before = pc::TheMachine().b800;
  pc::LabelRegion(0, 0, 319, 199, "the whole screen");
  (void)pc::ReadScreenWords(pc::TheMachine());
  EXPECT_EQ(pc::TheMachine().b800, before);
}

TEST_F(ScreenWords, GoWithTheGraphicsMode) {
  DrawBoardLike();
  pc::LabelRegion(0, 0, 10, 10, "corner");
  CloseGraph();
  pc::LabelRegion(0, 0, 10, 10, "in text mode");
  EXPECT_FALSE(pc::ReadScreenWords(pc::TheMachine()).graphics);
  int driver = CGA, mode = CGAC2;
  InitGraph(driver, mode, "");
  EXPECT_EQ(Reading(), "");
}

TEST_F(ScreenWords, KeepNoMoreStringsThanAScreenCanHoldHoweverLongTheRun) {
  SetColor(3);
  for (int i = 0; i < 5000; ++i) {
    OutTextXY(i % 300, (i / 300) % 190, "x");
    ClearDevice();
  }
  OutTextXY(10, 10, "last");
  EXPECT_LE(pc::TheMachine().drawn_words.Strings().size(), 1025u);
  EXPECT_EQ(Reading(), "last\n");
}

// A text screen's words are its cells: the pictures' blocks, lines and dots and a character in
// its own background colour are none; up to two blanks keep words in one run.
TEST(TextScreenWords, AreTheCellsThatShowWords) {
  test::Headless pc;
  struct Case {
    const char* what;
    std::function<void()> write;
    const char* reading;
  };
  const Case cases[] = {
      {"a question and its answer", [] { WriteAt(10, 6, " Do You Want COLOR ?       [ Y / N ] "); },
       "Do You Want COLOR ? [ Y / N ]\n"},
      {"an option", [] { WriteAt(33, 8, " 1.  ENGLISH  "); }, "1. ENGLISH\n"},
      {"blocks, shades, a flag's stars and the blinking arrow",
       [] {
         WriteAt(1, 4, "\xDB\xDB\xB0\xB2 ***** \x1A \xFA");
         WriteAt(1, 5, "word");
       },
       "word\n"},
      {"black on black",
       [] {
         TextColor(0);
         TextBackground(0);
         WriteAt(1, 1, "unseen");
         TextColor(7);
         WriteAt(1, 2, "seen");
       },
       "seen\n"},
  };
  for (const Case& c : cases) {
    TextMode(kCO80);
    c.write();
    EXPECT_EQ(pc::ReadingText(pc::ReadScreenWords(pc::TheMachine())), c.reading) << c.what;
  }
  TextMode(kCO80);
  WriteAt(15, 25, "press any key...");
  const pc::ScreenWords screen = pc::ReadScreenWords(pc::TheMachine());
  ASSERT_EQ(screen.words.size(), 1u);
  EXPECT_EQ(screen.words[0].kind, pc::WordKind::kCells);
  EXPECT_EQ(std::make_tuple(screen.words[0].column, screen.words[0].row, screen.words[0].x_px,
                            screen.words[0].y_px, screen.words[0].width_px),
            std::make_tuple(14, 24, 56, 192, 64));
}

}  // namespace
