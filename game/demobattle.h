// A small battle board to look at until scenes are played: the tactical
// map with units of every side, one unit's information panel and the clock.
#pragma once

#include "rules/locale.h"

// Builds the board (the caller disposes it with DisposeMap).
GameBoardPtr MakeDemoBattleBoard();
// Shows the board and a panel, waits for a key, then clears the screen.
void ShowDemoBattle();
