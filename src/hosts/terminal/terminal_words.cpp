// The graphics screen's cells: the picture with the drawn strings' letters taken out, as block
// mosaic, and the strings written over it as text.
#include "hosts/terminal/terminal_words.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include "pc/cga.h"
#include "pc/cp437.h"

namespace pc {
namespace {

constexpr int kGlyphPx = 8;

uint8_t ValueAt(const Machine& machine, int x_px, int y_px) {
  return CgaPixelOf(machine.b800[CgaByteOffset(x_px, y_px)], x_px);
}

// The colour most of the counted pixels have; the first counted of equals.
class ColourCount {
 public:
  void Add(uint32_t rgb) {
    for (auto& [colour, count] : counts_) {
      if (colour == rgb) {
        ++count;
        return;
      }
    }
    counts_.emplace_back(rgb, 1);
  }
  std::optional<uint32_t> Most() const {
    if (counts_.empty()) return std::nullopt;
    return std::max_element(counts_.begin(), counts_.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
  }

 private:
  std::vector<std::pair<uint32_t, int>> counts_;
};

// A piece as it is written: its colour, and the ground each of its glyphs stands on.
struct Letters {
  uint32_t fg = 0;
  std::vector<uint32_t> grounds;
};

// Takes the piece's letters out of ground: in each glyph's box, the pixels of the text's colour
// take the colour most of the rest of the box has (a box all ink, the background's).
Letters TakeOutLetters(const Machine& machine, const Frame& frame, const ScreenWord& piece,
                       Frame& ground) {
  Letters letters;
  const int glyph_px = kGlyphPx * std::max(piece.size, 1);
  const int glyphs = piece.width_px / glyph_px;
  const uint32_t background = kCgaColors[machine.background & 0x0F];
  bool fg_found = false;
  for (int glyph = 0; glyph < glyphs; ++glyph) {
    const int left = std::max(piece.x_px + glyph * glyph_px, 0);
    const int right = std::min(piece.x_px + (glyph + 1) * glyph_px, frame.width_px);
    const int top = std::max(piece.y_px, 0);
    const int bottom = std::min(piece.y_px + glyph_px, frame.height_px);
    ColourCount around;
    std::vector<std::size_t> ink;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const std::size_t at = static_cast<std::size_t>(y * frame.width_px + x);
        if (ValueAt(machine, x, y) != piece.color) {
          around.Add(frame.pixels[at]);
          continue;
        }
        ink.push_back(at);
        if (!fg_found) letters.fg = frame.pixels[at];
        fg_found = true;
      }
    }
    const uint32_t under = around.Most().value_or(background);
    for (std::size_t at : ink) ground.pixels[at] = under;
    letters.grounds.push_back(under);
  }
  return letters;
}

void WritePiece(const ScreenWord& piece, const Letters& letters, std::vector<GraphicsCell>& cells) {
  std::string_view text = piece.text;
  int column = piece.column;
  for (std::size_t glyph = 0; !text.empty(); ++glyph, ++column) {
    const char32_t ch = TakeCodePoint(text).value_or(U'?');
    if (piece.row < 0 || piece.row >= kTextRows || column < 0 || column >= kTextColumns) continue;
    const uint32_t bg = glyph < letters.grounds.size() ? letters.grounds[glyph] : 0;
    GraphicsCell& cell = cells[static_cast<std::size_t>(piece.row * kTextColumns + column)];
    cell.look = ch == U' ' ? TerminalCell{U' ', bg, bg} : TerminalCell{ch, letters.fg, bg};
    cell.word = true;
  }
}

bool RowHasWords(const std::vector<GraphicsCell>& cells, int row) {
  return std::any_of(cells.begin() + row * kTextColumns, cells.begin() + (row + 1) * kTextColumns,
                     [](const GraphicsCell& cell) { return cell.word; });
}

int CellsUnlikeTheRowAbove(const std::vector<GraphicsCell>& cells, int row) {
  int unlike = 0;
  for (int column = 0; column < kTextColumns; ++column) {
    const std::size_t at = static_cast<std::size_t>(row * kTextColumns + column);
    if (cells[at].look != cells[at - kTextColumns].look) ++unlike;
  }
  return unlike;
}

}  // namespace

std::vector<ScreenWord> DrawnPieces(const ScreenWords& words) {
  std::vector<ScreenWord> pieces;
  for (const ScreenWord& word : words.words) {
    if (word.kind == WordKind::kText) pieces.push_back(word);
  }
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const ScreenWord& a, const ScreenWord& b) { return a.serial < b.serial; });
  return pieces;
}

std::vector<GraphicsCell> GraphicsCells(const Machine& machine, const Frame& frame,
                                        const std::vector<ScreenWord>& pieces, BlockKind blocks) {
  std::vector<GraphicsCell> cells(kTextColumns * kTextRows);
  if (frame.width_px < kTextColumns || frame.height_px < kTextRows) return cells;
  Frame ground = frame;
  std::vector<Letters> letters;
  // Only the CGA's screen keeps its words; its pixels' values tell the letters from their ground.
  const bool cga = machine.mode == VideoMode::kCga320 && frame.width_px == kCgaWidthPx &&
                   frame.height_px == kCgaHeightPx;
  if (cga) {
    for (const ScreenWord& piece : pieces) {
      letters.push_back(TakeOutLetters(machine, frame, piece, ground));
    }
  }
  const int cell_width_px = frame.width_px / kTextColumns;
  const int cell_height_px = frame.height_px / kTextRows;
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      cells[static_cast<std::size_t>(row * kTextColumns + column)].look =
          MosaicCell(ground, column * cell_width_px, row * cell_height_px, cell_width_px,
                     cell_height_px, blocks);
    }
  }
  for (std::size_t i = 0; i < letters.size(); ++i) WritePiece(pieces[i], letters[i], cells);
  return cells;
}

int GraphicsRowToLeaveOut(const std::vector<GraphicsCell>& cells, std::optional<int> leaving_out) {
  if (leaving_out && *leaving_out >= 0 && *leaving_out < kTextRows &&
      !RowHasWords(cells, *leaving_out)) {
    return *leaving_out;
  }
  int best = kTextRows - 1;
  int best_unlike = kTextColumns + 1;
  for (int row = kTextRows - 1; row >= 0; --row) {
    if (RowHasWords(cells, row)) continue;
    // The top row has none above it: it counts as unlike in every cell.
    const int unlike = row == 0 ? kTextColumns : CellsUnlikeTheRowAbove(cells, row);
    if (unlike < best_unlike) {
      best = row;
      best_unlike = unlike;
    }
  }
  return best;
}

}  // namespace pc
