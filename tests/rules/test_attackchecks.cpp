// Readiness, firing arcs, reach, recharge, the skill of an attack, the use
// of one attack and the modifiers of the attack roll.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "attackkit.h"
#include "core/model/qmmodule.h"
#include "rules/action.h"
#include "rules/damage.h"
#include "rules/effects_checks.h"

using namespace attackkit;

namespace {

class AttackChecks : public AttackTest {};

// ---------------------------------------------------------------------------
// Arcs.

TEST(ArcCheck, OctantsOfEachArc) {
  // Squares around (10, 10), one in each octant 0..7 of the board's
  // octant rule.
  const int sq[8][2] = {{15, 12}, {12, 15}, {7, 15}, {5, 12}, {5, 8}, {7, 5}, {12, 5}, {15, 8}};
  struct Case {
    int facing;
    int arc;
    std::vector<int> octants;
  };
  const std::vector<Case> cases = {
      {0, ARC_F90, {0, 7}},
      {0, ARC_F180, {0, 7, 1, 6}},
      {0, ARC_360, {0, 1, 2, 3, 4, 5, 6, 7}},
      {3, ARC_F90, {3, 2}},
      {3, ARC_F180, {3, 2, 4, 1}},
      {7, ARC_F90, {7, 6}},
      {9, ARC_F90, {1, 0}},   // a facing from data counts mod 8
      {-1, ARC_F90, {7, 6}},
      {0, 5, {0, 7, 1, 6}},   // any other arc value reads as the half circle
  };
  for (const Case& c : cases) {
    for (int o = 0; o < 8; ++o) {
      bool want = false;
      for (int w : c.octants) want = want || w == o;
      EXPECT_EQ(ArcCheck(10, 10, c.facing, sq[o][0], sq[o][1], c.arc), want)
          << "facing " << c.facing << " arc " << c.arc << " octant " << o;
    }
  }
  EXPECT_TRUE(ArcCheck(10, 10, 0, 10, 10, ARC_360));
  EXPECT_TRUE(ArcCheck(10, 10, 4, 10, 10, ARC_F90));
}

TEST_F(AttackChecks, ArcOfThePartSeenFromTheRoot) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10, 0);
  VrennPtr body = a.mek->SubCom;
  VrennPtr bodyGun = Weapon(body, GS_BEAMGUN, 5, 5);   // forward quarter
  VrennPtr armGun = Weapon(a.arm, GS_BEAMGUN, 5, 5);   // half circle
  ArmedMecha t = MakeArmedMecha(b_, 12, 15);           // octant 1
  EXPECT_FALSE(ArcCheck(b_, a.mek, bodyGun, t.mek));
  EXPECT_TRUE(ArcCheck(b_, a.mek, armGun, t.mek));
  EXPECT_TRUE(ArcCheck(b_, a.mek, armGun, 12, 15));
  // The pilot inside stands where its mecha stands.
  EXPECT_TRUE(ArcCheck(b_, a.pilot, armGun, 12, 15));
  EXPECT_FALSE(ArcCheck(b_, nullptr, armGun, 12, 15));
  EXPECT_FALSE(ArcCheck(b_, a.mek, nullptr, t.mek));
  EXPECT_FALSE(ArcCheck(b_, a.mek, armGun, static_cast<VrennPtr>(nullptr)));
}

// ---------------------------------------------------------------------------
// Reach and sight.

TEST_F(AttackChecks, ReachOfWeaponsAndThrows) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10, 0);
  VrennPtr gun = Weapon(a.arm, GS_BEAMGUN, 5, 2);  // reach 2 x 3 = 6 at the board's scale
  VrennPtr sword = Weapon(a.arm, GS_MELEE, 5);
  ASSERT_EQ(WeaponRange(b_, gun), 6);
  struct Case {
    VrennPtr weapon;
    int x, y;
    bool inRange;
  };
  const std::vector<Case> cases = {
      {gun, 16, 10, true}, {gun, 17, 10, false}, {gun, 14, 14, true},
      {sword, 11, 10, true}, {sword, 11, 11, true}, {sword, 12, 10, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RangeCheck(b_, a.mek, c.weapon, c.x, c.y, 0), c.inRange) << c.x << "," << c.y;
    EXPECT_EQ(RangeArcCheck(b_, a.mek, c.weapon, c.x, c.y, 0), c.inRange) << c.x << "," << c.y;
  }
  // Behind the mecha: in reach but out of the arc.
  EXPECT_TRUE(RangeCheck(b_, a.mek, gun, 5, 10, 0));
  EXPECT_FALSE(RangeArcCheck(b_, a.mek, gun, 5, 10, 0));

  // A thrown sword reaches further than it strikes.
  SetSAtt(sword->SA, "TYPE <THROWN>");
  ASSERT_GT(ThrowingRange(b_, a.mek, sword), 1);
  const int far = 10 + ThrowingRange(b_, a.mek, sword);
  EXPECT_TRUE(RangeCheck(b_, a.mek, sword, far, 10, 0));
  EXPECT_TRUE(RangeArcCheck(b_, a.mek, sword, far, 10, 0));
  EXPECT_FALSE(RangeCheck(b_, a.mek, sword, far + 1, 10, 0));
  EXPECT_TRUE(MustBeThrown(b_, a.mek, sword, far, 10));
  EXPECT_FALSE(MustBeThrown(b_, a.mek, sword, 11, 10));
  EXPECT_FALSE(MustBeThrown(b_, a.mek, gun, 16, 10));
  EXPECT_FALSE(RangeCheck(b_, nullptr, gun, 11, 10, 0));
}

TEST_F(AttackChecks, NoShotThroughAWall) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10, 0);
  VrennPtr gun = Weapon(a.arm, GS_BEAMGUN, 5, 3);
  ArmedMecha t = MakeArmedMecha(b_, 16, 10);
  EXPECT_TRUE(RangeArcCheck(b_, a.mek, gun, t.mek));
  const int16_t wall = WallTerrain();
  ASSERT_NE(wall, 0);
  b_->Map(13, 10).Terr = wall;
  InvalidateShadowMap();
  EXPECT_FALSE(RangeArcCheck(b_, a.mek, gun, t.mek));
  EXPECT_TRUE(RangeCheck(b_, a.mek, gun, t.mek));  // reach alone ignores sight
}

