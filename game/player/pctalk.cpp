/*
 * Lets the player pick a character by looking, by typing a name or from an address book, and tries
 * to open a conversation. The telephone routes pass through CallByName, which turns a name into a
 * character, and they meet the face-to-face route in DoTalkingWithNPC, where presence, reach and
 * willingness are checked before HandleInteract takes over. The book and the speaker's REDIAL
 * attribute are stored as bracketed text lines, so names are tested with PhoneNameIsSound before
 * they enter either. InitPCTalk must run first, as it empties the book and fills the function
 * pointers that the command table and the campaign save use.
 */
#include "game/player/pctalk.h"

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "game/campaign/pcsave.h"
#include "game/player/gflooker.h"
#include "game/player/pcaction.h"
#include "game/player/pccommands.h"
#include "rules/ability.h"
#include "script/engine/zorvascript.h"
#include "script/social/conversation.h"
#include "script/social/reaction.h"
#include "script/story/factions.h"
#include "script/story/identifiers.h"

using namespace kinds;

SmartPointer<SAtt> PHONE_Name_List;

namespace {

std::string TalkMsg(const std::string& Key, VrennPtr NPC) {
  return ReplaceHash(I18N_MsgString("DoTalkingWithNPC", Key), NPC != nullptr ? VrennName(NPC) : std::string());
}

// The character whose attributes the commands read and write: the acting
// vrenn itself, or the pilot of the mecha it is.
VrennPtr Speaker(VrennPtr PC) {
  VrennPtr p = LocatePilot(PC);
  return p != nullptr ? p : PC;
}

std::string Redial(VrennPtr PC) { return SAttValue(Speaker(PC)->SA, "REDIAL"); }
// An unsound name is ignored, which leaves the earlier redial name in place.
void SetRedial(VrennPtr PC, const std::string& Name) {
  if (PhoneNameIsSound(Name)) SetSAtt(Speaker(PC)->SA, CutAttributeLine("REDIAL <" + Name + ">"));
}

// Reports a missing telephone itself, so callers simply return on false.
bool HasPhone(VrennPtr PC) {
  if (HasPCommCapability(Speaker(PC), PCC_COMM)) return true;
  DialogMsg(MsgString("PHONE_NoPhone"));
  return false;
}

// The unsigned type matters: bytes from 0x80 up, as in UTF-8 letters, count as large values and
// not as negative ones below 0x20.
bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Neither an angle bracket (it would end the stored line early) nor a
// control byte.
bool HoldsNoMarkup(const std::string& Text) {
  for (char ch : Text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '<' || c == '>' || IsControlByte(c)) return false;
  }
  return true;
}

void NotFound(const std::string& Name) { DialogMsg(ReplaceHash(MsgString("PHONE_NotFound"), Name)); }

// The call itself, once a name is chosen; FallBackToJobs also tries the
// job and persona keywords (of the name, or of its first word).
void CallByName(GameBoardPtr GB, VrennPtr PC, std::string Name, bool FallBackToJobs, bool FirstWord) {
  // A name on the board goes before a job, so the keyword search runs only when no vrenn there has
  // the name.
  VrennPtr npc = SeekVrennByName(GB->Meks, Name);
  if (npc == nullptr && FallBackToJobs) {
    if (FirstWord) {
      std::string rest = Name;
      // Name itself is cut to its first word, so the redial entry and the not-found message use
      // that word too, not the whole name from the book.
      Name = ExtractWord(rest);
    }
    npc = FindNPCByKeyword(GB, Name);
  }
  if (npc != nullptr) {
    // This may be only a keyword. DoTalkingWithNPC overwrites it with the character's real name
    // once its checks on place, reach and CID have passed.
    SetRedial(PC, Name);
    DoTalkingWithNPC(GB, PC, npc, true);
  } else {
    NotFound(Name);
  }
}

// The book becomes the sound lines of a list read from a file (which is
// freed); each other line is reported with its line number in the file
// (the header being line 1). Gives the number of lines dropped.
int TakeSoundLines(SAttPtr Lines, const std::string& FileName) {
  int skipped = 0;
  int number = 1;
  SAttPtr last = nullptr;
  for (SAttPtr s = Lines; s != nullptr; s = s->Next) {
    ++number;
    if (AddressBookLineIsSound(s->Info)) {
      // The last entry added is handed back to the next append, which keeps the book in the order
      // of the file.
      last = AppendSAttAfter(PHONE_Name_List.Var(), last);
      last->Info = s->Info;
      continue;
    }
    ++skipped;
    std::string msg = ReplaceHash(I18N_MsgString("LoadAddressBook", "Bad line"), BStr(number));
    ErrorMessage_Fork("LoadAddressBook: \"" + FileName + "\": " + msg);
    DialogMsg(msg);
  }
  DisposeSAtt(Lines);
  return skipped;
}

}  // namespace

