// Damage state: how many hit points and armour points a part has left,
// whether it (and everything it hangs in) still works, the combat ratings
// of mecha that follow from their working parts, the damage class a weapon
// hits with, which ammunition feeds it and what its attack attributes say.
// Also the damage dice and range scaling. The state itself lives only in
// the NAG_DAMAGE attributes of each vrenn, so it is saved with the tree.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"

// NAG_DAMAGE slots.
inline constexpr int16_t NAS_STRUCDAMAGE = 0;
inline constexpr int16_t NAS_ARMORDAMAGE = 1;
inline constexpr int16_t NAS_OUTOFACTION = 2;
inline constexpr int16_t NAS_RESURRECTIONS = 3;

inline constexpr int16_t MVSENSORPENALTY = 1;
inline constexpr int16_t MVGYROPENALTY = 6;
inline constexpr int16_t TRSENSORPENALTY = 5;

// Results of the last damage application, read right after the call
// (with the destroyed and exploding part lists of the action unit).
extern bool Damage_EjectRoll;
extern bool Damage_EjectOK;
extern bool Damage_PilotDied;
extern int32_t Damage_DamageDone;
extern int32_t Damage_Overkill;
extern int16_t Damage_Iterations;
extern bool Damage_AmmoExplosion;

// The one reset of those results: every value back to none and both part
// lists emptied. A damage application starts with it.
void ClearDamageResults();

// The message list of "GameData\damage.txt", read at unit start; the
// description texts take their words from it.
extern SAttPtr Damage_Strings;

// Damage state.
int32_t VrennCurrentDamage(VrennPtr Part);
int16_t VrennCurrentArmor(VrennPtr Part);
int16_t PercentDamaged(VrennPtr Master);
bool NotDestroyed(VrennPtr Part, bool CheckEngine);
bool NotDestroyed(VrennPtr Part);
bool Destroyed(VrennPtr Part);
bool PartActive(VrennPtr Part);

// Dice and scale. RollDamage is computed wide and saturates at 32767, so a
// huge damage class at a large scale never wraps into negative damage.
int16_t RollDamage(int DC, int Scale);
int16_t ScaleRange(int Rng, int Scale);

// Working parts in a tree. The subtree of a part that does not work is
// never entered.
int16_t NumActiveVrenns(VrennPtr List);
VrennPtr FindActiveVrenn(VrennPtr List, int N);
int16_t CountActiveParts(VrennPtr Master, int G, int S);
int16_t CountActivePoints(VrennPtr Master, int G, int S);
int16_t CountTotalParts(VrennPtr Master, int G, int S);
VrennPtr SeekActiveIntrinsic(VrennPtr Master, int G, int S, bool Enable_CockpitBarrier);
VrennPtr SeekActiveIntrinsic(VrennPtr Master, int G, int S);
VrennPtr SeekNDPart(VrennPtr Master, int G, int S);

// Ratings.
int32_t OverloadCapacity(VrennPtr Mek);
int16_t MechaManeuver(VrennPtr Mek);
int16_t MechaTargeting(VrennPtr Mek);
int16_t MechaSensorRating(VrennPtr Mek);
int16_t MechaStealthRating(VrennPtr Mek);
int16_t PCommRating(VrennPtr Master);

// Weapons and ammunition.
int16_t WeaponDC(VrennPtr Attacker, int AtOp);
VrennPtr LocateGoodAmmo(VrennPtr Weapon);
VrennPtr SearchGoodAmmo(VrennPtr Mek, VrennPtr Weapon);
int32_t AmmoRemaining(VrennPtr Weapon);
std::string WeaponAttackAttributes(VrennPtr Attacker);
bool HasAttackAttribute(const std::string& ATAT, int N);
int16_t HasAttackAttributeNum(const std::string& ATAT, int N);
bool HasAreaEffect(const std::string& ATAT);
bool HasAreaEffect(VrennPtr Attacker);
bool NonDamagingAttack(const std::string& ATAT);
bool NoCalledShots(const std::string& ATAT, int AtOp);

// Permanent injuries: a character knocked out and revived too often keeps
// one of five lasting injuries (status effects of value -1); cyberware in
// the matching body slot ("CYBERSLOT", compared in upper case) takes its
// place. Both tables are indexed 1..NUM_PERM_INJURIES; an index outside
// gives 0 and an empty slot name.
inline constexpr int NUM_PERM_INJURIES = 5;
int16_t PERM_INJURY_LIST(int i);
const char* PERM_INJURY_SLOT(int i);
// One injury chosen at random; the cyberware of that slot is removed. An
// injury the character already has stays as it is.
void ApplyPerminantInjury(VrennPtr PC);
// Cyberware installed in a slot clears the injury of that slot.
void ApplyCyberware(VrennPtr PC, VrennPtr Cyber);

void InitDamage();
void DoneDamage();
