// The plot and story commands in the whole game, with plot files written
// for each test: the limits of a story and the adventure, loading at the
// start or later, ending and purging stories, new stories at scenes and
// factions, and advancing a plot.
#include <gtest/gtest.h>

#include <set>

#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "script/story/zs_story.h"
#include "tests/script/story/storyfiles.h"

namespace {

using storyfiles::StoryFileTest;
using vrennkit::Part;

class StoryCommands : public StoryFileTest {
protected:
  void SetUp() override {
    StoryFileTest::SetUp();
    numplots_ = Max_Plots_Per_Adventure;
    at_start_ = Load_Plots_At_Start;
    PlotFile("PLOT_errand.txt", {"Name <Errand>", "Element1 <S Town>", "msg1 <errand begins>", "Init_Start <PRINT 1>"});
  }
  void TearDown() override {
    Max_Plots_Per_Adventure = numplots_;
    Load_Plots_At_Start = at_start_;
    StoryFileTest::TearDown();
  }
  VrennPtr StoryWith(int plots) {
    VrennPtr story = Holder(VG_STORY, adv, {"NAME <Saga>", "pat <PLOT_errand.txt>"});
    for (int i = 0; i < plots; ++i) Holder(VG_PLOT, story);
    return story;
  }

private:
  uint8_t numplots_ = 0;
  bool at_start_ = false;
};

TEST_F(StoryCommands, AStoryOfFivePlots) {
  VrennPtr story = StoryWith(5);
  SetSAtt(story->SA, "fail <PRINT 2>");
  SetSAtt(story->SA, "msg2 <no room>");
  Run("STORYLINE pat ELSE fail", story);
  EXPECT_TRUE(DialogSaid("no room"));
  EXPECT_EQ(NumberOfPlots(story), 5);
  // BATCHLOADPLOT still puts one into it (5 is at most 5), then the
  // adventure takes the rest.
  Load_Plots_At_Start = false;
  Run("BATCHLOADPLOT pat 3", story);
  EXPECT_EQ(NumberOfPlots(story), 6);
  EXPECT_EQ(NumberOfPlots(adv), 2);
  EXPECT_TRUE(DialogSaid("errand begins"));
  // A story with room: the arc goes in and the branch is the success one.
  VrennPtr roomy = StoryWith(1);
  SetSAtt(roomy->SA, "msg3 <went in>");
  Run("STORYLINE pat PRINT 3", roomy);
  EXPECT_EQ(NumberOfPlots(roomy), 2);
  EXPECT_TRUE(DialogSaid("went in"));
}

TEST_F(StoryCommands, BatchLoadingAtTheStartOrLater) {
  VrennPtr src = Holder(VG_PROP, adv, {"pat <PLOT_errand.txt>"});
  struct Case {
    bool at_start;
    const char* trigger;
    int loaded;
  } cases[] = {{true, "Start", 2}, {true, "start", 2}, {true, "5MIN", 0}, {false, "Start", 0}, {false, "5MIN", 2}};
  for (const Case& c : cases) {
    Load_Plots_At_Start = c.at_start;
    int before = NumberOfPlots(adv);
    Run("BATCHLOADPLOT pat 2", src, c.trigger);
    EXPECT_EQ(NumberOfPlots(adv) - before, c.loaded) << c.at_start << " " << c.trigger;
  }
  // Nothing for a count of 0 or less.
  Load_Plots_At_Start = false;
  int before = NumberOfPlots(adv);
  Run("BATCHLOADPLOT pat 0 BATCHLOADPLOT pat -4", src);
  EXPECT_EQ(NumberOfPlots(adv), before);
}

TEST_F(StoryCommands, TheAdventuresLimitAndTheCapOnTheCount) {
  Load_Plots_At_Start = false;
  Max_Plots_Per_Adventure = 3;
  VrennPtr src = Holder(VG_PROP, adv, {"pat <PLOT_errand.txt>"});
  // Plots go in while the adventure holds no more than 3; the one loaded
  // when it holds 4 is freed and the loading stops.
  Run("BATCHLOADPLOT pat 10", src);
  EXPECT_EQ(NumberOfPlots(adv), 4);
  // A count beyond any adventure is held to the cap, with a notice.
  Max_Plots_Per_Adventure = 255;
  PlotFile("PLOT_quiet.txt", {"Name <Quiet>"});
  SetSAtt(src->SA, "quiet <PLOT_quiet.txt>");
  Run("BATCHLOADPLOT quiet 2000000000", src);
  EXPECT_TRUE(DialogSaid("loads " + BStr(MAX_BATCH_PLOTS) + " plots only"));
  EXPECT_EQ(NumberOfPlots(adv), 256);
}

TEST_F(StoryCommands, EndStoryCleansUpAndHandsThePlotsOn) {
  VrennPtr story = Holder(VG_STORY, adv, {"NAME <Saga>", "END_IT <ENDSTORY>"});
  VrennPtr p1 = Holder(VG_PLOT, story, {"CLEANUP <PRINT 1>", "msg1 <first tidies up>"});
  VrennPtr p2 = Holder(VG_PLOT, story, {"CLEANUP <PRINT 1>", "msg1 <second tidies up>"});
  VrennPtr keep = Holder(VG_PERSONA, story);
  Current_StoryMaster = nullptr;
  Run("ENDSTORY", p1);
  EXPECT_TRUE(DialogSaid("first tidies up"));
  EXPECT_TRUE(DialogSaid("second tidies up"));
  EXPECT_EQ(p1->Parent, adv);
  EXPECT_EQ(p2->Parent, adv);
  EXPECT_EQ(keep->Parent, story);
  EXPECT_EQ(story->G, VG_ABSOLUTELYNOTHING);
  Purge_VG_AbsolutelyNothing(adv->InvCom);
  EXPECT_EQ(Count(adv->InvCom, VG_STORY), 0);
  EXPECT_EQ(Count(adv->InvCom, VG_PLOT), 2);
}

TEST_F(StoryCommands, PurgeStoryOnlyFromTheStoryItself) {
  VrennPtr story = Holder(VG_STORY, adv);
  VrennPtr plot = Holder(VG_PLOT, story);
  Run("PURGESTORY", plot);
  EXPECT_EQ(plot->Parent, story);
  Run("PURGESTORY", story);
  EXPECT_EQ(plot->Parent, adv);
  EXPECT_EQ(story->G, VG_STORY);
}

TEST_F(StoryCommands, AdvanceToAMissingSubPlotStillEnds) {
  VrennPtr plot = Holder(VG_PLOT, adv, {"GO <ADVANCEPLOT 4 PRINT 1>", "msg1 <still running>"});
  Part(plot, VG_PLOT, 2, 0, 0);
  Run("GOTO GO", plot);
  EXPECT_EQ(plot->G, VG_ABSOLUTELYNOTHING);
  EXPECT_EQ(NumberOfPlots(adv), 0);
  EXPECT_TRUE(DialogSaid("still running"));
  // Sub-plot 2 takes over.
  VrennPtr next = Holder(VG_PLOT, adv, {"GO <ADVANCEPLOT 2>"});
  VrennPtr sub = Part(next, VG_PLOT, 2, 0, 0);
  Run("GOTO GO", next);
  EXPECT_EQ(sub->Parent, adv);
  EXPECT_EQ(next->G, VG_ABSOLUTELYNOTHING);
}

TEST_F(StoryCommands, StartStoryAtAFactionAndAScene) {
  PlotFile("STORY_feud.txt", {"Name <Feud>", "Element2 <S Town>"}, "STORY");
  VrennPtr fac = Holder(VG_FACTION, adv, {"NAME <Guild>", "pat <STORY_feud.txt>"});
  fac->S = 4;
  Run("STARTSTORY pat", fac);
  VrennPtr story = fac->InvCom;
  ASSERT_NE(story, nullptr);
  EXPECT_EQ(story->G, VG_STORY);
  EXPECT_EQ(story->Stat[1], 4);
  EXPECT_EQ(SAttValue(story->SA, "ELEMENT1"), "F");
  EXPECT_EQ(story->Stat[2], 1);
  VrennPtr town = Scene(2, "Town");
  SetSAtt(town->SA, "pat <STORY_feud.txt>");
  SetSAtt(town->SA, "msg1 <no story>");
  Run("STARTSTORY pat ELSE none", town);
  EXPECT_EQ(Count(adv->InvCom, VG_STORY), 1);
  // A name that leaves the Series directory is refused, and the command
  // fails.
  SetSAtt(town->SA, "pat <..\\zorva.cfg>");
  SetSAtt(town->SA, "none <PRINT 1>");
  Run("STARTSTORY pat ELSE none", town);
  EXPECT_TRUE(DialogSaid("is not a plain file name"));
  EXPECT_TRUE(DialogSaid("no story"));
}

TEST_F(StoryCommands, GlobalStoryPatternSpreadsStoriesOverScenes) {
  PlotFile("GSP_one.txt", {"Name <One>"}, "STORY");
  PlotFile("GSP_two.txt", {"Name <Two>"}, "STORY");
  Scene(2, "Town Port");
  Scene(3, "Town");
  Scene(4, "Town Hill");
  Scene(5, "Cave");
  VrennPtr src = Holder(VG_PROP, adv, {"crit <Town>", "pat <GSP_*.txt>"});
  for (int seed = 0; seed < 30; ++seed) {
    SeedRandomGenerator(static_cast<uint32_t>(seed));
    Run("GLOBALSTORYPATTERN crit pat", src);
    std::set<int16_t> at;
    std::set<std::string> names;
    int stories = 0;
    for (VrennPtr p = adv->InvCom; p != nullptr; p = p->Next) {
      if (p->G != VG_STORY) continue;
      ++stories;
      at.insert(p->Stat[1]);
      names.insert(SAttValue(p->SA, "NAME"));
      EXPECT_EQ(SAttValue(p->SA, "ELEMENT1"), "S");
    }
    EXPECT_EQ(stories, 2);
    EXPECT_EQ(at.size(), 2u);
    EXPECT_EQ(names, (std::set<std::string>{"One", "Two"}));
    EXPECT_EQ(at.count(5), 0u);
    for (VrennPtr p = adv->InvCom; p != nullptr;) {
      VrennPtr next = p->Next;
      if (p->G == VG_STORY) RemoveVrenn(adv->InvCom, p);
      p = next;
    }
  }
}

TEST_F(StoryCommands, XRanPlotByTheStorysCodes) {
  PlotFile("XR_U--.txt", {"Name <Enemy plot>"});
  VrennPtr story = StoryWith(0);
  SetSAtt(story->SA, "xr <XR_###.txt>");
  SetNAtt(story->NA, NAG_NARRATIVE, NAS_XRENEMY, 0);  // symbol U
  Run("XRANPLOT xr", story);
  ASSERT_EQ(NumberOfPlots(story), 1);
  EXPECT_EQ(SAttValue(story->InvCom->SA, "NAME"), "Enemy plot");
  // Not from a story: failure.
  VrennPtr prop = Holder(VG_PROP, adv, {"msg1 <refused>", "no <PRINT 1>"});
  Run("XRANPLOT ELSE no", prop);
  EXPECT_TRUE(DialogSaid("refused"));
}

}  // namespace
