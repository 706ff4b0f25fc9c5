// The screen's words in reading order: the kept strings and labels still shown on a graphics
// screen, a text screen's cells, and the reading made of them.
#include "pc/screen_words.h"

#include <algorithm>
#include <cstdlib>

#include "pc/cp437.h"
#include "pc/machine.h"

namespace pc {
namespace {

// A cell is half as wide as an 8-pixel glyph, so a drawn string at size 1 takes two columns for
// each character.
constexpr int kCellWidthPx = kCgaWidthPx / kTextColumns;  // 4
constexpr int kCellHeightPx = kCgaHeightPx / kTextRows;   // 8
constexpr int kBlanksWithinRun = 2;

// Only the column and row are clamped at 0; the pixel box keeps its true place. A box at x -5 gets
// column 0, one at x 13 gets column 3.
ScreenWord PlacedWord(WordKind kind, const ScreenBox& box) {
  ScreenWord word;
  word.kind = kind;
  word.x_px = box.x_px;
  word.y_px = box.y_px;
  word.width_px = box.width_px;
  word.height_px = box.height_px;
  word.column = std::max(box.x_px, 0) / kCellWidthPx;
  word.row = std::max(box.y_px, 0) / kCellHeightPx;
  return word;
}

// Each run of a string's characters still shown, without the blanks at its ends.
void AddShownRuns(const VideoBytes& video, const DrawnString& string,
                  std::vector<ScreenWord>& words) {
  const std::size_t count = string.glyphs.size();
  std::size_t i = 0;
  while (i < count) {
    while (i < count && !DrawnWords::Unchanged(video, string, i)) ++i;
    if (i == count) return;
    // Blanks are passed over without moving this, so blanks before a covered character or the
    // string's end fall outside the run. A blank is never checked for change here and so can't
    // split a run.
    std::size_t end = i;  // one past the run's last shown ink
    for (std::size_t j = i; j < count; ++j) {
      if (string.glyphs[j] == Glyph::kBlank) continue;
      if (!DrawnWords::Unchanged(video, string, j)) break;
      end = j + 1;
    }
    // The box starts at character i and is widened to the whole run: characters 2 to 4 at 16
    // pixels each make 48 pixels.
    ScreenBox box = string.BoxOf(i);
    box.width_px = static_cast<int>(end - i) * string.CellPx();
    ScreenWord word = PlacedWord(WordKind::kText, box);
    word.color = string.color;
    word.size = string.size;
    word.serial = string.serial;
    // The glyph indices also cut the text, which needs one byte per glyph. So the cut comes before
    // the conversion, since UTF-8 may take several bytes for a character.
    word.text = Cp437ToUtf8(std::string_view(string.text).substr(i, end - i));
    words.push_back(std::move(word));
    i = end;
  }
}

// Blocks, shades, lines, dots and the arrows that blink beside a choice are pictures, not words;
// a character in its own background colour does not show.
bool IsWordCell(uint8_t code, uint8_t attribute) {
  // The low four bits are the foreground, bits 4 to 6 the background. Bit 7 is masked off, so 0x91
  // is hidden just as 0x11 is, while 0x19 shows.
  if ((attribute & 0x0F) == ((attribute >> 4) & 0x07)) return false;
  if (code > 0x20 && code < 0x7F) return true;
  // In code page 437, B0 to DF hex are shades, lines and blocks, F9 and FA dots, FE a square; the
  // ranges step round them and keep accented letters, Greek and mathematical signs.
  return (code >= 0x80 && code <= 0xAF) || (code >= 0xE0 && code <= 0xF8) ||
         (code >= 0xFB && code <= 0xFD);
}

// The colour is not hashed, so a run that is only recoloured keeps its serial. Row and column each
// fit in a byte.
uint64_t CellsSerial(int row, int column, std::string_view text) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  auto mix = [&hash](uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
  mix(static_cast<uint8_t>(row));
  mix(static_cast<uint8_t>(column));
  for (char c : text) mix(static_cast<uint8_t>(c));
  return hash | (1ull << 63);  // apart from the drawings' serials, which count from 1
}

// A row's runs of word cells: up to two blanks between words keep them in one run. A run without
// a letter or a digit (the stars of the title's flag) is a picture.
bool HasLetterOrDigit(std::string_view text) {
  // Expects code page 437 bytes, one per cell. Every code from 80 hex up counts as a letter here,
  // so a run holding just an accented letter is kept.
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto code = static_cast<uint8_t>(c);
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
           (code >= 'a' && code <= 'z') || code >= 0x80;
  });
}

