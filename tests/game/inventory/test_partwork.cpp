/*
 * Checks taking parts out of a mecha and putting them in, with dice whose results are set in
 * advance. The fixture fixes the side's skill step at 10; the roll tests then work out the
 * thresholds, pick a total on or next to one and let RollDraws turn it into scripted draws. The
 * operations may null the item pointer they are given, so the tests keep a second one to compare
 * with. The remaining tests cover refusals, the frontends' block on active machines and the limits
 * on what may come out.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/rnd.h"
#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/treenumber.h"
#include "game/inventory/itemops.h"
#include "rules/ability.h"
#include "rules/items.h"
#include "rules/movement.h"
#include "tests/game/inventory/invkit.h"
#include "tests/support/gamefixture.h"

namespace {

using namespace invkit;

// This has to be the skill that ExtractItem and InstallItem roll on, since the scripted draws fit
// only if Step() matches the step they use.
constexpr int kMechaEngineering = 31;

class PartWorkTest : public gamefixture::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    mek = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 5, 5, "Vale");
    worker = AddCharacter("Rook", NAV_DEFPLAYERTEAM, 8, 8);
    // The side's roll is the worker's alone, and always d10 + d12: the
    // mecha (whose random pilot would add to it) stands aside, and the
    // worker's rank is set to make the step 10.
    SetNAtt(mek->NA, NAG_LOCATION, NAS_TEAM, 0);
    worker->Stat[SkillMan(kMechaEngineering).Stat] = 5;
    // Raises the rank one at a time and stops at the first that gives step 10. The assert catches
    // the case where even rank 20 does not.
    for (int rank = 1; rank <= 20 && Step() != 10; ++rank) SetNAtt(worker->NA, NAG_SKILL, kMechaEngineering, rank);
    ASSERT_EQ(Step(), 10);
  }
  // The step the side rolls with.
  int Step() const { return TeamSkill(gb, NAV_DEFPLAYERTEAM, kMechaEngineering); }
  VrennPtr mek = nullptr;
  VrennPtr worker = nullptr;
};

TEST_F(PartWorkTest, ExtractionRollsAgainstBaseAndTarget) {
  struct Case {
    const char* what;
    int over_target;  // the roll: target + this, or the base when base is set
    bool at_base;
    PartWork want;
  };
  const Case cases[] = {
      {"one above the target frees it", 1, false, PartWork::Done},
      {"equal to the target wrecks it", 0, false, PartWork::Wrecked},
      {"equal to the base is a plain failure", 0, true, PartWork::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Looked up afresh for each case: the wrecking case loses its sensor, so the last case works
    // on another one with its own base and target.
    VrennPtr gun = FirstG(mek, VG_SENSOR);
    ASSERT_NE(gun, nullptr);
    VrennPtr parent = gun->Parent;
    const int base = ComponentComplexity(gun) + 2;
    int target = gun->Scale < parent->Scale ? base + 5 : base + 10 - UnscaledMaxDamage(gun);
    // For example, complexity 6 gives base 8. At equal scale and a maximum damage of 4 the target
    // is 14, so a roll of 8 fails, 14 wrecks and 15 frees the part. A damage of 12 would put the
    // target at 6, below the base, so it is lifted to 9.
    if (target < base) target = base + 1;
    const int roll = c.at_base ? base : target + c.over_target;
    const int32_t before = CallTime(worker);
    const int mental = CurrentMental(worker);
    ScriptedRandom script(RollDraws(Step(), roll));
    VrennPtr item = gun;
    EXPECT_EQ(ExtractItem(gb, gb->Meks, worker, mek, item), c.want);
    EXPECT_EQ(script.Left(), 0u);
    // Five reaction times and one mental point are charged whatever the outcome, as these checks
    // run for all three cases.
    EXPECT_EQ(CallTime(worker) - before, 5 * ReactionTime(worker));
    EXPECT_EQ(CurrentMental(worker), mental - 1);
    switch (c.want) {
      case PartWork::Done:
        EXPECT_TRUE(InList(mek->InvCom, gun)) << "the part is in the mecha's inventory";
        DelinkVrenn(mek->InvCom, gun);  // back in, for the next case
        InsertSubCom(parent, gun);
        break;
      case PartWork::Wrecked:
        EXPECT_EQ(item, nullptr);
        break;
      default:
        EXPECT_TRUE(InList(parent->SubCom, gun));
        break;
    }
  }
}

TEST_F(PartWorkTest, InstallationRollsDifficultyAndWreckThreshold) {
  struct Case {
    const char* what;
    int roll_from_difficulty;  // roll = difficulty + this (when not from W)
    bool from_wreck;           // roll = W + roll_from_difficulty instead
    PartWork want;
  };
  const Case cases[] = {
      {"above the difficulty installs", 1, false, PartWork::Done},
      {"equal to the difficulty does not", 0, false, PartWork::Failed},
      {"equal to the threshold leaves it", 0, true, PartWork::Failed},
      {"below the threshold wrecks it", -1, true, PartWork::Wrecked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VrennPtr gun = FirstG(mek, VG_WEAPON);
    ASSERT_NE(gun, nullptr);
    // A copy is installed, so the mecha's own gun stays mounted for the next case to find.
    VrennPtr spare = CloneVrenn(gun);
    spare->V = 1;  // a light gun: its wreck threshold stays above what three dice must show
    InsertInvCom(mek, spare);
    // The mecha itself is the slot: a master never adds complexity to the
    // difficulty, though the sum is far above its own complexity.
    ASSERT_GT(ComponentComplexity(spare) + SubComComplexity(mek), ComponentComplexity(mek));
    const int difficulty = 10;
    // A part with maximum damage 2 has threshold 8: a roll of 7 wrecks it, 8 to 10 merely fail and
    // 11 installs it. The floor of 3 still leaves a total of 2, the least that d10 + d12 can show,
    // to wreck a sturdy part.
    int wreck = 10 - UnscaledMaxDamage(spare);
    if (wreck < 3) wreck = 3;
    const int roll = (c.from_wreck ? wreck : difficulty) + c.roll_from_difficulty;
    ScriptedRandom script(RollDraws(Step(), roll));
    VrennPtr item = spare;
    EXPECT_EQ(InstallItem(gb, gb->Meks, worker, mek, item), c.want);
    EXPECT_EQ(script.Left(), 0u);
    if (c.want == PartWork::Done) {
      EXPECT_TRUE(InList(mek->SubCom, spare));
      RemoveVrenn(mek->SubCom, spare);
    } else if (c.want == PartWork::Wrecked) {
      EXPECT_EQ(item, nullptr);
      // After the wreck spare is used only as an address to compare and must not be followed.
      EXPECT_FALSE(InList(mek->InvCom, spare));
    } else {
      EXPECT_TRUE(InList(mek->InvCom, spare));
      RemoveVrenn(mek->InvCom, spare);
    }
  }
}

TEST_F(PartWorkTest, SmallerScaleHalvesAndRefusalsCostNothing) {
  // A personal pistol into the mecha: base 10 halved to 5, so 6 is enough.
  VrennPtr pistol = Give(mek, "Hollin Pistol");
  ASSERT_LT(pistol->Scale, mek->Scale);
  {
    ScriptedRandom script(RollDraws(Step(), 6));
    VrennPtr item = pistol;
    EXPECT_EQ(InstallItem(gb, gb->Meks, worker, mek, item), PartWork::Done);
  }
  struct Refusal {
    const char* what;
    std::function<VrennPtr()> slot;
    std::function<void()> before;
  };
  VrennPtr person = AddCharacter("Tamsin", NAV_DEFPLAYERTEAM, 9, 9);
  ExpandCharacter(person);
  VrennPtr rifle = Give(mek, "Marrow Rifle");
  // The order matters: the mental drain in the last case is not undone and would give the other
  // cases a second reason to be refused. The first case falls back to the rifle itself when it has
  // no sub-components.
  const Refusal cases[] = {
      {"into its own tree", [&] { return rifle->SubCom != nullptr ? rifle->SubCom : rifle; }, [] {}},
      {"into itself", [&] { return rifle; }, [] {}},
      {"a scale-0 slot", [&] { return person->SubCom; }, [] {}},
      {"no mental points", [&] { return mek; }, [&] { AddMentalDown(worker, 1000); }},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    const int32_t time = CallTime(worker);
    // Nothing is scripted here; Ranges() tells whether a draw was asked for at all.
    ScriptedRandom script;
    VrennPtr item = rifle;
    EXPECT_EQ(InstallItem(gb, gb->Meks, worker, c.slot(), item), PartWork::Refused);
    EXPECT_TRUE(script.Ranges().empty()) << "no roll";
    EXPECT_EQ(CallTime(worker), time) << "no time";
    EXPECT_TRUE(InList(mek->InvCom, rifle));
  }
  // Without mental points a part still comes out.
  ASSERT_LT(CurrentMental(worker), 1);
  VrennPtr gun = FirstG(mek, VG_SENSOR);
  // Uses the highest throw for the current step, so the test need not work out the target.
  ScriptedRandom script(RollDraws(Step(), MaxThrow(Step())));
  VrennPtr item = gun;
  EXPECT_EQ(ExtractItem(gb, gb->Meks, worker, mek, item), PartWork::Done);
}

TEST_F(PartWorkTest, RunningMachinesAreNotWorkedOn) {
  // The roll tests call ExtractItem and InstallItem directly on a mecha set up the same way and
  // succeed, so this refusal belongs to the frontends.
  ASSERT_TRUE(VrennActive(mek));
  VrennPtr gun = FirstG(mek, VG_SENSOR);
  ASSERT_TRUE(Play([&] { ExtractFrontend(gb, gb->Meks, worker, mek, gun); }));
  EXPECT_TRUE(DialogSaid(MsgString("EXTRACT_NOTACTIVE")));
  VrennPtr spare = Give(mek, "Marrow Rifle");
  ASSERT_TRUE(Play([&] { InstallFrontend(gb, gb->Meks, worker, mek, spare); }));
  EXPECT_TRUE(DialogSaid(MsgString("INSTALL_NOTACTIVE")));
}

TEST_F(PartWorkTest, ExtractionLimits) {
  struct Case {
    const char* what;
    std::function<VrennPtr()> part;
    bool* cheat;
  };
  const Case cases[] = {
      {"the cockpit", [&] { return FirstG(mek, VG_COCKPIT); }, &Cheat_MechaCustomize_FreeCockpit},
      {"a body module",
       [&] {
         for (VrennPtr m = mek->SubCom; m != nullptr; m = m->Next)
           if (m->G == VG_MODULE && m->S == GS_BODY) return m;
         // The cast is needed because all returns of the lambda must have the same type, and a
         // bare nullptr has its own.
         return static_cast<VrennPtr>(nullptr);
       },
       &Cheat_MechaCustomize_FreeBodyModule},
      {"the mecha itself", [&] { return mek; }, &Cheat_MechaCustomize_FreeMasterVrenn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VrennPtr p = c.part();
    ASSERT_NE(p, nullptr);
    // Each limit is lifted by its own switch, which goes back off afterwards so that the next case
    // depends on its switch alone.
    EXPECT_FALSE(CanBeExtracted(p));
    *c.cheat = true;
    EXPECT_TRUE(CanBeExtracted(p));
    *c.cheat = false;
  }
  EXPECT_TRUE(CanBeExtracted(FirstG(mek, VG_SENSOR)));
}

}  // namespace
