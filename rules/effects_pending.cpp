// TEMPORARY SEAMS; see effects_pending.h for how they are retired.
#include "rules/effects_pending.h"

#include <algorithm>

#include "core/base/rpgdice.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/damage.h"

namespace pending {

int16_t AttemptDefenses(GameBoardPtr, VrennPtr TMaster, VrennPtr, int16_t SkRoll, const AttackFlags& AF) {
  ATTACK_Dodge = false;
  ATTACK_Parry = false;
  ATTACK_Resist = false;
  if (!VrennIsLive(TMaster) || !AF.CanDodge) return 0;
  const int skill = TMaster->G == VG_MECHA ? 5 : 10;
  ATTACK_DefSkillRank = SkillValue(TMaster, skill);
  const int16_t best = RollStep(ATTACK_DefSkillRank);
  DoleSkillExperience(TMaster, skill, 1);
  ATTACK_Dodge = best >= SkRoll;
  return best;
}

int32_t DamageVrenn(GameBoardPtr, VrennPtr Part, VrennPtr Weapon, int DMG, int, int N, const std::string&) {
  ClearDamageResults();
  if (!VrennIsLive(Part)) return 0;
  const int scale = Weapon != nullptr ? Weapon->Scale : Part->Scale;
  int64_t total = 0;
  for (int i = 0; i < N; ++i) total += RollDamage(DMG, scale);
  total = std::min<int64_t>(total, 30000);
  AddNAtt(Part->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, static_cast<int32_t>(total));
  Damage_DamageDone = static_cast<int32_t>(total);
  return Damage_DamageDone;
}

}  // namespace pending
