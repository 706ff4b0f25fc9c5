// The window's picture: an SDL window that shows the emulated frame at 4:3, redrawn only when the
// screen (or a blink phase that shows on it) has changed since the last present. The frame is
// scaled by our own code (sharp by default) and only the output areas that changed are sent.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL_rect.h>

#include "hosts/common/frame.h"
#include "hosts/common/frame_scaler.h"
#include "hosts/common/steady_ns.h"
#include "hosts/window/window.h"
#include "hosts/window/window_overlay.h"
#include "hosts/window/window_title.h"
#include "pc/machine.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace pc {

// A monitor shows at most one frame per refresh; faster changes are shown together.
constexpr std::chrono::microseconds kMinPresentInterval{1'000'000 / 70};

class WindowDisplay {
 public:
  // Needs SDL's video initialised; nothing (and error set) when no window can be made.
  static std::unique_ptr<WindowDisplay> Open(const WindowOptions& options, std::string& error);
  ~WindowDisplay();

  // Shows the machine's screen as of now, unless the window already shows just that.
  void Refresh(const Machine& machine, SteadyClock::time_point now);
  // Whether a frame has been shown yet.
  bool HasPresented() const { return last_present_ != SteadyClock::time_point{}; }
  // When Refresh will next have something to show by itself (a blink, a deferred present).
  std::optional<SteadyClock::time_point> NextWake() const;
  // The window lost its picture (exposed, resized): the next Refresh draws again.
  void Invalidate() { invalid_ = true; }
  void ToggleFullscreen();
  bool Fullscreen() const;
  // Scales the picture with scaler from the next frame on.
  void SetScaler(Scaler scaler);
  Scaler CurrentScaler() const { return scaler_; }
  WindowTitle& Title() { return title_; }
  // Writes the emulated frame (blinking text and cursor lit, as headless screenshots) as
  // zirkopan-NNN.png in folder, in a new file of the first free number.
  bool SaveScreenshot(const Machine& machine, const std::string& folder, std::string& path,
                      std::string& error);

 private:
  // What was last presented, to tell whether the machine's screen has changed since.
  struct ShownState {
    VideoMode mode = VideoMode::kText80;
    uint8_t background = 0;
    uint8_t cga_palette = 0;
    uint16_t cursor_type = 0;
    uint8_t cursor_column = 0;
    uint8_t cursor_row = 0;
    std::array<uint8_t, 16> ega_palette{};
    bool blink_lit = true;
    bool cursor_lit = false;
    bool text_blinks = false;   // some cell has its blink bit
    bool cursor_shown = false;  // text mode with a visible cursor on the page
    std::vector<uint8_t> memory;
  };

  WindowDisplay(const WindowOptions& options, SDL_Window* window, SDL_Renderer* renderer);
  // What the window gets once it shows its first frame.
  void Furnish();
  // Takes up what the title newly says, and lets the overlay go when its time is up; a change
  // that shows means drawing anew.
  void RefreshOverlay(SteadyClock::time_point now);
  // The overlay for the picture as it is now fitted; nothing when none stands or in a window.
  const OverlayImage* Overlay();
  // The lines of the text page as the scaler asks for them, made from video memory as it was
  // shown; the two asked for last are kept.
  class TextLines {
   public:
    void Start(const Machine& machine, const ShownState& shown);
    const uint32_t* Line(int y);

   private:
    const Machine* machine_ = nullptr;
    bool blink_lit_ = true;
    bool cursor_lit_ = false;
    std::array<std::vector<uint32_t>, 2> lines_;
    std::array<int, 2> line_y_{-1, -1};
    int newest_ = 0;
  };

  ShownState StateOf(const Machine& machine, SteadyClock::time_point now) const;
  void Present(const Machine& machine, const std::vector<PixelRect>& changed);
  // The frame being shown: its size, and its lines for the scaler.
  int FrameWidthPx() const;
  int FrameHeightPx() const;
  FrameScaler::LineSource FrameLines();
  void PresentToSurface(const std::vector<PixelRect>& changed);
  void PresentWithRenderer(const std::vector<PixelRect>& changed);
  // Fits the picture to an output of that size; true when all of it must be drawn anew.
  bool FitTo(int output_width_px, int output_height_px);
  // The output areas that show what changed (all of the picture when whole).
  std::vector<Viewport> AreasToDraw(const std::vector<PixelRect>& changed, bool whole) const;

  Scaler scaler_;
  std::vector<uint32_t> icon_argb_;  // until the window has it
  int icon_size_px_;
  bool furnished_ = false;
  SDL_Window* window_;
  SDL_Renderer* renderer_;                  // nothing: drawing into the window's framebuffer
  SDL_Texture* texture_ = nullptr;          // the scaled picture, for the renderer
  SDL_Texture* overlay_texture_ = nullptr;  // the overlay, for the renderer, of overlay_image_
  SteadyClock::time_point blink_epoch_;
  std::optional<ShownState> shown_;
  Frame frame_;  // the graphics modes' frame; empty in text mode
  FrameCache frame_cache_;
  TextLines text_lines_;
  FrameScaler frame_scaler_;
  WindowTitle title_;
  std::string title_told_;    // what the title said when the overlay last took it up
  std::string overlay_text_;  // what stands on the picture in fullscreen; "" for nothing
  SteadyClock::time_point overlay_until_{};
  std::optional<OverlayImage> overlay_image_;  // overlay_text_ drawn for the current picture
  std::string overlay_image_text_;
  Viewport overlay_image_view_;
  SDL_Rect windowed_place_{0, 0, 640, 480};  // where the window goes back to from fullscreen
  SteadyClock::time_point last_present_{};
  bool invalid_ = true;
  bool deferred_ = false;
};

}  // namespace pc
