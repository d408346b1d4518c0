// The information panels of the text screen: the boxed panel describing one
// vrenn, a unit's position marks, the character sheet, the injury report, the
// conversation header and the small status lines. The front-end routines of
// frontend/frontend.h are defined on top of these.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/boardplay.h"
#include "rules/locale.h"

// The current panel: cursor row and column inside it, and its interior in
// screen cells.
extern std::uint8_t CX, CY, ZX1, ZY1, ZX2, ZY2;

// Colour scales (palette indexes).
std::uint8_t StatusColor(int Full, int Current);
std::uint8_t EnduranceColor(int Full, int Current);
std::uint8_t HitsColor(VrennPtr Part);
std::uint8_t ArmorColor(VrennPtr Part);
std::uint8_t ArmorDamageColor(VrennPtr Part);
// (MaxTArmor and CurrentTArmor: rules/boardplay.h.)

// Column of the k-th glyph placed on a row of the module diagram around
// the centre column C: C, C - 1, C + 1, C - 2, ...
int ModuleColumn(int C, int N);
// The status-effect mark of effect n (1..25); a blank and colour 0 outside.
char StatusEffectChar(int n);
std::uint8_t StatusEffectColor(int n);
// (CharacterPointValue: rules/boardplay.h.)

void SetInfoZone(int X1, int Y1, int X2, int Y2, std::uint8_t BorColor);
void VrennInfo(VrennPtr Part, int X1, int Y1, int X2, int Y2, std::uint8_t BorColor,
               bool DebugMode = false);
void LocationInfo(VrennPtr Part, GameBoardPtr GB);
void DisplayModules(VrennPtr Mek);

void InitConinfo();
void DoneConinfo();
