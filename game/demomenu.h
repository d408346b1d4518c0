// A small menu the programs show after start-up until the main menu
// exists: it shows the screen, the dialog console, text entry and the
// history viewer, and ends when it is cancelled. The graphical program
// passes the screen to show behind the menu (Backdrop, its redraw
// procedure) and the routine that builds it (Prepare, called first and
// again after the battle board replaced the picture); the text programs
// pass neither.
#pragma once

#include "frontend/frontend.h"

void RunDemoMenu();
void RunDemoMenu(RedrawProcedureType Backdrop, void (*Prepare)());
