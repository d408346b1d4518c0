// Seams of the graphical front-end that its tests use; the game never
// calls these.
#pragma once

#include <string>
#include <vector>

// The directories searched (recursively) for a font file after the listed
// font directories; the default covers the system's font directories.
void SetSystemFontDirs(const std::vector<std::string>& dirs);