void AddCellRuns(const Machine& machine, int row, std::vector<ScreenWord>& words) {
  // Each cell is two bytes, the character and then its attribute, so a row takes 160 bytes.
  const uint8_t* cells = machine.b800.data() + row * kTextColumns * 2;
  auto word_at = [cells](int column) {
    return IsWordCell(cells[column * 2], cells[column * 2 + 1]);
  };
  int column = 0;
  while (column < kTextColumns) {
    if (!word_at(column)) {
      ++column;
      continue;
    }
    int end = column + 1;
    // Looks at the cell itself and up to two after it. With words in columns 0 to 2 and 5 to 6,
    // the run passes 3 and 4 because 5 is in reach, and ends at 7 if 7 to 9 hold none. It
    // therefore always ends right after a word cell.
    auto word_within = [&word_at](int from, int blanks) {
      for (int c = from; c <= from + blanks && c < kTextColumns; ++c) {
        if (word_at(c)) return true;
      }
      return false;
    };
    while (end < kTextColumns && word_within(end, kBlanksWithinRun)) ++end;
    std::string codes;
    std::string text;
    for (int c = column; c < end; ++c) {
      // A picture character inside the gap, such as a line between two words, is read as a space.
      const uint8_t code = word_at(c) ? cells[c * 2] : ' ';
      codes += static_cast<char>(code);
      AppendUtf8(Cp437ToUnicode(code), text);
    }
    if (!HasLetterOrDigit(codes)) {
      column = end;
      continue;
    }
    ScreenWord word = PlacedWord(WordKind::kCells, {column * kCellWidthPx, row * kCellHeightPx,
                                                    (end - column) * kCellWidthPx, kCellHeightPx});
    word.color = cells[column * 2 + 1];
    word.serial = CellsSerial(row, column, text);
    word.text = std::move(text);
    words.push_back(std::move(word));
    column = end;
  }
}

int Bottom(const ScreenWord& word) {
  return word.y_px + word.height_px;
}

// Lines top to bottom: a word joins the line of the topmost word whose height holds its middle.
std::vector<std::vector<const ScreenWord*>> Lines(const std::vector<const ScreenWord*>& words) {
  std::vector<const ScreenWord*> by_top = words;
  std::stable_sort(by_top.begin(), by_top.end(), [](const ScreenWord* a, const ScreenWord* b) {
    return a->y_px != b->y_px ? a->y_px < b->y_px : a->x_px < b->x_px;
  });
  std::vector<std::vector<const ScreenWord*>> lines;
  std::vector<bool> placed(by_top.size(), false);
  for (std::size_t i = 0; i < by_top.size(); ++i) {
    if (placed[i]) continue;
    // This word alone sets the line's height; later members don't stretch it. With its top at 16
    // and a height of 8, a word of height 8 at 19 has its middle at 23 and joins, while one at 20
    // has 24 and waits for the next line.
    const ScreenWord& first = *by_top[i];
    std::vector<const ScreenWord*> line;
    for (std::size_t j = i; j < by_top.size(); ++j) {
      const int middle = by_top[j]->y_px + by_top[j]->height_px / 2;
      if (placed[j] || middle < first.y_px || middle >= Bottom(first)) continue;
      placed[j] = true;
      line.push_back(by_top[j]);
    }
    // The words were gathered by their tops, so one slightly lower but further left would
    // otherwise come too late.
    std::stable_sort(line.begin(), line.end(),
                     [](const ScreenWord* a, const ScreenWord* b) { return a->x_px < b->x_px; });
    lines.push_back(std::move(line));
  }
  return lines;
}

