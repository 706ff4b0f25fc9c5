// Build-time packer of the code page 437 glyphs: reads console-data's PSF1 fonts (gzip) and writes
// the C++ tables of fonts.h, the 8x8 font for the graphics text, the 8x16 font for the text screen
// and the Unicode character each code page 437 code shows.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kCodes = 256;

struct PsfFont {
  int height_px = 0;
  int glyph_count = 0;
  std::vector<uint8_t> glyphs;                 // glyph_count * height_px rows
  std::vector<std::vector<char32_t>> unicode;  // single code points of each glyph; empty if none

  const uint8_t* Glyph(int code) const { return &glyphs[static_cast<size_t>(code) * height_px]; }
};

std::vector<uint8_t> ReadGzipFile(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error("cannot open font " + path);
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  int got = 0;
  while ((got = gzread(file, chunk, sizeof chunk)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  const bool failed = got < 0;
  gzclose(file);
  if (failed) throw std::runtime_error("cannot read font " + path);
  return bytes;
}

// The Unicode table follows the glyphs: per glyph, 16-bit little-endian code points, FFFE opens
// the multi-character sequences (not needed here), FFFF ends the glyph's list.
void ReadUnicodeTable(const std::vector<uint8_t>& bytes, size_t pos, const std::string& path,
                      PsfFont& font) {
  font.unicode.resize(font.glyph_count);
  for (int glyph = 0; glyph < font.glyph_count; ++glyph) {
    bool in_sequences = false;
    for (;;) {
      if (pos + 2 > bytes.size()) throw std::runtime_error("truncated Unicode table in " + path);
      const char32_t value = bytes[pos] | (bytes[pos + 1] << 8);
      pos += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) {
        in_sequences = true;
      } else if (!in_sequences) {
        font.unicode[glyph].push_back(value);
      }
    }
  }
}

PsfFont ReadPsf1(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadGzipFile(path);
  if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04) {
    throw std::runtime_error(path + " is not a PSF1 font");
  }
  const uint8_t mode = bytes[2];
  PsfFont font;
  font.height_px = bytes[3];
  font.glyph_count = (mode & 0x01) ? 512 : 256;
  const size_t glyph_bytes = static_cast<size_t>(font.glyph_count) * font.height_px;
  if (font.height_px == 0 || bytes.size() < 4 + glyph_bytes) {
    throw std::runtime_error("truncated glyphs in " + path);
  }
  font.glyphs.assign(bytes.begin() + 4, bytes.begin() + 4 + glyph_bytes);
  if (mode & 0x06) ReadUnicodeTable(bytes, 4 + glyph_bytes, path, font);
  return font;
}

void RequireHeight(const PsfFont& font, int height_px, const std::string& path) {
  if (font.height_px != height_px) {
    throw std::runtime_error(path + " has glyphs " + std::to_string(font.height_px) +
                             " pixels high, expected " + std::to_string(height_px));
  }
}

int FindGlyph(const PsfFont& font, char32_t code_point, const std::string& path) {
  for (int glyph = 0; glyph < font.glyph_count && glyph < static_cast<int>(font.unicode.size());
       ++glyph) {
    for (char32_t value : font.unicode[glyph]) {
      if (value == code_point) return glyph;
    }
  }
  std::ostringstream message;
  message << path << " has no glyph for U+" << std::hex << std::uppercase << std::setw(4)
          << std::setfill('0') << static_cast<uint32_t>(code_point);
  throw std::runtime_error(message.str());
}

// Code page 865 differs from 437 only at 9B, 9D and AF (o slash, O slash, currency sign); 437 has
// the cent sign, the yen sign and the right guillemet there.
std::vector<uint8_t> Cp437Font8x8(const PsfFont& cp865, const PsfFont& latin1,
                                  const std::string& latin1_path) {
  std::vector<uint8_t> rows(cp865.glyphs.begin(), cp865.glyphs.begin() + kCodes * 8);
  const struct {
    int code;
    char32_t code_point;
  } kFixUps[] = {{0x9B, 0x00A2}, {0x9D, 0x00A5}, {0xAF, 0x00BB}};
  for (const auto& fix : kFixUps) {
    const uint8_t* glyph = latin1.Glyph(FindGlyph(latin1, fix.code_point, latin1_path));
    std::copy(glyph, glyph + 8, rows.begin() + fix.code * 8);
  }
  return rows;
}

