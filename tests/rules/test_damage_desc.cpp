// Description lines of equipment and mecha, checked as whole lines against
// a small set of words made here (so the lines do not change with the
// shipped texts), and the shipped word lists themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/qmholder.h"
#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"
#include "core/model/qmmovers.h"
#include "core/model/qmsensor.h"
#include "core/model/qmsupport.h"
#include "core/model/qmswag.h"
#include "core/model/qmweapon.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/damage_desc.h"
#include "rules/effects.h"
#include "rules/movement.h"
#include "tests/base/log_capture.h"
#include "tests/model/kinds_support.h"
#include "tests/support/testsupport.h"

namespace {

using kindtest::Att;
using kindtest::Pool;

// StoreSAtt takes the head pointer by reference, so the list grows from nullptr and the head is
// returned at the end. No lines give nullptr. The caller owns the list and releases it with
// DisposeSAtt.
SAttPtr List(const std::vector<std::string>& lines) {
  SAttPtr list = nullptr;
  for (const std::string& l : lines) StoreSAtt(list, l);
  return list;
}

// Swaps in the test's word lists and puts back the real ones and the
// switches the lines read.
class DescTest : public kindtest::KindTest {
protected:
  // The globals are saved before any of them is overwritten, and the real lists are only set
  // aside, not disposed. Swapping first would lose the pointers that TearDown has to put back.
  void SetUp() override {
    KindTest::SetUp();
    saved_damage_ = Damage_Strings;
    saved_ability_ = Ability_Messages;
    saved_messages_ = I18N_Messages_SAtt;
    saved_names_ = I18N_Name_SAtt;
    saved_original_ = I18N_UseOriginalName;
    saved_meter_ = Cheat_MechaDescription_ShowMassMeter;
    saved_high_ = Cheat_ExtendedDescription_ShowHighOutput;
    // Blanks and commas inside the brackets are part of the expected lines: "Block " ends in a
    // blank so that "+2" can follow, and each later PCS phrase brings its own comma. A # marks
    // where a number goes. WAO_1 is the only add-on word, which one row of PartLines relies on.
    Damage_Strings = List({
        "WEAPONINFO_ARC0 <F90>",
        "WEAPONINFO_ARC1 <F180>",
        "WEAPONINFO_ARC2 <360>",
        "WAO_1 <Gun AO>",
        "PCS_Fun1 <Calls>",
        "PCS_Fun2 <, texts>",
        "PCS_Fun3 <, maps>",
        "MoveSys_Class <Class>",
        "Shield_Desc <Block >",
        "Usable_Desc <Bonus # at # sq>",
        "SupportDesc <Size #>",
    });
    // Only engine subtypes 0 and 1 have words here; the summary row with subtype 7 depends on that
    // gap.
    Ability_Messages = List({
        "MEKDESC_Hands <Hands>",
        "MEKDESC_Mounts <Mounts>",
        "MEKDESC_Jump <Jump>",
        "MEKDESC_ENGINE0 <Std Engine>",
        "MEKDESC_ENGINE1 <HO Engine>",
        "MEKDESC_Immobile <Immobile>",
        "MEKDESC_Destroyed <Wrecked>",
        "MEKDESC_NoCockpit <No Cockpit>",
    });
    // The limit and the two overload marks start with a blank, so they can be appended straight
    // after the "M #1+#2" part.
    I18N_Messages_SAtt = List({
        "CreateEqpMenu_MassMeter <M #1+#2>",
        "CreateEqpMenu_MassMeter_Limit < L#>",
        "CreateEqpMenu_MassMeter_LimitOver < over>",
        "CreateEqpMenu_MassMeter_LimitOver2 < OVER>",
    });
    // Names such as Battroid, Beam Gun or Wheels have no entry here although the expected lines
    // contain them, so those words do not come from this list.
    I18N_Name_SAtt = List({
        "StatName_Body <BOD>",
        "StatName_Speed <SPE>",
        "SkillMan_Dodge <DDG>",
        "SkillMan_Unknown_Skill <skill?>",
        "MoveModeName_Walk <Wk>",
        "MoveModeName_Roll <Rl>",
        "MoveModeName_Skim <Sk>",
        "MoveModeName_Fly <Fl>",
    });
    I18N_UseOriginalName = false;
    Cheat_MechaDescription_ShowMassMeter = false;
    Cheat_ExtendedDescription_ShowHighOutput = false;
  }
  // The test's lists are disposed through the globals before the saved pointers go back; the other
  // order would free the real lists and leak these. Going through the globals also covers lines a
  // test has added and a list it has put in place of the first one.
  void TearDown() override {
    DisposeSAtt(Damage_Strings);
    DisposeSAtt(Ability_Messages);
    DisposeSAtt(I18N_Messages_SAtt);
    DisposeSAtt(I18N_Name_SAtt);
    Damage_Strings = saved_damage_;
    Ability_Messages = saved_ability_;
    I18N_Messages_SAtt = saved_messages_;
    I18N_Name_SAtt = saved_names_;
    I18N_UseOriginalName = saved_original_;
    Cheat_MechaDescription_ShowMassMeter = saved_meter_;
    Cheat_ExtendedDescription_ShowHighOutput = saved_high_;
    KindTest::TearDown();
  }

private:
  // Borrowed pointers to the real lists, held only while a test runs and never disposed here.
  SAttPtr saved_damage_ = nullptr;
  SAttPtr saved_ability_ = nullptr;
  SAttPtr saved_messages_ = nullptr;
  SAttPtr saved_names_ = nullptr;
  bool saved_original_ = false;
  bool saved_meter_ = false;
  bool saved_high_ = false;
};

// A gun, beam gun or launcher with its range, accuracy, speed, burst and
// magazine set.
Vrenn* Gun(Vrenn* w, int range, int acc, int spd, int bv, int mag) {
  w->Stat[STAT_RANGE] = static_cast<int16_t>(range);
  w->Stat[STAT_ACCURACY] = static_cast<int16_t>(acc);
  w->Stat[STAT_RECHARGE] = static_cast<int16_t>(spd);
  w->Stat[STAT_BURSTVALUE] = static_cast<int16_t>(bv);
  w->Stat[STAT_MAGAZINE] = static_cast<int16_t>(mag);
  return w;
}

// The line shows what is left over what was there: present 20 and spent 5 read as 15/20a. With
// nothing spent no attribute is stored at all, so full magazines also test the case of a missing
// attribute.
Vrenn* Rounds(Vrenn* a, int present, int spent) {
  a->Stat[STAT_AMMOPRESENT] = static_cast<int16_t>(present);
  if (spent != 0) SetNAtt(a->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, spent);
  return a;
}

// The builder gets a pool to create its parts in and returns the one part to describe, which may
// sit inside a larger tree or be nullptr.
struct Case {
  const char* what;
  std::function<Vrenn*(Pool&)> build;
  std::string expected;
};

// Each case gets its own pool, which outlives both building and describing and takes its parts
// with it at the end of the round. EXPECT instead of ASSERT lets the remaining cases run after a
// failure, with the case's text naming the one that failed.
void Check(const std::vector<Case>& cases, const std::function<std::string(Vrenn*)>& describe) {
  for (const Case& c : cases) {
    Pool pool;
    EXPECT_EQ(describe(c.build(pool)), c.expected) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Weapon and ammunition lines.

TEST_F(DescTest, WeaponLines) {
  // Scale acts on two numbers. Damage class gets a factor, x2 at scale 1 and x10 at scale 2, and
  // none is written at scale 0. Range is multiplied out: 5 at scale 2 becomes 20, with bands at
  // 20, 40 and 60. SF appears for a weapon that is loose at a scale above 0 or differs in scale
  // from its master.
  const std::vector<Case> cases = {
      {"loose gun of scale 2: three bands scaled, the scale shown",
       [](Pool& p) { return Gun(p.Top(VG_WEAPON, GS_BALLISTIC, 5, 2), 5, 0, 3, 0, 10); },
       "DC5x10 Gun SF:2 RNG:20-40-60 ACC:+0 SPD:3 0/10a ARC:F90"},
      {"line attack: two bands",
       [](Pool& p) {
         // Same gun as in the row before, so the only differences come from the attribute: the
         // third band (60) is gone and LINE stands before the arc.
         Vrenn* w = Gun(p.Top(VG_WEAPON, GS_BALLISTIC, 5, 2), 5, 0, 3, 0, 10);
         Att(w, "TYPE <line>");
         return w;
       },
       "DC5x10 Gun SF:2 RNG:20-40 ACC:+0 SPD:3 0/10a LINE ARC:F90"},
      {"gun in a mecha's arm, same scale, loaded, burst; no attributes, no blanks",
       [](Pool& p) {
         // The arm widens the arc to F180. The gun is created without a scale and still reads x10,
         // so a part added by Sub takes the scale of its parent. As that is also the mecha's
         // scale, SF is left out.
         Vrenn* mek = p.Top(VG_MECHA, GS_BATTROID, 5, 2);
         Vrenn* arm = Pool::Sub(mek, VG_MODULE, GS_ARM, 5);
         Vrenn* w = Gun(Pool::Sub(arm, VG_WEAPON, GS_BALLISTIC, 4), 3, -1, 2, 2, 20);
         Rounds(Pool::Sub(w, VG_AMMO, GS_BALLISTIC, 4), 20, 5);
         return w;
       },
       "DC4x10 Gun RNG:12-24-36 ACC:-1 SPD:2 BV:3 15/20a ARC:F180"},
      {"the round's attributes come first; a mystery hides them all",
       [](Pool& p) {
         Vrenn* w = Gun(p.Top(VG_WEAPON, GS_BALLISTIC, 4, 0), 2, 1, 1, 0, 6);
         Att(Rounds(Pool::Sub(w, VG_AMMO, GS_BALLISTIC, 4), 6, 0), "TYPE <mystery>");
         Att(w, "TYPE <hyper>");
         return w;
       },
       "DC4 Gun RNG:2-4-6 ACC:+1 SPD:1 6/6a ??? ARC:F90"},
      {"attributes of round, add-on and weapon, upper-cased",
       [](Pool& p) {
         // The add-on's class 1 raises the gun from DC4 to DC5. The words follow in the order
         // add-on, round, weapon, whatever the order in which they were attached.
         Vrenn* w = Gun(p.Top(VG_WEAPON, GS_BALLISTIC, 4, 0), 2, 1, 1, 0, 6);
         Att(Rounds(Pool::Sub(w, VG_AMMO, GS_BALLISTIC, 4), 6, 0), "TYPE <blast 2>");
         Att(Pool::Inv(w, VG_WEAPONADDON, GS_GUN_AO, 1), "TYPE <brutal>");
         Att(w, "TYPE <hyper>");
         return w;
       },
       "DC5 Gun RNG:2-4-6 ACC:+1 SPD:1 6/6a BRUTAL BLAST 2 HYPER ARC:F90"},
      {"beam gun: no rounds, burst shown",
       [](Pool& p) { return Gun(p.Top(VG_WEAPON, GS_BEAMGUN, 6, 0), 4, 2, 3, 1, 0); },
       "DC6 Beam Gun RNG:4-8-12 ACC:+2 SPD:3 BV:2 ARC:F90"},
      {"launcher: rounds, no burst",
       [](Pool& p) { return Gun(p.Top(VG_WEAPON, GS_MISSILE, 8, 0), 6, -2, 4, 3, 4); },
       "DC8 Missile Launcher RNG:6-12-18 ACC:-2 SPD:4 0/4a ARC:F90"},
      {"sword in a character's hand: the wielder's body counts, reach shown with EXTEND",
       [](Pool& p) {
         // The second stat is Body, here 14, and it lifts the class 5 sword to DC7. A melee weapon
         // shows its reach only with EXTEND; the energy blade in the next row has no RNG part.
         Vrenn* pc = p.Top(VG_CHARACTER, 0, 0, 0);
         kindtest::Stats(pc, {10, 14, 10, 10, 10, 10, 10, 10});
         Vrenn* w = Gun(Pool::Inv(pc, VG_WEAPON, GS_MELEE, 5), 0, 1, 2, 0, 0);
         Att(w, "TYPE <EXTEND>");
         return w;
       },
       "DC7 Melee Weapon RNG:2 ACC:+1 SPD:2 EXTEND ARC:F90"},
      {"energy blade in a turret",
       [](Pool& p) {
         // The turret gives the full circle. Class 3 stays 3 here, with only the factor of scale 2
         // added.
         Vrenn* mek = p.Top(VG_MECHA, GS_BATTROID, 1, 2);
         Vrenn* t = Pool::Sub(mek, VG_MODULE, GS_TURRET, 1);
         return Gun(Pool::Sub(t, VG_WEAPON, GS_EMELEE, 3), 0, 0, 1, 0, 0);
       },
       "DC3x10 Energy Weapon ACC:+0 SPD:1 ARC:360"},
      {"a weapon of another scale than its master",
       [](Pool& p) {
         // The gun is given scale 1 inside a mecha of scale 2, so SF:1 appears, the factor is x2
         // and range 3 starts at 6. All three follow the weapon's own scale, not the master's.
         Vrenn* mek = p.Top(VG_MECHA, GS_BATTROID, 5, 2);
         Vrenn* body = Pool::Sub(mek, VG_MODULE, GS_BODY, 5);
         return Gun(Pool::Sub(body, VG_WEAPON, GS_BEAMGUN, 2, 1), 3, 0, 1, 0, 0);
       },
       "DC2x2 Beam Gun SF:1 RNG:6-12-18 ACC:+0 SPD:1 ARC:F90"},
      {"grenades",
       [](Pool& p) {
         // Grenades show T in place of range bands. Burst 2 reads as BV:3, and one of five spent
         // leaves 4/5a.
         Vrenn* a = Rounds(p.Top(VG_AMMO, GS_GRENADE, 4, 0), 5, 1);
         a->Stat[STAT_BURSTVALUE] = 2;
         Att(a, "TYPE <blast 1>");
         return a;
       },
       "DC4 RNG:T BV:3 4/5a BLAST 1 ARC:F90"},
      {"rounds without the caliber rule: no range of their own",
       [](Pool& p) {
         // Range and accuracy are set on purpose although the line must leave them out; with both
         // at zero the row would prove nothing. Under the caliber rule the same kind of rounds
         // does show them.
         Vrenn* a = Rounds(p.Top(VG_AMMO, GS_MISSILE, 6, 0), 8, 0);
         a->Stat[STAT_RANGE] = 4;
         a->Stat[STAT_ACCURACY] = 1;
         return a;
       },
       "DC6 8/8a ARC:F90"},
      {"a sensor has no weapon line, only the arc",
       [](Pool& p) { return p.Top(VG_SENSOR, GS_MAINSENSOR, 3, 0); }, " ARC:F90"},
      {"nil", [](Pool&) { return nullptr; }, ""},
  };
  Check(cases, WeaponDescription);
}

TEST_F(DescTest, WeaponLinesUnderTheCaliberRule) {
  // Builders and describer both run inside Check, so switching the rule on here covers every row
  // below.
  Backport_Caliber = true;
  const std::vector<Case> cases = {
      {"launcher takes range, accuracy, class and capacity from its missiles",
       [](Pool& p) {
         // Launcher and missiles differ in every shared value, so the line shows whose value wins:
         // class 7 over 8, range 9 over 6, accuracy +2 over -2, and 8 rounds over a magazine of 4,
         // of which 3 are spent. The caliber is added in its angle brackets.
         Vrenn* w = Gun(p.Top(VG_WEAPON, GS_MISSILE, 8, 0), 6, -2, 4, 0, 4);
         Att(w, "CALIBER <70mm>");
         Vrenn* a = Rounds(Pool::Sub(w, VG_AMMO, GS_MISSILE, 7), 8, 3);
         a->Stat[STAT_RANGE] = 9;
         a->Stat[STAT_ACCURACY] = 2;
         return w;
       },
       "DC7 Missile Launcher RNG:9-18-27 ACC:+2 SPD:4 5/8a <70mm> ARC:F90"},
      {"missiles that leave range and accuracy to the launcher",
       [](Pool& p) {
         // A range and an accuracy of 0 on the missiles mean "not set", so the launcher's 6 and -2
         // stay. Class and capacity still come from the missiles.
         Vrenn* w = Gun(p.Top(VG_WEAPON, GS_MISSILE, 8, 0), 6, -2, 4, 0, 4);
         Rounds(Pool::Sub(w, VG_AMMO, GS_MISSILE, 7), 8, 0);
         return w;
       },
       "DC7 Missile Launcher RNG:6-12-18 ACC:-2 SPD:4 8/8a ARC:F90"},
      {"a gun keeps its own range; weaker rounds lower its class",
       [](Pool& p) {
         // The rounds offer range 9, but a gun ignores it and keeps 3-6-9 from its own 3. Class
         // drops from 6 to 4, and the capacity is the 12 of the rounds, not the 30 of the
         // magazine.
         Vrenn* w = Gun(p.Top(VG_WEAPON, GS_BALLISTIC, 6, 0), 3, 0, 2, 0, 30);
         Vrenn* a = Rounds(Pool::Sub(w, VG_AMMO, GS_BALLISTIC, 4), 12, 2);
         a->Stat[STAT_RANGE] = 9;
         return w;
       },
       "DC4 Gun RNG:3-6-9 ACC:+0 SPD:2 10/12a ARC:F90"},
      {"missile rounds show their own range and accuracy",
       [](Pool& p) {
         // At scale 1 range 4 doubles to 8. The LINE attribute on the rounds themselves drops the
         // third band, which leaves 8-16.
         Vrenn* a = Rounds(p.Top(VG_AMMO, GS_MISSILE, 6, 1), 8, 0);
         a->Stat[STAT_RANGE] = 4;
         a->Stat[STAT_ACCURACY] = -1;
         Att(a, "TYPE <LINE>");
         return a;
       },
       "DC6x2 RNG:8-16 ACC:-1 8/8a LINE ARC:F90"},
      {"missile rounds without a range show none",
       [](Pool& p) { return Rounds(p.Top(VG_AMMO, GS_MISSILE, 6, 0), 8, 0); }, "DC6 8/8a ARC:F90"},
  };
  Check(cases, WeaponDescription);
}

// ---------------------------------------------------------------------------
// Lines of the other kinds.

TEST_F(DescTest, PartLines) {
  // Unlike Case, each row names its own describer, because every kind of part here has a separate
  // function.
  struct Line {
    const char* what;
    std::function<Vrenn*(Pool&)> build;
    std::function<std::string(Vrenn*)> describe;
    std::string expected;
  };
  const std::vector<Line> lines = {
      {"add-on: only the bonuses that are set",
       [](Pool& p) {
         // Accuracy stays at 0 and is therefore missing from the line. The add-on's class appears
         // as a bonus, DC:+2, in front of the others.
         Vrenn* a = p.Top(VG_WEAPONADDON, GS_GUN_AO, 2, 0);
         a->Stat[STAT_RANGE] = -1;
         a->Stat[STAT_RECHARGE] = 1;
         Att(a, "TYPE <brutal>");
         return a;
       },
       WAODescription, "Gun AO DC:+2 RNG:-1 SPD:+1 BRUTAL"},
      {"add-on with a subtype without words",
       [](Pool& p) {
         // There is no WAO word for this subtype in the test's list. The line then starts with the
         // blank that would have separated name and bonus, and the expected text keeps it.
         Vrenn* a = p.Top(VG_WEAPONADDON, GS_MELEE_AO, 0, 0);
         a->Stat[STAT_ACCURACY] = 3;
         return a;
       },
       WAODescription, " ACC:+3"},
      {"movement system", [](Pool& p) { return p.Top(VG_MOVESYS, GS_HOVERJETS, 4, 2); }, MoveSysDescription,
       "Class 4 Hover Jets"},
      {"movement system of a subtype out of range reads as the last",
       [](Pool& p) { return p.Top(VG_MOVESYS, 99, 2, 2); }, MoveSysDescription, "Class 2 Overchargers"},
      {"shield", [](Pool& p) {
         // The bonus is read from the first stat, not from the shield's class of 3. Unlike the
         // bonuses of an add-on, a bonus of 0 is written out, as the next row shows.
         Vrenn* s = p.Top(VG_SHIELD, 0, 3, 2);
         s->Stat[1] = 2;
         return s;
       },
       ShieldDescription, "Block +2"},
      {"shield without a bonus", [](Pool& p) { return p.Top(VG_SHIELD, 0, 3, 2); }, ShieldDescription,
       "Block +0"},
      {"usable item",
       [](Pool& p) {
         // The two stats fill the two # of the pattern from left to right: 3 is the bonus, 5 the
         // area.
         Vrenn* u = p.Top(VG_USABLE, GS_INSTRUMENT, 1, 0);
         kindtest::Stats(u, {3, 5});
         return u;
       },
       UsableDescription, "Bonus 3 at 5 sq"},
      {"stat modifier with trauma",
       [](Pool& p) {
         // The position of a stat decides its name: the first is 0 and skipped, the second is Body
         // +2, the third Speed -1. The trauma figure is the part's class, 3, and comes last.
         Vrenn* m = p.Top(VG_MODIFIER, GS_STATMODIFIER, 3, 0);
         kindtest::Stats(m, {0, 2, -1});
         return m;
       },
       ModifierDescription, "+2 BOD, -1 SPE, 3 Trauma."},
      {"skill modifier",
       [](Pool& p) {
         // For a skill modifier the stats mean something else: the first is the number of the
         // skill, the second the bonus.
         Vrenn* m = p.Top(VG_MODIFIER, GS_SKILLMODIFIER, 0, 0);
         kindtest::Stats(m, {10, 1});  // Dodge
         return m;
       },
       ModifierDescription, "DDG +1."},
      {"skill modifier of a skill that does not exist",
       [](Pool& p) {
         // A skill number with no skill behind it gets the word for an unknown skill, and its
         // bonus is still shown.
         Vrenn* m = p.Top(VG_MODIFIER, GS_SKILLMODIFIER, 0, 0);
         kindtest::Stats(m, {99, -2});
         return m;
       },
       ModifierDescription, "skill? -2."},
      {"modifier with nothing set", [](Pool& p) { return p.Top(VG_MODIFIER, GS_STATMODIFIER, 0, 0); },
       ModifierDescription, ""},
      {"nil modifier", [](Pool&) { return nullptr; }, ModifierDescription, ""},
      {"nil shield", [](Pool&) { return nullptr; }, ShieldDescription, ""},
  };
  for (const Line& l : lines) {
    Pool pool;
    EXPECT_EQ(l.describe(l.build(pool)), l.expected) << l.what;
  }
}

TEST_F(DescTest, CommunicatorPhrasesOnePerLevel) {
  // Level 0 reads like level 1: the first phrase does not depend on the level.
  EXPECT_EQ(PCSDescription(0), "Calls");
  EXPECT_EQ(PCSDescription(1), "Calls");
  EXPECT_EQ(PCSDescription(3), "Calls, texts, maps");
  // Levels beyond the phrases add nothing.
  EXPECT_EQ(PCSDescription(32767), "Calls, texts, maps");
  // A phrase after a gap still counts at its level.
  StoreSAtt(Damage_Strings, "PCS_Fun5 <, net>");
  // Level 4 has no phrase of its own and changes nothing. A search that stopped at the first
  // missing phrase would never reach the one at level 5.
  EXPECT_EQ(PCSDescription(4), "Calls, texts, maps");
  EXPECT_EQ(PCSDescription(5), "Calls, texts, maps, net");
  EXPECT_EQ(PCSDescription(32767), "Calls, texts, maps, net");
}

// ---------------------------------------------------------------------------
// Extended lines.

TEST_F(DescTest, ExtendedLines) {
  // An extended line is built from the part's own description, the extended lines of the parts
  // inside where the kind lists them, its complexity as cmx, and last the notes on form and
  // separation. An empty description still leaves its blank, which is why some expected lines
  // begin with one.
  const std::vector<Case> cases = {
      {"communicator",
       [](Pool& p) { return p.Top(VG_ELECTRONICS, GS_PCS, 2, 0); },
       "Calls, texts cmx:1."},
      {"support system",
       [](Pool& p) { return p.Top(VG_SUPPORT, GS_ENGINE, 5, 2); }, "Size 5 cmx:1."},
      {"high-output engine without the switch",
       [](Pool& p) {
         // The switch is off after SetUp, so the line equals that of the ordinary engine above.
         Vrenn* e = p.Top(VG_SUPPORT, GS_ENGINE, 5, 2);
         e->Stat[STAT_ENGINESUBTYPE] = EST_HIGHOUTPUT;
         return e;
       },
       "Size 5 cmx:1."},
      {"shield with a gun built in",
       [](Pool& p) {
         // The gun's complete extended line, with its own cmx:2., is nested before the shield's
         // cmx:1., so the first cmx belongs to the inner part.
         Vrenn* s = p.Top(VG_SHIELD, 0, 3, 0);
         s->Stat[1] = 1;
         Gun(Pool::Sub(s, VG_WEAPON, GS_BEAMGUN, 2), 2, 0, 1, 0, 0);
         return s;
       },
       "Block +1 DC2 Beam Gun RNG:2-4-6 ACC:+0 SPD:1 ARC:F90 cmx:2. cmx:1."},
      {"arm holding a hand and a gun: a module has no line of its own",
       [](Pool& p) {
         // Hand and gun are not described for a module; the arm yields only its complexity. The
         // mecha around it gives the arm a master, as it would have in play.
         Vrenn* mek = p.Top(VG_MECHA, GS_BATTROID, 5, 2);
         Vrenn* arm = Pool::Sub(mek, VG_MODULE, GS_ARM, 5);
         Pool::Sub(arm, VG_HOLDER, GS_HAND, 1);
         Gun(Pool::Sub(arm, VG_WEAPON, GS_BEAMGUN, 2), 2, 0, 1, 0, 0);
         return arm;
       },
       " cmx:6."},
      {"holder with a movement system inside",
       [](Pool& p) {
         // A holder has no text of its own but does list its contents, so the wheels' line follows
         // the leading blank and the holder's complexity closes the line.
         Vrenn* h = p.Top(VG_HOLDER, GS_MOUNT, 1, 2);
         Pool::Sub(h, VG_MOVESYS, GS_WHEELS, 2);
         return h;
       },
       " Class 2 Wheels cmx:2. cmx:1."},
      {"transformable and separable mecha",
       [](Pool& p) {
         // The current form 2 picks TRANSFORM_NAME_2, hence Form:Jet. Of the separation modes 3
         // and 1 count and are listed in rising order, not in the order stored. Mode 2 is empty,
         // mode 9 lies beyond the count of 4, and SEPARATE_NAME_1 is a name and not a mode.
         Vrenn* mek = p.Top(VG_MECHA, GS_BATTROID, 5, 2);
         Att(mek, "TRANSFORMABLE <2>");
         Att(mek, "TRANSFORM_CURRENT <2>");
         Att(mek, "TRANSFORM_NAME_1 <Walker>");
         Att(mek, "TRANSFORM_NAME_2 <Jet>");
         Att(mek, "SEPARABLE <4>");
         Att(mek, "SEPARATE_3 <core>");
         Att(mek, "SEPARATE_1 <legs>");
         Att(mek, "SEPARATE_2 <>");
         Att(mek, "SEPARATE_9 <beyond the count>");
         Att(mek, "SEPARATE_NAME_1 <Legs>");
         return mek;
       },
       " cmx:1. Form:Jet Purge Mode:1.3."},
      {"a huge separation count lists only the modes it has",
       [](Pool& p) {
         // Trying every number up to the count would take two billion lookups, so this row also
         // guards the running time. SEPARATE_01 must not pass for mode 1: the number has to be
         // written exactly as the key would be.
         Vrenn* prop = p.Top(VG_PROP, 0, 1, 0);
         Att(prop, "SEPARABLE <2000000000>");
         Att(prop, "SEPARATE_1999999999 <far>");
         Att(prop, "SEPARATE_01 <not mode 1>");
         return prop;
       },
       " cmx:1. Purge Mode:1999999999."},
      {"not transformable: no form note", [](Pool& p) {
         // A current form and its name are present, but without TRANSFORMABLE they are ignored.
         Vrenn* mek = p.Top(VG_MECHA, GS_BATTROID, 5, 2);
         Att(mek, "TRANSFORM_CURRENT <1>");
         Att(mek, "TRANSFORM_NAME_1 <Walker>");
         return mek;
       },
       " cmx:1."},
      {"nil", [](Pool&) { return nullptr; }, ""},
  };
  Check(cases, ExtendedDescription);
}

TEST_F(DescTest, HighOutputEngineWithTheSwitch) {
  Cheat_ExtendedDescription_ShowHighOutput = true;
  Pool pool;
  Vrenn* e = pool.Top(VG_SUPPORT, GS_ENGINE, 5, 2);
  // With the switch on, an ordinary engine must still show no note; only then is the subtype
  // changed and the same part described again.
  EXPECT_EQ(ExtendedDescription(e), "Size 5 cmx:1.");
  e->Stat[STAT_ENGINESUBTYPE] = EST_HIGHOUTPUT;
  EXPECT_EQ(ExtendedDescription(e), "Size 5 HighOutput cmx:1.");
}

// A long line is cut to a short string, never inside a character, and the
// cut is the same as cutting the whole line.
TEST_F(DescTest, LongExtendedLineIsCutWhole) {
  // The first list is released before its pointer is replaced, or it would leak; TearDown disposes
  // the new one. Each ü takes two bytes in UTF-8, which gives a cut by bytes the chance to fall
  // inside a character.
  DisposeSAtt(Damage_Strings);
  Damage_Strings = List({"MoveSys_Class <Klasse \xC3\xBC\xC3\xBC>"});
  // One part gives a line that needs no cut, forty give one several times too long.
  for (int n : {1, 10, 40}) {
    Pool pool;
    Vrenn* h = pool.Top(VG_HOLDER, GS_MOUNT, 1, 2);
    std::string whole;
    // Part and expected text grow together, so the parts must be listed in the order they were
    // added. The classes run 1, 2, 3 and start again, which makes a swapped or missing part
    // visible.
    for (int i = 0; i < n; ++i) whole += " " + ExtendedDescription(Pool::Sub(h, VG_MOVESYS, GS_WHEELS, i % 3 + 1));
    // The complexity is taken once the last part is in, so it describes the holder in the same
    // state that ExtendedDescription sees below.
    whole += " cmx:" + BStr(ComponentComplexity(h)) + ".";
    const std::string line = ExtendedDescription(h);
    EXPECT_EQ(line, CutShortString(whole)) << n;
    EXPECT_LE(line.size(), SHORT_STRING_MAX);
  }
}

// ---------------------------------------------------------------------------
// Mecha summary and the load line.

// A Battroid of size 5 at scale 2 with body, two arms with hands, two legs,
// engine, gyroscope, main sensor in the head and a cockpit with a pilot.
struct Mek {
  // These pointers refer to parts in the pool and are valid only as long as it is. They are kept
  // so that a test can damage, alter or remove a single part.
  Vrenn* mek;
  Vrenn* body;
  Vrenn* engine;
  Vrenn* cockpit;
  Vrenn* legs[2];
};

Mek MakeMek(Pool& pool) {
  Mek m{};
  m.mek = pool.Top(VG_MECHA, GS_BATTROID, 5, 2);
  m.body = Pool::Sub(m.mek, VG_MODULE, GS_BODY, 5);
  Vrenn* head = Pool::Sub(m.mek, VG_MODULE, GS_HEAD, 5);
  // The inner call creates the arm, the outer one puts a hand into it.
  for (int i = 0; i < 2; ++i) Pool::Sub(Pool::Sub(m.mek, VG_MODULE, GS_ARM, 5), VG_HOLDER, GS_HAND, 1);
  // The loop variable is a reference to the pointer, so the assignment fills the array in m; a
  // plain copy would leave both entries null.
  for (Vrenn*& leg : m.legs) leg = Pool::Sub(m.mek, VG_MODULE, GS_LEG, 5);
  m.engine = Pool::Sub(m.body, VG_SUPPORT, GS_ENGINE, 5);
  Pool::Sub(m.body, VG_SUPPORT, GS_GYRO, 1);
  Pool::Sub(head, VG_SENSOR, GS_MAINSENSOR, 5);
  m.cockpit = Pool::Sub(m.body, VG_COCKPIT, 0, 1);
  // The pilot's scale is given as 0, because otherwise the character would take the mecha's scale
  // 2 from the cockpit.
  Vrenn* pilot = Pool::Sub(m.cockpit, VG_CHARACTER, 0, 0, 0);
  kindtest::Stats(pilot, {10, 10, 10, 10, 10, 10, 10, 10});
  return m;
}

TEST_F(DescTest, MechaSummary) {
  const std::vector<Case> cases = {
      {"working walker", [](Pool& p) { return MakeMek(p).mek; }, "37.0t Battroid MV:-3 TR:-3 SE:+1 Hands:2 Wk:52 Std Engine"},
      {"high-output engine and a mount",
       [](Pool& p) {
         // Against the plain walker the mass rises from 37.0t to 37.5t and MV and TR each drop by
         // one, besides the two changed notes.
         Mek m = MakeMek(p);
         m.engine->Stat[STAT_ENGINESUBTYPE] = EST_HIGHOUTPUT;
         Pool::Sub(m.body, VG_HOLDER, GS_MOUNT, 1);
         return m.mek;
       },
       "37.5t Battroid MV:-4 TR:-4 SE:+1 Hands:2 Mounts:1 Wk:52 HO Engine"},
      {"an engine subtype without words shows no engine",
       [](Pool& p) {
         // Subtype 7 finds no word in the test's list. The note is dropped together with its
         // blank, so the line ends right after the walking speed.
         Mek m = MakeMek(p);
         m.engine->Stat[STAT_ENGINESUBTYPE] = 7;
         return m.mek;
       },
       "37.0t Battroid MV:-3 TR:-3 SE:+1 Hands:2 Wk:52"},
      {"jump jets: the jump time in place of the flying speed",
       [](Pool& p) {
         // Walking stays at 52 and no Fl entry appears; the jump time stands between the speeds
         // and the engine.
         Mek m = MakeMek(p);
         Pool::Sub(m.body, VG_MOVESYS, GS_FLIGHTJETS, 12);
         return m.mek;
       },
       "37.5t Battroid MV:-4 TR:-4 SE:+1 Hands:2 Wk:52 Jump:36s Std Engine"},
      {"legs wrecked, no cockpit: immobile",
       [](Pool& p) {
         // Damage of 30000 is far more than a leg can take. Wrecked legs end walking, so the Wk
         // entry goes, but the total mass stays at 37.0t. The pilot leaves with the cockpit.
         Mek m = MakeMek(p);
         for (Vrenn* leg : m.legs) SetNAtt(leg->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 30000);
         RemoveVrenn(m.body->SubCom, m.cockpit);
         return m.mek;
       },
       "37.0t Battroid MV:-3 TR:-3 SE:+1 Hands:2 Std Engine Immobile No Cockpit"},
      {"body wrecked",
       [](Pool& p) {
         // Only the body is damaged, yet MV falls from -3 to -9 and both Immobile and Wrecked
         // appear. The cockpit inside it is still present, so No Cockpit does not.
         Mek m = MakeMek(p);
         SetNAtt(m.body->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 30000);
         return m.mek;
       },
       "37.0t Battroid MV:-9 TR:-3 SE:+1 Hands:2 Std Engine Immobile Wrecked"},
      {"nil", [](Pool&) { return nullptr; }, "ERROR: Broken data."},
      {"a character", [](Pool& p) { return p.Top(VG_CHARACTER, 0, 0, 0); }, "NOT A MECHA!"},
  };
  Check(cases, MechaDescription);
}

// Gives a master's equipment the mass asked for (in half-kilogram units at
// scale 0) through one carried item.
void SetEquipmentMass(Vrenn* item, int32_t mass) {
  // The item must already be carried by the master, since the mass is measured through its parent.
  Vrenn* master = item->Parent;
  // The adjustment of an earlier call is cleared first, so base is the plain mass. Otherwise the
  // second call would count the first one's adjustment as part of it and set the wrong difference.
  SetNAtt(item->NA, NAG_VRENNOPS, NAS_MASSADJUST, 0);
  const int32_t base = EquipmentMass(master);
  SetNAtt(item->NA, NAG_VRENNOPS, NAS_MASSADJUST, mass - base);
  // On failure this leaves only the helper, not the calling test, which goes on to its own checks.
  ASSERT_EQ(EquipmentMass(master), mass);
}

TEST_F(DescTest, MassMeter) {
  Pool pool;
  Mek m = MakeMek(pool);
  // The first figure is the mecha's own mass, the second what it carries, and L the limit. Under
  // the limit no overload mark follows.
  EXPECT_EQ(MSG_MassMeter(m.mek), "M 37.0t+0.0t L19.5t");
  // Only with its switch does the summary carry the load line.
  Cheat_MechaDescription_ShowMassMeter = true;
  EXPECT_EQ(MechaDescription(m.mek), "37.0t Battroid MV:-3 TR:-3 SE:+1 Hands:2 Wk:52 Std Engine M 37.0t+0.0t L19.5t");

  // A character of Body 10 carries 12 units before encumbrance sets in: the
  // limit is 2 x 12 - 1 = 23 units (11.5kg), the second one 12 more.
  Vrenn* pc = pool.Top(VG_CHARACTER, 0, 0, 0);
  kindtest::Stats(pc, {10, 10, 10, 10, 10, 10, 10, 10});
  // Every figure in the table below rests on this value, so the test stops here if it changes.
  ASSERT_EQ(VrennEncumberance(pc), 12);
  // This one item carries the whole load: its mass is adjusted for each row.
  Vrenn* pack = Pool::Inv(pc, VG_SWAG, 0, 1);
  struct Load {
    int32_t mass;
    int32_t lifting;
    std::string expected;
  };
  // The rows sit on both sides of each limit. 23 units equal the first limit and are not over it,
  // 24 are; 35 equal the second (23 + 12) and still read "over", 36 read "OVER". With three ranks
  // the limits are 32 and 47, so 48 is the first load past the second.
  const std::vector<Load> loads = {
      {23, 0, "M 0.0kg+11.5kg L11.5kg"},
      {24, 0, "M 0.0kg+12.0kg L11.5kg over"},
      {35, 0, "M 0.0kg+17.5kg L11.5kg over"},
      {36, 0, "M 0.0kg+18.0kg L11.5kg OVER"},
      // Three ranks of Weight Lifting: the encumbrance rises to 15 and the
      // rank is added to the limit besides, 2 x 15 - 1 + 3 = 32 units; the
      // second limit is 15 more.
      {32, 3, "M 0.0kg+16.0kg L16.0kg"},
      {33, 3, "M 0.0kg+16.5kg L16.0kg over"},
      {48, 3, "M 0.0kg+24.0kg L16.0kg OVER"},
  };
  for (const Load& l : loads) {
    // Character and item are shared by all rows, so each row sets both mass and ranks, zero
    // included; nothing is left over from the row before.
    SetEquipmentMass(pack, l.mass);
    SetNAtt(pc->NA, NAG_SKILL, NAS_WEIGHTLIFTING, l.lifting);
    EXPECT_EQ(MSG_MassMeter(pc), l.expected) << l.mass << " " << l.lifting;
  }
  // A mecha's pilots do not lift its load.
  SetNAtt(m.mek->NA, NAG_SKILL, NAS_WEIGHTLIFTING, 5);
  EXPECT_EQ(MSG_MassMeter(m.mek), "M 37.0t+0.0t L19.5t");
  EXPECT_EQ(MSG_MassMeter(nullptr), "");
}

// ---------------------------------------------------------------------------
// Values at the ends of their ranges, as a broken design file may give them:
// every line stays a short string and nothing overflows (the sanitizer
// build watches the arithmetic).

TEST_F(DescTest, ExtremeValuesGiveShortLines) {
  // Three parts each carry a type of this length, so the joined attributes alone come to over 600
  // characters and a line that shows them has to be cut.
  const std::string long_type(200, 'x');
  const int16_t values[] = {-32768, -1, 0, 1, 2, 5, 99, 32767};
  // Runs through every kind number between these two constants, both included. Each kind is
  // combined with 8 subtypes, 3 classes, 2 stat values and 4 scales, which makes 192 trees.
  for (int g = VG_MECHA; g <= VG_WEAPONADDON; ++g) {
    for (int16_t s : values) {
      for (int16_t v : {int16_t{-32768}, int16_t{0}, int16_t{32767}}) {
        for (int16_t stat : {int16_t{-32768}, int16_t{32767}}) {
          for (int16_t scale : {int16_t{-5}, int16_t{0}, int16_t{2}, int16_t{32767}}) {
            // Created in the innermost loop, so each tree is gone before the next one is built.
            Pool pool;
            Vrenn* part = pool.Top(g, s, v, scale);
            // Stats are counted from 1, so the upper bound is included.
            for (int i = 1; i <= NumVrennStats; ++i) part->Stat[i] = stat;
            Att(part, "TYPE <BLAST 9 " + long_type + ">");
            Att(part, "TRANSFORMABLE <1>");
            // The lowest 32-bit number as current form, and below it the highest one as separation
            // count and mode. A counter running up to and including that count would overflow on
            // its last step.
            Att(part, "TRANSFORM_CURRENT <-2147483648>");
            Att(part, "SEPARABLE <2147483647>");
            Att(part, "SEPARATE_2147483647 <all>");
            Vrenn* ammo = Pool::Sub(part, VG_AMMO, s, v);
            for (int i = 1; i <= NumVrennStats; ++i) ammo->Stat[i] = stat;
            Att(ammo, "TYPE <" + long_type + ">");
            Att(Pool::Inv(part, VG_WEAPONADDON, s, v), "TYPE <" + long_type + ">");
            // Every describer is called for every kind, also those it is not meant for, since a
            // line function must cope with whatever part it is handed.
            const std::string lines[] = {
                BasicWeaponDesc(part),    WeaponDescription(part), WAODescription(part),
                MoveSysDescription(part), ModifierDescription(part), ShieldDescription(part),
                UsableDescription(part),  ExtendedDescription(part), MechaDescription(part),
                MSG_MassMeter(part),      PCSDescription(part->V),
            };
            for (const std::string& l : lines) {
              // ASSERT ends the test at the first long line, and the five loop values printed with
              // it are enough to rebuild the part.
              ASSERT_LE(l.size(), SHORT_STRING_MAX) << g << " " << s << " " << v << " " << stat << " " << scale;
            }
          }
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The shipped word lists.

TEST(ShippedDescriptionWords, DamageWordsLoadCleanlyAndCoverEveryComputedKey) {
  // The capture has to exist before the list is loaded, or messages from loading would be missed.
  LogCapture log;
  SAttPtr words = LoadStringList(testsupport::DataPath("GameData/damage.txt"));
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list of messages.
  EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
  ASSERT_NE(words, nullptr);
  // Fixed keys first; those for arcs and add-ons are put together from the constants below, so a
  // renumbered constant without a matching word is noticed.
  std::vector<std::string> keys = {"MoveSys_Class", "Shield_Desc", "Usable_Desc", "SupportDesc", "PCS_Fun1"};
  for (int arc : {ARC_F90, ARC_F180, ARC_360}) keys.push_back("WEAPONINFO_ARC" + BStr(arc));
  for (int s : {GS_GENERAL_AO, GS_GUN_AO, GS_HEAVY_AO, GS_MELEE_AO}) keys.push_back("WAO_" + BStr(s));
  // An entry that is missing and one that is blank both fail here, because either way the
  // looked-up text is empty.
  for (const std::string& k : keys) EXPECT_FALSE(SAttValue(words, k).empty()) << k;
  // The patterns carry their placeholders.
  const std::string usable = SAttValue(words, "Usable_Desc");
  // The number of # matters as much as the text: the usable line has two values to place, the
  // support line one. With fewer marks a value would have nowhere to go.
  EXPECT_EQ(std::count(usable.begin(), usable.end(), '#'), 2) << usable;
  const std::string support = SAttValue(words, "SupportDesc");
  EXPECT_EQ(std::count(support.begin(), support.end(), '#'), 1) << support;
  DisposeSAtt(words);
}

// A missing word would pass unnoticed in play, since the summary simply leaves the engine out, as
// the row with subtype 7 shows. This test uses no fixture and reads the shipped file into a list
// of its own.
TEST(ShippedDescriptionWords, EveryEngineSubtypeHasAName) {
  SAttPtr words = LoadStringList(testsupport::DataPath("GameData/ability.txt"));
  for (int subtype : {0, EST_HIGHOUTPUT}) {
    EXPECT_FALSE(SAttValue(words, "MEKDESC_ENGINE" + BStr(subtype)).empty()) << subtype;
  }
  DisposeSAtt(words);
}

}  // namespace
