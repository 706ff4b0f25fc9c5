// The music string player: notes, octaves, lengths, tempo, pauses and articulation on the PC
// speaker. Its four settings carry over from one string to the next for the whole run.
#pragma once

#include <string_view>

void InitMusic();
void PlayString(std::string_view music);
