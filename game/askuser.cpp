/*
 * Asks the player a two-way question through a temporary menu, and trims typed text on a copy,
 * leaving the caller's string unchanged.
 */
#include "game/askuser.h"

#include <cstdint>

#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "frontend/frontend.h"

bool AskYesNo(const std::string& Question, const std::string& Yes, const std::string& No) {
  SetupYesNoDisplay();
  GameMsg(Question, ZONE_YESNOPROMPT, InfoGreen);
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_YESNOMENU);
  AddRPGMenuItem(menu, Yes, 1);
  AddRPGMenuItem(menu, No, -1);
  const std::int32_t choice = SelectMenu(menu);
  DisposeRPGMenu(menu);
  // Any result other than 1, such as -1, counts as no.
  return choice == 1;
}

std::string TrimmedName(std::string S) {
  DeleteWhiteSpace(S);
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t')) S.pop_back();
  return S;
}
