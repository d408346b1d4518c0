// Current stats of characters, descriptions, and meta-terrain set up from
// its files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <string>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/model/chartables.h"
#include "core/model/qmguard.h"
#include "core/model/qmmodule.h"
#include "core/model/qmprop.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "tests/model/kinds_support.h"
#include "tests/support/testsupport.h"

using kindtest::Att;
using kindtest::KindTest;
using kindtest::Pool;
using kindtest::Stats;

namespace {

// These tests check values derived from entity data: a character's effective stats, encumbrance,
// hit points and trait words, formatted description text, and the attributes that terrain takes
// from loaded scripts. Each test builds its entities in a local Pool, writes raw stats or
// attributes onto them, then asks the model functions for the result. The localised name list and
// the terrain script lists are shared between tests, so the later fixtures clear them in TearDown.
// Within a test the order matters, because attributes set early still count in later expectations
// unless they are reset.
class CharacterStats : public KindTest {};

// A character with every stat 10 and enough stamina and mental points.
Vrenn* Fresh(Pool& p) {
  Vrenn* pc = p.Top(VG_CHARACTER);
  // The flat 10s make later results read as 10 plus or minus the effect under test.
  Stats(pc, {10, 10, 10, 10, 10, 10, 10, 10});
  return pc;
}

TEST_F(CharacterStats, PoolsModifiersAndStatus) {
  Pool p;
  Vrenn* pc = Fresh(p);
  // Valid stat indexes run from 1 to 8. An index outside that range, a mecha or a null pointer
  // yields 0, below the floor of 1 that real character stats keep.
  EXPECT_EQ(CStat(pc, 0), 0);
  EXPECT_EQ(CStat(pc, 9), 0);
  EXPECT_EQ(CStat(p.Top(VG_MECHA), 1), 0);
  EXPECT_EQ(CStat(nullptr, 1), 0);

  // Out of stamina: -1; out of both: -3.
  SetNAtt(pc->NA, NAG_CONDITION, NAS_STAMINADOWN, 500);
  // A drain of 500 exceeds the pool, and the current value stops at 0 instead of going negative.
  EXPECT_EQ(CharCurrentStamina(pc), 0);
  EXPECT_EQ(CStat(pc, STAT_KNOWLEDGE), 9);
  SetNAtt(pc->NA, NAG_CONDITION, NAS_MENTALDOWN, 500);
  EXPECT_EQ(CStat(pc, STAT_KNOWLEDGE), 7);
  // Both drains are removed so that the modifier checks start from 10 again.
  SetNAtt(pc->NA, NAG_CONDITION, NAS_STAMINADOWN, 0);
  SetNAtt(pc->NA, NAG_CONDITION, NAS_MENTALDOWN, 0);

  // Cyberware of the body and modifications of the mecha it pilots.
  Stats(Pool::Sub(pc, VG_MODIFIER, GS_STATMODIFIER), {0, 0, 2});
  EXPECT_EQ(CStat(pc, STAT_SPEED), 12);
  Vrenn* mek = p.Top(VG_MECHA, 0, 5, 2);
  // The modifier hangs on the mecha itself while the pilot sits two levels down, in a cockpit
  // inside the body module. The stat lookup therefore has to climb out of the cockpit to find it:
  // 10 + 1 = 11.
  Vrenn* cockpit = Pool::Sub(Pool::Sub(mek, VG_MODULE, GS_BODY, 5), VG_COCKPIT);
  Stats(Pool::Sub(mek, VG_MODIFIER, GS_STATMODIFIER), {0, 0, 1});
  Vrenn* pilot = Pool::Sub(cockpit, VG_CHARACTER, 0, 0, 0);
  Stats(pilot, {10, 10, 10, 10, 10, 10, 10, 10});
  EXPECT_EQ(CStat(pilot, STAT_SPEED), 11);

  // Status effects add their stat table; the value does not matter.
  SetNAtt(pc->NA, NAG_STATUSEFFECT, 14, 99);
  EXPECT_EQ(CStat(pc, STAT_CHARM), 3);
  SetNAtt(pc->NA, NAG_STATUSEFFECT, 40, 1);  // no such effect
  EXPECT_EQ(CStat(pc, STAT_CHARM), 3);

  // Never below 1.
  SetNAtt(pc->NA, NAG_STATUSEFFECT, 20, 1);
  // Hunger is piled on top of two status effects, so the unclamped sum would be far below zero.
  SetNAtt(pc->NA, NAG_CONDITION, NAS_HUNGER, 32000);
  EXPECT_EQ(CStat(pc, STAT_CHARM), 1);
}

TEST_F(CharacterStats, EncumbranceSlowsSpeedAndReflexes) {
  Pool p;
  Vrenn* pc = Fresh(p);
  Vrenn* pack = Pool::Inv(pc, VG_SWAG);
  // The load is 47, one short of four times 12, so it sits at the top of level 3. That level costs
  // speed three points and reflexes one, and leaves body alone.
  SetNAtt(pack->NA, NAG_VRENNOPS, NAS_MASSADJUST, 12 * 4 - 1);  // level 3
  EXPECT_EQ(EncumberanceLevel(pc), 3);
  EXPECT_EQ(CStat(pc, STAT_SPEED), 7);
  EXPECT_EQ(CStat(pc, STAT_REFLEXES), 9);
  EXPECT_EQ(CStat(pc, STAT_BODY), 10);
  // Weight lifting raises the capacity and counts once more.
  SetNAtt(pc->NA, NAG_SKILL, NAS_WEIGHTLIFTING, 6);
  // The load is still 47. It holds the new capacity of 18 twice, and the skill's extra count
  // brings level 2 down to 1.
  EXPECT_EQ(VrennEncumberance(pc), 18);
  EXPECT_EQ(EncumberanceLevel(pc), 1);
}

TEST_F(CharacterStats, HitPointsAndTraits) {
  Pool p;
  Vrenn* pc = Fresh(p);
  InitChar(pc);
  SetNAtt(pc->NA, NAG_SKILL, 13, 2);
  EXPECT_EQ(UnscaledMaxDamage(pc), 9);  // (10 + 5) div 2 + 2
  EXPECT_EQ(VrennMaxDamage(pc), 18);    // meat at scale 0
  EXPECT_EQ(CharBaseDamage(p.Top(VG_MECHA), 10), 0);

  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_GENDER, NAV_FEMALE);
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_DAGE, -2);
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_HEROIC, 30);
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_CHEERFUL, -10);
  // A lawful value of 9 is too weak to earn a word, while -10 on the cheerful axis is enough for
  // Melancholy.
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_LAWFUL, 9);
  Att(pc, "JOB <Pilot>");
  Att(pc, "MECHA <Rook>");
  // Ego at 15 is named in the description; the stats left at 10 are not.
  pc->Stat[STAT_EGO] = 15;
  EXPECT_EQ(NPCTraitDesc(pc), "SEX:Female young Heroic Melancholy Pilot HASMECHA Ego");
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_GENDER, 7);
  EXPECT_EQ(NPCTraitDesc(pc).substr(0, 8), "SEX:Male");

  Vrenn* vest = p.Top(VG_EXARMOR, GS_BODY, 2, 0);
  // The words are matched against the wearer's trait description without regard to case: "young"
  // comes from the age of -2 and "pilot" from the job.
  Att(vest, "FITS <young pilot>");
  EXPECT_TRUE(ArmorFitsMaster(vest, pc));
  Att(vest, "FITS <Soldier>");
  EXPECT_FALSE(ArmorFitsMaster(vest, pc));
  EXPECT_FALSE(ArmorFitsMaster(vest, nullptr));
  Att(vest, "FITS <>");
  EXPECT_TRUE(ArmorFitsMaster(vest, nullptr));
}

