// The language the words on the screen are in, as the program says once it knows: a host that
// speaks them or shows them to a screen reader tells its voice or its page, so that Indonesian
// words are not read out with English sounds.
#pragma once

#include <string>
#include <string_view>

namespace pc {

struct Machine;

// The program's words are in language from now on: a BCP 47 tag such as "en" or "id" (letters,
// digits and dashes, at most 35 characters; anything else is not a tag and is ignored, as is an
// empty one). It draws nothing and takes no time; the power-on forgets it.
void SetWordsLanguage(std::string_view language);

// The tag last set since the power-on; "" while the program has said none.
const std::string& WordsLanguage(const Machine& machine);

}  // namespace pc
