// Which of SDL's video drivers can show the game. Without a display SDL
// falls back to drivers that draw the window as coloured characters in the
// terminal; that is noise, not a game, so the windowed programs take it
// only when the player asked for it by name.
#pragma once

#include <string>

// Empty when the driver SDL chose (`driver`) will do, else the one line the
// program says before it stops. `requested` is the driver named in
// SDL_VIDEODRIVER (empty when none was); `program` names the program.
std::string UnusableVideoDriver(const std::string& program, const std::string& driver,
                                const std::string& requested);
