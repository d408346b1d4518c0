// The field HQ: what it lists, the companion menu as each kind of companion
// sees it, renaming, rejoining, disassembling robots, and the self-training
// and evolution of companions that cannot talk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "game/player/lancemates.h"
#include "game/player/pcaction.h"
#include "game/player/pccommands.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/qmchars.h"
#include "rules/qmparser.h"
#include "script/story/identifiers.h"
#include "tests/support/gamefixture.h"
#include "tests/support/stateguard.h"

namespace {

// Sets up a player character with companions and checks the headquarters menus as lists of text,
// then drives the same screens with scripted choices and reads the outcome from attributes, the
// board list and the dialog. What a companion may do follows from its team, its character id, its
// job and the scene, which the Companion helper and the tests set as attributes. Input is queued
// on the player before Play starts the screen. The scene's parent and the monster list are shared
// with the game, so the tests that change them put them back by hand.
std::vector<std::string> Items(RPGMenu* m) {
  std::vector<std::string> out;
  for (RPGMenuItem* it = m->FirstItem; it != nullptr; it = it->Next) out.push_back(it->Msg);
  return out;
}

// Gives every test the same player character, with a known limit on the size of the lance.
class FieldHQTest : public gamefixture::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    pc = AddCharacter("Vera Quill", NAV_DEFPLAYERTEAM, 10, 10);
    // Together with the leadership of 0 below this fixes the limit that the rejoining test depends
    // on. Changing either value changes when the lance counts as full.
    pc->Stat[STAT_CHARM] = 8;  // lancemate points: 2
    SetNAtt(pc->NA, NAG_SKILL, NAS_LEADERSHIP, 0);
  }
  // A companion on foot: with a character id it can talk.
  VrennPtr Companion(const std::string& name, std::int32_t team, std::int32_t cid, const std::string& job = "") {
    VrennPtr c = AddCharacter(name, team, 12, 12);
    SetNAtt(c->NA, NAG_PERSONAL, NAS_CID, cid);
    // This type marks a companion whatever its team, so one that left the lance is still listed at
    // the headquarters.
    SetNAtt(c->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
    // Without a job the attribute is not written at all, so such a companion has none rather than
    // an empty one.
    if (!job.empty()) SetSAtt(c->SA, "JOB <" + job + ">");
    return c;
  }
  VrennPtr pc = nullptr;
};

TEST_F(FieldHQTest, TheListHoldsThePlayersSideButNotThePlayer) {
  Companion("Zora Rell", NAV_LANCEMATETEAM, 7);
  Companion("Pip", 0, 0);                 // a pet that left the lance
  Companion("Stray Dog", NAV_DEFENEMYTEAM, 0);  // its character type says it was one: listed too
  // On the enemy team and without the companion type, so it must not be listed, unlike the dog on
  // the same team.
  VrennPtr stranger = AddCharacter("Stranger", NAV_DEFENEMYTEAM, 20, 20);
  (void)stranger;
  VrennPtr mine = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 5, 5, "Ilsa Varn");
  // The pilot's name is shown in brackets after a mecha of the player's side. The enemy mecha
  // below stays out of the list.
  SetSAtt(mine->SA, "PILOT <Ilsa Varn>");
  AddMecha("Rask Prowler", NAV_DEFENEMYTEAM, 30, 30);
  RPGMenu* m = CreateFieldHQMenu(gb);
  const std::string mek = FullVrennName(mine) + " (Ilsa Varn)";
  // Companions and mecha are sorted together by name, and Exit stays last instead of being sorted
  // in.
  EXPECT_EQ(Items(m), (std::vector<std::string>{"Pip", "Stray Dog", mek, "Zora Rell", "Exit"}));
  DisposeRPGMenu(m);
  testsupport::SavedState<bool> nosort(Cheat_FieldHQ_Mecha_NoSort);
  // With this switch on, the same entries come in the order in which they were added above.
  Cheat_FieldHQ_Mecha_NoSort = true;
  m = CreateFieldHQMenu(gb);
  EXPECT_EQ(Items(m), (std::vector<std::string>{"Zora Rell", "Pip", "Stray Dog", mek, "Exit"})) << "board order";
  DisposeRPGMenu(m);
}

