// Enemy forces: the mecha list over the shipped designs, buying mecha with
// pilots for a budget, forces put on the board or into a scene, and foot
// soldiers; missing and stray files end quietly with a log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "rules/qmparser.h"
#include "core/model/vrennutil.h"
#include "platform/files.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "tests/world/forces/forces_support.h"
#include "tests/world/mapgen/mapgen_support.h"
#include "world/forces/wmonster.h"
#include "world/mapgen/randmaps.h"

using namespace forces_test;

namespace {

struct Line {
  int32_t value;
  int32_t index;
  std::string file;
};

Line Parse(const std::string& text) {
  Line l{};
  std::string rest = text;
  l.value = ExtractValue(rest);
  l.index = ExtractValue(rest);
  l.file = RetrieveAString(text);
  return l;
}

std::vector<Line> Lines(SAttPtr list) {
  std::vector<Line> out;
  for (SAttPtr s = list; s != nullptr; s = s->Next) out.push_back(Parse(s->Info));
  return out;
}

// The values of every mecha design shipped, read file by file.
std::vector<int32_t> ShippedMechaValues() {
  std::vector<int32_t> out;
  for (const std::string& f : plat::ListFiles("Design\\*.txt")) {
    VrennPtr forest = ReadVrennFile("Design\\" + f);
    for (VrennPtr v = forest; v != nullptr; v = v->Next)
      if (v->G == VG_MECHA) out.push_back(VrennValue(v));
    DisposeVrenn(forest);
  }
  std::sort(out.begin(), out.end());
  return out;
}

int32_t MechaSkill(VrennPtr mek) { return NAttValue(LocatePilot(mek)->NA, NAG_SKILL, 1); }

class Forces : public ForcesTest {
protected:
  std::string Cheapest() {
    SAttPtr list = GenerateMechaList(0);
    std::string line = list != nullptr ? list->Info : "";
    DisposeSAtt(list);
    return line;
  }
};

TEST_F(Forces, MechaListHoldsEveryDesignWithinTheBudget) {
  std::vector<int32_t> values = ShippedMechaValues();
  ASSERT_GE(values.size(), 5u);
  SAttPtr list = GenerateMechaList(INT32_MAX);
  std::vector<Line> lines = Lines(list);
  ASSERT_EQ(lines.size(), values.size());
  std::vector<int32_t> listed;
  for (const Line& l : lines) {
    listed.push_back(l.value);
    VrennPtr mek = ObtainMekFromFile(std::to_string(l.value) + " " + std::to_string(l.index) + " <" + l.file + ">");
    ASSERT_NE(mek, nullptr) << l.file << " " << l.index;
    EXPECT_EQ(mek->G, VG_MECHA);
    EXPECT_EQ(VrennValue(mek), l.value);
    EXPECT_EQ(mek->Next, nullptr);
    EXPECT_EQ(mek->Parent, nullptr);
    DisposeVrenn(mek);
  }
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, values);
  DisposeSAtt(list);

  // Within a budget, only what it pays for.
  const int32_t mid = values[values.size() / 2];
  list = GenerateMechaList(mid);
  for (const Line& l : Lines(list)) EXPECT_LE(l.value, mid);
  EXPECT_EQ(static_cast<std::size_t>(NumSAtts(list)),
            static_cast<std::size_t>(std::count_if(values.begin(), values.end(), [&](int32_t v) { return v <= mid; })));
  DisposeSAtt(list);
}

TEST_F(Forces, BudgetBelowEveryDesignListsTheCheapestAlone) {
  const int32_t cheapest = ShippedMechaValues().front();
  for (int32_t budget : {INT32_MIN, -5, 0, 1, cheapest - 1}) {
    SAttPtr list = GenerateMechaList(budget);
    ASSERT_EQ(NumSAtts(list), 1) << budget;
    EXPECT_EQ(Parse(list->Info).value, cheapest);
    DisposeSAtt(list);
  }
}

TEST_F(Forces, NoMechaDesignGivesAnEmptyList) {
  for (const std::string& f : plat::ListFiles("Design\\*.txt"))
    if (f != "PC_Equipment.txt") std::filesystem::remove(DataFile("Design/" + f));
  EXPECT_EQ(GenerateMechaList(1000000), nullptr);
  EXPECT_EQ(TakeLogLines("NOTICE: GenerateMechaList"), 1);
  // Nothing to buy: the scene stays empty.
  VrennPtr s = mapgen_test::NewScene(0);
  s->V = 2;
  StockSceneWithEnemies(s, 1000000, 2);
  EXPECT_EQ(s->InvCom, nullptr);
  DisposeVrenn(s);
}

