#include <gtest/gtest.h>

#include <string>

#include "core/base/i18nmsg.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/treenumber.h"
#include "game/inventory/appearance.h"
#include "game/inventory/backpack.h"
#include "game/inventory/fieldhq.h"
#include "game/inventory/menuvrenn.h"
#include "game/inventory/parteditor.h"
#include "rules/ability.h"
#include "rules/items.h"
#include "rules/movement.h"
#include "tests/game/inventory/invkit.h"
#include "tests/support/gamefixture.h"

namespace {

using namespace invkit;

class FieldHQ : public gamefixture::GameTest {};

TEST_F(FieldHQ, LinesOutsideASafeArea) {
  VrennPtr pc = AddCharacter("Rook", NAV_DEFPLAYERTEAM, 8, 8);
  VrennPtr mek = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 5, 5, "Vale");
  VrennPtr loose = Shipped("Hollin Pistol");
  SetNAtt(loose->NA, NAG_LOCATION, NAS_X, 8);
  SetNAtt(loose->NA, NAG_LOCATION, NAS_Y, 8);
  AppendVrenn(gb->Meks, loose);
  struct Case {
    const char* what;
    bool safe;
    VrennPtr m;
    std::vector<int32_t> values;
  };
  const Case cases[] = {
      {"a mecha in a safe area", true, mek, {1, 2, 6, 4, -1}},
      {"a loose item in a safe area", true, loose, {-3, 4, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(IsSafeArea(gb));
    RPGMenu* menu = BuildFHQMenu(gb, pc, c.m);
    EXPECT_EQ(Values(menu), c.values);
    DisposeRPGMenu(menu);
  }
  AddCharacter("Raider", 2, 30, 30);
  ASSERT_FALSE(IsSafeArea(gb));
  RPGMenu* menu = BuildFHQMenu(gb, pc, mek);
  EXPECT_EQ(Values(menu), (std::vector<int32_t>{1, 2, 6, -1})) << "inventory, pilot, rename, exit";
  DisposeRPGMenu(menu);
  menu = BuildFHQMenu(gb, pc, loose);
  EXPECT_EQ(Values(menu), std::vector<int32_t>{-1}) << "a loose item: only the exit";
  DisposeRPGMenu(menu);
}

TEST_F(FieldHQ, TransferringWhatNobodyCanCarry) {
  VrennPtr pc = AddCharacter("Rook", NAV_DEFPLAYERTEAM, 8, 8);
  VrennPtr cannon = Shipped("Marrow Rifle");
  cannon->Scale = 5;
  AppendVrenn(gb->Meks, cannon);
  VrennPtr list = gb->Meks;
  player.Choose(MsgString("FHQ_ReturnToMain"));
  ASSERT_TRUE(Play([&] { FHQ_Transfer(list, pc, cannon); }));
  EXPECT_TRUE(DialogSaid(MsgString("Cancelled")));
  EXPECT_TRUE(InList(gb->Meks, cannon));
  // A pistol goes to the one chosen.
  VrennPtr pistol = Shipped("Hollin Pistol");
  AppendVrenn(gb->Meks, pistol);
  player.Choose("Rook");
  ASSERT_TRUE(Play([&] { FHQ_Transfer(list, pc, pistol); }));
  EXPECT_TRUE(InList(pc->InvCom, pistol));
  EXPECT_FALSE(InList(gb->Meks, pistol));
}

TEST_F(FieldHQ, OnePilotPerMechaAndNoRobots) {
  VrennPtr pc = AddCharacter("Rook", NAV_DEFPLAYERTEAM, 8, 8);
  SetNAtt(pc->NA, NAG_PERSONAL, NAS_CID, 11);
  VrennPtr robot = AddCharacter("Tin Hound", NAV_LANCEMATETEAM, 9, 8);
  SetNAtt(robot->NA, NAG_PERSONAL, NAS_CID, 0);
  VrennPtr a = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 5, 5, "Vale");
  VrennPtr b = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 6, 5, "Wren");
  SetSAtt(a->SA, "PILOT <Rook>");
  player.Choose("Rook");
  ASSERT_TRUE(Play([&] { FHQ_SelectPilotForMecha(gb, b); }));
  EXPECT_EQ(SAttValue(b->SA, "PILOT"), "Rook");
  EXPECT_EQ(SAttValue(a->SA, "PILOT"), "") << "the pilot has one mecha";
  EXPECT_TRUE(DialogSaid(ReplaceHash(MsgString("FHQ_AssociatePM"), "Rook")));
  // The robot is not offered: Rook and the exit are all there is.
  player.Choose(MsgString("EXIT"));
  ASSERT_TRUE(Play([&] { FHQ_SelectPilotForMecha(gb, a); }));
  ASSERT_FALSE(player.Transcript().empty());
  EXPECT_NE(player.Transcript().back().find("a menu of 2 items (first \"Rook\")"), std::string::npos)
      << player.Transcript().back();
  // And refused a mecha outright.
  ASSERT_TRUE(Play([&] { FHQ_SelectMechaForPilot(gb, robot); }));
  EXPECT_TRUE(DialogSaid(ReplaceHash(MsgString("FHQ_SMFP_NoPets"), "Tin Hound")));
}

