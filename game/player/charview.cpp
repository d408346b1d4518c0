/*
 * Runs the menu screens a player opens on a character, together with the play options, help,
 * message reader and script line. The looping screens number their menu rows, act on the number
 * SelectMenu returns and stop at -1. Work that belongs elsewhere goes out through two tables of
 * callable entries, PlayerCommands() and CharViewCalls(), so InitCharView has to run before these
 * screens are reached through the command table. Char_View carries cursor positions from one menu
 * round or visit to the next, and the PCACTIONRD_ globals hold the character and board in use.
 */
#include "game/player/charview.h"

#include <cstdint>
#include <cstdlib>

#include "core/base/i18nmsg.h"
#include "core/base/program.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "game/player/pcaction.h"
#include "game/player/pccommands.h"
#include "game/player/training.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/damage.h"
#include "rules/qmchars.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zsmenus.h"

namespace {

bool Graphical() { return Program_Kind == ProgramKind::Graphical; }

bool Live(VrennPtr V) { return V != nullptr && VrennIsLive(V); }

// Where the character view stood when it was last left (for
// CHEAT_PCVIEW_KEEPPOSITION).
struct CharViewState {
  // Top and Value belong to PCViewChar, which restores them only while Value is above 0, so the
  // initial 0 means nothing is remembered yet. LastOption belongs to SetPlayOptions alone.
  std::int16_t Top = 1;
  std::int32_t Value = 0;
  std::int32_t LastOption = 1;
};
CharViewState Char_View;

// Repaints the board after a screen has covered it. The null test lets the screens above run
// without a board.
void CombatScreen(GameBoardPtr GB) {
  if (GB != nullptr) GFCombatDisplay(GB);
}

std::string OptionText(const char* Label) { return I18N_MsgString("SetPlayOptions", Label); }

std::string Switch(bool On, const char* WhenOn, const char* WhenOff) { return OptionText(On ? WhenOn : WhenOff); }

// The burst settings 1..4 by name; a value outside reads as "Off".
std::string BVName(int V) { return BVTypeName[V >= 1 && V <= 4 ? V : 1]; }
std::string ControlName(int V) { return ControlTypeName[V == 1 ? 1 : 0]; }

// The ballistic and beam settings jump between off and full.
std::uint8_t FlipBV(std::uint8_t V) { return V == BV_OFF ? BV_MAX : BV_OFF; }

// The key a list line begins with: the character itself, or the name of a
// key that has none.
std::string KeyLabel(unsigned char K) {
  switch (K) {
    case RPK_UP: return "Up";
    case RPK_DOWN: return "Down";
    case RPK_LEFT: return "Left";
    case RPK_RIGHT: return "Right";
    case RPK_UPLEFT: return "Home";
    case RPK_UPRIGHT: return "PgUp";
    case RPK_DOWNLEFT: return "End";
    case RPK_DOWNRIGHT: return "PgDn";
    case ' ': return "Space";
    default: break;
  }
  // Bytes outside 32..126 have no visible character, so they appear as a number: 200 becomes
  // "#200". The named keys are matched first and never get this far.
  if (K < 32 || K >= 127) return "#" + BStr(K);
  return std::string(1, static_cast<char>(K));
}

}  // namespace

// The table is built on the first call, so other units can fill their entries during start-up in
// whatever order they run.
CharViewTable& CharViewCalls() {
  static CharViewTable table;
  return table;
}

void ResetCharView() { Char_View = {}; }

