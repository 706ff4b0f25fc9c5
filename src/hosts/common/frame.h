// What the display shows, made from video memory: the text page in the 8x16 font (640x400) or
// the graphics modes' pixels, as RGB. The window and the page show every screen as these frames,
// the headless host's screenshots are made of them, and the terminal draws its graphics from them.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

struct Machine;

struct Frame {
  int width_px = 0;
  int height_px = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row after row
  bool operator==(const Frame&) const = default;
};

// Bit 13 of the BIOS cursor type hides the cursor.
constexpr uint16_t kCursorHiddenBit = 0x2000;

// The PC's blinking at its 70 Hz refresh: text blinks every 16 frames, the cursor every 8.
constexpr std::chrono::microseconds kTextBlinkHalfPeriod{16'000'000 / 70};
constexpr std::chrono::microseconds kCursorBlinkHalfPeriod{8'000'000 / 70};

// Whether some cell of the text page blinks, and whether the text cursor shows: what makes a
// host redraw a screen that otherwise stands still (both false in a graphics mode).
bool TextBlinks(const Machine& machine);
bool CursorShown(const Machine& machine);

// The 16 colours of the CGA, as 0x00RRGGBB.
uint32_t CgaColor(uint8_t index);

// blink_lit: blinking text cells show their characters; cursor_lit: the cursor is drawn.
Frame RenderFrame(const Machine& machine, bool blink_lit, bool cursor_lit);

// What a frame already shows of each text cell, so that a redraw touches only changed cells.
struct FrameCache {
  std::vector<uint64_t> cell_looks;  // empty: nothing drawn yet
};

struct PixelRect {
  int x_px = 0;
  int y_px = 0;
  int width_px = 0;  // 0: nothing
  int height_px = 0;
  bool operator==(const PixelRect&) const = default;
};

// Brings frame to what RenderFrame would make now, redrawing in text mode only the cells whose
// character, colours, blink or cursor differ from the cache; returns the areas that changed (in
// text mode one for each text row that did, in graphics one for each run of changed lines), none
// when nothing did.
std::vector<PixelRect> UpdateFrame(const Machine& machine, bool blink_lit, bool cursor_lit,
                                   Frame& frame, FrameCache& cache);

// The text page without a frame, for a host that makes each line as it scales it: the areas
// UpdateFrame would return in text mode (the cache brought up to date, and no frame drawn), and
// line y_px of the 640x400 frame RenderFrame would make, its 640 pixels into pixels.
std::vector<PixelRect> TextChanges(const Machine& machine, bool blink_lit, bool cursor_lit,
                                   FrameCache& cache);
void RenderTextLine(const Machine& machine, bool blink_lit, bool cursor_lit, int y_px,
                    uint32_t* pixels);
constexpr int kTextFrameWidthPx = 640;
constexpr int kTextFrameHeightPx = 400;

// The text page as 25 lines of 80 characters in UTF-8, each ending in a line feed; in a graphics
// mode the single line "graphics mode".
std::string TextDump(const Machine& machine);

}  // namespace pc
