// The turn of a player-controlled mek: the two control styles (a key per
// command, or menus), the ordered table that maps keys to commands, the
// mouse, and the searches for what is hidden.
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/rpgdice.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "game/inventory/menuvrenn.h"
#include "game/player/gflooker.h"
#include "game/player/pcaction.h"
#include "game/player/pccommands.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/boardplay.h"
#include "rules/mechacontrol.h"
#include "rules/movement.h"
#include "script/engine/zstriggers.h"

namespace {

// Turns a facing into the keypad digit that walks that way, the inverse of kRoguelikeD: facing 0
// gives 6 and facing 7 gives 9.
constexpr int kReverseRlD[8] = {6, 3, 2, 1, 4, 7, 8, 9};

int32_t Act(VrennPtr m, int16_t s) { return NAttValue(m->NA, NAG_ACTION, s); }

// A command uses up the turn by moving NAS_CALLTIME past ComTime. One that leaves it alone, such
// as a look at the map, lets the player choose again.
bool TurnGoesOn(VrennPtr Mek, GameBoardPtr GB) {
  return Act(Mek, NAS_CALLTIME) <= GB->ComTime && !GB->QuitTheGame && VrennActive(Mek);
}

// What a key runs. Walking commands end the turn after their one step.
struct Ctx {
  GameBoardPtr GB;
  VrennPtr Mek;
  CampaignPtr Camp;
  // A reference to the caller's flag: setting it here is what makes RLPlayerInput leave its loop.
  bool& Walked;
};

// The flag is set even when the step was blocked or became a talk, so one walking key never leads
// to a second step in the same loop.
void Walk(Ctx& c, int digit) {
  RLWalker(c.GB, c.Mek, digit);
  c.Walked = true;
}

struct KeyCommand {
  // An index into KeyMap, not a key code. The code is looked up at each key press, so a changed
  // binding needs no change in the table.
  int kmc;
  // A plain function pointer, so the lambdas in the table cannot capture anything and get what
  // they need through Ctx.
  void (*run)(Ctx& c);
  bool debug = false;  // only with CHEAT_DEBUGKEYS: plain keys must not open them by accident
};

// The order of testing: a key bound to two commands runs the first one.
const KeyCommand kKeyCommands[] = {
    {KMC_NORMSPEED,
     [](Ctx& c) {
       // Walking ahead takes the same route as the direction keys, so it also bumps, talks and
       // opens doors. Facing 6 gives digit 8, which ROGUELIKE_D turns back into 6, and the mek
       // steps without turning.
       const int d = ((NAttValue(c.Mek->NA, NAG_LOCATION, NAS_D) % 8) + 8) % 8;
       Walk(c, kReverseRlD[d]);
     }},
    {KMC_FULLSPEED, [](Ctx& c) { PrepAction(c.GB, c.Mek, NAV_FULLSPEED); }},
    {KMC_REVERSE, [](Ctx& c) { PrepAction(c.GB, c.Mek, NAV_REVERSE); }},
    {KMC_TURNLEFT, [](Ctx& c) { PrepAction(c.GB, c.Mek, NAV_TURNLEFT); }},
    {KMC_TURNRIGHT, [](Ctx& c) { PrepAction(c.GB, c.Mek, NAV_TURNRIGHT); }},
    {KMC_STOP, [](Ctx& c) { PrepAction(c.GB, c.Mek, NAV_STOP); }},
    {KMC_SOUTHWEST, [](Ctx& c) { Walk(c, 1); }},
    {KMC_SOUTH, [](Ctx& c) { Walk(c, 2); }},
    {KMC_SOUTHEAST, [](Ctx& c) { Walk(c, 3); }},
    {KMC_WEST, [](Ctx& c) { Walk(c, 4); }},
    {KMC_EAST, [](Ctx& c) { Walk(c, 6); }},
    {KMC_NORTHWEST, [](Ctx& c) { Walk(c, 7); }},
    {KMC_NORTH, [](Ctx& c) { Walk(c, 8); }},
    {KMC_NORTHEAST, [](Ctx& c) { Walk(c, 9); }},
    {KMC_SHIFTGEARS, [](Ctx& c) { ShiftVrenns(c.Mek); }},
    {KMC_TRANSFORMATION, [](Ctx& c) { UserTransformation(c.GB, c.Mek, false); }},
    {KMC_PURGEPARTS, [](Ctx& c) { UserPurgeParts(c.GB, c.Mek); }},
    {KMC_EXAMINEMAP, [](Ctx& c) { LookAround(c.GB, c.Mek); }},
    {KMC_ATTACKMENU, [](Ctx& c) { DoPlayerAttack(c.Mek, c.GB); }},
    {KMC_ATTACK, [](Ctx& c) { RLQuickAttack(c.GB, c.Mek); }},
    {KMC_QUITGAME, [](Ctx& c) { c.GB->QuitTheGame = true; }},
    {KMC_TALK, [](Ctx& c) { PlayerCommands().Talk(c.GB, c.Mek); }},
    {KMC_TELEPHONE, [](Ctx& c) { PlayerCommands().Telephone(c.GB, c.Mek); }},
    {KMC_HELP, [](Ctx& c) { PlayerCommands().Help(c.GB); }},
    {KMC_GET, [](Ctx& c) { PlayerCommands().GetItem(c.GB, c.Mek); }},
    {KMC_RECENTER, [](Ctx& c) { FocusOnMek(c.GB, c.Mek); }},
    {KMC_INVENTORY, [](Ctx& c) { PlayerCommands().Backpack(c.GB, c.Mek, true); }},
    {KMC_EQUIPMENT, [](Ctx& c) { PlayerCommands().Backpack(c.GB, c.Mek, false); }},
    {KMC_ENTER, [](Ctx& c) { PlayerCommands().Enter(c.GB, c.Mek); }},
    {KMC_ENTER2, [](Ctx& c) { PlayerCommands().Enter(c.GB, c.Mek); }},
    {KMC_PARTBROWSER, [](Ctx& c) { PlayerCommands().PartBrowser(c.Mek); }},
    {KMC_LEARNSKILLS, [](Ctx& c) { PlayerCommands().Training(c.GB, c.Mek); }},
    {KMC_SELECTMECHA, [](Ctx& c) { PlayerCommands().SelectMecha(c.GB, c.Mek); }},
    {KMC_SAVEGAME, [](Ctx& c) { PlayerCommands().SaveCampaign(c.Camp, c.Mek, true); }},
    {KMC_CHARINFO, [](Ctx& c) { PlayerCommands().ViewChar(c.GB, c.Mek); }},
    {KMC_FIRSTAID, [](Ctx& c) { PlayerCommands().FirstAid(c.GB, c.Mek); }},
    {KMC_APPLYSKILL, [](Ctx& c) { PlayerCommands().ActivateSkill(c.GB, c.Mek); }},
    {KMC_EJECT, [](Ctx& c) { DoEjection(c.GB, c.Mek); }},
    {KMC_REST, [](Ctx& c) { DoRest(c.GB, c.Mek); }},
    {KMC_HISTORY, [](Ctx& c) { DisplayConsoleHistory(c.GB); }},
    {KMC_FIELDHQ, [](Ctx& c) { PlayerCommands().FieldHQ(c.GB, c.Mek); }},
    {KMC_VIEWMEMO, [](Ctx& c) { PlayerCommands().Memos(c.GB, c.Mek); }},
    {KMC_USEPROP, [](Ctx& c) { PlayerCommands().UseProp(c.GB, c.Mek); }},
    {KMC_SEARCH, [](Ctx& c) { PCSearch(c.GB, c.Mek); }},
    {KMC_RUNTOGGLE, [](Ctx&) { PCRunToggle(); }},
    {KMC_FORCEPLOT, [](Ctx& c) { PlayerCommands().ForcePlot(c.GB, c.GB->Scene); }, true},
    {KMC_MECHAPARTBROWSER,
     [](Ctx& c) {
       // Without a scene there is no adventure to find the root of, and the key does nothing.
       if (c.GB->Scene != nullptr) PlayerCommands().AdventureBrowser(FindRoot(c.GB->Scene));
     },
     true},
    {KMC_SHOWREP, [](Ctx& c) { PlayerCommands().ShowRep(c.Mek); }},
    {KMC_DIRECTSCRIPT, [](Ctx& c) { PlayerCommands().DirectScript(c.GB); }, true},
    {KMC_ADDRESSBOOK, [](Ctx& c) { PlayerCommands().AddressBook(c.GB, c.Mek); }},
    {KMC_CANSEEALL, [](Ctx&) { Debug_CanSeeAll = !Debug_CanSeeAll; }, true},
};

}  // namespace

