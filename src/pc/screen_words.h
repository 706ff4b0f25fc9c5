// The words on the screen, kept beside video memory and never in it: every string OutTextXY draws
// and every label the game gives a region of the graphics screen, each on the screen while its box
// still holds the pixels it held right after it was drawn; on a text screen, the 80x25 cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct Machine;

// Says in words what the region x1..x2 by y1..y2 (pixels, both ends included) of the graphics
// screen shows when it holds no text: the walking figure's step, a miss marker, the aeroplane on
// the map. The label stays while the region holds the pixels it holds now, so it goes with
// whatever later drawing covers it and comes back with a picture put back; a later label of the
// same region takes its place, and empty words take away every label within the region. The
// words are in code page 437, as OutTextXY's. It draws nothing and takes no time; outside the
// graphics mode it does nothing.
void LabelRegion(int x1, int y1, int x2, int y2, std::string_view words);

enum class WordKind : uint8_t {
  kText,   // drawn by OutTextXY, shown as pixels: a host may draw it as text at its cell
  kLabel,  // given by LabelRegion: read in place of the text in its box, never drawn
  kCells,  // a run of a text screen's cells
};

// One piece of the screen's words. A string drawn whole is one piece; a string partly covered is
// a piece for each run of its characters still on the screen.
struct ScreenWord {
  WordKind kind = WordKind::kText;
  // The box on the 320x200 screen; on a text screen a cell is 4 by 8 of these pixels, so the
  // 80x25 cells and the graphics screen share one grid.
  int x_px = 0;
  int y_px = 0;
  int width_px = 0;
  int height_px = 0;
  int column = 0;     // the box's first cell on the 80x25 grid, from 0: x_px / 4
  int row = 0;        // y_px / 8
  uint8_t color = 0;  // text: the colour drawn, 0 to 3; cells: the first cell's attribute; labels 0
  int size = 1;       // text: the glyphs' scale, each 8 * size pixels square; otherwise 1
  // The drawing it comes from: every OutTextXY and every LabelRegion makes a new one, but a label
  // given again to its region with the same words within 250 ms (an animation's frames) keeps
  // its own; the pieces of one OutTextXY share it, and a picture put back brings its words back
  // with their serials. A text screen's run has the same serial whenever the same words stand at
  // the same place.
  uint64_t serial = 0;
  std::string text;  // UTF-8, without leading or trailing spaces; never empty
  bool operator==(const ScreenWord&) const = default;
};

struct ScreenWords {
  bool graphics = false;          // false: a text screen, whose words are its cells
  std::vector<ScreenWord> words;  // in reading order: by lines top to bottom, each left to right
  bool operator==(const ScreenWords&) const = default;
};

// The words on the screen now. Reading costs a look at each kept string's boxes, nothing more.
ScreenWords ReadScreenWords(const Machine& machine);

// Puts words in reading order: by lines top to bottom (a word joins the line of the topmost word
// whose height holds its middle), each left to right.
void SortInReadingOrder(std::vector<ScreenWord>& words);

// The reading: one line of text for each line of the screen, top to bottom, its pieces left to
// right, each string whole as it was drawn ("pick a letter" as words) with runs of spaces as one;
// a label is read in place of the text that lies within its box.
std::vector<std::string> ReadingLines(const ScreenWords& words);

// The reading as text, each line ending in a line feed; nothing for a screen without words.
std::string ReadingText(const ScreenWords& words);

}  // namespace pc
