// Every query of the kind rules on parts whose numbers lie anywhere in
// their fields, as a damaged or hostile design file could give them: no
// table is indexed outside its range and no figure wraps (the sanitizer
// run checks both), and the answers keep their documented bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "tests/model/kinds_support.h"

using kindtest::KindTest;
using kindtest::Pool;

namespace {

class Robustness : public KindTest {};

TEST_F(Robustness, ExtremeNumbersInEveryKind) {
  const std::vector<int> extremes = {-32768, -32767, -1, 0, 1, 2, 9, 10, 26, 100, 32767};
  for (int g = -11; g <= 22; ++g) {
    for (int x : extremes) {
      Pool p;
      Vrenn* top = p.Top(VG_MECHA, 0, 5, 2);
      Vrenn* part = Pool::Sub(top, g, x, x, 2);
      for (int i = 1; i <= 8; ++i) part->Stat[i] = static_cast<int16_t>(x);
      SetNAtt(part->NA, NAG_VRENNOPS, NAS_MATERIAL, x);
      SetNAtt(part->NA, NAG_VRENNOPS, NAS_MASSADJUST, x * 65536);
      SetNAtt(part->NA, NAG_VRENNOPS, NAS_FUDGE, x * 65536);
      SetNAtt(part->NA, NAG_STATUSEFFECT, static_cast<int16_t>(x), 1);
      SetSAtt(part->SA, "TYPE <HYPER BLAST " + std::to_string(x) + " CHARA MECHA CYBER>");
      Vrenn* inner = Pool::Sub(part, g, x, x, x);
      Pool::Inv(part, g, -x, x, x);
      Pool::Inv(inner, VG_AMMO, GS_BALLISTIC, x, x);

      EXPECT_GE(VrennMass(top), 0);
      EXPECT_GE(ComponentMass(part), 0);
      (void)VrennValue(top);
      (void)VrennValue(part);
      (void)VrennMaxDamage(part);
      (void)VrennMaxArmor(part);
      (void)ComponentComplexity(part);
      (void)SubComComplexity(part);
      (void)EncumberanceLevel(part);
      (void)VrennName(part);
      (void)FullVrennName(part);
      (void)MassString(part);
      (void)FormatDescString(part);
      (void)WeaponArc(inner);
      (void)IsLegalSlot(part, inner);
      (void)IsLegalSubCom(part, inner);
      (void)CanBeInstalled(part, inner);
      (void)NotGoodAmmo(part, inner);
      (void)InGoodModule(inner);
      (void)MasterSize(inner);
      (void)SeekVrenn(top, g, x);
      if (g == VG_CHARACTER) {
        for (int s = 1; s <= 8; ++s) EXPECT_GE(CStat(part, s), 1);
      }
      // Children first: repairing a part may remove its illegal children.
      CheckVrennRange(inner);
      CheckVrennRange(part);
      (void)VrennValue(top);
      EXPECT_GE(VrennMass(top), 0);
    }
  }
}

}  // namespace
