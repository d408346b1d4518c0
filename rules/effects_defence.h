// Defences: once an attack roll is made, the target tries every defence
// the attack allows and it can muster (dodge, electronic countermeasures,
// shield, interception, parry, resistance, and the two talent moves) in a
// fixed order, stopping at the first roll that equals or beats the attack
// roll. The kind of defence that worked is left in ATTACK_Dodge,
// ATTACK_Parry and ATTACK_Resist for the report. Shields, parrying and
// intercepting weapons are spent for a while; a blocked or parried weapon
// may be damaged, energy shields and blades burn what strikes them.
#pragma once

#include <cstdint>

#include "core/model/vrenns.h"
#include "rules/effects.h"
#include "rules/locale.h"

// Added to the skill value of a parry.
inline constexpr int16_t PARRY_BONUS = 3;
// Seconds a shield that was used cannot block again.
inline constexpr int32_t SHIELD_RECHARGE_TIME = 20;
// The defence roll of an attack that cannot harm its target at all.
inline constexpr int16_t UNBEATABLE_DEFENSE = 256;

// The best defence roll against the attack roll SkRoll; 0 for a nil or
// disposed target. Attacker (the attacking part) may be nil: a scripted
// effect.
int16_t AttemptDefenses(GameBoardPtr GB, VrennPtr TMaster, VrennPtr Attacker, int SkRoll, const AttackFlags& AF);

// The single defences. Each returns its roll, or 0 (and DefVrenn nil) when
// the target is nil or disposed or has no suitable part; each sets
// ATTACK_DefSkillRank and gives the defender a point of experience in the
// skill used.
int16_t AttemptShieldBlock(GameBoardPtr GB, VrennPtr TMaster, VrennPtr Attacker, int SkRoll, VrennPtr& DefVrenn);
int16_t AttemptParry(GameBoardPtr GB, VrennPtr TMaster, VrennPtr Attacker, int SkRoll, VrennPtr& DefVrenn);
int16_t AttemptIntercept(GameBoardPtr GB, VrennPtr TMaster, VrennPtr Attacker, int SkRoll, VrennPtr& DefVrenn);
int16_t AttemptEWBlock(GameBoardPtr GB, VrennPtr TMaster, VrennPtr Attacker, int SkRoll, VrennPtr& DefVrenn);
int16_t AttemptResist(GameBoardPtr GB, VrennPtr TMaster);
