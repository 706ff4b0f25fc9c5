// The run's totals: a finished game adds its points, and the score boxes' texts follow.
#pragma once

// GamesPlayed += 1, TotalScore += WordPoints, AverageScore truncated toward zero, and the texts.
void CountGame();
// GamesText, ScoreText and AverageText from the totals, cut to their fields.
void FormatTotals();
