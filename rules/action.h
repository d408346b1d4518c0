// Action set-up and movement execution: a master's controller picks a move
// action, PrepAction checks it and DoActionSetup turns it into timing
// attributes; the scene loops call EnactMovement whenever a master's step
// time has come, which moves or turns it, queues the team-movement trigger
// and handles jumps, blocked moves, falls and crashes. Also the wait
// helpers that delay a master or a part, and a team's threat value.
#pragma once

#include <cstdint>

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

void InitAction();
void DoneAction();
