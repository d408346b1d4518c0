// Resolving one effect request against one target: the attack roll against
// the defences, whether it hit, the margin and the number of hits, the
// damage, the experience, the report, the secondary effects the attack
// attributes carry (overload, status effects), the scenery hit and a crash
// when the target can no longer move. Also the three other effects a script
// may ask for (a status effect, healing, an overload), the damage terrain
// takes, and the named martial-arts techniques of skilled characters.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/effects.h"
#include "rules/effects_checks.h"
#include "rules/locale.h"

// Points of roll per point of margin and the lowest target of a weak-spot
// roll. (The margin an attack with something that is not a weapon loses,
// NON_WEAPON_MOS_PENALTY, is the attack checks' constant.)
inline constexpr int16_t MOSMEASURE = 5;
inline constexpr int16_t CRITHITMINTAR = 25;

// The martial-arts moves.
inline constexpr int NUM_FUNKY_THINGS = 10;
inline constexpr int FT_HEROIC = 1;
inline constexpr int FT_ZEN = 2;
inline constexpr int FT_SNAKE = 10;
// Move m in 1..NUM_FUNKY_THINGS; another m costs 0 and adds nothing.
uint8_t FT_Cost(int m);
const char* FT_AA(int m);

// By the request's kind; a kind outside 0..3 does nothing.
void InvokeEffect(GameBoardPtr GB, const EffectRequest& EReq);
// Resolves an attack. The request is a copy: what happens to it stays here.
void ProcessAttackEffect(GameBoardPtr GB, EffectRequest AReq);
void ProcessStatusEffect(GameBoardPtr GB, const EffectRequest& EReq);
void ProcessHealingEffect(GameBoardPtr GB, const EffectRequest& EReq);
void ProcessOverloadEffect(GameBoardPtr GB, const EffectRequest& EReq);

// Wrecks the terrain of one square (it becomes its wreck, may smoke and
// burn). Nothing off the map.
void DestroyTerrain(GameBoardPtr GB, int X, int Y);
// A blow of class DC on the terrain of a square; Accident marks a stray
// shot. Nothing off the map.
void SceneryChewing(GameBoardPtr GB, int X, int Y, int DC, bool Accident, const std::string& ATAt);

// May turn a character's unarmed attack into a named technique.
void FunkyMartialArts(EffectRequest& AReq);

// The steps of the hit decision, each on its own so that its arithmetic
// can be checked without dice.
//
// Whether the attack hit. For an area attack the roll is raised to at
// least 1 and a better defence halves the damage class (with the defence)
// until the roll reaches it: it hits while any damage class is left. Any
// other attack hits only with a roll strictly above the defence.
bool AttackHits(bool Area, int16_t& AttackRoll, int16_t Defence, int16_t& FXDice);
// Hits of a burst of FXOption extra shots that beat the defence by H: one
// per point of H up to every shot; a burst of more than ten shots scores its
// share of them by H out of 10. A burst that hits scores at least once.
int16_t BurstHits(int FXOption, int H);
// A plain melee weapon or a limb turns margin above 6 into extra hits.
void MarginToHits(int16_t& MOS, int16_t& Hits);

// The overload unit of a mecha (NAG_CONDITION slot NAS_OVERLOAD).
int32_t MechaOverload(VrennPtr Mek);

// The definitions terrain damage leaves behind and the trigger it raises.
inline constexpr const char* STC_SMOKE = "SMOKE-1";
inline constexpr const char* STC_FIRE = "FIRE-1";
inline constexpr const char* TRIGGER_FIRE = "FIRE!";