TEST_F(FieldHQ, RenameBackupSequence) {
  Cheat_RenameBackup = true;
  struct Case {
    VrennPtr (*make)();
  };
  VrennPtr named = Shipped("Hollin Pistol");
  ASSERT_EQ(SAttValue(named->SA, "Name"), "Hollin Pistol");
  // The prompt starts with the current name: rub it out first.
  const std::string rub(40, '\b');
  player.Keys(rub).Type("Old Faithful").Keys(rub).Type("Thunder").Keys(rub).Type(".");
  ASSERT_TRUE(Play([&] { Rename_Mecha(nullptr, named); }));
  EXPECT_EQ(SAttValue(named->SA, "Name"), "Old Faithful");
  EXPECT_EQ(SAttValue(named->SA, "NameDef"), "Hollin Pistol");
  ASSERT_TRUE(Play([&] { Rename_Mecha(nullptr, named); }));
  EXPECT_EQ(SAttValue(named->SA, "Name"), "Thunder");
  EXPECT_EQ(SAttValue(named->SA, "NameDef"), "Hollin Pistol") << "a second renaming keeps the first name";
  ASSERT_TRUE(Play([&] { Rename_Mecha(nullptr, named); }));
  EXPECT_EQ(SAttValue(named->SA, "Name"), "Hollin Pistol");
  EXPECT_EQ(SAttValue(named->SA, "NameDef"), "");
  // A vrenn without a Name gets "." and loses its Name again.
  VrennPtr bare = NewVrenn(nullptr);
  bare->G = VG_SWAG;
  player.Keys(rub).Type("Lucky").Keys(rub).Type(".");
  ASSERT_TRUE(Play([&] { Rename_Mecha(nullptr, bare); }));
  EXPECT_EQ(SAttValue(bare->SA, "NameDef"), ".");
  ASSERT_TRUE(Play([&] { Rename_Mecha(nullptr, bare); }));
  EXPECT_EQ(SAttValue(bare->SA, "Name"), "");
  EXPECT_EQ(SAttValue(bare->SA, "NameDef"), "");
  Cheat_RenameBackup = false;
  // Typed names are checked like any other typed text (the console's line
  // editor never lets these through; the other programs' may).
  EXPECT_FALSE(RenameFault("Big <Gun>").empty());
  EXPECT_FALSE(RenameFault(std::string("Tab\tbed")).empty());
  EXPECT_TRUE(RenameFault("Old Faithful").empty());
  DisposeVrenn(named);
  DisposeVrenn(bare);
}

TEST_F(FieldHQ, ColourTriples) {
  struct Case {
    const char* old;
    int slot;
    const char* want;
  };
  const Case cases[] = {
      {"", 2, " 0 0 0 180 20 40 0 0 0"},
      {" 1 2 3 4 5 6 7 8 9", 4, " 180 20 40 4 5 6 7 8 9"},
      {" 1 2 3 4 5 6 7 8 9", 6, " 1 2 3 4 5 6 180 20 40"},
      {" 1 2", 3, " 1 2 0 0 0 0 180 20 40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(SetColorTriple(c.old, c.slot, "180 20 40"), c.want);
  }
  SAttPtr list = nullptr;
  StoreSAtt(list, "+-+---Red <200 0 0>");
  // Entries of six characters or fewer are never offered.
  StoreSAtt(list, "+-----");
  StoreSAtt(list, "+-----Blue <0 0 200>");
  RPGMenu* menu = BuildColorMenu(list, 1);
  EXPECT_EQ(Lines(menu), (std::vector<std::string>{"Blue", "Red"}));
  EXPECT_EQ(Values(menu), (std::vector<int32_t>{3, 1}));
  DisposeRPGMenu(menu);
  menu = BuildColorMenu(list, 3);
  EXPECT_EQ(Lines(menu), std::vector<std::string>{"Red"});
  DisposeRPGMenu(menu);
  DisposeSAtt(list);
}

TEST_F(FieldHQ, ColoursThroughTheMenus) {
  VrennPtr mek = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 5, 5, "Vale");
  player.Choose(MsgString("EDITCOLOR_5")).Choose("Crimson").Choose(MsgString("EXIT"));
  ASSERT_TRUE(Play([&] { SelectColors(mek, nullptr); }));
  EXPECT_EQ(SAttValue(mek->SA, "SDL_COLORS"), " 0 0 0 180 20 40 0 0 0");
}

