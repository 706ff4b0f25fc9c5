// Word loss and the ends of the run: the loss banner and its count, the final score screen, the
// arrival and the out-of-fuel message.
#pragma once

void LoseWord();  // counts the lost game; ends the run after more than 65 games
[[noreturn]] void EndRun();
[[noreturn]] void Arrive();
void OutOfFuel();
