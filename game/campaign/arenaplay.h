// Playing one scene: the board is built (or thawed from its frozen map),
// the player's side, its lancemates and the scene's stored contents are
// deployed, the play loop runs (real time, one pass per game second, or the
// turn-based rounds of the tactics loop), everything is taken off the board
// again and the map is frozen for the next visit. The number the scene's
// scripts left as the board's return code comes back to the caller.
#pragma once

#include <cstdint>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// Who decides for a model, and how the campaign is saved. The loops ask
// these for every decision, so a test or a benchmark can let the computer
// players steer the player's side as well. Unset entries take the game's
// own routines: the player's turn for team 1 and the computer players for
// everyone else.
struct ScenePlayerHooks {
  void (*PlayerInput)(VrennPtr Mek, CampaignPtr Camp) = nullptr;
  void (*ComputerInput)(VrennPtr Mek, GameBoardPtr GB) = nullptr;
  // Writes the campaign (no message when Verbose is false); true when the
  // file was written. Unset: the game's own save (PCSaveCampaign).
  bool (*SaveCampaign)(CampaignPtr Camp, VrennPtr PC, bool Verbose) = nullptr;
  // Announces a player-side unit's turn in the tactics loop. Unset: the
  // front-end's BeginTurn, which waits for the space bar.
  void (*BeginTurn)(GameBoardPtr GB, VrennPtr Mek) = nullptr;
};
extern ScenePlayerHooks Scene_Hooks;
void ResetScenePlayerHooks();

// The "AutoSave" attribute of the player's character.
inline constexpr const char* SATT_AUTOSAVE_LABEL = "AutoSave";

// Plays the scene with the given forces (a sibling list the caller owns;
// afterwards it holds what came back from the board). The result is the
// board's return code: the next scene, or 0 or less to end the campaign.
// Without a scene (a skirmish of team mode) the result is the outcome:
// 1 the player won, -1 the computer won, 0 a draw.
int16_t ScenePlayer(CampaignPtr Camp, VrennPtr Scene, VrennPtr& PCForces, bool Restoring);

// The real-time loop on the campaign's board.
int16_t CombatMain(CampaignPtr Camp, bool Restoring = false);
// The turn-based loop on the campaign's board (a scene is needed; without
// one the real-time loop runs).
int16_t TacticsMain(CampaignPtr Camp, bool Restoring = false);
// One unit's share of the current round. The round's own seconds are
// taken back at its end, so every unit lives through the same window; time
// a command spent itself (resting, a service, waiting an hour) stays spent
// and moves the round's window on with it, since its periodic events have
// already happened. A decision that leaves the unit's call time where it
// was still costs a second, so a turn always ends.
void TacticsTurn(CampaignPtr Camp, VrennPtr Mek, bool IsPlayerMek);
bool CanTakeTurn(VrennPtr Mek);

// The board of the scene with everything on it; nothing when the campaign
// already carries a board (a restored campaign).
void DeployJJang(CampaignPtr Camp, VrennPtr Scene, VrennPtr& PCForces);
// Teams of the forces and their pilots put into their mecha.
void PreparePCForces(int16_t Scale, VrennPtr& PCForces);
bool ShouldDeployLancemate(GameBoardPtr GB, VrennPtr Lancemate, VrennPtr Scene);
// Wounded lancemates rejoin only in towns.
bool NonRecoveryScene(GameBoardPtr GB);

// Whether play goes on: a scene ends when a script says so, or when the
// player's own team has nobody active left on the map (nothing else could
// end it); a skirmish also when either side has nobody active left.
bool KeepPlayingSC(GameBoardPtr GB);
// Every master whose movement step or decision is due gets it.
void CheckMeks(CampaignPtr Camp);
void GetMekInput(VrennPtr Mek, CampaignPtr Camp, bool ControlByPlayer);
bool Confused(VrennPtr Mek);
void UniversalVisionCheck(GameBoardPtr GB);
int16_t DecideCombatOutcome(GameBoardPtr GB);

// Frees the board's vrenns marked for disposal when a master is marked
// (its parts wait for the next attribute purge).
void PurgeBoardDisposals(GameBoardPtr GB);

// ---- clearing the board ----------------------------------------------------

// Empties the board's list; the player's side comes back as the result.
VrennPtr DelinkJJang(GameBoardPtr GB);
void PreparePCForDelink(GameBoardPtr GB);
void DoPillaging(GameBoardPtr GB);
void PutAwayVrenn(GameBoardPtr GB, VrennPtr M, VrennPtr& PCForces);
void PutAwayGlobal(GameBoardPtr GB, VrennPtr M);
bool IsGlobalVrenn(VrennPtr M);
bool ShouldDeleteDestroyed(GameBoardPtr GB, VrennPtr M);
