// The words' language as the program names it: a tag goes to the hosts as it was given, which
// say it to a voice on a line of its own, so nothing but a tag is taken; the power-on forgets it.
#include <gtest/gtest.h>

#include <string>

#include "pc/machine.h"
#include "pc/words_language.h"
#include "support/test_support.h"

namespace {

using WordsLanguageTest = test::MachineTest;

TEST_F(WordsLanguageTest, OnlyATagIsTakenAndTheLastOneCounts) {
  struct Case {
    std::string given;
    std::string kept;  // after "id" was named
  } cases[] = {
      {"en", "en"},
      {"pt-BR", "pt-BR"},
      {"", "id"},
      {"en\r\nQUIT", "id"},  // a second line to the voice
      {"en US", "id"},
      {"-en", "id"},
      {std::string(35, 'a'), std::string(35, 'a')},
      {std::string(36, 'a'), "id"},
      {"ind\xC3\xB3", "id"},
  };
  for (const Case& c : cases) {
    pc::SetWordsLanguage("id");
    pc::SetWordsLanguage(c.given);
    EXPECT_EQ(pc::WordsLanguage(pc_.machine()), c.kept) << "given " << c.given;
  }
}

TEST_F(WordsLanguageTest, NoneUntilNamedAndNoneAfterThePowerOn) {
  EXPECT_EQ(pc::WordsLanguage(pc_.machine()), "");
  pc::SetWordsLanguage("id");
  pc::PowerOn(&pc_.host());
  EXPECT_EQ(pc::WordsLanguage(pc_.machine()), "");
}

}  // namespace