// The numbers are the case labels in PCViewChar's switch, not screen positions (3 stands above 2),
// so a new row needs a matching case there. PC must not be null in the graphical program, where
// its G is read. The caller disposes of the menu.
RPGMenu* BuildCharViewMenu(VrennPtr PC) {
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  AddRPGMenuItem(menu, MsgString("PCVIEW_BackPack"), 1);
  AddRPGMenuItem(menu, MsgString("PCVIEW_Injuries"), 3);
  AddRPGMenuItem(menu, MsgString("PCVIEW_Training"), 2);
  AddRPGMenuItem(menu, MsgString("PCVIEW_FieldHQ"), 4);
  AddRPGMenuItem(menu, MsgString("PCVIEW_SetOptions"), 5);
  AddRPGMenuItem(menu, MsgString("HELP_PersonalHistory"), 6);
  // Colours and portraits are pictures: the text screens show neither.
  if (Graphical()) {
    AddRPGMenuItem(menu, MsgString("PCVIEW_SetColor"), 7);
    if (PC->G == VG_CHARACTER) AddRPGMenuItem(menu, MsgString("PCVIEW_SetSprite"), 8);
  }
  AddRPGMenuItem(menu, MsgString("PCVIEW_Exit"), -1);
  return menu;
}

void PCViewChar(GameBoardPtr GB, VrennPtr PC) {
  if (!Live(PC)) return;
  RPGMenu* menu = BuildCharViewMenu(PC);
  if (Cheat_PCView_AddMenuKey) AlphaKeyMenu(menu);
  for (;;) {
    // Value is -1 when the view was left with the cursor on the Exit row; the test then fails and
    // the menu opens at its default place.
    if (Cheat_PCView_KeepPosition && Char_View.Value > 0) {
      // The remembered row may come from a longer menu. A character has 9 rows in the graphical
      // program and another vrenn 8, so a stored Top of 9 is cut to 8.
      menu->TopItem = std::min<std::int16_t>(Char_View.Top, menu->NumItem);
      SetItemByValue(menu, Char_View.Value);
    }
    PCACTIONRD_PC = PC;
    PCACTIONRD_GB = GB;
    if (!Graphical()) CharacterDisplay(PC, GB);
    const std::int32_t r = SelectMenu(menu, TrainingRedraw);
    Char_View.Top = menu->TopItem;
    // A chosen row is remembered by its value. On cancel r is -1 and says nothing about the
    // cursor, so the value is taken from the row the cursor stands on: backing out while on the
    // options row stores 5.
    if (r > 0) {
      Char_View.Value = r;
    } else if (RPGMenuItem* at = RPMLocateByPosition(menu, menu->SelectItem)) {
      Char_View.Value = at->Value;
    }
    if (r == -1) break;
    switch (r) {
      case 1: PlayerCommands().Backpack(GB, PC, true); break;
      case 2: DoTraining(GB, PC); break;
      case 3:
        InjuryViewer(PC);
        // Holds the injury list on screen until the next key event; without it the loop would go
        // straight back to the menu.
        RPGKey();
        break;
      case 4: PlayerCommands().FieldHQ(GB, PC); break;
      case 5: SetPlayOptions(GB, PC); break;
      case 6: BrowsePersonalHistory(GB, PC); break;
      case 7: CharViewCalls().SelectColors(PC, TrainingRedraw); break;
      case 8: PlayerCommands().SelectPortrait(PC); break;
      default: break;
    }
    // A sub-screen can run long enough for the character to stop being live. The test stands
    // before the next round uses PC again, and leaving by break still reaches the clean-up below.
    if (!Live(PC)) break;
  }
  CleanSpriteList();
  DisposeRPGMenu(menu);
  CombatScreen(GB);
}

