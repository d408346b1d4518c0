// The grabbed character's mind, morale and skill experience, and a unit
// already on the board put back on the map.
#include <gtest/gtest.h>

#include "core/model/chartables.h"
#include "rules/ability.h"
#include "rules/movement.h"
#include "tests/script/scriptkit.h"

namespace {

using scriptkit::ScriptTest;

class CharacterState : public ScriptTest {};

TEST_F(CharacterState, MindMoraleAndSkillExperience) {
  VrennPtr c = OnBoard("Aster", NAV_DEFPLAYERTEAM);
  int32_t mental = CurrentMental(c);
  Grabbed_Vrenn = c;
  Run("GMENTAL");
  EXPECT_EQ(CurrentMental(c), mental - 5);
  EXPECT_GT(NAttValue(c->NA, NAG_ACTION, NAS_CALLTIME), 0);
  Grabbed_Vrenn = c;
  Run("GSKILLXP 12 40");
  EXPECT_GT(NAttValue(c->NA, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + 12), 0);
  Grabbed_Vrenn = nullptr;
  Run("GMENTAL GSKILLXP 12 40 GMORALEDMG 10");  // nothing without a grab
  EXPECT_EQ(CurrentMental(c), mental - 5);
}

TEST_F(CharacterState, DeployOnMapMovesAUnitOfTheBoard) {
  VrennPtr c = OnBoard("Aster", NAV_DEFPLAYERTEAM, 0);
  ASSERT_FALSE(OnTheMap(c));
  Grabbed_Vrenn = c;
  Run("DEPLOYVGONMAP");
  EXPECT_TRUE(OnTheMap(c));
  EXPECT_TRUE(Require_GFCombatDisplay);
}

}  // namespace