// The range, arc and sight check as a walk of the trees reads it, each
// value read afresh for every question.
bool WalkedRangeArcCheck(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, int X, int Y, int Z) {
  if (!VrennIsLive(Master) || !VrennIsLive(Weapon)) return false;
  const int32_t mx = NAttValue(Master->NA, NAG_LOCATION, NAS_X);
  const int32_t my = NAttValue(Master->NA, NAG_LOCATION, NAS_Y);
  const int32_t md = NAttValue(Master->NA, NAG_LOCATION, NAS_D);
  const int16_t R = WeaponRange(GB, Weapon);
  bool ok = ArcCheck(mx, my, md, X, Y, WeaponArc(Weapon));
  const int16_t D = Range(Master, X, Y);
  if (ok && R < D) ok = ThrowingRange(GB, Master, Weapon) >= D;
  if (ok && GB != nullptr) ok = CalcObscurement(mx, my, MekAltitude(GB, Master), X, Y, Z, GB) != -1;
  return ok;
}

bool WalkedRangeArcCheck(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, VrennPtr Target) {
  if (!VrennIsLive(Target)) return false;
  VrennPtr t = FindRoot(Target);
  return WalkedRangeArcCheck(GB, Master, Weapon, NAttValue(t->NA, NAG_LOCATION, NAS_X),
                             NAttValue(t->NA, NAG_LOCATION, NAS_Y), MekAltitude(GB, t));
}

TEST_F(AttackChecks, OneCheckerAnswersEveryWeaponAndTargetAsTheWalk) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10, 1);
  VrennPtr bodyGun = Weapon(a.mek->SubCom, GS_BEAMGUN, 5, 2);  // forward quarter, reach 6
  VrennPtr armGun = Weapon(a.arm, GS_BEAMGUN, 5, 1);          // half circle, reach 3
  VrennPtr sword = Weapon(a.arm, GS_MELEE, 5);
  SetSAtt(sword->SA, "TYPE <THROWN>");                         // reach 1, thrown further
  VrennPtr tail = Part(a.mek, VG_MODULE, GS_TAIL, 1, 2);        // the whole circle
  VrennPtr broken = Weapon(a.arm, GS_BEAMGUN, 5, 2);
  boardkit::Destroy(broken);
  VrennPtr dead = Weapon(a.arm, GS_BEAMGUN, 5, 2);
  dead->G = VG_DISPOSEVRENN;  // marked for disposal: every check fails
  ASSERT_FALSE(VrennIsLive(dead));
  const std::vector<VrennPtr> weapons = {bodyGun, armGun, sword, tail, broken, dead, nullptr};

  // A wall in the way of some squares, and models around: one beside the
  // wall, a wreck, a pilot inside a mecha (its root is asked), one off the
  // map and one with no place at all.
  const int16_t wall = WallTerrain();
  ASSERT_NE(wall, 0);
  b_->Map(12, 13).Terr = wall;
  InvalidateShadowMap();
  std::vector<VrennPtr> targets;
  const int places[][2] = {{13, 15}, {13, 11}, {11, 14}, {10, 17}, {16, 16}, {9, 9}};
  for (const auto& p : places) targets.push_back(MakeArmedMecha(b_, p[0], p[1]).mek);
  boardkit::Destroy(targets[3]);
  ArmedMecha rider = MakeArmedMecha(b_, 12, 12);
  targets.push_back(rider.pilot);
  targets.push_back(rider.arm);
  ArmedMecha off = MakeArmedMecha(b_, -5, 12);
  targets.push_back(off.mek);
  VrennPtr nowhere = boardkit::OnBoard(b_, boardkit::MakeMecha(GS_BATTROID).mek);  // freed with the board
  targets.push_back(nowhere);
  targets.push_back(nullptr);

  for (GameBoardPtr gb : {static_cast<GameBoardPtr>(b_), static_cast<GameBoardPtr>(nullptr)}) {
    for (VrennPtr master : {a.mek, a.pilot, static_cast<VrennPtr>(nullptr)}) {
      // One checker for everything, its questions interleaved so that the
      // weapon and the target it remembers change often.
      RangeArcChecker shot(gb, master);
      for (VrennPtr t : targets) {
        for (VrennPtr w : weapons) {
          EXPECT_EQ(shot.Check(w, t), WalkedRangeArcCheck(gb, master, w, t));
          // The distance of the target just checked, with the heights the
          // check read, and of any other thing.
          EXPECT_EQ(shot.Distance(t), Range(gb, t, master));
          EXPECT_EQ(shot.Distance(a.mek), Range(gb, a.mek, master));
        }
      }
      for (VrennPtr w : weapons) {
        for (VrennPtr t : targets) {
          EXPECT_EQ(shot.Check(w, t), WalkedRangeArcCheck(gb, master, w, t));
        }
      }
      for (int x = -1; x <= 21; ++x) {
        for (int y = -1; y <= 21; ++y) {
          for (VrennPtr w : weapons) {
            for (int z : {0, 5}) {
              EXPECT_EQ(shot.Check(w, x, y, z), WalkedRangeArcCheck(gb, master, w, x, y, z))
                  << x << "," << y << "," << z;
            }
            const bool live = VrennIsLive(master) && VrennIsLive(w);
            EXPECT_EQ(shot.WithinReach(w, x, y), live && RangeCheck(gb, master, w, x, y, 0)) << x << "," << y;
          }
        }
      }
    }
  }
  // The cases that matter were among them: a line the wall blocks, a throw
  // beyond the sword's reach, the tail's whole circle.
  RangeArcChecker shot(b_, a.mek);
  EXPECT_TRUE(RangeCheck(b_, a.mek, bodyGun, targets[0]) && ArcCheck(b_, a.mek, bodyGun, targets[0]));
  EXPECT_FALSE(shot.Check(bodyGun, targets[0]));
  EXPECT_GT(Range(a.mek, 13, 11), WeaponRange(b_, sword));
  EXPECT_TRUE(shot.Check(sword, targets[1]));
  EXPECT_TRUE(shot.Check(tail, targets[5]));
  EXPECT_FALSE(shot.Check(bodyGun, targets[5]));
}

