// Binding plot elements: the kinds, the criteria words, the relative
// criteria, prefabs and their places, and the seeded picks among all
// matches.
#include <gtest/gtest.h>

#include <set>

#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/model/kindmath.h"
#include "script/engine/zscmdutil.h"
#include "script/story/factions.h"
#include "script/story/plotsearch.h"
#include "script/story/teams.h"
#include "tests/script/story/storykit.h"

namespace {

using storykit::StoryTest;
using vrennkit::Part;

// Checks how FindElement turns the criteria of ELEMENTn into a real scene, character, faction or
// item, and how MatchPlotToAdventure does this for a whole plot. A bound element leaves its id in
// Stat[n] and its pointer in the shared Fast_Seek_Element table, which later elements use for
// criteria such as "!N 1". A test that presets an element therefore sets both and clears the table
// first. Picks among several matches are random, so tests run many seeds and either expect one
// fixed answer or collect the answers in a set.
class Elements : public StoryTest {};

TEST_F(Elements, FilterSplitsPlainAndRelativeWords) {
  struct Case {
    const char* in;
    const char* plain;
    const char* relative;
  } cases[] = {
      {"SHOP !N 1 MALE", " SHOP MALE", " !N 1"},
      {"!G HASMECHA NOPLOT", " HASMECHA NOPLOT", " !G"},
      {"!lancemate !m 4 x", " x", " !lancemate !m 4"},
      {"", "", ""},
      {"  !E", "", " !E"},
  };
  for (const Case& c : cases) {
    // The string is changed in place: relative words, with a number that follows them, go to the
    // result, and the plain words stay in d. Each word gets a leading blank, so "SHOP !N 1 MALE"
    // leaves " SHOP MALE" and returns " !N 1".
    std::string d = c.in;
    EXPECT_EQ(FilterElementDescription(d), c.relative) << c.in;
    EXPECT_EQ(d, c.plain) << c.in;
  }
}

TEST_F(Elements, KindsBindTheirIds) {
  VrennPtr town = Scene(2, "Town", 1);
  Scene(3, "Wilderness");
  VrennPtr guild = Faction(7, "Merchant Guild");
  VrennPtr smith = NPC(town, 40, "Smith");
  VrennPtr plot = NewPlot({{1, "S Town"}, {3, "F Guild"}, {4, "c smith"}});
  InsertInvCom(adv, plot);
  // The table outlives a plot, so entries from an earlier one could otherwise be taken for this
  // plot's elements.
  ClearFastSeekElements();
  // Element 1 binds the only TOWN of scale 1 (the board's scene is scale 0
  // and its TYPE reads Town Market: both towns match "S Town").
  EXPECT_EQ(SceneDesc(town), "Town SCALE1");
  plot->Stat[1] = 0;
  // The scale word leaves scene 2 as the one match, so the result doesn't hang on the random pick.
  SetSAtt(plot->SA, "ELEMENT1 <S Town SCALE1>");
  ASSERT_TRUE(FindElement(adv, plot, 1, gb, false));
  EXPECT_EQ(plot->Stat[1], 2);
  EXPECT_EQ(FastSeekElement(1), town);
  // No ELEMENT2: bound at once, nothing written.
  EXPECT_TRUE(FindElement(adv, plot, 2, gb, false));
  EXPECT_EQ(plot->Stat[2], 0);
  ASSERT_TRUE(FindElement(adv, plot, 3, gb, false));
  EXPECT_EQ(plot->Stat[3], 7);
  EXPECT_EQ(FastSeekElement(3), guild);
  // Both the kind letter and the job are matched without regard to case: "c smith" finds the Smith
  // and stores his character id, 40.
  ASSERT_TRUE(FindElement(adv, plot, 4, gb, false));
  EXPECT_EQ(plot->Stat[4], 40);
  EXPECT_EQ(FastSeekElement(4), smith);
  // Outside 1..8 nothing is read or written.
  for (int n : {0, 9, -1, 100000}) EXPECT_FALSE(FindElement(adv, plot, n, gb, false)) << n;
  EXPECT_EQ(FastSeekElement(9), nullptr);
}

TEST_F(Elements, NeighbourhoodAndAnimals) {
  VrennPtr town = Scene(2, "Town");
  VrennPtr other = Scene(3, "Town");
  // Three characters could be mistaken for a match, but just the shopkeeper of scene 2 fits both
  // the place and the word SHOP.
  NPC(other, 50, "Shopkeeper");  // another scene
  NPC(town, 51, "Animal");       // never an element
  VrennPtr shop = NPC(town, 52, "Shopkeeper");
  VrennPtr plot = NewPlot({{1, "S Town"}, {2, "C !N 1 SHOP"}});
  InsertInvCom(adv, plot);
  plot->Stat[1] = 2;  // element 1 predefined as scene 2
  ClearFastSeekElements();
  // Presetting element 1 takes both the id in Stat and the pointer here, as a normal bind would
  // leave them.
  Fast_Seek_Element[1] = town;
  for (int seed = 0; seed < 20; ++seed) {
    SeedRandomGenerator(seed);
    // The plot has to let go of its character before the next search, since a plot refuses
    // characters that a plot already holds, itself included.
    plot->Stat[2] = 0;
    ASSERT_TRUE(FindElement(adv, plot, 2, gb, false));
    EXPECT_EQ(FastSeekElement(2), shop);
  }
  // No shopkeeper left in scene 2: the element fails.
  SetSAtt(shop->SA, "JOB <Guard>");
  plot->Stat[2] = 0;
  EXPECT_FALSE(FindElement(adv, plot, 2, gb, false));
  EXPECT_EQ(plot->Stat[2], 0);
  // "!F 1": anywhere but scene 2.
  SetSAtt(plot->SA, "ELEMENT2 <C !F 1 Shopkeeper>");
  ASSERT_TRUE(FindElement(adv, plot, 2, gb, false));
  EXPECT_EQ(plot->Stat[2], 50);
  // An element number that names no element fails the test.
  SetSAtt(plot->SA, "ELEMENT2 <C !F 9 Shopkeeper>");
  // With no element 9 there is no scene to differ from, and "!F 9" must not then pass for
  // everyone.
  plot->Stat[2] = 0;
  EXPECT_FALSE(FindElement(adv, plot, 2, gb, false));
}

TEST_F(Elements, LancematesOnlyWhenAskedFor) {
  VrennPtr mate = OnBoard("Mate", NAV_LANCEMATETEAM);
  SetNAtt(mate->NA, NAG_PERSONAL, NAS_CID, 60);
  VrennPtr local = NPC(scene, 61, "Pilot");
  VrennPtr plot = NewPlot({{1, "C Pilot"}, {2, "C !LANCEMATE"}});
  InsertInvCom(adv, plot);
  // The mate gets the same job as the local pilot, so it is the lancemate rule and not the job
  // that keeps him out of element 1.
  SetSAtt(mate->SA, "JOB <Pilot>");
  for (int seed = 0; seed < 20; ++seed) {
    SeedRandomGenerator(seed);
    plot->Stat[1] = 0;
    plot->Stat[2] = 0;
    ASSERT_TRUE(FindElement(adv, plot, 1, gb, false));
    EXPECT_EQ(FastSeekElement(1), local);
    ASSERT_TRUE(FindElement(adv, plot, 2, gb, false));
    EXPECT_EQ(FastSeekElement(2), mate);
  }
}

TEST_F(Elements, PlotsRefuseHeldCharactersStoriesDoNot) {
  VrennPtr held = NPC(scene, 70, "Courier");
  VrennPtr holder = NewPlot({{1, "C Courier"}});
  // Holding id 70 is what marks the courier as taken; no search is run for this plot.
  holder->Stat[1] = 70;
  InsertInvCom(adv, holder);
  EXPECT_TRUE(kinds::ContainsNoCase(XNPCDesc(adv, held), "YESPLOT"));
  VrennPtr plot = NewPlot({{1, "C Courier"}});
  InsertInvCom(adv, plot);
  EXPECT_FALSE(FindElement(adv, plot, 1, gb, false));
  // The same words in a story bind the courier although a plot holds him.
  VrennPtr story = NewPlot({{1, "C Courier"}}, VG_STORY);
  InsertInvCom(adv, story);
  ASSERT_TRUE(FindElement(adv, story, 1, gb, false));
  EXPECT_EQ(story->Stat[1], 70);
}

TEST_F(Elements, BangGReachesTheAdventuresInventory) {
  VrennPtr fac = Faction(3, "Rebels");
  VrennPtr hidden = NPC(fac, 80, "Spy");
  VrennPtr other_plot = NewPlot({});
  InsertInvCom(adv, other_plot);
  VrennPtr kept = NPC(other_plot, 81, "Spy");
  VrennPtr plot = NewPlot({{1, "C Spy"}, {2, "C !G Spy"}});
  InsertInvCom(adv, plot);
  // Both spies sit in the adventure's inventory, one inside a faction and one inside a plot, and a
  // plain search doesn't go there.
  EXPECT_FALSE(FindElement(adv, plot, 1, gb, false));
  // Over 40 seeds both spies should turn up; a single run could show just one of them.
  std::set<VrennPtr> picked;
  for (int seed = 0; seed < 40; ++seed) {
    SeedRandomGenerator(seed);
    plot->Stat[2] = 0;
    ASSERT_TRUE(FindElement(adv, plot, 2, gb, false));
    picked.insert(FastSeekElement(2));
  }
  EXPECT_EQ(picked, (std::set<VrennPtr>{hidden, kept}));
}

TEST_F(Elements, FactionCriteria) {
  VrennPtr a = Faction(4, "Military");
  VrennPtr b = Faction(5, "Military Pirates");
  Faction(6, "Church");
  // The two scores differ in sign on purpose: 5 rates 4 at -20, but 4 rates 5 at 15. The officer
  // of faction 5 counts as an enemy, so it is the candidate's own faction whose opinion decides.
  SetNAtt(b->NA, NAG_FACTIONSCORE, 4, -20);  // the pirates hate faction 4
  SetNAtt(a->NA, NAG_FACTIONSCORE, 5, 15);
  VrennPtr c1 = NPC(scene, 90, "Officer", 4);
  VrennPtr c2 = NPC(scene, 91, "Officer", 5);
  NPC(scene, 92, "Officer", 6);
  // The number after !C and !E is an element of the plot, while the one after !M is a faction id:
  // "!M 6" finds the officer of faction 6.
  VrennPtr plot = NewPlot({{1, "F Military"}, {2, "C !C 1 Officer"}, {3, "C !E 1 Officer"}, {4, "C !M 6"}});
  InsertInvCom(adv, plot);
  ClearFastSeekElements();
  plot->Stat[1] = 4;
  Fast_Seek_Element[1] = a;
  ASSERT_TRUE(FindElement(adv, plot, 2, gb, false));
  EXPECT_EQ(FastSeekElement(2), c1);
  ASSERT_TRUE(FindElement(adv, plot, 3, gb, false));
  EXPECT_EQ(FastSeekElement(3), c2);  // faction 5 scores faction 4 below 0
  ASSERT_TRUE(FindElement(adv, plot, 4, gb, false));
  EXPECT_EQ(plot->Stat[4], 92);
  EXPECT_TRUE(PWAreAllies(adv, c1, 1));
  EXPECT_FALSE(PWAreAllies(adv, c2, 1));
  EXPECT_TRUE(PWAreEnemies(adv, c2, 1));
  // "!X 1" is "not an ally": the pirate and the churchman (once the plot
  // no longer holds them).
  for (int n = 2; n <= 4; ++n) plot->Stat[n] = 0;
  SetSAtt(plot->SA, "ELEMENT5 <C !X 1>");
  // Officer 90 belongs to faction 4, the faction of element 1, and so must be missing from the
  // set.
  std::set<int16_t> ids;
  for (int seed = 0; seed < 40; ++seed) {
    SeedRandomGenerator(seed);
    plot->Stat[5] = 0;
    ASSERT_TRUE(FindElement(adv, plot, 5, gb, false));
    ids.insert(plot->Stat[5]);
  }
  EXPECT_EQ(ids, (std::set<int16_t>{91, 92}));
}

TEST_F(Elements, UnknownKindFailsAndSaysSoInDebug) {
  VrennPtr plot = NewPlot({{1, "Qwerty thing"}});
  InsertInvCom(adv, plot);
  // The last argument turns on the messages. The result is a failure either way, and the kind is
  // reported in capitals.
  EXPECT_FALSE(FindElement(adv, plot, 1, gb, false));
  EXPECT_FALSE(Said("Unknown Element Kind"));
  EXPECT_FALSE(FindElement(adv, plot, 1, gb, true));
  EXPECT_TRUE(Said("PLOT ERROR: Unknown Element Kind \"QWERTY\""));
  EXPECT_TRUE(Said("PLOT ERROR: 1 Element Not Found!"));
}

TEST_F(Elements, PrefabPlacedOnAnAlliedTeam) {
  VrennPtr town = Scene(2, "Town");
  VrennPtr ours = Part(town, VG_TEAM, 1, 0, 0);
  VrennPtr foes = Part(town, VG_TEAM, 2, 0, 0);
  SetNAtt(foes->NA, NAG_SIDEREACTION, 1, NAV_AREENEMIES);
  (void)ours;
  VrennPtr plot = NewPlot({{1, "S Town"}, {2, "Prefab"}, {3, "Prefab"}});
  InsertInvCom(adv, plot);
  // The guide is made without an id and goes into the plot before the key, so element 2 takes him
  // and element 3 the key.
  VrennPtr guide = NPC(nullptr, 0, "Guide");
  SetSAtt(guide->SA, "PLACE <1 ally>");
  InsertInvCom(plot, guide);
  VrennPtr key = Part(nullptr, VG_SWAG, 0, 0, 0);
  SetSAtt(key->SA, "NAME <Key>");
  InsertInvCom(plot, key);
  ClearFastSeekElements();
  plot->Stat[1] = 2;
  Fast_Seek_Element[1] = town;
  ASSERT_TRUE(FindElement(adv, plot, 2, gb, false));
  EXPECT_EQ(guide->Parent, town);
  // The word Prefab alone gives no kind, so binding rewrites the plot's line with the kind letter
  // and puts the same text on the guide. He also gets a new id, the one kept in Stat[2].
  EXPECT_EQ(SAttValue(plot->SA, "ELEMENT2"), "C Prefab");
  EXPECT_EQ(SAttValue(guide->SA, "ELEMENT"), "C Prefab");
  EXPECT_NE(plot->Stat[2], 0);
  EXPECT_EQ(NAttValue(guide->NA, NAG_PERSONAL, NAS_CID), plot->Stat[2]);
  // "1 ally" names the scene, not team 1: the guide joins a further team in the town that is
  // allied with team 1.
  int32_t team = NAttValue(guide->NA, NAG_LOCATION, NAS_TEAM);
  VrennPtr t = LocateTeam(town, team);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(team, 1);
  EXPECT_NE(team, 2);
  EXPECT_TRUE(AreAllies(town, team, 1));
  // The item without PLACE stays in the plot, as an item element.
  ASSERT_TRUE(FindElement(adv, plot, 3, gb, false));
  EXPECT_EQ(key->Parent, plot);
  EXPECT_EQ(SAttValue(plot->SA, "ELEMENT3"), "I Prefab");
  EXPECT_EQ(NAttValue(key->NA, NAG_NARRATIVE, NAS_NID), plot->Stat[3]);
  // No prefab left.
  SetSAtt(plot->SA, "ELEMENT4 <Prefab>");
  // The key still lies in the plot, but it already serves element 3 and isn't offered twice.
  EXPECT_FALSE(FindElement(adv, plot, 4, gb, false));
}

TEST_F(Elements, PrefabPlacedByNoEarlierElementStaysInThePlot) {
  // Element 3 can be placed only by an element before it. 0 and -2 are no element numbers, 3 is
  // the prefab itself, 7 comes later and x is no number; in each case the prefab is still bound
  // but not moved.
  for (const char* place : {"0 ally", "-2", "3 enemy", "7", "x"}) {
    VrennPtr plot = NewPlot({{1, "S Town"}, {3, "Prefab"}});
    InsertInvCom(adv, plot);
    VrennPtr guide = NPC(nullptr, 0, "Guide");
    SetSAtt(guide->SA, std::string("PLACE <") + place + ">");
    InsertInvCom(plot, guide);
    ASSERT_TRUE(FindElement(adv, plot, 3, gb, false)) << place;
    EXPECT_EQ(guide->Parent, plot) << place;
    EXPECT_TRUE(IsFoundAlongTrack(plot->InvCom, guide)) << place;
    // The plot is taken out before the next round, so that each place is tried on its own.
    RemoveVrenn(adv->InvCom, plot);
  }
  EXPECT_FALSE(LinesStarting("WARNING: DeploySceneElement()").empty());
}

TEST_F(Elements, PrefabWhosePlaceIsGoneIsFreed) {
  VrennPtr plot = NewPlot({{1, "C Nobody"}, {2, "Prefab"}});
  InsertInvCom(adv, plot);
  plot->Stat[1] = 999;  // no such character
  VrennPtr guide = NPC(nullptr, 0, "Guide");
  SetSAtt(guide->SA, "PLACE <1>");
  InsertInvCom(plot, guide);
  // Here the place names an earlier element, but its id leads to nobody. The guide is then removed
  // from the plot and freed, so the guide pointer must not be used after this call.
  EXPECT_EQ(DeploySceneElement(gb, adv, plot, 2), nullptr);
  EXPECT_EQ(plot->InvCom, nullptr);
}

// Over many seeds every bound element fits its criteria, and a plot never
// binds one character to two of its elements.
TEST_F(Elements, SeededPicksFitAndAreDistinct) {
  for (int16_t s = 2; s <= 5; ++s) {
    // Scenes 2 and 4 are towns, 3 and 5 wilderness. Each gets two guards and two traders with ids
    // such as 20 to 23, so !N and !F both have something to choose from.
    VrennPtr sc = Scene(s, s % 2 == 0 ? "Town" : "Wilderness");
    for (int i = 0; i < 4; ++i) NPC(sc, s * 10 + i, i % 2 == 0 ? "Guard" : "Trader", i % 3);
  }
  Faction(1, "Military");
  Faction(2, "Merchant");
  const int kSeeds = 1000;
  std::vector<int16_t> first;
  for (int seed = 0; seed < kSeeds; ++seed) {
    VrennPtr plot = NewPlot({{1, "S Town"}, {2, "C !N 1 Guard"}, {3, "C Guard"}, {4, "C !F 1"}, {5, "F"}});
    SeedRandomGenerator(static_cast<uint32_t>(seed));
    // The plot is not linked by the test; the match puts it into the adventure's inventory, from
    // where it is taken out below.
    bool ok = MatchPlotToAdventure(adv, plot, nullptr, false);
    // A failure is allowed: element 1 may pick the board's own scene, which also reads as a town
    // but is given no guards here. The plot is then marked for disposal and has to be purged
    // before the next seed.
    if (!ok) {
      EXPECT_EQ(plot->G, VG_DISPOSEVRENN);
      Purge_VG_DisposeVrenn(adv->InvCom);
      continue;
    }
    VrennPtr e1 = SeekPlotElement(adv, plot, 1, nullptr);
    ASSERT_NE(e1, nullptr);
    EXPECT_TRUE(PartMatchesCriteria(SceneDesc(e1), "TOWN"));
    std::set<int16_t> chars;
    for (int n = 2; n <= 4; ++n) {
      VrennPtr c = SeekPlotElement(adv, plot, n, nullptr);
      ASSERT_NE(c, nullptr) << n;
      EXPECT_EQ(c->G, VG_CHARACTER);
      EXPECT_TRUE(chars.insert(plot->Stat[n]).second) << "seed " << seed << " binds " << plot->Stat[n] << " twice";
    }
    // Elements 2 and 4 pull apart: "!N 1" keeps the guard in the scene of element 1, and "!F 1"
    // keeps the other character out of it.
    EXPECT_EQ(FindVrennScene(SeekPlotElement(adv, plot, 2, nullptr), nullptr), e1->S);
    EXPECT_NE(FindVrennScene(SeekPlotElement(adv, plot, 4, nullptr), nullptr), e1->S);
    EXPECT_TRUE(kinds::ContainsNoCase(SAttValue(SeekPlotElement(adv, plot, 2, nullptr)->SA, "JOB"), "GUARD"));
    EXPECT_TRUE(kinds::ContainsNoCase(SAttValue(SeekPlotElement(adv, plot, 3, nullptr)->SA, "JOB"), "GUARD"));
    EXPECT_EQ(SeekPlotElement(adv, plot, 5, nullptr)->G, VG_FACTION);
    // Fifteen ids are kept, five for each of the first three seeds.
    if (seed < 3) {
      for (int n = 1; n <= 5; ++n) first.push_back(plot->Stat[n]);
    }
    // Without this the plot would go on holding its characters, and later seeds would run out of
    // free guards.
    RemoveVrenn(adv->InvCom, plot);
  }
  // The same seed binds the same elements.
  for (int seed = 0; seed < 3; ++seed) {
    VrennPtr plot = NewPlot({{1, "S Town"}, {2, "C !N 1 Guard"}, {3, "C Guard"}, {4, "C !F 1"}, {5, "F"}});
    SeedRandomGenerator(static_cast<uint32_t>(seed));
    ASSERT_TRUE(MatchPlotToAdventure(adv, plot, nullptr, false));
    // Seed 2, element 3 reads entry 2 * 5 + 3 - 1 = 12. The sum holds because seeds 0 to 2 must
    // all succeed; one failure would shift the entries after it.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(plot->Stat[n], first[static_cast<std::size_t>(seed * 5 + n - 1)]);
    RemoveVrenn(adv->InvCom, plot);
  }
}

TEST_F(Elements, SafeHomeSearch) {
  Scene(2, "Town");
  Scene(3, "Town");
  VrennPtr s4 = Scene(4, "Wilderness");
  SetNAtt(s4->NA, NAG_PERSONAL, NAS_FACTIONID, 5);
  VrennPtr s5 = Scene(5, "Town");
  SetNAtt(s5->NA, NAG_PERSONAL, NAS_FACTIONID, 5);
  // Scene 4 belongs to faction 5 but is no town, and 2 and 3 are towns of no faction, which leaves
  // scene 5.
  EXPECT_EQ(SearchForScene(adv, nullptr, gb, "Town !M 5"), s5);
  EXPECT_EQ(SearchForScene(adv, nullptr, gb, "Town !M 9"), nullptr);
  // Faction 0 matches scenes that belong to no faction, so scene 5 drops out and 2, 3 and the
  // board's scene are counted.
  EXPECT_EQ(NumFreeScene(adv, nullptr, gb, "Town !M 0"), 3);  // the board's scene is a town too
}

}  // namespace
