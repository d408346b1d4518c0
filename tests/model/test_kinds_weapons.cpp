// Ammunition that fits, and weapon prices that stay finite.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "tests/model/kinds_support.h"

using kindtest::Att;
using kindtest::KindTest;
using kindtest::Pool;

namespace {

// One row of the matrix. The same pair is judged three times, and each flag is the answer expected
// of NotGoodAmmo in one mode, so true means the magazine is refused.
struct AmmoCase {
  const char* what;
  // Builds the weapon and the magazine to ask about.
  std::function<std::pair<Vrenn*, Vrenn*>(Pool&)> build;
  bool not_good_plain;    // both caliber switches off
  bool not_good_caliber;  // Backport_Caliber on
  bool not_good_qm1;      // Backport_Caliber_QM1Compatible on
};

// The magazine stat is fixed at 10, which makes the round count given to Clip the only capacity
// figure that varies between rows.
Vrenn* Gun(Pool& p, int type, int dc, int scale = 0) {
  Vrenn* w = p.Top(VG_WEAPON, type, dc, scale);
  w->Stat[STAT_MAGAZINE] = 10;
  return w;
}

// The round count is narrowed to 16 bits, so 32767 is the largest that arrives unchanged.
Vrenn* Clip(Pool& p, int type, int dc, int rounds, int scale = 0) {
  Vrenn* a = p.Top(VG_AMMO, type, dc, scale);
  a->Stat[STAT_AMMOPRESENT] = static_cast<int16_t>(rounds);
  return a;
}

class Weapons : public KindTest {};

TEST_F(Weapons, AmmunitionMatrixUnderEachCaliberSwitch) {
  const std::vector<AmmoCase> cases = {
      {"same class, no calibers",
       [](Pool& p) { return std::pair{Gun(p, GS_BALLISTIC, 5), Clip(p, GS_BALLISTIC, 5, 10)}; }, false, false, false},
      {"DC 6 clip in a DC 5 gun",
       [](Pool& p) { return std::pair{Gun(p, GS_BALLISTIC, 5), Clip(p, GS_BALLISTIC, 6, 10)}; }, true, false, true},
      {"DC 6 clip in a DC 5 gun of the same caliber",
       [](Pool& p) {
         // The calibers differ only in letter case and must still match. The matching caliber lets
         // the DC 6 clip in under both switches; without one, the row above is refused in QM1
         // mode. With the switches off the calibers count for nothing and the higher DC is
         // refused.
         Vrenn* w = Gun(p, GS_BALLISTIC, 5);
         Vrenn* a = Clip(p, GS_BALLISTIC, 6, 10);
         Att(w, "CALIBER <9mm>");
         Att(a, "CALIBER <9MM>");
         return std::pair{w, a};
       }, true, false, false},
      {"same class, other caliber",
       [](Pool& p) {
         // Class and DC agree here, so the differing caliber alone causes the refusal, and only
         // when a switch is on.
         Vrenn* w = Gun(p, GS_BALLISTIC, 5);
         Vrenn* a = Clip(p, GS_BALLISTIC, 5, 10);
         Att(w, "CALIBER <9mm>");
         Att(a, "CALIBER <5mm>");
         return std::pair{w, a};
       }, false, true, true},
      {"caliber matched through the original caliber",
       [](Pool& p) {
         // The clip has no CALIBER of its own; its CALIBER_ORG has to satisfy the gun's CALIBER.
         Vrenn* w = Gun(p, GS_BALLISTIC, 5);
         Vrenn* a = Clip(p, GS_BALLISTIC, 5, 10);
         Att(w, "CALIBER <9mm>");
         Att(a, "CALIBER_ORG <9mm>");
         return std::pair{w, a};
       }, false, false, false},
      {"caliber on one side only",
       [](Pool& p) {
         // A caliber on just one side counts as a mismatch under either switch, unlike the first
         // row, where neither side names one and the clip fits.
         Vrenn* w = Gun(p, GS_BALLISTIC, 5);
         Att(w, "CALIBER <9mm>");
         return std::pair{w, Clip(p, GS_BALLISTIC, 5, 10)};
       }, false, true, true},
      {"missiles in a gun",
       [](Pool& p) { return std::pair{Gun(p, GS_BALLISTIC, 5), Clip(p, GS_MISSILE, 5, 10)}; }, true, true, true},
      {"clip of another scale",
       [](Pool& p) { return std::pair{Gun(p, GS_BALLISTIC, 5), Clip(p, GS_BALLISTIC, 5, 10, 1)}; }, true, true, true},
      {"empty clip",
       [](Pool& p) {
         // All 10 rounds are marked as spent while the stat still says 10, so the check must
         // subtract the spent count and not read the stat alone.
         Vrenn* a = Clip(p, GS_BALLISTIC, 5, 10);
         SetNAtt(a->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 10);
         return std::pair{Gun(p, GS_BALLISTIC, 5), a};
       }, true, true, true},
      {"not ammunition",
       [](Pool& p) {
         // A second gun is given 10 rounds in the ammunition stat, so that its kind, and not a
         // lack of rounds, is what gets it refused.
         Vrenn* other = Gun(p, GS_BALLISTIC, 5);
         other->Stat[STAT_AMMOPRESENT] = 10;
         return std::pair{Gun(p, GS_BALLISTIC, 5), other};
       }, true, true, true},
      {"ten DC 3 missiles in a DC 2 launcher",
       [](Pool& p) { return std::pair{Gun(p, GS_MISSILE, 2), Clip(p, GS_MISSILE, 3, 10)}; }, true, true, true},
      {"ten DC 3 missiles of the launcher's caliber",
       [](Pool& p) {
         // Differs from the next row only in its round count: ten DC 3 missiles are refused where
         // six are accepted, so a matching caliber does not lift the limit on a launcher's load.
         Vrenn* w = Gun(p, GS_MISSILE, 2);
         Vrenn* a = Clip(p, GS_MISSILE, 3, 10);
         Att(w, "CALIBER <Stinger>");
         Att(a, "CALIBER <Stinger>");
         return std::pair{w, a};
       }, true, true, true},
      {"six DC 3 missiles of the launcher's caliber",
       [](Pool& p) {
         Vrenn* w = Gun(p, GS_MISSILE, 2);
         Vrenn* a = Clip(p, GS_MISSILE, 3, 6);
         Att(w, "CALIBER <Stinger>");
         Att(a, "CALIBER <Stinger>");
         return std::pair{w, a};
       }, true, false, false},
      {"missiles of another caliber",
       [](Pool& p) {
         // The two switches part here: Backport_Caliber accepts missiles of a foreign caliber,
         // while the QM1 mode refuses them as it does bullets.
         Vrenn* w = Gun(p, GS_MISSILE, 2);
         Vrenn* a = Clip(p, GS_MISSILE, 2, 10);
         Att(w, "CALIBER <Stinger>");
         Att(a, "CALIBER <Lance>");
         return std::pair{w, a};
       }, false, false, true},
  };
  for (const AmmoCase& c : cases) {
    for (int mode = 0; mode < 3; ++mode) {
      // Mode 0 leaves both switches off, mode 1 sets the first and mode 2 the second; they are
      // never on together.
      Backport_Caliber = mode == 1;
      Backport_Caliber_QM1Compatible = mode == 2;
      // The pair is built anew for each mode, so nothing one call might change can reach the next.
      Pool pool;
      auto [wep, mag] = c.build(pool);
      bool want = mode == 0 ? c.not_good_plain : (mode == 1 ? c.not_good_caliber : c.not_good_qm1);
      EXPECT_EQ(NotGoodAmmo(wep, mag), want) << c.what << " (switch " << mode << ")";
    }
  }
  // The loop ends with the QM1 switch on. Both are globals, so they are cleared before the null
  // checks and for the tests that run afterwards.
  Backport_Caliber = false;
  Backport_Caliber_QM1Compatible = false;
  Pool pool;
  EXPECT_TRUE(NotGoodAmmo(nullptr, Clip(pool, GS_BALLISTIC, 5, 10)));
  EXPECT_TRUE(NotGoodAmmo(Gun(pool, GS_BALLISTIC, 5), nullptr));
}

TEST_F(Weapons, OrdinaryPrices) {
  Pool p;
  Vrenn* gun = p.Top(VG_WEAPON, GS_BALLISTIC, 5, 0);
  // The product below is 175 x 9/10 = 157.5, and the expected 157 shows that the half is dropped.
  kindtest::Stats(gun, {3, 0, 2, 0, 0, 0, 0, 10});
  // 175 x (5/5) x (5/5) x (4/4) x (9/10) x (10/10)
  EXPECT_EQ(WeaponValue(gun), 157);

  Vrenn* clip = Clip(p, GS_BALLISTIC, 5, 20);
  EXPECT_EQ(BaseAmmoValue(clip), 10);
  EXPECT_EQ(AmmoValue(clip), 10);
  // The price follows the rounds that are left: with 10 of 20 spent, 10 becomes 5.
  SetNAtt(clip->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 10);
  EXPECT_EQ(AmmoValue(clip), 5);

  // With DC 4, N = 6 and F = 240, the expected value is 4 x 6 x 240 = 5760, divided by 50 last,
  // which gives 115 in whole numbers.
  Vrenn* grenade = Clip(p, GS_GRENADE, 4, 1);
  grenade->Stat[STAT_BURSTVALUE] = 2;
  Att(grenade, "TYPE <BLAST 3>");
  // N = 1 x 2 x 3; F = (45 - 5) x 3 x 2
  EXPECT_EQ(BaseAmmoValue(grenade), 4 * 6 * 240 / 50);
}

TEST_F(Weapons, ExtremeFiguresGiveFinitePrices) {
  // A weapon whose price would leave the 32-bit range if the factors were simply multiplied, or
  // whose figures are below zero.
  struct Extreme {
    const char* what;
    int type;
    std::vector<int> stats;
    const char* attack;
    bool positive;  // a price above 0 is expected (else only that it is computed)
  };
  const std::vector<Extreme> cases = {
      {"recharge 32767", GS_BALLISTIC, {5, 0, 32767, 2, 0, 0, 0, 10}, "", true},
      {"ten attack words", GS_BEAMGUN, {5, 2, 2, 2, 0, 0, 0, 0},
       "HYPER HYPER HYPER HYPER HYPER HYPER HYPER HYPER HYPER HYPER", true},
      {"every stat at its limit", GS_BALLISTIC, {32767, 32767, 32767, 32767, 0, 0, 0, 32767},
       "HYPER ARMORIGNORE RUST BLAST 16 LINE SWARM", true},
      {"negative figures", GS_BALLISTIC, {-32768, -32768, -32768, -32768, 0, 0, 0, -32768}, "HYPER", false},
      {"missile magazine 32767", GS_MISSILE, {32767, 5, 32767, 0, 0, 0, 0, 32767}, "HYPER HYPER", true},
  };
  for (const Extreme& c : cases) {
    Pool p;
    Vrenn* w = p.Top(VG_WEAPON, c.type, 25, 0);
    kindtest::Stats(w, c.stats);
    // An empty attack string adds no TYPE attribute at all, rather than an empty one.
    if (*c.attack) Att(w, std::string("TYPE <") + c.attack + ">");
    std::int32_t value = WeaponValue(w);
    // The scale is raised only after the first price is taken, so each row is priced once at scale
    // 0 and once at scale 10.
    w->Scale = 10;
    std::int32_t scaled = VrennValue(w);
    // Overflow that wrapped round could show up as a negative price, which this catches. The row
    // of negative figures has no set answer and passes once both calls return.
    if (c.positive) {
      EXPECT_GT(value, 0) << c.what;
      EXPECT_GT(scaled, 0) << c.what;  // the scale steps stop at the limit
    }
  }

  Pool p;
  Vrenn* w = p.Top(VG_WEAPON, GS_BEAMGUN, 5, 0);
  Att(w, "TYPE <HYPER HYPER HYPER HYPER HYPER HYPER HYPER HYPER HYPER HYPER>");
  // Ten attack words together must stop exactly at the largest 32-bit value and not wrap.
  EXPECT_EQ(AttackAttributeValue(w), std::numeric_limits<std::int32_t>::max());

  Vrenn* addon = p.Top(VG_WEAPONADDON, GS_GENERAL_AO, 32767, 0);
  kindtest::Stats(addon, {32767, 32767, 32767});
  Att(addon, "TYPE <HYPER HYPER HYPER>");
  EXPECT_EQ(WeaponAddonCost(addon), std::numeric_limits<std::int32_t>::max());

  // Both the DC and the round count are at the 16-bit limit. The base value need only stay
  // positive, but the full price must land exactly on the 32-bit maximum.
  Vrenn* ammo = Clip(p, GS_MISSILE, 32767, 32767);
  Att(ammo, "TYPE <HYPER HYPER HYPER HYPER HYPER BLAST 16>");
  EXPECT_GT(BaseAmmoValue(ammo), 0);
  EXPECT_EQ(AmmoValue(ammo), std::numeric_limits<std::int32_t>::max());
  ammo->Stat[STAT_AMMOPRESENT] = -1;  // a divisor of 0 before repair
  // The attack words and DC are unchanged, so the negative round count alone brings the price from
  // the maximum down to 0.
  EXPECT_EQ(AmmoValue(ammo), 0);
}

TEST_F(Weapons, BeamShieldsAndStatus) {
  Pool p;
  EXPECT_FALSE(CanDamageBeamShield(p.Top(VG_WEAPON, GS_BALLISTIC, 4)));
  // A DC 1 beam gun passes where the DC 4 ballistic weapon fails, so the class of weapon matters
  // here and not its strength.
  EXPECT_TRUE(CanDamageBeamShield(p.Top(VG_WEAPON, GS_BEAMGUN, 1)));
  EXPECT_TRUE(CanDamageBeamShield(p.Top(VG_WEAPON, GS_EMELEE, 20)));
  EXPECT_FALSE(CanDamageBeamShield(p.Top(VG_AMMO, GS_BALLISTIC, 4)));
  Vrenn* v = p.Top(VG_CHARACTER);
  // Asked before and after the attribute is set, so that the second answer can only come from the
  // value 3 stored under NAG_STATUSEFFECT.
  EXPECT_FALSE(HasStatus(v, NAS_HAYWIRE));
  SetNAtt(v->NA, NAG_STATUSEFFECT, NAS_HAYWIRE, 3);
  EXPECT_TRUE(HasStatus(v, NAS_HAYWIRE));
  EXPECT_STREQ(SX_NAME(18), "RUST");
  EXPECT_EQ(SX_STATMOD(14, 8), -7);
  // Index 99, and stat 9, one past the stat 8 asked for above, must both give a modifier of 0.
  EXPECT_EQ(SX_STATMOD(99, 1), 0);
  EXPECT_EQ(SX_STATMOD(14, 9), 0);
  EXPECT_TRUE(SX_VUNERABILITY(5, NAV_METAL));
  EXPECT_FALSE(SX_VUNERABILITY(5, 7));
  EXPECT_EQ(BLASTMODCOST(0), 10);
  EXPECT_EQ(BLASTMODCOST(40), 95);
}

}  // namespace
