#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "core/model/treenumber.h"
#include "tests/model/modeltest.h"

using modeltest::AddInv;
using modeltest::AddSub;
using modeltest::Forest;
using modeltest::VrennTest;

namespace {

// A mecha with a backpack item holding things of its own, an arm with a
// cockpit whose pilot carries a pistol, and a second sub-component. Rows
// are added in order, so each list keeps the order of the table.
struct Row {
  const char* name;
  int parent;  // row index; -1 for the master
  bool inv;    // into the parent's inventory, else its sub-components
  int32_t number;
  int32_t depth;
};

const std::vector<Row> kTree = {
    {"mecha", -1, false, 0, 0},
    {"sword", 0, true, 1, 1},
    {"gem", 1, true, 2, 2},
    {"hilt", 1, false, 3, 2},
    {"shield", 0, true, 4, 1},
    {"arm", 0, false, 5, 1},
    {"glove", 5, true, 6, 2},
    {"cockpit", 5, false, 7, 2},
    {"pilot", 7, false, 8, 3},
    {"pistol", 8, true, 9, 4},
    {"leg", 0, false, 10, 1},
};

int RowOf(const char* name) {
  for (std::size_t i = 0; i < kTree.size(); ++i) {
    if (std::string(kTree[i].name) == name) return static_cast<int>(i);
  }
  ADD_FAILURE() << "no row " << name;
  return 0;
}

class TreeNumberTest : public VrennTest {
protected:
  void SetUp() override {
    VrennTest::SetUp();
    for (const auto& r : kTree) {
      if (r.parent < 0) {
        parts_.push_back(forest_.Add(VG_MECHA));
      } else {
        VrennPtr parent = parts_[r.parent];
        parts_.push_back(r.inv ? AddInv(parent, VG_WEAPON) : AddSub(parent, VG_MODULE));
      }
    }
  }

  void TearDown() override {
    DisposeVrenn(forest_.head);
    VrennTest::TearDown();
  }

  VrennPtr At(const char* name) { return parts_[RowOf(name)]; }
  VrennPtr Master() { return parts_[0]; }

