/*
 * Checks eating, continuous use, clue skills, field repair and the choice of robot parts. Each
 * test gives a character the items it needs, queues menu answers and runs one function inside
 * Play, then reads hunger, portions, damage, messages and call time. The global
 * backpack::ForceQuit reports whether an action closes the backpack screen; it keeps its value
 * between calls, so tests that read it clear it first.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/qmswag.h"
#include "game/inventory/backpack.h"
#include "game/inventory/useitem.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/movement.h"
#include "rules/skilluse.h"
#include "tests/game/inventory/invkit.h"
#include "tests/support/gamefixture.h"

namespace {

using namespace invkit;

constexpr int kFirstAid = 20;

int Hunger(VrennPtr v) { return NAttValue(v->NA, NAG_CONDITION, NAS_HUNGER); }

// Finds the first body module among the direct parts and gives null when there is none. The repair
// tests put damage here, because it is a part every expanded character is expected to have.
VrennPtr Body(VrennPtr pc) {
  for (VrennPtr m = pc->SubCom; m != nullptr; m = m->Next)
    if (m->G == VG_MODULE && m->S == GS_BODY) return m;
  return nullptr;
}

class UseItem : public gamefixture::GameTest {
protected:
  VrennPtr Person(const std::string& name = "Rook", int x = 8) {
    VrennPtr pc = AddCharacter(name, NAV_DEFPLAYERTEAM, x, 8);
    ExpandCharacter(pc);
    EmptyInventories(pc);
    return pc;
  }
};

TEST_F(UseItem, EatingByHunger) {
  struct Case {
    int food;
    int hunger;
    bool eaten;
  };
  // With food worth 10, hunger 5 is refused and 6 is accepted, leaving 6 - 10 = -4. Food worth 0
  // is eaten even at hunger -20.
  const Case cases[] = {{10, 5, false}, {10, 6, true}, {0, 0, true}, {0, -20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.food) + " at " + std::to_string(c.hunger));
    VrennPtr pc = Person();
    VrennPtr food = Give(pc, "Trail Rations");
    food->V = static_cast<int16_t>(c.food);
    SetNAtt(pc->NA, NAG_CONDITION, NAS_HUNGER, c.hunger);
    backpack::ForceQuit = false;
    // Worked out before the meal, since eating uses up a portion and may change the mass the time
    // depends on. The product is taken in 64 bits so that a heavy item cannot overflow it.
    const int64_t meal = static_cast<int64_t>(ReactionTime(pc)) * VrennMass(food) + 1;
    ASSERT_TRUE(Play([&] { EatItem(gb, pc, food); }));
    EXPECT_EQ(backpack::ForceQuit, c.eaten);
    EXPECT_EQ(Hunger(pc), c.eaten ? c.hunger - c.food : c.hunger);
    // The shipped rations hold 3 portions, and a meal takes exactly one.
    EXPECT_EQ(food->Stat[STAT_FOODQUANTITY], c.eaten ? 2 : 3);
    if (c.eaten) {
      EXPECT_EQ(CallTime(pc), meal);
      EXPECT_LT(NAttValue(pc->NA, NAG_CONDITION, NAS_MORALEDAMAGE), 0) << "a morale gain";
    } else {
      EXPECT_TRUE(DialogSaid(MsgString("BACKPACK_NotHungry")));
      EXPECT_EQ(CallTime(pc), 0);
    }
  }
}

TEST_F(UseItem, AHeavyMealTakesItsTimeInSteps) {
  VrennPtr pc = Person();
  VrennPtr food = Give(pc, "Trail Rations");
  food->V = 0;
  // Something of a mecha's weight baked in.
  VrennPtr mek = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 3, 3);
  // The mecha must leave the board's list before it goes into the food, or two lists would own it
  // and both would free it.
  DelinkVrenn(gb->Meks, mek);
  InsertInvCom(food, mek);
  const int64_t want = static_cast<int64_t>(ReactionTime(pc)) * VrennMass(food) + 1;
  // These two bounds keep the test meaningful: the time must exceed a single step, so that several
  // are needed, and must still fit a 32-bit call time.
  ASSERT_GT(want, EAT_TIME_STEP);
  ASSERT_LT(want, INT32_MAX);
  ASSERT_TRUE(Play([&] { EatItem(gb, pc, food); }));
  EXPECT_EQ(CallTime(pc), want);
}

TEST_F(UseItem, TheLastPortionIsGone) {
  VrennPtr pc = Person();
  VrennPtr food = Give(pc, "Trail Rations");
  food->Stat[STAT_FOODQUANTITY] = 1;
  SetNAtt(pc->NA, NAG_CONDITION, NAS_HUNGER, 50);
  ASSERT_TRUE(Play([&] { EatItem(gb, pc, food); }));
  // Eating the only portion removes the item itself, not just its count.
  EXPECT_EQ(pc->InvCom, nullptr);
  EXPECT_TRUE(DialogSaid("eats Trail Rations"));
}

TEST_F(UseItem, EatingThroughTheScreenClosesIt) {
  VrennPtr pc = Person();
  Give(pc, "Trail Rations");
  SetNAtt(pc->NA, NAG_CONDITION, NAS_HUNGER, 50);
  player.Choose("Trail Rations").Choose(MsgString("BACKPACK_EatItem"));
  ASSERT_TRUE(Play([&] { BackpackMenu(gb, pc, true); }));
  // Both queued choices were used and no exit was queued, so the screen must have closed by itself
  // after the meal.
  EXPECT_EQ(player.Left(), 0u);
  // The shipped rations are worth 20: 50 - 20 = 30.
  EXPECT_EQ(Hunger(pc), 30);
}

TEST_F(UseItem, ContinuousUseOfSomethingNotCarried) {
  VrennPtr pc = Person();
  VrennPtr other = Person("Tamsin", 9);
  VrennPtr lute = Give(other, "Travel Lute");
  backpack::ForceQuit = false;
  ASSERT_TRUE(Play([&] { StartContinuousUseItem(gb, pc, lute); }));
  EXPECT_TRUE(DialogSaid(MsgString("BACKPACK_CantUse")));
  EXPECT_FALSE(backpack::ForceQuit);
  // Passing the character as the item is refused too, since nobody is in their own inventory.
  ASSERT_TRUE(Play([&] { StartContinuousUseItem(gb, pc, pc); }));
  EXPECT_FALSE(backpack::ForceQuit);
}

TEST_F(UseItem, ClueSkillWithAndWithoutItsScript) {
  VrennPtr pc = Person();
  SetNAtt(pc->NA, NAG_SKILL, 37, 3);  // investigation
  VrennPtr locket = Give(pc, "Silver Locket");
  // Rebuilds the menu line from the same message table, with the skill's name first and the item's
  // second, because the choice is matched by its text.
  const std::string line = ReplaceHash(I18N_MsgString("BACKPACK", "ClueSkillPrompt"), I18N_Name("SkillMan", SkillMan(37).Name),
                                       "Silver Locket");
  backpack::ForceQuit = false;
  player.Choose(line);
  ASSERT_TRUE(Play([&] { UseSkillOnItem(gb, gb->Meks, pc, locket); }));
  EXPECT_TRUE(DialogSaid(ReplaceHash(MsgString("BACKPACK_CannotUseScript"), "Silver Locket")));
  EXPECT_FALSE(backpack::ForceQuit);
  // The script is found by the skill's number, here 37, and its Print 1 shows the text stored as
  // Msg1.
  SetSAtt(locket->SA, "CLUE37 <Print 1>");
  SetSAtt(locket->SA, "Msg1 <A name is engraved inside.>");
  // The first run used up the queued answer, so it is queued again.
  player.Choose(line);
  ASSERT_TRUE(Play([&] { UseSkillOnItem(gb, gb->Meks, pc, locket); }));
  EXPECT_TRUE(backpack::ForceQuit);
  EXPECT_TRUE(DialogSaid("A name is engraved inside."));
}

class FieldRepair : public UseItem {
protected:
  void SetUp() override {
    // The base class goes first because adding characters needs the board.
    UseItem::SetUp();
    medic = Person("Medic", 8);
    SetNAtt(medic->NA, NAG_SKILL, kFirstAid, 4);  // at most 4 * 1 + 1 = 5 points a try
    patient = Person("Patient", 9);
  }
  VrennPtr medic = nullptr;
  VrennPtr patient = nullptr;
};

TEST_F(FieldRepair, FuelEndsBelowZeroAndIsUsedUp) {
  VrennPtr kit = Give(medic, "Field Dressing Kit");
  kit->V = 3;
  SetNAtt(Body(patient)->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 5);
  ASSERT_EQ(TotalRepairableDamage(patient, kFirstAid), 5);
  const int step = SkillValue(medic, kFirstAid);
  // Fixes the dice at the highest throw for this skill, so that one try mends all 5 points and the
  // kit's 3 units are overdrawn.
  ScriptedRandom script(RollDraws(step, MaxThrow(step)));
  ASSERT_TRUE(Play([&] { DoFieldRepair(gb, medic, patient, kFirstAid); }));
  EXPECT_EQ(TotalRepairableDamage(patient, kFirstAid), 0);
  EXPECT_TRUE(DialogSaid(ReplaceHash(MsgString("PCREPAIR_FuelUsedUp"), "Field Dressing Kit")));
  EXPECT_EQ(medic->InvCom, nullptr) << "3 - 5 = -2: the kit is gone";
}

TEST_F(FieldRepair, NoFuelNoDamageAndTheDead) {
  // No kit.
  SetNAtt(Body(patient)->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 5);
  ASSERT_TRUE(Play([&] { DoFieldRepair(gb, medic, patient, kFirstAid); }));
  EXPECT_TRUE(DialogSaid(MsgString("PCREPAIR_NoRepairFuel")));
  // Nothing to mend.
  VrennPtr kit = Give(medic, "Field Dressing Kit");
  VrennPtr healthy = Person("Healthy", 10);
  ASSERT_TRUE(Play([&] { DoFieldRepair(gb, medic, healthy, kFirstAid); }));
  EXPECT_TRUE(DialogSaid(MsgString("PCREPAIR_NoDamageDone")));
  // A dead body: 30 more damage and the word that it is too late.
  SetNAtt(Body(patient)->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 10000);
  // The small damage on the other modules leaves something repairable. Without it the call could
  // stop at the "no damage" message and never reach the case of a dead patient.
  for (VrennPtr m = patient->SubCom; m != nullptr; m = m->Next)
    if (m != Body(patient) && m->G == VG_MODULE) SetNAtt(m->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 2);
  ASSERT_GT(TotalRepairableDamage(patient, kFirstAid), 0);
  ASSERT_FALSE(NotDestroyed(patient));
  const int32_t before = NAttValue(patient->NA, NAG_DAMAGE, NAS_STRUCDAMAGE);
  ASSERT_TRUE(Play([&] { DoFieldRepair(gb, medic, patient, kFirstAid); }));
  // The 30 points land on the patient's own record, not on the body module damaged above.
  EXPECT_EQ(NAttValue(patient->NA, NAG_DAMAGE, NAS_STRUCDAMAGE), before + 30);
  EXPECT_TRUE(DialogSaid(ReplaceHash(MsgString("PCREPAIR_DEAD"), "Patient")));
  (void)kit;
}

TEST_F(FieldRepair, RepairLinesOnlyForSkillAndDamage) {
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_INVMENU);
  AddRepairOptions(menu, medic, patient);
  EXPECT_EQ(menu->NumItem, 0) << "no damage";
  SetNAtt(Body(patient)->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 5);
  // The first call added no lines, so the same menu can be filled again and holds only what the
  // damage brings.
  AddRepairOptions(menu, medic, patient);
  EXPECT_EQ(Values(menu), std::vector<int32_t>{103}) << "first aid is the third repair skill";
  DisposeRPGMenu(menu);
}

TEST_F(UseItem, RobotPartsStopAtTenOrACancel) {
  VrennPtr pc = Person();
  for (int i = 0; i < 11; ++i) Give(pc, "Hollin Pistol");
  Give(pc, "Trail Rations");
  ASSERT_TRUE(Play([&] {
    // Cancelling at the first menu gives null and takes nothing, so the second run still starts
    // with all 12 items.
    player.Cancel();
    EXPECT_EQ(SelectRobotParts(gb, pc), nullptr);
  }));
  // The first of the equal lines each time; no exit is needed.
  for (int i = 0; i < 10; ++i) player.Choose("Hollin Pistol");
  VrennPtr parts = nullptr;
  ASSERT_TRUE(Play([&] { parts = SelectRobotParts(gb, pc); }));
  EXPECT_EQ(NumSiblingVrenns(parts), 10);
  // 12 items less the 10 chosen leave 2; the limit ends the selection although another pistol is
  // still there.
  EXPECT_EQ(NumSiblingVrenns(pc->InvCom), 2) << "one pistol and the rations are left";
  EXPECT_EQ(player.Left(), 0u);
  // The chosen parts are no longer in the inventory, so the caller owns the list and must free it.
  DisposeVrenn(parts);
}

}  // namespace