TEST_F(FieldHQ, PortraitKeptAndHighlighted) {
  VrennPtr pc = AddCharacter("Rook", NAV_DEFPLAYERTEAM, 8, 8);
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_GENDER, NAV_FEMALE);
  SetSAtt(pc->SA, "SDL_PORTRAIT <por_f_2.png>");
  // Enter on the line the menu opens with keeps the same portrait.
  player.Keys(" ");
  ASSERT_TRUE(Play([&] { SelectPortrait(pc); }));
  EXPECT_EQ(SAttValue(pc->SA, "SDL_PORTRAIT"), "por_f_2.png");
  player.Cancel();
  ASSERT_TRUE(Play([&] { SelectPortrait(pc); }));
  EXPECT_EQ(SAttValue(pc->SA, "SDL_PORTRAIT"), "por_f_2.png");
  player.Choose("por_f_1.png");
  ASSERT_TRUE(Play([&] { SelectPortrait(pc); }));
  EXPECT_EQ(SAttValue(pc->SA, "SDL_PORTRAIT"), "por_f_1.png");
}

class PartEditor : public gamefixture::GameTest {};

TEST_F(PartEditor, ThePilotIsHiddenButTheNumbersHold) {
  VrennPtr mek = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 5, 5, "Vale");
  VrennPtr pc = AddCharacter("Rook", NAV_DEFPLAYERTEAM, 8, 8);
  RPGMenu* outline = CreateRPGMenu(MenuItem, MenuSelect, ZONE_INVMENU);
  BuildVrennMenu(outline, mek);
  // The last line of the outline lies after the cockpit and its pilot.
  RPGMenuItem* last = outline->FirstItem;
  for (RPGMenuItem* it = outline->FirstItem; it != nullptr; it = it->Next) {
    EXPECT_EQ(it->Msg.find("Vale"), std::string::npos) << "the pilot is not listed";
    last = it;
  }
  VrennPtr part = LocateVrennByNumber(mek, last->Value);
  ASSERT_NE(part, nullptr);
  VrennPtr cockpit = nullptr;
  WalkVrennTree(mek, false, [&](const TreeStep& s) {
    if (s.Part->G == VG_COCKPIT) cockpit = s.Part;
    return false;
  });
  ASSERT_NE(cockpit, nullptr);
  EXPECT_GT(last->Value, FindVrennIndex(mek, cockpit->SubCom)) << "numbered after the pilot";
  const std::string line = last->Msg;
  const int32_t last_value = last->Value;
  DisposeRPGMenu(outline);
  // The line opens the action menu of that very part; then the master's
  // line opens the mecha's own.
  ASSERT_TRUE(CanBeExtracted(part));
  VrennPtr list = gb->Meks;
  // Its removal is offered by its own name (and refused: the mecha runs).
  player.Choose(line).Choose(ReplaceHash(I18N_MsgString("BACKPACK", "Remove"), VrennName(part)));
  player.ChooseValue(0).Choose(MsgString("BACKPACK_ExitTIWS")).Cancel();
  ASSERT_TRUE(Play([&] { MechaPartEditor(gb, list, pc, mek); }));
  EXPECT_TRUE(DialogSaid(MsgString("EXTRACT_NOTACTIVE")));
  EXPECT_EQ(LocateVrennByNumber(mek, last_value), part) << "nothing moved";
}

