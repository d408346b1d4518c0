// The computer players: one decision for every model the player does not
// steer (enemies, allies, monsters and the player's own lancemates) each
// time its action time comes up. A decision ends in one action set up
// through the rules (a move, a turn, a wait) or an attack through the
// attack front end, perhaps after a change of move mode, form or mounted
// parts, always through the same routines the player's commands use, so a
// computer player keeps the player's rules and delays.
//
// What a model is doing lives in its own numeric attributes (standing
// order and its argument, recharge times, a lancemate's task), so it
// survives saving; the only state of the unit is the hot-map cache.
//
// Every routine does nothing (false, nil) for a nil or disposed model.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// A pilot's own preferred distance band on the hot maps (NAG_PERSONAL).
inline constexpr int16_t NAS_OPTMAX = 6;
inline constexpr int16_t NAS_OPTMIN = 7;

// A lancemate's tasks (NAS_CONTINUOUSORDERS); -n repairs with skill n.
inline constexpr int32_t CORD_FLIRT = 1;
inline constexpr int32_t CORD_CHAT = 2;

// ---------------------------------------------------------------------------
// Turn and orders.

void GetAIInput(VrennPtr Mek, GameBoardPtr GB);
void ConfusedInput(VrennPtr Mek, GameBoardPtr GB);
// The model takes its team's default order (seek and destroy without a team).
void SetNewOrders(GameBoardPtr GB, VrennPtr Mek);
bool ShouldEject(VrennPtr Mek, GameBoardPtr GB);
// The pilots leave the mecha, each onto a free square beside the wreck.
void AI_Eject(VrennPtr Mek, GameBoardPtr GB);

void Seek_And_Destroy(VrennPtr Mek, GameBoardPtr GB);
void GoTo_Spot(VrennPtr Mek, GameBoardPtr GB);
void GoTo_Edge(VrennPtr Mek, GameBoardPtr GB);
void Passive(VrennPtr Mek, GameBoardPtr GB);
void RunAway(VrennPtr Mek, GameBoardPtr GB);
void Follow(VrennPtr Mek, GameBoardPtr GB);

// The distance band (values of the seek field) a model keeps from its
// enemies: its pilot's own preference when it has one, else one worked out
// from the reach and punch of its ready weapons; (0, 0) without either.
struct AIBand {
  int16_t Max = 0, Min = 0;
};
AIBand OptimumBand(GameBoardPtr GB, VrennPtr Mek);

// Some enemy on the board is within the range of the model's longest
// reaching weapon, active and seen.
bool CheckToFire(GameBoardPtr GB, VrennPtr Mek);

// ---------------------------------------------------------------------------
// Goal-directed movement on a hot-map slot.

bool XMoveTowardsGoal(GameBoardPtr GB, VrennPtr Mek, int HM, int16_t OptMax, int16_t OptMin);
void MoveTowardsGoal(GameBoardPtr GB, VrennPtr Mek, int HM);
void FleeFromGoal(GameBoardPtr GB, VrennPtr Mek, int HM);
void Wander(VrennPtr Mek, GameBoardPtr GB);
void MillAround(GameBoardPtr GB, VrennPtr Mek);
bool DoorPresent(GameBoardPtr GB, int X, int Y);
// One step towards (GX, GY); false when already there, when the goal next
// to the model is blocked, or when it lies more than 1,000 cost units away.
bool Move_Model_Towards_Spot(VrennPtr Mek, GameBoardPtr GB, int GX, int GY);
// The cost beyond which a spot counts as out of reach.
inline constexpr int16_t AI_UNREACHABLE_COST = 1000;

// ---------------------------------------------------------------------------
// Attack choice.

void AttackTargetOfOppurtunity(GameBoardPtr GB, VrennPtr Mek);
VrennPtr SelectBestWeapon(GameBoardPtr GB, VrennPtr Mek, VrennPtr Target);
void AIAttacker(GameBoardPtr GB, VrennPtr Mek, VrennPtr Weapon, VrennPtr Target);
// The aim of one attack: the target or the part of it aimed at, and the
// attack option (a burst, a missile salvo). Draws the dice of the choice.
struct AIAttackPlan {
  VrennPtr Target = nullptr;
  int AtOp = 0;
};
AIAttackPlan PlanAIAttack(GameBoardPtr GB, VrennPtr Mek, VrennPtr Weapon, VrennPtr Target);
// The part a called shot with Weapon aims at; nil to hit Target as a whole.
VrennPtr CalledShotPart(VrennPtr Weapon, VrennPtr Target);
// How well Weapon would do against Target; higher is better.
int64_t WeaponGoodness(GameBoardPtr GB, VrennPtr Weapon, VrennPtr Target);

// ---------------------------------------------------------------------------
// Move mode, form and part separation.

void SelectMoveMode(VrennPtr Mek, GameBoardPtr GB);
void SelectFastestFormMode(VrennPtr Mek, GameBoardPtr GB);
void SelectHeavyFormMode(VrennPtr Mek, GameBoardPtr GB);
void SelectPurgePartsMode(VrennPtr Mek, GameBoardPtr GB);
// Percent chance, by mecha form code 0..8, that a form is taken for fighting.
int16_t FormVolume(int Form);
// Whether the mecha may lose this part (and nothing it holds matters).
bool PartIsExpendable(VrennPtr Part);

// ---------------------------------------------------------------------------
// Lancemates.

void LancemateUsefulAction(VrennPtr Mek, GameBoardPtr GB);
void AIRepair(GameBoardPtr GB, VrennPtr NPC, VrennPtr Target, VrennPtr RepairFuel, int Skill);
VrennPtr SelectRepairTarget(GameBoardPtr GB, VrennPtr Mek, int Skill);
VrennPtr SelectSocialTarget(GameBoardPtr GB, VrennPtr NPC, bool MustBeSexy);
void NPC_Flirtation(GameBoardPtr GB, VrennPtr NPC, VrennPtr Target);
void NPC_Chatting(GameBoardPtr GB, VrennPtr NPC, VrennPtr Target);
inline constexpr int NUM_AI_REPAIR = 5;
// Repair skill i in 1..NUM_AI_REPAIR, in the order they are tried; 0 otherwise.
int AI_Repair_List(int i);

// ---------------------------------------------------------------------------
// Combat taunts.

void NPC_CombatTaunt(GameBoardPtr GB, VrennPtr NPC, const std::string& Msg_Label);
// The standard lines of "GameData\taunts.txt"; loaded at start-up.
SAttPtr NPC_Chatter_Standard();
void InitAIPlayer();
void DoneAIPlayer();
