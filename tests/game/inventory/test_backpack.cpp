#include <gtest/gtest.h>

#include <string>

#include "core/base/i18nmsg.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/qmweapon.h"
#include "core/model/treenumber.h"
#include "game/inventory/backpack.h"
#include "game/player/pccommands.h"
#include "rules/ability.h"
#include "rules/movement.h"
#include "tests/game/inventory/invkit.h"
#include "tests/support/gamefixture.h"

namespace {

using namespace invkit;

class Backpack : public gamefixture::GameTest {
protected:
  VrennPtr Person() {
    VrennPtr pc = AddCharacter("Rook", NAV_DEFPLAYERTEAM, 8, 8);
    ExpandCharacter(pc);
    EmptyInventories(pc);
    hand = FirstOfKind(pc, VG_HOLDER, GS_HAND);
    return pc;
  }
  VrennPtr hand = nullptr;
};

TEST_F(Backpack, InventoryLinesByCount) {
  VrennPtr pc = Person();
  const std::string none = I18N_MsgString("CreateInvMenu", "no inventory items");
  const std::string all = I18N_MsgString("ThisItemWasSelected", "TransferAll");
  const std::string drop = I18N_MsgString("ThisItemWasSelected", "DropAll");
  struct Case {
    int items;
    std::vector<int32_t> first_values;  // the values of the first lines
  };
  const Case cases[] = {{0, {-1}}, {1, {1}}, {2, {-4, -3}}};
  const char* names[] = {"Hollin Pistol", "Field Knife"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    EmptyInventories(pc);
    for (int i = 0; i < c.items; ++i) Give(pc, names[i]);
    CreateInvMenu(pc);
    const std::vector<int32_t> v = Values(backpack::InvRPM);
    ASSERT_GE(v.size(), c.first_values.size());
    EXPECT_EQ(std::vector<int32_t>(v.begin(), v.begin() + c.first_values.size()), c.first_values);
    const std::vector<std::string> l = Lines(backpack::InvRPM);
    if (c.items == 0) {
      EXPECT_EQ(l[0], none);
    }
    if (c.items == 2) {
      EXPECT_EQ(l[0], all);
      EXPECT_EQ(l[1], drop);
    }
    DisposeRPGMenu(backpack::InvRPM);
  }
}

TEST_F(Backpack, EmptyInventoryLineLeavesAndSlashSwitches) {
  VrennPtr pc = Person();
  VrennPtr list = gb->Meks;
  // The only line leaves the screen at once.
  player.Choose("You carry nothing.");
  ASSERT_TRUE(Play([&] { RealBackpack(gb, list, pc, pc, true); }));
  // '/' goes over to the equipment, and back; Escape there leaves.
  player.Keys("/").Keys("/").Cancel();
  ASSERT_TRUE(Play([&] { RealBackpack(gb, list, pc, pc, true); }));
  EXPECT_EQ(player.Left(), 0u);
  EXPECT_EQ(backpack::InvRPM, nullptr) << "both menus are gone with the screen";
  EXPECT_EQ(backpack::EqpRPM, nullptr);
}

TEST_F(Backpack, NoBoardNoScreenButTheHeadquartersTrade) {
  VrennPtr pc = Person();
  ASSERT_TRUE(Play([&] { BackpackMenu(nullptr, pc, true); }));  // asks nothing
  VrennPtr pistol = Give(pc, "Hollin Pistol");
  VrennPtr other = AddCharacter("Tamsin", NAV_DEFPLAYERTEAM, 9, 8);
  RPGMenu* menu = BuildItemActionMenu(nullptr, gb->Meks, pc, pc, pistol, false);
  EXPECT_TRUE(HasValue(menu, -6)) << "without a board trading is always offered";
  DisposeRPGMenu(menu);
  // On a board outside a safe area it is not (an enemy stands by).
  AddCharacter("Raider", 2, 20, 20);
  ASSERT_FALSE(IsSafeArea(gb));
  menu = BuildItemActionMenu(gb, gb->Meks, pc, pc, pistol, false);
  EXPECT_FALSE(HasValue(menu, -6));
  DisposeRPGMenu(menu);
  (void)other;
}

TEST_F(Backpack, ActionLinesFollowWhereTheItemIs) {
  VrennPtr pc = Person();
  ASSERT_NE(hand, nullptr);
  VrennPtr packed = Give(pc, "Hollin Pistol");
  VrennPtr held = Give(hand, "Glint Pistol");
  VrennPtr rations = Give(pc, "Trail Rations");
  VrennPtr grenades = Give(pc, "Clap Grenades");
  struct Case {
    const char* what;
    VrennPtr item;
    std::vector<int32_t> want;
    std::vector<int32_t> not_want;
  };
  const Case cases[] = {
      {"in the backpack", packed, {-2, -4, -12, 1, 6, 8, 10, -1}, {-3, -7, -10}},
      {"in a hand", held, {-3, -4, -12}, {-2}},
      {"food", rations, {-10, -2, -4}, {-12, -5}},
      {"grenades", grenades, {-5, -12}, {-10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RPGMenu* menu = BuildItemActionMenu(gb, gb->Meks, pc, pc, c.item, false);
    for (int32_t v : c.want) EXPECT_TRUE(HasValue(menu, v)) << v;
    for (int32_t v : c.not_want) EXPECT_FALSE(HasValue(menu, v)) << v;
    EXPECT_EQ(Values(menu).back(), -1) << "the exit is the last line";
    DisposeRPGMenu(menu);
  }
  RPGMenu* show = BuildItemActionMenu(gb, gb->Meks, pc, pc, packed, true);
  EXPECT_EQ(Values(show), std::vector<int32_t>{-1}) << "show-only offers the exit alone";
  DisposeRPGMenu(show);
}

TEST_F(Backpack, UndroppableInsideABagIsSaidAndTheMenuStays) {
  VrennPtr pc = Person();
  VrennPtr bag = Give(pc, "Marrow Rifle");
  VrennPtr keepsake = Give(bag, "Silver Locket");
  SetSAtt(keepsake->SA, "DisallowDropping <true>");
  VrennPtr list = gb->Meks;
  player.Choose(I18N_MsgString("ThisItemWasSelected", "YouCannotDropIt")).Choose("Done");
  int16_t code = 0;
  ASSERT_TRUE(Play([&] { code = ThisItemWasSelected(gb, list, pc, pc, bag); }));
  EXPECT_EQ(code, -1);
  EXPECT_TRUE(InList(pc->InvCom, bag));
}

TEST_F(Backpack, SafetyTogglesAndClosesTheMenu) {
  VrennPtr pc = Person();
  VrennPtr pistol = Give(pc, "Hollin Pistol");
  VrennPtr list = gb->Meks;
  const char* steps[] = {"Put the safety on", "Take the safety off", "Put the safety on"};
  int32_t want = 1;
  for (const char* step : steps) {
    SCOPED_TRACE(step);
    player.Choose(step);
    int16_t code = 0;
    ASSERT_TRUE(Play([&] { code = ThisItemWasSelected(gb, list, pc, pc, pistol); }));
    EXPECT_EQ(code, -12) << "one choice and the menu is closed";
    EXPECT_EQ(NAttValue(pistol->NA, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH), want);
    want = 1 - want;
  }
}

TEST_F(Backpack, SellingMarkTogglesInPlace) {
  VrennPtr pc = Person();
  VrennPtr pistol = Give(pc, "Hollin Pistol");
  VrennPtr list = gb->Meks;
  // The mark, then Enter on the line the cursor stayed on (the other text
  // now, which takes the mark off again), then the exit.
  player.Choose(I18N_MsgString("ThisItemWasSelected", "DisallowSelling")).Keys(" ").Cancel();
  bool marked_between = false;
  ASSERT_TRUE(Play([&] { ThisItemWasSelected(gb, list, pc, pc, pistol); }));
  EXPECT_FALSE(DisallowSelling(pistol));
  // Once more, stopping after the mark.
  player.Choose(I18N_MsgString("ThisItemWasSelected", "DisallowSelling")).Cancel();
  ASSERT_TRUE(Play([&] { ThisItemWasSelected(gb, list, pc, pc, pistol); }));
  marked_between = DisallowSelling(pistol);
  EXPECT_TRUE(marked_between);
  EXPECT_EQ(player.Left(), 0u);
}

TEST_F(Backpack, ContinuousUseClosesTheWholeScreen) {
  VrennPtr pc = Person();
  VrennPtr lute = Give(pc, "Travel Lute");
  lute->G = VG_USABLE;
  VrennPtr list = gb->Meks;
  player.Choose("Travel Lute").Choose("Use it");
  ASSERT_TRUE(Play([&] { RealBackpack(gb, list, pc, pc, true); }));
  EXPECT_EQ(player.Left(), 0u) << "no menu is shown after the choice";
  EXPECT_TRUE(backpack::ForceQuit);
  EXPECT_EQ(NAttValue(pc->NA, NAG_LOCATION, NAS_SMARTACTION), NAV_USEITEM);
  EXPECT_EQ(NAttValue(pc->NA, NAG_LOCATION, NAS_SMARTWEAPON), FindVrennIndex(pc, lute));
  EXPECT_EQ(NAttValue(pc->NA, NAG_LOCATION, NAS_SMARTCOUNT), 3);
  EXPECT_EQ(CallTime(pc), 1);
}

TEST_F(Backpack, EquipAWeaponThroughTheScreen) {
  VrennPtr pc = Person();
  ASSERT_NE(hand, nullptr);
  VrennPtr pistol = Give(pc, "Hollin Pistol");
  player.Choose("Hollin Pistol")
      .Choose(ReplaceHash(I18N_MsgString("ThisItemWasSelected", "Equip"), "Hollin Pistol"))
      .Choose(VrennName(hand))
      .Cancel();
  ASSERT_TRUE(Play([&] { PlayerCommands().Backpack(gb, pc, true); }));
  EXPECT_TRUE(InList(hand->InvCom, pistol));
  EXPECT_TRUE(DialogSaid("You equip Hollin Pistol."));
}

}  // namespace
