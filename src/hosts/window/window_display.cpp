// The window's picture. The frame is rebuilt and presented only when the screen memory, the mode,
// its colours, the cursor or a visible blink phase differ from what was last shown, and at most
// once per 70 Hz refresh, so an idle game costs next to nothing.
#include "hosts/window/window_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "hosts/common/output_file.h"
#include "hosts/common/png_file.h"
#include "hosts/window/window_fullscreen.h"

namespace pc {
namespace {

constexpr std::size_t kEgaPlaneBytes = 640 / 8 * 350;
constexpr std::size_t kVgaBytes = 320 * 200;

// The bytes of display memory the current mode shows, as one or more spans.
template <typename Visit>
void ForEachShownSpan(const Machine& machine, Visit visit) {
  switch (machine.mode) {
    case VideoMode::kText80:
      visit(machine.b800.data(), kTextPageBytes);
      break;
    case VideoMode::kCga320:
      visit(machine.b800.data(), kVideoBytes);
      break;
    case VideoMode::kVga320:
      visit(machine.vga_linear.data(), kVgaBytes);
      break;
    case VideoMode::kEga640:
      for (const auto& plane : machine.ega_planes) visit(plane.data(), kEgaPlaneBytes);
      break;
  }
}

bool PhaseLit(SteadyClock::time_point epoch, SteadyClock::time_point now,
              std::chrono::microseconds half_period) {
  return ((now - epoch) / half_period) % 2 == 0;
}

SteadyClock::time_point NextToggle(SteadyClock::time_point epoch, SteadyClock::time_point now,
                                   std::chrono::microseconds half_period) {
  return epoch + ((now - epoch) / half_period + 1) * half_period;
}

bool IsSoftware(const std::string& renderer) {
  return renderer.empty() || renderer == "software";
}

// An SDL renderer of that name, for players who want their GPU to scale.
SDL_Renderer* MakeRenderer(SDL_Window* window, const std::string& name, std::string& error) {
  std::string known;
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
    if (name == info.name) {
      SDL_Renderer* renderer = SDL_CreateRenderer(window, i, 0);
      if (renderer == nullptr) error = "zirkopan: renderer " + name + " failed: " + SDL_GetError();
      return renderer;
    }
    if (std::string(info.name) != "software") known += std::string(", ") + info.name;
  }
  error = "zirkopan: no renderer named " + name + " (there are: software" + known + ")";
  return nullptr;
}

// The window's size as a multiple of 320x240: asked for, or one that leaves room on the desktop;
// one larger than the screen is held to the largest that fits, with a note.
int WindowScale(int asked) {
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return asked > 0 ? asked : 2;
  if (asked <= 0) return DefaultScale(desktop.w, desktop.h);
  int largest = LargestScaleThatFits(desktop.w, desktop.h);
  if (asked <= largest) return asked;
  std::fprintf(stderr, "zirkopan: --scale %d is larger than the screen (%dx%d); using %d\n", asked,
               desktop.w, desktop.h, largest);
  return largest;
}

// The game's icon for the title bar and the task list, enlarged by whole numbers to about 64
// pixels so that a desktop that scales it down keeps the pixel art crisp.
void SetIcon(SDL_Window* window, const std::vector<uint32_t>& argb, int size_px) {
  if (size_px <= 0 || argb.size() != static_cast<std::size_t>(size_px) * size_px) return;
  const int factor = std::max(1, 64 / size_px);
  const int side = size_px * factor;
  std::vector<uint32_t> pixels(static_cast<std::size_t>(side) * side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      pixels[static_cast<std::size_t>(y) * side + x] =
          argb[static_cast<std::size_t>(y / factor) * size_px + x / factor];
    }
  }
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), side, side, 32, side * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;  // a window without its icon still plays
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// A row of the frame's 0x00RRGGBB pixels into the window's framebuffer, whose format SDL names.
// The framebuffer of a 24-bit X display holds the same four bytes a pixel, which are copied as
// they are; SDL converts any other (a conversion sets up a blit each call, too slow for every
// row of a whole frame).
void PutRow(const uint32_t* row, int width_px, uint32_t format, uint8_t* to) {
  if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
    std::memcpy(to, row, static_cast<std::size_t>(width_px) * 4);
    return;
  }
  SDL_ConvertPixels(width_px, 1, SDL_PIXELFORMAT_ARGB8888, row, width_px * 4, format, to,
                    width_px * 4);
}

}  // namespace