// Shared edges count, so a text with exactly the label's box is within it.
bool Within(const ScreenWord& inner, const ScreenWord& outer) {
  return inner.x_px >= outer.x_px && inner.y_px >= outer.y_px &&
         inner.x_px + inner.width_px <= outer.x_px + outer.width_px &&
         Bottom(inner) <= Bottom(outer);
}

// Runs of spaces as one.
void AppendSpoken(std::string_view text, std::string& out) {
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
}

}  // namespace

// The corners may come in any order. Both ends belong to the region, hence the 1 added: 10 to 17
// is 8 pixels wide.
void LabelRegion(int x1, int y1, int x2, int y2, std::string_view words) {
  Machine& machine = TheMachine();
  if (machine.mode != VideoMode::kCga320) return;
  const ScreenBox region{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1,
                         std::abs(y2 - y1) + 1};
  machine.drawn_words.NoteLabel(machine.b800, region, words, machine.now_ms);
}

ScreenWords ReadScreenWords(const Machine& machine) {
  ScreenWords screen;
  std::vector<ScreenWord> words;
  if (machine.mode == VideoMode::kText80) {
    // Rows from the top, each scanned from the left, are already in reading order, so this branch
    // needs no sort.
    for (int row = 0; row < kTextRows; ++row) AddCellRuns(machine, row, words);
    screen.words = std::move(words);
    return screen;
  }
  screen.graphics = true;
  if (machine.mode != VideoMode::kCga320) return screen;
  for (const DrawnString& string : machine.drawn_words.Strings()) {
    if (string.kind == WordKind::kLabel) {
      // A label is a single box, tested as a whole: one changed pixel hides all of it, whereas a
      // text is split into the runs that remain.
      if (!DrawnWords::Unchanged(machine.b800, string, 0)) continue;
      ScreenWord word = PlacedWord(WordKind::kLabel, string.BoxOf(0));
      word.serial = string.serial;
      word.text = Cp437ToUtf8(string.text);
      words.push_back(std::move(word));
    } else {
      AddShownRuns(machine.b800, string, words);
    }
  }
  SortInReadingOrder(words);
  screen.words = std::move(words);
  return screen;
}

void SortInReadingOrder(std::vector<ScreenWord>& words) {
  std::vector<const ScreenWord*> all;
  for (const ScreenWord& word : words) all.push_back(&word);
  // The pointers lead into words itself, so the sorted copies are gathered apart and replace it
  // only when the last has been read.
  std::vector<ScreenWord> sorted;
  sorted.reserve(words.size());
  for (const auto& line : Lines(all)) {
    for (const ScreenWord* word : line) sorted.push_back(*word);
  }
  words = std::move(sorted);
}

// Only text wholly inside a label's box gives way to it; text that sticks out is read as well.
// Lines are formed again from what is left, since a dropped text may have been the topmost word
// that set its line's height.
std::vector<std::string> ReadingLines(const ScreenWords& screen) {
  std::vector<const ScreenWord*> read;
  for (const ScreenWord& word : screen.words) {
    const bool labelled =
        word.kind == WordKind::kText &&
        std::any_of(screen.words.begin(), screen.words.end(), [&word](const ScreenWord& label) {
          return label.kind == WordKind::kLabel && Within(word, label);
        });
    if (!labelled) read.push_back(&word);
  }
  std::vector<std::string> lines;
  for (const auto& line : Lines(read)) {
    std::string text;
    for (const ScreenWord* word : line) {
      // This space separates the pieces; AppendSpoken drops a piece's own leading spaces against
      // it, and removes it again if the piece adds nothing.
      if (!text.empty()) text += ' ';
      AppendSpoken(word->text, text);
    }
    if (!text.empty()) lines.push_back(std::move(text));
  }
  return lines;
}

std::string ReadingText(const ScreenWords& words) {
  std::string text;
  for (const std::string& line : ReadingLines(words)) text += line + '\n';
  return text;
}

}  // namespace pc