// The scale is tested before the kind of mek, so above scale 2 a character and a mecha both get
// the world map's style. GB may be null, in which case the mek alone decides.
uint8_t InterfaceType(GameBoardPtr GB, VrennPtr Mek) {
  if (!VrennIsLive(Mek) || (GB != nullptr && GB->Scale > 2)) return WorldMapMethod;
  if (Mek->G == VG_CHARACTER) return CharacterMethod;
  return ControlMethod;
}

// True means that the key was taken, even if its command did nothing. Walked is written only by
// the walking commands and otherwise keeps the caller's value.
bool DispatchPlayerKey(unsigned char Key, VrennPtr Mek, CampaignPtr Camp, bool& Walked) {
  if (Camp == nullptr || Camp->GB == nullptr || !VrennIsLive(Mek)) return false;
  GameBoardPtr gb = Camp->GB;
  Ctx c{gb, Mek, Camp, Walked};
  // The mouse buttons come between the commands and the debug keys.
  auto mouse = [&]() {
    // A left click counts only on the map and with no menu open; the right button needs neither.
    if (Key == RPK_MOUSEBUTTON && Mouse_Active && IsMouseOnMap() && !IsMenuActive) {
      PCLeftButton(gb, Mek);
      return true;
    }
    if (Key == RPK_RIGHTBUTTON && Mouse_Active) {
      GameOptionMenu(Mek, gb);
      return true;
    }
    return false;
  };
  bool mouse_tried = false;
  for (const KeyCommand& k : kKeyCommands) {
    // The row of KMC_FORCEPLOT marks the place of the mouse test, so moving that row moves the
    // test with it. If the mouse does not take the key, the rest of the table is still tried,
    // including the ordinary commands that stand after that row.
    if (k.kmc == KMC_FORCEPLOT && !mouse_tried) {
      mouse_tried = true;
      if (mouse()) return true;
    }
    if (Key != KeyMap[k.kmc].KCode) continue;
    // A locked debug key is swallowed without a word, and a later command bound to the same key is
    // not reached.
    if (k.debug && !Cheat_DebugKeys) return true;
    k.run(c);
    return true;
  }
  return false;
}

