/*
 * Runs a looping menu that opens one front-end screen per choice and returns when the choice is
 * -1. The short overload forwards to the full one with no backdrop and no preparation routine. The
 * full one builds the menu once, keeps it through every choice and frees it on the way out.
 */
#include "game/demomenu.h"

#include "frontend/frontend.h"
#include "game/demobattle.h"
#include "game/demosheet.h"
#include "game/mapedit/mapedit.h"

void RunDemoMenu() { RunDemoMenu(nullptr, nullptr); }

void RunDemoMenu(RedrawProcedureType Backdrop, void (*Prepare)()) {
  if (Prepare != nullptr) Prepare();
  ClrScreen();
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  AttachMenuDesc(menu, ZONE_INFO);
  AddRPGMenuItem(menu, MsgString("DEMO_Hello"), 1, MsgString("DEMO_HelloDesc"));
  AddRPGMenuItem(menu, MsgString("DEMO_Name"), 2, MsgString("DEMO_NameDesc"));
  AddRPGMenuItem(menu, MsgString("DEMO_History"), 3, MsgString("DEMO_HistoryDesc"));
  AddRPGMenuItem(menu, MsgString("DEMO_Battle"), 4, MsgString("DEMO_BattleDesc"));
  AddRPGMenuItem(menu, MsgString("DEMO_Sheet"), 5, MsgString("DEMO_SheetDesc"));
  AddRPGMenuItem(menu, MsgString("DEMO_EditMap"), 6, MsgString("DEMO_EditMapDesc"));
  // Carries the same -1 that the loop tests for, so this row and a cancelled menu leave by one
  // path.
  AddRPGMenuItem(menu, MsgString("DEMO_Leave"), -1, MsgString("DEMO_LeaveDesc"));
  DialogMsg(MsgString("DEMO_Welcome"));
  for (;;) {
    std::int32_t choice = SelectMenu(menu, Backdrop);
    if (choice == -1) break;
    if (choice == 1) {
      DialogMsg(MsgString("DEMO_HelloReply"));
    } else if (choice == 2) {
      std::string name = GetStringFromUser(MsgString("DEMO_NamePrompt"));
      // An empty entry gets no reply and simply returns to the menu.
      if (!name.empty()) DialogMsg(MsgString("DEMO_NameReply") + " " + name);
    } else if (choice == 3) {
      MoreText(Console_History, MoreHighFirstLine(Console_History));
      ClrScreen();
      // The history viewer was drawn over the screen, so the console has to be painted again after
      // clearing.
      RedrawConsole();
    } else if (choice == 4) {
      ShowDemoBattle();
      if (Prepare != nullptr) Prepare();
    } else if (choice == 5) {
      ShowDemoCharacterSheet();
    } else if (choice == 6) {
      EditMap();
      if (Prepare != nullptr) Prepare();
    }
  }
  DisposeRPGMenu(menu);
}
