// Finding the best part of a kind, and vrenns by name, designation and
// identifier; the mass walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

#include "core/base/program.h"
#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/qmsensor.h"
#include "core/model/qmsupport.h"
#include "core/model/upcalls.h"
#include "core/model/vrennutil.h"
#include "tests/model/kinds_support.h"
#include "tests/support/randomtree.h"

using kindtest::Att;
using kindtest::KindTest;
using kindtest::Pool;

namespace {

class Seeking : public KindTest {};

TEST_F(Seeking, LargestClassWins) {
  Pool p;
  Vrenn* mek = p.Top(VG_MECHA, 0, 5, 2);
  Vrenn* body = Pool::Sub(mek, VG_MODULE, GS_BODY, 5);
  Vrenn* arm = Pool::Sub(mek, VG_MODULE, GS_ARM, 5);
  Pool::Sub(body, VG_SUPPORT, GS_ENGINE, 3);
  Vrenn* big = Pool::Sub(arm, VG_SUPPORT, GS_ENGINE, 5);
  EXPECT_EQ(SeekVrenn(mek, VG_SUPPORT, GS_ENGINE), big);
  EXPECT_EQ(SeekVrenn(mek, VG_SUPPORT, GS_GYRO), nullptr);
  EXPECT_EQ(SeekVrenn(nullptr, VG_SUPPORT, GS_ENGINE), nullptr);
  big->G = VG_DISPOSEVRENN;  // marked parts are not found
  EXPECT_EQ(SeekVrenn(mek, VG_SUPPORT, GS_ENGINE)->V, 3);
}

TEST_F(Seeking, TiesBetweenEqualParts) {
  Pool p;
  Vrenn* mek = p.Top(VG_MECHA, 0, 5, 2);
  Vrenn* arm = Pool::Sub(mek, VG_MODULE, GS_ARM, 5);
  Vrenn* built_in = Pool::Sub(arm, VG_SENSOR, GS_MAINSENSOR, 4, 0);
  Vrenn* carried = Pool::Inv(arm, VG_SENSOR, GS_MAINSENSOR, 4, 0);
  // Equal parts: the one in the inventory is returned when inventories
  // are searched, the built-in one when they are not.
  EXPECT_EQ(SeekVrenn(mek, VG_SENSOR, GS_MAINSENSOR, true), carried);
  EXPECT_EQ(SeekVrenn(mek, VG_SENSOR, GS_MAINSENSOR, false), built_in);

  // Among siblings of the same list the later one wins a tie.
  Vrenn* later = Pool::Sub(arm, VG_SENSOR, GS_MAINSENSOR, 4, 0);
  EXPECT_EQ(SeekVrenn(mek, VG_SENSOR, GS_MAINSENSOR, false), later);

  // What the master carries loses a tie to what is built into it.
  Pool p2;
  Vrenn* m2 = p2.Top(VG_MECHA, 0, 5, 2);
  Vrenn* torso = Pool::Sub(m2, VG_MODULE, GS_BODY, 5);
  Vrenn* inside = Pool::Sub(torso, VG_SENSOR, GS_TARCOM, 2, 0);
  Pool::Inv(m2, VG_SENSOR, GS_TARCOM, 2, 0);
  EXPECT_EQ(SeekVrenn(m2, VG_SENSOR, GS_TARCOM), inside);
  Vrenn* better = Pool::Inv(m2, VG_SENSOR, GS_TARCOM, 3, 0);
  EXPECT_EQ(SeekVrenn(m2, VG_SENSOR, GS_TARCOM), better);
}

TEST_F(Seeking, RepairFuelPicksTheSmallest) {
  Pool p;
  Vrenn* pc = p.Top(VG_CHARACTER);
  Pool::Inv(pc, VG_REPAIRFUEL, 23, 30);
  Vrenn* small = Pool::Inv(pc, VG_REPAIRFUEL, 23, 10);
  Pool::Inv(pc, VG_REPAIRFUEL, 23, 20);
  Pool::Inv(pc, VG_REPAIRFUEL, 16, 5);  // another skill
  EXPECT_EQ(SeekVrenn(pc, VG_REPAIRFUEL, 23), small);
  Vrenn* same = Pool::Inv(pc, VG_REPAIRFUEL, 23, 10);
  EXPECT_EQ(SeekVrenn(pc, VG_REPAIRFUEL, 23), same);  // a later equal one wins
}

TEST_F(Seeking, TheCockpitBarrier) {
  Pool p;
  Vrenn* mek = p.Top(VG_MECHA, 0, 5, 2);
  Vrenn* body = Pool::Sub(mek, VG_MODULE, GS_BODY, 5);
  Vrenn* cockpit = Pool::Sub(body, VG_COCKPIT);
  cockpit->Stat[2] = 0;
  Vrenn* pilot = Pool::Sub(cockpit, VG_CHARACTER, 0, 0, 0);
  Vrenn* pocket = Pool::Inv(pilot, VG_SENSOR, GS_TARCOM, 4, 0);

  EXPECT_EQ(SeekVrenn(mek, VG_SENSOR, GS_TARCOM, true, true), nullptr);
  EXPECT_EQ(SeekVrenn(mek, VG_SENSOR, GS_TARCOM, false, true), nullptr);
  EXPECT_EQ(SeekVrenn(mek, VG_SENSOR, GS_TARCOM, false, false), pocket);
  EXPECT_EQ(SeekVrenn(mek, VG_SENSOR, GS_TARCOM, true, false), pocket);
  // The cockpit itself is still found with the barrier on.
  EXPECT_EQ(SeekVrenn(mek, VG_COCKPIT, 0, false), cockpit);

  // With the barrier off, a gyroscope and a targeting computer found in
  // the cockpit each use one more complexity point of its module.
  EXPECT_EQ(SubComComplexity(body), 1);
  Cheat_EnableCockpitBarrier = false;
  EXPECT_EQ(SubComComplexity(body), 2);
  Pool::Sub(cockpit, VG_SUPPORT, GS_GYRO, 1, 0);
  EXPECT_EQ(SubComComplexity(body), 3);
  Cheat_EnableCockpitBarrier = true;
  EXPECT_EQ(SubComComplexity(body), 1);
}

TEST_F(Seeking, CurrentLevelAndByKind) {
  Pool p;
  Vrenn* mek = p.Top(VG_MECHA, 0, 5, 2);
  Vrenn* body = Pool::Sub(mek, VG_MODULE, GS_BODY, 5);
  Vrenn* arm = Pool::Sub(mek, VG_MODULE, GS_ARM, 5);
  Vrenn* gun = Pool::Sub(arm, VG_WEAPON, 2, 5);
  EXPECT_EQ(SeekCurrentLevelVrenn(mek->SubCom, VG_MODULE, GS_ARM), arm);
  EXPECT_EQ(SeekCurrentLevelVrenn(mek->SubCom, VG_WEAPON, 2), nullptr);
  EXPECT_EQ(SeekVrennByG(mek, VG_WEAPON), gun);
  // A direct match of a later sibling replaces a find deep in an earlier one.
  Vrenn* other = p.Top(VG_WEAPON, 0, 3, 0);
  EXPECT_EQ(SeekVrennByG(mek, VG_WEAPON), other);
  (void)body;
}

TEST_F(Seeking, ByNameAndDesignation) {
  Pool p;
  Vrenn* a = p.Top(VG_PROP);
  Att(a, "NAME <Crate>");
  Vrenn* inner = Pool::Inv(a, VG_SWAG);
  Att(inner, "NAME <Gem>");
  Vrenn* b = p.Top(VG_PROP);
  Att(b, "NAME <crate>");
  Vrenn* renamed = p.Top(VG_SWAG);
  Att(renamed, "NAME <Ruby>");
  Att(renamed, "NAME_ORG <Stone>");
  Vrenn* d = p.Top(VG_MECHA, 0, 5, 2);
  Att(d, "DESIG <RK-2>");

  EXPECT_EQ(SeekVrennByName(a, "CRATE"), b);  // the later sibling
  EXPECT_EQ(SeekVrennByName(a, "gem"), inner);
  EXPECT_EQ(SeekVrennByName(a, "Stone"), renamed);
  EXPECT_EQ(SeekVrennByName(a, "Ruby"), renamed);
  EXPECT_EQ(SeekVrennByName(a, "Nothing"), nullptr);
  EXPECT_EQ(SeekVrennByDesig(a, "rk-2"), d);
  EXPECT_EQ(SeekVrennByDesig(a, "RK-3"), nullptr);
}

TEST_F(Seeking, ByIdentifier) {
  Pool p;
  Vrenn* a = p.Top(VG_CHARACTER);
  SetNAtt(a->NA, NAG_PERSONAL, NAS_CID, 7);
  Vrenn* b = p.Top(VG_CHARACTER);
  SetNAtt(b->NA, NAG_PERSONAL, NAS_CID, 12);
  Vrenn* inside = Pool::Inv(b, VG_SWAG);
  SetNAtt(inside->NA, NAG_PERSONAL, NAS_CID, 30);

  EXPECT_EQ(SeekVrennByIDTag(a, NAG_PERSONAL, NAS_CID, 12), b);
  EXPECT_EQ(SeekVrennByIDTag(a, NAG_PERSONAL, NAS_CID, 30), inside);
  EXPECT_EQ(SeekVrennByIDTag(a, NAG_PERSONAL, NAS_CID, 99), nullptr);
  EXPECT_EQ(SeekVrennByIDTag(a, NAG_PERSONAL, NAS_CID, 0), nullptr);
  EXPECT_EQ(MaxIDTag(a, NAG_PERSONAL, NAS_CID), 30);
  EXPECT_EQ(MaxIDTag(nullptr, NAG_PERSONAL, NAS_CID), 1);
  EXPECT_EQ(MaxIDTag(a, NAG_NARRATIVE, NAS_NID), 1);
}

// In the debug configuration several matches are reported; the search for
// vrenns without an identifier never is.
TEST_F(Seeking, SeveralMatchesAreReported) {
  static std::vector<std::string> shown;
  shown.clear();
  bool was_debug = Build_Debug;
  Build_Debug = true;
  UpcallGuard<ModelUpcalls> keep(ModelUp());
  ModelUp().DialogMsg = [](const std::string& msg) { shown.push_back(msg); };

  Pool p;
  Vrenn* a = p.Top(VG_SWAG);
  Att(a, "NAME <Coin>");
  Att(a, "NAME_ORG <Coin>");
  Vrenn* b = p.Top(VG_SWAG);
  Vrenn* c = p.Top(VG_SWAG);
  EXPECT_EQ(SeekVrennByName(a, "Coin"), a);
  EXPECT_TRUE(shown.empty());  // a notice for the log only

  EXPECT_EQ(SeekVrennByIDTag(a, NAG_PERSONAL, NAS_CID, 0), c);
  EXPECT_TRUE(shown.empty());

  Att(b, "DESIG <X1>");
  Att(c, "DESIG <x1>");
  EXPECT_EQ(SeekVrennByDesig(a, "X1"), c);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "ERROR: SeekVrennByDesig(X1) found:2.");