void GetPlayerInput(VrennPtr Mek, CampaignPtr Camp) {
  if (Camp == nullptr || Camp->GB == nullptr || !VrennIsLive(Mek)) return;
  GameBoardPtr gb = Camp->GB;
  // Set before either control style can open a menu that has PCActionRedraw as its redraw
  // callback.
  PCACTIONRD_PC = Mek;
  PCACTIONRD_GB = gb;
  const int32_t t = Act(Mek, NAS_TIMELIMIT);
  if (t > 0) {
    // The difference is taken in 64 bits and shown without its sign: a limit of 500 reads 120 both
    // at time 380 and at time 620.
    int64_t left = int64_t{t} - gb->ComTime;
    if (left < 0) left = -left;
    DialogMsg(ReplaceHash(I18N_MsgString("GetPlayerInput", "time left"), std::to_string(left)));
  }
  if (!MoveLegal(Mek, NAV_NORMSPEED, gb->ComTime)) VrennUp(Mek);
  if (InterfaceType(gb, Mek) == MENUBASEDINPUT) {
    MenuPlayerInput(Mek, gb);
  } else {
    RLPlayerInput(Mek, Camp);
  }
  // Hidden features beside the mek get a chance to be noticed after each input, without the search
  // key and without the cost PCSearch charges.
  if (VrennActive(Mek)) CheckHiddenMetaTerrain(gb, Mek);
}

