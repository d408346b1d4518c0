// The front-end interface: the display and input routines the game logic
// calls. The graphical front-end (frontend/sdl) and the text front-end
// (frontend/text) each define all of them; every program links exactly one.
#pragma once

#include <string>

// Shows one message in the dialog area: leading blanks removed, word-wrapped
// to the area's width, a carriage return forcing a line break.
void DialogMsg(const std::string& msg);