// The reach of the scans is compared without a square root; it must be
// the reach the rounded distance gives, up to the last square of every
// reach and one beyond, for reaches of nothing and below nothing too.
TEST_F(AttackChecks, TheReachOfAScanIsTheReachOfTheRoundedDistance) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10);
  std::vector<VrennPtr> weapons;
  for (int range = -1; range <= 13; ++range) weapons.push_back(Weapon(a.arm, GS_BEAMGUN, 5, range));
  VrennPtr sword = Weapon(a.arm, GS_MELEE, 5);
  SetSAtt(sword->SA, "TYPE <THROWN>");
  weapons.push_back(sword);
  ASSERT_LT(WeaponRange(b_, weapons[0]), 0);
  ASSERT_EQ(WeaponRange(b_, weapons[1]), 0);
  RangeArcChecker shot(b_, a.mek);
  for (int x = -35; x <= 55; ++x) {
    for (int y = -35; y <= 55; ++y) {
      for (VrennPtr w : weapons) {
        ASSERT_EQ(shot.WithinReach(w, x, y), RangeCheck(b_, a.mek, w, x, y, 0)) << x << "," << y << " " << w->Stat[STAT_RANGE];
      }
    }
  }
  // Far beyond every reach.
  EXPECT_FALSE(shot.WithinReach(weapons.back(), 10, 3000000));
  EXPECT_FALSE(shot.WithinReach(weapons.back(), -3000000, 10));
}

TEST(Range, BetweenPointsInThreeDimensions) {
  EXPECT_EQ(Range(1, 1, 0, 1, 1, 0), 0);
  EXPECT_EQ(Range(1, 1, 0, 4, 5, 0), 5);
  EXPECT_EQ(Range(1, 1, 0, 1, 1, 5), 5);
  EXPECT_EQ(Range(4, 5, 5, 1, 1, 0), 7);   // the root of 50, rounded
  EXPECT_EQ(Range(1, 1, -3, 2, 2, 0), 3);  // the root of 11, rounded
  EXPECT_EQ(Range(10, 10, 0, 13, 14, 0), Range(10, 10, 13, 14));
}

TEST_F(AttackChecks, AForgottenCheckerReadsTheMasterAndTheTargetAgain) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10, 0);
  VrennPtr gun = Weapon(a.arm, GS_BEAMGUN, 5, 1);
  ArmedMecha t = MakeArmedMecha(b_, 13, 10);
  RangeArcChecker shot(b_, a.mek);
  EXPECT_TRUE(shot.Check(gun, t.mek));
  // Turned away, the master is asked afresh once the checker forgets.
  boardkit::Place(a.mek, 10, 10, 4);
  shot.Forget();
  EXPECT_FALSE(shot.Check(gun, t.mek));
  EXPECT_EQ(shot.Check(gun, t.mek), WalkedRangeArcCheck(b_, a.mek, gun, t.mek));
  // A target that moved into the arc and out of reach.
  boardkit::Place(t.mek, 5, 10);
  shot.Forget();
  EXPECT_FALSE(shot.Check(gun, t.mek));
  boardkit::Place(t.mek, 8, 10);
  shot.Forget();
  EXPECT_TRUE(shot.Check(gun, t.mek));
#ifdef ZORVA_DEBUG
  // One that is not told is caught by the debug build's second opinion.
  boardkit::Place(t.mek, 13, 10);
  EXPECT_DEATH(shot.Check(gun, t.mek), "");
#endif
}

TEST_F(AttackChecks, ThrownThings) {
  VrennPtr pc = Person(b_, 5, 5);
  VrennPtr grenade = Part(nullptr, VG_AMMO, GS_GRENADE, 5, 0);
  InsertInvCom(pc, grenade);
  VrennPtr knife = Weapon(Hand(pc), GS_MELEE, 2);
  VrennPtr loose = Weapon(nullptr, GS_MELEE, 2);
  loose->Scale = 0;
  InsertInvCom(pc, loose);
  EXPECT_TRUE(InGeneralInventory(grenade));
  EXPECT_TRUE(InGeneralInventory(loose));
  EXPECT_FALSE(InGeneralInventory(knife));
  EXPECT_FALSE(InGeneralInventory(pc));
  EXPECT_TRUE(MustBeThrown(b_, pc, grenade, 6, 5));
  EXPECT_TRUE(MustBeThrown(b_, pc, loose, 6, 5));
  EXPECT_FALSE(MustBeThrown(b_, pc, knife, 20, 5));  // not a throwing knife
  EXPECT_FALSE(MustBeThrown(b_, pc, nullptr, 6, 5));
}

// ---------------------------------------------------------------------------
// Readiness.

TEST_F(AttackChecks, ReadinessByKindAndState) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10);
  VrennPtr body = a.mek->SubCom;
  VrennPtr leg = nullptr;
  for (VrennPtr m = a.mek->SubCom; m != nullptr; m = m->Next)
    if (m->S == GS_LEG) leg = m;
  VrennPtr sword = Weapon(a.arm, GS_MELEE, 5);
  VrennPtr beam = Weapon(a.arm, GS_BEAMGUN, 5, 3);
  VrennPtr cannon = Weapon(a.arm, GS_BALLISTIC, 5, 3);
  VrennPtr shield = Shield(a.arm, GS_PHYSICALSHIELD, 3, 1);
  VrennPtr safe = Weapon(a.arm, GS_BEAMGUN, 5, 3);
  SetNAtt(safe->NA, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH, 1);
  VrennPtr recharging = Weapon(a.arm, GS_BEAMGUN, 5, 3);
  SetNAtt(recharging->NA, NAG_WEAPONMODIFIER, NAS_RECHARGE, 1001);
  VrennPtr charged = Weapon(a.arm, GS_BEAMGUN, 5, 3);
  SetNAtt(charged->NA, NAG_WEAPONMODIFIER, NAS_RECHARGE, 1000);
  VrennPtr broken = Weapon(a.arm, GS_BEAMGUN, 5, 3);
  boardkit::Destroy(broken);

  struct Case {
    const char* what;
    VrennPtr part;
    bool form, ammo, time;
    bool ready;
  };
  const std::vector<Case> cases = {
      {"sword", sword, true, true, true, true},
      {"beam gun", beam, true, true, true, true},
      {"cannon without ammunition", cannon, true, true, true, false},
      {"cannon without ammunition, ammunition not asked", cannon, true, false, true, true},
      {"arm punches", a.arm, true, true, true, true},
      {"leg kicks", leg, true, true, true, true},
      {"body does not strike", body, true, true, true, false},
      {"shield is no weapon", shield, true, true, true, false},
      {"safety on", safe, true, true, true, false},
      {"recharging", recharging, true, true, true, false},
      {"recharging, time not asked", recharging, true, true, false, true},
      {"recharged this second", charged, true, true, true, true},
      {"destroyed", broken, true, true, true, false},
      {"nothing", nullptr, true, true, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadyToFire(b_, a.mek, c.part, c.form, c.ammo, c.time), c.ready) << c.what;
  }
  EXPECT_TRUE(ReadyToFire(b_, a.mek, sword));
  EXPECT_TRUE(ReadyToFire(b_, nullptr, sword));
}

