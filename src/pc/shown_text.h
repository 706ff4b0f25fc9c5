// Names and texts as the program's messages show them: a control character, and a byte that
// belongs to no UTF-8 character, as \xHH, so that a file name printed on a terminal or put in a
// title bar can never move the cursor, retitle the terminal or forge a line of its own.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// A name (a path, an option's value) as it is shown: printable UTF-8 as it stands; the C0 and
// C1 controls, DEL and every byte of no valid UTF-8 character as \xHH.
std::string ShownName(std::string_view name);

// A message of one or more lines, as ShownName shows each line; the line ends stay.
std::string ShownMessage(std::string_view message);

// Text of 8-bit characters in no known encoding (a lexicon's entries, in code page 437): all but
// printable ASCII as \xHH.
std::string ShownBytes(std::string_view bytes);

}  // namespace pc
