// The kept strings and labels of the graphics screen and the test that they are still shown.
#include "pc/drawn_words.h"

namespace pc {

ScreenBox DrawnString::BoxOf(std::size_t index) const {
  (void)index;
  return {};
}

void DrawnWords::NoteText(const VideoBytes& video, int x_px, int y_px, int size, uint8_t color,
                          std::string_view text) {
  (void)video, (void)x_px, (void)y_px, (void)size, (void)color, (void)text;
}

void DrawnWords::NoteLabel(const VideoBytes& video, ScreenBox region, std::string_view words) {
  (void)video, (void)region, (void)words;
}

void DrawnWords::Clear() {
  strings_.clear();
}

bool DrawnWords::Shown(const VideoBytes& video, const DrawnString& string,
                       std::size_t index) const {
  (void)video, (void)string, (void)index;
  return false;
}

}  // namespace pc
