// Questions asked before anything is used as a weapon: is it ready, does
// the target lie in its arc and within its reach, must it be thrown, how
// long does it need to recharge, which skill does it use and what do the
// circumstances add to the attack roll. The targeting commands, the
// computer players and the attack resolution all ask the same questions
// here. Everything is a pure question of the trees and the board, except
// ClearAttack, which books one use (ammunition spent, recharge time set).
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// Attack-roll modifiers.
inline constexpr int16_t PENALTYPERSCALE = 4;
inline constexpr int16_t PENALTYPERDEPTH = 5;
inline constexpr int16_t STOPBONUS = 3;
inline constexpr int16_t RUNPENALTY = 3;
inline constexpr int16_t STOPPENALTY = 3;
inline constexpr int16_t IMMOBILEPENALTY = 15;
inline constexpr int16_t CLICKSPERPENALTY = 20;
inline constexpr int16_t UNDERWATERATTACKPENALTY = 3;
inline constexpr int16_t FLYINGPENALTY = 3;
inline constexpr int16_t HIGHGROUNDBONUS = 1;
inline constexpr int16_t SHORTRANGEBONUS = 2;
inline constexpr int16_t LONGRANGEPENALTY = 3;
inline constexpr int16_t HAS_MINIMUM_RANGE = 6;
inline constexpr int16_t NON_WEAPON_MOS_PENALTY = 2;

inline constexpr const char* SATT_USESKILL = "UseSkill";

// Carried loose by its master: an inventory item whose parent is the
// master itself (not inside a container, not mounted).
bool InGeneralInventory(VrennPtr Part);

// A grenade or a loose item is always thrown; anything else is thrown when
// the master can throw it and the square lies beyond the weapon's own reach.
bool MustBeThrown(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, int TX, int TY);

// False when a transformation of a module on the way up to the master
// locks the weapons mounted in it.
bool CheckTransformWeapon(VrennPtr Part);

// Can the part be used as a weapon now? User may be nil (throwing is then
// not considered). The three-argument form makes every check.
bool ReadyToFire(GameBoardPtr GB, VrennPtr User, VrennPtr Weapon, bool CheckForm, bool CheckAmmo,
                 bool CheckTime);
bool ReadyToFire(GameBoardPtr GB, VrennPtr User, VrennPtr Weapon);

// Firing arcs (ARC_F90, ARC_F180, ARC_360) from a square and a facing.
bool ArcCheck(int X0, int Y0, int D0, int X1, int Y1, int A);
bool ArcCheck(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, int X, int Y);
bool ArcCheck(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, VrennPtr Target);

// Within the weapon's reach or the master's throwing range.
bool RangeCheck(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, int X, int Y, int Z);
bool RangeCheck(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, VrennPtr Target);

// In arc, in reach and in sight.
bool RangeArcCheck(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, int X, int Y, int Z);
bool RangeArcCheck(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, VrennPtr Target);

// Seconds before the part can be used again after a use with AtOp extra
// shots. A recharge rating that adds up to less than 1 counts as 1.
int16_t RechargeTime(VrennPtr Attacker, int AtOp);

// Checks that Attacker can be used now and books one use: ammunition
// spent, recharge time set. Ammo returns the ammunition used (nil when
// none); AtOp is cut to the shots the magazine still holds. A negative
// AtOp counts as 0.
bool ClearAttack(GameBoardPtr GB, VrennPtr Attacker, VrennPtr& Ammo, int16_t& AtOp);

// The skill number the attacker is used with.
int16_t AttackSkillNeeded(VrennPtr Attacker);

// The sum of the situational modifiers to the attack roll of Attacker on
// the part Target, with AtOp extra shots and the attack attribute words.
int16_t CalcTotalModifiers(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, int AtOp,
                           const std::string& ATAt);
