// Encoders for graphics mode in a terminal. Sixel bands are six pixel rows; each colour of a band
// is one pass over it with run-length counts, which keeps the CGA's few flat colours small.
#include "hosts/terminal/terminal_image.h"

#include <zlib.h>

#include <algorithm>
#include <map>
#include <set>

#include "hosts/common/frame_scaler.h"

namespace pc {
namespace {

constexpr int kSixelBand = 6;
constexpr double kMonitorAspect = 4.0 / 3.0;
// How far whole-number factors may stray from 4:3, as in the window.
constexpr double kAspectTolerance = 1.125;
constexpr std::size_t kKittyChunk = 4096;  // base64 characters a command, as the protocol asks
// A sixel run repeats a character; shorter runs are cheaper written out.
constexpr int kShortestRun = 4;

int Red(uint32_t rgb) {
  return static_cast<int>((rgb >> 16) & 0xFF);
}
int Green(uint32_t rgb) {
  return static_cast<int>((rgb >> 8) & 0xFF);
}
int Blue(uint32_t rgb) {
  return static_cast<int>(rgb & 0xFF);
}

int Percent(int channel) {
  return (channel * 100 + 127) / 255;
}

void AppendRun(std::string& out, int count, char sixel) {
  if (count >= kShortestRun) {
    out += '!' + std::to_string(count) + sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// One colour's pass over a band: a sixel character per column, runs counted.
void AppendColorPass(const Frame& image, int band_top, uint32_t color, std::string& out) {
  int run = 0;
  char run_char = 0;
  for (int x = 0; x < image.width_px; ++x) {
    int bits = 0;
    for (int dy = 0; dy < kSixelBand && band_top + dy < image.height_px; ++dy) {
      if (image.pixels[static_cast<std::size_t>((band_top + dy) * image.width_px + x)] == color) {
        bits |= 1 << dy;
      }
    }
    char sixel = static_cast<char>(63 + bits);
    if (sixel == run_char) {
      ++run;
      continue;
    }
    if (run > 0) AppendRun(out, run, run_char);
    run_char = sixel;
    run = 1;
  }
  // A pass that ends in empty columns need not write them.
  if (run > 0 && run_char != 63) AppendRun(out, run, run_char);
}

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const std::vector<uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = uint32_t{bytes[i]} << 16;
    if (i + 1 < bytes.size()) group |= uint32_t{bytes[i + 1]} << 8;
    if (i + 2 < bytes.size()) group |= bytes[i + 2];
    out += kBase64[(group >> 18) & 63];
    out += kBase64[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64[group & 63] : '=';
  }
  return out;
}

std::vector<uint8_t> Compressed(const std::vector<uint8_t>& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 6) != Z_OK) {
    return {};
  }
  out.resize(size);
  return out;
}

}  // namespace

Viewport ImageViewport(const TerminalSize& size, int frame_width_px, int frame_height_px) {
  if (size.cell_width_px <= 0 || size.cell_height_px <= 0 || size.rows < 2) return {};
  int width_px = size.columns * size.cell_width_px;
  int height_px = (size.rows - 1) * size.cell_height_px;
  Viewport whole =
      FitPicture(width_px, height_px, frame_width_px, frame_height_px, Scaler::kInteger);
  double ratio = double{1} * whole.width_px / std::max(whole.height_px, 1) / kMonitorAspect;
  if (ratio >= 1 / kAspectTolerance && ratio <= kAspectTolerance) return whole;
  // No whole-number pair comes near 4:3 in this area: 4:3 matters more.
  return FitPicture(width_px, height_px, frame_width_px, frame_height_px, Scaler::kNearest);
}

Frame ScaleFrame(const Frame& frame, const Viewport& view) {
  Frame scaled{view.width_px, view.height_px, {}};
  scaled.pixels.resize(static_cast<std::size_t>(view.width_px) *
                       static_cast<std::size_t>(view.height_px));
  FrameScaler scaler;
  Viewport at_origin{0, 0, view.width_px, view.height_px};
  scaler.Fit(at_origin, frame.width_px, frame.height_px, Scaler::kNearest);
  scaler.Scale(frame, at_origin, [&](int y_px, const uint32_t* pixels) {
    std::copy_n(
        pixels, view.width_px,
        &scaled.pixels[static_cast<std::size_t>(y_px) * static_cast<std::size_t>(view.width_px)]);
  });
  return scaled;
}

std::string EncodeSixel(const Frame& image) {
  std::map<uint32_t, int> palette;
  for (uint32_t rgb : image.pixels) palette.emplace(rgb, 0);
  std::string out =
      "\x1bP0;1;0q\"1;1;" + std::to_string(image.width_px) + ";" + std::to_string(image.height_px);
  int index = 0;
  for (auto& [rgb, number] : palette) {
    number = index++;
    // Appended piece by piece: GCC 12 warns falsely on a chain of + of a literal and a number.
    out += '#';
    out += std::to_string(number);
    out += ";2";
    for (int channel : {Red(rgb), Green(rgb), Blue(rgb)}) {
      out += ';';
      out += std::to_string(Percent(channel));
    }
  }
  for (int top = 0; top < image.height_px; top += kSixelBand) {
    std::set<uint32_t> in_band;
    int bottom = std::min(top + kSixelBand, image.height_px);
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < image.width_px; ++x) {
        in_band.insert(image.pixels[static_cast<std::size_t>(y * image.width_px + x)]);
      }
    }
    bool first = true;
    for (uint32_t rgb : in_band) {
      if (!first) out += '$';
      first = false;
      out += '#';
      out += std::to_string(palette[rgb]);
      AppendColorPass(image, top, rgb, out);
    }
    out += '-';
  }
  out += "\x1b\\";
  return out;
}

std::string EncodeKitty(const Frame& image, int image_id) {
  std::vector<uint8_t> rgb;
  rgb.reserve(image.pixels.size() * 3);
  for (uint32_t pixel : image.pixels) {
    rgb.push_back(static_cast<uint8_t>(Red(pixel)));
    rgb.push_back(static_cast<uint8_t>(Green(pixel)));
    rgb.push_back(static_cast<uint8_t>(Blue(pixel)));
  }
  std::string payload = Base64(Compressed(rgb));
  std::string out;
  for (std::size_t at = 0; at < payload.size() || at == 0; at += kKittyChunk) {
    bool last = at + kKittyChunk >= payload.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=24,o=z,q=2,C=1,i=" + std::to_string(image_id) +
             ",s=" + std::to_string(image.width_px) + ",v=" + std::to_string(image.height_px) + ",";
    }
    out += last ? "m=0;" : "m=1;";
    out += payload.substr(at, kKittyChunk);
    out += "\x1b\\";
  }
  return out;
}

}  // namespace pc
