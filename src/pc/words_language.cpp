// The words' language, kept in the machine beside the words themselves.
#include "pc/words_language.h"

#include <algorithm>

#include "pc/machine.h"

namespace pc {
namespace {

// Keeps a language tag in the machine once it passes a check of its shape; text that fails is
// dropped and the tag set earlier stands.
constexpr std::size_t kMaxTagChars = 35;

bool IsTag(std::string_view language) {
  auto tag_char = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  };
  // The empty test has to come first, since front() on an empty view is undefined.
  return !language.empty() && language.size() <= kMaxTagChars && language.front() != '-' &&
         std::all_of(language.begin(), language.end(), tag_char);
}

}  // namespace

void SetWordsLanguage(std::string_view language) {
  if (IsTag(language)) TheMachine().words_language = std::string(language);
}

const std::string& WordsLanguage(const Machine& machine) {
  return machine.words_language;
}

}  // namespace pc