bool PhoneNameIsSound(const std::string& Name) { return !Name.empty() && HoldsNoMarkup(Name); }

bool AddressBookLineIsSound(const std::string& Line) {
  std::size_t open = Line.find(" <");
  // The shortest tail after the name is " <>", three characters, hence open + 3; this also keeps
  // the subtraction below from wrapping round. In "BOB <x>" open is 3 and the size 7, so the
  // description is 7 - 3 - 3 = 1 character long. An empty description is accepted, an empty name
  // is not.
  if (open == std::string::npos || open == 0 || Line.size() < open + 3 || Line.back() != '>') return false;
  std::string name = Line.substr(0, open);
  std::string desc = Line.substr(open + 2, Line.size() - open - 3);
  return PhoneNameIsSound(name) && HoldsNoMarkup(desc);
}

void DoTalkingWithNPC(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, bool ByTelephone) {
  if (GB == nullptr || !Live(PC)) return;
  VrennPtr mek = nullptr;
  // Both kinds of argument are brought to the same pair: NPC is the person, and mek is what the
  // person sits in, or null for a character who is its own root.
  if (Live(NPC) && NPC->G == VG_CHARACTER) {
    VrennPtr root = FindRoot(NPC);
    mek = root != NPC ? root : nullptr;
  } else {
    mek = NPC;
    NPC = LocatePilot(mek);
  }
  bool on_map = Live(NPC) && NAttValue(NPC->NA, NAG_LOCATION, NAS_X) != 0 && NAttValue(NPC->NA, NAG_LOCATION, NAS_Y) != 0;
  // The person must be live and active, and either sit in an operational mek or have map
  // coordinates of their own; a coordinate of 0 counts as not on the map.
  if (!Live(NPC) || !VrennActive(NPC) || !((mek != nullptr && VrennOperational(mek)) || on_map)) {
    DialogMsg(TalkMsg("Not found", nullptr));
    return;
  }
  VrennPtr me = Speaker(PC);
  // Distance matters only for someone on foot and without a telephone: 4 is near enough, 5 is not.
  // A pilot can be hailed at any range.
  bool reach = ByTelephone || mek != nullptr || Range(GB, PC, NPC) < 5 || (Cheat_Chat && HasPCommCapability(me, PCC_COMM));
  if (!reach) {
    DialogMsg(TalkMsg("too far away", NPC));
    return;
  }
  int32_t cid = NAttValue(NPC->NA, NAG_PERSONAL, NAS_CID);
  if (cid == 0) {
    DialogMsg(TalkMsg("No response", NPC));
    return;
  }
  int32_t retalk = NAttValue(NPC->NA, NAG_PERSONAL, NAS_RETALK);
  int32_t react = ReactionScore(GB->Scene, me, NPC);
  // Stored before the willingness tests, so someone who refuses now can still be redialled.
  SetRedial(PC, VrennName(NPC));
  // Lancemates share one tactics persona; for others the persona is looked up by CID.
  VrennPtr persona = NAttValue(NPC->NA, NAG_LOCATION, NAS_TEAM) == NAV_LANCEMATETEAM ? Lancemate_Tactics_Persona.get()
                                                                                        : SeekPersona(GB, cid);
  int32_t roll = RollStep(SkillValue(me, 28));
  int32_t shy = Random(120);
  // With a reaction of -80 and a roll of 10 the sum is -70, so the talk is refused when shy is 69
  // or less. Enemies refuse whatever the numbers are.
  if (react + roll < -shy || AreEnemies(GB, NPC, PC)) {
    DialogMsg(TalkMsg("doesnt talk", NPC));
    // The sum is made in 64 bits and then limited to 32, so a late ComTime cannot wrap to a
    // negative time.
    SetNAtt(NPC->NA, NAG_PERSONAL, NAS_RETALK, Sat32(i64{GB->ComTime} + 1500));
    return;
  }
  bool talks = GB->ComTime > retalk;
  if (!talks) {
    int32_t r = Random(50);
    // Before the retalk time has passed, reaction decides: a score of 10 lets draws below 30
    // through. A persona opens the conversation even when this fails.
    talks = r < react + 20;
  }
  if (talks || persona != nullptr) {
    DialogMsg(TalkMsg("conversation", NPC));
    // The conversation works on the pilot's attributes, while the display below shows PC, which
    // may be the mecha.
    HandleInteract(GB, me, NPC, persona);
    GFCombatDisplay(GB);
    DisplayVrennInfo(PC, GB);
  } else {
    DialogMsg(TalkMsg("doesnt talk now", NPC));
  }
}

