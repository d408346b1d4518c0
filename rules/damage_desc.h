// One-line descriptions of equipment and mecha for shops, inventories, the
// mecha browser and the information displays: the weapon line (damage
// class, scale, range bands, accuracy, speed, burst, rounds, attack
// attributes, arc), the lines of add-ons, communicators, movement systems,
// modifiers, shields, usable items and support systems, the extended line
// of any part (which takes in the parts inside it), and the mecha summary
// with its optional load line.
//
// The words come from the damage unit's message list ("GameData\damage.txt"),
// from the ability unit's ("GameData\ability.txt") and from the localised
// message and name files, so a translation changes files, not code. Every
// result is a short string (at most 255 bytes, never cut inside a
// character); a nil or marked vrenn gives an empty text unless stated.
#pragma once

#include <string>

#include "core/model/vrenns.h"

// The text of a key of "GameData\damage.txt"; empty when it is missing.
std::string DamageString(const std::string& key);

// Damage class and scale, and for a weapon its kind of weapon.
std::string BasicWeaponDesc(VrennPtr Weapon);
// The full line of a weapon or a load of ammunition.
std::string WeaponDescription(VrennPtr Weapon);
std::string WAODescription(VrennPtr WAO);
// The phrases of a communicator of level N, one per level.
std::string PCSDescription(int N);
std::string MoveSysDescription(VrennPtr Part);
std::string ModifierDescription(VrennPtr Part);
std::string ShieldDescription(VrennPtr Part);
std::string UsableDescription(VrennPtr Part);
// The information line of any part: its own line by kind, the lines of the
// parts built into it, its complexity and its transformation and
// separation notes.
std::string ExtendedDescription(VrennPtr Part);
// The summary of a mecha: "ERROR: Broken data." for a nil or marked vrenn,
// "NOT A MECHA!" for any other kind.
std::string MechaDescription(VrennPtr Mek);
// What a master carries against what it can carry: its own mass, its
// equipment's mass, its limit and a warning when over it.
std::string MSG_MassMeter(VrennPtr PC);
