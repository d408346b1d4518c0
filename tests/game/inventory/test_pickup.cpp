/*
 * Drives the pick-up command and Ransack against a real board. Each test puts bodies, containers
 * or loose items on the square kX,kY, queues the player's answers, runs PlayerCommands().GetItem
 * inside Play and then reads the outcome from inventories, the board's Meks list, credits, dialog
 * text and call time. Items are copies from the standard equipment list, so a test may rescale,
 * rename or wreck them freely. Answers must be queued before Play starts, and whatever is linked
 * into the board is freed with it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/model/chartables.h"
#include "core/model/qmholder.h"
#include "core/model/qmmodule.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "game/inventory/pickup.h"
#include "game/player/pccommands.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/damage.h"
#include "rules/movement.h"
#include "rules/locale.h"
#include "rules/qmparser.h"
#include "tests/support/gamefixture.h"

namespace {

// Both coordinates are nonzero on purpose: an item in a backpack is expected to read 0 for its
// position, which a square at 0 could not tell apart from a position that was left behind.
constexpr int kX = 12;
constexpr int kY = 9;

// A copy of a shipped item of that name (personal or mecha equipment).
VrennPtr Shipped(const std::string& name) {
  // An unknown name is a non-fatal failure that gives null. A found item is cloned, so that later
  // changes and disposal never touch the shared list.
  VrennPtr src = SeekVrennByName(Standard_Equipment_List, name);
  EXPECT_NE(src, nullptr) << name;
  return src == nullptr ? nullptr : CloneVrenn(src);
}

void Wreck(VrennPtr v) { SetNAtt(v->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 30000); }

// Frees whatever the random soldiers carry, so that only what a case puts
// on the square is there.
void EmptyInventories(VrennPtr v) {
  // Empties this level and then goes down through SubCom, so things held by an arm or hand go as
  // well. Siblings of the starting object are left alone, because only its children are walked.
  DisposeVrenn(v->InvCom);
  for (VrennPtr p = v->SubCom; p != nullptr; p = p->Next) EmptyInventories(p);
}

// A mecha-scale gun: nothing a person could carry.
VrennPtr MechaGun() {
  VrennPtr gun = Shipped("Marrow Rifle");
  gun->Scale = 2;
  // The new name lets a check tell this gun from an ordinary Marrow Rifle in the dialog text.
  SetSAtt(gun->SA, "NAME <Longbore Cannon>");
  return gun;
}

// Puts the item at the head of the board's list, so the item placed last comes first. Next is
// overwritten, so the item must not be linked anywhere else; from here on the board owns it.
VrennPtr Loose(GameBoardPtr gb, VrennPtr item, int x, int y) {
  SetNAtt(item->NA, NAG_LOCATION, NAS_X, x);
  SetNAtt(item->NA, NAG_LOCATION, NAS_Y, y);
  item->Next = gb->Meks;
  gb->Meks = item;
  return item;
}

// Builds a container with the given lock value, wrecks it if asked and lays it on the test square.
// The scenes expect lock 12 to stay shut while intact, but to open once smashed, and lock 0 to
// open at once.
VrennPtr Container(GameBoardPtr gb, int16_t lock, bool smashed) {
  VrennPtr box = NewVrenn(nullptr);
  box->G = VG_METATERRAIN;
  box->S = 0;
  box->V = 5;
  box->Stat[STAT_LOCK] = lock;
  SetSAtt(box->SA, "NAME <Supply Locker>");
  if (smashed) Wreck(box);
  return Loose(gb, box, kX, kY);
}

// Compares pointers, not names, and looks only at the top level: an item inside another carried
// item does not count.
bool InInventory(VrennPtr owner, VrennPtr item) {
  for (VrennPtr v = owner->InvCom; v != nullptr; v = v->Next)
    if (v == item) return true;
  return false;
}
// False means either that the item is not on the board's top-level list or that it lies on another
// square.
bool OnBoardAt(GameBoardPtr gb, VrennPtr item, int x, int y) {
  for (VrennPtr v = gb->Meks; v != nullptr; v = v->Next)
    if (v == item) return NAttValue(v->NA, NAG_LOCATION, NAS_X) == x && NAttValue(v->NA, NAG_LOCATION, NAS_Y) == y;
  return false;
}
int32_t Credits(VrennPtr v) { return NAttValue(v->NA, NAG_EXPERIENCE, NAS_CREDITS); }
int32_t CallTime(VrennPtr v) { return NAttValue(v->NA, NAG_ACTION, NAS_CALLTIME); }

class PickUp : public gamefixture::GameTest {
protected:
  // Makes the character who picks things up. The 7 starting credits show that found money is added
  // and does not replace the purse: 7 + 50 must give 57.
  VrennPtr Picker() {
    VrennPtr pc = AddCharacter("Rook", NAV_DEFPLAYERTEAM, kX, kY);
    ExpandCharacter(pc);  // arms and hands
    EmptyInventories(pc);
    SetNAtt(pc->NA, NAG_EXPERIENCE, NAS_CREDITS, 7);
    return pc;
  }
};

// What the scene on the square holds, and what the get command must make
// of it.
struct Scene {
  const char* name;
  // Runs before the command and sets the shared pointers that check reads afterwards.
  std::function<void(GameBoardPtr, VrennPtr pc)> build;
  // The answer at the item menu, when one is shown.
  const char* choose;
  std::function<void(GameBoardPtr, VrennPtr pc)> check;
};

TEST_F(PickUp, TheSquaresCases) {
  // The scenes' lambdas capture these by reference. A check may use only what its own scene's
  // build has set, since objects of earlier scenes are freed at the end of each round.
  VrennPtr pistol = nullptr, broken = nullptr, body = nullptr, gun = nullptr, kept = nullptr;
  VrennPtr wreck = nullptr, pilot = nullptr, box = nullptr, stock = nullptr;
  // A locker holding a rifle on the square.
  auto stocked = [&](int16_t lock, bool smashed) {
    box = Container(gb, lock, smashed);
    stock = Shipped("Marrow Rifle");
    InsertInvCom(box, stock);
  };
  const Scene cases[] = {
      {"the dead enemy with a pistol and 50 credits",
       [&](GameBoardPtr, VrennPtr) {
         body = AddCharacter("Raider", 2, kX, kY);
         ExpandCharacter(body);
         EmptyInventories(body);
         Wreck(body);
         // The body's money and its two pistols test three outcomes in one search: credits move to
         // the searcher, the whole pistol is picked up and the wrecked one vanishes.
         SetNAtt(body->NA, NAG_EXPERIENCE, NAS_CREDITS, 50);
         pistol = Shipped("Hollin Pistol");
         InsertInvCom(body, pistol);
         broken = Shipped("Glint Pistol");
         Wreck(broken);
         InsertInvCom(body, broken);
       },
       nullptr,
       [&](GameBoardPtr gb, VrennPtr pc) {
         EXPECT_TRUE(InInventory(pc, pistol));
         EXPECT_EQ(NAttValue(pistol->NA, NAG_LOCATION, NAS_X), 0) << "no map position in a backpack";
         EXPECT_TRUE(DialogSaid("You pick up Hollin Pistol."));
         EXPECT_TRUE(DialogSaid("You find 50 credits."));
         EXPECT_EQ(Credits(pc), 57);
         EXPECT_EQ(Credits(body), 0);
         EXPECT_EQ(NAttValue(body->NA, NAG_EPISODEDATA, NAS_RANSACKED), 1);
         EXPECT_EQ(body->InvCom, nullptr);
         EXPECT_EQ(NumVisibleItemsAtSpot(gb, kX, kY), 0) << "the broken pistol is gone, not on the map";
         // One item taken costs one reaction time; the 50 credits add nothing to it.
         EXPECT_EQ(CallTime(pc), ReactionTime(pc));
       }},
      {"the locked container",
       [&](GameBoardPtr, VrennPtr) { stocked(12, false); },
       nullptr,
       [&](GameBoardPtr, VrennPtr pc) {
         EXPECT_TRUE(InInventory(box, stock)) << "locked and intact: not opened";
         EXPECT_TRUE(DialogSaid("You cannot carry Supply Locker."));
         // The mark stays 0 because the locker was never opened, whereas the searched body above
         // gets 1.
         EXPECT_EQ(NAttValue(box->NA, NAG_EPISODEDATA, NAS_RANSACKED), 0);
         EXPECT_EQ(CallTime(pc), ReactionTime(pc)) << "looking costs the time of one try";
       }},
      {"the unlocked container",
       [&](GameBoardPtr, VrennPtr) { stocked(0, false); },
       "Marrow Rifle",
       [&](GameBoardPtr, VrennPtr pc) { EXPECT_TRUE(InInventory(pc, stock)); }},
      {"the smashed locked container",
       [&](GameBoardPtr, VrennPtr) { stocked(12, true); },
       "Marrow Rifle",
       [&](GameBoardPtr, VrennPtr pc) { EXPECT_TRUE(InInventory(pc, stock)); }},
      {"the pilot in a wreck not searched; the mecha-sized item left on the map",
       [&](GameBoardPtr, VrennPtr) {
         wreck = AddMecha("Tessel Warden", 2, kX, kY, "Dead Pilot");
         ASSERT_NE(wreck, nullptr);
         pilot = LocatePilot(wreck);
         ASSERT_NE(pilot, nullptr);
         Wreck(pilot);
         SetNAtt(pilot->NA, NAG_EXPERIENCE, NAS_CREDITS, 900);
         // Emptying has to come before the gun is handed over, as it frees the wreck's own InvCom.
         EmptyInventories(wreck);  // nothing held in its hands
         kept = Shipped("Hollin Pistol");
         InsertInvCom(pilot, kept);
         SetNAtt(wreck->NA, NAG_EXPERIENCE, NAS_CREDITS, 30);
         gun = MechaGun();
         InsertInvCom(wreck, gun);
       },
       nullptr,
       [&](GameBoardPtr gb, VrennPtr pc) {
         EXPECT_TRUE(InInventory(pilot, kept)) << "the cockpit keeps its pilot's things";
         EXPECT_EQ(Credits(pilot), 900);
         EXPECT_TRUE(OnBoardAt(gb, gun, kX, kY)) << "too big to carry: left on the square";
         EXPECT_FALSE(InInventory(pc, gun));
         EXPECT_TRUE(DialogSaid("You find 30 credits."));
         EXPECT_FALSE(DialogSaid("cannot carry")) << "money found: no complaint";
         // 7 + 30 = 37: only the wreck's own money arrives, none of the pilot's 900.
         EXPECT_EQ(Credits(pc), 37);
       }},
      {"the mecha-sized item alone on the map",
       [&](GameBoardPtr gb, VrennPtr) { gun = Loose(gb, MechaGun(), kX, kY); },
       nullptr,
       [&](GameBoardPtr gb, VrennPtr pc) {
         EXPECT_TRUE(OnBoardAt(gb, gun, kX, kY));
         EXPECT_TRUE(DialogSaid("You cannot carry Longbore Cannon."));
         EXPECT_EQ(CallTime(pc), ReactionTime(pc));
       }},
  };
  for (const Scene& c : cases) {
    SCOPED_TRACE(c.name);
    // A new character is needed each round because clearing the board also frees the previous one.
    VrennPtr pc = Picker();
    c.build(gb, pc);
    if (c.choose != nullptr) player.Choose(c.choose);
    ASSERT_TRUE(Play([&] { PlayerCommands().GetItem(gb, pc); }));
    c.check(gb, pc);
    // Clear the square for the next case: the board frees what is on it.
    DisposeVrenn(gb->Meks);
    // Old messages would otherwise leak into later scenes: the locked container prints "You cannot
    // carry", which the wreck scene requires to be absent.
    DisposeSAtt(Console_History);
  }
}

// The line to take everything stands first, so a plain Enter takes it;
// each item taken costs its own time.
TEST_F(PickUp, EverythingIsTheFirstLineAndEachItemTakesItsTime) {
  VrennPtr pc = Picker();
  VrennPtr a = Loose(gb, Shipped("Hollin Pistol"), kX, kY);
  VrennPtr b = Loose(gb, Shipped("Glint Pistol"), kX, kY);
  // The narrative number is what makes taking this item queue the trigger GET41; the other pistol
  // has none set here.
  SetNAtt(b->NA, NAG_NARRATIVE, NAS_NID, 41);
  player.Keys("\r");
  ASSERT_TRUE(Play([&] { PlayerCommands().GetItem(gb, pc); }));
  EXPECT_TRUE(DialogSaid("Which item do you want to pick up?"));
  EXPECT_TRUE(InInventory(pc, a));
  EXPECT_TRUE(InInventory(pc, b));
  EXPECT_EQ(CallTime(pc), 2 * ReactionTime(pc));
  EXPECT_EQ(SAttValue(gb->Trig, "GET41"), "") << "queued as a trigger, not an attribute";
  bool queued = false;
  // The trigger is a bare entry without a value, so the list is searched by its whole text; a
  // lookup by name finds nothing.
  for (SAttPtr t = gb->Trig; t != nullptr; t = t->Next) queued = queued || t->Info == "GET41";
  EXPECT_TRUE(queued);
  EXPECT_EQ(NumVisibleItemsAtSpot(gb, kX, kY), 0);
}

// A character whose hands are all wrecked cannot even search: the body at
// its feet keeps its money and no time passes.
TEST_F(PickUp, NoWorkingHandNoSearch) {
  VrennPtr pc = Picker();
  // The damage goes on the arm modules, not on the hands below them; a wrecked arm is enough to
  // make its hand useless.
  for (VrennPtr arm = pc->SubCom; arm != nullptr; arm = arm->Next)
    if (arm->G == VG_MODULE && arm->S == GS_ARM) Wreck(arm);
  VrennPtr body = AddCharacter("Raider", 2, kX, kY);
  Wreck(body);
  SetNAtt(body->NA, NAG_EXPERIENCE, NAS_CREDITS, 50);
  ASSERT_TRUE(Play([&] { PlayerCommands().GetItem(gb, pc); }));
  EXPECT_TRUE(DialogSaid("You need hands to pick anything up."));
  EXPECT_EQ(Credits(body), 50);
  EXPECT_EQ(Credits(pc), 7);
  EXPECT_EQ(CallTime(pc), 0);
  // A null character counts as having no hands.
  EXPECT_TRUE(Handless(nullptr));
}

// Money is summed wide: two bodies near the top of the range give the
// largest amount, not a wrapped negative one.
TEST_F(PickUp, MoneyIsSummedWide) {
  // Two bodies with 2000000000 each make 4000000000, beyond the 32-bit maximum of 2147483647.
  // Summed in 32 bits this would wrap to -294967296, so the total must be held wider and capped.
  for (int i = 0; i < 2; ++i) {
    VrennPtr body = AddCharacter("Raider", 2, kX, kY);
    Wreck(body);
    SetNAtt(body->NA, NAG_EXPERIENCE, NAS_CREDITS, 2000000000);
  }
  EXPECT_EQ(Ransack(gb, kX, kY), 2147483647);
  // The first call took the money off the bodies, so a second search of the same square finds
  // none.
  EXPECT_EQ(Ransack(gb, kX, kY), 0) << "emptied once";
  EXPECT_EQ(Ransack(nullptr, kX, kY), 0);
}

}  // namespace