void PCTalk(GameBoardPtr GB, VrennPtr PC) {
  if (GB == nullptr || !Live(PC)) return;
  DialogMsg(I18N_MsgString("PCTalk", "Select"));
  // The look may be cancelled or end on an empty square; both count as a cancelled talk.
  if (LookAround(GB, PC) && LOOKER_Vrenn != nullptr) DoTalkingWithNPC(GB, PC, LOOKER_Vrenn, false);
  else DialogMsg(I18N_MsgString("PCTalk", "cancelled"));
}

void PCTelephone(GameBoardPtr GB, VrennPtr PC) {
  if (GB == nullptr || !Live(PC) || !HasPhone(PC)) return;
  DialogMsg(MsgString("PHONE_Prompt"));
  std::string name = GetStringFromUser(MsgString("PHONE_GetName"), &PCActionRedraw, Redial(PC));
  // Tested before the soundness check, because "*" would pass as a name and overwrite the redial
  // entry it stands for.
  if (name == "*") {
    name = Redial(PC);
  } else if (!name.empty() && !PhoneNameIsSound(name)) {
    DialogMsg(I18N_MsgString("PCAddressBook", "Bad name"));
    name.clear();
  } else if (!name.empty()) {
    // Kept before the search, so a name that is not found can still be offered at the next prompt.
    SetRedial(PC, name);
  }
  if (!name.empty()) CallByName(GB, PC, name, true, false);
  GFCombatDisplay(GB);
}

int16_t PCSelectNameFromAddressBook(const std::string& Prompt) {
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU2);
  menu->DTexColor = InfoGreen;
  AttachMenuDesc(menu, ZONE_INFO);
  CMessage(Prompt, ZONE_MENU1, InfoHiLight);
  int16_t n = 0;
  for (SAttPtr s = PHONE_Name_List; s != nullptr; s = s->Next) {
    // Entries that are not live get no number, so the numbers run without gaps; callers hand the
    // chosen one to RetrieveSAtt.
    if (!SAttIsLive(s)) continue;
    ++n;
    AddRPGMenuItem(menu, RetrieveAPreamble(s->Info), n, RetrieveAString(s->Info));
  }
  AddRPGMenuItem(menu, " [cancel]", -1);
  int32_t choice = SelectMenu(menu);
  DisposeRPGMenu(menu);
  return Sat16(choice);
}

void PCAddressBookCall(GameBoardPtr GB, VrennPtr PC) {
  int16_t n = PCSelectNameFromAddressBook(MsgString("PHONE_GetName"));
  SAttPtr e = RetrieveSAtt(PHONE_Name_List, n);
  if (e == nullptr) return;
  std::string name = RetrieveAPreamble(e->Info);
  if (!name.empty()) CallByName(GB, PC, name, true, true);
  GFCombatDisplay(GB);
}

void PCAddressBookAdd(GameBoardPtr GB, VrennPtr PC) {
  std::string name = GetStringFromUser(I18N_MsgString("PCAddressBookAdd", "PHONE_AddName"), &PCActionRedraw, Redial(PC));
  if (name.empty()) {
    DialogMsg(I18N_MsgString("PCAddressBook", "Empty name"));
  } else if (!PhoneNameIsSound(name)) {
    DialogMsg(I18N_MsgString("PCAddressBook", "Bad name"));
  } else {
    GFCombatDisplay(GB);
    std::string desc = GetStringFromUser(I18N_MsgString("PCAddressBookAdd", "PHONE_AddDesc"), &PCActionRedraw, "");
    // The note goes between angle brackets; any of its own would end it
    // early, and control bytes would break the book's file.
    std::string clean;
    // Unlike the name, a description is not refused but stripped: "old <friend>" is stored as "old
    // friend".
    for (char ch : desc) {
      unsigned char c = static_cast<unsigned char>(ch);
      if (c != '<' && c != '>' && !IsControlByte(c)) clean += ch;
    }
    DialogMsg(name);
    DialogMsg(clean);
    StoreSAtt(PHONE_Name_List.Var(), CutAttributeLine(name + " <" + clean + ">"));
  }
  GFCombatDisplay(GB);
}