TEST_F(FieldHQTest, WhatEachCompanionIsOffered) {
  // A scene of its own that hangs in an adventure: the one place a
  // lancemate may be dismissed.
  VrennPtr adventure = NewVrenn(nullptr);
  InsertSubCom(adventure, gb->Scene);
  // The rows show the rules. An id other than 0 allows choosing a mecha. Renaming is for those
  // with id 0 and for robots. Dismissing needs a member of the lance, a scene not marked unsafe
  // and an adventure above it. Only a robot with id 0 can be disassembled, and the job is matched
  // in any case. Off the map, Equipment is missing.
  struct Case {
    const char* what;
    std::int32_t team, cid;
    const char* job;
    bool unsafe, offMap, loose;
    std::vector<std::string> items;
  } cases[] = {
      {"a pet that left the lance", 0, 0, "", false, false, false,
       {"Equipment", "Training", "Rename", "Rejoin the lance", "Part editor", "Exit"}},
      {"a lancemate with an id", NAV_LANCEMATETEAM, 7, "", false, false, false,
       {"Equipment", "Training", "Select a mecha", "Dismiss", "Part editor", "Exit"}},
      {"a talking robot", NAV_LANCEMATETEAM, 8, "robot", false, false, false,
       {"Equipment", "Training", "Select a mecha", "Rename", "Dismiss", "Part editor", "Exit"}},
      {"a robot that cannot talk", NAV_LANCEMATETEAM, 0, "Robot", false, false, false,
       {"Equipment", "Training", "Rename", "Dismiss", "Disassemble", "Part editor", "Exit"}},
      {"a lancemate in an unsafe scene", NAV_LANCEMATETEAM, 7, "", true, false, false,
       {"Equipment", "Training", "Select a mecha", "Part editor", "Exit"}},
      {"a lancemate off the map, unsafe", NAV_LANCEMATETEAM, 7, "", true, true, false,
       {"Training", "Select a mecha", "Part editor", "Exit"}},
      {"a lancemate in a loose scene", NAV_LANCEMATETEAM, 7, "", false, false, true,
       {"Equipment", "Training", "Select a mecha", "Part editor", "Exit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew on each pass, so that UNSAFE from one case does not carry over into the next.
    SetSAtt(gb->Scene->SA, std::string("SPECIAL <") + (c.unsafe ? "UNSAFE" : "") + ">");
    // Only unlinks the scene, which the board still uses. It is hung back after the case.
    if (c.loose) DelinkVrenn(adventure->SubCom, gb->Scene);
    VrennPtr lm = Companion("Comp", c.team, c.cid, c.job);
    // A column of 0 is off the map, as the board's squares start at 1.
    if (c.offMap) SetNAtt(lm->NA, NAG_LOCATION, NAS_X, 0);
    RPGMenu* m = CreateLancemateMenu(gb, lm);
    EXPECT_EQ(Items(m), c.items);
    DisposeRPGMenu(m);
    // Taken off the board so that the next case starts without an earlier companion.
    RemoveVrenn(gb->Meks, lm);
    if (c.loose) InsertSubCom(adventure, gb->Scene);
  }
  // The scene has to come out first. Left inside, it would be freed along with the adventure while
  // the board still points at it.
  DelinkVrenn(adventure->SubCom, gb->Scene);
  DisposeVrenn(adventure);
}

TEST_F(FieldHQTest, RejoiningWhenTheLanceHasRoom) {
  VrennPtr pip = Companion("Pip", 0, 0);
  VrennPtr aska = Companion("Aska Rell", NAV_LANCEMATETEAM, 7);
  ASSERT_EQ(LancematePoints(pc), 2);
  // With Aska in the lance the count already equals the points, 2 of 2, so Pip is turned away.
  ASSERT_EQ(LancematesPresent(gb), 2);
  player.Choose("Pip").Choose("Rejoin the lance").Choose("Exit").Choose("Exit");
  ASSERT_TRUE(Play([&] { FieldHQ(gb, pc); }));
  EXPECT_TRUE(DialogSaid("Pip would rather not: the lance is full."));
  EXPECT_EQ(NAttValue(pip->NA, NAG_LOCATION, NAS_TEAM), 0);
  // Moving Aska to team 0 makes the room. Pip's request is then made directly, as it needs no
  // menu.
  SetNAtt(aska->NA, NAG_LOCATION, NAS_TEAM, 0);
  FHQ_Rejoin(gb, pc, pip);
  EXPECT_TRUE(DialogSaid("Pip rejoins the lance."));
  EXPECT_EQ(NAttValue(pip->NA, NAG_LOCATION, NAS_TEAM), NAV_LANCEMATETEAM);
}

TEST_F(FieldHQTest, RenamingTakesOnlyANameThatFits) {
  VrennPtr pip = Companion("Pip", 0, 0);
  // The prompt starts with the old name; what is typed follows it.
  player.Type("squeak");
  ASSERT_TRUE(Play([&] { FHQ_Rename(gb, pip); }));
  EXPECT_EQ(VrennName(pip), "Pipsqueak");
  EXPECT_EQ(SAttValue(pip->SA, "name"), "Pipsqueak");
  // The full entry would be "Pipsqueak/../up", since the old name stays in the prompt. The refusal
  // must leave the former name whole.
  player.Type("/../up");
  ASSERT_TRUE(Play([&] { FHQ_Rename(gb, pip); }));
  EXPECT_EQ(VrennName(pip), "Pipsqueak") << "a name with a path in it is refused";
  EXPECT_TRUE(DialogSaid("That name cannot be used"));
  player.Cancel();
  ASSERT_TRUE(Play([&] { FHQ_Rename(gb, pip); }));
  EXPECT_EQ(VrennName(pip), "Pipsqueak") << "nothing typed changes nothing";
}

TEST_F(FieldHQTest, DisassemblingARobot) {
  struct Case {
    std::int64_t mass;
    // The value is five times the mass, held to 32767: 100 gives 500 and 6553 gives 32765, while
    // 8000 would give 40000 and is cut. The last row, 2 to the power 40, shows that the limit also
    // holds for a mass far beyond 32 bits.
    std::int32_t value;
  } cases[] = {{8000, 32767}, {100, 500}, {0, 0}, {6553, 32765}, {int64_t{1} << 40, 32767}};
  for (const Case& c : cases) EXPECT_EQ(SparePartsValue(c.mass), c.value) << c.mass;
  VrennPtr robot = Companion("Clank", NAV_LANCEMATETEAM, 0, "ROBOT");
  VrennPtr gear = LoadNewSTC("SPAREPARTS-1");
  ASSERT_NE(gear, nullptr);
  // A name of its own, so that the loop over the board can recognise the item after the robot is
  // gone.
  SetSAtt(gear->SA, "name <Oily Rag>");
  InsertInvCom(robot, gear);
  // Taken now, with the item already in the inventory, because the robot no longer exists when the
  // value is compared.
  const std::int32_t mass = VrennMass(robot);
  // Points the shared pointer at the robot on purpose, to see that it is cleared when the robot is
  // freed.
  PCACTIONRD_PC = robot;
  // One Exit is enough: the companion's menu closes by itself once its robot is gone, and Exit
  // answers the list.
  player.Choose("Clank").Choose("Disassemble").Choose("Exit");
  ASSERT_TRUE(Play([&] { FieldHQ(gb, pc); }));
  EXPECT_EQ(PCACTIONRD_PC, nullptr) << "nothing holds the freed robot";
  EXPECT_TRUE(DialogSaid("You take Clank apart for spare parts."));
  bool rag = false, robotLeft = false;
  for (VrennPtr m = gb->Meks; m; m = m->Next) {
    if (VrennName(m) == "Oily Rag") rag = true;
    if (VrennName(m) == "Clank") robotLeft = true;
  }
  EXPECT_TRUE(rag) << "its inventory lies on its square";
  EXPECT_FALSE(robotLeft);
  ASSERT_NE(pc->InvCom, nullptr);
  EXPECT_EQ(pc->InvCom->V, SparePartsValue(mass));
}

TEST_F(FieldHQTest, SelfTrainingBuysTheFirstAndTheSixthInOnePass) {
  VrennPtr pet = Companion("Pip", NAV_LANCEMATETEAM, 0);
  // Clears what the new character brought along, so that only the seven skills below can qualify.
  for (int s = 1; s <= NUMSKILL; ++s) SetNAtt(pet->NA, NAG_SKILL, static_cast<std::int16_t>(s), 0);
  const int level = 3;
  const std::int32_t cost = SkillAdvCost(pet, level);
  ASSERT_GT(cost, 0);
  const int skills[] = {2, 4, 5, 9, 11, 14, 20};
  for (int s : skills) SetNAtt(pet->NA, NAG_SKILL, static_cast<std::int16_t>(s), level);
  SetNAtt(pet->NA, NAG_EXPERIENCE, NAS_SPENTXP, 100);
  // Leaves one and a half times the cost free. That pays for one step, and a second is affordable
  // only when measured against the amount at the start of the pass.
  SetNAtt(pet->NA, NAG_EXPERIENCE, NAS_TOTALXP, 100 + cost + cost / 2);
  {
    // Fixes the random draw at 0, which makes the pass begin with the first qualifying skill. The
    // block ends the scripted draws before the second training.
    ScriptedRandom draws({0});
    ASSERT_TRUE(Play([&] { AutoTraining(gb, pet); }));
  }
  std::vector<int> levels;
  for (int s : skills) levels.push_back(NAttValue(pet->NA, NAG_SKILL, static_cast<std::int16_t>(s)));
  // Skills 2 and 14, at positions 0 and 5 of the list, go from 3 to 4. The rest stay.
  EXPECT_EQ(levels, (std::vector<int>{4, 3, 3, 3, 3, 4, 3})) << "the first and the sixth qualifying skill";
  EXPECT_EQ(NAttValue(pet->NA, NAG_EXPERIENCE, NAS_SPENTXP), 100 + 2 * cost)
      << "spent more than the total: the pass does not lower what is free";
  EXPECT_TRUE(DialogSaid("Pip has learned more of"));
  EXPECT_FALSE(DialogSaid("has nothing to learn"));
  // Nothing left to afford, no evolution: it says so.
  ASSERT_TRUE(Play([&] { AutoTraining(gb, pet); }));
  EXPECT_TRUE(DialogSaid("Pip has nothing to learn right now."));
}

TEST_F(FieldHQTest, EvolutionIntoABiggerCreatureOfTheSamePool) {
  VrennPtr rat = LoadNewMonster("Ditch Rat");
  ASSERT_NE(rat, nullptr);
  VrennPtr king = LoadNewMonster("Dusk Hound");
  ASSERT_NE(king, nullptr);
  SetSAtt(king->SA, "name <Sewer King>");
  // Puts the hound into the rat's gene pool. Evolution needs a shared pool and a higher V, which
  // the next line makes sure of.
  SetSAtt(king->SA, "GENEPOOL <rat>");
  ASSERT_GT(king->V, rat->V);
  VrennPtr list = WMonList;
  // The list of monsters is where evolution finds its candidates, so the king has to be in it.
  AppendVrenn(list, king);
  SetNAtt(rat->NA, NAG_LOCATION, NAS_X, 14);
  SetNAtt(rat->NA, NAG_LOCATION, NAS_Y, 15);
  SetNAtt(rat->NA, NAG_LOCATION, NAS_TEAM, NAV_LANCEMATETEAM);
  SetNAtt(rat->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
  DeployMek(gb, rat, true);
  // Set again after deploying, so that the position checked at the end is known whatever deploying
  // did with it.
  SetNAtt(rat->NA, NAG_LOCATION, NAS_X, 14);
  SetNAtt(rat->NA, NAG_LOCATION, NAS_Y, 15);
  SetNAtt(rat->NA, NAG_SKILL, 1, 9);
  SetNAtt(rat->NA, NAG_EXPERIENCE, NAS_TOTALXP, 50);
  // Spent equals total, so no skill can be bought and only evolution can change anything.
  SetNAtt(rat->NA, NAG_EXPERIENCE, NAS_SPENTXP, 50);
  // No threshold: never.
  VrennPtr lm = rat;
  ASSERT_TRUE(Play([&] { AutoTraining(gb, lm); }));
  EXPECT_EQ(lm, rat);
  EXPECT_TRUE(DialogSaid("Ditch Rat has nothing to learn right now."));
  // The total of 50 is past this threshold of 40, so the next training replaces the creature.
  SetNAtt(rat->NA, NAG_VRENNOPS, NAS_EVOLVEAT, 40);
  PCACTIONRD_PC = rat;
  ASSERT_TRUE(Play([&] { AutoTraining(gb, lm); }));
  // AutoTraining changes the caller's pointer to the new creature. The old one is freed by now, so
  // rat may only be compared here and not followed.
  ASSERT_NE(lm, rat);
  EXPECT_EQ(PCACTIONRD_PC, nullptr) << "the old creature is freed and nothing holds it";
  EXPECT_TRUE(DialogSaid("Ditch Rat has grown into a Sewer King!"));
  EXPECT_EQ(VrennName(lm), "Ditch Rat") << "it keeps its name";
  EXPECT_EQ(NAttValue(lm->NA, NAG_SKILL, 1), 9) << "and at least its old skill";
  EXPECT_EQ(NAttValue(lm->NA, NAG_LOCATION, NAS_X), 14);
  EXPECT_EQ(NAttValue(lm->NA, NAG_LOCATION, NAS_TEAM), NAV_LANCEMATETEAM);
  EXPECT_EQ(NAttValue(lm->NA, NAG_EXPERIENCE, NAS_TOTALXP), 50);
  // The replacement must stand in the board's own list and not only in the caller's variable.
  EXPECT_TRUE(IsFoundAlongTrack(gb->Meks, lm));
  // A pool with nothing more valuable: the hound stays what it is.
  SetNAtt(lm->NA, NAG_VRENNOPS, NAS_EVOLVEAT, 40);
  SetSAtt(lm->SA, "GENEPOOL <HOUND>");
  VrennPtr before = lm;
  ASSERT_TRUE(Play([&] { AutoTraining(gb, lm); }));
  EXPECT_EQ(lm, before);
  // The list as it was.
  for (VrennPtr m = WMonList; m != nullptr; m = m->Next)
    if (m->Next == king) {
      // The king was appended last, so ending the list before it takes out nothing else. This has
      // to come before the king is freed, or the list would keep a dangling entry.
      m->Next = nullptr;
      break;
    }
  DisposeVrenn(king);
}

TEST_F(FieldHQTest, TheCommandKeyOpensIt) {
  Companion("Pip", 0, 0);
  player.Choose("Exit");
  // Goes through the command table instead of calling FieldHQ by name, so it shows that the slot
  // is filled and leads to the screen.
  ASSERT_TRUE(Play([&] { PlayerCommands().FieldHQ(gb, pc); }));
  EXPECT_TRUE(PlayerCommands().FieldHQ.IsSet());
}

}  // namespace
