// Screenshots as PNG files through libpng: the headless captures and the window's Ctrl+F5 both
// encode the emulated frame with this.
#include "hosts/common/png_file.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "hosts/common/output_file.h"
#include "pc/shown_text.h"

namespace pc {
namespace {

// libpng reports errors by longjmp; the message is kept for the caller.
void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error != nullptr) *error = message;
  // Control lands at the setjmp in EncodeRows, as libpng does not allow an error handler to
  // return. The message is copied first because the jump abandons the calls that made it.
  png_longjmp(png, 1);
}

// Replaces libpng's default handler, which would print warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// Bytes go straight to a string. With a null flush function libpng would use its own, which takes
// the io pointer for a FILE.
void NoFlush(png_structp) {}

std::vector<uint8_t> ToRgbRows(const Frame& frame) {
  std::vector<uint8_t> rgb(static_cast<std::size_t>(frame.width_px) * frame.height_px * 3);
  for (std::size_t i = 0; i < frame.pixels.size() && i * 3 < rgb.size(); ++i) {
    // A pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xAA5500 becomes
    // the bytes AA, 55, 00.
    rgb[i * 3] = static_cast<uint8_t>(frame.pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(frame.pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(frame.pixels[i]);
  }
  return rgb;
}

// Everything libpng touches between setjmp and longjmp lives in the caller, so nothing with a
// destructor is skipped by the jump.
bool EncodeRows(std::string& out, const Frame& frame, std::vector<png_bytep>& rows,
                std::string& error) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (png == nullptr) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 when first called and non-zero when OnPngError jumps back, so an error in any
  // libpng call below ends in this cleanup.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, frame.width_px, frame.height_px, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::optional<std::string> EncodePng(const Frame& frame, std::string& error) {
  // Too few pixels would otherwise leave black rows, and surplus ones would be dropped silently.
  if (frame.width_px <= 0 || frame.height_px <= 0 ||
      frame.pixels.size() != static_cast<std::size_t>(frame.width_px) * frame.height_px) {
    error = "empty frame";
    return std::nullopt;
  }
  std::vector<uint8_t> rgb = ToRgbRows(frame);
  std::vector<png_bytep> rows(frame.height_px);
  // The pointers aim into rgb, which must not be resized until EncodeRows returns. At 320 pixels
  // wide, row 2 starts at byte 1920.
  for (int y = 0; y < frame.height_px; ++y)
    rows[y] = &rgb[static_cast<std::size_t>(y) * frame.width_px * 3];
  std::string png_bytes;
  if (!EncodeRows(png_bytes, frame, rows, error)) return std::nullopt;
  return png_bytes;
}

bool WritePng(const Frame& frame, const std::string& path, std::string& error) {
  // Encoding finishes in memory first, so when it fails, whatever is at path stays untouched.
  std::optional<std::string> png_bytes = EncodePng(frame, error);
  if (!png_bytes) {
    error = "cannot write " + ShownName(path) + ": " + error;
    return false;
  }
  return ReplaceFile(path, *png_bytes, error);
}

}  // namespace pc
