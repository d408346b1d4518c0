// The parts the real-time loop and the tactics loop share.
#pragma once

#include <cstdint>

#include "rules/locale.h"

// Sight, the first full redraw, an empty hot-map cache; on a fresh start
// "Start", "UPDATE" along the board and the first restock, on a restore
// "Restore_Start" only.
void StartScenePlay(CampaignPtr Camp, bool Restoring);
// The purge of removed attributes and disposed parts: on the first pass
// (First) and then once the clock has passed PurgeTimer.
void ScenePeriodicPurge(CampaignPtr Camp, int32_t& PurgeTimer, bool& First);
// The full redraw when a script asked for one, else the clock panel.
void SceneRedraw(GameBoardPtr GB);
// The purges after play, "END" and its scripts, and the outcome.
int16_t FinishScenePlay(CampaignPtr Camp);
