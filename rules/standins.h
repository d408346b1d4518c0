// TEMPORARY STAND-INS for rules that belong to the character, ability and
// damage units, which the board, movement and action units call but which
// have not been written yet. Each is the smallest honest version of the
// rule (enough for the board's own behaviour and tests) and lives in
// namespace standin, made visible by the using-declarations at the end.
//
// When the real routine lands: delete its stand-in here (declaration,
// definition in standins.cpp and using-line) and include the real header in
// the .cpp files that include this one. Callers use the real names already,
// so nothing else changes. Once the list is empty, delete both files.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"

struct GameBoard;

namespace standin {

// --- ability: pilots, whether a master can act, skills, reputation.
// The character who acts for a master: a character is its own pilot, a
// mecha's pilot is the first character in its cockpit.
VrennPtr LocatePilot(VrennPtr Mecha);
// Not destroyed, and for a mecha a pilot that is not destroyed either.
bool VrennOperational(VrennPtr Mek);
// A master that is not a prop and is operational.
bool VrennActive(VrennPtr Mek);
// The pilot's stored skill rank (the full rule adds stats and modifiers).
int16_t SkillValue(VrennPtr PC, int Skill);
bool HasSkill(VrennPtr PC, int Skill);
// The pilot's display name; empty without a pilot.
std::string PilotName(VrennPtr Mek);
// Adds V to the pilot's reputation trait R (trait value -R in the
// character-description group), clamped to -100..100.
void AddReputation(VrennPtr PC, int R, int V);
// Spends stamina (stamina-down attribute of the character).
void AddStaminaDown(VrennPtr PC, int N);

// --- damage: whether parts work, counting working parts, ratings.
// A part works unless its structure damage reached its capacity; without
// the capacity rules any structure damage of 100 or more counts as
// destroyed, and a mecha also needs its body module working.
bool NotDestroyed(VrennPtr Part);
int16_t CountActiveParts(VrennPtr Master, int G, int S);
int16_t CountActivePoints(VrennPtr Master, int G, int S);
int16_t CountTotalParts(VrennPtr Master, int G, int S);
VrennPtr SeekActiveIntrinsic(VrennPtr Master, int G, int S);
int16_t MechaStealthRating(VrennPtr Mek);
VrennPtr LocateGoodAmmo(VrennPtr Weapon);
// The "TYPE" attributes of the weapon, its ammunition and its add-ons.
std::string WeaponAttackAttributes(VrennPtr Attacker);
// Attack attribute words, numbered as in the attack-attribute table.
bool HasAttackAttribute(const std::string& ATAT, int N);

// --- sensors and damage, for the map display: how far a unit maps the
// terrain around it (a fixed 10 tiles until the sensor rules land), the
// current damage points of a part (its capacity less its structure damage),
// whether it still works, and the damage the last application did.
int16_t MappingRange(VrennPtr Mek, int Scale);
int16_t VrennCurrentDamage(VrennPtr Part);
bool PartActive(VrennPtr Part);
bool Destroyed(VrennPtr Part);
extern int32_t Damage_DamageDone;
// Armour left (the maximum less the armour damage recorded on the part).
int16_t VrennCurrentArmor(VrennPtr Part);
// 100 x hit points left / maximum over the whole tree; 100 when intact.
int16_t PercentDamaged(VrennPtr Master);
// The ratings of a mecha (0 until the mecha rules land) and its overload
// tolerance (0).
int16_t MechaManeuver(VrennPtr Mek);
int16_t MechaTargeting(VrennPtr Mek);
int16_t MechaSensorRating(VrennPtr Mek);
int16_t OverloadCapacity(VrennPtr Mek);
// One-line information texts; empty until the damage texts land.
std::string ExtendedDescription(VrennPtr Part);
std::string WeaponDescription(VrennPtr Weapon);

}  // namespace standin

using standin::AddReputation;
using standin::AddStaminaDown;
using standin::CountActiveParts;
using standin::Damage_DamageDone;
using standin::Destroyed;
using standin::ExtendedDescription;
using standin::MechaManeuver;
using standin::MechaSensorRating;
using standin::MechaTargeting;
using standin::OverloadCapacity;
using standin::PercentDamaged;
using standin::VrennCurrentArmor;
using standin::WeaponDescription;
using standin::MappingRange;
using standin::PartActive;
using standin::VrennCurrentDamage;
using standin::CountActivePoints;
using standin::CountTotalParts;
using standin::HasAttackAttribute;
using standin::HasSkill;
using standin::LocateGoodAmmo;
using standin::LocatePilot;
using standin::MechaStealthRating;
using standin::NotDestroyed;
using standin::PilotName;
using standin::SeekActiveIntrinsic;
using standin::SkillValue;
using standin::VrennActive;
using standin::VrennOperational;
using standin::WeaponAttackAttributes;


// The damage half of the action unit: applying damage to a tree. Crash is
// the board's only caller so far. Until that unit lands, crashes report
// here; tests set the hook to watch them, and the default does nothing.
using CrashDamageProc = void (*)(GameBoard* GB, VrennPtr Target, int DMG, int N);
extern CrashDamageProc Crash_Damage_Hook;