void RLPlayerInput(VrennPtr Mek, CampaignPtr Camp) {
  if (Camp == nullptr || Camp->GB == nullptr || !VrennIsLive(Mek)) return;
  GameBoardPtr gb = Camp->GB;
  // A pending smart action takes the whole call, and no key is read. A mek with no move rate falls
  // through to the keyboard, so it cannot be stuck in an action it is unable to carry on.
  if (NAttValue(Mek->NA, NAG_LOCATION, NAS_SMARTACTION) != 0 && BaseMoveRate(Mek) > 0) {
    IndicateTile(gb, Mek, true);
    RLSmartAction(gb, Mek);
    RedrawTile(gb, Mek);
    return;
  }
  bool walked = false;
  if (Cheat_Print_TimeString) DialogMsg(TimeString(gb->ComTime));
  if (Cheat_AutoSave_Trace) PlayerCommands().TraceSave(Camp, Mek);
  // Several commands can be given in one turn as long as they cost no time; a step, a spent call
  // time or quitting ends the loop.
  while (!walked && TurnGoesOn(Mek, gb)) {
    DisplayVrennInfo(Mek, gb);
    ShowMouseMarker(gb);
    IndicateTile(gb, Mek, true);
    ClrZone(ZONE_MENU);
    const unsigned char key = RPGKey();
    DispatchPlayerKey(key, Mek, Camp, walked);
    // A command can leave the mek no longer live. This must be tested before the loop condition
    // and the redraw below use it again.
    if (!VrennIsLive(Mek)) return;
  }
  RedrawTile(gb, Mek);
}

