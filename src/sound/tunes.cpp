// The game's three tunes. Each hands its strings to the music string player in order and inherits
// whatever settings the strings before it left behind.
#include "sound/tunes.h"

#include <initializer_list>
#include <string_view>

#include "sound/music.h"

namespace {

void PlayStrings(std::initializer_list<std::string_view> strings) {
  for (std::string_view music : strings) PlayString(music);
}

}  // namespace

void SolvedTune() {
  PlayStrings({"mbl16t200", "bbb8", "bbb8bbo4e8f#8g#8o3bbb8bbb8", "bbo4g#8a8"});
}

void VictoryTune() {
  PlayStrings({"eff#gg#aa#bco4c#d#ed#f#d#ed#f#d#e", "d#f#d#ed#f#d#ed#f#d#ed#f#d#ed#f#d#e",
               "d#f#d#e8eo3eo4eo3eo4eo3eo4e8o3bo2bo3bo2bo3bo2bo3b8",
               "g#o2g#o3g#o2g#o3g#o2g#o3g8eo2eo3eo2eo3eo2eo3e8eee8"});
}

void ClosingTune() {
  PlayStrings({"o3e8o2b8o3e8o2b8o3g#8e8b8g#8o4e4", "p8eee8e8e8e8e4p8.", "ee4p8.o2ee2"});
}
