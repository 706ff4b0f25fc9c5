// The kept strings and labels of the graphics screen: a character's pixels are taken right after
// it is drawn, and it is shown while its box still holds them. Nothing is done per pixel written.
#include "pc/drawn_words.h"

#include <algorithm>

#include "pc/cga.h"
#include "pc/fonts.h"

namespace pc {
namespace {

// More kept strings than the game ever has on one screen; past it, those not shown go first.
constexpr std::size_t kMostStrings = 1024;
constexpr uint32_t kNoPixels = UINT32_MAX;

// The bytes of one row of a box, with the bits of the pixels outside it masked off.
struct RowBytes {
  int first = 0;
  int last = 0;
  uint8_t first_mask = 0xFF;
  uint8_t last_mask = 0xFF;

  explicit RowBytes(const ScreenBox& box) {
    const int right = box.x_px + box.width_px - 1;
    first = box.x_px >> 2;
    last = right >> 2;
    first_mask = static_cast<uint8_t>(0xFF >> (2 * (box.x_px & 3)));
    last_mask = static_cast<uint8_t>(0xFF << (2 * (3 - (right & 3))));
  }
  uint8_t MaskOf(int byte) const {
    uint8_t mask = 0xFF;
    if (byte == first) mask &= first_mask;
    if (byte == last) mask &= last_mask;
    return mask;
  }
};

void AppendPixels(const VideoBytes& video, const ScreenBox& box, std::vector<uint8_t>& out) {
  const RowBytes row(box);
  const std::size_t row_bytes = static_cast<std::size_t>(row.last - row.first + 1);
  std::size_t at = out.size();
  out.resize(at + row_bytes * static_cast<std::size_t>(box.height_px));
  for (int y = box.y_px; y < box.y_px + box.height_px; ++y, at += row_bytes) {
    const uint8_t* line = video.data() + CgaLineOffset(y) + row.first;
    std::copy_n(line, row_bytes, out.data() + at);
    out[at] &= row.first_mask;
    out[at + row_bytes - 1] &= row.last_mask;
  }
}

bool SamePixels(const VideoBytes& video, const ScreenBox& box, const uint8_t* kept) {
  const RowBytes row(box);
  const int last = row.last - row.first;
  for (int y = box.y_px; y < box.y_px + box.height_px; ++y, kept += last + 1) {
    const uint8_t* line = video.data() + CgaLineOffset(y) + row.first;
    if (last == 0) {
      if ((line[0] & row.first_mask & row.last_mask) != kept[0]) return false;
      continue;
    }
    if ((line[0] & row.first_mask) != kept[0] || (line[last] & row.last_mask) != kept[last] ||
        !std::equal(line + 1, line + last, kept + 1)) {
      return false;
    }
  }
  return true;
}

bool HasInk(uint8_t code) {
  const auto& rows = kFont8x8[code];
  return std::any_of(rows.begin(), rows.end(), [](uint8_t bits) { return bits != 0; });
}

// What a character just drawn in color at box (unclipped) is: ink only where some pixel of its
// ground, inside its box, shows another colour; a glyph without ground (a full block) is ink
// unless it is drawn in colour 0, the background: that block erases.
Glyph GlyphDrawn(const VideoBytes& video, const ScreenBox& box, int size, uint8_t code,
                 uint8_t color) {
  if (!HasInk(code)) return Glyph::kBlank;
  const ScreenBox shown = box.Clipped();
  if (shown.Empty()) return Glyph::kGone;
  const auto& rows = kFont8x8[code];
  bool has_ground = false;
  for (int y = shown.y_px; y < shown.y_px + shown.height_px; ++y) {
    const uint8_t bits = rows[(y - box.y_px) / size];
    const uint8_t* line = video.data() + CgaLineOffset(y);
    for (int x = shown.x_px; x < shown.x_px + shown.width_px; ++x) {
      if ((bits << ((x - box.x_px) / size)) & 0x80) continue;
      has_ground = true;
      if (CgaPixelOf(line[x >> 2], x) != color) return Glyph::kInk;
    }
  }
  return !has_ground && color != 0 ? Glyph::kInk : Glyph::kGone;
}

bool AnyInk(const DrawnString& string) {
  return std::find(string.glyphs.begin(), string.glyphs.end(), Glyph::kInk) != string.glyphs.end();
}

}  // namespace

bool ScreenBox::Contains(const ScreenBox& other) const {
  return other.x_px >= x_px && other.y_px >= y_px &&
         other.x_px + other.width_px <= x_px + width_px &&
         other.y_px + other.height_px <= y_px + height_px;
}

ScreenBox ScreenBox::Clipped() const {
  const int left = std::max(x_px, 0);
  const int top = std::max(y_px, 0);
  const int right = std::min(x_px + width_px, kCgaWidthPx);
  const int bottom = std::min(y_px + height_px, kCgaHeightPx);
  return {left, top, right - left, bottom - top};
}

ScreenBox DrawnString::BoxOf(std::size_t index) const {
  if (kind == WordKind::kLabel) return {x_px, y_px, width_px, height_px};
  return {x_px + static_cast<int>(index) * CellPx(), y_px, CellPx(), CellPx()};
}

bool DrawnWords::Unchanged(const VideoBytes& video, const DrawnString& string, std::size_t index) {
  if (string.glyphs[index] != Glyph::kInk) return false;
  const ScreenBox box = string.BoxOf(index).Clipped();
  return SamePixels(video, box, string.pixels.data() + string.pixels_at[index]);
}

// A character drawn in the box of an older one of the same size takes its place for good, even
// when a picture put back later shows the older one's pixels again: it was drawn over.
void DrawnWords::ForgetCoveredBy(const DrawnString& drawn) {
  const int cell = drawn.CellPx();
  const auto count = static_cast<int>(drawn.glyphs.size());
  bool emptied = false;
  for (DrawnString& string : strings_) {
    if (string.kind != WordKind::kText || string.size != drawn.size || string.y_px != drawn.y_px) {
      continue;
    }
    const int dx = string.x_px - drawn.x_px;
    if (dx % cell != 0) continue;
    for (std::size_t i = 0; i < string.glyphs.size(); ++i) {
      const int at = dx / cell + static_cast<int>(i);
      if (at < 0 || at >= count || drawn.glyphs[static_cast<std::size_t>(at)] == Glyph::kBlank) {
        continue;
      }
      if (string.glyphs[i] == Glyph::kInk) emptied = true;
      string.glyphs[i] = Glyph::kGone;
    }
  }
  if (!emptied) return;
  std::erase_if(strings_, [](const DrawnString& string) {
    return string.kind == WordKind::kText && !AnyInk(string);
  });
}

void DrawnWords::NoteText(const VideoBytes& video, int x_px, int y_px, int size, uint8_t color,
                          std::string_view text) {
  DrawnString string;
  string.x_px = x_px;
  string.y_px = y_px;
  string.size = size;
  string.color = color;
  string.text = text;
  string.glyphs.reserve(text.size());
  string.pixels_at.reserve(text.size());
  string.pixels.reserve(text.size() * static_cast<std::size_t>(3 * string.CellPx()));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<uint8_t>(text[i]);
    const ScreenBox box = string.BoxOf(i);
    const Glyph glyph = GlyphDrawn(video, box, size, code, color);
    string.glyphs.push_back(glyph);
    string.pixels_at.push_back(glyph == Glyph::kInk ? static_cast<uint32_t>(string.pixels.size())
                                                    : kNoPixels);
    if (glyph == Glyph::kInk) AppendPixels(video, box.Clipped(), string.pixels);
  }
  // On a screen the game keeps drawing, the same boxes come again and again: the oldest go.
  ForgetCoveredBy(string);
  if (!AnyInk(string)) return;
  string.serial = next_serial_++;
  strings_.push_back(std::move(string));
  KeepWithinBounds(video);
}

