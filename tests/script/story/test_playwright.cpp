// Plot insertion: binding all elements, the failed plot and its prefabs,
// story arcs and their inherited elements, advancing to a sub-plot, and the
// element names filled into rumours.
#include <gtest/gtest.h>

#include "core/base/texutil.h"
#include "script/story/factions.h"
#include "script/story/playwright.h"
#include "script/story/plotsearch.h"
#include "tests/script/story/storykit.h"

namespace {

using storykit::StoryTest;
using vrennkit::Part;

// Adds nothing to the base fixture. The tests give a plot its elements as numbered texts, and the
// value bound to element n is read back from Stat[n].
class Playwright : public StoryTest {};

TEST_F(Playwright, PlotWithoutElementsBindsAndStarts) {
  VrennPtr plot = NewPlot({});
  SetSAtt(plot->SA, "msg1 <The curtain rises.>");
  SetSAtt(plot->SA, "Init_Start <PRINT 1>");
  ASSERT_TRUE(InsertPlot(adv, plot, false, gb));
  EXPECT_EQ(plot->Parent, adv);
  EXPECT_EQ(plot->G, VG_PLOT);
  EXPECT_TRUE(Said("The curtain rises."));
  // With no elements asked for, binding must leave all eight slots at 0 and still count as
  // success.
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(plot->Stat[n], 0);
}

TEST_F(Playwright, FailedElementStopsTheBindingAndMarksThePrefabs) {
  Scene(2, "Town");
  // Elements are bound in order. The two prefabs succeed and number 3 fails, so number 4 must stay
  // 0 although a Town is there to be found.
  VrennPtr plot = NewPlot({{1, "Prefab"}, {2, "Prefab"}, {3, "C Nobody"}, {4, "S Town"}, {5, "F"}});
  SetSAtt(plot->SA, "Init_Start <PRINT 1>");
  SetSAtt(plot->SA, "msg1 <started>");
  // The guide starts with a CID of 0, yet Stat[1] must end up other than 0, so binding a prefab
  // character has to give it a number.
  VrennPtr a = NPC(nullptr, 0, "Guide");
  InsertInvCom(plot, a);
  VrennPtr b = Part(nullptr, VG_SWAG, 0, 0, 0);
  InsertInvCom(plot, b);
  EXPECT_FALSE(InsertPlot(adv, plot, false, gb));
  EXPECT_NE(plot->Stat[1], 0);
  EXPECT_NE(plot->Stat[2], 0);
  for (int n = 3; n <= 8; ++n) EXPECT_EQ(plot->Stat[n], 0) << n;
  // The plot and its prefabs are marked, not freed, which is why the test may still read them
  // here.
  EXPECT_EQ(plot->G, VG_DISPOSEVRENN);
  EXPECT_EQ(a->G, VG_DISPOSEVRENN);
  EXPECT_EQ(b->G, VG_DISPOSEVRENN);
  EXPECT_EQ(plot->Parent, adv);  // waits there for the purge
  EXPECT_FALSE(Said("started"));
  Purge_VG_DisposeVrenn(adv->InvCom);
  EXPECT_EQ(adv->InvCom, nullptr);
}

TEST_F(Playwright, PredefinedElementsAndTheDebugLines) {
  VrennPtr town = Scene(2, "Town");
  NPC(town, 30, "Mayor");
  VrennPtr plot = NewPlot({{1, "S"}, {2, "C Mayor"}});
  SetSAtt(plot->SA, "NAME <DEBUG>");
  // A slot filled beforehand with a bare type letter means a fixed element: scene 2 is looked up
  // by number, while element 2 is searched for by its words.
  plot->Stat[1] = 2;
  ASSERT_TRUE(InsertPlot(adv, plot, false, gb));
  EXPECT_EQ(FastSeekElement(1), town);
  EXPECT_TRUE(Said("PLOT ELEMENT 1: Scene 2"));
  EXPECT_TRUE(Said("PLOT ELEMENT 2: 30 NPC 30"));
  EXPECT_TRUE(Said("2=> 30"));
  EXPECT_TRUE(Said("8=> 0"));
  // A predefined scene that is not there.
  VrennPtr lost = NewPlot({{1, "S"}});
  SetSAtt(lost->SA, "NAME <Lost>");
  lost->Stat[1] = 44;
  ClearSaid();
  EXPECT_FALSE(InsertPlot(adv, lost, true, gb));
  // The message joins the plot's name and the element number without a space, so Lost and 1 read
  // as Lost1.
  EXPECT_TRUE(Said("PLOT ERROR: Lost1 Predefined Element 44 Not Found!"));
}

TEST_F(Playwright, StoryArcInheritsAndRefusesHeldCharacters) {
  NPC(scene, 17, "Heir");
  VrennPtr story = NewPlot({{1, "S Town"}, {2, "C Heir"}}, VG_STORY);
  story->Stat[1] = 1;
  story->Stat[2] = 17;
  InsertInvCom(adv, story);
  // The numbers cross on purpose: arc element 1 takes story element 2 and the other way round, so
  // a copy by equal position would fail. The type letter comes over with the value, and g works
  // like G.
  VrennPtr arc = NewPlot({{1, "g 2"}, {2, "G 1"}});
  ASSERT_TRUE(InsertStoryArc(story, arc, gb));
  EXPECT_EQ(SAttValue(arc->SA, "ELEMENT1"), "C");
  EXPECT_EQ(arc->Stat[1], 17);
  EXPECT_EQ(SAttValue(arc->SA, "ELEMENT2"), "S");
  EXPECT_EQ(arc->Stat[2], 1);
  EXPECT_EQ(arc->Parent, story);
  // Now a plot holds character 17: a second arc wanting it is refused and
  // freed at once.
  VrennPtr second = NewPlot({{3, "G 2"}});
  EXPECT_FALSE(InsertStoryArc(story, second, gb));
  // Only the first arc is left in the story. The refused one has been freed, so second must not be
  // read after the call.
  EXPECT_EQ(NumSiblingVrenns(story->InvCom), 1);
  // A story element number outside 1..8 is refused as well.
  VrennPtr bad = NewPlot({{1, "G 9"}});
  EXPECT_FALSE(InsertStoryArc(story, bad, gb));
  VrennPtr none = nullptr;
  EXPECT_FALSE(InsertStoryArc(nullptr, NewPlot({}), gb));
  EXPECT_FALSE(InsertStoryArc(story, none, gb));
}

// Unlike a story arc, a global arc may use a character another plot holds. Both then carry 21, and
// FindPersonaPlot must go on giving the earlier holder.
TEST_F(Playwright, GlobalArcLeavesOtherPlotsTheirCharacters) {
  NPC(scene, 21, "Witness");
  VrennPtr holder = NewPlot({{1, "C Witness"}});
  holder->Stat[1] = 21;
  InsertInvCom(adv, holder);
  VrennPtr arc = NewPlot({{1, "C"}});
  arc->Stat[1] = 21;
  ASSERT_TRUE(InsertGlobalArc(adv, arc, gb));
  EXPECT_EQ(holder->G, VG_PLOT);
  EXPECT_EQ(arc->Stat[1], 21);
  EXPECT_EQ(FindPersonaPlot(adv, 21), holder);
}

TEST_F(Playwright, AdvanceToASubPlot) {
  VrennPtr plot = NewPlot({{1, "S"}, {2, "C"}});
  plot->Stat[1] = 1;
  plot->Stat[2] = 5;
  plot->V = 9;
  InsertInvCom(adv, plot);
  NPC(scene, 5, "Guide");
  VrennPtr early = Part(plot, VG_PLOT, 2, 0, 0);
  VrennPtr sub = Part(plot, VG_PLOT, 2, 0, 0);  // the last with S = 2 is taken
  SetSAtt(sub->SA, "RUMOR <!2 waits at !1.>");
  // The ending plot has no element 3, so this leftover must be cleared in the sub-plot and not
  // kept as if it were bound.
  SetSAtt(sub->SA, "ELEMENT3 <F stale>");
  SetSAtt(sub->SA, "Init_Start <PRINT 1>");
  SetSAtt(sub->SA, "msg1 <second act>");
  // The ending plot is made the current one to show that AdvancePlot lets go of it; otherwise the
  // pointer would outlive the plot once it is purged.
  Current_PlotMaster = plot;
  AdvancePlot(gb, adv, plot, 2);
  EXPECT_EQ(plot->G, VG_ABSOLUTELYNOTHING);
  EXPECT_EQ(static_cast<VrennPtr>(Current_PlotMaster), nullptr);
  EXPECT_EQ(sub->Parent, adv);
  EXPECT_EQ(early->Parent, plot);
  EXPECT_EQ(sub->V, 9);
  EXPECT_EQ(sub->Stat[2], 5);
  EXPECT_EQ(SAttValue(sub->SA, "ELEMENT2"), "C");
  EXPECT_EQ(SAttValue(sub->SA, "ELEMENT3"), "");
  // The names come from the elements of the old plot, 5 and scene 1, so they must be carried over
  // before the rumour is filled in.
  EXPECT_EQ(SAttValue(sub->SA, "RUMOR"), "NPC 5 waits at Square.");
  EXPECT_TRUE(Said("second act"));
  // No sub-plot of that number: the plot still ends, nothing moves.
  VrennPtr lone = NewPlot({});
  InsertInvCom(adv, lone);
  int before = NumSiblingVrenns(adv->InvCom);
  AdvancePlot(gb, adv, lone, 7);
  EXPECT_EQ(lone->G, VG_ABSOLUTELYNOTHING);
  // The count stays the same because the ended plot is only marked and remains in the list until
  // the purge below.
  EXPECT_EQ(NumSiblingVrenns(adv->InvCom), before);
  Purge_VG_AbsolutelyNothing(adv->InvCom);
}

TEST_F(Playwright, RumoursNameTheElements) {
  VrennPtr plot = NewPlot({{1, "S"}, {2, "C"}, {3, "C"}});
  plot->Stat[1] = 1;
  plot->Stat[2] = 5;
  // No character has this number. A slot that is filled but finds nobody gives the ERROR text,
  // while an empty slot such as 7 gives NOT DEFINED.
  plot->Stat[3] = 404;
  InsertInvCom(adv, plot);
  NPC(scene, 5, "Guide");
  // The rumour sits two levels below the plot, so InitPlot has to go down through the whole tree
  // to fill it.
  VrennPtr deep = Part(Part(plot, VG_PERSONA, 1, 0, 0), VG_SWAG, 0, 0, 0);
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Ask !2 at !1.", "Ask NPC 5 at Square."},
      {"!2's friend said !2.", "NPC 5's friend said NPC 5."},
      {"  spaced   out  ", "spaced out"},
      {"!7 is unknown", "***NOT DEFINED*** is unknown"},
      {"!3 is gone", "***ERROR*** is gone"},
      {"a ! alone, !x too", "a ! alone, !x too"},
  };
  for (const Case& c : cases) {
    // The rumour is written anew for each case, because filling it in replaces the ! marks and
    // leaves nothing to fill a second time.
    SetSAtt(deep->SA, std::string("RUMOR <") + c.in + ">");
    InitPlot(adv, plot, gb);
    EXPECT_EQ(SAttValue(deep->SA, "RUMOR"), c.out) << c.in;
  }
}

