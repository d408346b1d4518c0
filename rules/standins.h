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

// --- sensors and damage, for the map display: how far a unit maps the
// terrain around it (a fixed 10 tiles until the sensor rules land), the
// current damage points of a part (its capacity less its structure damage),
// whether it still works.
int16_t MappingRange(VrennPtr Mek, int Scale);
// One-line information texts; empty until the damage texts land.
std::string ExtendedDescription(VrennPtr Part);
std::string WeaponDescription(VrennPtr Weapon);

}  // namespace standin

using standin::AddReputation;
using standin::AddStaminaDown;
using standin::ExtendedDescription;
using standin::WeaponDescription;
using standin::MappingRange;
using standin::HasSkill;
using standin::LocatePilot;
using standin::PilotName;
using standin::SkillValue;
using standin::VrennActive;
using standin::VrennOperational;


// The damage half of the action unit: applying damage to a tree. Crash is
// the board's only caller so far. Until that unit lands, crashes report
// here; tests set the hook to watch them, and the default does nothing.
using CrashDamageProc = void (*)(GameBoard* GB, VrennPtr Target, int DMG, int N);
extern CrashDamageProc Crash_Damage_Hook;
