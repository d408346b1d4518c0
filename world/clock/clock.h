// The game clock of a scene and everything that happens as it runs: the
// timed triggers, and the upkeep of every vrenn on the board (overload
// decay, healing, stamina and mental points, hunger and morale, the
// rejection risk of cyberware, the ticking of status effects). The play
// loops move the clock one second at a time, or pass a span at once.
#pragma once

#include <cstdint>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// The status effects cyberware rejection can cause, and the trauma each
// needs (entries 1..NUM_DISFUNCTION; any other entry gives 0).
inline constexpr int NUM_DISFUNCTION = 12;
int DIS_INDEX(int i);
int DIS_COST(int i);
// The divisor of stamina and mental regeneration.
inline constexpr int STAMINA_CHANCE = 30;

// One second: the clock moves on and whatever falls due at the new time
// happens, in this order: the timed triggers ("5MIN", "HALFHOUR", "HOUR",
// "QUARTER"), overload every 10 s, regeneration every 600 s, status
// effects at 97 s past every 180 s (so never with the 300-s trigger).
void AdvanceGameClock(GameBoardPtr GB);
// Time seconds of the above, then the clock panel; for Time <= 0 only the
// panel.
void QuickTime(GameBoardPtr GB, int32_t Time);

// Every mecha of the board's list sheds one point of overload.
void ReduceOverload(GameBoardPtr GB);
// Healing and the personal upkeep of everything in the list and in the
// trees below it.
void RegenerationCheck(VrennPtr MList);
// The rejection risk of the character's cyberware.
void CyberneticsCheck(VrennPtr PC);
// Every status effect of every active master on the board acts once and
// may wear off.
void StatusEffectCheck(GameBoardPtr GB);

// Called after every second of game time with the board, when set. The
// tests' watchdog listens here; the game leaves it unset.
using ClockWatchProc = void (*)(GameBoardPtr);
void SetClockWatch(ClockWatchProc Proc);
