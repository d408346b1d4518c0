/*
 * Checks handing items to another character and loading a magazine. Each test queues the chosen
 * name, runs the front-end function inside Play, then compares both inventories, the messages and
 * the call time. The characters stand on neighbouring squares, and everything they carried at
 * first is removed, so the lists hold only what the test gave.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/qmweapon.h"
#include "game/inventory/itemops.h"
#include "rules/ability.h"
#include "rules/movement.h"
#include "tests/game/inventory/invkit.h"
#include "tests/support/gamefixture.h"

namespace {

using namespace invkit;

class Trade : public gamefixture::GameTest {
protected:
  VrennPtr Person(const std::string& name, int x) {
    VrennPtr pc = AddCharacter(name, NAV_DEFPLAYERTEAM, x, 8);
    ExpandCharacter(pc);
    EmptyInventories(pc);
    return pc;
  }
};

TEST_F(Trade, NotHereOutsideASafeAreaAndNoTimePasses) {
  VrennPtr pc = Person("Rook", 8);
  Person("Tamsin", 9);
  VrennPtr pistol = Give(pc, "Hollin Pistol");
  // The Raider on another team makes the area unsafe; the assertion below confirms that before the
  // refusal is tested.
  AddCharacter("Raider", 2, 30, 30);
  ASSERT_FALSE(IsSafeArea(gb));
  ASSERT_TRUE(Play([&] { TradeFrontend(gb, pc, pistol, gb->Meks); }));
  EXPECT_TRUE(DialogSaid(MsgString("TRANSFER_NOTHERE")));
  EXPECT_TRUE(InList(pc->InvCom, pistol));
  EXPECT_EQ(CallTime(pc), 0);
  // With the switch it is allowed, at the cost of a reaction time.
  Cheat_Trade_NotSafeArea = true;
  player.Choose("Tamsin");
  ASSERT_TRUE(Play([&] { TradeFrontend(gb, pc, pistol, gb->Meks); }));
  // The switch is a global and would otherwise stay on for later tests.
  Cheat_Trade_NotSafeArea = false;
  EXPECT_FALSE(InList(pc->InvCom, pistol));
  EXPECT_TRUE(DialogSaid(ReplaceHash(MsgString("BACKPACK_ItemTraded"), "Hollin Pistol")));
  EXPECT_EQ(CallTime(pc), ReactionTime(pc));
}

TEST_F(Trade, HandingEverythingOverSkipsWhatMayNotGo) {
  VrennPtr pc = Person("Rook", 8);
  VrennPtr other = Person("Tamsin", 9);
  VrennPtr a = Give(pc, "Hollin Pistol");
  VrennPtr keep = Give(pc, "Silver Locket");
  SetSAtt(keep->SA, "DisallowTransfering <true>");
  VrennPtr b = Give(pc, "Field Knife");
  VrennPtr cannon = Give(pc, "Marrow Rifle");
  // The larger scale puts the rifle beyond what Tamsin can take, so it is reported and stays,
  // while the locket is held back by its attribute.
  cannon->Scale = 5;
  player.Choose("Tamsin");
  ASSERT_TRUE(Play([&] { TradeAllFrontend(gb, pc, pc->InvCom, gb->Meks); }));
  EXPECT_TRUE(InList(other->InvCom, a));
  EXPECT_TRUE(InList(other->InvCom, b));
  EXPECT_TRUE(InList(pc->InvCom, keep));
  EXPECT_TRUE(InList(pc->InvCom, cannon));
  EXPECT_TRUE(DialogSaid("Nobody can take Marrow Rifle."));
}

TEST_F(Trade, ANewMagazineSendsTheOldOneToTheInventory) {
  VrennPtr pc = Person("Rook", 8);
  VrennPtr pistol = Give(pc, "Hollin Pistol");
  VrennPtr old = pistol->SubCom;
  ASSERT_NE(old, nullptr);
  ASSERT_EQ(old->G, VG_AMMO);
  // A clone of the loaded magazine is sure to fit the pistol, yet has its own address, so the swap
  // can be seen by comparing pointers.
  VrennPtr fresh = CloneVrenn(old);
  InsertInvCom(pc, fresh);
  player.Choose("Hollin Pistol");
  ASSERT_TRUE(Play([&] { InstallAmmoFrontend(gb, pc, fresh); }));
  EXPECT_EQ(pistol->SubCom, fresh);
  EXPECT_TRUE(InList(pc->InvCom, old));
  EXPECT_EQ(CallTime(pc), ReactionTime(pc));
}

}  // namespace