TEST_F(Playwright, LongRumourCutOnACharacterBoundary) {
  VrennPtr plot = NewPlot({{1, "C"}});
  plot->Stat[1] = 5;
  InsertInvCom(adv, plot);
  VrennPtr c = NPC(scene, 5, "Guide");
  // A name of two-byte characters makes the rumour overflow the line.
  std::string name;
  // 60 characters of 2 bytes make 120 bytes. Used twice, with the words between and the "RUMOR <"
  // and ">" around them, the line would come to 259 bytes.
  for (int i = 0; i < 60; ++i) name += "\xC3\xA9";
  SetSAtt(c->SA, "NAME <" + name + ">");
  SetSAtt(plot->SA, "RUMOR <!1 and !1 again>");
  InitPlot(adv, plot, gb);
  SAttPtr line = FindSAtt(plot->SA, "RUMOR");
  ASSERT_NE(line, nullptr);
  EXPECT_LE(line->Info.size(), SHORT_STRING_MAX);
  // The cut has to fall inside the value and keep the closing bracket, which marks where the value
  // ends.
  EXPECT_EQ(line->Info.back(), '>');
  std::string v = SAttValue(plot->SA, "RUMOR");
  EXPECT_FALSE(v.empty());
  EXPECT_EQ(CutShortString(v), v);
  EXPECT_FALSE(LinesStarting("WARNING: FormatRumorString()").empty());
}

TEST_F(Playwright, NilAndMarkedSlots) {
  VrennPtr plot = NewPlot({});
  EXPECT_FALSE(InsertPlot(nullptr, plot, false, gb));
  EXPECT_EQ(plot->Parent, nullptr);
  Mark_VG_DisposeVrenn(scene);  // a marked slot takes nothing
  EXPECT_FALSE(MatchPlotToAdventure(scene, plot, gb, false));
  EXPECT_EQ(plot->Parent, nullptr);
  // The scene belongs to the fixture, so its mark is taken off again before a purge could remove
  // it.
  scene->G = VG_SCENE;
  // Both refusals left the plot without a parent, so it still belongs to the test and has to be
  // freed here.
  DisposeVrenn(plot);
  EXPECT_FALSE(InsertGlobalArc(adv, nullptr, gb));
}

}  // namespace
