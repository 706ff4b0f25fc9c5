// Build-time packer of the title screen: reads the editable art (a UTF-8 character grid, a grid of
// colour keys and their legend) and writes the 4000 bytes of TitleScreen as a C++ definition.
// Usage: title_pack ART_FILE OUTPUT_CPP
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Converts a drawn text screen to code page 437 character bytes interleaved with colour
// attributes, and prints them as an array definition. main strips line endings and hands the lines
// to ArtReader, which gathers both grids and the legend in one pass before it fills the cells.
// DecodeUtf8 and Cp437Code take each character row from bytes to code points to screen codes. An
// ArtError stops the run before the output is opened, so a bad drawing leaves the previous result
// in place.
constexpr int kColumns = 80;
constexpr int kRows = 25;

// Code page 437 as Unicode: the glyphs of codes 1 to 31 and 127, then codes 128 to 255.
constexpr std::u32string_view kLowGlyphs =
    U"\u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B\u263C"
    U"\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190\u221F\u2194\u25B2"
    U"\u25BC";
// Code 127 lies apart from both runs of glyphs, so it is matched separately.
constexpr char32_t kHouseGlyph = U'\u2302';
constexpr std::u32string_view kHighGlyphs =
    U"\u00C7\u00FC\u00E9\u00E2\u00E4\u00E0\u00E5\u00E7\u00EA\u00EB\u00E8\u00EF\u00EE\u00EC\u00C4"
    U"\u00C5"
    U"\u00C9\u00E6\u00C6\u00F4\u00F6\u00F2\u00FB\u00F9\u00FF\u00D6\u00DC\u00A2\u00A3\u00A5\u20A7"
    U"\u0192"
    U"\u00E1\u00ED\u00F3\u00FA\u00F1\u00D1\u00AA\u00BA\u00BF\u2310\u00AC\u00BD\u00BC\u00A1\u00AB"
    U"\u00BB"
    U"\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255D\u255C\u255B"
    U"\u2510"
    U"\u2514\u2534\u252C\u251C\u2500\u253C\u255E\u255F\u255A\u2554\u2569\u2566\u2560\u2550\u256C"
    U"\u2567"
    U"\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256B\u256A\u2518\u250C\u2588\u2584\u258C\u2590"
    U"\u2580"
    U"\u03B1\u00DF\u0393\u03C0\u03A3\u03C3\u00B5\u03C4\u03A6\u0398\u03A9\u03B4\u221E\u03C6\u03B5"
    U"\u2229"
    U"\u2261\u00B1\u2265\u2264\u2320\u2321\u00F7\u2248\u00B0\u2219\u00B7\u221A\u207F\u00B2\u25A0"
    U"\u00A0";
// A glyph's position determines its code, so one dropped or added entry would shift those after
// it. The sizes also keep the results within 1 to 31 and 128 to 255.
static_assert(kLowGlyphs.size() == 31 && kHighGlyphs.size() == 128);

// Printable ASCII maps to itself and other glyphs are looked up by position. U+263A is at index 0
// of the low table and gives 1; U+2591 is at index 48 of the high table and gives 0xB0. Control
// characters, a tab among them, have no match and return nullopt, and code 0 is never produced.
std::optional<uint8_t> Cp437Code(char32_t glyph) {
  if (glyph >= 0x20 && glyph < 0x7F) return static_cast<uint8_t>(glyph);
  if (glyph == kHouseGlyph) return 0x7F;
  if (auto at = kLowGlyphs.find(glyph); at != std::u32string_view::npos) {
    return static_cast<uint8_t>(at + 1);
  }
  if (auto at = kHighGlyphs.find(glyph); at != std::u32string_view::npos) {
    return static_cast<uint8_t>(at + 0x80);
  }
  return std::nullopt;
}

// Carries an error in the art up to main. The line counts from 1, and 0 stands for errors that
// belong to no single line.
struct ArtError {
  int line = 0;
  std::string message;
};

// Number of continuation bytes after a UTF-8 lead byte; -1 for a byte that cannot lead.
int ContinuationBytes(uint8_t lead) {
  if (lead < 0x80) return 0;
  if ((lead >> 5) == 0x6) return 1;
  if ((lead >> 4) == 0xE) return 2;
  if ((lead >> 3) == 0x1E) return 3;
  return -1;
}

