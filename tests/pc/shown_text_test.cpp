// Names as messages show them: every byte a terminal or a window manager could take for a command
// is escaped, and nothing a player's file name may hold in UTF-8 is.
#include "pc/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A sequence that is not valid UTF-8 is escaped byte by byte and reading resumes right after it:
// in E2 82 z the first two bytes become \xE2\x82 and the z stays.
TEST(ShownName, EscapesControlsAndBrokenUtf8AndKeepsTheRest) {
  struct Case {
    const char* what;
    std::string name;
    std::string shown;
  };
  // Some literals are split after \x9B because a hex escape takes in every hex digit that follows,
  // here the 2 of 2J. The NUL row passes its length, 4, since a plain C string would end at the
  // NUL.
  const Case cases[] = {
      {"plain", "data/engl.lex", "data/engl.lex"},
      {"spaces and punctuation", "my games/~x [1] \\ %s", "my games/~x [1] \\ %s"},
      {"UTF-8 of two, three and four bytes", "Bücher/数据/🎮", "Bücher/数据/🎮"},
      {"a title sequence", "/x/\x1B]0;PWNED\a", "/x/\\x1B]0;PWNED\\x07"},
      {"line ends and tabs", "a\nb\r\tc", "a\\x0Ab\\x0D\\x09c"},
      {"NUL and DEL", std::string("a\0b\x7F", 4), "a\\x00b\\x7F"},
      {"C1 control CSI in UTF-8",
       "a\xC2\x9B"
       "2J",
       "a\\xC2\\x9B2J"},
      {"the first character after the C1 controls", "\xC2\xA0", "\xC2\xA0"},
      {"a lone CSI byte",
       "a\x9B"
       "2J",
       "a\\x9B2J"},
      {"overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
      {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"cut short at the end", "ab\xE2\x82", "ab\\xE2\\x82"},
      {"cut short by a plain byte", "\xE2\x82z", "\\xE2\\x82z"},
      {"Latin-1, not UTF-8", "caf\xE9", "caf\\xE9"},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::ShownName(c.name), c.shown) << c.what;
}

// Unlike ShownName, which turns a line feed into \x0A, ShownMessage lets it through.
TEST(ShownName, AMessageKeepsItsLineEndsAndEscapesTheRestOfEachLine) {
  EXPECT_EQ(pc::ShownMessage("zirkopan: a\x1B[2J\nzirkopan: b\n"),
            "zirkopan: a\\x1B[2J\nzirkopan: b\n");
  EXPECT_EQ(pc::ShownMessage(""), "");
}

// C2 A0 is valid UTF-8 that ShownName keeps, yet ShownBytes escapes both bytes.
TEST(ShownName, BytesOfNoKnownEncodingShowOnlyPrintableAscii) {
  EXPECT_EQ(pc::ShownBytes("CAF\xC9 \xC2\xA0~\x1B"), "CAF\\xC9 \\xC2\\xA0~\\x1B");
}

}  // namespace