// Readiness as it was first worked out, every question asked in the order
// of the rule: the throw, whether it works, the form, the kind.
bool WalkedReadyToFire(GameBoardPtr GB, VrennPtr User, VrennPtr Weapon, bool CheckForm, bool CheckAmmo,
                       bool CheckTime) {
  if (!VrennIsLive(User)) User = nullptr;
  if (!VrennIsLive(Weapon)) return false;
  const bool safe = NAttValue(Weapon->NA, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH) == 0;
  bool ready;
  if (User != nullptr && ThrowingRange(GB, User, Weapon) > 0) {
    ready = PartActive(Weapon) && safe;
  } else {
    ready = PartActive(Weapon) && InGoodModule(Weapon) && safe;
  }
  if (ready && CheckForm && !CheckTransformWeapon(Weapon)) ready = false;
  if (ready) {
    switch (Weapon->G) {
      case VG_WEAPON:
        if (Weapon->S == GS_BALLISTIC || Weapon->S == GS_MISSILE) {
          if (LocateGoodAmmo(Weapon) == nullptr) {
            ready = !CheckAmmo;
          } else {
            ready = CheckTime ? Check_WaitAMinute_Part(GB, Weapon) : true;
          }
        }
        break;
      case VG_MODULE: ready = Weapon->S == GS_ARM || Weapon->S == GS_LEG || Weapon->S == GS_TAIL; break;
      case VG_AMMO: ready = Weapon->S == GS_GRENADE && InGeneralInventory(Weapon); break;
      default: ready = false; break;
    }
  }
  if (ready && CheckTime && (GB == nullptr || RechargeAt(Weapon) > GB->ComTime)) ready = false;
  if (ready && FindMaster(Weapon) != FindRoot(Weapon)) ready = false;
  return ready;
}

// Readiness asks the cheap questions first; it must answer as the rule's
// order does for every kind of part, every state and every set of
// questions, and clear a weapon's spent order to wait just when that does.
TEST_F(AttackChecks, ReadinessAnswersAsTheRulesOrder) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10);
  std::vector<VrennPtr> parts;
  for (VrennPtr m = a.mek->SubCom; m != nullptr; m = m->Next) parts.push_back(m);  // body, legs, arm, ...
  for (int16_t s : {GS_HEAD, GS_TAIL, GS_WING, GS_TURRET, GS_STORAGE}) parts.push_back(Part(a.mek, VG_MODULE, s, 1, 2));
  VrennPtr cannon = Weapon(a.arm, GS_BALLISTIC, 5, 3);
  Ammo(cannon, 4);
  VrennPtr emptyCannon = Weapon(a.arm, GS_BALLISTIC, 5, 3);
  VrennPtr missiles = Weapon(a.mek->SubCom, GS_MISSILE, 5, 3);
  Ammo(missiles, 4);
  VrennPtr sword = Weapon(a.arm, GS_MELEE, 5);
  VrennPtr safe = Weapon(a.arm, GS_BEAMGUN, 5, 3);
  SetNAtt(safe->NA, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH, 1);
  VrennPtr recharging = Weapon(a.arm, GS_BEAMGUN, 5, 3);
  SetNAtt(recharging->NA, NAG_WEAPONMODIFIER, NAS_RECHARGE, 1001);
  VrennPtr broken = Weapon(a.arm, GS_BEAMGUN, 5, 3);
  boardkit::Destroy(broken);
  VrennPtr locked = Weapon(parts.back(), GS_BEAMGUN, 5, 3);  // in the storage module
  SetSAtt(parts.back()->SA, "TRANSFORM_WEAPON_LOCK_1 <TRUE>");
  SetSAtt(parts.back()->SA, "TRANSFORM_CURRENT <1>");
  // Carried loose: one thrown, one not; a shield; a broken arm's gun.
  VrennPtr looseThrown = Weapon(nullptr, GS_MELEE, 2);
  looseThrown->Scale = 2;
  SetSAtt(looseThrown->SA, "TYPE <THROWN>");
  InsertInvCom(a.mek, looseThrown);
  VrennPtr looseGun = Weapon(nullptr, GS_BEAMGUN, 2, 3);
  looseGun->Scale = 2;
  InsertInvCom(a.mek, looseGun);
  VrennPtr shield = Shield(a.arm, GS_PHYSICALSHIELD, 3, 1);
  VrennPtr brokenArm = Part(a.mek, VG_MODULE, GS_ARM, 1, 2);
  VrennPtr inBrokenArm = Weapon(brokenArm, GS_MELEE, 5);
  boardkit::Destroy(brokenArm);
  for (VrennPtr p : {cannon, emptyCannon, missiles, sword, safe, recharging, broken, locked, looseThrown, looseGun,
                     shield, brokenArm, inBrokenArm}) {
    parts.push_back(p);
  }
  // A soldier's grenades, loose and packed, a loose shell, a knife.
  VrennPtr pc = Person(b_, 5, 5);
  VrennPtr grenade = Part(nullptr, VG_AMMO, GS_GRENADE, 5, 0);
  InsertInvCom(pc, grenade);
  VrennPtr bag = Part(nullptr, VG_HOLDER, 0, 1, 0);
  InsertInvCom(pc, bag);
  VrennPtr packed = Part(nullptr, VG_AMMO, GS_GRENADE, 5, 0);
  InsertInvCom(bag, packed);
  VrennPtr shell = Part(nullptr, VG_AMMO, GS_BALLISTIC, 5, 0);
  InsertInvCom(pc, shell);
  for (VrennPtr p : {grenade, bag, packed, shell, Weapon(Hand(pc), GS_MELEE, 2)}) parts.push_back(p);
  parts.push_back(nullptr);

  // Each weapon's order to wait, spent (cleared by a full check) or not.
  const VrennPtr waiting[] = {cannon, missiles, emptyCannon};
  for (int32_t wait : {0, 999, 1000}) {
    for (VrennPtr user : {a.mek, pc, a.pilot, static_cast<VrennPtr>(nullptr)}) {
      for (VrennPtr part : parts) {
        for (int flags = 0; flags < 8; ++flags) {
          const bool form = (flags & 1) != 0, ammo = (flags & 2) != 0, time = (flags & 4) != 0;
          for (VrennPtr w : waiting) SetNAtt(w->NA, NAG_ACTION, NAS_CALLTIME, wait);
          const bool walked = WalkedReadyToFire(b_, user, part, form, ammo, time);
          std::vector<int32_t> after;
          for (VrennPtr w : waiting) after.push_back(NAttValue(w->NA, NAG_ACTION, NAS_CALLTIME));
          for (VrennPtr w : waiting) SetNAtt(w->NA, NAG_ACTION, NAS_CALLTIME, wait);
          EXPECT_EQ(ReadyToFire(b_, user, part, form, ammo, time), walked) << flags;
          for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(NAttValue(waiting[i]->NA, NAG_ACTION, NAS_CALLTIME), after[i]) << flags;
          }
        }
      }
    }
  }
  // Among them the answers that matter.
  EXPECT_TRUE(ReadyToFire(b_, a.mek, looseThrown));
  EXPECT_FALSE(ReadyToFire(b_, a.mek, looseGun));
  EXPECT_FALSE(ReadyToFire(b_, nullptr, looseThrown));
  EXPECT_FALSE(ReadyToFire(b_, a.mek, locked));
  EXPECT_TRUE(ReadyToFire(b_, a.mek, locked, false, true, true));
  EXPECT_FALSE(ReadyToFire(b_, a.mek, inBrokenArm));
  EXPECT_TRUE(ReadyToFire(b_, pc, grenade));
  EXPECT_FALSE(ReadyToFire(b_, pc, packed));
}

