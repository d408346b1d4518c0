/*
 * Runs the menus that script commands open: a yes/no question, a browser for memos and the choice
 * of a mecha for a pilot. SelectMenu redraws through functions that take no arguments, so the
 * board, the vrenn and the text on show are kept in three shared variables. Each menu has to fill
 * them before it calls SelectMenu, or the redraw shows what the menu before it left there.
 * InitScriptMenus has to run once before the first menu. Small owner types free menus and memo
 * lists on every way out.
 */
#include "script/engine/zsmenus.h"

#include "core/base/program.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/vrennutil.h"
#include "script/engine/zorvascript.h"

// What the redraw functions show. Two are smart pointers that InitScriptMenus attaches by name,
// and both may be null while a menu is open.
SmartPointer<Vrenn> ZSRD_InfoVrenn;
SmartPointer<GameBoard> ZSRD_GameBoard;
std::string ZSRD_MemoMessage;

// Clears the shared state before the two pointers are attached. RegisterOutputCommands calls this,
// so the menus are ready once the output commands are registered.
void InitScriptMenus() {
  ZSRD_InfoVrenn = nullptr;
  ZSRD_GameBoard = nullptr;
  ZSRD_MemoMessage.clear();
  Attach_SmartPointer("ZSRD_InfoVrenn: VrennPtr", &ZSRD_InfoVrenn);
  Attach_SmartPointer("ZSRD_GameBoard: GameBoardPtr", &ZSRD_GameBoard);
}

// Draws the board first and the vrenn's details after it; either is left out when it is not there.
void ZorvaScriptRedraw() {
  if (ZSRD_GameBoard != nullptr) QuickCombatDisplay(ZSRD_GameBoard);
  if (VrennIsLive(ZSRD_InfoVrenn)) DisplayVrennInfo(ZSRD_InfoVrenn, ZSRD_GameBoard.get());
}

// The text goes last, because the board and the memo frame are drawn over the same screen first.
void MemoPageRedraw() {
  ZorvaScriptRedraw();
  SetupMemoDisplay();
  NFGameMsg(ZSRD_MemoMessage, ZONE_MEMOTEXT, InfoGreen);
}

namespace {
// Frees the menu on every way out, a stopped selection included.
struct OwnedMenu {
  RPGMenu* m;
  explicit OwnedMenu(RPGMenu* menu) : m(menu) {}
  ~OwnedMenu() {
    if (m != nullptr) DisposeRPGMenu(m);
  }
  OwnedMenu(const OwnedMenu&) = delete;
  OwnedMenu& operator=(const OwnedMenu&) = delete;
};
// Owns a string list, so that BrowseMemoType can return early without freeing it by hand.
struct OwnedList {
  SAttPtr l = nullptr;
  ~OwnedList() { DisposeSAtt(l); }
};

// Clears the vrenn as well, so that one left from a mecha selection does not turn up beside a
// memo.
void SetMemoContext(GameBoardPtr GB, const std::string& Msg) {
  ZSRD_InfoVrenn = nullptr;
  ZSRD_GameBoard = GB;
  ZSRD_MemoMessage = Msg;
}

// Changes only A to Z. Other bytes pass unchanged, which keeps multi-byte characters whole.
std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Depth first over the sibling list, a vrenn before what it holds; marked
// vrenns are skipped with everything under them.
void CollectMemos(VrennPtr List, const std::string& Tag, SAttPtr& Out) {
  for (VrennPtr v = List; v != nullptr; v = v->Next) {
    if (!VrennIsLive(v)) continue;
    // Gives one text per vrenn and tag. An empty one adds no page, but what the vrenn holds is
    // still searched.
    std::string it = SAttValue(v->SA, Tag);
    if (!it.empty()) StoreSAtt(Out, it);
    CollectMemos(v->SubCom, Tag, Out);
    CollectMemos(v->InvCom, Tag, Out);
  }
}
}  // namespace

// Shows the question and waits for one of two answers. The result is true for anything but the No
// item, whose value is -1. ALERT uses the same menu with empty answers and ignores the result.
bool YesNoMenu(GameBoardPtr GB, const std::string& Prompt, const std::string& YesMsg, const std::string& NoMsg) {
  int32_t choice = -1;
  {
    OwnedMenu menu(CreateRPGMenu(MenuItem, MenuSelect, ZONE_YESNOMENU));
    menu.m->Mode = RPMNOCANCEL;
    AddRPGMenuItem(menu.m, YesMsg, 1);
    AddRPGMenuItem(menu.m, NoMsg, -1);
    // Set before the selection starts, because MemoPageRedraw takes the board and the question
    // from the shared variables.
    SetMemoContext(GB, Prompt);
    SetupYesNoDisplay();
    GameMsg(Prompt, ZONE_YESNOPROMPT, InfoGreen);
    choice = SelectMenu(menu.m, &MemoPageRedraw);
  }
  // The inner block has closed by now, so the menu is already freed when the map is drawn again.
  if (GB != nullptr) DisplayMap(GB);
  return choice != -1;
}