void MenuPlayerInput(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  RPGMenu* menu = CreateRPGMenu(TeamColor(GB, Mek), StdWhite, ZONE_MENU);
  // Read once, as is the rest of the menu's contents. That holds because choosing another mode
  // ends the turn, and the menu is built anew at the next call.
  const int32_t m = Act(Mek, NAS_MOVEMODE);
  auto msg = [](const char* key) { return I18N_MsgString("MenuPlayerInput", key); };
  if (CPHMoveRate(Mek, GB->Scale) > 0) {
    if (m == MM_WALK) {
      AddRPGMenuItem(menu, msg("Walk"), NAV_NORMSPEED);
      AddRPGMenuItem(menu, msg("Run"), NAV_FULLSPEED);
    } else {
      AddRPGMenuItem(menu, msg("Cruise Speed"), NAV_NORMSPEED);
      if (MoveLegal(Mek, NAV_FULLSPEED, GB->ComTime)) AddRPGMenuItem(menu, msg("Full Speed"), NAV_FULLSPEED);
    }
    if (MoveLegal(Mek, NAV_TURNLEFT, GB->ComTime)) AddRPGMenuItem(menu, msg("Turn Left"), NAV_TURNLEFT);
    if (MoveLegal(Mek, NAV_TURNRIGHT, GB->ComTime)) AddRPGMenuItem(menu, msg("Turn Right"), NAV_TURNRIGHT);
    if (MoveLegal(Mek, NAV_REVERSE, GB->ComTime)) AddRPGMenuItem(menu, msg("Reverse"), NAV_REVERSE);
  }
  // Offers each other mode the mek can move in now. The values start at 100 to stay clear of the
  // movement commands: mode 3 is listed as 103 and read back as 103 / 100 = 1 and 103 % 100 = 3.
  for (int n = NUMMOVEMODE; n >= 1; --n) {
    if (n == m || BaseMoveRate(Mek, n) <= 0 || !MoveLegal(Mek, n, NAV_NORMSPEED, GB->ComTime)) continue;
    // Flight that lasts only for a jump time is listed as a jump, though the value behind it is
    // still that of MM_FLY.
    const std::string name = n == MM_FLY && JumpTime(Mek) > 0 ? msg("Jump") : I18N_Name("MoveModeName", MoveModeName[n]);
    AddRPGMenuItem(menu, name, 100 + n);
  }
  // Both labels share the value -1 and end in NAV_STOP; only the wording depends on whether the
  // mek is moving.
  AddRPGMenuItem(menu, Act(Mek, NAS_MOVEACTION) == 0 ? msg("Wait") : msg("Stop"), -1);
  AddRPGMenuItem(menu, msg("Weapons Menu"), -3);
  AddRPGMenuItem(menu, msg("Info Menu"), -2);
  AddRPGMenuItem(menu, msg("Options Menu"), -5);
  AddRPGMenuItem(menu, msg("Search"), -6);
  // Puts the cursor on the item chosen last time, which is stored on the mek when this function
  // ends.
  SetItemByValue(menu, NAttValue(Mek->NA, NAG_LOCATION, NAS_LASTMENUITEM));
  menu->Mode = RPMNOCLEANUP;
  int32_t v = 0;
  while (TurnGoesOn(Mek, GB)) {
    DisplayVrennInfo(Mek, GB);
    IndicateTile(GB, Mek, true);
    ClrZone(ZONE_MENU);
    v = SelectMenu(menu, &PCActionRedraw);
    // Values from 0 to 99 are movement commands and go straight to PrepAction. The negative ones
    // cannot be taken for a move mode, since -5 / 100 is 0.
    if (v >= 0 && v < 100) {
      PrepAction(GB, Mek, v);
    } else if (v / 100 == 1) {
      // A new mode starts from standstill. The call time of one tick ahead ends this turn, so the
      // menu is rebuilt for the new mode.
      SetNAtt(Mek->NA, NAG_ACTION, NAS_MOVEACTION, 0);
      SetNAtt(Mek->NA, NAG_ACTION, NAS_MOVEMODE, v % 100);
      SetNAtt(Mek->NA, NAG_ACTION, NAS_CALLTIME, GB->ComTime + 1);
    } else if (v == -1) {
      PrepAction(GB, Mek, NAV_STOP);
    } else if (v == -2) {
      InfoMenu(Mek, GB);
    } else if (v == -3) {
      DoPlayerAttack(Mek, GB);
    } else if (v == -5) {
      GameOptionMenu(Mek, GB);
    } else if (v == -6) {
      PCSearch(GB, Mek);
    }
    // Checked before the loop condition and before the last choice is stored on the mek.
    if (!VrennIsLive(Mek)) break;
  }
  if (VrennIsLive(Mek)) {
    SetNAtt(Mek->NA, NAG_LOCATION, NAS_LASTMENUITEM, v);
    RedrawTile(GB, Mek);
  }
  DisposeRPGMenu(menu);
}

