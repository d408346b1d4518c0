/*
 * Runs the title screen as a loop around one menu. MainMenu builds the menu once, then on each
 * pass clears the screen and the console, shows the caption, waits for a choice and hands it to
 * MainMenuDispatch, which returns when the chosen mode ends. The value -1 ends the loop, after
 * which the menu is disposed.
 */
#include "game/mainmenu.h"

#include <string>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/program.h"
#include "core/base/ui4qm.h"
#include "core/base/version.h"
#include "core/base/vrenns_base.h"
#include "frontend/frontend.h"
#include "game/chargen/randchar.h"
#include "game/campaign/navigate.h"
#include "game/campaign/startcampaign.h"
#include "game/hq/zorvahq.h"
#include "game/mapedit/mapedit.h"

namespace {

constexpr const char* kSection = "zorva.pas";
constexpr const char* kVersionNumber = "1.100";
constexpr const char* kBuildTag = "BIN: I18N 2016031801";

// The English text of an item is itself the key under which its message is looked up.
std::string Item(const char* Key) { return I18N_MsgString(kSection, Key); }

// The title backdrop behind the menu (graphical program), with the
// message console over it.
void MainMenuBackdrop() {
  RedrawOpening();
  RedrawConsole();
}

}  // namespace

RPGMenu* CreateMainMenu() {
  RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  AddRPGMenuItem(RPM, Item("Start RPG Campaign"), MM_STARTCAMPAIGN);
  AddRPGMenuItem(RPM, Item("Load RPG Campaign"), MM_LOADCAMPAIGN);
  // The configuration only hides these lines; MainMenuDispatch does not test the flags again.
  if (Enable_ZorvaMode) {
    AddRPGMenuItem(RPM, Item("New Zorva Unit"), MM_NEWUNIT);
    AddRPGMenuItem(RPM, Item("Load Zorva Unit"), MM_LOADUNIT);
  }
  AddRPGMenuItem(RPM, Item("Create Character"), MM_CREATECHARACTER);
  if (Enable_EditMap) AddRPGMenuItem(RPM, Item("Edit Map"), MM_EDITMAP);
  AddRPGMenuItem(RPM, Item("View Design Files"), MM_DESIGNFILES);
  // The three version lines share a value that the dispatcher ignores, so picking one just brings
  // the menu back.
  AddRPGMenuItem(RPM, std::string("(") + kVersionNumber + ")", MM_VERSION);
  AddRPGMenuItem(RPM, std::string("(") + kBuildTag + ")", MM_VERSION);
  AddRPGMenuItem(RPM, "(MSG: " + Version_Txt + ")", MM_VERSION);
  AddRPGMenuItem(RPM, Item("Quit Game"), -1);
  // Letter keys are given out last so that they cover the whole menu, the quit line included.
  if (Cheat_MainMenu_AddMenuKey) AlphaKeyMenu(RPM);
  return RPM;
}

std::string MainMenuCaption() {
  return std::string("Quellmark Zorva ") + kVersionNumber + " " + kBuildTag + ", MSG: " + Version_Txt;
}

void MainMenuDispatch(int32_t N) {
  switch (N) {
    case MM_NEWUNIT: CreateNewUnit(); break;
    case MM_LOADUNIT: LoadUnit(); break;
    case MM_CREATECHARACTER:
      GenerateNewPC();
      // The menu empties the console when it comes back, so what the
      // creator said last (the character kept, or not) waits for a key.
      if (Console_History != nullptr) EndOfGameMoreKey();
      break;
    case MM_STARTCAMPAIGN: StartRPGCampaign(); break;
    case MM_LOADCAMPAIGN: RestoreCampaign(); break;
    case MM_EDITMAP: EditMap(); break;
    case MM_DESIGNFILES: DesignDirBrowser(); break;
    // The version lines and the -1 of "Quit Game" end here; leaving is up to the loop in MainMenu.
    default: break;
  }
}

void MainMenu() {
  RPGMenu* RPM = CreateMainMenu();
  int32_t N = 0;
  do {
    if (Build_Debug) {
      ErrorMessage_Fork("DEBUG_MESSAGE: Main Loop");
      ErrorMessage_Fork(Version_All);
      ErrorMessage_Fork("(MSG: " + Version_Txt + ")");
    }
    ClrScreen();
    // The console is emptied before the directory error below is written; the other way round the
    // error would be lost. The error is repeated on each pass while Startup_OK is false.
    DisposeSAtt(Console_History);
    CMessage(MainMenuCaption(), ZONE_MAP, InfoHiLight);
    if (!Startup_OK)
      DialogMsg(Item("ERROR: Main game directories not found. Please check installation of the game."));
    PrepOpening();
    N = SelectMenu(RPM, &MainMenuBackdrop);
    MainMenuDispatch(N);
  } while (N != -1);
  if (Build_Debug) ErrorMessage_Fork("DEBUG_MESSAGE: Main Loop fin");
  DisposeRPGMenu(RPM);
}
