// Attack choice of the computer players: target, weapon, aim and recharge.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/qmweapon.h"
#include "rules/damage.h"
#include "rules/effects_checks.h"
#include "tests/world/ai/ai_support.h"

namespace {

using attackkit::Ammo;
using attackkit::Weapon;
using boardkit::Part;

// One model put on the shooter's row for the scans over the board: where
// it stands, its side, whether it is hidden or wrecked, and what the scan
// should make of it.
struct ScanCase {
  const char* what;
  int x;
  int32_t team;
  bool hidden, wrecked, expected;
};

class AIAttackTest : public ai_test::AITest {
protected:
  // A shooter of team 2 at 10,10 facing east with a beam gun of range 8.
  void SetUp() override {
    AITest::SetUp();
    shooter = Mecha(NAV_DEFENEMYTEAM, 10, 10, 0);
    gun = Weapon(shooter.arm, GS_BEAMGUN, 5, 8, 2);
  }
  int32_t Recharge() const { return NAttValue(shooter.mek->NA, NAG_EPISODEDATA, NAS_INITRECHARGE); }
  attackkit::ArmedMecha Place(const ScanCase& c) {
    attackkit::ArmedMecha t = Mecha(c.team, c.x, 10);
    if (c.hidden) Hide(t.mek);
    if (c.wrecked) boardkit::Destroy(t.mek->SubCom);  // the body
    return t;
  }
  attackkit::ArmedMecha shooter;
  VrennPtr gun = nullptr;
};

TEST_F(AIAttackTest, AnAttackSetsTheRechargeAndNoneStartsBeforeIt) {
  Mecha(NAV_DEFPLAYERTEAM, 11, 10);  // adjacent
  SetNAtt(shooter.mek->NA, NAG_EPISODEDATA, NAS_INITRECHARGE, gb->ComTime + 1);
  AttackTargetOfOppurtunity(gb, shooter.mek);
  EXPECT_EQ(Recharge(), gb->ComTime + 1);  // no attack while recharging

  SetNAtt(shooter.mek->NA, NAG_EPISODEDATA, NAS_INITRECHARGE, gb->ComTime);
  AttackTargetOfOppurtunity(gb, shooter.mek);
  EXPECT_EQ(Recharge(), gb->ComTime + ReactionTime(shooter.mek));
}

TEST_F(AIAttackTest, OnlyASeenActiveEnemyInReachIsChosen) {
  const ScanCase cases[] = {
      {"seen enemy in reach", 14, NAV_DEFPLAYERTEAM, false, false, true},
      {"unseen enemy", 14, NAV_DEFPLAYERTEAM, true, false, false},
      {"wrecked enemy", 14, NAV_DEFPLAYERTEAM, false, true, false},
      {"enemy out of reach", 48, NAV_DEFPLAYERTEAM, false, false, false},
      {"enemy behind", 6, NAV_DEFPLAYERTEAM, false, false, false},
      {"friend", 14, NAV_DEFENEMYTEAM, false, false, false},
  };
  for (const ScanCase& c : cases) {
    attackkit::ArmedMecha t = Place(c);
    SetNAtt(shooter.mek->NA, NAG_EPISODEDATA, NAS_INITRECHARGE, 0);
    gb->ComTime += 100;
    AttackTargetOfOppurtunity(gb, shooter.mek);
    EXPECT_EQ(Recharge() != 0, c.expected) << c.what;
    Mark_VG_DisposeVrenn(t.mek);
    Purge_VG_DisposeVrenn(gb->Meks);
  }
}

// The target scan asks the cheap questions first and reads the shooter's
// place, arc and reach once; it must attack the model the walk over the
// board chooses: the nearest live enemy on the map in range, arc and line
// of fire, active and seen, the first of equals. The models that fail one
// test each stand nearer than those that pass.
TEST_F(AIAttackTest, TheScanAttacksTheModelTheWalkChooses) {
  auto walked = [&]() -> VrennPtr {
    VrennPtr best = nullptr;
    int16_t nearest = 0;
    for (VrennPtr m = gb->Meks; m != nullptr; m = m->Next) {
      if (!VrennIsLive(m) || !OnTheMap(m) || !AreEnemies(gb, shooter.mek, m)) continue;
      if (!RangeArcCheck(gb, shooter.mek, gun, m) || !VrennActive(m) || !MekCanSeeTarget(gb, shooter.mek, m)) continue;
      const int16_t r = Range(gb, m, shooter.mek);
      if (best == nullptr || r < nearest) {
        best = m;
        nearest = r;
      }
    }
    return best;
  };
  const int16_t wall = attackkit::WallTerrain();
  ASSERT_NE(wall, 0);
  gb->Map(12, 12).Terr = wall;
  InvalidateShadowMap();
  Place({"wrecked enemy", 11, NAV_DEFPLAYERTEAM, false, true, false});
  Hide(Mecha(NAV_DEFPLAYERTEAM, 11, 11).mek);
  Mecha(NAV_DEFPLAYERTEAM, 8, 10);   // behind
  Mecha(NAV_DEFENEMYTEAM, 12, 9);    // a friend
  VrennPtr walled = Mecha(NAV_DEFPLAYERTEAM, 13, 13).mek;
  ASSERT_FALSE(RangeArcCheck(gb, shooter.mek, gun, walled));
  ASSERT_TRUE(RangeCheck(gb, shooter.mek, gun, walled) && ArcCheck(gb, shooter.mek, gun, walled));
  VrennPtr far = Mecha(NAV_DEFPLAYERTEAM, 16, 10).mek;
  VrennPtr first = Mecha(NAV_DEFPLAYERTEAM, 10, 15).mek;   // 5 squares off
  VrennPtr second = Mecha(NAV_DEFPLAYERTEAM, 15, 10).mek; // 5 squares off too
  const VrennPtr expected[] = {first, second, far, nullptr};
  for (VrennPtr want : expected) {
    ASSERT_EQ(walked(), want);
    ATTACK_TMaster = nullptr;
    SetNAtt(shooter.mek->NA, NAG_EPISODEDATA, NAS_INITRECHARGE, 0);
    gb->ComTime += 100;
    AttackTargetOfOppurtunity(gb, shooter.mek);
    EXPECT_EQ(static_cast<VrennPtr>(ATTACK_TMaster), want);
    // The one attacked leaves the board for the next round.
    if (want != nullptr) {
      Mark_VG_DisposeVrenn(want);
      Purge_VG_DisposeVrenn(gb->Meks);
    }
  }
}

// A weapon reaches to the end of its range, or as far as it can be thrown
// when it is thrown and that is further, and not a square beyond.
TEST_F(AIAttackTest, AWeaponReachesToTheEndOfItsRangeOrItsThrow) {
  for (bool thrown : {false, true}) {
    if (thrown) {
      gun->Stat[STAT_RANGE] = 1;
      SetSAtt(gun->SA, "TYPE <THROWN>");
      shooter.mek->V = 6;  // a big mecha throws far
    }
    const int16_t reach = std::max(WeaponRange(gb, gun), ThrowingRange(gb, shooter.mek, gun));
    ASSERT_GT(reach, 2);
    ASSERT_LT(reach, 30);
    if (thrown) {
      ASSERT_GT(reach, WeaponRange(gb, gun));
    }
    for (int beyond = 0; beyond <= 1; ++beyond) {
      attackkit::ArmedMecha t = Mecha(NAV_DEFPLAYERTEAM, 10 + reach + beyond, 10);
      SetNAtt(shooter.mek->NA, NAG_EPISODEDATA, NAS_INITRECHARGE, 0);
      gb->ComTime += 100;
      AttackTargetOfOppurtunity(gb, shooter.mek);
      EXPECT_EQ(Recharge() != 0, beyond == 0)
          << (thrown ? "thrown, " : "fired, ") << "target " << reach + beyond << " squares away";
      Mark_VG_DisposeVrenn(t.mek);
      Purge_VG_DisposeVrenn(gb->Meks);
    }
  }
}

TEST_F(AIAttackTest, TheFirstOfEqualWeaponsInTreeOrderIsUsed) {
  attackkit::ArmedMecha t = Mecha(NAV_DEFPLAYERTEAM, 13, 10);
  VrennPtr second = Weapon(shooter.arm, GS_BEAMGUN, 5, 8, 2);
  EXPECT_EQ(SelectBestWeapon(gb, shooter.mek, t.mek), gun);
  // A stronger one later in the tree wins.
  second->V = 9;
  EXPECT_EQ(SelectBestWeapon(gb, shooter.mek, t.mek), second);
  EXPECT_EQ(SelectBestWeapon(gb, shooter.mek, nullptr), nullptr);
}

TEST_F(AIAttackTest, AnEmptyGunIsReloadedFromTheInventoryBeforeTheChoice) {
  gun->V = 1;  // the beam gun is the poorer weapon now
  VrennPtr cannon = Weapon(shooter.arm, GS_BALLISTIC, 8, 8, 2);
  VrennPtr spare = Part(nullptr, VG_AMMO, GS_BALLISTIC, 8, 2);
  spare->Stat[STAT_AMMOPRESENT] = 10;
  SetSAtt(spare->SA, "NAME <Cannon Belt>");
  InsertInvCom(shooter.mek, spare);
  attackkit::ArmedMecha t = Mecha(NAV_DEFPLAYERTEAM, 13, 10);
  EXPECT_EQ(SelectBestWeapon(gb, shooter.mek, t.mek), cannon);
  EXPECT_EQ(spare->Parent, cannon);
  EXPECT_TRUE(DialogSaid("Cannon Belt")) << testing::PrintToString(Dialog());
}

TEST_F(AIAttackTest, ABlastIsHeldWhileAFriendStandsInItsRadius) {
  VrennPtr launcher = Weapon(shooter.arm, GS_MISSILE, 20, 8, 2);
  Ammo(launcher, 10);
  SetSAtt(launcher->SA, "TYPE <BLAST 2>");
  attackkit::ArmedMecha t = Mecha(NAV_DEFPLAYERTEAM, 16, 10);
  EXPECT_EQ(SelectBestWeapon(gb, shooter.mek, t.mek), launcher);
  attackkit::ArmedMecha friendNear = Mecha(NAV_DEFENEMYTEAM, 16, 11);
  EXPECT_EQ(SelectBestWeapon(gb, shooter.mek, t.mek), gun);
  // The shooter itself counts as a friend.
  Mark_VG_DisposeVrenn(friendNear.mek);
  Purge_VG_DisposeVrenn(gb->Meks);
  SetNAtt(t.mek->NA, NAG_LOCATION, NAS_X, 11);
  EXPECT_EQ(SelectBestWeapon(gb, shooter.mek, t.mek), gun);
}

TEST_F(AIAttackTest, ASoldierWhoFailsHisKnowledgeRollThrowsAnyway) {
  VrennPtr pc = Person(NAV_DEFENEMYTEAM, 20, 20, 0);
  VrennPtr grenade = Weapon(attackkit::Hand(pc), GS_MISSILE, 5, 6, 0);
  grenade->Scale = 0;
  Ammo(grenade, 5)->Scale = 0;
  SetSAtt(grenade->SA, "TYPE <BLAST 16>"  /* 4 tiles on a mecha-scale map */);
  VrennPtr foe = Person(NAV_DEFPLAYERTEAM, 23, 20);
  Person(NAV_DEFENEMYTEAM, 23, 21);  // a friend beside the target
  pc->Stat[STAT_KNOWLEDGE] = 1;
  {
    ScriptedRandom roll({11});  // the d12 shows 12 and rolls on: well above 1
    roll.Push({0});
    EXPECT_EQ(SelectBestWeapon(gb, pc, foe), grenade);
  }
  pc->Stat[STAT_KNOWLEDGE] = 40;
  {
    ScriptedRandom roll({0});
    EXPECT_EQ(SelectBestWeapon(gb, pc, foe), nullptr);
  }
}

TEST_F(AIAttackTest, HeavyGunsAimAtTheBodyLightOnesAtTheWeakestPart) {
  attackkit::ArmedMecha t = Mecha(NAV_DEFPLAYERTEAM, 13, 10);
  // The target's parts: body (first), legs, arm. Give the arm the least armour.
  for (VrennPtr p = t.mek->SubCom; p != nullptr; p = p->Next) p->Stat[1] = 0;
  VrennPtr body = t.mek->SubCom;
  ASSERT_EQ(body->S, GS_BODY);
  gun->V = 8;
  EXPECT_EQ(CalledShotPart(gun, t.mek), body);
  gun->V = 3;
  VrennPtr weakest = CalledShotPart(gun, t.mek);
  ASSERT_NE(weakest, nullptr);
  for (VrennPtr p = t.mek->SubCom; p != nullptr; p = p->Next) EXPECT_LE(VrennCurrentArmor(weakest), VrennCurrentArmor(p));
  // A target made of nothing is hit whole.
  VrennPtr blob = Part(nullptr, VG_MECHA, 0, 1, 2);
  EXPECT_EQ(CalledShotPart(gun, blob), nullptr);
  DisposeVrenn(blob);
}

TEST_F(AIAttackTest, APoorShotMakesNoCalledShotAndASingleMissileGetsOptionZero) {
  attackkit::ArmedMecha t = Mecha(NAV_DEFPLAYERTEAM, 13, 10);
  VrennPtr launcher = Weapon(shooter.arm, GS_MISSILE, 5, 8, 2);
  launcher->Stat[STAT_MAGAZINE] = 1;
  Ammo(launcher, 1);
  SetNAtt(t.pilot->NA, NAG_SKILL, 5, 40);  // far better at dodging than the shooter at aiming
  ScriptedRandom draws({0, 0});
  const AIAttackPlan plan = PlanAIAttack(gb, shooter.mek, launcher, t.mek);
  EXPECT_EQ(plan.Target, t.mek);
  EXPECT_EQ(plan.AtOp, 0);
  // The called-shot die, then the salvo die of one missile, which can only show 0.
  EXPECT_EQ(draws.Ranges(), (std::vector<int32_t>{10, 1}));
}

TEST_F(AIAttackTest, AGoodShotAimsOrFiresItsBurst) {
  attackkit::ArmedMecha t = Mecha(NAV_DEFPLAYERTEAM, 13, 10);
  SetNAtt(shooter.pilot->NA, NAG_SKILL, 6, 40);  // mecha gunnery
  SetNAtt(shooter.pilot->NA, NAG_SKILL, 7, 40);  // mecha weapons of every kind
  SetNAtt(shooter.pilot->NA, NAG_SKILL, 8, 40);
  gun->Stat[STAT_BURSTVALUE] = 3;
  gun->V = 8;
  struct Case {
    const char* what;
    std::vector<int32_t> draws;
    bool aimed;
    int atop;
  } cases[] = {
      {"called shot, burst too small for the dice", {0, 0, 2, 2}, true, 0},
      {"called shot turned into a burst", {0, 0, 1, 1}, false, 3},
      {"no called shot on a 1 in 3", {0, 1}, false, 3},
  };
  for (const Case& c : cases) {
    ScriptedRandom draws(c.draws);
    const AIAttackPlan plan = PlanAIAttack(gb, shooter.mek, gun, t.mek);
    EXPECT_EQ(plan.Target != t.mek, c.aimed) << c.what;
    EXPECT_EQ(plan.AtOp, c.atop) << c.what;
    EXPECT_EQ(draws.Left(), 0u) << c.what;
  }
}

// Every numeric attribute of a tree, part by part, as text: what an attack
// can change in a model.
std::string NumericState(VrennPtr v) {
  std::string out;
  for (; v != nullptr; v = v->Next) {
    out += "[" + std::to_string(v->G) + "/" + std::to_string(v->S);
    for (NAttPtr n = v->NA; n != nullptr; n = n->Next)
      out += " " + std::to_string(n->G) + "," + std::to_string(n->S) + "=" + std::to_string(n->V);
    out += NumericState(v->SubCom) + NumericState(v->InvCom) + "]";
  }
  return out;
}

// The choice SelectBestWeapon makes, worked out by reading each weapon's
// worth afresh (no blast weapons here, so every ready weapon in reach and
// arc is safe to fire).
VrennPtr FreshChoice(GameBoardPtr gb, VrennPtr mek, VrennPtr target) {
  VrennPtr best = nullptr;
  int64_t bestG = 0;
  std::function<void(VrennPtr)> walk = [&](VrennPtr p) {
    for (; p != nullptr; p = p->Next) {
      if (!VrennIsLive(p)) continue;
      if ((p->G == VG_MODULE || p->G == VG_WEAPON) && ReadyToFire(gb, mek, p) && RangeArcCheck(gb, mek, p, target)) {
        const int64_t g = WeaponGoodness(gb, p, target);
        if (best == nullptr || g > bestG) {
          best = p;
          bestG = g;
        }
      }
      walk(p->SubCom);
      walk(p->InvCom);
    }
  };
  walk(mek->SubCom);
  walk(mek->InvCom);
  return best;
}

// The choice reads the shooter's skill once for each skill number and the
// target's defence once; it must choose as fresh reads for every weapon
// would, whichever skill is the pilot's best. The weapons of one skill come
// apart in the tree, the later one the stronger, so that a skill read for
// another weapon would show; the last gun reloads before it is judged.
TEST_F(AIAttackTest, TheWeaponChoiceReadsEachSkillOnceAndChoosesAsFreshReadsWould) {
  attackkit::ArmedMecha t = Mecha(NAV_DEFPLAYERTEAM, 11, 10);
  gun->V = 3;                                                     // mecha gunnery
  Ammo(Weapon(shooter.arm, GS_MISSILE, 3, 8, 2), 10);             // mecha artillery
  VrennPtr launcher = Weapon(shooter.arm, GS_MISSILE, 4, 8, 2);   // artillery
  Ammo(launcher, 10);
  VrennPtr blade = Weapon(shooter.arm, GS_MELEE, 4, 1, 2);        // mecha weapons
  VrennPtr rifle = Weapon(shooter.arm, GS_BALLISTIC, 4, 8, 2);    // gunnery, empty
  const VrennPtr expected[] = {rifle, launcher, blade};
  for (int best = 1; best <= 4; ++best) {
    SCOPED_TRACE("best skill " + std::to_string(best));
    for (int k = 1; k <= 4; ++k) SetNAtt(shooter.pilot->NA, NAG_SKILL, k, k == best ? 30 : 1);
    VrennPtr spare = Part(nullptr, VG_AMMO, GS_BALLISTIC, 4, 2);
    spare->Stat[STAT_AMMOPRESENT] = 10;
    InsertInvCom(shooter.mek, spare);
    VrennPtr w = SelectBestWeapon(gb, shooter.mek, t.mek);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(spare->Parent, rifle);  // reloaded on the way
    EXPECT_EQ(w, FreshChoice(gb, shooter.mek, t.mek));
    if (best <= 3) {
      EXPECT_EQ(w, expected[best - 1]);
    } else {
      EXPECT_EQ(w->G, VG_MODULE);  // a kick or a punch
    }
    // Empty the rifle for the next case.
    Mark_VG_DisposeVrenn(spare);
    Purge_VG_DisposeVrenn(shooter.mek);
  }
}

// The attack on a target of opportunity hands the skills its weapon choice
// read on to the attack. It must be the attack that SelectBestWeapon and
// then AIAttacker make, reading them afresh: the same dice in the same
// order, the same damage, the same last messages.
TEST_F(AIAttackTest, TheAttackIsTheOneAFreshChoiceAndAttackMake) {
  Mark_VG_DisposeVrenn(shooter.mek);
  Purge_VG_DisposeVrenn(gb->Meks);
  struct Outcome {
    std::vector<int32_t> ranges;
    std::string shooter, target;
    std::vector<std::string> dialog;
  };
  auto run = [&](uint32_t seed, int gunnery, bool fresh) {
    attackkit::ArmedMecha a = Mecha(NAV_DEFENEMYTEAM, 10, 10, 0);
    VrennPtr g = Weapon(a.arm, GS_BEAMGUN, 5, 8, 2);
    g->Stat[STAT_BURSTVALUE] = 2;
    Ammo(Weapon(a.arm, GS_MISSILE, 4, 8, 2), 10);
    SetNAtt(a.pilot->NA, NAG_SKILL, 1, gunnery);
    SetNAtt(a.pilot->NA, NAG_SKILL, 2, 12);
    attackkit::ArmedMecha t = Mecha(NAV_DEFPLAYERTEAM, 13, 10);
    SeedRandomGenerator(seed);
    Outcome o;
    {
      ScriptedRandom record;
      if (fresh) {
        VrennPtr w = SelectBestWeapon(gb, a.mek, t.mek);
        if (w != nullptr) AIAttacker(gb, a.mek, w, t.mek);
      } else {
        AttackTargetOfOppurtunity(gb, a.mek);
      }
      o.ranges = record.Ranges();
    }
    o.shooter = NumericState(a.mek);
    o.target = NumericState(t.mek);
    // What this attack reported: the console from its last "attacks" line.
    const std::vector<std::string> said = Dialog();
    auto from = std::find_if(said.rbegin(), said.rend(),
                             [](const std::string& l) { return l.find(" attacks ") != std::string::npos; });
    if (from != said.rend()) o.dialog.assign(std::next(from).base(), said.end());
    for (VrennPtr m : {a.mek, t.mek}) Mark_VG_DisposeVrenn(m);
    Purge_VG_DisposeVrenn(gb->Meks);
    return o;
  };
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    for (int gunnery : {1, 8, 30}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", gunnery " + std::to_string(gunnery));
      const Outcome made = run(seed, gunnery, false);
      const Outcome fresh = run(seed, gunnery, true);
      ASSERT_FALSE(made.ranges.empty());
      EXPECT_EQ(made.ranges, fresh.ranges);
      EXPECT_EQ(made.shooter, fresh.shooter);
      EXPECT_EQ(made.target, fresh.target);
      EXPECT_FALSE(made.dialog.empty());
      EXPECT_EQ(made.dialog, fresh.dialog);
    }
  }
}