void GameOptionMenu(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  RPGMenu* menu = CreateRPGMenu(TeamColor(GB, Mek), StdWhite, ZONE_MENU);
  auto msg = [](const char* key) { return I18N_MsgString("GameOptionMenu", key); };
  AddRPGMenuItem(menu, msg("Inventory"), 2);
  AddRPGMenuItem(menu, msg("Get Item"), 3);
  AddRPGMenuItem(menu, msg("Enter Location"), 4);
  AddRPGMenuItem(menu, msg("Do Repairs"), 5);
  AddRPGMenuItem(menu, msg("Combat Settings"), 1);
  AddRPGMenuItem(menu, msg("Eject from Mecha"), -6);
  AddRPGMenuItem(menu, msg("Character Info"), 6);
  AddRPGMenuItem(menu, msg("Quit Game"), -2);
  AddRPGMenuItem(menu, msg("Return to Main"), -1);
  DialogMsg(msg("Advanced options menu"));
  int32_t v = 0;
  do {
    // Choices from 1 up return to this menu while the mek is live and its call time has not passed
    // ComTime. The negative ones, eject, quit and return, close it at once.
    v = SelectMenu(menu, &PCActionRedraw);
    switch (v) {
      case 1: PlayerCommands().PlayOptions(); break;
      case 2: PlayerCommands().Backpack(GB, Mek, true); break;
      case 3: PlayerCommands().GetItem(GB, Mek); break;
      case 4: PlayerCommands().Enter(GB, Mek); break;
      case 5: PlayerCommands().ActivateSkill(GB, Mek); break;
      case 6: PlayerCommands().ViewChar(GB, Mek); break;
      case -6: DoEjection(GB, Mek); break;
      case -2: GB->QuitTheGame = true; break;
      default: break;
    }
  } while (v >= 0 && VrennIsLive(Mek) && Act(Mek, NAS_CALLTIME) <= GB->ComTime);
  DisposeRPGMenu(menu);
}

void InfoMenu(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  RPGMenu* menu = CreateRPGMenu(TeamColor(GB, Mek), StdWhite, ZONE_MENU);
  AddRPGMenuItem(menu, I18N_MsgString("InfoMenu", "Examine Map"), 1);
  AddRPGMenuItem(menu, I18N_MsgString("InfoMenu", "Mecha Browser"), 3);
  AddRPGMenuItem(menu, I18N_MsgString("InfoMenu", "Return to Main"), -1);
  DialogMsg(I18N_MsgString("InfoMenu", "Information Menu"));
  int32_t v = 0;
  do {
    // Both entries come back to this menu; only a negative choice leaves it.
    v = SelectMenu(menu, &PCActionRedraw);
    if (v == 1) LookAround(GB, Mek);
    if (v == 3) PlayerCommands().PartBrowser(Mek);
  } while (v >= 0);
  DisposeRPGMenu(menu);
}

void PCLeftButton(GameBoardPtr GB, VrennPtr PC) { PCClickOn(GB, PC, MouseMapPos()); }

// Takes the square as an argument, so a click can be carried out without reading the mouse. Its
// own square means stop and enter, a neighbour means a step, and a square further off starts an
// attack, a talk or a walk.
void PCClickOn(GameBoardPtr GB, VrennPtr PC, Point m) {
  if (GB == nullptr || !VrennIsLive(PC)) return;
  const Point p = VrennCurrentLocation(PC);
  if (m.X == p.X && m.Y == p.Y) {
    PrepAction(GB, PC, NAV_STOP);
    PlayerCommands().Enter(GB, PC);
    return;
  }
  const int dx = m.X - p.X;
  const int dy = m.Y - p.Y;
  if (dx > -2 && dx < 2 && dy > -2 && dy < 2) {
    // The keypad digit of the neighbour: 7 8 9 / 4 . 6 / 1 2 3.
    static constexpr int kWalkDir[3][3] = {{7, 4, 1}, {8, 5, 2}, {9, 6, 3}};
    // The first index is the column and the second the row, with y growing downwards: dx = 1 and
    // dy = -1 read [2][0], the digit 9. The 5 in the middle is not reached, because a click on the
    // mek's own square has returned already.
    RLWalker(GB, PC, kWalkDir[dx + 1][dy + 1]);
    return;
  }
  VrennPtr t = FindVisibleBlockerAtSpot(GB, m.X, m.Y);
  if (t != nullptr && VrennOperational(t) && AreEnemies(GB, PC, t)) {
    // The target is kept as its UID and not as a pointer, so later turns can look it up again.
    SetNAtt(PC->NA, NAG_EPISODEDATA, NAS_TARGET, NAttValue(t->NA, NAG_EPISODEDATA, NAS_UID));
    SetNAtt(PC->NA, NAG_LOCATION, NAS_SMARTACTION, NAV_SMARTATTACK);
    SetNAtt(PC->NA, NAG_LOCATION, NAS_SMARTCOUNT, 0);
    SetNAtt(PC->NA, NAG_LOCATION, NAS_SMARTTARGET, 0);
    VrennPtr w = ClickAttackWeapon(GB, PC);
    // Kept as the weapon's index within PC, for the same reason.
    if (w != nullptr) SetNAtt(PC->NA, NAG_LOCATION, NAS_SMARTWEAPON, FindVrennIndex(PC, w));
  } else if (t != nullptr && t->G == VG_CHARACTER && VrennOperational(t)) {
    // The click may be far from the character; DoTalkingWithNPC checks the distance and reports
    // when it is too great. No smart action is stored.
    PlayerCommands().TalkWithNPC(GB, PC, t, false);
    return;
  } else {
    SetNAtt(PC->NA, NAG_LOCATION, NAS_SMARTACTION, NAV_SMARTGO);
    // The count bounds the walk, so a goal that is never reached does not keep control from the
    // player for good. RLSmartGo lowers it at each call.
    SetNAtt(PC->NA, NAG_LOCATION, NAS_SMARTCOUNT, 25);
    SetNAtt(PC->NA, NAG_LOCATION, NAS_SMARTX, m.X);
    SetNAtt(PC->NA, NAG_LOCATION, NAS_SMARTY, m.Y);
  }
  // The first attack or step is made in this turn; the following ones come from RLPlayerInput.
  RLSmartAction(GB, PC);
}