void DrawnWords::NoteLabel(const VideoBytes& video, ScreenBox region, std::string_view words,
                           uint64_t now_ms) {
  region = region.Clipped();
  if (region.Empty()) return;
  auto same_region = [&region](const DrawnString& string) {
    return string.kind == WordKind::kLabel && string.BoxOf(0) == region;
  };
  if (words.empty()) {
    std::erase_if(strings_, [&region](const DrawnString& string) {
      return string.kind == WordKind::kLabel && region.Contains(string.BoxOf(0));
    });
    return;
  }
  // An animation labels its region frame after frame: the label is taken again where it stands.
  const auto old = std::find_if(strings_.begin(), strings_.end(), same_region);
  if (old != strings_.end()) {
    if (old->text != words || now_ms - old->given_ms >= kRelabelMs) {
      old->serial = next_serial_++;
      old->text = words;
    }
    old->given_ms = now_ms;
    old->pixels.clear();
    AppendPixels(video, region, old->pixels);
    return;
  }
  DrawnString label;
  label.kind = WordKind::kLabel;
  label.x_px = region.x_px;
  label.y_px = region.y_px;
  label.width_px = region.width_px;
  label.height_px = region.height_px;
  label.serial = next_serial_++;
  label.given_ms = now_ms;
  label.text = words;
  label.glyphs = {Glyph::kInk};
  label.pixels_at = {0};
  AppendPixels(video, region, label.pixels);
  strings_.push_back(std::move(label));
  KeepWithinBounds(video);
}

void DrawnWords::KeepWithinBounds(const VideoBytes& video) {
  if (strings_.size() <= kMostStrings) return;
  std::erase_if(strings_, [&video](const DrawnString& string) {
    for (std::size_t i = 0; i < string.glyphs.size(); ++i) {
      if (Unchanged(video, string, i)) return false;
    }
    return true;
  });
  if (strings_.size() > kMostStrings) {
    strings_.erase(strings_.begin(), strings_.end() - kMostStrings);
  }
}

}  // namespace pc
