// The main menu the three programs show after start-up, until "Quit Game"
// (or Escape): the caption over the title backdrop, the modes of play, the
// version lines. Every return to it starts with a clear screen and an
// empty message console.
#pragma once

#include <cstdint>

#include "frontend/common/rpgmenu.h"

// Values of the menu's items.
inline constexpr int32_t MM_NEWUNIT = 1;
inline constexpr int32_t MM_LOADUNIT = 2;
inline constexpr int32_t MM_CREATECHARACTER = 3;
inline constexpr int32_t MM_STARTCAMPAIGN = 4;
inline constexpr int32_t MM_LOADCAMPAIGN = 5;
inline constexpr int32_t MM_EDITMAP = 6;
inline constexpr int32_t MM_DESIGNFILES = 7;
inline constexpr int32_t MM_VERSION = 8;

// The menu with the items the configuration allows, in their order; the
// caller disposes it.
RPGMenu* CreateMainMenu();
// The caption line: title, version, build tag and message stamp.
std::string MainMenuCaption();
// Runs the choice N; any other value does nothing.
void MainMenuDispatch(int32_t N);
// The loop itself.
void MainMenu();