std::unique_ptr<WindowDisplay> WindowDisplay::Open(const WindowOptions& options,
                                                   std::string& error) {
  // By default the frame is scaled by our own code into the window's framebuffer, which SDL then
  // keeps in plain memory, not GL: quick to start, small, and cheap for the few changed rows.
  if (IsSoftware(options.renderer)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  int scale = WindowScale(options.scale);
  uint32_t flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_Window* window = SDL_CreateWindow("Zirkopan", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        320 * scale, 240 * scale, flags);
  if (window == nullptr) {
    error = std::string("zirkopan: cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* renderer = nullptr;
  if (IsSoftware(options.renderer)) {
    if (SDL_GetWindowSurface(window) == nullptr) {
      error = std::string("zirkopan: cannot draw in the window: ") + SDL_GetError();
      SDL_DestroyWindow(window);
      return nullptr;
    }
  } else {
    renderer = MakeRenderer(window, options.renderer, error);
    if (renderer == nullptr) {
      SDL_DestroyWindow(window);
      return nullptr;
    }
  }
  auto display = std::unique_ptr<WindowDisplay>(new WindowDisplay(options, window, renderer));
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    display->windowed_place_ = {(desktop.w - 320 * scale) / 2, (desktop.h - 240 * scale) / 2,
                                320 * scale, 240 * scale};
  }
  if (options.fullscreen) PlaceWithoutWindowManager(window, true, display->windowed_place_);
  return display;
}

WindowDisplay::WindowDisplay(const WindowOptions& options, SDL_Window* window,
                             SDL_Renderer* renderer)
    : scaler_(options.scaler),
      icon_argb_(options.icon_argb),
      icon_size_px_(options.icon_size_px),
      window_(window),
      renderer_(renderer),
      blink_epoch_(SteadyClock::now()),
      title_(window) {}

WindowDisplay::~WindowDisplay() {
  if (overlay_texture_ != nullptr) SDL_DestroyTexture(overlay_texture_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

WindowDisplay::ShownState WindowDisplay::StateOf(const Machine& machine,
                                                 SteadyClock::time_point now) const {
  ShownState state;
  state.mode = machine.mode;
  state.background = machine.background;
  state.cga_palette = machine.cga_palette;
  state.ega_palette = machine.ega_palette;
  if (machine.mode == VideoMode::kText80) {
    state.cursor_type = machine.cursor_type;
    state.cursor_column = machine.cursor_column;
    state.cursor_row = machine.cursor_row;
  }
  state.text_blinks = TextBlinks(machine);
  state.cursor_shown = CursorShown(machine);
  // A phase counts only where it shows, so that a still screen is never redrawn.
  state.blink_lit = !state.text_blinks || PhaseLit(blink_epoch_, now, kTextBlinkHalfPeriod);
  state.cursor_lit = state.cursor_shown && PhaseLit(blink_epoch_, now, kCursorBlinkHalfPeriod);
  return state;
}

bool WindowDisplay::Fullscreen() const {
  return SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void WindowDisplay::RefreshOverlay(SteadyClock::time_point now) {
  std::string told = title_.Told();
  bool changed = false;
  if (told != title_told_) {
    title_told_ = told;
    changed = overlay_text_ != told;
    overlay_text_ = told;
    overlay_until_ = now + kTitleNoteDuration;
  } else if (!overlay_text_.empty() && now >= overlay_until_) {
    overlay_text_.clear();
    changed = true;
  }
  if (changed && Fullscreen()) invalid_ = true;
}

const OverlayImage* WindowDisplay::Overlay() {
  if (overlay_text_.empty() || !Fullscreen()) return nullptr;
  const Viewport& view = frame_scaler_.View();
  if (!overlay_image_ || overlay_image_text_ != overlay_text_ || overlay_image_view_ != view) {
    overlay_image_ = DrawOverlay(overlay_text_, view);
    overlay_image_text_ = overlay_text_;
    overlay_image_view_ = view;
    if (overlay_texture_ != nullptr) SDL_DestroyTexture(overlay_texture_);
    overlay_texture_ = nullptr;
  }
  if (overlay_image_->pixels.empty()) return nullptr;
  return &*overlay_image_;
}

void WindowDisplay::Refresh(const Machine& machine, SteadyClock::time_point now) {
  title_.Refresh(now);
  RefreshOverlay(now);
  ShownState state = StateOf(machine, now);
  bool same = shown_.has_value();
  if (same) {
    const ShownState& old = *shown_;
    same = old.mode == state.mode && old.background == state.background &&
           old.cga_palette == state.cga_palette && old.ega_palette == state.ega_palette &&
           old.cursor_type == state.cursor_type && old.cursor_column == state.cursor_column &&
           old.cursor_row == state.cursor_row && old.blink_lit == state.blink_lit &&
           old.cursor_lit == state.cursor_lit;
    std::size_t offset = 0;
    ForEachShownSpan(machine, [&](const uint8_t* bytes, std::size_t size) {
      same = same && offset + size <= old.memory.size() &&
             std::memcmp(old.memory.data() + offset, bytes, size) == 0;
      offset += size;
    });
  }
  if (same && !invalid_) {
    deferred_ = false;  // what was held back has changed back
    return;
  }
  if (now < last_present_ + kMinPresentInterval) {
    deferred_ = true;
    return;
  }
  ForEachShownSpan(machine, [&](const uint8_t* bytes, std::size_t size) {
    state.memory.insert(state.memory.end(), bytes, bytes + size);
  });
  shown_ = std::move(state);
  deferred_ = false;
  std::vector<PixelRect> changed;
  if (machine.mode == VideoMode::kText80) {
    // The text page is scaled line by line as each is made: no frame of a megabyte, and nothing
    // drawn twice before the first picture.
    frame_ = Frame{};
    changed = TextChanges(machine, shown_->blink_lit, shown_->cursor_lit, frame_cache_);
  } else {
    changed = UpdateFrame(machine, shown_->blink_lit, shown_->cursor_lit, frame_, frame_cache_);
  }
  // Blinking a space, say, changes nothing on the screen.
  if (changed.empty() && !invalid_) return;
  Present(machine, changed);
  last_present_ = now;
  invalid_ = false;
  if (!furnished_) Furnish();
}

// The least size and the icon wait for the first frame: the size takes a round trip to the X
// server, and neither is seen before there is a picture.
void WindowDisplay::Furnish() {
  furnished_ = true;
  SDL_SetWindowMinimumSize(window_, 320, 240);
  SetIcon(window_, icon_argb_, icon_size_px_);
  icon_argb_ = {};
}

std::optional<SteadyClock::time_point> WindowDisplay::NextWake() const {
  std::optional<SteadyClock::time_point> wake;
  auto consider = [&wake](SteadyClock::time_point at) {
    if (!wake || at < *wake) wake = at;
  };
  SteadyClock::time_point now = SteadyClock::now();
  if (deferred_ || invalid_) consider(last_present_ + kMinPresentInterval);
  if (auto note_ends = title_.NextWake()) consider(*note_ends);
  if (!overlay_text_.empty()) consider(overlay_until_);
  if (shown_ && shown_->text_blinks) consider(NextToggle(blink_epoch_, now, kTextBlinkHalfPeriod));
  if (shown_ && shown_->cursor_shown) {
    consider(NextToggle(blink_epoch_, now, kCursorBlinkHalfPeriod));
  }
  return wake;
}

void WindowDisplay::Present(const Machine& machine, const std::vector<PixelRect>& changed) {
  text_lines_.Start(machine, *shown_);
  if (renderer_ != nullptr) {
    PresentWithRenderer(changed);
  } else {
    PresentToSurface(changed);
  }
}

int WindowDisplay::FrameWidthPx() const {
  return shown_ && shown_->mode == VideoMode::kText80 ? kTextFrameWidthPx : frame_.width_px;
}

int WindowDisplay::FrameHeightPx() const {
  return shown_ && shown_->mode == VideoMode::kText80 ? kTextFrameHeightPx : frame_.height_px;
}

FrameScaler::LineSource WindowDisplay::FrameLines() {
  if (shown_ && shown_->mode == VideoMode::kText80) {
    return [this](int y) { return text_lines_.Line(y); };
  }
  return [this](int y) {
    return &frame_.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame_.width_px)];
  };
}

void WindowDisplay::TextLines::Start(const Machine& machine, const ShownState& shown) {
  machine_ = &machine;
  blink_lit_ = shown.blink_lit;
  cursor_lit_ = shown.cursor_lit;
  line_y_ = {-1, -1};
}

const uint32_t* WindowDisplay::TextLines::Line(int y) {
  for (int slot = 0; slot < 2; ++slot) {
    if (line_y_[slot] == y) {
      newest_ = slot;
      return lines_[slot].data();
    }
  }
  // The line asked for before this one stays as it is: a scaled row mixes two.
  newest_ = 1 - newest_;
  lines_[newest_].resize(kTextFrameWidthPx);
  RenderTextLine(*machine_, blink_lit_, cursor_lit_, y, lines_[newest_].data());
  line_y_[newest_] = y;
  return lines_[newest_].data();
}

bool WindowDisplay::FitTo(int output_width_px, int output_height_px) {
  Viewport view =
      FitPicture(output_width_px, output_height_px, FrameWidthPx(), FrameHeightPx(), scaler_);
  return frame_scaler_.Fit(view, FrameWidthPx(), FrameHeightPx(), scaler_);
}

std::vector<Viewport> WindowDisplay::AreasToDraw(const std::vector<PixelRect>& changed,
                                                 bool whole) const {
  if (whole) return {frame_scaler_.View()};
  std::vector<Viewport> areas;
  for (const PixelRect& rect : changed) {
    Viewport area = frame_scaler_.AreaOf(rect);
    if (area.width_px > 0 && area.height_px > 0) areas.push_back(area);
  }
  return areas;
}

// Scales the changed parts of the frame into the window's framebuffer and sends only those parts
// to the display: a blinking cursor costs a few hundred pixels. The framebuffer is as large as
// what the window really shows, fullscreen or not, so the picture is laid out from its size.
void WindowDisplay::PresentToSurface(const std::vector<PixelRect>& changed) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  bool whole = FitTo(surface->w, surface->h) || invalid_;
  std::vector<Viewport> areas = AreasToDraw(changed, whole);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  for (const Viewport& area : areas) {
    std::size_t left_bytes = static_cast<std::size_t>(area.x_px) * surface->format->BytesPerPixel;
    frame_scaler_.Scale(FrameLines(), area, [&](int y_px, const uint32_t* row) {
      PutRow(row, area.width_px, surface->format->format,
             pixels + static_cast<std::size_t>(y_px) * surface->pitch + left_bytes);
    });
  }
  // The overlay goes over whatever was drawn beneath it, and is sent with it.
  const OverlayImage* overlay = Overlay();
  if (overlay != nullptr) {
    const Viewport& place = overlay->place;
    areas.push_back(place);
    for (int row = 0; row < place.height_px; ++row) {
      PutRow(overlay->pixels.data() + static_cast<std::size_t>(row) * place.width_px,
             place.width_px, surface->format->format,
             pixels + static_cast<std::size_t>(place.y_px + row) * surface->pitch +
                 static_cast<std::size_t>(place.x_px) * surface->format->BytesPerPixel);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  std::vector<SDL_Rect> sent;
  for (const Viewport& area : areas) {
    sent.push_back({area.x_px, area.y_px, area.width_px, area.height_px});
  }
  if (!sent.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size()));
  }
}

// The renderer gets the picture already scaled, in a texture of the picture's size on the output
// (SDL's real output size, which fullscreen may make other than the window asked for).
void WindowDisplay::PresentWithRenderer(const std::vector<PixelRect>& changed) {
  int output_width_px = 0;
  int output_height_px = 0;
  if (SDL_GetRendererOutputSize(renderer_, &output_width_px, &output_height_px) != 0) return;
  bool whole = FitTo(output_width_px, output_height_px) || texture_ == nullptr;
  const Viewport& view = frame_scaler_.View();
  if (view.width_px <= 0 || view.height_px <= 0) return;
  if (whole) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 view.width_px, view.height_px);
    if (texture_ == nullptr) return;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  }
  for (const Viewport& area : AreasToDraw(changed, whole)) {
    frame_scaler_.Scale(FrameLines(), area, [&](int y_px, const uint32_t* row) {
      SDL_Rect line{area.x_px - view.x_px, y_px - view.y_px, area.width_px, 1};
      SDL_UpdateTexture(texture_, &line, row, area.width_px * 4);
    });
  }
  SDL_Rect target{view.x_px, view.y_px, view.width_px, view.height_px};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  if (const OverlayImage* overlay = Overlay()) {
    const Viewport& place = overlay->place;
    if (overlay_texture_ == nullptr) {
      overlay_texture_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                            place.width_px, place.height_px);
      if (overlay_texture_ != nullptr) {
        SDL_SetTextureBlendMode(overlay_texture_, SDL_BLENDMODE_NONE);
        SDL_UpdateTexture(overlay_texture_, nullptr, overlay->pixels.data(), place.width_px * 4);
      }
    }
    SDL_Rect box{place.x_px, place.y_px, place.width_px, place.height_px};
    if (overlay_texture_ != nullptr) SDL_RenderCopy(renderer_, overlay_texture_, nullptr, &box);
  }
  SDL_RenderPresent(renderer_);
}

