// The shipped campaign as the game reads it: the adventure's scenes,
// factions and people, every job and story binding into it, the story set
// going by the adventure's own start, and every gate leading where it says.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "platform/files.h"
#include "rules/locale.h"
#include "rules/qmparser.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zstriggers.h"
#include "script/story/playwright.h"
#include "tests/support/gamefixture.h"
#include "world/mapgen/randmaps.h"

namespace {

constexpr const char* kAdventure = "Series\\ADV_QuellmarkReach.txt";

void Collect(VrennPtr list, int g, std::vector<VrennPtr>& out) {
  for (VrennPtr v = list; v != nullptr; v = v->Next) {
    if (v->G == g) out.push_back(v);
    Collect(v->SubCom, g, out);
    Collect(v->InvCom, g, out);
  }
}

std::vector<VrennPtr> All(VrennPtr root, int g) {
  std::vector<VrennPtr> out;
  if (root != nullptr) {
    if (root->G == g) out.push_back(root);
    Collect(root->SubCom, g, out);
    Collect(root->InvCom, g, out);
  }
  return out;
}

VrennPtr SceneOf(VrennPtr adv, int s) {
  for (VrennPtr v = adv->SubCom; v != nullptr; v = v->Next)
    if (v->G == VG_SCENE && v->S == s) return v;
  return nullptr;
}

class ShippedAdventure : public gamefixture::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    adv = ReadVrennFile(kAdventure);
    ASSERT_NE(adv, nullptr);
    ASSERT_EQ(adv->G, VG_ADVENTURE);
  }
  void TearDown() override {
    Dispose_Script_DynamicEncounter();
    if (board != nullptr) {
      board->Scene = nullptr;  // the scene belongs to the adventure
      DisposeMap(board);
    }
    DisposeVrenn(adv);
    GameTest::TearDown();
  }
  // A board on scene S of the adventure, with its map made.
  GameBoardPtr Board(int s) {
    if (board != nullptr) {
      board->Scene = nullptr;
      DisposeMap(board);
    }
    board = RandomMap(SceneOf(adv, s));
    Watch(board);
    return board;
  }
  VrennPtr adv = nullptr;
  GameBoardPtr board = nullptr;
};