// Splits UTF-8 text into code points; a malformed sequence is an error.
std::u32string DecodeUtf8(std::string_view text, int line_number) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const int extra = ContinuationBytes(lead);
    // The negative case must be tested first, before extra is added to the unsigned index. The
    // second test rejects a sequence cut off by the end of the row, so the reads below stay inside
    // text.
    if (extra < 0 || i + extra >= text.size()) throw ArtError{line_number, "bad UTF-8"};
    // The mask drops the length bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes. E2 96 91 starts as 2, becomes 0x96 and ends as 0x2591.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) throw ArtError{line_number, "bad UTF-8"};
      code = (code << 6) | (next & 0x3F);
    }
    out.push_back(code);
    i += extra + 1;
  }
  return out;
}

// Two bytes a cell in row order, the character at the even index and the attribute after it. The
// last cell, row 24 and column 79, uses 3998 and 3999.
struct Art {
  std::array<uint8_t, kColumns * kRows * 2> cells{};
};

// Holds the state of a single pass: Read moves next_ forward and never resets it, so each drawing
// needs its own reader.
class ArtReader {
 public:
  explicit ArtReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  Art Read() {
    std::string section;
    while (next_ < lines_.size()) {
      const std::string& line = lines_[next_++];
      const int line_number = static_cast<int>(next_);
      if (line.empty() || line[0] == '#') continue;
      if (line == "[legend]") {
        // section is set by this heading alone and a grid does not clear it, so more legend lines
        // may follow a grid.
        section = line;
      } else if (line == "[screen]") {
        // TakeGrid also advances next_ past the rows, so the loop resumes below the grid. A second
        // [screen] section would replace the first.
        screen_ = TakeGrid(line_number);
      } else if (line == "[colours]") {
        colours_ = TakeGrid(line_number);
      } else if (section == "[legend]") {
        ReadLegendLine(line, line_number);
      } else {
        throw ArtError{line_number, "text outside the legend: " + line};
      }
    }
    if (!screen_ || !colours_) throw ArtError{0, "[screen] and [colours] are both needed"};
    // A default is required even if each cell has a key, because FillAttributes reads it before
    // looking at the key.
    if (!default_attr_) throw ArtError{0, "the legend names no default attribute"};
    Art art;
    FillCharacters(*screen_, art);
    FillAttributes(*colours_, art);
    return art;
  }

 private:
  // first_line is the art's line number of rows[0], counted from 1, so that errors found later can
  // still name the right line.
  struct Grid {
    int first_line = 0;
    std::vector<std::string> rows;
  };

  // A grid is the 25 lines after its heading, taken as they are.
  Grid TakeGrid(int heading_line) {
    // The count is checked before the iterators are formed, since a range past the end of lines_
    // would be invalid. Blank rows count towards the 25 and must be present.
    if (next_ + kRows > lines_.size()) throw ArtError{heading_line, "a grid needs 25 rows"};
    Grid grid{heading_line + 1, {lines_.begin() + next_, lines_.begin() + next_ + kRows}};
    next_ += kRows;
    return grid;
  }

  // "KEY HEX description...": KEY is one character, or the word default.
  void ReadLegendLine(const std::string& line, int line_number) {
    std::istringstream fields(line);
    std::string key;
    std::string hex;
    // Extraction splits at whitespace and leaves the rest of the line unread, which is why a
    // description may follow.
    fields >> key >> hex;
    std::size_t used = 0;
    unsigned long value = 0;
    try {
      // used receives the number of characters parsed, so comparing it with the field's length
      // catches trailing text such as the G in 1G. Empty or non-hex fields throw and arrive at the
      // same test with used at 0.
      value = std::stoul(hex, &used, 16);
    } catch (...) {
      used = 0;
    }
    if (used == 0 || used != hex.size() || value > 0xFF) {
      throw ArtError{line_number, "an attribute is two hex digits: " + line};
    }
    const auto attr = static_cast<uint8_t>(value);
    if (key == "default") {
      default_attr_ = attr;
    } else if (key.size() == 1 && key[0] != ' ') {
      if (!legend_.emplace(key[0], attr).second) throw ArtError{line_number, "key used twice"};
    } else {
      throw ArtError{line_number, "a legend key is one character or the word default"};
    }
  }