TEST_F(AttackChecks, AmmunitionAndTheWaitOfTheWeapon) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10);
  VrennPtr cannon = Weapon(a.arm, GS_BALLISTIC, 5, 3);
  VrennPtr clip = Ammo(cannon, 4);
  EXPECT_TRUE(ReadyToFire(b_, a.mek, cannon));
  SetNAtt(clip->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 4);  // empty
  EXPECT_FALSE(ReadyToFire(b_, a.mek, cannon));
  SetNAtt(clip->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 0);
  // A gun told to wait stays silent until its time has passed.
  SetNAtt(cannon->NA, NAG_ACTION, NAS_CALLTIME, 1000);
  EXPECT_FALSE(ReadyToFire(b_, a.mek, cannon));
  EXPECT_TRUE(ReadyToFire(b_, a.mek, cannon, true, true, false));
  b_->ComTime = 1001;
  EXPECT_TRUE(ReadyToFire(b_, a.mek, cannon));
}

TEST_F(AttackChecks, TransformationLocksItsWeapons) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10);
  VrennPtr gun = Weapon(a.arm, GS_BEAMGUN, 5, 3);
  SetSAtt(a.arm->SA, "TRANSFORM_WEAPON_LOCK_2 <TRUE>");
  EXPECT_TRUE(CheckTransformWeapon(gun));
  SetSAtt(a.arm->SA, "TRANSFORM_CURRENT <1>");
  EXPECT_TRUE(CheckTransformWeapon(gun));
  SetSAtt(a.arm->SA, "TRANSFORM_CURRENT <2>");
  EXPECT_FALSE(CheckTransformWeapon(gun));
  EXPECT_FALSE(ReadyToFire(b_, a.mek, gun));
  EXPECT_TRUE(ReadyToFire(b_, a.mek, gun, false, true, true));
}

TEST_F(AttackChecks, GrenadesAndStoredMecha) {
  VrennPtr pc = Person(b_, 5, 5);
  VrennPtr grenade = Part(nullptr, VG_AMMO, GS_GRENADE, 5, 0);
  InsertInvCom(pc, grenade);
  EXPECT_TRUE(ReadyToFire(b_, pc, grenade));
  // Without a thrower a loose grenade sits in no limb, so it is not ready.
  EXPECT_FALSE(ReadyToFire(b_, nullptr, grenade));
  VrennPtr bag = Part(nullptr, VG_HOLDER, 0, 1, 0);
  InsertInvCom(pc, bag);
  VrennPtr packed = Part(nullptr, VG_AMMO, GS_GRENADE, 5, 0);
  InsertInvCom(bag, packed);
  EXPECT_FALSE(ReadyToFire(b_, pc, packed));
  VrennPtr shell = Part(nullptr, VG_AMMO, GS_BALLISTIC, 5, 0);
  InsertInvCom(pc, shell);
  EXPECT_FALSE(ReadyToFire(b_, pc, shell));

  // A mecha carried inside another cannot fire.
  ArmedMecha carrier = MakeArmedMecha(b_, 20, 20);
  boardkit::Mecha inner = boardkit::MakeMecha(GS_BATTROID);
  VrennPtr innerArm = Part(inner.mek, VG_MODULE, GS_ARM, 1, 2);
  VrennPtr innerGun = Weapon(innerArm, GS_BEAMGUN, 5, 3);
  EXPECT_TRUE(ReadyToFire(b_, inner.mek, innerGun));
  InsertInvCom(carrier.mek, inner.mek);
  EXPECT_FALSE(ReadyToFire(b_, carrier.mek, innerGun));
}

// ---------------------------------------------------------------------------
// Recharge and the use of one attack.

TEST(RechargeTime, ByRatingAndBurst) {
  boardkit::Mecha m = boardkit::MakeMecha(GS_BATTROID);
  VrennPtr arm = Part(m.mek, VG_MODULE, GS_ARM, 1, 2);
  VrennPtr beam = Weapon(arm, GS_BEAMGUN, 5, 3, 0, 3);
  VrennPtr addon = Part(nullptr, VG_WEAPONADDON, 0, 1, 2);
  addon->Stat[STAT_RECHARGE] = 1;
  InsertInvCom(beam, addon);
  VrennPtr cannon = Weapon(arm, GS_BALLISTIC, 5, 3, 0, 4);
  VrennPtr slow = Weapon(arm, GS_BEAMGUN, 5, 3, 0, 1);
  VrennPtr drag = Part(nullptr, VG_WEAPONADDON, 0, 1, 2);
  drag->Stat[STAT_RECHARGE] = -3;
  InsertInvCom(slow, drag);
  VrennPtr wreck = Part(nullptr, VG_WEAPONADDON, 0, 1, 2);
  wreck->Stat[STAT_RECHARGE] = 5;
  boardkit::Destroy(wreck);
  InsertInvCom(cannon, wreck);

  EXPECT_EQ(RechargeTime(beam, 0), 15);
  EXPECT_EQ(RechargeTime(beam, 3), 30);     // a beam burst takes twice as long
  EXPECT_EQ(RechargeTime(cannon, 3), 15);   // other bursts do not; a destroyed add-on counts nothing
  EXPECT_EQ(RechargeTime(arm, 0), 30);      // anything not a weapon rates 2
  EXPECT_EQ(RechargeTime(slow, 0), 60);     // a rating summing below 1 counts as 1
  EXPECT_EQ(RechargeTime(slow, 2), 120);
  EXPECT_EQ(RechargeTime(nullptr, 0), 0);
  boardkit::Free(m.mek);
}

