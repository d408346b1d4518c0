// The base unit of the vrenn model: data directory paths and the start-up
// check that they are present.
#pragma once

extern bool Startup_OK;

// Tests Design, Series, GameData (and Image in the graphical program),
// creates SaveGame when missing, and stops the program when a required
// directory is absent.
void CheckDirectoryPresent();

void InitVrennsBase();
void DoneVrennsBase();
