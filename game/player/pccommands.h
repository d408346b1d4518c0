// The player's commands that other rooms of the game carry out (talking,
// the inventory and equipment screens, shops and skills, saving, the help
// and record screens). The command loop calls them
// through this one table, so a key works as soon as the unit that does the
// work fills its entry at start-up; an entry left empty does nothing and
// writes one log line the first time its key is pressed.
#pragma once

#include <cstdint>

#include "core/base/upcall.h"
#include "core/model/vrenns.h"
#include "rules/locale.h"

struct PlayerCommandTable {
  // Board and acting mek.
  using Command = void(GameBoardPtr GB, VrennPtr Mek);
  Upcall<Command> Talk{"PCTalk"};
  Upcall<Command> Telephone{"PCTelephone"};
  Upcall<Command> GetItem{"PCGetItem"};
  Upcall<Command> Enter{"PCEnter"};
  Upcall<Command> Training{"DoTraining"};
  Upcall<Command> SelectMecha{"DoSelectPCMek"};
  Upcall<Command> ViewChar{"PCViewChar"};
  Upcall<Command> FirstAid{"DoFirstAid"};
  Upcall<Command> ActivateSkill{"PCActivateSkill"};
  Upcall<Command> FieldHQ{"PCFieldHQ"};
  Upcall<Command> Memos{"MemoBrowser"};
  Upcall<Command> UseProp{"PCUseProp"};
  Upcall<Command> AddressBook{"PCAddressBook"};
  Upcall<void(GameBoardPtr GB)> Help{"PCRLHelp"};
  Upcall<void(GameBoardPtr GB)> DirectScript{"DirectScript"};
  Upcall<void(GameBoardPtr GB, VrennPtr Mek, bool Inventory)> Backpack{"PCBackpackMenu"};
  Upcall<void(VrennPtr Mek)> PartBrowser{"MechaPartBrowser"};
  Upcall<void(VrennPtr Mek)> ShowRep{"ShowRep"};
  // The whole adventure tree, marked vrenns included.
  Upcall<void(VrennPtr Root)> AdventureBrowser{"MechaPartBrowser (adventure)"};
  Upcall<void(GameBoardPtr GB, VrennPtr Scene)> ForcePlot{"ForcePlot"};
  Upcall<void(CampaignPtr Camp, VrennPtr Mek, bool Ask)> SaveCampaign{"PCSaveCampaign"};
  Upcall<void(CampaignPtr Camp, VrennPtr Mek)> TraceSave{"PCSaveCampaign_For_Trace"};
  Upcall<void()> PlayOptions{"SetPlayOptions"};
  // The looker's editing keys for a vrenn under the cursor (CHEAT_NPC_EDIT).
  Upcall<void(VrennPtr NPC)> SelectPortrait{"SelectPortrait"};
  Upcall<void(GameBoardPtr GB, VrennPtr Mek)> RenameMecha{"Rename_Mecha"};
  // A conversation with NPC (by telephone or face to face).
  Upcall<void(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, bool ByPhone)> TalkWithNPC{"DoTalkingWithNPC"};
  // Using a prop (a door, a terminal) with the trigger given ("USE").
  Upcall<void(GameBoardPtr GB, VrennPtr PC, VrennPtr Prop, const char* Trigger)> UsePropWith{
      "UsePropFrontEnd"};
};

inline PlayerCommandTable& PlayerCommands() {
  static PlayerCommandTable table;
  return table;
}