  SetNAtt(b->NA, NAG_NARRATIVE, NAS_NID, 4);
  SetNAtt(c->NA, NAG_NARRATIVE, NAS_NID, 4);
  SeekVrennByIDTag(a, NAG_NARRATIVE, NAS_NID, 4);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], "ERROR: SeekVrennByIDTag( G:7, S:0, V:4 ) found:2.");

  Build_Debug = was_debug;
}

}  // namespace

// The search passes over lists that hold nothing. Checked against the
// plain walk that enters every list, empty or not, on trees where most
// parts hold nothing, with ties, marked parts, cockpits and inventories.
namespace {

Vrenn* PlainBetter(int g, Vrenn* a, Vrenn* b) {
  if (!VrennIsLive(a)) return VrennIsLive(b) ? b : nullptr;
  if (!VrennIsLive(b)) return a;
  if (g == VG_REPAIRFUEL) return b->V <= a->V ? b : a;
  return b->V >= a->V ? b : a;
}

Vrenn* PlainTrack(int g, int s, bool barrier, Vrenn* list, bool check_inv) {
  Vrenn* best = nullptr;
  for (Vrenn* p = list; p != nullptr; p = p->Next) {
    if (!VrennIsLive(p)) continue;
    if (p->G == g && p->S == s) best = PlainBetter(g, best, p);
    if (p->G == VG_COCKPIT) {
      if (barrier) continue;
      best = PlainBetter(g, PlainTrack(g, s, barrier, p->SubCom, true), best);
      best = PlainBetter(g, best, PlainTrack(g, s, barrier, p->InvCom, true));
    } else {
      best = PlainBetter(g, PlainTrack(g, s, barrier, p->SubCom, check_inv), best);
      if (check_inv) best = PlainBetter(g, best, PlainTrack(g, s, barrier, p->InvCom, check_inv));
    }
  }
  return best;
}

Vrenn* PlainSeek(Vrenn* master, int g, int s, bool check_inv, bool barrier) {
  if (!VrennIsLive(master)) return nullptr;
  Vrenn* subs = PlainTrack(g, s, barrier, master->SubCom, check_inv);
  if (!check_inv) return subs;
  return PlainBetter(g, PlainTrack(g, s, barrier, master->InvCom, check_inv), subs);
}

constexpr randomtree::Kind kKinds[] = {{VG_MODULE, GS_ARM},  {VG_COCKPIT, 0},        {VG_SUPPORT, GS_GYRO},
                                       {VG_REPAIRFUEL, 0},   {VG_SENSOR, GS_TARCOM}, {VG_CHARACTER, 0}};

TEST_F(Seeking, EmptyListsArePassedOverWithTheSameAnswer) {
  randomtree::Lcg r{12345};
  for (int tree = 0; tree < 60; ++tree) {
    Pool p;
    Vrenn* mek = p.Top(VG_MECHA, 0, 5, 2);
    randomtree::Grow(r, mek, kKinds);
    for (const randomtree::Kind& k : kKinds) {
      for (bool inv : {false, true}) {
        for (bool barrier : {false, true}) {
          EXPECT_EQ(SeekVrenn(mek, k.g, k.s, inv, barrier), PlainSeek(mek, k.g, k.s, inv, barrier))
              << "tree " << tree << " kind " << k.g << " inv " << inv << " barrier " << barrier;
        }
      }
    }
  }
  Pool p;
  Vrenn* bare = p.Top(VG_MECHA, 0, 5, 2);  // nothing inside at all
  EXPECT_EQ(SeekVrenn(bare, VG_COCKPIT, 0), nullptr);
  EXPECT_EQ(SeekVrenn(bare, VG_COCKPIT, 0, true, false), nullptr);
}

// The search of built-in parts behind the cockpit barrier keeps each list's
// best on a stack of its own: chains of built-in parts deeper than it goes,
// with candidates and ties at every depth, marked parts with candidates
// below them and cockpits holding candidates, give the plain walk's answer.
TEST_F(Seeking, DeepTreesGiveThePlainAnswer) {
  randomtree::Lcg r{777};
  for (int depth : {1, 23, 24, 25, 26, 60}) {
    for (int tree = 0; tree < 8; ++tree) {
      Pool p;
      Vrenn* mek = p.Top(VG_MECHA, 0, 5, 2);
      Vrenn* at = mek;
      for (int d = 0; d < depth; ++d) {
        // Siblings before and after the link down, some of them candidates
        // or holding candidates of their own.
        for (int i = 0; i < 3; ++i) {
          const randomtree::Kind k = kKinds[r.Next(static_cast<int>(std::size(kKinds)))];
          Vrenn* side = Pool::Sub(at, k.g, k.s, r.Next(3));
          if (r.Next(3) == 0) randomtree::Grow(r, side, kKinds, randomtree::Shape{}, 2);
          if (r.Next(10) == 0) side->G = VG_DISPOSEVRENN;
        }
        const randomtree::Kind k = kKinds[r.Next(static_cast<int>(std::size(kKinds)))];
        Vrenn* down = Pool::Sub(at, k.g == VG_COCKPIT ? VG_MODULE : k.g, k.s, r.Next(3));
        Pool::Sub(at, VG_COCKPIT, d % 3 == 0 ? 1 : 0, r.Next(3));  // some of another type
        at = down;
      }
      for (const randomtree::Kind& k : kKinds) {
        EXPECT_EQ(SeekVrenn(mek, k.g, k.s, false, true), PlainSeek(mek, k.g, k.s, false, true))
            << "depth " << depth << " tree " << tree << " kind " << k.g;
      }
    }
  }
}

}  // namespace