TEST_F(Forces, MissingOrStrayDesignFilesGiveNothing) {
  const char* bad[] = {
      "1000 1 <Missing.txt>",         // no such file
      "1000 1 <..\\zorva.cfg>",       // outside the design directory
      "1000 1 <../zorva.cfg>",        //
      "1000 1 <>",                    // no name at all
      "1000 99 <Battroids.txt>",      // no such design in the file
      "1000 0 <Battroids.txt>",       //
      "",                             //
  };
  for (const char* line : bad) {
    EXPECT_EQ(ObtainMekFromFile(line), nullptr) << line;
    EXPECT_EQ(TakeLogLines("ERROR: ObtainMekFromFile"), 1) << line;
  }
  // Forces bought from such lines alone: none, and each line tried once.
  SAttPtr list = nullptr;
  for (const char* line : bad) StoreSAtt(list, line);
  EXPECT_EQ(PurchaseForces(list, 1000000), nullptr);
  EXPECT_EQ(TakeLogLines("ERROR: ObtainMekFromFile"), NumSAtts(list));
  EXPECT_EQ(NumSAtts(list), 6);  // the caller's list is left as it was
  // A good line among them is still bought.
  StoreSAtt(list, Cheapest());
  VrennPtr forces = PurchaseForces(list, 1);
  EXPECT_EQ(Members(forces).size(), 1u);
  DisposeVrenn(forces);
  DisposeSAtt(list);
  EXPECT_EQ(PurchaseForces(nullptr, 1000000), nullptr);
}

TEST_F(Forces, BudgetBelowTheCheapestBuysItWithACheaperPilot) {
  SAttPtr list = GenerateMechaList(1);
  const Line cheapest = Parse(list->Info);
  for (int c = 0; c < 6; ++c) {
    VrennPtr forces = nullptr;
    {
      // The only line (one draw), too dear: no chance draw, the pilot's
      // drop c.
      ScriptedRandom script({0, c});
      forces = PurchaseForces(list, 1);
      ASSERT_GE(script.Ranges().size(), 2u);
      EXPECT_EQ(script.Ranges()[0], 1);
      EXPECT_EQ(script.Ranges()[1], 6);
    }
    ASSERT_EQ(Members(forces).size(), 1u);
    EXPECT_EQ(VrennValue(forces), cheapest.value);
    EXPECT_EQ(MechaSkill(forces), PILOT_SKILL_RANK - c / 2);
    EXPECT_EQ(WhyIllegal(forces), "");
    DisposeVrenn(forces);
  }
  DisposeSAtt(list);
}

TEST_F(Forces, BetterPilotCostsMoreButStaysWithinTheBudget) {
  SAttPtr list = GenerateMechaList(1);
  const int32_t V = Parse(list->Info).value;
  VrennPtr forces = nullptr;
  {
    // Budget 2V: no chance draw of a worse pilot (3), the pilot roll wins
    // (0 < 1), c drawn 20 and lowered until the price fits: c 5, twice the
    // price, the budget spent.
    ScriptedRandom script({0, 3, 0, 1, 20});
    forces = PurchaseForces(list, 2 * V);
    EXPECT_EQ(std::vector<int32_t>(script.Ranges().begin(), script.Ranges().begin() + 5),
              (std::vector<int32_t>{1, 10, V, 2 * V, 21}));
  }
  ASSERT_EQ(Members(forces).size(), 1u);
  EXPECT_EQ(MechaSkill(forces), PILOT_SKILL_RANK + 5 / 2);
  DisposeVrenn(forces);
  DisposeSAtt(list);
}

