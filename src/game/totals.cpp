// The run's totals in 16-bit signed arithmetic, as the score boxes and the final screen show them.
#include "game/totals.h"

#include "game/state.h"
#include "pc/crt.h"

void FormatTotals() {
  GamesText = NumberText(GamesPlayed, 2, 2);
  ScoreText = NumberText(TotalScore, 5, 5);
  AverageText = NumberText(AverageScore, 3, 3);
}

void CountGame() {
  GamesPlayed = static_cast<int16_t>(GamesPlayed + 1);
  TotalScore = static_cast<int16_t>(TotalScore + WordPoints);
  // The count wraps only after 65535 games; a count of 0 then keeps the average it had.
  if (GamesPlayed != 0) AverageScore = static_cast<int16_t>(TotalScore / GamesPlayed);
  FormatTotals();
}
