// What a pilot does to its own machine rather than to others: cycling the
// move mode, changing a transformable mecha into another form and dropping
// the parts of a separable one. The player's commands and the computer
// players use the same routines, so both sides play by one set of rules.
// The forms and modes are the design's own string attributes (qmmodule.h:
// SATT_TRANSFORM_..., SATT_SEPARATE_...).
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// The move mode after the current one (cyclically, 1..4) whose base move
// rate is positive; the mode stays when there is none.
void ShiftVrenns(VrennPtr Mek);

// Whether the mecha can change its form now: it has forms, one reachable
// from the current form (with a negative wait only when AllForms, i.e. with
// full facilities), and every transformable part has a working conversion
// system and carries only what survives the change.
bool CheckConversionSystem(VrennPtr Mek, bool AllForms);

// Changes the mecha into form NewForm: every part with a subtype for that
// form takes it, a part whose subtype is negative drops beside the mecha,
// and the mecha waits for the change. A form the design does not have, or
// whose own form code is not a mecha form (0..8), is refused: nothing
// changes. Returns whether the change was made.
bool DoTransformation(GameBoardPtr GB, VrennPtr Mek, int16_t NewForm);

// Drops every part marked for separation mode Mode beside the mecha and
// makes it wait; a mode the design does not offer (a negative wait) does
// nothing. Returns whether the mode was carried out.
bool DoPurgeParts(GameBoardPtr GB, VrennPtr Mek, int16_t Mode);

// The attribute keys of one form or mode, as the designs write them.
std::string TransformWaitKey(int32_t From, int32_t To);
std::string TransformKey(const char* Base, int32_t Form);