TEST_F(ShippedAdventure, ScenesFactionsAndPeople) {
  ASSERT_NE(adv->SubCom, nullptr);
  EXPECT_EQ(adv->SubCom->G, VG_SCENE);
  EXPECT_EQ(adv->SubCom->S, 1) << "the campaign begins in Harrowgate";
  std::set<int> scenes;
  for (VrennPtr s : All(adv, VG_SCENE)) scenes.insert(s->S);
  EXPECT_EQ(scenes, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  int towns = 0;
  for (VrennPtr s : All(adv, VG_SCENE))
    if (SAttValue(s->SA, "TYPE").find("TOWN") != std::string::npos) ++towns;
  EXPECT_EQ(towns, 2);

  std::vector<VrennPtr> factions = All(adv, VG_FACTION);
  ASSERT_EQ(factions.size(), 3u);
  for (VrennPtr f : factions) EXPECT_FALSE(SAttValue(f->SA, "FacRank_8").empty()) << VrennName(f);

  int people = 0, joiners = 0, shops = 0, schools = 0;
  for (VrennPtr c : All(adv, VG_CHARACTER)) {
    int32_t cid = NAttValue(c->NA, NAG_PERSONAL, NAS_CID);
    if (cid == 0) continue;
    ++people;
    VrennPtr persona = nullptr;
    for (VrennPtr p : All(adv, VG_PERSONA))
      if (p->S == cid) persona = p;
    ASSERT_NE(persona, nullptr) << VrennName(c) << " has no persona";
    EXPECT_FALSE(SAttValue(persona->SA, "GREETING").empty()) << VrennName(c);
    for (SAttPtr a = persona->SA; a != nullptr; a = a->Next) {
      if (a->Info.find("SHOP ") != std::string::npos) ++shops;
      if (a->Info.find("SCHOOL ") != std::string::npos) ++schools;
      if (a->Info.find("GSETNATT 10 0 1") != std::string::npos) ++joiners;
    }
  }
  EXPECT_GE(people, 20);
  EXPECT_GE(shops, 6) << "general goods, frame works and clinics in both towns";
  EXPECT_GE(schools, 2);
  EXPECT_GE(joiners, 3) << "pilots who may join the lance";
}

// Every job binds into a fresh copy of the adventure: its characters,
// scenes and prefabs are found, and a prefab with a place is put there.
TEST_F(ShippedAdventure, EveryJobBinds) {
  std::vector<std::string> files = plat::ListFiles("Series\\PLOT_*.txt");
  ASSERT_GE(files.size(), 12u);
  for (uint32_t seed : {1u, 7u, 42u}) {
    for (const std::string& f : files) {
      SeedRandomGenerator(seed);
      VrennPtr fresh = ReadVrennFile(kAdventure);
      ASSERT_NE(fresh, nullptr);
      VrennPtr plot = ReadVrennFile("Series\\" + f);
      ASSERT_NE(plot, nullptr) << f;
      ASSERT_EQ(plot->G, VG_PLOT) << f;
      EXPECT_TRUE(InsertPlot(fresh, plot, false, nullptr)) << f << " with seed " << seed;
      EXPECT_EQ(plot->G, VG_PLOT) << f;
      for (int n = 1; n <= 8; ++n) {
        std::string e = SAttValue(plot->SA, "ELEMENT" + std::to_string(n));
        if (!e.empty()) {
          EXPECT_NE(plot->Stat[n], 0) << f << " element " << n;
        }
      }
      DisposeVrenn(fresh);
    }
  }
}

// Both stories bind, and their arcs go into them one after the other (an
// arc ends before the next comes, as its last script does in play).
TEST_F(ShippedAdventure, StoriesAndTheirArcs) {
  std::vector<std::string> files = plat::ListFiles("Series\\STORY_*.txt");
  ASSERT_GE(files.size(), 2u);
  for (const std::string& f : files) {
    VrennPtr fresh = ReadVrennFile(kAdventure);
    VrennPtr story = ReadVrennFile("Series\\" + f);
    ASSERT_NE(story, nullptr) << f;
    ASSERT_EQ(story->G, VG_STORY) << f;
    ASSERT_TRUE(InsertStory(fresh, story, nullptr)) << f;
    for (const char* arc_label : {"Arc1", "Arc2"}) {
      std::string arc_file = SAttValue(story->SA, arc_label);
      ASSERT_FALSE(arc_file.empty()) << f;
      VrennPtr arc = ReadVrennFile("Series\\" + arc_file);
      ASSERT_NE(arc, nullptr) << arc_file;
      EXPECT_TRUE(InsertStoryArc(story, arc, nullptr)) << arc_file;
      arc->G = VG_ABSOLUTELYNOTHING;
    }
    DisposeVrenn(fresh);
  }
}

// The adventure's own start sets the main story going; the story's start
// then brings in its first arc.
TEST_F(ShippedAdventure, TheStartSetsTheStoryGoing) {
  GameBoardPtr GB = Board(1);
  SetTrigger(GB, "Start");
  ASSERT_TRUE(Play([&] { HandleTriggers(GB); }));
  VrennPtr story = nullptr;
  for (VrennPtr v = adv->InvCom; v != nullptr; v = v->Next)
    if (v->G == VG_STORY && VrennName(v) == "The Ashen Claim") story = v;
  ASSERT_NE(story, nullptr);
  EXPECT_TRUE(DialogSaid("two towns, one road"));
  SetTrigger(GB, "Start");
  ASSERT_TRUE(Play([&] { HandleTriggers(GB); }));
  bool scouts = false;
  for (VrennPtr v = story->InvCom; v != nullptr; v = v->Next)
    if (v->G == VG_PLOT && VrennName(v) == "Claim Scouts") scouts = true;
  EXPECT_TRUE(scouts);
  EXPECT_TRUE(DialogSaid("wants a pilot for a scouting run"));
}

// Each gate of each scene, once the scene's map is made, ends the scene
// towards the scene it names, and that scene has a gate back.
TEST_F(ShippedAdventure, GatesLeadWhereTheySay) {
  std::set<std::pair<int, int>> links;
  for (int s = 1; s <= 8; ++s) {
    GameBoardPtr GB = Board(s);
    int gates = 0;
    for (VrennPtr m = SceneOf(adv, s)->InvCom; m != nullptr; m = m->Next) {
      if (m->G != VG_METATERRAIN || m->Stat[STAT_DESTINATION] == 0) continue;
      ++gates;
      GB->QuitTheGame = false;
      GB->ReturnCode = 0;
      std::string use = "USE";
      ASSERT_TRUE(Play([&] { EXPECT_TRUE(TriggerVrennScript(GB, m, use)) << VrennName(m); }));
      EXPECT_TRUE(GB->QuitTheGame) << VrennName(m);
      EXPECT_EQ(GB->ReturnCode, m->Stat[STAT_DESTINATION]) << VrennName(m);
      links.insert({s, GB->ReturnCode});
    }
    EXPECT_GE(gates, 1) << "scene " << s;
  }
  for (const auto& [from, to] : links) EXPECT_TRUE(links.count({to, from})) << from << " -> " << to;
}

// A door opens and shuts; a locked one says so and stays shut.
TEST_F(ShippedAdventure, Doors) {
  VrennPtr door = NewVrenn(nullptr);
  door->G = VG_METATERRAIN;
  door->S = GS_METADOOR;
  InitVrenn(door);
  ASSERT_EQ(door->Stat[STAT_PASS], -100);
  std::string use = "USE";
  ASSERT_TRUE(Play([&] { TriggerVrennScript(gb, door, use); }));
  EXPECT_EQ(door->Stat[STAT_PASS], 0);
  EXPECT_TRUE(DialogSaid("swings open"));
  ASSERT_TRUE(Play([&] { TriggerVrennScript(gb, door, use); }));
  EXPECT_EQ(door->Stat[STAT_PASS], -100);
  door->Stat[STAT_LOCK] = 5;
  ASSERT_TRUE(Play([&] { TriggerVrennScript(gb, door, use); }));
  EXPECT_EQ(door->Stat[STAT_PASS], -100);
  EXPECT_TRUE(DialogSaid("locked"));
  DisposeVrenn(door);
}

}  // namespace

