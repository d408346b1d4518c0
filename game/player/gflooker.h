// The map looker: a cursor the player moves over the tactical map to look
// at tiles and what stands on them, and the target picker of the player's
// attacks. Both run one cursor loop and leave their result in the globals
// below, which the callers read right after the call.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/pseudosmartpointer.h"
#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "rules/locale.h"

// The cursor square when the last look ended.
extern int16_t LOOKER_X;
extern int16_t LOOKER_Y;
// The vrenn under the cursor or picked from the tile menu; nil for none.
extern SmartPointer<Vrenn> LOOKER_Vrenn;
// The target target cycling gave last.
extern SmartPointer<Vrenn> LOOKER_LastVrennSelected;
// The mek that looks or aims (nil for a look without one) and the weapon
// being aimed (nil in plain look mode).
extern SmartPointer<Vrenn> LOOKER_Origin;
extern SmartPointer<Vrenn> LOOKER_Weapon;
extern bool LOOKER_CallShot;
extern int16_t LOOKER_RapidFire;
// The board the redraw procedure shows.
extern SmartPointer<GameBoard> LOOKER_GB;
// Aiming starts on the nearest visible enemy when the remembered target
// cannot be used.
inline constexpr bool LOOKER_AutoSelect = true;

// The burst setting of a weapon (BV_OFF .. BV_MAX): its own preference
// (NAtt NAG_PREFRENCES, slot 0), else the default of its class.
int16_t WeaponBVSetting(VrennPtr Weapon);
// The burst key: missiles step Off, 1/4, 1/2, Max, Off ...; guns swap Off
// with Max and 1/4 with 1/2.
void DoSwitchBV();

// The next visible, operational enemy of Origin on the map after the one
// given last (wrapping to the first); nil when there is none.
VrennPtr FindNextTarget(GameBoardPtr GB, VrennPtr Origin);
// "X" for a blocked line of sight, else the obscurement in decimal.
std::string CoverDesc(int C);
// The visible vrenns of a square, valued by their index for
// FindVisibleVrenn; wrecks only with ShowAll.
RPGMenu* CreateTileMechaMenu(GameBoardPtr GB, int X, int Y, bool ShowAll);
// What the square shows in the information zone; sets LOOKER_Vrenn to the
// one vrenn there, else nil.
void DisplayTileInfo(GameBoardPtr GB, int X, int Y);
// The aiming keys and the weapon, in the menu zone.
void WeaponDisplay();
// The redraw procedure of the loop's menus.
void GFLRedraw();

// The cursor loop from (X, Y): true when the player confirmed a square
// (space or line feed), false when cancelled.
bool TrueLooker(GameBoardPtr GB, int X, int Y);
// Look mode, from the mek's square (or 1, 1 without one).
bool LookAround(GameBoardPtr GB, VrennPtr Mek);
// Aim mode: starts on the remembered target, else the nearest visible
// enemy, else the mek's own square. Wpn and CallShot come back as the
// player left them; the target is in LOOKER_Vrenn and is remembered by the
// mek unless it is part of the mek's own tree.
bool SelectTarget(GameBoardPtr GB, VrennPtr Mek, VrennPtr& Wpn, bool& CallShot, int16_t& RapidFire);

// Every global of the looker back to its start-up value (the unit's start
// and end, and tests that want a fresh looker).
void ResetLooker();
void InitGFLooker();
void DoneGFLooker();
