// The three graphic sequences: the intro at start-up (which also counts the lexicon), the reward
// animation after a solved word, and the closing rectangles.
#pragma once

void Intro();
void SolvedAnimation();
void ClosingFrames();
