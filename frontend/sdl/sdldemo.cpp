/*
 * Shows an opening screen with two console lines and a menu of five numbered items and a quit
 * entry, then loops until the menu returns -1. DemoRedraw builds the background and is also handed
 * to the menu and the name prompt as their redraw callback, so whatever must stay visible behind
 * them belongs there.
 */
#include "frontend/sdl/sdldemo.h"

#include "frontend/sdl/sdlgfx.h"
#include "frontend/sdl/sdlmenus.h"

namespace {

std::string Text(const std::string& key) {
  std::string s = MsgString(key);
  return s.empty() ? key : s;
}

void DemoRedraw() {
  SetupHQDisplay();
  CMessage(Text("SDLDEMO_Title"), Zone_Info, InfoHiLight);
  NFCMessage(Text("SDLDEMO_Clock"), Zone_Clock, NeutralGrey);
}

}  // namespace

void RunSdlDemo() {
  // Nobody could answer the menu on the headless driver.
  if (SdlHeadless()) return;
  DemoRedraw();
  DialogMsg(Text("SDLDEMO_Welcome"));
  DialogMsg(Text("SDLDEMO_Hint"));
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU2);
  AttachMenuDesc(menu, Zone_Menu1);
  const char* items[] = {"SDLDEMO_Item1", "SDLDEMO_Item2", "SDLDEMO_Item3", "SDLDEMO_Item4",
                         "SDLDEMO_Item5"};
  int v = 1;
  for (const char* key : items) {
    AddRPGMenuItem(menu, Text(key), v, Text(std::string(key) + "_Desc"));
    ++v;
  }
  AddRPGMenuItem(menu, Text("SDLDEMO_Quit"), -1);
  for (;;) {
    int32_t r = SelectMenu(menu, DemoRedraw);
    if (r == -1) break;
    if (r == 5) {
      MoreText(Console_History, MoreHighFirstLine(Console_History));
    } else if (r == 4) {
      std::string name = GetStringFromUser(Text("SDLDEMO_NamePrompt"), DemoRedraw);
      DialogMsg(Text("SDLDEMO_NameSaid") + " " + name);
    } else {
      // Values count from 1, so r - 1 finds the key again: the second item returns 2 and gives
      // items[1], SDLDEMO_Item2.
      DialogMsg(Text("SDLDEMO_Chosen") + " " + Text(items[r - 1]));
    }
  }
  DisposeRPGMenu(menu);
}
