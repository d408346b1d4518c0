// Modules (body, head, arms, legs, ...) and modifiers (cyberware and mecha
// modifications): their tables, damage, mass, complexity, price, range
// repair and what they may hold.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"

constexpr int NUMMODULE = 9;
constexpr int GS_BODY = 1;
constexpr int GS_HEAD = 2;
constexpr int GS_ARM = 3;
constexpr int GS_LEG = 4;
constexpr int GS_WING = 5;
constexpr int GS_TAIL = 6;
constexpr int GS_TURRET = 7;
constexpr int GS_STORAGE = 8;
constexpr int GS_CONVERSION = 9;

constexpr int STAT_ARMOR = 1;

// Hit-point rules of the module types.
constexpr std::uint8_t MHP_NOHP = 0;
constexpr std::uint8_t MHP_EQUALSIZE = 1;
constexpr std::uint8_t MHP_SIZEPLUSONE = 2;
constexpr std::uint8_t MHP_SIZETIMESTWO = 3;
constexpr std::uint8_t MHP_HALFSIZE = 4;

struct MODULEDESC {
  const char* Name;
  std::uint8_t MHP;
};

// Module type 1..9; any other type gives the neutral entry ("Unknown",
// no hit points).
const MODULEDESC& CMODULE(int type);

// Whether a mecha of the form may carry a module of the type; false for a
// type outside 1..9, and a form outside 0..8 reads as form 0.
bool FORMXMODULE(int form, int type);

// Modifiers.
constexpr int GS_STATMODIFIER = 1;
constexpr int GS_SKILLMODIFIER = 2;
constexpr int STAT_SKILLTOMODIFY = 1;
constexpr int STAT_SKILLMODBONUS = 2;
constexpr std::int32_t PRICEFACTOR = 2000;
std::uint8_t BASEPRICE(int bonus);  // bonus 1..5; 0 otherwise

// String-attribute keys of modules and of the transformation and
// separation rules.
inline constexpr const char* SATT_TRANSFORMABLE = "TRANSFORMABLE";
inline constexpr const char* SATT_TRANSFORM_CURRENT = "TRANSFORM_CURRENT";
inline constexpr const char* SATT_TRANSFORM_NAME = "TRANSFORM_NAME_";
inline constexpr const char* SATT_TRANSFORM_GS = "TRANSFORM_GS_";
inline constexpr const char* SATT_TRANSFORM_SDL_SPRITE = "TRANSFORM_SDL_SPRITE_";
inline constexpr const char* SATT_TRANSFORM_WAIT = "TRANSFORM_WAIT_";
inline constexpr const char* SATT_TRANSFORM_WEAPON_LOCK = "TRANSFORM_WEAPON_LOCK_";
inline constexpr const char* SATT_SEPARABLE = "SEPARABLE";
inline constexpr const char* SATT_SEPARATE_NAME = "SEPARATE_NAME_";
inline constexpr const char* SATT_SEPARATE_WAIT = "SEPARATE_WAIT_";
inline constexpr const char* SATT_SEPARATE = "SEPARATE_";
inline constexpr const char* SATT_DESTROYED = "DESTROYED";
inline constexpr const char* SATT_CUSTOM_ENGINE = "CUSTOM_ENGINE";
inline constexpr const char* SATT_SUBCOM_PLUG = "SUBCOM_PLUG";
inline constexpr const char* SATT_SUBCOM_RECEPTACLE = "SUBCOM_RECEPTACLE";
inline constexpr const char* SATT_EXARMOR_PLUG = "EXARMOR_PLUG";
inline constexpr const char* SATT_EXARMOR_RECEPTACLE = "EXARMOR_RECEPTACLE";
inline constexpr const char* SATT_SHIELD_PLUG = "SHIELD_PLUG";
inline constexpr const char* SATT_SHIELD_RECEPTACLE = "SHIELD_RECEPTACLE";
inline constexpr const char* SATT_ADJUSTMENT_PV = "ADJUSTMENT_PV";
inline constexpr const char* SATT_ADJUSTMENT_CMX = "ADJUSTMENT_CMX";
inline constexpr const char* SATT_ADJUSTMENT_DP = "ADJUSTMENT_DP";
inline constexpr const char* SATT_ADJUSTMENT_MASS = "ADJUSTMENT_MASS";
inline constexpr const char* SATT_CYBERSLOT = "CYBERSLOT";

std::int16_t LookupModuleCode(const std::string& name);
void InitModule(Vrenn* module);
std::int16_t ModuleBaseDamage(const Vrenn* part);
std::int16_t ModuleBaseMass(const Vrenn* part);
std::int16_t ModuleComplexity(const Vrenn* part);
std::string ModuleName(const Vrenn* v);
void CheckModuleRange(Vrenn* part);
std::int32_t ModifierCost(const Vrenn* part);
void CheckModifierRange(Vrenn* part);

bool IsLegalModuleSub(const Vrenn* module, const Vrenn* equip);
bool IsLegalModuleInv(const Vrenn* module, const Vrenn* equip);

void InitQMModule();
void DoneQMModule();
