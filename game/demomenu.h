// A small menu the text programs show after start-up until the main menu
// exists: it shows the screen, the dialog console, text entry and the
// history viewer, and ends when it is cancelled.
#pragma once

void RunDemoMenu();