// The mass walks add each part's mass plainly and cut the total to 32 bits
// once. Checked against walks that saturate at every step, on random trees
// with parts at other scales, heavy parts and carried things, and on a tree
// whose total passes the 32-bit limit many times over.
namespace {

std::int64_t SatSum(std::int64_t a, std::int64_t b) {
  const std::int64_t top = std::numeric_limits<std::int64_t>::max();
  if (b > 0 && a > top - b) return top;
  return a + b;
}

std::int64_t PlainMass(const Vrenn* list, int scale, int mode, bool add_this) {
  std::int64_t sum = 0;
  for (const Vrenn* p = list; p != nullptr; p = p->Next) {
    if (!VrennIsLive(p)) continue;
    if (add_this && p->Scale >= scale) {
      std::int64_t m = ComponentMass(p);
      for (int i = scale; i < p->Scale && m < 2147483647; ++i) m = std::min<std::int64_t>(m * 5, 2147483647);
      sum = SatSum(sum, m);
    }
    const bool add_sub = mode == GMMODE_ADDALL || mode == GMMODE_INTRINSIC || add_this;
    sum = SatSum(sum, PlainMass(p->SubCom, scale, mode, add_sub));
    if (mode != GMMODE_INTRINSIC) sum = SatSum(sum, PlainMass(p->InvCom, scale, mode, true));
  }
  return sum;
}

std::int32_t Cut(std::int64_t v) { return static_cast<std::int32_t>(std::min<std::int64_t>(v, 2147483647)); }

void ExpectPlainMasses(Vrenn* top, const std::string& what) {
  const int sc = top->Scale;
  EXPECT_EQ(VrennMass(top), Cut(SatSum(ComponentMass(top), SatSum(PlainMass(top->SubCom, sc, GMMODE_ADDALL, true),
                                                                   PlainMass(top->InvCom, sc, GMMODE_ADDALL, true)))))
      << what;
  EXPECT_EQ(IntrinsicMass(top), Cut(SatSum(ComponentMass(top), PlainMass(top->SubCom, sc, GMMODE_INTRINSIC, true))))
      << what;
  EXPECT_EQ(EquipmentMass(top), Cut(SatSum(PlainMass(top->SubCom, sc, GMMODE_EQUIPMENT, false),
                                           PlainMass(top->InvCom, sc, GMMODE_EQUIPMENT, true))))
      << what;
}

constexpr randomtree::Kind kMassKinds[] = {{VG_MODULE, GS_ARM}, {VG_PROP, 0},       {VG_SUPPORT, GS_GYRO},
                                           {VG_SWAG, 0},        {VG_MODULE, GS_BODY}, {VG_COCKPIT, 0}};

TEST_F(Seeking, MassTotalsAreCutOnceAtTheEnd) {
  randomtree::Lcg r{4242};
  for (int tree = 0; tree < 60; ++tree) {
    Pool p;
    Vrenn* top = p.Top(VG_PROP, 0, 3, 1);
    randomtree::Shape shape;
    shape.classes = tree % 3 == 0 ? 30000 : 40;  // some trees of very heavy parts
    randomtree::Grow(r, top, kMassKinds, shape);
    // Some parts at other scales, some carrying a mass adjustment.
    int i = 0;
    for (Vrenn* q = top->SubCom; q != nullptr; q = q->Next, ++i) {
      if (i % 2 == 0) q->Scale = static_cast<int16_t>(tree % 5);
      if (i % 3 == 0) SetNAtt(q->NA, NAG_VRENNOPS, NAS_MASSADJUST, 2000000000);
    }
    ExpectPlainMasses(top, "tree " + std::to_string(tree));
  }
  Pool p;
  Vrenn* heavy = p.Top(VG_PROP, 0, 1, 0);
  for (int k = 0; k < 40; ++k) Pool::Inv(heavy, VG_PROP, 0, 100, 30000);
  for (int k = 0; k < 40; ++k) Pool::Sub(heavy, VG_PROP, 0, 100, 30000);
  EXPECT_EQ(VrennMass(heavy), 2147483647);
  EXPECT_EQ(IntrinsicMass(heavy), 2147483647);
  EXPECT_EQ(EquipmentMass(heavy), 2147483647);
  ExpectPlainMasses(heavy, "forty parts at the limit");
  // A wide tree: more lists wait to be weighed than the walk keeps, at
  // every level, some under parts that are not live.
  Vrenn* wide = p.Top(VG_PROP, 0, 2, 1);
  for (int k = 0; k < 50; ++k) {
    Vrenn* a = Pool::Sub(wide, VG_PROP, 0, k, 1 + k % 2);
    for (int j = 0; j < 40; ++j) {
      Vrenn* b = j % 2 == 0 ? Pool::Sub(a, VG_SWAG, 0, j) : Pool::Inv(a, VG_PROP, 0, j, k % 3);
      Pool::Sub(b, VG_PROP, 0, 1 + j % 4);
      Pool::Inv(b, VG_SWAG, 0, 1);
    }
    if (k % 7 == 3) a->G = VG_DISPOSEVRENN;
  }
  ExpectPlainMasses(wide, "a wide tree");
}

}  // namespace
