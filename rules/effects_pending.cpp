// TEMPORARY SEAMS; see effects_pending.h for how they are retired.
#include "rules/effects_pending.h"

#include <algorithm>

#include "core/base/rpgdice.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/damage.h"

namespace pending {

// The three flags are cleared before the early return, so a target that is not live or an attack
// that forbids dodging leaves none set. A tie goes to the defender: best 12 against SkRoll 12 sets
// ATTACK_Dodge.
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

}  // namespace pending