void SetPlayOptions(GameBoardPtr GB, VrennPtr PC) {
  for (;;) {
    // The menu is built anew each round because its labels contain the current settings; a kept
    // menu would go on showing the old ones.
    RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, Graphical() ? ZONE_MENU : ZONE_MENU2);
    AddRPGMenuItem(menu, OptionText("Mecha Control") + ControlName(ControlMethod), 1);
    AddRPGMenuItem(menu, OptionText("Chara Control") + ControlName(CharacterMethod), 5);
    AddRPGMenuItem(menu, OptionText("Explore Control") + ControlName(WorldMapMethod), 6);
    AddRPGMenuItem(menu, OptionText("Ballistic Wpn BV") + BVName(DefBallisticBV), 2);
    AddRPGMenuItem(menu, OptionText("Energy Wpn BV") + BVName(DefBeamGunBV), 3);
    AddRPGMenuItem(menu, OptionText("Missile BV") + BVName(DefMissileBV), 4);
    if (Graphical()) {
      AddRPGMenuItem(menu, Switch(Use_Alpha_Blending, "Enable Transparency", "Disable Transparency"), 7);
      AddRPGMenuItem(menu, Switch(Display_Mini_Map, "Enable Mini-Map", "Disable Mini-Map"), 8);
      AddRPGMenuItem(menu, Switch(Names_Above_Heads, "Enable Name Display", "Disable Name Display"), 9);
    }
    AddRPGMenuItem(menu, OptionText("Exit"), -1);
    // The new menu knows nothing of the last round, so the cursor is put back on the option just
    // changed and repeated presses keep switching the same one.
    SetItemByValue(menu, Char_View.LastOption);
    if (!Graphical()) CMessage(OptionText("prefrences"), ZONE_MENU1, NeutralGrey);
    const std::int32_t r = SelectMenu(menu, PCActionRedraw);
    DisposeRPGMenu(menu);
    Char_View.LastOption = r;
    if (r == -1) break;
    switch (r) {
      case 1:
      case 5:
      case 6: {
        // The three control rows share one body: the reference picks the setting that belongs to
        // the row. A value other than MENUBASEDINPUT turns into MENUBASEDINPUT, so an odd stored
        // value is normalised by the first switch.
        std::uint8_t& method = r == 1 ? ControlMethod : r == 5 ? CharacterMethod : WorldMapMethod;
        method = method == MENUBASEDINPUT ? RLBASEDINPUT : MENUBASEDINPUT;
        // The turn under way was read in the old style; the next one uses
        // the new.
        if (GB != nullptr && Live(PC)) WaitAMinute(GB, PC, 1);
        break;
      }
      case 2: DefBallisticBV = FlipBV(DefBallisticBV); break;
      case 3: DefBeamGunBV = FlipBV(DefBeamGunBV); break;
      // Missiles step through the settings in between instead of jumping: each choice adds one,
      // and BV_MAX or above wraps round to BV_OFF.
      case 4: DefMissileBV = static_cast<std::uint8_t>(DefMissileBV >= BV_MAX ? BV_OFF : DefMissileBV + 1); break;
      case 7: Use_Alpha_Blending = !Use_Alpha_Blending; break;
      case 8: Display_Mini_Map = !Display_Mini_Map; break;
      case 9: Names_Above_Heads = !Names_Above_Heads; break;
      default: break;
    }
  }
  // The loop left -1 here; 1 makes the next visit start on the first row.
  Char_View.LastOption = 1;
}

// Collects from the root above the current scene, not from the scene itself. The nodes returned
// are separate from the adventure's own list, so freeing them leaves the adventure intact.
SAttPtr PersonalHistoryList(GameBoardPtr GB) {
  if (GB == nullptr || GB->Scene == nullptr) return nullptr;
  VrennPtr adv = FindRoot(GB->Scene);
  if (adv == nullptr) return nullptr;
  SAttPtr list = nullptr;
  for (SAttPtr a = adv->SA; a != nullptr; a = a->Next) {
    // Matches on the first seven characters in either case, so "History3" and "HISTORY" both
    // count. A shorter text simply fails the comparison.
    if (!SAttIsLive(a) || UpCase(a->Info.substr(0, 7)) != "HISTORY") continue;
    StoreSAtt(list, RetrieveAString(a->Info));
  }
  return list;
}

void BrowsePersonalHistory(GameBoardPtr GB, VrennPtr PC) {
  SAttPtr list = PersonalHistoryList(GB);
  if (list == nullptr) return;
  MoreText(list, 1);
  DisposeSAtt(list);
  // PC is needed only for repainting its info panel; the texts are shown even without a live
  // character.
  if (Live(PC)) DisplayVrennInfo(PC, GB);
}

