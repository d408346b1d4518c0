// Action set-up and movement execution: a master's controller picks a move
// action, PrepAction checks it and DoActionSetup turns it into timing
// attributes; the scene loops call EnactMovement whenever a master's step
// time has come, which moves or turns it, queues the team-movement trigger
// and handles jumps, blocked moves, falls and crashes. Also the wait
// helpers that delay a master or a part, and a team's threat value.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/pseudosmartpointer.h"
#include "core/model/vrenns.h"
#include "rules/locale.h"

inline constexpr int16_t EMR_CRASH = -1;
inline constexpr int16_t EMR_BLOCKED = -2;
inline constexpr const char* TRIGGER_TEAMMOVEMENT = "TM";

void PrepAction(GameBoardPtr GB, VrennPtr Mek, int Action);
void DoActionSetup(GameBoardPtr GB, VrennPtr Mek, int Action);
// 1 a step was made, 0 nothing happened, EMR_CRASH, EMR_BLOCKED.
int16_t EnactMovement(GameBoardPtr GB, VrennPtr Mek);
void DoMoveTile(VrennPtr Mek, GameBoardPtr GB);
void DoTurn(VrennPtr Mek, GameBoardPtr GB);
// The root of Mek's tree crashes: it takes damage by its move mode and
// speed, stops, and its controller waits a minute.
void Crash(GameBoardPtr GB, VrennPtr Mek);
int16_t CrashTarget(int Alt0, int Alt1, int Order);
int32_t TeamTV(VrennPtr MList, int32_t Team);
void WaitAMinute(GameBoardPtr GB, VrennPtr Mek, int32_t D);
void WaitAMinute_Part(GameBoardPtr GB, VrennPtr Part, int32_t D);
bool Check_WaitAMinute_Part(GameBoardPtr GB, VrennPtr Part);

// The names of the parts the last damage application destroyed and of the
// ammunition that exploded; read right after the call that filled them.
extern SmartPointer<SAtt> Destroyed_Parts_List;
extern SmartPointer<SAtt> Exploding_Parts_List;

// ---------------------------------------------------------------------------
// Damage application: one attack's damage carried into a vrenn tree. Armour
// stops and absorbs it layer by layer from the outside in, what gets through
// is spread over the sub-components, destroyed cockpits and modules make
// their pilots try to get out, destroyed ammunition explodes, concussion
// shakes pilots and carried things, and what overflowed a part goes into
// the body of the mecha. The results of the last application are left in
// the Damage_ values (rules/damage.h) and the two lists above.
//
// Amounts named DMG, MOS, N, Scale and CDC are 16-bit values of the rules;
// wider arguments are clamped into that range, never wrapped.

inline constexpr int16_t EJECTDAMAGE = 10;
inline constexpr int16_t MISSILECONCUSSION = 3;
inline constexpr int16_t MELEECONCUSSION = 3;
inline constexpr int16_t MODULECONCUSSION = 7;
inline constexpr int16_t DAMAGEPILOTCHANCE = 75;
inline constexpr int16_t DAMAGEINVENTORYCHANCE = 25;
// Triggers queued on the board: a vrenn with a unit id ("TD" + uid) or a
// character id ("UTD" + cid) stopped working; a side lost a unit or a
// pilot had to bail out ("NU" + team).
inline constexpr const char* TRIGGER_UNITELIMINATED2 = "TD";
inline constexpr const char* TRIGGER_NPCELIMINATED = "UTD";
inline constexpr const char* TRIGGER_NUMBEROFUNITS = "NU";

// N hits of damage class DMG with margin of success MOS and attack
// attributes ATAT from Weapon (nil: scale and concussion come from Part
// alone) on Part and everything in it. Returns the damage done, also left in
// Damage_DamageDone; 0 for a nil or marked Part.
int32_t DamageVrenn(GameBoardPtr GB, VrennPtr Part, VrennPtr Weapon, int DMG, int MOS, int N,
                    const std::string& ATAT);
// One hit of DMG points on Part: armour, spreading, application. Returns
// the points that got through.
int32_t RealDamageVrenn(GameBoardPtr GB, VrennPtr Part, int32_t DMG, int MOS, int Scale, const std::string& ATAT);
// Part's armour (and the armour it wears) stops and absorbs part of a hit;
// DMG and MOS are lowered in place.
void StagedPenetration(VrennPtr Part, int32_t& DMG, int16_t& MOS, int Scale, const std::string& ATAT);
// A random module of the sibling list, each equally likely; nil when none.
VrennPtr SelectRandomModule(VrennPtr LList);
// Damage to one part, limited to its hit points; the excess is collected
// in Damage_Overkill unless the part sits in a storage module.
void ApplyDamage(GameBoardPtr GB, VrennPtr Part, int32_t DMG);
// Records DMG hit points lost and raises the consequences; true when the
// part was operational before and still works. False for nil, marked or a
// negative amount (which changes nothing).
bool TakeDamage(GameBoardPtr GB, VrennPtr Part, int32_t DMG);
// The pilots in the sibling list Part (and below) try to get out of a
// destroyed cockpit or module.
void EjectionCheck(GameBoardPtr GB, VrennPtr Part);
// Installed ammunition that has just been destroyed explodes when it still
// holds rounds.
void AmmoExplosion(VrennPtr Part);
// The concussion class of a hit.
int16_t ConcussionDamageAmount(VrennPtr Part, VrennPtr Weapon, int DMG, int Scale);
// Random concussion damage to pilots and carried things; the points dealt.
int16_t ApplyConcussion(GameBoardPtr GB, VrennPtr Part, int CDC, bool AutoDamage);

void InitAction();
void DoneAction();
