// The game's three tunes, each a fixed sequence of music strings.
#pragma once

void SolvedTune();
void VictoryTune();
void ClosingTune();
