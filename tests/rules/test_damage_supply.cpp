// Where a weapon's spare rounds come from and how much overload a mecha's
// engines carry.
#include <gtest/gtest.h>

#include "core/base/ui4qm.h"
#include "core/model/qmmodule.h"
#include "core/model/qmsupport.h"
#include "core/model/qmswag.h"
#include "core/model/qmweapon.h"
#include "rules/damage.h"
#include "tests/model/kinds_support.h"

namespace {

using kindtest::Att;
using kindtest::Pool;

void Wreck(Vrenn* v) { SetNAtt(v->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 30000); }

Vrenn* Rounds(Vrenn* a, int present) {
  a->Stat[STAT_AMMOPRESENT] = static_cast<int16_t>(present);
  return a;
}

class SupplyTest : public kindtest::KindTest {};

TEST_F(SupplyTest, SpareRoundsAreSearchedDepthFirstPartsBeforeInventory) {
  Pool pool;
  Vrenn* mek = pool.Top(VG_MECHA, 0, 5, 2);
  Vrenn* body = Pool::Sub(mek, VG_MODULE, GS_BODY, 5);
  Pool::Sub(body, VG_SUPPORT, GS_ENGINE, 5);
  Vrenn* arm = Pool::Sub(mek, VG_MODULE, GS_ARM, 5);
  Vrenn* gun = Pool::Sub(arm, VG_WEAPON, GS_BALLISTIC, 5);
  Rounds(Pool::Sub(gun, VG_AMMO, GS_BALLISTIC, 5), 10);  // loaded, not spare

  // Rounds the mecha carries, rounds carried by its body and by the arm
  // the body's walk reaches first.
  Vrenn* in_hold = Rounds(Pool::Inv(mek, VG_AMMO, GS_BALLISTIC, 5), 10);
  Vrenn* on_arm = Rounds(Pool::Inv(arm, VG_AMMO, GS_BALLISTIC, 5), 10);
  Vrenn* on_body = Rounds(Pool::Inv(body, VG_AMMO, GS_BALLISTIC, 5), 10);
  // The body comes first in the list; its own inventory is searched after
  // its sub-components, which hold nothing.
  EXPECT_EQ(SearchGoodAmmo(mek, gun), on_body);
  RemoveVrenn(body->InvCom, on_body);
  EXPECT_EQ(SearchGoodAmmo(mek, gun), on_arm);
  // Nothing inside a wrecked arm is reached; the mecha's own hold is last.
  Wreck(arm);
  EXPECT_EQ(SearchGoodAmmo(mek, gun), in_hold);
  SetNAtt(arm->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 0);
  // Empty rounds and rounds of another class do not feed the gun.
  on_arm->Stat[STAT_AMMOPRESENT] = 0;
  on_arm->V = 4;
  EXPECT_EQ(SearchGoodAmmo(mek, gun), in_hold);
  RemoveVrenn(mek->InvCom, in_hold);
  EXPECT_EQ(SearchGoodAmmo(mek, gun), nullptr);

  // A launcher is fed the same way; a beam gun and a sword never are.
  Vrenn* launcher = Pool::Sub(arm, VG_WEAPON, GS_MISSILE, 6);
  Vrenn* missiles = Rounds(Pool::Inv(mek, VG_AMMO, GS_MISSILE, 6), 4);
  EXPECT_EQ(SearchGoodAmmo(mek, launcher), missiles);
  Vrenn* beam = Pool::Sub(arm, VG_WEAPON, GS_BEAMGUN, 6);
  Rounds(Pool::Inv(mek, VG_AMMO, GS_BEAMGUN, 6), 4);
  EXPECT_EQ(SearchGoodAmmo(mek, beam), nullptr);
  EXPECT_EQ(SearchGoodAmmo(nullptr, launcher), nullptr);
  EXPECT_EQ(SearchGoodAmmo(mek, nullptr), nullptr);
}

TEST_F(SupplyTest, CustomEngineCapacityIsEveryWorkingEngineOutsideTheCockpits) {
  Pool pool;
  Vrenn* mek = pool.Top(VG_MECHA, 0, 5, 2);
  Vrenn* body = Pool::Sub(mek, VG_MODULE, GS_BODY, 5);
  Vrenn* main_engine = Pool::Sub(body, VG_SUPPORT, GS_ENGINE, 5);
  Vrenn* arm = Pool::Sub(mek, VG_MODULE, GS_ARM, 5);
  Vrenn* arm_engine = Pool::Sub(arm, VG_SUPPORT, GS_ENGINE, 3);
  Vrenn* cockpit = Pool::Sub(body, VG_COCKPIT, 0, 1);
  Pool::Sub(cockpit, VG_CHARACTER, 0, 0, 0);
  Pool::Sub(cockpit, VG_SUPPORT, GS_ENGINE, 7);
  Pool::Sub(body, VG_SUPPORT, GS_GYRO, 9);  // not an engine

  // The standard rule: the mecha's own size.
  mek->V = 6;
  EXPECT_EQ(OverloadCapacity(mek), 60);
  // With free support, the first engine found, whatever the mecha's size.
  Cheat_MechaCustomize_FreeSupport = true;
  EXPECT_EQ(OverloadCapacity(mek), 50);
  Cheat_MechaCustomize_FreeSupport = false;

  Att(mek, "CUSTOM_ENGINE <TRUE>");
  EXPECT_EQ(OverloadCapacity(mek), 80) << "body and arm engines; the cockpit's is not counted";
  // The custom engine wins over the free-support rule.
  Cheat_MechaCustomize_FreeSupport = true;
  EXPECT_EQ(OverloadCapacity(mek), 80);
  Cheat_MechaCustomize_FreeSupport = false;
  Wreck(arm_engine);
  EXPECT_EQ(OverloadCapacity(mek), 50);
  SetNAtt(arm_engine->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 0);
  Wreck(arm);
  EXPECT_EQ(OverloadCapacity(mek), 50) << "nothing inside a wrecked module counts";
  Wreck(main_engine);
  EXPECT_EQ(OverloadCapacity(mek), 0);
  EXPECT_EQ(OverloadCapacity(nullptr), 0);
}

}  // namespace