  static void FillCharacters(const Grid& grid, Art& art) {
    for (int row = 0; row < kRows; ++row) {
      const int line_number = grid.first_line + row;
      const std::u32string glyphs = DecodeUtf8(grid.rows[row], line_number);
      // The limit applies to decoded glyphs; the row may hold more than 80 bytes.
      if (glyphs.size() > kColumns) throw ArtError{line_number, "a row is at most 80 cells"};
      for (int col = 0; col < kColumns; ++col) {
        const char32_t glyph = col < static_cast<int>(glyphs.size()) ? glyphs[col] : U' ';
        const std::optional<uint8_t> code = Cp437Code(glyph);
        if (!code) {
          throw ArtError{line_number, "column " + std::to_string(col + 1) +
                                          " holds a glyph that code page 437 lacks"};
        }
        // Writes the even bytes and leaves the odd ones to FillAttributes, so the two fills do not
        // disturb each other.
        art.cells[(row * kColumns + col) * 2] = *code;
      }
    }
  }

  void FillAttributes(const Grid& grid, Art& art) const {
    for (int row = 0; row < kRows; ++row) {
      const int line_number = grid.first_line + row;
      const std::string& keys = grid.rows[row];
      // Here the limit is in bytes, because each byte of a colour row is one key for one cell.
      if (keys.size() > kColumns) throw ArtError{line_number, "a row is at most 80 cells"};
      for (int col = 0; col < kColumns; ++col) {
        const char key = col < static_cast<int>(keys.size()) ? keys[col] : ' ';
        uint8_t attr = *default_attr_;
        if (key != ' ') {
          auto found = legend_.find(key);
          if (found == legend_.end()) {
            // An unknown key is an error and does not fall back to the default, so a typing slip
            // in the colour grid shows up with its column.
            throw ArtError{line_number, "column " + std::to_string(col + 1) + ": key '" +
                                            std::string(1, key) + "' is not in the legend"};
          }
          attr = found->second;
        }
        art.cells[(row * kColumns + col) * 2 + 1] = attr;
      }
    }
  }

  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  std::map<char, uint8_t> legend_;
  std::optional<uint8_t> default_attr_;
  std::optional<Grid> screen_;
  std::optional<Grid> colours_;
};

std::string CppDefinition(const Art& art, const std::string& source_name) {
  std::string out = "// Made by title_pack from " + source_name +
                    "; edit the art, not this file.\n"
                    "#include \"textscreen/title_screen.h\"\n\n"
                    "const std::array<uint8_t, 4000> TitleScreen = {\n";
  // Each piece is a space, 0x, two digits and a comma: six characters and a terminating zero.
  char hex[8];
  for (int row = 0; row < kRows; ++row) {
    out += "    // row " + std::to_string(row + 1) + "\n";
    for (int col = 0; col < kColumns; col += 8) {
      out += "   ";
      // k runs over both bytes of eight cells. For row 1, col 8 the first index is (80 + 8) * 2 =
      // 176 and the last is 191.
      for (int k = 0; k < 16; ++k) {
        std::snprintf(hex, sizeof hex, " 0x%02X,", art.cells[(row * kColumns + col) * 2 + k]);
        out += hex;
      }
      out += "\n";
    }
  }
  out += "};\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: title_pack ART_FILE OUTPUT_CPP\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "title_pack: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Art saved with CRLF endings would otherwise keep a carriage return, which would stop
    // headings from matching and count as an extra cell in a full row.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  Art art;
  try {
    art = ArtReader(std::move(lines)).Read();
  } catch (const ArtError& error) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], error.line, error.message.c_str());
    return 1;
  }
  // The directory is left out of the banner, so the generated text is the same wherever the art is
  // stored.
  const std::string text = CppDefinition(art, std::filesystem::path(argv[1]).filename().string());
  std::ofstream out(argv[2], std::ios::binary);
  out << text;
  // One test covers opening and writing, because a stream that failed to open stays failed through
  // the insertion.
  if (!out) {
    std::fprintf(stderr, "title_pack: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
