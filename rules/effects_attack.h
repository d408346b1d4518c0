// The attack kinds. DoAttack is the one entry through which the player's
// commands, the computer players and the combat front-end make anything use
// a weapon, a limb or a thrown item: it checks readiness and books the use,
// then hands the attack to one of five kinds by its attack attributes -- a
// non-damaging attack that leaves smoke, gas or drones on the map, a swarm
// spread over several enemies, a blast, a line along a ray, or a direct
// attack on one target or square -- and afterwards charges heat and strain
// and deals with thrown and returning weapons. Explosion (a blast without
// an attacker) and HandleEffectString (a scripted effect) are the two other
// ways into the resolution.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/effects.h"
#include "rules/locale.h"

// The squares the current area effect touches, indexed 1..XMAX, 1..YMAX.
// A square off the map reads false and is never written.
bool StencilAt(int X, int Y);
void ClearStencil();

// Every part of an attack that goes ahead; false when the attacker was not
// there or not ready (then only ATTACK_Error is set). Consumed is set when
// the use spent the attacker itself (the last grenade of a stack): it is
// marked for disposal and must not be used again; the board's purge frees
// it at the next safe point.
bool DoAttack(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, int X, int Y, int Z, int AtOp, int AMod,
              bool* Consumed = nullptr);

void FillAttackRequest(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, int AtOp, int AMod,
                       const std::string& ATAt, bool Accident, EffectRequest& Request);
void AttackSingleTarget(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, int AtOp, int AMod,
                        const std::string& ATAt, bool Accident);

void DoDirectFireAttack(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, int X, int Y, int Z, int AtOp,
                        int AMod, const std::string& ATAt);
void DoSwarmAttack(GameBoardPtr GB, VrennPtr Attacker, int X, int Y, int AtOp, int AMod, const std::string& ATAt);
void DoBlastAttack(GameBoardPtr GB, VrennPtr Attacker, int X0, int Y0, int AtOp, int AMod, const std::string& ATAt);
void DoLineAttack(GameBoardPtr GB, VrennPtr Attacker, int X, int Y, int Z, int AtOp, int AMod,
                  const std::string& ATAt);
void DoSTCAttack(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Ammo, int X, int Y, int AtOp, int AMod,
                 const std::string& ATAt);

int16_t SwarmRadius(GameBoardPtr GB, VrennPtr Attacker);
bool MekIsTargetInRadius(GameBoardPtr GB, VrennPtr Mek, VrennPtr Attacker, VrennPtr Weapon, VrennPtr Spotter, int X,
                         int Y, int R);
int16_t NumTargetsInRadius(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Weapon, VrennPtr Spotter, int X, int Y, int R);

// 1..MAX_BLAST_RATING: the number after "BLAST" in the attribute words,
// scaled from the attacker's scale to the board's.
int16_t BlastRadius(GameBoardPtr GB, VrennPtr Attacker, const std::string& AList);
// Fills the stencil with the squares a blast of radius Rng (held to
// 0..MAX_BLAST_RATING) reaches from (X0, Y0) at height Z0: rays from the
// centre stop behind the first square that blocks sight.
void DrawBlastEffect(GameBoardPtr GB, int X0, int Y0, int Z0, int Rng);
// A blast of class DC and radius R (held to 0..MAX_BLAST_RATING) without
// an attacker; its records all belong to event 0.
void Explosion(GameBoardPtr GB, int X0, int Y0, int DC, int R);

// Heat, strain, and thrown items after a use. True when the attacker was
// spent (a grenade stack used up) and is now marked for disposal.
bool PostAttackCleanup(GameBoardPtr GB, VrennPtr Attacker, int TX, int TY, int TZ);

// A scripted effect: "kind dice option skill flags and attributes".
// Nothing but the history reset without a live target.
void HandleEffectString(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, const std::string& FX_String,
                        const std::string& FX_Desc);

// The definitions a non-damaging attack leaves on the map.
inline constexpr const char* STC_GAS = "GAS-1";
inline constexpr const char* STC_DRONE = "DRONE-1";
