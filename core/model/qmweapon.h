// Weapons, ammunition and weapon add-ons, and the tables the attack rules
// share: attack attributes and status effects.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"

constexpr int GS_MELEE = 0;
constexpr int GS_EMELEE = 1;
constexpr int GS_BALLISTIC = 2;
constexpr int GS_BEAMGUN = 3;
constexpr int GS_MISSILE = 4;
constexpr int GS_GRENADE = 5;

constexpr int STAT_RANGE = 1;
constexpr int STAT_ACCURACY = 2;
constexpr int STAT_RECHARGE = 3;
constexpr int STAT_BURSTVALUE = 4;
constexpr int STAT_GRENADESKILL = 5;
constexpr int STAT_AMMOPRESENT = 7;
constexpr int STAT_MAGAZINE = 8;

// Weapon modifier slots (NAG_WEAPONMODIFIER).
constexpr int NAS_AMMOSPENT = 0;
constexpr int NAS_RECHARGE = 1;
constexpr int NAS_SAFETYSWITCH = 2;

constexpr int GS_GENERAL_AO = 0;
constexpr int GS_GUN_AO = 1;
constexpr int GS_HEAVY_AO = 2;
constexpr int GS_MELEE_AO = 3;

inline constexpr const char* SATT_CALIBER = "CALIBER";
inline constexpr const char* SATT_CALIBERORG = "CALIBER_ORG";

constexpr int ARC_F90 = 0;
constexpr int ARC_F180 = 1;
constexpr int ARC_360 = 2;

constexpr int ZOADMGBONUS = 2;
constexpr int MAX_BLAST_RATING = 16;

// Weapon type 0..4; another type reads as the range repair would clamp it.
const char* DEFAULTWEAPONNAME(int type);

// Attack attributes.
constexpr int NUM_ATTACK_ATTRIBUTES = 22;
constexpr int AA_SWARMATTACK = 1;
constexpr int AA_BLASTATTACK = 2;
constexpr int AA_LINEATTACK = 3;
constexpr int AA_SCATTER = 4;
constexpr int AA_EXTENDED = 5;
constexpr int AA_HYPER = 6;
constexpr int AA_ARMORPIERCING = 7;
constexpr int AA_MYSTERY = 8;
constexpr int AA_THROWN = 9;
constexpr int AA_RETURNING = 10;
constexpr int AA_ARMORIGNORE = 11;
constexpr int AA_INTERCEPT = 12;
constexpr int AA_OVERLOAD = 13;
constexpr int AA_BRUTAL = 14;
constexpr int AA_FLAIL = 15;
constexpr int AA_ANTIAIR = 16;
constexpr int AA_SMOKE = 17;
constexpr int AA_GAS = 18;
constexpr int AA_DRONE = 19;
constexpr int AA_NOMETAL = 20;
constexpr int AA_STRAIN = 21;
constexpr int AA_COMPLEX = 22;
const char* AA_NAME(int n);        // "" outside 1..22
std::int16_t AA_COST(int n);       // 10 (no change) outside 1..22
std::uint8_t BLASTMODCOST(int r);  // radius clamped to 1..16

// Status effects (NAG_STATUSEFFECT slot n).
constexpr int NUM_STATUS_FX = 25;
constexpr int NAS_STONED = 4;
constexpr int NAS_HAYWIRE = 5;
constexpr int NAS_DEPRESSION = 8;
constexpr int NAS_REJECTION = 9;
constexpr int NAS_ANEMIA = 11;
constexpr int NAS_ANGER = 12;
constexpr int NAS_RUST = 18;

struct StatusEffectDesc {
  const char* Name;
  std::int16_t ResistTarget;
  std::uint8_t RepSkill;
  std::int16_t RepCost;
  std::uint8_t Cost;
  bool Vulnerable[3];  // metal, meat, biotech
  const char* EffectString;
  std::int16_t StatMod[8];
};

// Status effect n in 1..25; another n gives a neutral entry (no name, no
// effect, cost factor 10).
const StatusEffectDesc& StatusEffect(int n);
const char* SX_NAME(int n);
std::int16_t SX_RESISTTARGET(int n);
std::uint8_t SX_REPSKILL(int n);
std::int16_t SX_REPCOST(int n);
std::uint8_t SX_COST(int n);
bool SX_VUNERABILITY(int n, int material);
const char* SX_EFFECT_STRING(int n);
std::int16_t SX_STATMOD(int n, int stat);

std::int32_t ScaleDC(std::int32_t dc, int scale);
std::string DCName(std::int32_t dc, int scale);
void InitWeapon(Vrenn* weapon);
// A magazine inside a weapon is filled and named after it: weapon_name is
// the weapon's display name, which the kind dispatch above this unit gives.
void InitAmmo(Vrenn* ammo, const std::string& weapon_name);
// InitAmmo in its two parts, for a reader that names a magazine only when
// its file does not: the stats, and the line of the name it is given
// inside a weapon.
void InitAmmoStats(Vrenn* ammo);
std::string AmmoClipNameLine(const std::string& weapon_name);
std::int16_t WeaponBaseDamage(const Vrenn* weapon);
std::int16_t WeaponBaseMass(const Vrenn* weapon);
std::int16_t AmmoBaseDamage(const Vrenn* ammo);
std::int16_t AmmoBaseMass(const Vrenn* ammo);
std::int32_t AmmoRoundsLeft(const Vrenn* ammo);
std::string AmmoName(const Vrenn* ammo);
std::string WeaponName(const Vrenn* part);
bool CaliberRulesApply(const Vrenn* part);
bool NotGoodAmmo(const Vrenn* wep, const Vrenn* mag);
void CheckWeaponRange(Vrenn* weapon);
void CheckAmmoRange(Vrenn* ammo);
void CheckWeaponAddonRange(Vrenn* addon);
std::int32_t AttackAttributeValue(const Vrenn* part);
std::int32_t WeaponValue(const Vrenn* weapon);
std::int32_t WeaponAddonCost(const Vrenn* addon);
std::int64_t BaseAmmoValue(const Vrenn* ammo);
std::int32_t AmmoValue(const Vrenn* ammo);
std::int16_t WeaponComplexity(const Vrenn* weapon);
std::int16_t WeaponArc(const Vrenn* part);
bool CanDamageBeamShield(const Vrenn* attacker);
bool HasStatus(const Vrenn* part, int n);

bool IsLegalWeaponSub(const Vrenn* weapon, const Vrenn* equip);
bool IsLegalWeaponInv(const Vrenn* weapon, const Vrenn* equip);

void InitQMWeapon();
void DoneQMWeapon();
