// Grab words and the locators behind them.
#include <gtest/gtest.h>

#include "core/base/texutil.h"
#include "tests/script/scriptkit.h"

namespace {

using scriptkit::ScriptTest;
using vrennkit::Part;

// Attempt_Vrenn_Grab gets a word and the script text after it, takes the word's arguments off that
// text and puts what it found into Grabbed_Vrenn. Its result tells whether the word was handled as
// a grab, not whether anything was found. The other tests call the locators directly, which search
// the board, the source's tree or the running conversation in a fixed order of preference. Grabs,
// conversation and plot masters are globals, so tests set them before each check.
class Grab : public ScriptTest {};

TEST_F(Grab, WordsAndTheirArguments) {
  VrennPtr pc = OnBoard("Hero", NAV_DEFPLAYERTEAM);
  VrennPtr npc = OnBoard("Ama", 2, 7, 7);
  SetNAtt(npc->NA, NAG_PERSONAL, NAS_CID, 40);
  SetNAtt(npc->NA, NAG_EPISODEDATA, NAS_UID, 9);
  VrennPtr item = Part(scene, VG_SWAG, 0, 0, 0);
  SetNAtt(item->NA, NAG_NARRATIVE, NAS_NID, 70000);
  VrennPtr fac = Part(nullptr, VG_FACTION, 3, 0, 0);
  InsertInvCom(adv, fac);
  VrennPtr team = Part(scene, VG_TEAM, 2, 0, 0);
  VrennPtr src = Part(nullptr, VG_PROP, 0, 0, 0);
  struct Case {
    const char* script;
    VrennPtr grabbed;
    const char* rest;
  } cases[] = {
      {"GRABSOURCE x", src, " x"},
      {"GRABADVENTURE", adv, ""},
      {"GRABCURRENTSCENE", scene, ""},
      {"GRABFACTION 3 x", fac, " x"},
      {"GRABFACTION 65539", nullptr, ""},  // beyond 16 bits: never cut to faction 3
      {"GRABSCENE 1", scene, ""},
      {"GRABNPC 40", npc, ""},
      {"GRABNPC 0", nullptr, ""},
      {"GRABLOCAL 9", npc, ""},
      {"GRABLOCAL 65545", nullptr, ""},
      {"GRABTEAM 2", team, ""},
      {"GRABITEM 70000", item, ""},  // narrative ids are 32-bit
      {"GRABITEM 0", nullptr, ""},
      {"GRABPC", pc, ""},
      {"GRABPCPILOT", pc, ""},
      {"GRABCHATNPC", nullptr, ""},
      {"GRABDYNAMIC", nullptr, ""},
  };
  for (const Case& c : cases) {
    std::string e = c.script;
    std::string w = ExtractWord(e);
    // Starts from a grab that is not null, so the cases expecting nullptr prove that a search
    // without a result drops the old grab.
    Grabbed_Vrenn = src;
    EXPECT_TRUE(Attempt_Vrenn_Grab(w, e, gb, src)) << c.script;
    EXPECT_EQ(Grabbed_Vrenn.get(), c.grabbed) << c.script;
    // Only the word's own arguments are used up: "GRABFACTION 3 x" leaves " x", and a number that
    // finds nothing is still consumed.
    EXPECT_EQ(e, c.rest) << c.script;
  }
  EXPECT_TRUE(Said().empty());
  // Words that need a board or a source are no grab without them.
  for (const char* w : {"GRABCURRENTSCENE", "GRABSCENE", "GRABPC", "GRABPCPILOT"}) {
    std::string e = " 1";
    Grabbed_Vrenn = src;
    EXPECT_FALSE(Attempt_Vrenn_Grab(w, e, nullptr, src)) << w;
    // A refused word must leave text and grab untouched, since the interpreter goes on to treat it
    // as unknown.
    EXPECT_EQ(e, " 1") << w;
    EXPECT_EQ(Grabbed_Vrenn.get(), src) << w;
  }
  for (const char* w : {"GRABPLOT", "GRABSTORY"}) {
    std::string e;
    EXPECT_FALSE(Attempt_Vrenn_Grab(w, e, gb, nullptr)) << w;
  }
  std::string e;
  EXPECT_FALSE(Attempt_Vrenn_Grab("GRABNOTHING", e, gb, src));
  // Without a board the word is unknown to the interpreter.
  Run("GRABPC");
  InvokeEvent("GRABPC", nullptr, src, e);
  EXPECT_EQ(Said().front(), "ERROR: Unknown ZSL command. In \"" + VrennName(src) + "\", ZSL:\"GRABPC\", ");
  // A marked vrenn is grabbed with a report.
  ClearSaid();
  src->G = VG_DISPOSEVRENN;
  e = "";
  EXPECT_TRUE(Attempt_Vrenn_Grab("GRABSOURCE", e, gb, src));
  EXPECT_EQ(Grabbed_Vrenn.get(), src);
  ASSERT_EQ(Said().size(), 4u);
  EXPECT_EQ(Said()[0], "ERROR: Attempt_Vrenn_Grab(): Grabbed_Vrenn is VG_DisposeVrenn.");
  src->G = VG_PROP;
  // The global lets go of src before it is freed.
  Grabbed_Vrenn = nullptr;
  DisposeVrenn(src);
}

TEST_F(Grab, LocatePC) {
  VrennPtr ally = OnBoard("Ally", NAV_LANCEMATETEAM);
  VrennPtr off = OnBoard("Off map", NAV_DEFPLAYERTEAM, 0);
  // The lancemate is on the map and comes first, yet the player's own team is preferred.
  EXPECT_EQ(VG_LocatePC(gb), off);  // piloted, though not on the map
  VrennPtr on = OnBoard("On map", NAV_DEFPLAYERTEAM);
  EXPECT_EQ(VG_LocatePC(gb), on);
  // During a conversation its PC counts first.
  RPGMenu menu;
  IntMenu = &menu;
  I_PC = ally;
  EXPECT_EQ(VG_LocatePC(gb), ally);
  std::string e;
  Attempt_Vrenn_Grab("GRABPC", e, gb, nullptr);
  EXPECT_EQ(Grabbed_Vrenn.get(), ally);
  // I_PC still holds the ally here, so the next check shows that IntMenu alone decides whether a
  // conversation counts. The pointer must also be cleared before menu goes out of scope.
  IntMenu = nullptr;
  EXPECT_EQ(VG_LocatePC(gb), on);
  EXPECT_EQ(VG_LocatePC(nullptr), nullptr);
}

TEST_F(Grab, LocateNPCPrefersTheBoard) {
  VrennPtr in_tree = Part(scene, VG_CHARACTER, 0, 0, 0);
  SetNAtt(in_tree->NA, NAG_PERSONAL, NAS_CID, 5);
  EXPECT_EQ(VG_LocateNPC(5, gb, nullptr), in_tree);
  VrennPtr on_board = OnBoard("Five", 2);
  SetNAtt(on_board->NA, NAG_PERSONAL, NAS_CID, 5);
  // Both characters now carry id 5; the one in the scene's tree was found above only while the
  // board had none.
  EXPECT_EQ(VG_LocateNPC(5, gb, nullptr), on_board);
  EXPECT_EQ(VG_LocateNPC(5, nullptr, scene), in_tree);  // through the source's tree
  EXPECT_EQ(VG_LocateNPC(0, gb, nullptr), nullptr);
}

TEST_F(Grab, LocateFactionPrefersTheBoardsScene) {
  VrennPtr fac = Part(nullptr, VG_FACTION, 3, 0, 0);
  InsertInvCom(adv, fac);
  VrennPtr other_adv = Part(nullptr, VG_ADVENTURE, 0, 0, 0);
  VrennPtr other_scene = Part(other_adv, VG_SCENE, 1, 0, 0);
  VrennPtr other_fac = Part(nullptr, VG_FACTION, 3, 0, 0);
  InsertInvCom(other_adv, other_fac);
  // The source lies in the other adventure, which has its own faction 3, but with a board given
  // the board's scene decides. Without a board the search starts from the source.
  EXPECT_EQ(VG_LocateFaction(3, gb, other_scene), fac);
  EXPECT_EQ(VG_LocateFaction(3, nullptr, other_scene), other_fac);
  EXPECT_EQ(VG_LocateFaction(3, nullptr, nullptr), nullptr);
  // This second adventure is not part of the fixture's tree, so the test frees it, along with the
  // scene and faction inside.
  DisposeVrenn(other_adv);
}

TEST_F(Grab, PlotAndStoryMasters) {
  VrennPtr story = Part(nullptr, VG_STORY, 0, 0, 0);
  InsertInvCom(adv, story);
  VrennPtr plot = Part(nullptr, VG_PLOT, 0, 0, 0);
  InsertInvCom(story, plot);
  VrennPtr persona = Part(plot, VG_PERSONA, 1, 0, 0);
  EXPECT_EQ(PlotMaster(persona), plot);
  EXPECT_EQ(StoryMaster(persona), story);
  EXPECT_EQ(PlotMaster(plot), plot);
  EXPECT_EQ(PlotMaster(scene), nullptr);
  // The plot has just been advanced: its own script still runs.
  plot->G = VG_ABSOLUTELYNOTHING;
  // A second plot, so that an answer taken from Current_PlotMaster can be told from one found in
  // the tree.
  VrennPtr other = Part(nullptr, VG_PLOT, 0, 0, 0);
  Current_PlotMaster = other;
  EXPECT_EQ(PlotMaster(persona), plot);
  // Asked about itself, the advanced plot no longer counts as a plot and the current master is
  // returned, while its persona still leads to it.
  EXPECT_EQ(PlotMaster(plot), other);
  Current_PlotMaster = nullptr;
  DisposeVrenn(other);
}

}  // namespace