class Descriptions : public KindTest {
protected:
  void TearDown() override {
    // The name list is global, so entries left here would translate names in later tests.
    DisposeSAtt(I18N_Name_SAtt);
    KindTest::TearDown();
  }
};

TEST_F(Descriptions, WordsAndLocalisedNames) {
  // The one-word command looks up its word behind a bare underscore, giving _ACME. The two-word
  // command joins its words with an underscore, giving Maker_Hoshi.
  StoreSAtt(I18N_Name_SAtt, "_ACME <Acme Works>");
  StoreSAtt(I18N_Name_SAtt, "Maker_Hoshi <Hoshi Heavy Industry>");
  struct Case {
    const char* desc;
    const char* want;
  };
  // Runs of blanks shrink to one, and a blank before punctuation is dropped. "$" pulls the next
  // word against it, and "@" closes up on both sides.
  const std::vector<Case> cases = {
      {"Made by \\NAME ACME , a firm.", "Made by Acme Works, a firm."},
      {"Built   by \\name2 Maker Hoshi ! ", "Built by Hoshi Heavy Industry!"},
      {"Costs $ 500 and @ home", "Costs $500 and@home"},
      {"  leading blanks", " leading blanks"},
      {"  , leading comma", ", leading comma"},
      {"", ""},
  };
  for (const Case& c : cases) {
    Pool p;
    Vrenn* v = p.Top(VG_SWAG);
    // DESC is stored only when the case has text, so the last case covers an entity without the
    // attribute.
    if (*c.desc) StoreSAtt(v->SA, std::string("DESC <") + c.desc + ">");
    EXPECT_EQ(FormatDescString(v), c.want) << c.desc;
  }
  // A localised default name.
  StoreSAtt(I18N_Name_SAtt, "_Class_3_Sensor <Sensor Mk III>");
  Pool p;
  EXPECT_EQ(VrennName(p.Top(VG_SENSOR, 1, 3)), "Sensor Mk III");
}