void PCRLHelp(GameBoardPtr GB) {
  DialogMsg(MsgString("HELP_Prompt"));
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  AddRPGMenuItem(menu, MsgString("HELP_KeyMap"), 1);
  AddRPGMenuItem(menu, MsgString("HELP_Chara"), 2);
  AddRPGMenuItem(menu, MsgString("HELP_Mecha"), 3);
  AddRPGMenuItem(menu, MsgString("HELP_FieldHQ"), 4);
  AddRPGMenuItem(menu, MsgString("HELP_Exit"), -1);
  for (;;) {
    const std::int32_t r = SelectMenu(menu, PCActionRedraw);
    if (r == -1) break;
    if (r == 1) KeyMapDisplay();
    if (r == 2) BrowseTextFile(GB, MANUAL_CHARA);
    if (r == 3) BrowseTextFile(GB, MANUAL_UMEK);
    if (r == 4) BrowseTextFile(GB, MANUAL_MECHA);
  }
  DisposeRPGMenu(menu);
}

void BrowseTextFile(GameBoardPtr GB, const std::string& FName) {
  SAttPtr lines = LoadStringList(FName);
  // Nothing has been drawn at this point, so the board needs no repaint.
  if (lines == nullptr) return;
  MoreText(lines, 1);
  DisposeSAtt(lines);
  CombatScreen(GB);
}

RPGMenu* BuildKeyMapMenu() {
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU2);
  AttachMenuDesc(menu, ZONE_MENU1);
  for (int k = 1; k <= NUMMAPPEDKEYS; ++k) {
    const KeyMapDesc& key = KeyMap[k];
    // Commands without a description are the editing and debug keys.
    if (key.CmdDesc.empty()) continue;
    AddRPGMenuItem(menu,
                   KeyLabel(key.KCode) + " - " + key.CmdName + "(" + I18N_Help_Keymap_Name_String(key.CmdName) + ")",
                   k, I18N_Help_Keymap_Desc_String(key.CmdName));
  }
  for (int a = 1; a <= KEYMAPALIASMAX; ++a) {
    const KeyMapAliasDesc& alias = KeyMapAlias[a];
    if (alias.CmdAlias.empty()) continue;
    const std::string name = I18N_Help_Keymap_Name_String(alias.CmdAlias);
    // An alias without a translated name is left out of the list.
    if (name.empty()) continue;
    // An alias shows the key of the command it names.
    unsigned char code = 0;
    // Names are compared without regard to case and the search runs to the end, so the last match
    // decides. With no match the code stays 0.
    for (int k = 1; k <= NUMMAPPEDKEYS; ++k)
      if (UpCase(KeyMap[k].CmdName) == UpCase(alias.CmdName)) code = KeyMap[k].KCode;
    // The value a counts aliases from 1 and can equal the k of a command row, so a returned value
    // does not identify a row. KeyMapDisplay ignores it.
    AddRPGMenuItem(menu, KeyLabel(code) + " - " + alias.CmdAlias + "(" + name + ")", a,
                   I18N_Help_Keymap_Desc_String(alias.CmdAlias));
  }
  return menu;
}

void KeyMapDisplay() {
  DialogMsg(MsgString("HELP_Prompt"));
  RPGMenu* menu = BuildKeyMapMenu();
  // The list is only for reading: whichever row is chosen, the screen closes.
  SelectMenu(menu, PCActionRedraw);
  DisposeRPGMenu(menu);
  ClrZone(ZONE_MENU);
}

// There is no exit row, so the menu is left by cancelling. The values 1, 2 and 5 are those
// MemoBrowser tests.
RPGMenu* BuildMemoMenu(int Rating) {
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MEMOTEXT);
  AddRPGMenuItem(menu, MsgString("MEMO_ReadMemo"), 1);
  AddRPGMenuItem(menu, MsgString("MEMO_ReadEMail"), 2);
  if (Rating > 4) AddRPGMenuItem(menu, MsgString("MEMO_ReadNews"), 5);
  return menu;
}