TEST_F(Forces, DearerLinesAreSoughtForABigBudget) {
  SAttPtr list = GenerateMechaList(INT32_MAX);
  std::vector<Line> lines = Lines(list);
  auto cheapest = std::min_element(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.value < b.value; });
  auto dearest = std::max_element(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.value < b.value; });
  const int32_t first = static_cast<int32_t>(cheapest - lines.begin());
  const int32_t later = static_cast<int32_t>(dearest - lines.begin());
  const int32_t n = static_cast<int32_t>(lines.size());
  {
    // The cheapest first; the budget is more than five times it, so
    // three more lines are drawn and the dearest replaces it.
    ScriptedRandom script({first, first, later, first});
    std::string pick = SelectNextMecha(list, dearest->value * 10);
    EXPECT_EQ(Parse(pick).value, dearest->value);
    EXPECT_EQ(script.Ranges(), (std::vector<int32_t>{n, n, n, n}));
  }
  {
    // A line worth a fifth of the budget is kept without further draws.
    ScriptedRandom script({first});
    EXPECT_EQ(Parse(SelectNextMecha(list, cheapest->value * 5)).value, cheapest->value);
    EXPECT_EQ(script.Ranges().size(), 1u);
  }
  EXPECT_EQ(SelectNextMecha(nullptr, 1000), "");
  DisposeSAtt(list);
}

TEST_F(Forces, PurchasedForcesOverSeeds) {
  const int32_t cheapest = ShippedMechaValues().front();
  for (int32_t budget : {cheapest, cheapest * 3, cheapest * 10, cheapest * 40}) {
    SAttPtr list = GenerateMechaList(budget);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE("budget " + std::to_string(budget) + " seed " + std::to_string(seed));
      SeedRandomGenerator(seed);
      VrennPtr forces = PurchaseForces(list, budget);
      std::vector<VrennPtr> meks = Members(forces);
      ASSERT_FALSE(meks.empty());
      // No more mecha than the budget pays for at half price each.
      EXPECT_LE(static_cast<int64_t>(meks.size()), 2 * int64_t{budget} / cheapest + 1);
      for (VrennPtr m : meks) {
        EXPECT_EQ(m->G, VG_MECHA);
        EXPECT_EQ(WhyIllegal(m), "");
        int32_t k = MechaSkill(m);
        EXPECT_GE(k, PILOT_SKILL_RANK - 2);
        EXPECT_LE(k, PILOT_SKILL_RANK + 10);
      }
      DisposeVrenn(forces);
      if (HasFailure()) break;
    }
    DisposeSAtt(list);
  }
}

TEST_F(Forces, EnemyForcesStandOnFreeSquaresOfEveryMapStyle) {
  mapgen_test::ParamList params(LoadStringList(RANDMAPS_PARAM_FILE));
  const int32_t budget = ShippedMechaValues().front() * 12;
  SAttPtr list = GenerateMechaList(budget);
  for (int style = 0; style <= 8; ++style) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE("style " + std::to_string(style) + " seed " + std::to_string(seed));
      SeedRandomGenerator(seed + 100 * style);
      GameBoardPtr GB = RandomMap(mapgen_test::NewScene(style));
      SelectEnemyForces(GB, list, budget);
      std::vector<VrennPtr> meks = Members(GB->Meks);
      EXPECT_FALSE(meks.empty());
      for (VrennPtr m : meks) {
        EXPECT_EQ(TeamOf(m), NAV_DEFENEMYTEAM);
        EXPECT_EQ(WhyIllegal(m), "");
        EXPECT_EQ(WhyNotFree(GB, m), "");
      }
      DisposeMap(GB);
    }
  }
  SelectEnemyForces(nullptr, list, budget);
  DisposeSAtt(list);
}

TEST_F(Forces, ScenesAreStockedByTheirScale) {
  const int32_t budget = ShippedMechaValues().front() * 5;
  for (int16_t scale : {int16_t{2}, int16_t{0}}) {
    SeedRandomGenerator(3);
    VrennPtr s = mapgen_test::NewScene(0);
    s->V = scale;
    StockSceneWithEnemies(s, scale == 0 ? 20000 : budget, 6);
    std::vector<VrennPtr> got = Members(s->InvCom);
    ASSERT_FALSE(got.empty()) << scale;
    for (VrennPtr m : got) {
      EXPECT_EQ(m->G, scale == 0 ? VG_CHARACTER : VG_MECHA);
      EXPECT_EQ(TeamOf(m), 6);
      EXPECT_EQ(m->Parent, s);
      EXPECT_EQ(WhyIllegal(m), "");
    }
    DisposeVrenn(s);
  }
  StockSceneWithEnemies(nullptr, budget, 6);
  StockSceneWithMeks(nullptr, budget, 6);
  StockSceneWithSoldiers(nullptr, budget, 6);
}