TEST_F(AttackChecks, BurstIsCutToTheRoundsLeft) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10);
  VrennPtr cannon = Weapon(a.arm, GS_BALLISTIC, 5, 3, 0, 2);
  VrennPtr clip = Ammo(cannon, 3);
  VrennPtr used = nullptr;
  int16_t atop = 5;
  EXPECT_TRUE(ClearAttack(b_, cannon, used, atop));
  EXPECT_EQ(used, clip);
  EXPECT_EQ(atop, 2);
  EXPECT_EQ(Spent(clip), 3);
  EXPECT_EQ(RechargeAt(cannon), 1000 + 30);
  // Empty now, and recharging anyway.
  atop = 0;
  EXPECT_FALSE(ClearAttack(b_, cannon, used, atop));
  EXPECT_EQ(used, nullptr);
  EXPECT_EQ(RechargeAt(cannon), 1030);
}

TEST_F(AttackChecks, OneUseBooked) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10);
  VrennPtr beam = Weapon(a.arm, GS_BEAMGUN, 5, 3, 0, 3);
  VrennPtr cannon = Weapon(a.arm, GS_BALLISTIC, 5, 3, 0, 2);
  VrennPtr clip = Ammo(cannon, 10);
  VrennPtr used = nullptr;

  int16_t atop = 0;
  EXPECT_TRUE(ClearAttack(b_, beam, used, atop));
  EXPECT_EQ(used, nullptr);
  EXPECT_EQ(RechargeAt(beam), 1020);
  b_->ComTime = 1010;
  EXPECT_FALSE(ClearAttack(b_, beam, used, atop));  // still recharging
  EXPECT_EQ(RechargeAt(beam), 1020);

  atop = -4;  // a negative option fires one shot, not a refund
  EXPECT_TRUE(ClearAttack(b_, cannon, used, atop));
  EXPECT_EQ(atop, 0);
  EXPECT_EQ(Spent(clip), 1);

  // A gun with no magazine never looks for ammunition while booking.
  VrennPtr odd = Weapon(a.arm, GS_BALLISTIC, 5, 3, 0, 2);
  VrennPtr oddClip = Ammo(odd, 10);
  odd->Stat[STAT_MAGAZINE] = 0;
  atop = 2;
  EXPECT_TRUE(ClearAttack(b_, odd, used, atop));
  EXPECT_EQ(used, nullptr);
  EXPECT_EQ(Spent(oddClip), 0);
  EXPECT_EQ(atop, 2);

  EXPECT_FALSE(ClearAttack(b_, nullptr, used, atop));
}

TEST_F(AttackChecks, ThrownGrenadeTakesItsBurst) {
  VrennPtr pc = Person(b_, 5, 5);
  VrennPtr grenade = Part(nullptr, VG_AMMO, GS_GRENADE, 5, 0);
  grenade->Stat[STAT_BURSTVALUE] = 3;
  InsertInvCom(pc, grenade);
  VrennPtr used = nullptr;
  int16_t atop = 0;
  EXPECT_TRUE(ClearAttack(b_, grenade, used, atop));
  EXPECT_EQ(atop, 3);
  EXPECT_EQ(used, nullptr);
  EXPECT_EQ(RechargeAt(grenade), 1030);
}

// ---------------------------------------------------------------------------
// Attack skill.

TEST_F(AttackChecks, SkillOfEachKindOfAttack) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10);
  VrennPtr pc = Person(b_, 5, 5);
  VrennPtr grenade = Part(nullptr, VG_AMMO, GS_GRENADE, 5, 0);
  grenade->Stat[STAT_GRENADESKILL] = 2;
  InsertInvCom(pc, grenade);
  VrennPtr pcArm = Hand(pc)->Parent;
  VrennPtr named = Weapon(a.arm, GS_BEAMGUN, 5, 3);
  SetSAtt(named->SA, "UseSkill <12>");
  VrennPtr nonsense = Weapon(a.arm, GS_BEAMGUN, 5, 3);
  SetSAtt(nonsense->SA, "UseSkill <99>");
  struct Case {
    const char* what;
    VrennPtr part;
    int skill;
  };
  const std::vector<Case> cases = {
      {"knife of a character", Weapon(Hand(pc), GS_MELEE, 2), 8},
      {"pistol of a character", Weapon(Hand(pc), GS_BALLISTIC, 4, 3), 6},
      {"rocket of a character", Weapon(Hand(pc), GS_MISSILE, 4, 3), 7},
      {"punch of a character", pcArm, 9},
      {"grenade of skill 2 thrown by a character", grenade, 7},
      {"mecha sword", Weapon(a.arm, GS_EMELEE, 12), 3},
      {"mecha gun of class 10", Weapon(a.arm, GS_BALLISTIC, 10, 3), 1},
      {"mecha cannon of class 12", Weapon(a.arm, GS_BALLISTIC, 12, 3), 2},
      {"mecha beam of class 11", Weapon(a.arm, GS_BEAMGUN, 11, 3), 2},
      {"mecha missiles", Weapon(a.arm, GS_MISSILE, 3, 3), 2},
      {"mecha punch", a.arm, 4},
      {"named skill", named, 12},
      {"a named skill that does not exist is ignored", nonsense, 1},
      {"nothing", nullptr, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(AttackSkillNeeded(c.part), c.skill) << c.what;
}

// ---------------------------------------------------------------------------
// Modifiers of the attack roll.

// Two walking mecha standing still on open ground: the attacker gets +3
// for standing, +3 for a target that could move but does not.
constexpr int kStillBoth = 6;

TEST_F(AttackChecks, RangeBandsOfTheWeapon) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10);
  VrennPtr gun = Weapon(a.arm, GS_BEAMGUN, 5, 10);
  ArmedMecha t = MakeArmedMecha(b_, 11, 10);
  struct Case {
    int range;
    int mod;
  };
  // Range 4 is inside the minimum range of a range-10 weapon: 10/2 - 4 + 1.
  const std::vector<Case> cases = {{1, 0}, {4, -2}, {5, -1}, {6, 2}, {8, 2}, {10, 2}, {15, 0}, {20, 0}, {25, -3}};
  for (const Case& c : cases) {
    boardkit::Place(t.mek, 10 + c.range, 10);
    EXPECT_EQ(CalcTotalModifiers(b_, gun, t.mek, 0, ""), kStillBoth + c.mod) << "range " << c.range;
  }
  // A short-ranged weapon has no minimum range.
  VrennPtr pistol = Weapon(a.arm, GS_BEAMGUN, 5, 4);
  boardkit::Place(t.mek, 12, 10);
  EXPECT_EQ(CalcTotalModifiers(b_, pistol, t.mek, 0, ""), kStillBoth + 2);
}