  Forest forest_;
  std::vector<VrennPtr> parts_;
};

TEST_F(TreeNumberTest, NumbersRunInventoryFirstAndRoundTrip) {
  for (std::size_t i = 0; i < kTree.size(); ++i) {
    SCOPED_TRACE(kTree[i].name);
    EXPECT_EQ(FindVrennIndex(Master(), parts_[i]), kTree[i].number);
    EXPECT_EQ(LocateVrennByNumber(Master(), kTree[i].number), parts_[i]);
    EXPECT_EQ(LocateVrennByNumber(Master(), FindVrennIndex(Master(), parts_[i])), parts_[i]);
  }
}

TEST_F(TreeNumberTest, WalkReportsDepthAndListOfEveryPart) {
  std::vector<TreeStep> steps;
  WalkVrennTree(Master(), false, [&](const TreeStep& s) {
    steps.push_back(s);
    return false;
  });
  ASSERT_EQ(steps.size(), kTree.size() - 1);  // the master is not visited
  for (std::size_t i = 1; i < kTree.size(); ++i) {
    SCOPED_TRACE(kTree[i].name);
    const TreeStep& s = steps[i - 1];
    EXPECT_EQ(s.Part, parts_[i]);
    EXPECT_EQ(s.Number, kTree[i].number);
    EXPECT_EQ(s.Depth, kTree[i].depth);
    EXPECT_EQ(s.InInventory, kTree[i].inv);
  }
}

TEST_F(TreeNumberTest, WalkStopsWhenAsked) {
  int visits = 0;
  WalkVrennTree(Master(), false, [&](const TreeStep& s) {
    ++visits;
    return s.Part == At("hilt");
  });
  EXPECT_EQ(visits, 3);
}

TEST_F(TreeNumberTest, NumbersBelowOneGiveTheMasterAndTooLargeGivesNil) {
  for (int32_t n : {0, -5, INT_MIN}) EXPECT_EQ(LocateVrennByNumber(Master(), n), Master()) << n;
  for (int32_t n : {11, 1000, INT_MAX}) EXPECT_EQ(LocateVrennByNumber(Master(), n), nullptr) << n;
}

TEST_F(TreeNumberTest, MarkedSubTreeIsSkippedAndLaterNumbersClose) {
  Mark_VG_DisposeVrenn(At("arm"));
  for (const char* gone : {"arm", "glove", "cockpit", "pilot", "pistol"}) {
    EXPECT_EQ(FindVrennIndex(Master(), At(gone)), -1) << gone;
  }
  EXPECT_EQ(FindVrennIndex(Master(), At("shield")), 4);
  EXPECT_EQ(FindVrennIndex(Master(), At("leg")), 5);
  EXPECT_EQ(LocateVrennByNumber(Master(), 5), At("leg"));
  EXPECT_EQ(LocateVrennByNumber(Master(), 6), nullptr);
  // The debug walk numbers the marked ones as if they were live.
  EXPECT_EQ(LocateVrennByNumber(Master(), 6, true), At("glove"));
  EXPECT_EQ(LocateVrennByNumber(Master(), 10, true), At("leg"));
}

TEST_F(TreeNumberTest, LiveVrennBelowAMarkedOneIsOutsideTheTree) {
  // Only the cockpit carries the mark; the pilot below it is still live.
  At("cockpit")->G = VG_DISPOSEVRENN;
  EXPECT_EQ(FindVrennIndex(Master(), At("pilot")), -1);
  EXPECT_EQ(FindVrennIndex(Master(), At("pistol")), -1);
  EXPECT_EQ(FindVrennIndex(Master(), At("leg")), 7);
  EXPECT_EQ(LocateVrennByNumber(Master(), 7), At("leg"));
  // Asked from the pilot itself, its own tree still counts.
  EXPECT_EQ(FindVrennIndex(At("pilot"), At("pistol")), 1);
}

TEST_F(TreeNumberTest, AbsolutelyNothingIsNumberedLikeAnyOther) {
  At("gem")->G = VG_ABSOLUTELYNOTHING;
  EXPECT_EQ(FindVrennIndex(Master(), At("gem")), 2);
  EXPECT_EQ(FindVrennIndex(Master(), At("hilt")), 3);
}

TEST_F(TreeNumberTest, SubTreeCountsFromItsOwnTop) {
  EXPECT_EQ(FindVrennIndex(At("arm"), At("arm")), 0);
  EXPECT_EQ(FindVrennIndex(At("arm"), At("pistol")), 4);
  EXPECT_EQ(LocateVrennByNumber(At("arm"), 4), At("pistol"));
  EXPECT_EQ(FindVrennIndex(At("arm"), Master()), -1);   // its parent
  EXPECT_EQ(FindVrennIndex(At("arm"), At("leg")), -1);  // its sibling
  EXPECT_EQ(LocateVrennByNumber(At("arm"), 5), nullptr);
}

TEST_F(TreeNumberTest, NotFoundCases) {
  VrennPtr other = forest_.Add(VG_MECHA);  // the master's sibling: another tree
  VrennPtr otherPart = AddSub(other, VG_MODULE);
  EXPECT_EQ(FindVrennIndex(Master(), other), -1);
  EXPECT_EQ(FindVrennIndex(Master(), otherPart), -1);
  EXPECT_EQ(FindVrennIndex(Master(), nullptr), -1);
  EXPECT_EQ(FindVrennIndex(nullptr, At("leg")), -1);
  EXPECT_EQ(FindVrennIndex(nullptr, nullptr), -1);
  EXPECT_EQ(LocateVrennByNumber(nullptr, 0), nullptr);
  EXPECT_EQ(LocateVrennByNumber(nullptr, 3, true), nullptr);
  // Numbers never run on into the master's siblings.
  EXPECT_EQ(LocateVrennByNumber(Master(), 11), nullptr);
}

TEST_F(TreeNumberTest, MarkedMasterOrTarget) {
  At("leg")->G = VG_DISPOSEVRENN;
  EXPECT_EQ(FindVrennIndex(Master(), At("leg")), -1);
  EXPECT_EQ(FindVrennIndex(At("leg"), At("leg")), -1);
  Master()->G = VG_DISPOSEVRENN;
  EXPECT_EQ(FindVrennIndex(Master(), At("sword")), -1);
  EXPECT_EQ(LocateVrennByNumber(Master(), 0), nullptr);
  EXPECT_EQ(LocateVrennByNumber(Master(), 1), nullptr);
  EXPECT_EQ(LocateVrennByNumber(Master(), 0, true), Master());
  EXPECT_EQ(LocateVrennByNumber(Master(), 1, true), At("sword"));
}

TEST_F(TreeNumberTest, LeafMasterHasOnlyNumberZero) {
  VrennPtr lone = forest_.Add(VG_WEAPON);
  EXPECT_EQ(FindVrennIndex(lone, lone), 0);
  EXPECT_EQ(LocateVrennByNumber(lone, 0), lone);
  EXPECT_EQ(LocateVrennByNumber(lone, 1), nullptr);
  int visits = 0;
  WalkVrennTree(lone, true, [&](const TreeStep&) { return ++visits > 0; });
  EXPECT_EQ(visits, 0);
}

// Random trees with marked vrenns here and there: every vrenn not below a
// mark (nor marked itself) goes there and back to itself, and every number
// from 1 to the count of such vrenns names one of them.
class RandomTrees : public VrennTest {};

TEST_F(RandomTrees, EveryLiveVrennRoundTrips) {
  std::mt19937 rng(2718);
  for (int tree = 0; tree < 1000; ++tree) {
    Forest forest;
    VrennPtr master = forest.Add(VG_MECHA);
    std::vector<VrennPtr> all = {master};
    const int size = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < size; ++i) {
      VrennPtr parent = all[rng() % all.size()];
      all.push_back(rng() % 2 ? AddInv(parent, VG_SWAG) : AddSub(parent, VG_MODULE));
    }
    for (std::size_t i = 1; i < all.size(); ++i) {
      if (rng() % 8 == 0) all[i]->G = VG_DISPOSEVRENN;
    }
    int32_t reachable = 0;
    for (std::size_t i = 1; i < all.size(); ++i) {
      bool below_mark = false;
      for (VrennPtr v = all[i]; v != master; v = v->Parent) below_mark = below_mark || !VrennIsLive(v);
      const int32_t n = FindVrennIndex(master, all[i]);
      if (below_mark) {
        EXPECT_EQ(n, -1) << "tree " << tree;
        continue;
      }
      ++reachable;
      ASSERT_GE(n, 1) << "tree " << tree;
      EXPECT_EQ(LocateVrennByNumber(master, n), all[i]) << "tree " << tree;
    }
    EXPECT_EQ(LocateVrennByNumber(master, reachable + 1), nullptr) << "tree " << tree;
    if (reachable > 0) {
      EXPECT_NE(LocateVrennByNumber(master, reachable), nullptr);
    }
  }
}

}  // namespace