TEST_F(Forces, ThreeHundredPointsBuyOneSoldier) {
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    SeedRandomGenerator(seed);
    VrennPtr s = mapgen_test::NewScene(0);
    StockSceneWithSoldiers(s, 300, 4);
    std::vector<VrennPtr> got = Members(s->InvCom);
    ASSERT_EQ(got.size(), 1u) << seed;
    EXPECT_EQ(got[0]->G, VG_CHARACTER);
    EXPECT_NE(got[0]->SubCom, nullptr) << "a soldier has a body";
    EXPECT_EQ(TeamOf(got[0]), 4);
    EXPECT_EQ(WhyIllegal(got[0]), "");
    DisposeVrenn(s);
  }
}

TEST_F(Forces, EverySoldierGetsAtLeastFiveHundred) {
  // Nothing in the stock is a weapon or armour, so all the money a soldier
  // is given stays with it.
  testsupport::WriteFile(DataFile("Design/PC_Equipment.txt"),
                         "Food 20 Portions 3 MoraleBoost 1\nName <Trail Rations>\nEND\n");
  struct Case {
    int32_t budget;
    std::vector<int32_t> draws;  // soldiers, spread up, spread down, then the soldier's own
    int32_t credits;
  } cases[] = {
      // 800 + 0 - 499, cut to the budget of 300, raised to 500; a weak
      // soldier (c = -4) costs 180 and keeps 320.
      {300, {0, 0, 499, 4}, 320},
      // The same from a budget of 301.
      {301, {0, 0, 499, 4}, 320},
      // An average weak soldier (c = 0) costs all 500 and keeps nothing.
      {300, {0, 0, 0, 0}, 0},
      // 800 + 400 - 0 = 1200, not weak by chance (draw 3), not over 1500:
      // 500 for the soldier, 700 kept.
      {5000, {0, 400, 0, 3}, 700},
  };
  for (const Case& c : cases) {
    VrennPtr s = mapgen_test::NewScene(0);
    {
      ScriptedRandom script(c.draws);
      StockSceneWithSoldiers(s, c.budget, 4);
    }
    ASSERT_NE(s->InvCom, nullptr);
    EXPECT_EQ(NAttValue(s->InvCom->NA, NAG_EXPERIENCE, NAS_CREDITS), c.credits) << c.budget;
    if (c.budget < 500) {
      EXPECT_EQ(Members(s->InvCom).size(), 1u);
    }
    DisposeVrenn(s);
  }
}

TEST_F(Forces, SoldiersOverSeedsStandOnFreeSquares) {
  gb->Scale = 0;
  for (int32_t budget : {900, 5000, 40000, 2000000}) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
      SCOPED_TRACE("budget " + std::to_string(budget) + " seed " + std::to_string(seed));
      SeedRandomGenerator(seed);
      VrennPtr s = mapgen_test::NewScene(0);
      StockSceneWithSoldiers(s, budget, 4);
      std::vector<VrennPtr> got = Members(s->InvCom);
      // Each soldier costs at least 500 and about a share of the budget.
      EXPECT_GE(got.size(), 1u);
      EXPECT_LE(static_cast<int64_t>(got.size()), std::max<int64_t>(budget / 500 + 1, 1));
      EXPECT_LE(got.size(), 40u);
      for (VrennPtr m : got) EXPECT_EQ(WhyIllegal(m), "");
      while (s->InvCom != nullptr) {
        VrennPtr m = s->InvCom;
        DelinkVrenn(s->InvCom, m);
        DeployMek(gb, m, true);
      }
      for (VrennPtr m : Members(gb->Meks)) EXPECT_EQ(WhyNotFree(gb, m), "");
      DisposeVrenn(gb->Meks);
      DisposeVrenn(s);
      if (HasFailure()) return;
    }
  }
}

TEST_F(Forces, MissingEquipmentFileAddsNoSoldiers) {
  std::filesystem::remove(DataFile("Design/PC_Equipment.txt"));
  VrennPtr s = mapgen_test::NewScene(0);
  StockSceneWithSoldiers(s, 5000, 4);
  EXPECT_EQ(s->InvCom, nullptr);
  EXPECT_EQ(TakeLogLines("ERROR: StockSceneWithSoldiers"), 1);
  DisposeVrenn(s);
}

}  // namespace