TEST_F(AttackChecks, ModifiersOfThePartsAndTheSituation) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10);
  ArmedMecha t = MakeArmedMecha(b_, 11, 10);
  VrennPtr gun = Weapon(a.arm, GS_BEAMGUN, 5, 0, 2);
  VrennPtr addon = Part(nullptr, VG_WEAPONADDON, 0, 1, 2);
  addon->Stat[STAT_ACCURACY] = 1;
  InsertInvCom(gun, addon);
  EXPECT_EQ(CalcTotalModifiers(b_, gun, t.mek, 0, ""), kStillBoth + 3);
  EXPECT_EQ(CalcTotalModifiers(b_, gun, t.mek, 4, ""), kStillBoth + 3 + 2);
  EXPECT_EQ(CalcTotalModifiers(b_, gun, t.mek, 12, ""), kStillBoth + 3 + 5);
  VrennPtr sword = Weapon(a.arm, GS_MELEE, 5);
  EXPECT_EQ(CalcTotalModifiers(b_, sword, t.mek, 4, ""), kStillBoth);  // bursts only count for guns
  EXPECT_EQ(CalcTotalModifiers(b_, a.arm, t.mek, 0, ""), kStillBoth - 2);

  // Aiming at a part: five per level below the root.
  EXPECT_EQ(CalcTotalModifiers(b_, sword, t.arm, 0, ""), kStillBoth - 5);
  EXPECT_EQ(CalcTotalModifiers(b_, sword, t.arm, 0, "BLAST 2"), kStillBoth);

  // Moving attacker, immobile target.
  boardkit::SetAction(a.mek, NAV_FULLSPEED);
  EXPECT_EQ(CalcTotalModifiers(b_, sword, t.mek, 0, ""), kStillBoth - 6);
  boardkit::SetAction(a.mek, NAV_NORMSPEED);
  EXPECT_EQ(CalcTotalModifiers(b_, sword, t.mek, 0, ""), kStillBoth - 3);
  boardkit::SetAction(a.mek, NAV_STOP);
  for (VrennPtr m = t.mek->SubCom; m != nullptr; m = m->Next)
    if (m->S == GS_LEG) boardkit::Destroy(m);
  ASSERT_EQ(BaseMoveRate(t.mek), 0);
  EXPECT_EQ(CalcTotalModifiers(b_, sword, t.mek, 0, ""), kStillBoth - 3 + 15);

  EXPECT_EQ(CalcTotalModifiers(b_, nullptr, t.mek, 0, ""), 0);
  EXPECT_EQ(CalcTotalModifiers(b_, sword, nullptr, 0, ""), 0);
}

TEST_F(AttackChecks, ShieldInTheSameArm) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10);
  ArmedMecha t = MakeArmedMecha(b_, 11, 10);
  VrennPtr sword = Weapon(a.arm, GS_MELEE, 5);
  VrennPtr shield = Shield(a.arm, GS_PHYSICALSHIELD, 3, 2);
  EXPECT_EQ(CalcTotalModifiers(b_, sword, t.mek, 0, ""), kStillBoth - 7);
  VrennPtr spike = Weapon(nullptr, GS_MELEE, 2);
  spike->Scale = 2;
  InsertInvCom(shield, spike);
  EXPECT_EQ(CalcTotalModifiers(b_, spike, t.mek, 0, ""), kStillBoth);
}

TEST_F(AttackChecks, ScaleDifference) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10);
  VrennPtr sword = Weapon(a.arm, GS_MELEE, 5);
  VrennPtr pc = Person(b_, 11, 10);
  ASSERT_GT(BaseMoveRate(pc), 0);
  // A mecha swinging at a person: two scales down, four points each.
  EXPECT_EQ(CalcTotalModifiers(b_, sword, pc, 0, ""), kStillBoth - 8);
  VrennPtr knife = Weapon(Hand(pc), GS_MELEE, 2);
  EXPECT_EQ(CalcTotalModifiers(b_, knife, a.mek, 0, ""), kStillBoth + 8);
}

int16_t TerrainNamed(const std::string& name) {
  for (int i = 1; i <= NUMTERR; ++i)
    if (name == TerrMan(i).Name) return static_cast<int16_t>(i);
  ADD_FAILURE() << "no terrain " << name;
  return 1;
}

TEST_F(AttackChecks, GroundBetweenAndBeneath) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10);
  ArmedMecha t = MakeArmedMecha(b_, 11, 10);
  VrennPtr sword = Weapon(a.arm, GS_MELEE, 5);
  const int16_t water = TerrainNamed("Water");
  const int16_t forest = TerrainNamed("Heavy Forest");
  struct Case {
    const char* what;
    int16_t under_attacker, under_target;
    int mod;  // besides the obscurement of the line, which is asked of the board
  };
  const std::vector<Case> cases = {
      {"open ground", 1, 1, 0},
      {"attacker under water", water, 1, -3},
      {"target lower down", 1, water, +1},
      {"target in the forest", 1, forest, 0},
  };
  for (const Case& c : cases) {
    b_->Map(10, 10).Terr = c.under_attacker;
    b_->Map(11, 10).Terr = c.under_target;
    InvalidateShadowMap();
    const int16_t O = CalcObscurement(a.mek, t.mek, b_);
    const int seen = O > 0 ? O : 0;
    EXPECT_EQ(CalcTotalModifiers(b_, sword, t.mek, 0, ""), kStillBoth + c.mod - seen) << c.what;
    // A blast is not aimed, so cover does not spoil it.
    EXPECT_EQ(CalcTotalModifiers(b_, sword, t.mek, 0, "BLAST 1"), kStillBoth + c.mod) << c.what;
  }
  b_->Map(10, 10).Terr = 1;
  b_->Map(11, 10).Terr = forest;
  InvalidateShadowMap();
  EXPECT_GT(CalcObscurement(a.mek, t.mek, b_), 0);  // the forest case above did test some cover
}