void WindowDisplay::SetScaler(Scaler scaler) {
  scaler_ = scaler;
  invalid_ = true;
}

void WindowDisplay::ToggleFullscreen() {
  bool fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (!fullscreen) {
    SDL_GetWindowPosition(window_, &windowed_place_.x, &windowed_place_.y);
    SDL_GetWindowSize(window_, &windowed_place_.w, &windowed_place_.h);
  }
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  PlaceWithoutWindowManager(window_, !fullscreen, windowed_place_);
  invalid_ = true;
}

// Each file is created exclusively: a name that exists, a dangling symbolic link included, is
// skipped, never written through or over; a write that fails leaves nothing behind. The folder is
// made when it is missing.
bool WindowDisplay::SaveScreenshot(const Machine& machine, const std::string& folder,
                                   std::string& path, std::string& error) {
  std::optional<std::string> png = EncodePng(RenderFrame(machine, true, true), error);
  if (!png) return false;
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) {
    error = "cannot make the folder " + folder + ": " + made.message();
    return false;
  }
  constexpr int kMostScreenshots = 99999;
  for (int number = 1; number <= kMostScreenshots; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "zirkopan-%03d.png", number);
    const std::string candidate = folder == "." ? name : folder + "/" + name;
    switch (CreateNewFile(candidate, *png, error)) {
      case NewFileResult::kWritten:
        path = candidate;
        return true;
      case NewFileResult::kExists:
        continue;
      case NewFileResult::kFailed:
        return false;
    }
  }
  error = "zirkopan-001.png to zirkopan-" + std::to_string(kMostScreenshots) +
          ".png all exist in " + folder;
  return false;
}

}  // namespace pc