void WriteGlyphTable(std::ostream& out, const char* name, const std::vector<uint8_t>& rows,
                     int height_px) {
  out << "const std::array<std::array<uint8_t, " << height_px << ">, 256> " << name << " = {{\n";
  for (int code = 0; code < kCodes; ++code) {
    out << "    {{";
    for (int row = 0; row < height_px; ++row) {
      out << (row ? ", " : "") << "0x" << std::hex << std::setw(2) << std::setfill('0')
          << static_cast<int>(rows[code * height_px + row]) << std::dec;
    }
    out << "}},  // " << code << "\n";
  }
  out << "}};\n\n";
}

// Code 0 has no picture of its own in the table; it shows as a blank. The small square FE lists
// the end-of-proof sign first; code page 437's own is the black square.
std::vector<char32_t> Cp437CodePoints(const PsfFont& font, const std::string& path) {
  if (font.unicode.empty()) throw std::runtime_error(path + " has no Unicode table");
  std::vector<char32_t> code_points(kCodes, 0x20);
  for (int code = 1; code < kCodes; ++code) {
    if (!font.unicode[code].empty()) code_points[code] = font.unicode[code].front();
  }
  constexpr char32_t kBlackSquare = 0x25A0;
  const auto& square = font.unicode[0xFE];
  if (std::find(square.begin(), square.end(), kBlackSquare) != square.end()) {
    code_points[0xFE] = kBlackSquare;
  }
  return code_points;
}

void WriteUnicodeTable(std::ostream& out, const std::vector<char32_t>& code_points) {
  out << "const std::array<char32_t, 256> kCp437Unicode = {\n";
  for (int code = 0; code < kCodes; code += 8) {
    out << "   ";
    for (int i = code; i < code + 8; ++i) {
      out << " 0x" << std::hex << std::uppercase << std::setw(4) << std::setfill('0')
          << static_cast<uint32_t>(code_points[i]) << std::nouppercase << std::dec << ",";
    }
    out << "  // " << code << "\n";
  }
  out << "};\n\n";
}

void WriteFontsCpp(const std::string& path, const std::vector<uint8_t>& font8x8,
                   const PsfFont& font8x16, const std::vector<char32_t>& code_points) {
  std::ostringstream out;
  out << "// Generated by psf_to_cpp from console-data's consolefonts (GPL-2): do not edit.\n"
      << "#include \"pc/fonts.h\"\n\nnamespace pc {\n\n";
  WriteGlyphTable(out, "kFont8x8", font8x8, 8);
  WriteGlyphTable(
      out, "kFont8x16",
      std::vector<uint8_t>(font8x16.glyphs.begin(), font8x16.glyphs.begin() + kCodes * 16), 16);
  WriteUnicodeTable(out, code_points);
  out << "}  // namespace pc\n";
  std::ofstream file(path, std::ios::binary);
  file << out.str();
  if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(
        stderr, "usage: psf_to_cpp CP865_8X8.psf.gz ISO01_F08.psf.gz DEFAULT8X16.psf.gz OUT.cpp\n");
    return 2;
  }
  try {
    const PsfFont cp865 = ReadPsf1(argv[1]);
    const PsfFont latin1 = ReadPsf1(argv[2]);
    const PsfFont vga = ReadPsf1(argv[3]);
    RequireHeight(cp865, 8, argv[1]);
    RequireHeight(latin1, 8, argv[2]);
    RequireHeight(vga, 16, argv[3]);
    WriteFontsCpp(argv[4], Cp437Font8x8(cp865, latin1, argv[2]), vga,
                  Cp437CodePoints(vga, argv[3]));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "psf_to_cpp: %s\n", error.what());
    return 1;
  }
  return 0;
}
