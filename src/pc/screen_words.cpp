// The screen's words in reading order: the kept strings and labels still shown on a graphics
// screen, a text screen's cells, and the reading made of them.
#include "pc/screen_words.h"

#include "pc/machine.h"

namespace pc {

void LabelRegion(int x1, int y1, int x2, int y2, std::string_view words) {
  (void)x1, (void)y1, (void)x2, (void)y2, (void)words;
}

ScreenWords ReadScreenWords(const Machine& machine) {
  (void)machine;
  return {};
}

std::vector<std::string> ReadingLines(const ScreenWords& words) {
  (void)words;
  return {};
}

std::string ReadingText(const ScreenWords& words) {
  std::string text;
  for (const std::string& line : ReadingLines(words)) text += line + '\n';
  return text;
}

}  // namespace pc