void PCAddressBookDelete(GameBoardPtr, VrennPtr) {
  int16_t n = PCSelectNameFromAddressBook(MsgString("PHONE_GetNameToDelete"));
  if (n == -1) return;
  SAttPtr e = RetrieveSAtt(PHONE_Name_List, n);
  if (e == nullptr) return;
  RemoveSAtt(PHONE_Name_List.Var(), e);
  PurgeSAtt(PHONE_Name_List.Var());
}

void PCAddressBookRedial(GameBoardPtr GB, VrennPtr PC) {
  std::string name = Redial(PC);
  if (name.empty()) return;
  // Redial looks for the stored text as a name only, without the fallback to jobs.
  CallByName(GB, PC, name, false, false);
}

void PCAddressBook(GameBoardPtr GB, VrennPtr PC) {
  if (GB == nullptr || !Live(PC) || !HasPhone(PC)) return;
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  AddRPGMenuItem(menu, I18N_MsgString("PCAddressBook", "call"), 1);
  AddRPGMenuItem(menu, I18N_MsgString("PCAddressBook", "add"), 2);
  AddRPGMenuItem(menu, I18N_MsgString("PCAddressBook", "delete"), 4);
  if (!Redial(PC).empty()) AddRPGMenuItem(menu, I18N_MsgString("PCAddressBook", "redial"), 5);
  AddRPGMenuItem(menu, I18N_MsgString("PCAddressBook", "cancel"), -1);
  AlphaKeyMenu(menu);
  int32_t choice = -1;
  do {
    // The menu comes back after each command until it is cancelled or the character is no longer
    // live after a call.
    choice = SelectMenu(menu);
    switch (choice) {
      case 1: PCAddressBookCall(GB, PC); break;
      case 2: PCAddressBookAdd(GB, PC); break;
      case 4: PCAddressBookDelete(GB, PC); break;
      case 5: PCAddressBookRedial(GB, PC); break;
      default: break;
    }
  } while (choice != -1 && Live(PC));
  DisposeRPGMenu(menu);
}

bool SaveAddressBook(const std::string& FileName) {
  if (FileName.empty()) return false;
  return SaveStringList(FileName, PHONE_Name_List);
}

int LoadAddressBook(const std::string& FileName) {
  // The old book is freed before the file name is looked at, so an empty name gives an empty book
  // and 0 skipped lines.
  DisposeSAtt(PHONE_Name_List.Var());
  if (FileName.empty()) return 0;
  return TakeSoundLines(LoadStringList(FileName), FileName);
}

SAttPtr CurrentAddressBook() { return PHONE_Name_List.get(); }

void ReplaceAddressBook(SAttPtr Book) {
  // Handing back the current list must change nothing: the next line would free the very entries
  // that are to be copied. A null Book does go on and empties the book.
  if (Book != nullptr && Book == PHONE_Name_List.get()) return;
  DisposeSAtt(PHONE_Name_List.Var());
  TakeSoundLines(Book, "");
}

void InitPCTalk() {
  PHONE_Name_List = nullptr;
  Attach_SmartPointer("PHONE_Name_List: SAttPtr", &PHONE_Name_List);
  PlayerCommands().Talk = &PCTalk;
  PlayerCommands().Telephone = &PCTelephone;
  PlayerCommands().AddressBook = &PCAddressBook;
  PlayerCommands().TalkWithNPC = &DoTalkingWithNPC;
  Campaign_AddressBook.Current = &CurrentAddressBook;
  Campaign_AddressBook.Replace = &ReplaceAddressBook;
}

void DonePCTalk() {
  PlayerCommands().Talk = nullptr;
  PlayerCommands().Telephone = nullptr;
  PlayerCommands().AddressBook = nullptr;
  PlayerCommands().TalkWithNPC = nullptr;
  // The links are reset before the list is freed, so the campaign save no longer reaches it
  // through them.
  Campaign_AddressBook = CampaignAddressBookLink{};
  DisposeSAtt(PHONE_Name_List.Var());
}
