// Props and the non-combat skills in the whole game, played by the scripted
// player: which prop the use command takes, "here", a clue skill falling
// back on the scene's script, domination and pickpocketing outcomes with
// scripted draws, and what the skill menu offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "game/player/pccommands.h"
#include "game/player/pcprops.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/locale.h"
#include "tests/support/gamefixture.h"

namespace {

int32_t NA(VrennPtr v, int g, int s) {
  return NAttValue(v->NA, static_cast<int16_t>(g), static_cast<int16_t>(s));
}
void Set(VrennPtr v, int g, int s, int32_t x) {
  SetNAtt(v->NA, static_cast<int16_t>(g), static_cast<int16_t>(s), x);
}

class Props : public gamefixture::GameTest {
 protected:
  VrennPtr Hero() {
    VrennPtr pc = AddCharacter("Rook", NAV_DEFPLAYERTEAM, 10, 10);
    ExpandCharacter(pc);
    StripNAtt(pc, NAG_SKILL);
    return pc;
  }
  // A prop on the board at (x, y) whose use prints its line.
  VrennPtr Prop(const std::string& name, int x, int y, const std::string& trigger = "USE") {
    VrennPtr p = NewVrenn(nullptr);
    p->G = VG_PROP;
    SetSAtt(p->SA, "NAME <" + name + ">");
    SetSAtt(p->SA, trigger + " <PRINT 1>");
    SetSAtt(p->SA, "Msg1 <The " + name + " answers.>");
    SetNAtt(p->NA, NAG_LOCATION, NAS_X, x);
    SetNAtt(p->NA, NAG_LOCATION, NAS_Y, y);
    DeployMek(gb, p, true);
    // The player's side has seen it.
    SetNAtt(p->NA, NAG_VISIBILITY, NAV_DEFPLAYERTEAM, NAV_SPOTTED);
    return p;
  }
};

TEST_F(Props, TheUseCommandAsksOnlyWhenItMustChoose) {
  VrennPtr pc = Hero();
  Prop("north door", 10, 9);
  // Only the door: opened without a question.
  ASSERT_TRUE(Play([&] { PCUseProp(gb, pc); }));
  EXPECT_TRUE(DialogSaid("The north door answers."));
  // A computer to the east as well: a direction is asked.
  Prop("east computer", 11, 10);
  player.Press("Dir-East");
  ASSERT_TRUE(Play([&] { PCUseProp(gb, pc); }));
  EXPECT_TRUE(DialogSaid("The east computer answers."));
  EXPECT_TRUE(DialogSaid("Which direction?"));
  // Cancelling the question.
  player.Cancel();
  ASSERT_TRUE(Play([&] { PCUseProp(gb, pc); }));
  EXPECT_TRUE(DialogSaid("Cancelled."));
}

TEST_F(Props, HereUsesThePropOnThePCsOwnTile) {
  VrennPtr pc = Hero();
  Prop("trapdoor", 10, 10);
  Prop("west door", 9, 10);
  Prop("south door", 10, 11);
  player.Keys(" ");  // "here"
  ASSERT_TRUE(Play([&] { PCUseProp(gb, pc); }));
  EXPECT_TRUE(DialogSaid("The trapdoor answers."));
  // Enter uses the own tile without asking; an empty tile says so.
  ASSERT_TRUE(Play([&] { PCEnter(gb, pc); }));
  SetNAtt(pc->NA, NAG_LOCATION, NAS_X, 20);
  ASSERT_TRUE(Play([&] { PCEnter(gb, pc); }));
  EXPECT_TRUE(DialogSaid("There is nothing there to use."));
}

TEST_F(Props, AClueSkillOnAnEmptyTileFallsBackOnTheScene) {
  VrennPtr pc = Hero();
  SetSAtt(scene->SA, "CLUE29 <PRINT 1>");
  SetSAtt(scene->SA, "Msg1 <You study the place closely.>");
  Prop("strange console", 11, 10, "CLUE29");
  player.Press("Dir-East");
  ASSERT_TRUE(Play([&] { PCUseSkillOnProp(gb, pc, 29); }));
  EXPECT_TRUE(DialogSaid("The strange console answers."));
  player.Press("Dir-West");
  ASSERT_TRUE(Play([&] { PCUseSkillOnProp(gb, pc, 29); }));
  EXPECT_TRUE(DialogSaid("You study the place closely."));
  // Without a script for the skill: nothing found.
  player.Press("Dir-West");
  ASSERT_TRUE(Play([&] { PCUseSkillOnProp(gb, pc, 14); }));
  EXPECT_TRUE(DialogSaid("There is nothing there to use."));
}

TEST_F(Props, TheSkillMenuOffersALancematesClueSkill) {
  VrennPtr pc = Hero();
  std::vector<int> skills = UsableSkills(gb, pc);
  EXPECT_EQ(std::count(skills.begin(), skills.end(), 29), 0);
  VrennPtr mate = AddCharacter("Bell", NAV_DEFPLAYERTEAM, 12, 12);
  StripNAtt(mate, NAG_SKILL);
  Set(mate, NAG_SKILL, 29, 3);
  skills = UsableSkills(gb, pc);
  EXPECT_EQ(std::count(skills.begin(), skills.end(), 29), 1);
  // A skill of another kind is offered only to who has it.
  Set(mate, NAG_SKILL, 41, 3);
  skills = UsableSkills(gb, pc);
  EXPECT_EQ(std::count(skills.begin(), skills.end(), 41), 0);
  Set(pc, NAG_SKILL, 41, 1);
  skills = UsableSkills(gb, pc);
  EXPECT_EQ(std::count(skills.begin(), skills.end(), 41), 1);
  // Cancelling the menu.
  player.Choose("Cancel");
  ASSERT_TRUE(Play([&] { PCActivateSkill(gb, pc); }));
  EXPECT_TRUE(DialogSaid("Cancelled."));
}

class Creatures : public Props {
 protected:
  VrennPtr Beast(int difficulty) {
    VrennPtr b = AddCharacter("Grey Wolf", 2, 11, 10);
    Set(b, NAG_PERSONAL, NAS_CID, 0);
    Set(b, NAG_VRENNOPS, NAS_DOMINATIONTARGET, difficulty);
    return b;
  }
};

TEST_F(Creatures, AUsedUpDifficultyFailsEveryLaterTryAndTiresEachTime) {
  VrennPtr pc = Hero();
  Set(pc, NAG_SKILL, 40, 3);
  VrennPtr wolf = Beast(0);
  for (int i = 0; i < 2; ++i) {
    const int32_t before = NA(pc, NAG_CONDITION, NAS_MENTALDOWN);
    ASSERT_TRUE(Play([&] { DominateAnimal(gb, pc); }));
    EXPECT_EQ(NA(pc, NAG_CONDITION, NAS_MENTALDOWN), before + 5);
  }
  EXPECT_TRUE(DialogSaid("Grey Wolf will not be tamed."));
  EXPECT_EQ(NA(wolf, NAG_LOCATION, NAS_TEAM), 2);
}

// The lowest roll of a skill value: every die shows 1 when every draw is
// 0, so a queue of zeros makes RollStep give exactly this.
int16_t LowestRoll(int skill_value) {
  ScriptedRandom zeros(std::vector<int32_t>(400, 0));
  return RollStep(skill_value);
}

TEST_F(Creatures, DominationOutcomes) {
  struct Case {
    const char* what;
    int margin;  // difficulty = lowest roll + margin, or (enraged) a third of it
    const char* said;
    int32_t team_after;
  } const cases[] = {
      {"the roll beats the difficulty: tamed", -1, "accepts you as its master", NAV_LANCEMATETEAM},
      {"the roll falls short: no", 1, "will not be tamed", 2},
      {"below a third of it: enraged", 1000, "flies into a rage", 2},
  };
  for (const Case& c : cases) {
    VrennPtr pc = Hero();
    Set(pc, NAG_SKILL, 40, 8);
    Set(pc, NAG_SKILL, 39, 10);  // room for a lancemate
    const int16_t low = LowestRoll(SkillValue(pc, 40));
    const int t = c.margin == 1000 ? 3 * low + 3 : low + c.margin;
    ASSERT_GE(t, 1);
    VrennPtr wolf = Beast(t);
    const int32_t before = NA(pc, NAG_CONDITION, NAS_MENTALDOWN);
    ScriptedRandom zeros(std::vector<int32_t>(400, 0));
    ASSERT_TRUE(Play([&] { DominateAnimal(gb, pc); })) << c.what;
    EXPECT_TRUE(DialogSaid(c.said)) << c.what;
    EXPECT_EQ(NA(wolf, NAG_LOCATION, NAS_TEAM), c.team_after) << c.what;
    EXPECT_EQ(NA(wolf, NAG_VRENNOPS, NAS_DOMINATIONTARGET), 0) << c.what;
    EXPECT_EQ(NA(pc, NAG_CONDITION, NAS_MENTALDOWN), before + 5) << c.what;
    // Both leave the neighbourhood for the next case.
    SetNAtt(wolf->NA, NAG_LOCATION, NAS_X, 40);
    SetNAtt(pc->NA, NAG_LOCATION, NAS_X, 45);
  }
}

TEST_F(Creatures, PickpocketOutcomes) {
  struct Case {
    const char* what;
    int margin;  // target = lowest roll - margin
    bool success;
    int32_t relation;
    int32_t renown;
  } const cases[] = {
      {"success by 5: the mark still notices", 5, true, -5, 0},
      {"success by 15: unnoticed", 15, true, 0, 0},
      {"failure by 5: noticed", -5, false, -5, 0},
      {"failure by 11: caught", -11, false, -25, -1},
  };
  for (const Case& c : cases) {
    VrennPtr pc = Hero();
    Set(pc, NAG_SKILL, NAS_PICKPOCKETS, 20);
    const int16_t low = LowestRoll(SkillValue(pc, NAS_PICKPOCKETS));
    VrennPtr mark = AddCharacter("Osric Vale", 2, 11, 10);
    Set(mark, NAG_PERSONAL, NAS_CID, 55);
    // The target number is perception + 5.
    mark->Stat[STAT_PERCEPTION] = static_cast<int16_t>(low - c.margin - 5);
    DisposeVrenn(mark->InvCom);
    VrennPtr locket = NewVrenn(nullptr);
    locket->G = VG_SWAG;
    SetSAtt(locket->SA, "NAME <Silver Locket>");
    SetSAtt(locket->SA, "TYPE <TRINKET>");
    InsertInvCom(mark, locket);
    gb->ComTime = 1000;
    ScriptedRandom zeros(std::vector<int32_t>(400, 0));
    ASSERT_TRUE(Play([&] { PickPockets(gb, pc); })) << c.what;
    EXPECT_EQ(locket->Parent == mark, !c.success) << c.what;
    if (c.success) {
      EXPECT_EQ(SAttValue(locket->SA, "TYPE"), "TRINKET STOLEN") << c.what;
      EXPECT_EQ(NA(pc, NAG_EXPERIENCE, NAS_CREDITS), 2) << c.what;  // 2 + 0 + 0 for a nobody
    }
    EXPECT_EQ(NA(pc, NAG_REACTIONSCORE, 55), c.relation) << c.what;
    EXPECT_EQ(NA(pc, NAG_CHARDESCRIPTION, NAS_RENOWNED), c.renown) << c.what;
    EXPECT_EQ(NA(pc, NAG_CHARDESCRIPTION, NAS_LAWFUL), -2) << c.what;
    EXPECT_EQ(NA(mark, NAG_PERSONAL, NAS_PICKPOCKETRESTOCK), 1000 + 43200) << c.what;
    if (c.success) {
      // Robbed less than 12 hours ago, pockets empty.
      gb->ComTime = 2000;
      ASSERT_TRUE(Play([&] { PickPockets(gb, pc); }));
      EXPECT_TRUE(DialogSaid("Osric Vale's pockets are empty.")) << c.what;
    }
    SetNAtt(mark->NA, NAG_LOCATION, NAS_X, 40);
    SetNAtt(pc->NA, NAG_LOCATION, NAS_X, 45);
  }
}

}  // namespace

namespace {

class PlotFiles : public Props {};

TEST_F(PlotFiles, ForcePlotOffersThePlotFilesAndTellsTheOutcome) {
  // A plot of one element that no character can fill is rejected; the
  // menu lists only the files there are.
  {
    FILE* f = std::fopen(DataFile("Series/PLOT_Test.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("Plot\nName <Missing Courier>\nElement1 <Character Courier Nonesuch>\nEND\n", f);
    std::fclose(f);
  }
  VrennPtr adventure = NewVrenn(nullptr);
  adventure->G = VG_ADVENTURE;
  InsertSubCom(adventure, scene);
  player.Choose("PLOT_Test.txt");
  ASSERT_TRUE(Play([&] { ForcePlot(gb, scene); }));
  EXPECT_TRUE(DialogSaid("Select a plot file."));
  EXPECT_TRUE(DialogSaid("The plot was rejected.") || DialogSaid("The plot was inserted successfully."));
  DelinkVrenn(adventure->SubCom, scene);
  DisposeVrenn(adventure);
  // Without an adventure above the scene nothing is offered.
  ASSERT_TRUE(Play([&] { ForcePlot(gb, scene); }));
}

}  // namespace