// Whether to take a fighting form asks what the walk over the board asks:
// a live enemy on the map within the reach of the longest reaching weapon
// (here the gun), active and seen. The arc does not matter here.
TEST_F(AIAttackTest, CheckToFireAsksOfEveryModelWhatTheWalkAsks) {
  auto walked = [&] {
    for (VrennPtr m = gb->Meks; m != nullptr; m = m->Next) {
      if (VrennIsLive(m) && AreEnemies(gb, shooter.mek, m) && OnTheMap(m) && RangeCheck(gb, shooter.mek, gun, m) &&
          VrennActive(m) && MekCanSeeTarget(gb, shooter.mek, m))
        return true;
    }
    return false;
  };
  const int reach = std::max(WeaponRange(gb, gun), ThrowingRange(gb, shooter.mek, gun));
  ASSERT_GT(reach, 4);
  ASSERT_LT(reach, 30);
  const ScanCase cases[] = {
      {"seen enemy in reach", 14, NAV_DEFPLAYERTEAM, false, false, true},
      {"enemy at the end of the reach", 10 + reach, NAV_DEFPLAYERTEAM, false, false, true},
      {"enemy one square beyond", 11 + reach, NAV_DEFPLAYERTEAM, false, false, false},
      {"enemy behind, in reach", 6, NAV_DEFPLAYERTEAM, false, false, true},
      {"unseen enemy", 14, NAV_DEFPLAYERTEAM, true, false, false},
      {"wrecked enemy", 14, NAV_DEFPLAYERTEAM, false, true, false},
      {"enemy off the map", 60, NAV_DEFPLAYERTEAM, false, false, false},
      {"friend", 14, NAV_DEFENEMYTEAM, false, false, false},
  };
  for (const ScanCase& c : cases) {
    attackkit::ArmedMecha t = Place(c);
    EXPECT_EQ(CheckToFire(gb, shooter.mek), c.expected) << c.what;
    EXPECT_EQ(CheckToFire(gb, shooter.mek), walked()) << c.what;
    Mark_VG_DisposeVrenn(t.mek);
    Purge_VG_DisposeVrenn(gb->Meks);
  }
}

}  // namespace