namespace {

// Return code 0 ends the campaign, so no scene of the Reach may end with
// it by accident: walking into the map edge goes nowhere, and a player
// beaten with nobody of the side left standing is carried to a town.
TEST_F(ShippedAdventure, NoSceneEndsTheCampaignByAccident) {
  VrennPtr pc = NewVrenn(nullptr);
  pc->G = VG_CHARACTER;
  InitVrenn(pc);
  for (int s = 1; s <= 8; ++s) {
    GameBoardPtr GB = Board(s);
    VrennPtr scene = SceneOf(adv, s);
    for (auto [x, y] : {std::pair{0, 10}, {51, 10}, {10, 0}, {10, 51}})
      EXPECT_TRUE(IsBlocked(pc, GB, x, y)) << VrennName(scene) << " lets the player off at " << x << "," << y;
    GB->QuitTheGame = false;
    GB->ReturnCode = 0;
    std::string nu1 = "NU1";
    ASSERT_TRUE(Play([&] { TriggerVrennScript(GB, scene, nu1); }));
    EXPECT_TRUE(GB->QuitTheGame) << VrennName(scene);
    EXPECT_TRUE(GB->ReturnCode == 1 || GB->ReturnCode == 2) << VrennName(scene) << " -> " << GB->ReturnCode;
  }
  DisposeVrenn(pc);
}

}  // namespace
