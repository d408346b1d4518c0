// Handing parts over, loading magazines and emptying wrecks.
#include <gtest/gtest.h>

#include <string>

#include "attackkit.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "rules/items.h"

namespace {

using attackkit::Ammo;
using attackkit::Weapon;
using boardkit::Part;

class ItemsTest : public attackkit::AttackTest {};

TEST_F(ItemsTest, OnlyBallisticAndMissileWeaponsTakeAmmunition) {
  struct Case {
    int16_t g, s;
    bool needs;
  } cases[] = {{VG_WEAPON, GS_BALLISTIC, true}, {VG_WEAPON, GS_MISSILE, true}, {VG_WEAPON, GS_BEAMGUN, false},
               {VG_WEAPON, GS_MELEE, false},    {VG_MODULE, GS_BALLISTIC, false}, {VG_AMMO, GS_BALLISTIC, false}};
  for (const Case& c : cases) {
    VrennPtr w = Part(nullptr, c.g, c.s, 5, 2);
    // The kind is tested as well as the subtype: a module with the ballistic subtype takes no
    // ammunition, and neither does a magazine itself.
    EXPECT_EQ(NeedAmmo(w), c.needs) << c.g << "/" << c.s;
    // Marking leaves the weapon allocated but no longer counted as one, so it still has to be
    // freed below.
    Mark_VG_DisposeVrenn(w);
    EXPECT_FALSE(NeedAmmo(w));
    DisposeVrenn(w);
  }
  EXPECT_FALSE(NeedAmmo(nullptr));
}

TEST_F(ItemsTest, ALoadedGunNeedsNoReloadAndAnEmptyOneTakesTheSpare) {
  attackkit::ArmedMecha a = attackkit::MakeArmedMecha(b_, 10, 10);
  VrennPtr gun = Weapon(a.arm, GS_BALLISTIC, 5, 6);
  VrennPtr mag = Ammo(gun, 10);
  std::string report = "untouched";
  // Success here means the gun is ready to fire, not that something was loaded: the report keeps
  // its old text.
  EXPECT_TRUE(ReloadAmmo(b_, a.mek, gun, &report));
  EXPECT_EQ(report, "untouched");

  // Spend the magazine; a spare waits in the mecha's inventory.
  SetNAtt(mag->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 10);
  VrennPtr spare = Part(nullptr, VG_AMMO, GS_BALLISTIC, 5, 2);
  spare->Stat[STAT_AMMOPRESENT] = 10;
  SetSAtt(spare->SA, "NAME <Spare Drum>");
  InsertInvCom(a.mek, spare);
  // Remembered to show that a real reload costs the mecha time; the test only asks that the call
  // time grows.
  const int32_t before = NAttValue(a.mek->NA, NAG_ACTION, NAS_CALLTIME);
  EXPECT_TRUE(ReloadAmmo(b_, a.mek, gun, &report));
  EXPECT_EQ(spare->Parent, gun);
  EXPECT_EQ(mag->Parent, a.mek);  // the empty magazine went to the inventory
  EXPECT_TRUE(IsFoundAlongTrack(a.mek->InvCom, mag));
  // The rules tests load no message files: the line is the key itself.
  EXPECT_EQ(report, "Ammo loaded");
  EXPECT_GT(NAttValue(a.mek->NA, NAG_ACTION, NAS_CALLTIME), before);
}

TEST_F(ItemsTest, ReloadingABeamGunOrWithoutSparesFails) {
  attackkit::ArmedMecha a = attackkit::MakeArmedMecha(b_, 10, 10);
  VrennPtr beam = Weapon(a.arm, GS_BEAMGUN, 5, 6);
  std::string report;
  EXPECT_FALSE(ReloadAmmo(b_, a.mek, beam, &report));
  VrennPtr gun = Weapon(a.arm, GS_BALLISTIC, 5, 6);
  // This gun has neither a magazine nor a spare in reach. Failure leaves the report empty, so a
  // caller has to go by the returned value.
  EXPECT_FALSE(ReloadAmmo(b_, a.mek, gun, &report));
  EXPECT_TRUE(report.empty());
  EXPECT_FALSE(ReloadAmmo(b_, nullptr, gun));
}

TEST_F(ItemsTest, APartThatCannotBeCarriedLandsAtTheFeetOnThePlayersSide) {
  VrennPtr pc = attackkit::Person(b_, 7, 8);
  boardkit::SetTeam(pc, NAV_LANCEMATETEAM);
  // A mecha-scale module cannot go into a person's pack.
  VrennPtr big = Part(nullptr, VG_MECHA, 0, 5, 2);
  // The rest of the test depends on this refusal; a part that fits would go into the pack and
  // never reach the ground.
  ASSERT_FALSE(IsLegalSlot(pc, big));
  GivePartToPC(b_, big, pc);
  EXPECT_TRUE(IsFoundAlongTrack(b_->Meks, big));
  // The dropped part gets the player's default team rather than the lancemate team of the person
  // it was meant for.
  EXPECT_EQ(NAttValue(big->NA, NAG_LOCATION, NAS_TEAM), NAV_DEFPLAYERTEAM);
  EXPECT_EQ(NAttValue(big->NA, NAG_LOCATION, NAS_X), 7);
  EXPECT_EQ(NAttValue(big->NA, NAG_LOCATION, NAS_Y), 8);

  // Without a board it simply goes into the inventory.
  VrennPtr other = Part(nullptr, VG_MECHA, 0, 5, 2);
  // The slot is just as unsuitable as before, but with no board to drop the part on, it is carried
  // anyway.
  GivePartToPC(nullptr, other, pc);
  EXPECT_EQ(other->Parent, pc);
}

TEST_F(ItemsTest, ShakedownTakesTheMoneyAndEmptiesTheWreckButNotTheCockpit) {
  attackkit::ArmedMecha a = attackkit::MakeArmedMecha(b_, 10, 10);
  SetNAtt(a.mek->NA, NAG_EXPERIENCE, NAS_CREDITS, 300);
  SetNAtt(a.pilot->NA, NAG_EXPERIENCE, NAS_CREDITS, 50);  // in the cockpit: kept
  // Money on a built-in part counts too, so the sum below is 300 + 20 = 320, without the pilot's
  // 50.
  SetNAtt(a.arm->NA, NAG_EXPERIENCE, NAS_CREDITS, 20);
  VrennPtr loot = Part(nullptr, VG_WEAPON, GS_MELEE, 3, 2);
  InsertInvCom(a.mek, loot);
  VrennPtr broken = Part(nullptr, VG_WEAPON, GS_MELEE, 3, 2);
  boardkit::Destroy(broken);
  // Hung on the arm, not the mecha, to show that the search goes down into the inventories of
  // built-in parts.
  InsertInvCom(a.arm, broken);
  VrennPtr pilotsThing = Part(nullptr, VG_WEAPON, GS_MELEE, 1, 0);
  InsertInvCom(a.pilot, pilotsThing);

  // The last two arguments are the square where the loot is laid down.
  EXPECT_EQ(Shakedown(b_, a.mek, 4, 5), 320);
  EXPECT_EQ(b_->Meks, loot);  // pushed in front
  EXPECT_EQ(NAttValue(loot->NA, NAG_LOCATION, NAS_X), 4);
  // Looks at the arm's list and not at the broken weapon itself, whose pointer should not be used
  // after the search.
  EXPECT_EQ(a.arm->InvCom, nullptr);  // the wrecked one is gone
  EXPECT_EQ(pilotsThing->Parent, a.pilot);
  EXPECT_EQ(NAttValue(a.pilot->NA, NAG_EXPERIENCE, NAS_CREDITS), 50);
  // The wreck is marked as searched, and a second search brings no money.
  EXPECT_EQ(NAttValue(a.mek->NA, NAG_EPISODEDATA, NAS_RANSACKED), 1);
  EXPECT_EQ(Shakedown(b_, a.mek, 4, 5), 0);
  EXPECT_EQ(Shakedown(b_, nullptr, 4, 5), 0);
}

}  // namespace
