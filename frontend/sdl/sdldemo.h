// A small demonstration of the graphical screen, shown after start-up
// until the game's main menu takes its place: the message console with a
// few lines and a menu over it, ended by cancelling the menu.
// Skipped on the headless video driver.
#pragma once

void RunSdlDemo();
