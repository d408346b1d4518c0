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

// RangeArcCheck of one master asked again and again while nothing it reads
// changes: over the models of the board for one weapon, over the weapons
// for one target. The master's place and facing are read once, its height
// when a shot first needs it; the reach and arc of the last weapon asked
// about are kept, and the place, height and cover of the last target. The
// answers are RangeArcCheck's. Forget() when something they depend on may
// have changed (a reload changes what a mecha carries, and so how it
// moves and how high it stands).
class RangeArcChecker {
public:
  RangeArcChecker(GameBoardPtr GB, VrennPtr Master);
  // RangeArcCheck(GB, Master, Weapon, Target).
  bool Check(VrennPtr Weapon, VrennPtr Target);
  // RangeArcCheck(GB, Master, Weapon, X, Y, Z).
  bool Check(VrennPtr Weapon, int X, int Y, int Z);
  // Whether the square lies within the weapon's reach or its throw from
  // where the master stands, whatever the arc and the sight: RangeCheck's
  // answer for a live master and weapon, false otherwise.
  bool WithinReach(VrennPtr Weapon, int X, int Y);
  // Range(GB, Target, Master): for the last target checked, with the
  // heights its check read.
  int16_t Distance(VrennPtr Target);
  void Forget();

private:
  bool TargetAnswer(VrennPtr Weapon, VrennPtr Target);
  bool SquareAnswer(VrennPtr Weapon, int X, int Y, int Z);
  bool InArcAndReach(VrennPtr Weapon, int X, int Y);
  bool InReach(VrennPtr Weapon, int X, int Y);
  void ReadWeapon(VrennPtr Weapon);
  int16_t MasterAltitude();
  int16_t TargetAltitude();
  int16_t DistanceAnswer(VrennPtr Target);

  GameBoardPtr gb_;
  VrennPtr master_;
  bool live_;  // a master that is not live fails every check
  int32_t x_ = 0, y_ = 0;
  int16_t facing_ = 0;
  bool altRead_ = false;
  int16_t alt_ = 0;
  // The last weapon asked about.
  VrennPtr weapon_ = nullptr;
  int16_t reach_ = 0, arc_ = 0;
  bool thrownRead_ = false;
  int16_t thrown_ = 0;
  // The root of the last target asked about.
  VrennPtr target_ = nullptr;
  int32_t tx_ = 0, ty_ = 0;
  bool tzRead_ = false, coverRead_ = false;
  int16_t tz_ = 0, cover_ = 0;
};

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

// What the attack-roll modifiers read of the attacker's root and of the
// target whatever the weapon: how both move, the cover between them, their
// heights and the distance, whether the attacker is spent. For a choice
// between the weapons of one attacker against one target while nothing
// moves: each is read when a weapon first needs it and kept. Start afresh
// when something they depend on may have changed (a reload changes what a
// mecha carries, and so how it moves and how high it stands).
class AttackSituation {
public:
  AttackSituation(GameBoardPtr GB, VrennPtr AttackerRoot, VrennPtr Target);

private:
  friend int16_t CalcTotalModifiers(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, int AtOp,
                                    const std::string& ATAt, AttackSituation& Known);
  friend struct AttackSituationReader;

  GameBoardPtr gb_;
  VrennPtr am_, target_, tm_;
  bool motionRead_ = false;
  int64_t motion_ = 0;
  bool boardRead_ = false;
  bool onMap_ = false;
  int16_t altA_ = 0, altT_ = 0, range_ = 0;
  bool coverRead_ = false;
  int16_t cover_ = 0;
  bool tiredRead_ = false, tired_ = false;
  bool drainedRead_ = false, drained_ = false;
};

// CalcTotalModifiers with what Known has read of the attacker's root and
// the target; a situation of another attacker, target or board is not
// used (the modifiers are read afresh).
int16_t CalcTotalModifiers(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, int AtOp,
                           const std::string& ATAt, AttackSituation& Known);