class MetaTerrain : public KindTest {
protected:
  void TearDown() override {
    ClearMetaScripts();
    KindTest::TearDown();
  }
};

TEST_F(MetaTerrain, TypesTakeTheirFiles) {
  // The scripts are found relative to the working directory, which is switched for the load and
  // put back before any lookup.
  std::string cwd = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(testsupport::DataPath("").c_str()), 0);
  LoadMetaScripts();
  ASSERT_EQ(chdir(cwd.c_str()), 0);

  for (int n = 1; n <= NUMBASICMETATERRAIN; ++n) {
    EXPECT_NE(META_TERRAIN_SCRIPTS(n), nullptr) << n;
    EXPECT_FALSE(SAttValue(META_TERRAIN_SCRIPTS(n), "NAME").empty()) << n;
    EXPECT_FALSE(SAttValue(META_TERRAIN_SCRIPTS(n), "roguechar").empty()) << n;
    EXPECT_FALSE(SAttValue(META_TERRAIN_SCRIPTS(n), "SDL_SPRITE").empty()) << n;
  }
  EXPECT_EQ(META_TERRAIN_SCRIPTS(0), nullptr);
  EXPECT_EQ(META_TERRAIN_SCRIPTS(15), nullptr);

  Pool p;
  Vrenn* door = p.Top(VG_METATERRAIN, GS_METADOOR, 5, 0);
  InitVrenn(door);
  EXPECT_EQ(VrennSAttValue(door, "NAME"), SAttValue(META_TERRAIN_SCRIPTS(1), "NAME"));
  // Setup stores the script's name twice, as NAME and as NAME_ORG.
  EXPECT_EQ(VrennSAttValue(door, "NAME_ORG"), SAttValue(META_TERRAIN_SCRIPTS(1), "NAME"));
  EXPECT_EQ(VrennSAttValue(door, "ROGUECHAR"), "+");
  EXPECT_FALSE(VrennSAttValue(door, "SDL_SPRITE").empty());
  EXPECT_EQ(door->Stat[STAT_PASS], -100);
  EXPECT_EQ(door->Stat[STAT_ALTITUDE], 6);
  EXPECT_EQ(NAttValue(door->NA, NAG_DISPLAY, NAS_PRIMARYFRAME), 0);
  EXPECT_EQ(NAttValue(door->NA, NAG_DISPLAY, 1), 1);

  Vrenn* stairs = p.Top(VG_METATERRAIN, GS_METASTAIRSUP, 5, 0);
  InitVrenn(stairs);
  EXPECT_EQ(VrennSAttValue(stairs, "ROGUECHAR"), "<");
  EXPECT_EQ(NAttValue(stairs->NA, NAG_DISPLAY, NAS_PRIMARYFRAME), 6);

  Vrenn* sign = p.Top(VG_METATERRAIN, GS_METASIGN, 5, 0);
  InitVrenn(sign);
  EXPECT_EQ(sign->Stat[STAT_OBSCUREMENT], 1);
  EXPECT_EQ(sign->Stat[STAT_PASS], -100);

  Vrenn* odd = p.Top(VG_METATERRAIN, 20, 5, 0);
  // No script supplies a sprite for kind 20, and the name given before InitVrenn survives it.
  Att(odd, "NAME <Statue>");
  InitVrenn(odd);
  EXPECT_EQ(VrennSAttValue(odd, "NAME"), "Statue");
  EXPECT_EQ(VrennSAttValue(odd, "SDL_SPRITE"), "");
  EXPECT_EQ(VrennName(odd), "Statue");
  EXPECT_EQ(VrennMaxArmor(odd), 15);
}

TEST_F(MetaTerrain, MissingFilesLeaveEmptyLists) {
  testsupport::TempDir dir;
  // Loading from a fresh temporary directory finds no script files, and the lists stay null.
  dir.ChangeInto();
  LoadMetaScripts();
  EXPECT_EQ(META_TERRAIN_SCRIPTS(1), nullptr);
  Pool p;
  Vrenn* door = p.Top(VG_METATERRAIN, GS_METADOOR, 5, 0);
  InitVrenn(door);
  EXPECT_EQ(VrennSAttValue(door, "NAME"), "");
  // With no script name, the display name falls back to a generic word. The pass value of -100 is
  // still set, so it does not depend on the files.
  EXPECT_EQ(VrennName(door), "Scenery");
  EXPECT_EQ(door->Stat[STAT_PASS], -100);
}

}  // namespace