void CheckHiddenMetaTerrain(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  const Point p = VrennCurrentLocation(Mek);
  // Found features are gathered first and their scripts run after the walk
  // of the board's list: a "REVEAL" script may move or remove vrenns of it.
  std::vector<VrennPtr> found;
  for (VrennPtr v = GB->Meks; v != nullptr; v = v->Next) {
    // The visibility stat serves twice: above 0 the feature is still hidden, and its value is the
    // number the roll has to beat.
    if (!VrennIsLive(v) || v->G != VG_METATERRAIN || v->Stat[STAT_METAVISIBILITY] <= 0) continue;
    if (Range(v, p.X, p.Y) > 1) continue;
    // Each feature within one square gets its own roll, and a tie fails: a stat of 10 needs a roll
    // of 11 or more.
    const int roll = RollStep(SkillValue(Mek, 37));
    if (roll > v->Stat[STAT_METAVISIBILITY]) {
      // Marked as found before its script runs, so a later check does not reveal it a second time.
      v->Stat[STAT_METAVISIBILITY] = 0;
      found.push_back(v);
    }
  }
  for (VrennPtr v : found) {
    // The script of a feature found earlier may have removed this one.
    if (!VrennIsLive(v)) continue;
    std::string trigger = "REVEAL";
    TriggerVrennScript(GB, v, trigger);
    // Done after each script, as it may have changed what can be seen, and left out when the
    // script took the mek away.
    if (VrennIsLive(Mek)) VisionCheck(GB, Mek);
  }
}

void PCSearch(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  // The mental cost and the time are charged before anything is looked for, so a search that finds
  // nothing costs the same.
  AddMentalDown(Mek, 1);
  WaitAMinute(GB, Mek, ReactionTime(Mek));
  for (VrennPtr v = GB->Meks; v != nullptr; v = v->Next) {
    // Only master vrenns on the map that the mek cannot see yet are worth a test. Parts are passed
    // over, and CheckLOS then decides which of the rest are revealed.
    if (!VrennIsLive(v) || !OnTheMap(v) || MekCanSeeTarget(GB, Mek, v) || !IsMasterVrenn(v)) continue;
    if (CheckLOS(GB, Mek, v)) RevealMek(GB, v, Mek);
  }
  // Hidden terrain features come last, since their scripts may change the board's list that the
  // loop above walks.
  CheckHiddenMetaTerrain(GB, Mek);
}
