// The writer remembers the default stats of each (G, S, V, parent kind and
// stats) and writes numbers with a short path of its own. Here its text is
// checked against a plain writer that initialises a fresh vrenn for every
// vrenn it writes and formats numbers with std::to_string: across many
// parent groups (the writer's table grows several times), parents alike in
// everything but one stat, one parent group met again after others, lists
// whose vrenns do not all name the holder as parent, a list written from
// below the top, and numbers at every width and at the field limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/textlines.h"
#include "core/model/vrennsave.h"
#include "core/model/vrennutil.h"
#include "core/model/vrenns.h"
#include "tests/model/modeltest.h"

using modeltest::VrennTest;
using modeltest::Write;

namespace {

// The stats of a fresh vrenn of v's kind made under v's parent itself (in
// none of its lists), worked out anew every time.
VrennStats FreshStats(VrennPtr v) {
  VrennPtr fresh = NewVrenn(v->Parent);
  fresh->G = v->G;
  fresh->S = v->S;
  fresh->V = v->V;
  InitVrenn(fresh);
  VrennStats stats = fresh->Stat;
  fresh->Parent = nullptr;
  DisposeVrenn(fresh);
  return stats;
}

// The save text of a tree without removed attributes, the slow way.
void Plain(VrennPtr list, std::string& out) {
  for (VrennPtr v = list; v; v = v->Next) {
    out += "0 " + std::to_string(v->G) + " " + std::to_string(v->S) + " " + std::to_string(v->V) + " " +
           std::to_string(v->Scale) + "\nStats ";
    const VrennStats def = FreshStats(v);
    for (int i = 1; i <= NumVrennStats; ++i)
      if (v->Stat[i] != def[i]) out += std::to_string(i) + " " + std::to_string(v->Stat[i]) + " ";
    out += "\n";
    for (NAttPtr n = v->NA; n; n = n->Next)
      out += "0 " + std::to_string(n->G) + " " + std::to_string(n->S) + " " + std::to_string(n->V) + "\n";
    out += "-1\n";
    for (SAttPtr a = v->SA; a; a = a->Next) out += a->Info + "\n";
    out += "Z\n";
    Plain(v->InvCom, out);
    Plain(v->SubCom, out);
  }
  out += "-1\n";
}

std::string PlainText(VrennPtr list) {
  std::string out;
  Plain(list, out);
  return out;
}

const int16_t kKinds[] = {VG_MECHA,  VG_MODULE, VG_CHARACTER, VG_COCKPIT, VG_WEAPON, VG_AMMO,
                          VG_MOVESYS, VG_HOLDER, VG_SENSOR,    VG_SUPPORT, VG_SHIELD, VG_EXARMOR,
                          VG_SWAG,   VG_PROP,   VG_ELECTRONICS, VG_USABLE, VG_REPAIRFUEL, VG_CONSUMABLE};
const int32_t kNumbers[] = {0,   1,    9,     10,     99,     100,    999,        1000,       -1,
                            -9,  -10,  -99,   -100,   32767,  -32768, 2147483647, -2147483647 - 1,
                            12345, -54321, 1000000000};

VrennPtr Child(VrennPtr parent, int16_t g, int16_t s, int16_t v, bool sub) {
  VrennPtr c = NewVrenn(parent);
  c->G = g;
  c->S = s;
  c->V = v;
  if (sub)
    InsertSubCom(parent, c);
  else
    InsertInvCom(parent, c);
  InitVrenn(c);
  return c;
}

// Parents of every kind with children of every kind, each initialised as
// the game does it, then some stats moved off their defaults.
VrennPtr ManyGroups() {
  VrennPtr forest = nullptr;
  int turn = 0;
  for (int16_t pg : kKinds) {
    for (int16_t ps = 0; ps < 3; ++ps) {
      VrennPtr parent = NewVrenn(nullptr);
      parent->G = pg;
      parent->S = ps;
      parent->V = static_cast<int16_t>(ps + 2);
      InitVrenn(parent);
      parent->Stat[8] = static_cast<int16_t>(ps * 7);
      AppendVrenn(forest, parent);
      for (int16_t cg : kKinds) {
        ++turn;
        VrennPtr c = Child(parent, cg, static_cast<int16_t>(turn % 4), static_cast<int16_t>(turn % 6 + 1), turn % 3 != 0);
        if (turn % 2 == 0) c->Stat[1 + turn % NumVrennStats] = static_cast<int16_t>(kNumbers[turn % 20]);
        if (turn % 5 == 0) c->Stat[NumVrennStats] = static_cast<int16_t>(c->Stat[NumVrennStats] + 1);
        SetNAtt(c->NA, static_cast<int16_t>(turn % 7), static_cast<int16_t>(turn % 11), kNumbers[(turn * 7) % 20]);
        SetSAtt(c->SA, "NAME <Thing " + std::to_string(turn) + ">");
      }
    }
  }
  return forest;
}

// A gun of one kind whose magazine stat alone tells it apart.
VrennPtr Gun(int16_t magazine) {
  VrennPtr gun = NewVrenn(nullptr);
  gun->G = VG_WEAPON;
  gun->S = 2;
  gun->V = 9;
  InitVrenn(gun);
  gun->Stat[8] = magazine;
  return gun;
}

}  // namespace

