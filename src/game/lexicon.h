// The lexicon and the word draw: every game rewinds the lexicon, reseeds the random generator and
// takes one entry as the secret word; the points line is redrawn from WordPoints.
#pragma once

void NewWord();
void ShowWordPoints();