TEST_F(AttackChecks, StrainAndComplexity) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10);
  ArmedMecha t = MakeArmedMecha(b_, 11, 10);
  VrennPtr sword = Weapon(a.arm, GS_MELEE, 5);
  EXPECT_EQ(CalcTotalModifiers(b_, sword, t.mek, 0, "STRAIN COMPLEX 4"), kStillBoth);
  SetNAtt(a.pilot->NA, NAG_CONDITION, NAS_STAMINADOWN, 1000);
  SetNAtt(a.pilot->NA, NAG_CONDITION, NAS_MENTALDOWN, 1000);
  EXPECT_EQ(CalcTotalModifiers(b_, sword, t.mek, 0, "STRAIN"), kStillBoth - 10);
  EXPECT_EQ(CalcTotalModifiers(b_, sword, t.mek, 0, "COMPLEX 4"), kStillBoth - 4);
  EXPECT_EQ(CalcTotalModifiers(b_, sword, t.mek, 0, ""), kStillBoth);
}

// One situation serves a choice between weapons: every modifier made with
// it must be the one read afresh, whatever the weapon, its extra shots and
// its attack words, in whatever order they come (a blast first, which
// reads no cover; a word that asks for the pilot's stamina late), and
// whatever the two models are doing.
TEST_F(AttackChecks, ASituationKeptForAChoiceGivesTheModifiersReadAfresh) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10);
  VrennPtr otherArm = Part(a.mek, VG_MODULE, GS_ARM, 1, 2);
  Shield(otherArm, GS_PHYSICALSHIELD, 3, 2);
  VrennPtr launcher = Weapon(a.mek->SubCom, GS_MISSILE, 5, 8, 1);
  Ammo(launcher, 5);
  const std::vector<VrennPtr> weapons = {Weapon(a.arm, GS_BEAMGUN, 5, 10, 2), launcher, Weapon(a.arm, GS_MELEE, 5),
                                         Weapon(otherArm, GS_MELEE, 5), Weapon(a.arm, GS_BALLISTIC, 4, 3), a.arm};
  const std::vector<std::string> words = {"BLAST 1", "", "STRAIN", "COMPLEX 4", "ANTIAIR", "STRAIN COMPLEX 4"};
  ArmedMecha t = MakeArmedMecha(b_, 14, 11);
  const int16_t water = TerrainNamed("Water");
  const int16_t forest = TerrainNamed("Heavy Forest");
  struct Case {
    const char* what;
    std::function<void()> set;
  };
  const std::vector<Case> cases = {
      {"both still", [] {}},
      {"the attacker running", [&] { boardkit::SetAction(a.mek, NAV_FULLSPEED); }},
      {"the target in the forest", [&] { b_->Map(14, 11).Terr = forest; }},
      {"the attacker under water", [&] { b_->Map(10, 10).Terr = water; }},
      {"the pilot spent", [&] {
         SetNAtt(a.pilot->NA, NAG_CONDITION, NAS_STAMINADOWN, 1000);
         SetNAtt(a.pilot->NA, NAG_CONDITION, NAS_MENTALDOWN, 1000);
       }},
      {"the target far off", [&] { boardkit::Place(t.mek, 40, 11); }},
      {"the target off the map", [&] { boardkit::Place(t.mek, -3, 11); }},
  };
  for (const Case& c : cases) {
    c.set();
    InvalidateShadowMap();
    for (VrennPtr target : {t.mek, t.arm, t.pilot}) {
      AttackSituation kept(b_, a.mek, target);
      for (const std::string& atat : words) {
        for (VrennPtr w : weapons) {
          for (int atop : {0, 4}) {
            EXPECT_EQ(CalcTotalModifiers(b_, w, target, atop, atat, kept), CalcTotalModifiers(b_, w, target, atop, atat))
                << c.what << ", " << atat;
          }
        }
      }
    }
  }
  // A situation of another target, attacker or board is not used.
  boardkit::Place(t.mek, 12, 10);
  boardkit::SetAction(a.mek, NAV_STOP);
  AttackSituation ofTheArm(b_, a.mek, t.arm);
  AttackSituation ofNothing(b_, nullptr, nullptr);
  AttackSituation offBoard(nullptr, a.mek, t.mek);
  for (AttackSituation* other : {&ofTheArm, &ofNothing, &offBoard}) {
    EXPECT_EQ(CalcTotalModifiers(b_, weapons[0], t.mek, 0, "", *other), CalcTotalModifiers(b_, weapons[0], t.mek, 0, ""));
  }
  EXPECT_EQ(CalcTotalModifiers(b_, nullptr, t.mek, 0, "", ofTheArm), 0);
  EXPECT_EQ(CalcTotalModifiers(b_, weapons[0], nullptr, 0, "", ofTheArm), 0);
}

TEST_F(AttackChecks, ASituationKeptTooLongIsCaughtInTheDebugBuild) {
  ArmedMecha a = MakeArmedMecha(b_, 10, 10);
  ArmedMecha t = MakeArmedMecha(b_, 11, 10);
  VrennPtr sword = Weapon(a.arm, GS_MELEE, 5);
  AttackSituation kept(b_, a.mek, t.mek);
  EXPECT_EQ(CalcTotalModifiers(b_, sword, t.mek, 0, "", kept), kStillBoth);
  boardkit::SetAction(a.mek, NAV_FULLSPEED);
  // Started afresh after the change, it reads the change.
  kept = AttackSituation(b_, a.mek, t.mek);
  EXPECT_EQ(CalcTotalModifiers(b_, sword, t.mek, 0, "", kept), kStillBoth - STOPBONUS - RUNPENALTY);
#ifdef ZORVA_DEBUG
  boardkit::SetAction(a.mek, NAV_STOP);
  EXPECT_DEATH(CalcTotalModifiers(b_, sword, t.mek, 0, "", kept), "");
#endif
}

}  // namespace
