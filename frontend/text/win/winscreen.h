// The text window of zorva-win: the screen's cells drawn in a window of
// their own with SDL and a monospaced TrueType font, keys read from the
// window's events. The window cannot be closed while the game runs.
#pragma once

#include <string>

// The start-up units of zorva-win: the window (its presenter; the zone unit
// opens it) and the text output unit.
void InitW32Crt();
void DoneW32Crt();
void InitConoutput();
void DoneConoutput();

// The font file the window uses for a face name: a file of the system's
// font directories whose name matches it, else DejaVu Sans Mono or
// Bitstream Vera Sans Mono; empty when there is none.
std::string FindMonospacedFont(const std::string& face);