TEST_F(PartEditor, BrowserSearchWrapsAndTheDeleteKeyMarks) {
  VrennPtr mek = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 5, 5, "Vale");
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  AddRPGMenuItem(menu, "alpha", 0);
  AddRPGMenuItem(menu, "beta", 1);
  AddRPGMenuItem(menu, "gamma", 2);
  menu->SelectItem = 2;
  EXPECT_EQ(SearchMenuLine(menu, "beta", true), 2) << "only the cursor line holds it";
  EXPECT_EQ(SearchMenuLine(menu, "alpha", true), 1) << "wraps past the end";
  EXPECT_EQ(SearchMenuLine(menu, "gamma", false), 3) << "wraps past the start";
  EXPECT_EQ(SearchMenuLine(menu, "", true), 2);
  EXPECT_EQ(SearchMenuLine(menu, "Alpha", true), 2) << "case matters";
  DisposeRPGMenu(menu);

  EXPECT_FALSE(BrowserMayMark(scene));
  EXPECT_TRUE(BrowserMayMark(mek->SubCom));
  Cheat_MechaPartBrowser_Delete = true;
  VrennPtr part = mek->SubCom;
  const std::string name = VrennName(part, true);
  // The delete key on the first part's line, then the outline again.
  player.Choose(name).Keys(std::string(1, static_cast<char>(KeyMap[KMC_STOP].KCode))).Cancel();
  ASSERT_TRUE(Play([&] { MechaPartBrowser(mek, true); }));
  EXPECT_EQ(part->G, VG_DISPOSEVRENN);
  // The outline built again shows it (the line after the master's) with
  // its mark.
  RPGMenu* outline = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  BuildVrennMenu(outline, mek, true);
  const std::vector<std::string> lines = Lines(outline);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[1].find("D>"), std::string::npos) << lines[1];
  DisposeRPGMenu(outline);
  Cheat_MechaPartBrowser_Delete = false;
}

}  // namespace

namespace {

TEST_F(PartEditor, TheCursorStaysOnThePartAfterAnAction) {
  VrennPtr mek = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 5, 5, "Vale");
  VrennPtr pc = AddCharacter("Rook", NAV_DEFPLAYERTEAM, 8, 8);
  ASSERT_TRUE(Cheat_MechaPartEditor_KeepPosition);
  VrennPtr head = nullptr;
  for (VrennPtr m = mek->SubCom; m != nullptr && head == nullptr; m = m->Next)
    if (m->G == VG_MODULE && VrennName(m) == "Head") head = m;
  ASSERT_NE(head, nullptr);
  const std::string remove = ReplaceHash(I18N_MsgString("BACKPACK", "Remove"), "Head");
  VrennPtr list = gb->Meks;
  // The head's line and its menu's exit; then Enter on the line the
  // cursor is on, which must be the head's again (its removal is offered).
  player.Choose("Head").Choose(MsgString("BACKPACK_ExitTIWS")).Keys(" ").Choose(remove).Cancel();
  ASSERT_TRUE(Play([&] { MechaPartEditor(gb, list, pc, mek); }));
  EXPECT_TRUE(DialogSaid(MsgString("EXTRACT_NOTACTIVE")));
}

class MassMeter : public gamefixture::GameTest {};

TEST_F(MassMeter, LimitAboveMassAtTheTop) {
  VrennPtr pc = AddCharacter("Rook", NAV_DEFPLAYERTEAM, 8, 8);
  ExpandCharacter(pc);
  EmptyInventories(pc);
  Cheat_EqpMenu_ShowMassMeter = true;
  CreateEqpMenu(pc);
  std::vector<std::string> l = Lines(backpack::EqpRPM);
  std::vector<int32_t> v = Values(backpack::EqpRPM);
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(l[0][0], '\0');
  EXPECT_EQ(l[1][0], '\0');
  EXPECT_NE(l[0].find(", limit"), std::string::npos) << "the limit on the very top";
  EXPECT_NE(l[1].find("Mass"), std::string::npos);
  EXPECT_EQ(l[0].find("overloaded"), std::string::npos);
  // Far too much to carry.
  for (int i = 0; i < 40; ++i) Give(pc->SubCom, "Plated Vest");
  CreateEqpMenu(pc);
  l = Lines(backpack::EqpRPM);
  EXPECT_NE(l[0].find("(badly overloaded)"), std::string::npos) << l[0];
  DisposeRPGMenu(backpack::EqpRPM);
  Cheat_EqpMenu_ShowMassMeter = false;
}

}  // namespace