// The caller owns the list and has to free it. It is null without a board, a live scene or a tag.
// If the search finds nothing it holds one line saying so, with the tag in small letters, so a
// browser still has a page to show.
SAttPtr CreateMemoList(GameBoardPtr GB, const std::string& Tag) {
  SAttPtr list = nullptr;
  if (GB == nullptr || !VrennIsLive(GB->Scene) || Tag.empty()) return list;
  // The search starts at the root above the current scene, so memos held elsewhere in the same
  // tree are found too.
  CollectMemos(FindRoot(GB->Scene), Tag, list);
  if (list == nullptr) StoreSAtt(list, ReplaceHash(MsgString("MEMO_None"), LowerAscii(Tag)));
  return list;
}

// Pages through the memos of one tag. Item value 1 means forward and 2 means back, whether the
// choice comes from the menu line, the mapped keys, the arrow or digit keys, or plus and minus.
void BrowseMemoType(GameBoardPtr GB, const std::string& Tag) {
  if (GB == nullptr || !VrennIsLive(GB->Scene)) return;
  OwnedList memos;
  memos.l = CreateMemoList(GB, Tag);
  int32_t count = NumSAtts(memos.l);
  if (count <= 0) return;
  SetupMemoDisplay();
  OwnedMenu menu(CreateRPGMenu(MenuItem, MenuSelect, ZONE_MEMOMENU));
  menu.m->Mode = RPMNOCLEANUP;
  AddRPGMenuItem(menu.m, MsgString("MEMO_Next"), 1);
  AddRPGMenuItem(menu.m, MsgString("MEMO_Prev"), 2);
  AddRPGMenuKey(menu.m, KeyMap[KMC_RIGHT].KCode, 1);
  AddRPGMenuKey(menu.m, KeyMap[KMC_LEFT].KCode, 2);
  bool graphical = Program_Kind == ProgramKind::Graphical;
  // Programs that are not graphical use the digits 6 and 4 in place of the right and left keys.
  AddRPGMenuKey(menu.m, graphical ? RPK_RIGHT : static_cast<unsigned char>('6'), 1);
  AddRPGMenuKey(menu.m, graphical ? RPK_LEFT : static_cast<unsigned char>('4'), 2);
  AddRPGMenuKey(menu.m, '+', 1);
  AddRPGMenuKey(menu.m, '-', 2);
  AlphaKeyMenu(menu.m);
  int32_t n = 1;
  int32_t choice = 0;
  do {
    SAttPtr page = RetrieveSAtt(memos.l, n);
    std::string text = page == nullptr ? std::string() : page->Info;
    // Repeated for each page, since a redraw during the selection would otherwise bring back the
    // page before.
    SetMemoContext(GB, text);
    GameMsg(text, ZONE_MEMOTEXT, InfoGreen);
    choice = SelectMenu(menu.m, &MemoPageRedraw);
    // Pages count from 1 and wrap round: with 3 memos, forward from 3 leads to 1 and back from 1
    // leads to 3.
    if (choice == 1) n = n >= count ? 1 : n + 1;
    if (choice == 2) n = n <= 1 ? count : n - 1;
  } while (choice != -1);
}

// Lists the player's mecha and ties the chosen one to PC. Without a live PC the menu still opens,
// but the choice has no effect.
void MechaSelectionMenu(GameBoardPtr GB, VrennPtr LList, VrennPtr PC, ZoneId Z) {
  if (!VrennIsLive(PC)) PC = nullptr;
  OwnedMenu menu(CreateRPGMenu(MenuItem, MenuSelect, Z));
  menu.m->Mode = RPMNOCANCEL;
  int32_t n = 0;
  for (VrennPtr m = LList; m != nullptr; m = m->Next) {
    if (!VrennIsLive(m)) continue;
    // Counts each live vrenn, not only the mecha offered, because the number is later used to find
    // the choice in the whole list. With a character first and a mecha second, the mecha carries
    // value 2.
    ++n;
    if (m->G == VG_MECHA && NAttValue(m->NA, NAG_LOCATION, NAS_TEAM) == NAV_DEFPLAYERTEAM)
      AddRPGMenuItem(menu.m, FullVrennName(m), n);
  }
  // Has to come before the selection: the menu cannot be cancelled, so an empty one would offer no
  // way out.
  if (menu.m->NumItem == 0) {
    ZS_Say(MsgString("SELECTMECHA_NoMeks"));
    return;
  }
  ZSRD_GameBoard = GB;
  ZSRD_InfoVrenn = PC;
  int32_t choice = SelectMenu(menu.m, &ZorvaScriptRedraw);
  if (choice == -1) return;
  VrennPtr mek = RetrieveVrennSib(LList, choice);
  if (mek == nullptr || PC == nullptr) return;
  // The association walks the list from its head and does nothing for a
  // marked one; the marked vrenns in front hold no claims to clear.
  VrennPtr head = LList;
  while (head != nullptr && !VrennIsLive(head)) head = head->Next;
  AssociatePilotMek(head, PC, mek);
  ZS_Say(MsgString("SELECTMECHA_RESULT1") + VrennName(mek) + MsgString("SELECTMECHA_RESULT2"));
}