TEST_F(VrennTest, DefaultStatsLeftOutAsAFreshVrennPerVrennWouldHaveThem) {
  VrennPtr forest = ManyGroups();
  EXPECT_EQ(Write(forest), PlainText(forest));
  DisposeVrenn(forest);
}

// A weapon's clip takes its magazine from the weapon: weapons alike in
// all but that stat, and the first of them met again after the others.
TEST_F(VrennTest, DefaultStatsTellParentsApartByEveryStat) {
  VrennPtr forest = nullptr;
  for (int round = 0; round < 2; ++round) {
    for (int16_t mag = 0; mag < 6; ++mag) {
      VrennPtr gun = Gun(mag);
      AppendVrenn(forest, gun);
      for (int16_t s = 1; s <= 3; ++s) {
        VrennPtr clip = Child(gun, VG_AMMO, s, 9, true);
        clip->Stat[7] = static_cast<int16_t>(round + s - 1);
      }
    }
  }
  EXPECT_EQ(Write(forest), PlainText(forest));
  DisposeVrenn(forest);
}

// The writer takes a list's parent group from its first vrenn; a sibling
// that names another parent, or none, still gets its own defaults. A list
// written on its own (from below the top) starts with its holder's group.
TEST_F(VrennTest, DefaultStatsFollowEachVrennsOwnParent) {
  VrennPtr gun_a = Gun(3);
  VrennPtr gun_b = Gun(40);
  AppendVrenn(gun_a->Next, gun_b);
  std::vector<VrennPtr> clips;
  for (int i = 0; i < 6; ++i) clips.push_back(Child(gun_a, VG_AMMO, 2, 9, true));
  ASSERT_NE(clips[1]->Parent, nullptr);
  // Odd links, as a tree being rebuilt might have them for a moment.
  clips[1]->Parent = gun_b;
  clips[2]->Parent = nullptr;
  clips[4]->Parent = gun_b;
  const std::string fast = Write(gun_a);
  const std::string plain = PlainText(gun_a);
  EXPECT_EQ(fast, plain);
  EXPECT_EQ(Write(gun_a->SubCom), PlainText(gun_a->SubCom));
  for (VrennPtr c : clips) c->Parent = gun_a;
  // The links mattered: the clips under the other weapon differ.
  EXPECT_NE(Write(gun_a), fast);
  DisposeVrenn(gun_a);
}

TEST_F(VrennTest, SaveNumbersAreWrittenAtEveryWidthAndAtTheLimits) {
  VrennPtr forest = nullptr;
  for (int32_t n : kNumbers) {
    VrennPtr v = NewVrenn(nullptr);
    v->G = VG_SWAG;
    const int16_t narrow = static_cast<int16_t>(n);
    v->S = narrow;
    v->V = narrow;
    v->Scale = narrow;
    for (int i = 1; i <= NumVrennStats; ++i) v->Stat[i] = static_cast<int16_t>(narrow + i - 1);
    SetNAtt(v->NA, 7, narrow, n);
    AppendVrenn(forest, v);
  }
  EXPECT_EQ(Write(forest), PlainText(forest));
  DisposeVrenn(forest);
}
