// A soak of the shipped campaign's own scripts: for many seeds, a fresh
// adventure is played scene by scene through six game hours of the
// clock's triggers (the start, every five minutes, every half hour, every
// hour and the end), with the jobs and stories the adventure loads on the
// way and the ambushes the wilds set up. No script may report an error or
// a word it does not know, and nothing may stop or hang.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "rules/locale.h"
#include "rules/qmparser.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zstriggers.h"
#include "tests/support/gamefixture.h"
#include "world/mapgen/randmaps.h"

namespace {

std::vector<std::string>* g_said = nullptr;
void Hear(const std::string& line) {
  if (g_said != nullptr) g_said->push_back(line);
}

VrennPtr SceneOf(VrennPtr adv, int s) {
  for (VrennPtr v = adv->SubCom; v != nullptr; v = v->Next)
    if (v->G == VG_SCENE && v->S == s) return v;
  return nullptr;
}

class ContentSoak : public gamefixture::GameTest {};

TEST_F(ContentSoak, SixHoursInEveryScene) {
  std::vector<std::string> said;
  g_said = &said;
  ZSSayListener old = SetZSSayListener(&Hear);
  int plots = 0, encounters = 0;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    SeedRandomGenerator(seed);
    VrennPtr adv = ReadVrennFile("Series\\ADV_QuellmarkReach.txt");
    ASSERT_NE(adv, nullptr);
    for (int s = 1; s <= 8; ++s) {
      GameBoardPtr GB = RandomMap(SceneOf(adv, s));
      ASSERT_NE(GB, nullptr);
      SetTrigger(GB, "Start");
      for (int tick = 1; tick <= 72; ++tick) {
        ASSERT_TRUE(Play([&] { HandleTriggers(GB); })) << "seed " << seed << " scene " << s;
        if (SCRIPT_DynamicEncounter != nullptr) {
          ++encounters;
          Dispose_Script_DynamicEncounter();
        }
        GB->QuitTheGame = false;
        GB->ComTime += 300;
        SetTrigger(GB, "5MIN");
        if (tick % 6 == 0) SetTrigger(GB, "HALFHOUR");
        if (tick % 12 == 0) SetTrigger(GB, "HOUR");
      }
      SetTrigger(GB, "END");
      ASSERT_TRUE(Play([&] { HandleTriggers(GB); }));
      Dispose_Script_DynamicEncounter();
      GB->Scene = nullptr;  // the scene belongs to the adventure
      DisposeMap(GB);
    }
    for (VrennPtr v = adv->InvCom; v != nullptr; v = v->Next)
      if (v->G == VG_PLOT) ++plots;
    DisposeVrenn(adv);
  }
  SetZSSayListener(old);
  g_said = nullptr;
  int bad = 0;
  for (const std::string& l : said) {
    if (l.rfind("ERROR", 0) == 0 || l.rfind("WARNING", 0) == 0) {
      if (++bad <= 10) ADD_FAILURE() << l;
    }
  }
  EXPECT_EQ(bad, 0);
  EXPECT_GT(plots, 100) << "the adventure loads jobs as it goes";
  EXPECT_GT(encounters, 50) << "the wilds set up ambushes";
}

}  // namespace