// The rating decides what is offered: 0 or less gives a message, 1 opens the memos directly as
// there is nothing to choose, 2 to 4 offer memos and e-mail, and 5 upwards adds news.
void MemoBrowser(GameBoardPtr GB, VrennPtr PC) {
  if (!Live(PC)) return;
  const int r = PCommRating(PC);
  if (r <= 0) {
    DialogMsg(MsgString("MEMO_NoBrowser"));
    return;
  }
  if (r == 1) {
    CharViewCalls().BrowseMemoType(GB, "MEMO");
  } else {
    if (!Graphical()) SetupMemoDisplay();
    RPGMenu* menu = BuildMemoMenu(r);
    AlphaKeyMenu(menu);
    for (;;) {
      PCACTIONRD_PC = PC;
      PCACTIONRD_GB = GB;
      const std::int32_t c = SelectMenu(menu, PCActionRedraw);
      if (c == -1) break;
      if (c == 1) CharViewCalls().BrowseMemoType(GB, "MEMO");
      if (c == 2) CharViewCalls().BrowseMemoType(GB, "EMAIL");
      if (c == 5) CharViewCalls().BrowseMemoType(GB, "NEWS");
    }
    DisposeRPGMenu(menu);
  }
  CombatScreen(GB);
}

void ShowRep(VrennPtr PC) {
  if (!Live(PC)) return;
  VrennPtr p = LocatePilot(PC);
  if (!Live(p)) return;
  for (int t = 1; t <= NUM_PERSONALITY_TRAITS; ++t) {
    // Traits are stored under negative numbers: trait 3 is read from -3. A value of 0 prints no
    // line.
    const std::int32_t v = NAttValue(p->NA, NAG_CHARDESCRIPTION, static_cast<std::int16_t>(-t));
    if (v == 0) continue;
    // Widened before the sign is dropped, because -2147483648 has no positive 32-bit counterpart;
    // Sat32 then brings 2147483648 down to 2147483647. The sign still reaches PersonalityTraitDesc
    // through v, so -25 is described as negative but shown as (25).
    const std::int64_t size = std::llabs(static_cast<long long>(v));
    DialogMsg(PersonalityTraitDesc(t, v, true) + " (" + BStr(sat::Sat32(size)) + ")");
  }
}

void DirectScript(GameBoardPtr GB) {
  // A typed script can change anything in the world: a debugging aid,
  // never a command of ordinary play.
  if (!Cheat_DebugKeys || GB == nullptr) return;
  std::string s = GetStringFromUser("AINED YCKL 18655", PCActionRedraw);
  // Repainted before the empty test, so the input prompt is cleared away even when nothing was
  // typed.
  CombatScreen(GB);
  if (s.empty()) return;
  // The typed line serves twice, as the script and, in a copy of its own, as the trigger.
  std::string trigger = s;
  InvokeEvent(s, GB, GB->Scene, trigger);
}

// Fills only the entries implemented or forwarded here. Backpack, FieldHQ and SelectPortrait,
// which PCViewChar also calls, have to be set by their own units.
void InitCharView() {
  ResetCharView();
  CharViewCalls().BrowseMemoType = BrowseMemoType;
  PlayerCommandTable& t = PlayerCommands();
  t.Training = DoTraining;
  t.SelectMecha = DoSelectPCMek;
  t.ViewChar = PCViewChar;
  t.Memos = MemoBrowser;
  t.Help = PCRLHelp;
  t.DirectScript = DirectScript;
  t.ShowRep = ShowRep;
  // This entry takes no arguments, so it works on the board and character last stored in the
  // PCACTIONRD_ globals. SetPlayOptions accepts null for both.
  t.PlayOptions = [] { SetPlayOptions(PCACTIONRD_GB, PCACTIONRD_PC); };
}

// Only the remembered positions are cleared; the table entries stay as InitCharView set them.
void DoneCharView() { ResetCharView(); }
