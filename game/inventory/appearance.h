// How a character or mecha looks: its portrait (both programs) and, in the
// graphical program, its map sprite and its three colours. The choices are
// string attributes of the vrenn ("SDL_PORTRAIT", "SDL_SPRITE",
// "SDL_COLORS") that the front-end reads when it draws.
#pragma once

#include <string>

#include "core/model/vrenns.h"
#include "frontend/frontend.h"

void SelectPortrait(VrennPtr PC);
void SelectSprite(VrennPtr M, RedrawProcedureType Redraw);
void SelectColors(VrennPtr M, RedrawProcedureType Redraw);

// The "SDL_COLORS" value after colour slot Slot (1..6) takes the three
// numbers of Colour (a "<r g b>" text): the slot's triple replaced, the
// other two kept (missing numbers read as 0), each number after a blank.
std::string SetColorTriple(const std::string& Old, int Slot, const std::string& Colour);
// The colour menu of slot Slot from the list of named colours: the entries
// whose flag for the slot is '+', by name, valued by their place in the
// list (the caller disposes the menu).
RPGMenu* BuildColorMenu(SAttPtr Colours, int Slot);

// Start-up: fills the entries of the command and character-view tables;
// shut-down frees the colour list read on first use.
void InitAppearance();
void DoneAppearance();
