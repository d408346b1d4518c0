// Seams of the graphical front-end that its tests use; the game never
// calls these.
#pragma once

#include <SDL/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

// The directories searched (recursively) for a font file after the listed
// font directories; the default covers the system's font directories.
void SetSystemFontDirs(const std::vector<std::string>& dirs);

// Turns one key press into the game's key code; 0 when it gives none. Wide
// characters are returned (128, the character in wch) only when allowed.
// Also what the key reader does for F1, F9 and F12 (screenshot, animation
// and cheat switches).
unsigned char TranslateKey(const SDL_keysym& ks, uint16_t& wch, bool allow_wide);
