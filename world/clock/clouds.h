// Smoke clouds and fires: meta-terrain standing on the board that lives on
// its own. One step moves clouds at random and thins them, spreads fire to
// flammable neighbours, makes smoke, burns the terrain and puts fires out;
// clouds and fires also work their "EFFECT" on whatever stands in them. The
// real-time loop steps them every 30 s of game time, the tactics loop once
// for every full 30 s of a round.
#pragma once

#include "rules/locale.h"

// One step of every cloud and fire on the board. Clouds and fires it takes
// off the board are marked for disposal while the step runs and freed at
// its end, so call it where the loop may free vrenns, never from inside a
// walk over the board's list. New smoke and fire come from the stock
// designs STC_SMOKE and STC_FIRE; a missing design is logged once a step
// and nothing is made of it.
void BrownianMotion(GameBoardPtr GB);
