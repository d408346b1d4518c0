/*
 * Plays the equip, unequip and drop frontends as a player would and looks at which list the item
 * ends up in, what the dialog said and how much call time was charged. Each test stocks a freshly
 * emptied person with copies of shipped items. Answers are queued in the scripted player before
 * Play runs the frontend that asks for them. Person() has to run before hand is used, because it
 * sets that field.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/model/chartables.h"
#include "core/model/qmholder.h"
#include "core/model/vrennutil.h"
#include "game/inventory/itemops.h"
#include "rules/ability.h"
#include "rules/items.h"
#include "rules/locale.h"
#include "rules/movement.h"
#include "rules/qmparser.h"
#include "tests/support/gamefixture.h"

namespace {

// Hands out a clone, so a test can change scale, attributes or links without touching the shared
// equipment list. An unknown name fails the test and gives null.
VrennPtr Shipped(const std::string& name) {
  VrennPtr src = SeekVrennByName(Standard_Equipment_List, name);
  EXPECT_NE(src, nullptr) << name;
  return src == nullptr ? nullptr : CloneVrenn(src);
}

// A copy of the shipped item put into the owner's inventory.
VrennPtr Give(VrennPtr owner, const std::string& name) {
  VrennPtr item = Shipped(name);
  if (item != nullptr) InsertInvCom(owner, item);
  return item;
}

void EmptyInventories(VrennPtr v) {
  DisposeVrenn(v->InvCom);
  for (VrennPtr p = v->SubCom; p != nullptr; p = p->Next) EmptyInventories(p);
}

// Searches depth first, a part before its own children. The vrenn passed in is not tested itself,
// and the result is null when there is no hand.
VrennPtr FirstHand(VrennPtr v) {
  for (VrennPtr p = v->SubCom; p != nullptr; p = p->Next) {
    if (p->G == VG_HOLDER && p->S == GS_HAND) return p;
    if (VrennPtr h = FirstHand(p)) return h;
  }
  return nullptr;
}

// Compares addresses along one sibling list and does not go into children, so an item lying inside
// a listed item is not found.
bool InList(VrennPtr list, VrennPtr item) {
  for (VrennPtr v = list; v != nullptr; v = v->Next)
    if (v == item) return true;
  return false;
}
int32_t CallTime(VrennPtr v) { return NAttValue(v->NA, NAG_ACTION, NAS_CALLTIME); }

class ItemOps : public gamefixture::GameTest {
protected:
  VrennPtr Person() {
    VrennPtr pc = AddCharacter("Rook", NAV_DEFPLAYERTEAM, 8, 8);
    ExpandCharacter(pc);
    EmptyInventories(pc);
    hand = FirstHand(pc);
    return pc;
  }
  VrennPtr hand = nullptr;  // the person's first hand
};

TEST_F(ItemOps, ASecondWeaponIntoAFullHandSendsTheFirstBack) {
  VrennPtr pc = Person();
  ASSERT_NE(hand, nullptr);
  VrennPtr first = Give(hand, "Hollin Pistol");
  VrennPtr second = Give(pc, "Glint Pistol");
  player.Choose(VrennName(hand));
  ASSERT_TRUE(Play([&] { EquipItemFrontend(gb, pc, second); }));
  EXPECT_TRUE(DialogSaid("You equip Glint Pistol."));
  EXPECT_TRUE(InList(hand->InvCom, second));
  EXPECT_FALSE(InList(hand->InvCom, first));
  EXPECT_TRUE(InList(pc->InvCom, first)) << "the old weapon is back in the backpack";
  // Call time adds up over the test: two reaction times after this swap and three after the
  // unequip below, so taking the weapon off costs one.
  EXPECT_EQ(CallTime(pc), 2 * ReactionTime(pc));

  // And back out again.
  ASSERT_TRUE(Play([&] { UnequipFrontend(gb, pc, second); }));
  EXPECT_TRUE(DialogSaid("You take off Glint Pistol."));
  EXPECT_TRUE(InList(pc->InvCom, second));
  EXPECT_EQ(CallTime(pc), 3 * ReactionTime(pc));
  // A slot inside the item's own tree is refused.
  EquipItem(gb, pc, second, second);
  EXPECT_TRUE(InList(pc->InvCom, second));
}

TEST_F(ItemOps, NothingToEquipItWithSaysSo) {
  VrennPtr pc = Person();
  VrennPtr cannon = Shipped("Marrow Rifle");
  cannon->Scale = 2;
  InsertInvCom(pc, cannon);
  player.Choose("Marrow Rifle cannot be equipped anywhere.");
  ASSERT_TRUE(Play([&] { EquipItemFrontend(gb, pc, cannon); }));
  EXPECT_TRUE(InList(pc->InvCom, cannon));
  EXPECT_EQ(CallTime(pc), 0);
}

TEST_F(ItemOps, DroppingPutsTheItemBesideTheDropper) {
  struct Case {
    const char* name;
    bool on_map;
  };
  const Case cases[] = {{"on the map", true}, {"off the map", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VrennPtr pc = Person();
    // Only X is cleared. Y stays 8, which is why one Y check serves both cases.
    if (!c.on_map) SetNAtt(pc->NA, NAG_LOCATION, NAS_X, 0);
    VrennPtr item = Shipped("Hollin Pistol");
    SetNAtt(item->NA, NAG_LOCATION, NAS_TEAM, 2);
    InsertInvCom(pc, item);
    const int32_t before = CallTime(pc);
    ASSERT_TRUE(Play([&] { DropFrontend(pc, item); }));
    EXPECT_EQ(pc->Next, item) << "right behind the dropper";
    EXPECT_EQ(item->Parent, nullptr);
    EXPECT_EQ(NAttValue(item->NA, NAG_LOCATION, NAS_X), NAttValue(pc->NA, NAG_LOCATION, NAS_X));
    EXPECT_EQ(NAttValue(item->NA, NAG_LOCATION, NAS_Y), 8);
    // On the map the item keeps its own team 2; off the map it takes the dropper's team.
    EXPECT_EQ(NAttValue(item->NA, NAG_LOCATION, NAS_TEAM), c.on_map ? 2 : NAV_DEFPLAYERTEAM);
    EXPECT_TRUE(DialogSaid("You drop Hollin Pistol."));
    EXPECT_EQ(CallTime(pc), before) << "no time passes";
    DisposeVrenn(gb->Meks);
  }
}

TEST_F(ItemOps, DropAllSkipsATreeThatHoldsAnUndroppableItem) {
  VrennPtr pc = Person();
  VrennPtr a = Give(pc, "Hollin Pistol");
  VrennPtr b = Give(pc, "Marrow Rifle");
  VrennPtr c = Give(pc, "Glint Pistol");
  VrennPtr keepsake = Shipped("Chatter Gun");
  SetSAtt(keepsake->SA, "DisallowDropping <1>");
  // The ban sits one level down, inside b, so b has to stay whole while a and c, on either side of
  // it, still go.
  InsertInvCom(b, keepsake);
  ASSERT_TRUE(Play([&] { DropAllFrontend(gb, gb->Meks, pc, pc->InvCom); }));
  EXPECT_TRUE(InList(gb->Meks, a));
  EXPECT_TRUE(InList(gb->Meks, c));
  EXPECT_TRUE(InList(pc->InvCom, b));
  EXPECT_TRUE(InList(b->InvCom, keepsake));
}

TEST_F(ItemOps, DropEverythingEquippedLeavesTheBackpack) {
  VrennPtr pc = Person();
  ASSERT_NE(hand, nullptr);
  VrennPtr held = Give(hand, "Hollin Pistol");
  VrennPtr packed = Give(pc, "Marrow Rifle");
  ASSERT_TRUE(Play([&] { DropEqpAllFrontend(gb, gb->Meks, pc, pc); }));
  EXPECT_TRUE(InList(gb->Meks, held));
  EXPECT_EQ(hand->InvCom, nullptr);
  EXPECT_TRUE(InList(pc->InvCom, packed));
}

}  // namespace
