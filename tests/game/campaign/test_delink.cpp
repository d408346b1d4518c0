// Clearing the board: the rescue of the player's side, the permanent injury
// of the second rescue, the roguelike rule, pillaging, and where each vrenn
// of the board goes.
#include <gtest/gtest.h>

#include <string>

#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "game/campaign/arenaplay.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/qmchars.h"
#include "tests/game/campaign/arena_support.h"
#include "tests/support/stateguard.h"

namespace {

using arena_test::ArenaTest;

// Each test puts characters or items on the fixture's board, runs PreparePCForDelink or
// DelinkJJang on it, and then checks attributes, dialog text, queued triggers and list membership.
// DelinkJJang returns the list of those who leave with the player. The tests dispose of that list
// themselves, while an enemy hangs under the scene afterwards.
int32_t TeamOf(VrennPtr m) { return NAttValue(m->NA, NAG_LOCATION, NAS_TEAM); }

using arena_test::Wreck;

// Compares pointers along Next alone, so a vrenn carried inside another one is not found; an empty
// list gives false.
bool InList(VrennPtr list, VrennPtr v) {
  for (; list != nullptr; list = list->Next)
    if (list == v) return true;
  return false;
}

// The text must match whole, and an entry that is no longer live does not count.
bool Queued(GameBoardPtr gb, const std::string& t) {
  for (SAttPtr a = gb->Trig; a != nullptr; a = a->Next)
    if (SAttIsLive(a) && a->Info == t) return true;
  return false;
}

class Delink : public ArenaTest {
protected:
  VrennPtr DownedPC() {
    VrennPtr pc = AddCharacter("Ilsa Varn", NAV_DEFPLAYERTEAM, 5, 5);
    SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTPRIMARY);
    Wreck(pc);
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(Destroyed(pc));
    return pc;
  }
};

TEST_F(Delink, ThePlayerIsRescuedAndTheSecondRescueLeavesAnInjury) {
  VrennPtr pc = DownedPC();
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_HEROIC, 0);
  // Nobody on the team has skill 16, so its roll is 0: 0 + 0 + 1 < 2.
  ASSERT_FALSE(TeamHasSkill(gb, NAV_DEFPLAYERTEAM, 16));
  PreparePCForDelink(gb);
  EXPECT_TRUE(VrennActive(pc)) << "fully repaired";
  EXPECT_EQ(NAttValue(pc->NA, NAG_DAMAGE, NAS_OUTOFACTION), 1);
  EXPECT_EQ(NAttValue(pc->NA, NAG_DAMAGE, NAS_RESURRECTIONS), 1);
  EXPECT_TRUE(DialogSaid("field hospital"));
  // Taken after the first repair and before the second wreck, as the baseline for the last check.
  std::string first = arena_test::ArenaTest::Text(pc);
  Wreck(pc);
  PreparePCForDelink(gb);
  EXPECT_EQ(NAttValue(pc->NA, NAG_DAMAGE, NAS_RESURRECTIONS), 2);
  EXPECT_TRUE(VrennActive(pc));
  EXPECT_NE(arena_test::ArenaTest::Text(pc), first) << "the second rescue leaves its mark";
}

TEST_F(Delink, NoRescueAndTheRoguelikeRule) {
  VrennPtr pc = DownedPC();
  SetSAtt(scene->SA, "TYPE <NORESCUE>");
  PreparePCForDelink(gb);
  // Checked before DelinkJJang runs, because that call disposes of pc and the pointer must not be
  // used afterwards.
  EXPECT_TRUE(Destroyed(pc)) << "no rescue here";
  VrennPtr forces = DelinkJJang(gb);
  EXPECT_EQ(forces, nullptr) << "the destroyed character is disposed";
  EXPECT_EQ(gb->Meks, nullptr);

  SetSAtt(scene->SA, "TYPE <>");
  testsupport::SavedState<bool> rogue(Cheat_Roguelike_Death);
  Cheat_Roguelike_Death = true;
  DownedPC();
  forces = DelinkJJang(gb);
  EXPECT_EQ(forces, nullptr) << "reported dead and removed";
  EXPECT_TRUE(DialogSaid("did not survive"));
}

TEST_F(Delink, PillagedItemsGoToThePlayerAndQueueTheirTriggers) {
  // A temporary scene: the scene hangs in the adventure's inventory.
  VrennPtr adv = NewVrenn(nullptr);
  adv->G = VG_ADVENTURE;
  // The board lets go of the scene while it is moved under the adventure, and gets it back
  // afterwards.
  gb->Scene = nullptr;
  InsertInvCom(adv, scene);
  gb->Scene = scene;
  VrennPtr pc = AddCharacter("Ilsa Varn", NAV_DEFPLAYERTEAM, 5, 5);
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTPRIMARY);
  VrennPtr item = NewVrenn(nullptr);
  item->G = VG_SWAG;
  item->V = 1;
  SetSAtt(item->SA, "NAME <Data Chip>");
  // The number becomes part of the trigger: NID 7 queues "GET7".
  SetNAtt(item->NA, NAG_NARRATIVE, NAS_NID, 7);
  SetNAtt(item->NA, NAG_LOCATION, NAS_X, 9);
  SetNAtt(item->NA, NAG_LOCATION, NAS_Y, 9);
  AppendVrenn(gb->Meks, item);
  // Asserted as a precondition, so that a failure further down is not mistaken for one of
  // pillaging.
  ASSERT_TRUE(IsSafeArea(gb));
  VrennPtr forces = DelinkJJang(gb);
  EXPECT_TRUE(Queued(gb, "GET7"));
  EXPECT_EQ(item->Parent, pc) << "in the player's inventory";
  EXPECT_TRUE(InList(forces, pc));
  DisposeVrenn(forces);
  // The adventure now holds the scene, so disposing of it takes the scene along. Both other
  // pointers to the scene are cleared so that neither is left dangling.
  gb->Scene = nullptr;
  DisposeVrenn(adv);
  scene = nullptr;
}

TEST_F(Delink, EveryVrennGoesWhereItBelongs) {
  VrennPtr pc = AddCharacter("Ilsa Varn", NAV_DEFPLAYERTEAM, 5, 5);
  VrennPtr lm = AddCharacter("Tomas Reyl", NAV_LANCEMATETEAM, 6, 5);
  VrennPtr foe = AddCharacter("Raider", NAV_DEFENEMYTEAM, 20, 20);
  VrennPtr forces = DelinkJJang(gb);
  EXPECT_TRUE(InList(forces, pc));
  EXPECT_TRUE(InList(forces, lm));
  // The test set only the team; the lancemate type is given by DelinkJJang.
  EXPECT_EQ(NAttValue(lm->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE), NAV_CTLANCEMATE);
  EXPECT_EQ(TeamOf(pc), 0) << "the board's groups are stripped";
  EXPECT_EQ(foe->Parent, scene) << "the enemy stays in the scene for the next visit";
  EXPECT_EQ(NAttValue(foe->NA, NAG_LOCATION, NAS_TEAM), NAV_DEFENEMYTEAM) << "keeping its team";
  DisposeVrenn(forces);
}

}  // namespace
