// Build-time packer of the title screen: reads the editable art (a UTF-8 character grid, a grid of
// colour keys and their legend) and writes the 4000 bytes of TitleScreen as a C++ definition.
// Usage: title_pack ART_FILE OUTPUT_CPP
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "art_text.h"
#include "pc/cp437.h"

namespace {

// Packs a text drawing of a character screen into pairs of character and attribute bytes.
// ArtReader walks the art's lines once from top to bottom, setting the two grids aside and
// collecting the legend. Cells are filled after that walk, so the sections may stand in any order.
// CppDefinition then prints the finished bytes as source text. Problems in the art travel as
// ArtError with a line number, and main writes the output after packing has succeeded.
constexpr int kColumns = 80;
constexpr int kRows = 25;

// Thrown for errors in the art itself. It does not derive from std::exception, so main needs a
// separate handler for it. Lines count from 1; 0 marks an error of the art as a whole, such as an
// absent grid.
struct ArtError {
  int line = 0;
  std::string message;
};

// Splits UTF-8 text into code points; a malformed sequence is an error.
std::u32string DecodeUtf8(std::string_view text, int line_number) {
  std::u32string out;
  // The loop ends when text is empty, so TakeCodePoint has to remove from the view what it
  // decodes.
  while (!text.empty()) {
    const std::optional<char32_t> code = pc::TakeCodePoint(text);
    if (!code) throw ArtError{line_number, "bad UTF-8"};
    out.push_back(*code);
  }
  return out;
}

// Cells run row by row, character byte first. Row 2, column 3, counted from 0, has its character
// at (2 * 80 + 3) * 2 = 326 and its attribute at 327.
struct Art {
  std::array<uint8_t, kColumns * kRows * 2> cells{};
};

class ArtReader {
 public:
  explicit ArtReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  Art Read() {
    std::string section;
    while (next_ < lines_.size()) {
      const std::string& line = lines_[next_++];
      // next_ has already stepped past this line, so its value is the line's number counted from
      // 1.
      const int line_number = static_cast<int>(next_);
      // Blank lines and # lines are skipped here but kept inside a grid, because TakeGrid moves
      // next_ past its rows before this test can see them.
      if (line.empty() || line[0] == '#') continue;
      if (line == "[legend]") {
        section = line;
      } else if (line == "[screen]") {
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
    // This must precede the filling, because FillAttributes dereferences default_attr_ without a
    // test.
    if (!default_attr_) throw ArtError{0, "the legend names no default attribute"};
    Art art;
    FillCharacters(*screen_, art);
    FillAttributes(*colours_, art);
    return art;
  }

 private:
  struct Grid {
    int first_line = 0;
    std::vector<std::string> rows;
  };

  // A grid is the 25 lines after its heading, taken as they are.
  Grid TakeGrid(int heading_line) {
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
    fields >> key >> hex;
    std::size_t used = 0;
    unsigned long value = 0;
    try {
      value = std::stoul(hex, &used, 16);
    } catch (...) {
      used = 0;
    }
    // The whole field must parse: 1F gives 31, 1G stops after one character, and 100 exceeds 0xFF.
    // A missing field makes stoul throw, which leaves used at 0.
    if (used == 0 || used != hex.size() || value > 0xFF) {
      throw ArtError{line_number, "an attribute is two hex digits: " + line};
    }
    const auto attr = static_cast<uint8_t>(value);
    if (key == "default") {
      default_attr_ = attr;
    } else if (key.size() == 1 && key[0] != ' ') {
      // emplace refuses a second value for a key, while a repeated default replaces the earlier
      // one.
      if (!legend_.emplace(key[0], attr).second) throw ArtError{line_number, "key used twice"};
    } else {
      throw ArtError{line_number, "a legend key is one character or the word default"};
    }
  }

  static void FillCharacters(const Grid& grid, Art& art) {
    for (int row = 0; row < kRows; ++row) {
      const int line_number = grid.first_line + row;
      const std::u32string glyphs = DecodeUtf8(grid.rows[row], line_number);
      if (glyphs.size() > kColumns) throw ArtError{line_number, "a row is at most 80 cells"};
      for (int col = 0; col < kColumns; ++col) {
        // A row may be shorter than 80 glyphs; the missing cells become spaces.
        const char32_t glyph = col < static_cast<int>(glyphs.size()) ? glyphs[col] : U' ';
        const std::optional<uint8_t> code = pc::Cp437FromUnicode(glyph);
        if (!code) {
          throw ArtError{line_number, "column " + std::to_string(col + 1) +
                                          " holds a glyph that code page 437 lacks"};
        }
        art.cells[(row * kColumns + col) * 2] = *code;
      }
    }
  }

  void FillAttributes(const Grid& grid, Art& art) const {
    for (int row = 0; row < kRows; ++row) {
      const int line_number = grid.first_line + row;
      const std::string& keys = grid.rows[row];
      if (keys.size() > kColumns) throw ArtError{line_number, "a row is at most 80 cells"};
      for (int col = 0; col < kColumns; ++col) {
        // Keys are single bytes. A space, or a column past the end of the row, takes the default
        // attribute.
        const char key = col < static_cast<int>(keys.size()) ? keys[col] : ' ';
        uint8_t attr = *default_attr_;
        if (key != ' ') {
          auto found = legend_.find(key);
          if (found == legend_.end()) {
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
  char hex[8];
  for (int row = 0; row < kRows; ++row) {
    out += "    // row " + std::to_string(row + 1) + "\n";
    // Eight cells make 16 bytes a line, so a screen row takes ten lines and 25 rows give 25 * 10 *
    // 16 = 4000 bytes.
    for (int col = 0; col < kColumns; col += 8) {
      out += "   ";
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
  try {
    const Art title = ArtReader(art::ReadLines(argv[1])).Read();
    art::WriteFile(argv[2],
                   CppDefinition(title, std::filesystem::path(argv[1]).filename().string()));
  } catch (const std::runtime_error& fault) {
    std::fprintf(stderr, "title_pack: %s\n", fault.what());
    return 1;
  } catch (const ArtError& error) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], error.line, error.message.c_str());
    return 1;
  }
  return 0;
}
