// Damage state, working parts, ratings, damage classes and attack
// attributes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/base/saturate.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/qmguard.h"
#include "core/model/qmholder.h"
#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"
#include "core/model/qmmovers.h"
#include "core/model/qmsensor.h"
#include "core/model/qmsupport.h"
#include "core/model/qmweapon.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "tests/model/kinds_support.h"
#include "tests/support/randomtree.h"

namespace {

using kindtest::Att;
using kindtest::Pool;

// Sets the structural damage outright instead of adding to it, so earlier damage on the part is
// replaced. 30000 still fits a 16-bit value and lies far beyond the capacity of the parts built
// here. Only structural damage is written, so a shield, which fails through armour damage, needs
// its own setup.
void Wreck(Vrenn* v) { SetNAtt(v->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 30000); }

// A mecha with a body holding an engine, a gyroscope and a cockpit with a
// pilot; the pieces are kept for the tests to change.
struct Mek {
  Vrenn* mek;
  Vrenn* body;
  Vrenn* engine;
  Vrenn* gyro;
  Vrenn* cockpit;
  Vrenn* pilot;
};

// Builds the smallest mecha that counts as working: a body with a working engine, plus a pilot
// with hit points in the cockpit. The mecha is scale 2 and the pilot scale 0. The engine goes in
// first, so it heads the body's list, and tests that remove it must pass m.body->SubCom itself so
// that the list head can change.
Mek MakeMek(Pool& pool, int form = GS_BATTROID) {
  Mek m{};
  m.mek = pool.Top(VG_MECHA, form, 5, 2);
  m.body = Pool::Sub(m.mek, VG_MODULE, GS_BODY, 5);
  m.engine = Pool::Sub(m.body, VG_SUPPORT, GS_ENGINE, 5);
  m.gyro = Pool::Sub(m.body, VG_SUPPORT, GS_GYRO, 1);
  m.cockpit = Pool::Sub(m.body, VG_COCKPIT, 0, 1);
  m.pilot = Pool::Sub(m.cockpit, VG_CHARACTER, 0, 0, 0);
  kindtest::Stats(m.pilot, {10, 10, 10, 10, 10, 10, 10, 10});
  return m;
}

class DamageTest : public kindtest::KindTest {};

// ---------------------------------------------------------------------------
// Working or destroyed.

TEST_F(DamageTest, NotDestroyedByKind) {
  // Each case holds a builder instead of a finished tree, so the loop can give it a Pool of its
  // own. check_engine becomes the second argument of NotDestroyed, and free_support is copied into
  // the global cheat flag.
  struct Case {
    const char* what;
    std::function<Vrenn*(Pool&)> build;
    bool check_engine;
    bool free_support;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"intact mecha", [](Pool& p) { return MakeMek(p).mek; }, true, false, true},
      {"destroyed body",
       [](Pool& p) {
         Mek m = MakeMek(p);
         Wreck(m.body);
         return m.mek;
       },
       true, false, false},
      {"no body module",
       [](Pool& p) { return p.Top(VG_MECHA, 0, 5, 2); }, true, false, false},
      {"destroyed engine in the body",
       [](Pool& p) {
         // A wrecked engine fails the mecha even though check_engine is false: leaving the engine
         // unchecked does not by itself waive it. That also takes free support or a custom engine,
         // as the cases below show.
         Mek m = MakeMek(p);
         Wreck(m.engine);
         return m.mek;
       },
       false, false, false},
      {"no engine, standard rules",
       [](Pool& p) {
         Mek m = MakeMek(p);
         // The engine pointer in m is not used again after this, because the part has left the
         // tree.
         RemoveVrenn(m.body->SubCom, m.engine);
         return m.mek;
       },
       false, false, false},
      {"no engine, custom engine, engine checked",
       [](Pool& p) {
         Mek m = MakeMek(p);
         RemoveVrenn(m.body->SubCom, m.engine);
         // With a custom engine, the second argument decides. Checked, a mecha without any engine
         // fails; unchecked, the same mecha works in the next case.
         Att(m.mek, "CUSTOM_ENGINE <TRUE>");
         return m.mek;
       },
       true, false, false},
      {"no engine, custom engine, engine not checked",
       [](Pool& p) {
         Mek m = MakeMek(p);
         RemoveVrenn(m.body->SubCom, m.engine);
         Att(m.mek, "CUSTOM_ENGINE <TRUE>");
         return m.mek;
       },
       false, false, true},
      {"custom engine in an arm",
       [](Pool& p) {
         Mek m = MakeMek(p);
         RemoveVrenn(m.body->SubCom, m.engine);
         Att(m.mek, "CUSTOM_ENGINE <TRUE>");
         Vrenn* arm = Pool::Sub(m.mek, VG_MODULE, GS_ARM, 5);
         // A custom engine may sit outside the body: when the engine is checked, this one in the
         // arm satisfies the check.
         Pool::Sub(arm, VG_SUPPORT, GS_ENGINE, 3);
         return m.mek;
       },
       true, false, true},
      {"custom engine, the body's engine wrecked, a working one in an arm",
       [](Pool& p) {
         Mek m = MakeMek(p);
         Wreck(m.engine);
         Att(m.mek, "CUSTOM_ENGINE <TRUE>");
         Vrenn* arm = Pool::Sub(m.mek, VG_MODULE, GS_ARM, 5);
         Pool::Sub(arm, VG_SUPPORT, GS_ENGINE, 3);
         return m.mek;
       },
       true, false, true},
      {"standard rules, the body's engine wrecked, a working one in an arm",
       [](Pool& p) {
         Mek m = MakeMek(p);
         // The same tree as the case before but without the custom engine attribute: only the
         // body's engine counts then, so the working one in the arm does not help.
         Wreck(m.engine);
         Vrenn* arm = Pool::Sub(m.mek, VG_MODULE, GS_ARM, 5);
         Pool::Sub(arm, VG_SUPPORT, GS_ENGINE, 3);
         return m.mek;
       },
       true, false, false},
      {"custom engine, a working engine in the body", [](Pool& p) {
         Mek m = MakeMek(p);
         Att(m.mek, "CUSTOM_ENGINE <TRUE>");
         return m.mek;
       }, true, false, true},
      {"no engine, free support, engine checked",
       [](Pool& p) {
         // Free support alone does not override an explicit engine check. The next case differs
         // only in check_engine and comes out working.
         Mek m = MakeMek(p);
         RemoveVrenn(m.body->SubCom, m.engine);
         return m.mek;
       },
       true, true, false},
      {"no engine, free support, engine not checked",
       [](Pool& p) {
         Mek m = MakeMek(p);
         RemoveVrenn(m.body->SubCom, m.engine);
         return m.mek;
       },
       false, true, true},
      {"shield with armour", [](Pool& p) { return p.Top(VG_SHIELD, GS_PHYSICALSHIELD, 2, 0); }, true, false, true},
      {"shield with no armour left",
       [](Pool& p) {
         Vrenn* s = p.Top(VG_SHIELD, GS_PHYSICALSHIELD, 2, 0);
         // Armour damage equal to the full armour is the edge case: nothing is left, so the shield
         // is destroyed although it has no structural damage.
         SetNAtt(s->NA, NAG_DAMAGE, NAS_ARMORDAMAGE, VrennMaxArmor(s));
         return s;
       },
       true, false, false},
      {"empty cockpit", [](Pool& p) { return p.Top(VG_COCKPIT, 0, 1, 2); }, true, false, false},
      {"cockpit with a pilot",
       [](Pool& p) {
         // A cockpit has no hit points of its own and answers through its pilot: empty it fails,
         // with a living pilot it works, and with a dead one it fails again.
         Vrenn* c = p.Top(VG_COCKPIT, 0, 1, 2);
         kindtest::Stats(Pool::Sub(c, VG_CHARACTER, 0, 0, 0), {10, 10, 10, 10, 10, 10, 10, 10});
         return c;
       },
       true, false, true},
      {"cockpit whose pilot died",
       [](Pool& p) {
         Vrenn* c = p.Top(VG_COCKPIT, 0, 1, 2);
         Vrenn* pc = Pool::Sub(c, VG_CHARACTER, 0, 0, 0);
         kindtest::Stats(pc, {10, 10, 10, 10, 10, 10, 10, 10});
         Wreck(pc);
         return c;
       },
       true, false, false},
      {"launcher with no sub-components", [](Pool& p) { return p.Top(VG_WEAPON, GS_MISSILE, 5, 0); }, true,
       false, true},
      {"launcher whose only sub-component is wrecked",
       [](Pool& p) {
         Vrenn* w = p.Top(VG_WEAPON, GS_MISSILE, 5, 0);
         // Having no sub-components is fine for a launcher, but once it has some, at least one
         // must work. The rounds set on this one do not save it, since the ammunition itself is
         // wrecked.
         Vrenn* a = Pool::Sub(w, VG_AMMO, GS_MISSILE, 5);
         a->Stat[STAT_AMMOPRESENT] = 4;
         Wreck(a);
         return w;
       },
       true, false, false},
      {"character with hit points", [](Pool& p) {
         Vrenn* c = p.Top(VG_CHARACTER, 0, 0, 0);
         kindtest::Stats(c, {10, 10, 10, 10, 10, 10, 10, 10});
         return c;
       }, true, false, true},
      {"character with a wrecked head module",
       [](Pool& p) {
         Vrenn* c = p.Top(VG_CHARACTER, 0, 0, 0);
         kindtest::Stats(c, {10, 10, 10, 10, 10, 10, 10, 10});
         // The character keeps all its hit points here; the wrecked head alone makes it count as
         // destroyed.
         Wreck(Pool::Sub(c, VG_MODULE, GS_HEAD, 1));
         return c;
       },
       true, false, false},
      {"wrecked gyroscope", [](Pool& p) {
         Vrenn* g = p.Top(VG_SUPPORT, GS_GYRO, 1, 2);
         Wreck(g);
         return g;
       }, true, false, false},
      {"abstract kind", [](Pool& p) { return p.Top(VG_TEAM, 1, 0, 0); }, true, false, true},
  };
  for (const Case& c : cases) {
    Pool pool;
    // The flag is global, so it is assigned for every case, before the tree is built. A value left
    // from the case before would otherwise change the engine rule for this one.
    Cheat_MechaCustomize_FreeSupport = c.free_support;
    Vrenn* v = c.build(pool);
    EXPECT_EQ(NotDestroyed(v, c.check_engine), c.expected) << c.what;
  }
  // No part at all counts as destroyed, so callers may pass the result of a failed search straight
  // in.
  EXPECT_FALSE(NotDestroyed(nullptr));
  EXPECT_TRUE(Destroyed(nullptr));
}

// A character works while its damage is below its hit points, which follow
// its current Body (stat modifiers and its Vitality rank included): at
// the edge of the hit points, for a Body from the lowest up, a Body pulled
// down by a modifier and a Vitality rank that takes hit points away.
TEST_F(DamageTest, CharacterWorksUntilItsHitPointsAreGone) {
  struct Case {
    const char* what;
    int body;
    int modifier;  // added to Body by a stat modifier it carries
    int vitality;
    int scale;
    bool meat;
  };
  const std::vector<Case> cases = {
      {"lowest Body", 1, 0, 0, 0, true},
      {"Body 10", 10, 0, 0, 0, true},
      {"Body 18, not meat", 18, 0, 0, 0, false},
      {"Body 18 pulled down to 1", 18, -17, 0, 0, true},
      {"Body 10 with Vitality", 10, 0, 4, 0, true},
      {"Body 14 with Vitality taking hit points", 14, 0, -5, 0, true},
      {"Body 6, Vitality leaves none at the lowest Body", 6, 0, -3, 0, true},
      {"Body 12 at scale 1", 12, 0, 0, 1, true},
  };
  for (const Case& c : cases) {
    Pool pool;
    Vrenn* pc = pool.Top(VG_CHARACTER, 0, 0, c.scale);
    kindtest::Stats(pc, {10, 10, 10, 10, 10, 10, 10, 10});
    pc->Stat[STAT_BODY] = static_cast<int16_t>(c.body);
    if (c.meat) SetNAtt(pc->NA, NAG_VRENNOPS, NAS_MATERIAL, NAV_MEAT);
    // A rank of 0 is left out of the list entirely, so those cases cover a character without the
    // attribute.
    if (c.vitality != 0) SetNAtt(pc->NA, NAG_SKILL, NAS_VITALITYSKILL, c.vitality);
    if (c.modifier != 0) {
      // The modifier is a sub-component that carries its change in its own Stat array. For the
      // case with Body 18 and -17 the current Body is 1, while pc->Stat[STAT_BODY] still reads 18.
      Pool::Sub(pc, VG_MODIFIER, GS_STATMODIFIER, 0)->Stat[STAT_BODY] = static_cast<int16_t>(c.modifier);
    }
    // Hit points are read only after Body, material, Vitality and modifier are in place, since
    // they may shift the edge that the loop walks over.
    const int32_t hp = VrennMaxDamage(pc);
    // Five damages around the edge: with 10 hit points they run from 7 to 11, where 7, 8 and 9
    // work and 10 and 11 do not. With 0 hit points they start at -3, which is below the hit
    // points, so the expectation also demands hp > 0: negative damage does not revive such a
    // character.
    for (int32_t damage = hp - 3; damage <= hp + 1; ++damage) {
      SetNAtt(pc->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, damage);
      EXPECT_EQ(NotDestroyed(pc), hp > 0 && damage < hp) << c.what << ", " << hp << " hit points, damage " << damage;
    }
  }
}

// A part with damage points works while its damage is below its capacity
// (VrennCurrentDamage > 0), at every scale and of every material, with no
// damage, healed below none, at the edge and far beyond.
TEST_F(DamageTest, APartWorksWhileItsDamageIsBelowItsCapacity) {
  struct Kind {
    const char* what;
    int g, s, v;
  };
  const std::vector<Kind> kinds = {
      {"arm", VG_MODULE, GS_ARM, 5},
      {"gyroscope", VG_SUPPORT, GS_GYRO, 1},
      {"sensor", VG_SENSOR, GS_MAINSENSOR, 3},
  };
  // A marker for the loops below that is never stored. It has to differ from every real value they
  // try, including the stored damage of -5.
  const int32_t kNone = -99999;  // no damage attribute at all
  for (const Kind& k : kinds) {
    for (int scale = 0; scale <= 3; ++scale) {
      for (int32_t material : {kNone, int32_t{NAV_MEAT}, int32_t{NAV_BIOTECH}, int32_t{7}}) {
        Pool pool;
        Vrenn* mek = pool.Top(VG_MECHA, GS_BATTROID, 5, scale);
        Vrenn* p = Pool::Sub(mek, k.g, k.s, k.v, scale);
        if (material != kNone) SetNAtt(p->NA, NAG_VRENNOPS, NAS_MATERIAL, material);
        // Capacity is taken after the material is set and before any damage, so the edge values in
        // the loop fit this very part.
        const int32_t cap = VrennMaxDamage(p);
        ASSERT_GT(cap, 0) << k.what;
        // The undamaged case must come first: once a damage value is written it stays in the list,
        // and each later value replaces the one before. Of the edge values, cap - 1 must work and
        // cap must not.
        for (int32_t damage : {kNone, -5, 1, cap - 1, cap, cap + 1, 30000}) {
          if (damage != kNone) SetNAtt(p->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, damage);
          // Two checks on one answer: this one ties NotDestroyed to VrennCurrentDamage, and the
          // next works the result out from the capacity alone, so both functions being wrong in
          // the same way would still show.
          EXPECT_EQ(NotDestroyed(p), VrennCurrentDamage(p) > 0)
              << k.what << " at scale " << scale << ", material " << material << ", damage " << damage;
          EXPECT_EQ(NotDestroyed(p), damage == kNone || damage < cap) << k.what << ", damage " << damage;
        }
      }
    }
  }
}

// A pilot's damage check reads its damage, material and Vitality from the
// nodes remembered beside its list: it follows every change of the list as
// a walk of the list would.
TEST_F(DamageTest, APilotsCheckFollowsEveryChangeOfItsList) {
  Pool pool;
  Mek m = MakeMek(pool);
  Vrenn* pc = m.pilot;
  SetNAtt(pc->NA, NAG_VRENNOPS, NAS_MATERIAL, NAV_MEAT);
  // Measured once, with meat material and no Vitality rank. Later steps change the real hit points
  // but still count their damage from this starting figure.
  const int32_t hp = VrennMaxDamage(pc);
  // With more than two hit points, damage of 1 leaves the pilot alive, which the step that removes
  // the last duplicate relies on.
  ASSERT_GT(hp, 2);
  // Creates a new node without looking for an existing one of the same G and S. SetNAtt would
  // change the existing node, so this is how the steps get a duplicate.
  auto prepend = [pc](int16_t g, int16_t s, int32_t v) {
    NAttPtr n = CreateNAtt(pc->NA);
    n->G = g;
    n->S = s;
    n->V = v;
  };
  // Walks the whole list and keeps the latest match, because the last of several duplicates is the
  // one that counts. Returns null if there is no structural damage.
  auto last_damage = [pc] {
    NAttPtr last = nullptr;
    for (NAttPtr n = pc->NA; n; n = n->Next)
      if (n->G == NAG_DAMAGE && n->S == NAS_STRUCDAMAGE) last = n;
    return last;
  };
  // The steps build on each other and share one list, so their order matters: each starts from the
  // damage, ranks and material the earlier ones left.
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"unhurt", [] {}},
      {"hurt to one hit point", [&] { SetNAtt(pc->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, hp - 1); }},
      {"hurt to none, in place", [&] { AddNAtt(pc->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 1); }},
      {"a Vitality rank gives hit points back", [&] { SetNAtt(pc->NA, NAG_SKILL, NAS_VITALITYSKILL, 2); }},
      {"the rank raised in place", [&] { AddNAtt(pc->NA, NAG_SKILL, NAS_VITALITYSKILL, 3); }},
      {"the rank removed", [&] { SetNAtt(pc->NA, NAG_SKILL, NAS_VITALITYSKILL, 0); }},
      {"no longer meat", [&] { SetNAtt(pc->NA, NAG_VRENNOPS, NAS_MATERIAL, NAV_METAL); }},
      {"meat again", [&] { SetNAtt(pc->NA, NAG_VRENNOPS, NAS_MATERIAL, NAV_MEAT); }},
      {"a duplicate with little damage in front does not count", [&] { prepend(NAG_DAMAGE, NAS_STRUCDAMAGE, 1); }},
      {"the last duplicate removed: the one in front counts", [&] { RemoveNAtt(pc->NA, last_damage()); }},
      {"many other attributes in front", [&] {
         // Skill 30 stands in for the Vitality number should the loop reach it, so the added ranks
         // leave the hit points alone and only make the list longer.
         for (int16_t s = 1; s <= 20; ++s) SetNAtt(pc->NA, NAG_SKILL, s == NAS_VITALITYSKILL ? 30 : s, 1);
       }},
      {"purged", [&] { PurgeNAtt(pc->NA); }},
      {"hurt beyond its hit points", [&] { SetNAtt(pc->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 3 * hp); }},
      {"the damage stripped", [&] { StripNAtt(pc, NAG_DAMAGE); }},
      {"the list freed", [&] { DisposeNAtt(pc->NA); }},
      {"a new list, hurt to none", [&] { SetNAtt(pc->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, hp); }},
  };
  for (const Step& s : steps) {
    s.change();
    // The reference answer is taken from VrennCurrentDamage after the change, once for both rounds
    // below.
    const bool walked = VrennCurrentDamage(pc) > 0;
    // Asked twice with nothing changed in between, so that an answer read from remembered nodes
    // must agree with the first one. The mecha is asked too, since it is operational only while
    // its pilot works.
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(NotDestroyed(pc), walked) << s.what;
      EXPECT_EQ(VrennOperational(m.mek), walked) << s.what;
    }
  }
}

// A module's working test asks its points of the module's kind: an
// adjustment that gives it points, none (it cannot be destroyed) or fewer
// than none (it is destroyed), a type without points of its own (it lives
// through its parts), each with damage up to its capacity and past it.
TEST_F(DamageTest, AModuleWorksByItsOwnPoints) {
  // works_undamaged is a fixed answer for the module without damage; the other expectations are
  // worked out from the module's points while the test runs.
  struct Case {
    const char* what;
    int type;
    const char* adjustment;  // nullptr: none
    bool holds_working_part;
    bool works_undamaged;
  };
  const std::vector<Case> cases = {
      {"arm", GS_ARM, nullptr, false, true},
      {"arm with a name only", GS_ARM, "NAME <Left Arm>", false, true},
      {"arm with more points", GS_ARM, "ADJUSTMENT_DP <150>", false, true},
      {"arm adjusted to no points", GS_ARM, "ADJUSTMENT_DP <0>", false, true},
      {"arm adjusted below none", GS_ARM, "ADJUSTMENT_DP <-100>", false, false},
      {"arm adjusted to exactly no points of its own", GS_ARM, "ADJUSTMENT_DP <-20>", true, true},
      {"storage holding a working part", GS_STORAGE, nullptr, true, true},
      {"empty storage", GS_STORAGE, nullptr, false, false},
  };
  for (const Case& c : cases) {
    for (int32_t damage : {0, 1, 4, 5, 6, 7, 8, 30000}) {
      // A fresh tree for each damage value, so neither the adjustment nor the damage carries over.
      // Damage 0 writes no attribute at all.
      Pool pool;
      Vrenn* mek = pool.Top(VG_MECHA, GS_BATTROID, 5, 2);
      Vrenn* m = Pool::Sub(mek, VG_MODULE, c.type, 5);
      if (c.adjustment != nullptr) Att(m, c.adjustment);
      if (c.holds_working_part) Pool::Sub(m, VG_SUPPORT, GS_GYRO, 1);
      if (damage != 0) SetNAtt(m->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, damage);
      const int16_t dp = UnscaledMaxDamage(m);
      // Four outcomes by the module's points. Above 0, it works while points are left. At -1 it
      // has none of its own and works only through a working part inside. At 0 it cannot be
      // destroyed, whatever the damage. Below -1 it is destroyed from the start.
      const bool expected = dp > 0 ? VrennCurrentDamage(m) > 0 : dp == -1 ? c.holds_working_part : dp == 0;
      EXPECT_EQ(NotDestroyed(m), expected) << c.what << ", damage " << damage;
      if (damage == 0) {
        // Holds the computed expectation to a written-down answer, as it is built from the same
        // functions that the module's test may use.
        EXPECT_EQ(NotDestroyed(m), c.works_undamaged) << c.what;
      }
      // The same module as a character's head: the character works while
      // it has hit points and its head works.
      Vrenn* pc = pool.Top(VG_CHARACTER, 0, 0, 0);
      kindtest::Stats(pc, {10, 10, 10, 10, 10, 10, 10, 10});
      // The head takes the case's adjustment, part and damage, but its type is GS_HEAD, not
      // c.type, so its points can differ from those of the module above. The check below therefore
      // compares with the head's own answer and not with expected.
      Vrenn* head = Pool::Sub(pc, VG_MODULE, GS_HEAD, 5);
      if (c.adjustment != nullptr) Att(head, c.adjustment);
      if (c.holds_working_part) Pool::Sub(head, VG_SUPPORT, GS_GYRO, 1);
      if (damage != 0) SetNAtt(head->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, damage);
      // With hit points left, the character's answer depends on its head alone.
      ASSERT_GT(VrennCurrentDamage(pc), 0);
      EXPECT_EQ(NotDestroyed(pc), NotDestroyed(head)) << c.what << " as a head, damage " << damage;
    }
  }
}

TEST_F(DamageTest, MarkedPartsAreDestroyed) {
  Pool pool;
  Vrenn* g = pool.Top(VG_SUPPORT, GS_GYRO, 1, 2);
  // The mark is the kind itself: G is overwritten while S, class and damage stay as they were. The
  // undamaged gyroscope then counts as destroyed.
  g->G = VG_DISPOSEVRENN;
  EXPECT_FALSE(NotDestroyed(g));
  // Puts the kind back before the pool goes away, so the mark lasts only for the check.
  g->G = VG_SUPPORT;
}

TEST_F(DamageTest, PartActiveNeedsEveryAncestor) {
  Pool pool;
  Mek m = MakeMek(pool);
  Vrenn* arm = Pool::Sub(m.mek, VG_MODULE, GS_ARM, 5);
  Vrenn* gun = Pool::Sub(arm, VG_WEAPON, GS_BALLISTIC, 5);
  EXPECT_TRUE(PartActive(gun));
  Wreck(arm);
  EXPECT_FALSE(PartActive(gun));
  // The gun itself is unhurt. Only PartActive looks up through the containers, so a caller that
  // needs a usable weapon must ask PartActive and not NotDestroyed.
  EXPECT_TRUE(NotDestroyed(gun));
  // At the top, a custom engine means the engine is not demanded.
  Pool pool2;
  Mek n = MakeMek(pool2);
  RemoveVrenn(n.body->SubCom, n.engine);
  // Without its engine the mecha is inactive. The attribute added next lifts the demand, although
  // there is still no engine anywhere in the tree.
  EXPECT_FALSE(PartActive(n.mek));
  Att(n.mek, "CUSTOM_ENGINE <TRUE>");
  EXPECT_TRUE(PartActive(n.mek));
}

// At the top of a tree the engine is demanded unless the free-support
// cheat or a custom engine holds: a mecha's answer is the test told so,
// for every engine state, under every mix of the rules and the cockpit
// barrier, with a body that is a cockpit too.
TEST_F(DamageTest, PartActiveAtTheTopFollowsTheEngineRule) {
  enum class Engine { Works, Wrecked, Missing, OnlyInAnArm, WreckedWithOneInAnArm };
  const Engine engines[] = {Engine::Works, Engine::Wrecked, Engine::Missing, Engine::OnlyInAnArm,
                            Engine::WreckedWithOneInAnArm};
  // Five engine states under four switches make 5 x 16 = 80 mechas, each in its own Pool because
  // the setup changes the tree.
  for (Engine e : engines) {
    for (bool custom : {false, true}) {
      for (bool free_support : {false, true}) {
        for (bool barrier : {false, true}) {
          for (bool cockpit_body : {false, true}) {
            Pool pool;
            Mek m = MakeMek(pool);
            // Only G changes. S stays GS_BODY and the engine, gyroscope and cockpit stay inside,
            // so this covers a part that matches the body by S but is of the cockpit kind.
            if (cockpit_body) m.body->G = VG_COCKPIT;
            if (e == Engine::Wrecked || e == Engine::WreckedWithOneInAnArm) Wreck(m.engine);
            if (e == Engine::Missing || e == Engine::OnlyInAnArm) RemoveVrenn(m.body->SubCom, m.engine);
            if (e == Engine::OnlyInAnArm || e == Engine::WreckedWithOneInAnArm) {
              Pool::Sub(Pool::Sub(m.mek, VG_MODULE, GS_ARM, 5), VG_SUPPORT, GS_ENGINE, 3);
            }
            if (custom) Att(m.mek, "CUSTOM_ENGINE <TRUE>");
            // Both flags are global and are written on every pass, before either function is
            // called, so that the two sides of the comparison see the same rules.
            Cheat_MechaCustomize_FreeSupport = free_support;
            Cheat_EnableCockpitBarrier = barrier;
            // This checks agreement, not a fixed answer. With free_support or custom set, the
            // second argument is false; with neither, it is true and the engine is demanded.
            EXPECT_EQ(PartActive(m.mek), NotDestroyed(m.mek, !(free_support || custom)))
                << "engine " << static_cast<int>(e) << " custom " << custom << " free " << free_support << " barrier "
                << barrier << " cockpit body " << cockpit_body;
          }
        }
      }
    }
  }
}

TEST_F(DamageTest, CurrentDamageArmourAndPercent) {
  Pool pool;
  Mek m = MakeMek(pool);
  EXPECT_EQ(PercentDamaged(m.mek), 100);
  const int16_t cap = VrennMaxDamage(m.body);
  ASSERT_GT(cap, 0);
  // Damage goes 50 past the capacity, and the points left must read 0, not -50.
  SetNAtt(m.body->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, cap + 50);
  EXPECT_EQ(VrennCurrentDamage(m.body), 0);
  EXPECT_LT(PercentDamaged(m.mek), 100);
  // Nothing with hit points: 0, not a division by zero.
  Vrenn* team = pool.Top(VG_TEAM, 1);
  EXPECT_EQ(PercentDamaged(team), 0);
  // -1 means the part has no hit points of its own, which callers must tell apart from 0, a part
  // with none left.
  EXPECT_EQ(VrennCurrentDamage(pool.Top(VG_COCKPIT, 0, 1, 2)), -1);
  Vrenn* shield = pool.Top(VG_SHIELD, GS_PHYSICALSHIELD, 3, 0);
  SetNAtt(shield->NA, NAG_DAMAGE, NAS_ARMORDAMAGE, 2);
  EXPECT_EQ(VrennCurrentArmor(shield), VrennMaxArmor(shield) - 2);
  // Armour damage is stored in more than 16 bits. Cut to 16 bits, 2000000000 would become -27648,
  // and subtracting that would add armour; the result must stop at 0 instead.
  SetNAtt(shield->NA, NAG_DAMAGE, NAS_ARMORDAMAGE, 2000000000);
  EXPECT_EQ(VrennCurrentArmor(shield), 0);
  EXPECT_EQ(VrennCurrentArmor(team), 0);
}

// ---------------------------------------------------------------------------
// Dice.

TEST_F(DamageTest, RollDamageWithScriptedDraws) {
  // draws are the values handed out in turn, and ranges are the bounds RollDamage must ask for, in
  // that order. Class 12 at scale 2 asks for 10, 10 and 4: one 10 for each full five classes, then
  // twice the remainder 2. The sum 1 + 3 + 4 + 1 = 9 is multiplied by 20, giving 180.
  struct Case {
    int dc, scale;
    std::vector<int32_t> draws;
    std::vector<int32_t> ranges;
    int16_t expected;
  };
  const std::vector<Case> cases = {
      {5, 0, {9}, {10}, 10},
      {5, 0, {0}, {10}, 1},
      {6, 0, {9, 1}, {10, 2}, 11},
      {6, 0, {0, 0}, {10, 2}, 1},
      {12, 2, {3, 4, 1}, {10, 10, 4}, 180},
      {1, 1, {1}, {2}, 8},
      {1, 3, {0}, {2}, 100},
      {0, 0, {}, {}, 1},
      {-4, 2, {}, {}, 20},
  };
  // The scale factor is 1, 4, 20 and 100 for scales 0 to 3. Class 0 and below draw nothing and
  // count as 1, so class -4 at scale 2 still does 1 x 20 = 20.
  for (const Case& c : cases) {
    ScriptedRandom script(c.draws);
    EXPECT_EQ(RollDamage(c.dc, c.scale), c.expected) << c.dc << " at scale " << c.scale;
    // The result alone could come out right from wrong draws, so the ranges asked for are compared
    // as well, and no scripted draw may be left over.
    EXPECT_EQ(script.Ranges(), c.ranges) << c.dc;
    EXPECT_EQ(script.Left(), 0u);
  }
}

TEST_F(DamageTest, RollDamageSaturatesInsteadOfWrapping) {
  {
    // Class 30000 makes 6000 draws of 9, so the sum is 1 + 54000 = 54001, past the 16-bit limit
    // even at scale 0. The braces end this script before the next one starts.
    ScriptedRandom script(std::vector<int32_t>(6000, 9));
    EXPECT_EQ(RollDamage(30000, 0), 32767);
  }
  {
    ScriptedRandom script({9, 9});
    EXPECT_EQ(RollDamage(10, 7), 32767);  // (1 + 9 + 9) x 4 x 5^6 would wrap a 16-bit value
  }
  // One draw of 1 gives 2 before scaling. The scale of 30000 is far too large for the power of
  // five to be worked out in a fixed-size integer, so the limit has to hold during the
  // multiplication too.
  ScriptedRandom script({1});
  EXPECT_EQ(RollDamage(1, 30000), 32767);
}

TEST_F(DamageTest, ScaleRange) {
  // Scales of 0 and below leave the range alone. Scale 2 multiplies it by 4, so 3 becomes 12, and
  // scale 40 stops at the 16-bit limit.
  EXPECT_EQ(ScaleRange(3, 0), 3);
  EXPECT_EQ(ScaleRange(3, -2), 3);
  EXPECT_EQ(ScaleRange(3, 2), 12);
  EXPECT_EQ(ScaleRange(3, 40), 32767);
}

// ---------------------------------------------------------------------------
// Working parts.

TEST_F(DamageTest, ActiveListsAndCounts) {
  Pool pool;
  Mek m = MakeMek(pool);
  Vrenn* leg1 = Pool::Sub(m.mek, VG_MODULE, GS_LEG, 4);
  Vrenn* leg2 = Pool::Sub(m.mek, VG_MODULE, GS_LEG, 4);
  Vrenn* leg3 = Pool::Sub(m.mek, VG_MODULE, GS_LEG, 4);
  Pool::Sub(m.mek, VG_MODULE, GS_LEG, 4, 0);  // too small to count
  // The third leg is wrecked but stays in the tree, so the total still includes it while the
  // working count does not.
  Wreck(leg3);
  const int16_t cap = VrennMaxDamage(leg2);
  ASSERT_GT(cap, 1);
  SetNAtt(leg2->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, cap / 2);
  EXPECT_EQ(CountActiveParts(m.mek, VG_MODULE, GS_LEG), 2);
  EXPECT_EQ(CountTotalParts(m.mek, VG_MODULE, GS_LEG), 3);
  // A hurt part gives its class times the points left over the capacity, rounded up. With a
  // capacity of 9, damage is 4 and 5 points are left: 4 x 5 / 9 rounds up to 3. The unhurt leg
  // adds its full 4, which makes 7.
  const int64_t half = (4LL * (cap - cap / 2) + cap - 1) / cap;
  EXPECT_EQ(CountActivePoints(m.mek, VG_MODULE, GS_LEG), 4 + half);
  // Parts inside a wrecked part are not counted as working.
  Pool::Sub(leg3, VG_SUPPORT, GS_GYRO, 2);
  EXPECT_EQ(CountActiveParts(m.mek, VG_SUPPORT, GS_GYRO), 1);

  // Sibling lists: the body is first, then four legs (the third wrecked).
  EXPECT_EQ(NumActiveVrenns(m.mek->SubCom), 4);
  // Positions count from 1 and only over working parts; 0 is treated like 1 and also gives the
  // body. The small leg is included in sibling lists, since scale plays no role there.
  EXPECT_EQ(FindActiveVrenn(m.mek->SubCom, 0), m.body);
  EXPECT_EQ(FindActiveVrenn(m.mek->SubCom, 2), leg1);
  // A position past the end falls back to the last part of the list instead of null. Only an empty
  // list gives null.
  EXPECT_EQ(FindActiveVrenn(m.mek->SubCom, 9), LastVrenn(m.mek->SubCom));
  EXPECT_EQ(FindActiveVrenn(nullptr, 1), nullptr);
}

TEST_F(DamageTest, SeekActiveIntrinsicTiesAndBarrier) {
  Pool pool;
  Mek m = MakeMek(pool);
  Vrenn* g2 = Pool::Sub(m.body, VG_SUPPORT, GS_GYRO, 1);
  EXPECT_EQ(SeekActiveIntrinsic(m.mek, VG_SUPPORT, GS_GYRO), g2) << "a later equal find wins";
  Vrenn* head = Pool::Sub(m.mek, VG_MODULE, GS_HEAD, 3);
  Vrenn* hs = Pool::Sub(head, VG_SENSOR, GS_MAINSENSOR, 4);
  Vrenn* cs = Pool::Sub(m.cockpit, VG_SENSOR, GS_MAINSENSOR, 9);
  // The class 9 sensor sits in the cockpit, so the barrier hides it and the class 4 one in the
  // head is found. SeekNDPart below takes no barrier argument and sees into the cockpit.
  EXPECT_EQ(SeekActiveIntrinsic(m.mek, VG_SENSOR, GS_MAINSENSOR, true), hs);
  EXPECT_EQ(SeekActiveIntrinsic(m.mek, VG_SENSOR, GS_MAINSENSOR, false), cs);
  EXPECT_EQ(SeekNDPart(m.mek, VG_SENSOR, GS_MAINSENSOR), cs);
  Wreck(cs);
  EXPECT_EQ(SeekNDPart(m.mek, VG_SENSOR, GS_MAINSENSOR), hs);
  // A sub-component of the same size does not replace its container's
  // find; an inventory item of the same size does.
  Vrenn* box = pool.Top(VG_MECHA, 0, 5, 2);
  Vrenn* a = Pool::Sub(box, VG_SENSOR, GS_MAINSENSOR, 4);
  Pool::Sub(a, VG_SENSOR, GS_MAINSENSOR, 4);
  EXPECT_EQ(SeekActiveIntrinsic(box, VG_SENSOR, GS_MAINSENSOR), a);
  // The box has no body and would count as destroyed itself, yet its parts are found: the search
  // tests the parts inside, not the part it starts from.
  Vrenn* inv = Pool::Inv(a, VG_SENSOR, GS_MAINSENSOR, 4);
  EXPECT_EQ(SeekActiveIntrinsic(box, VG_SENSOR, GS_MAINSENSOR), inv);
  Vrenn* top_inv = Pool::Inv(box, VG_SENSOR, GS_MAINSENSOR, 4);
  // SeekNDPart also looks through the inventory of the starting part, where an equal find wins
  // over one among the sub-components. SeekActiveIntrinsic starts from the sub-components only.
  EXPECT_EQ(SeekNDPart(box, VG_SENSOR, GS_MAINSENSOR), top_inv);
}

// The search for the best working part passes over parts that hold none of
// the kind anywhere below without testing whether they work. Checked against
// the walk that tests every part holding anything, on trees with destroyed,
// marked and carried parts, cockpits and ties, under both barriers.
namespace {

// Reference search, depth first, null when nothing matches. Ties depend on where the part is
// found: a later matching sibling or an inventory item replaces an equal best, while a
// sub-component must be strictly larger. These comparisons have to stay in step with the search
// under test, or equal classes will give different parts.
Vrenn* TestedBest(Vrenn* list, int g, int s, bool barrier) {
  Vrenn* best = nullptr;
  for (Vrenn* p = list; p != nullptr; p = p->Next) {
    const bool match = p->G == g && p->S == s;
    // A part that neither matches nor holds anything cannot change the result, so leaving it out
    // here only saves a test.
    if (!match && p->SubCom == nullptr && p->InvCom == nullptr) continue;
    // Skipping a marked or destroyed part skips its contents too, so a working sensor inside a
    // wrecked arm is not found.
    if (!VrennIsLive(p) || !NotDestroyed(p)) continue;
    if (match && (best == nullptr || best->V <= p->V)) best = p;
    // The barrier closes only a cockpit's sub-components. The cockpit itself can still match
    // above, and its inventory is searched either way.
    if (!(barrier && p->G == VG_COCKPIT)) {
      Vrenn* sub = TestedBest(p->SubCom, g, s, barrier);
      if (sub != nullptr && (best == nullptr || sub->V > best->V)) best = sub;
    }
    Vrenn* inv = TestedBest(p->InvCom, g, s, barrier);
    if (inv != nullptr && (best == nullptr || inv->V >= best->V)) best = inv;
  }
  return best;
}

TEST_F(DamageTest, TheBestWorkingPartIsFoundWithoutTestingPartsThatHoldNone) {
  const randomtree::Kind kinds[] = {{VG_MODULE, GS_BODY},   {VG_MODULE, GS_ARM},        {VG_COCKPIT, 0},
                                    {VG_SUPPORT, GS_GYRO},  {VG_SENSOR, GS_MAINSENSOR}, {VG_SENSOR, GS_TARCOM},
                                    {VG_CHARACTER, 0}};
  // A fixed seed gives the same trees on every run, so the tree number in a failure message is
  // enough to find the tree again. The generator runs on from tree to tree, so later trees depend
  // on the earlier ones having been grown.
  randomtree::Lcg r{909};
  randomtree::Shape shape;
  shape.destroyOneIn = 5;
  for (int tree = 0; tree < 80; ++tree) {
    Pool pool;
    Vrenn* mek = pool.Top(VG_MECHA, GS_BATTROID, 5, 2);
    randomtree::Grow(r, mek, kinds, shape);
    for (const randomtree::Kind& k : kinds) {
      for (bool barrier : {false, true}) {
        EXPECT_EQ(SeekActiveIntrinsic(mek, k.g, k.s, barrier), TestedBest(mek->SubCom, k.g, k.s, barrier))
            << "tree " << tree << ", kind " << k.g << "/" << k.s << ", barrier " << barrier;
      }
      Vrenn* sub = TestedBest(mek->SubCom, k.g, k.s, false);
      Vrenn* inv = TestedBest(mek->InvCom, k.g, k.s, false);
      // Joins the two lists the way SeekNDPart must: the inventory find wins if there is no other
      // or if its class is at least as large.
      Vrenn* plain = inv != nullptr && (sub == nullptr || inv->V >= sub->V) ? inv : sub;
      EXPECT_EQ(SeekNDPart(mek, k.g, k.s), plain) << "tree " << tree << ", kind " << k.g << "/" << k.s;
    }
  }
}

// The counts of working parts test only parts that are counted or hold
// counted parts, and work a part's points out from one reading of its
// damage and capacity. Checked against the walk that tests every part and
// reads the points through VrennMaxDamage and VrennCurrentDamage, on trees
// with parts hurt to every degree, destroyed, marked and carried, and parts
// of smaller scale that are not counted.
int64_t PlainPoints(Vrenn* list, int g, int s, int scale, bool points) {
  // Summed in 64 bits and limited to 16 only by the caller, so the nested sums cannot wrap on the
  // way up.
  int64_t n = 0;
  for (Vrenn* p = list; p != nullptr; p = p->Next) {
    if (!VrennIsLive(p) || !NotDestroyed(p)) continue;
    // Scale decides only whether the part itself is counted. The walk still goes into a part that
    // is too small, and larger parts inside it count.
    if (p->G == g && p->S == s && p->Scale >= scale) {
      const int64_t cap = VrennMaxDamage(p);
      // A part without hit points of its own has no share to work out, so it counts as 1 even when
      // points are asked for.
      if (!points || cap <= 0) {
        n += 1;
      } else {
        const int64_t num = static_cast<int64_t>(p->V) * VrennCurrentDamage(p);
        // Rounds up. C++ division cuts toward zero, which is already upward for a negative number,
        // so only a positive one needs cap - 1 added first: 20 over 9 becomes 28 / 9 = 3.
        n += num > 0 ? (num + cap - 1) / cap : num / cap;
      }
    }
    n += PlainPoints(p->SubCom, g, s, scale, points) + PlainPoints(p->InvCom, g, s, scale, points);
  }
  return n;
}

TEST_F(DamageTest, CountsOfWorkingPartsTestOnlyWhatCanCount) {
  // The mix includes kinds without hit points of their own, such as cockpits, so the branch that
  // counts a part as 1 is reached as well.
  const randomtree::Kind kinds[] = {{VG_MODULE, GS_LEG},     {VG_MODULE, GS_ARM},   {VG_MODULE, GS_STORAGE},
                                    {VG_MOVESYS, GS_WHEELS}, {VG_SUPPORT, GS_GYRO}, {VG_WEAPON, GS_MISSILE},
                                    {VG_COCKPIT, 0}};
  randomtree::Lcg r{31337};
  randomtree::Shape shape;
  shape.destroyOneIn = 7;
  shape.classes = 7;
  for (int tree = 0; tree < 80; ++tree) {
    Pool pool;
    Vrenn* mek = pool.Top(VG_MECHA, GS_BATTROID, 5, 2);
    randomtree::Grow(r, mek, kinds, shape);
    // Some parts hurt part of the way, some of a smaller scale.
    int i = 0;
    for (Vrenn* p = mek->SubCom; p != nullptr; p = p->Next, ++i) {
      // Only the mecha's direct parts are visited. Damage runs from 0 to 8 with the tree number,
      // so the share that is left varies from tree to tree.
      if (i % 3 == 1) SetNAtt(p->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, tree % 9);
      // Scale 1 is below the mecha's 2, so these parts drop out of the count while their contents
      // may still be counted.
      if (i % 4 == 2) p->Scale = 1;
      if (p->SubCom != nullptr && i % 2 == 0) SetNAtt(p->SubCom->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 1 + tree % 5);
    }
    for (const randomtree::Kind& k : kinds) {
      // The reference total is limited to 16 bits, as the counting functions return such values.
      // The next check uses the same walk with points off, where each part counts 1.
      EXPECT_EQ(CountActivePoints(mek, k.g, k.s), sat::Sat16(PlainPoints(mek->SubCom, k.g, k.s, mek->Scale, true)))
          << "tree " << tree << ", kind " << k.g << "/" << k.s;
      EXPECT_EQ(CountActiveParts(mek, k.g, k.s), sat::Sat16(PlainPoints(mek->SubCom, k.g, k.s, mek->Scale, false)))
          << "tree " << tree << ", kind " << k.g << "/" << k.s;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Ratings.

TEST_F(DamageTest, SensorRating) {
  Pool pool;
  Mek m = MakeMek(pool);
  // Without any sensor the rating is -8, not 0; 0 is what a part that is not a mecha gets, as the
  // pilot does at the end.
  EXPECT_EQ(MechaSensorRating(m.mek), -8);
  Vrenn* head = Pool::Sub(m.mek, VG_MODULE, GS_HEAD, 3);
  Vrenn* s = Pool::Sub(head, VG_SENSOR, GS_MAINSENSOR, 7);
  EXPECT_EQ(MechaSensorRating(m.mek), 3);
  // The sensor is taken out of the head's list and must stay usable, since the same part is then
  // put into the body. There its class 7 rates 0, against 3 in the head.
  DelinkVrenn(head->SubCom, s);
  InsertSubCom(m.body, s);
  EXPECT_EQ(MechaSensorRating(m.mek), 0);
  EXPECT_EQ(MechaSensorRating(m.pilot), 0);
}

TEST_F(DamageTest, ManeuverAndTargeting) {
  Pool pool;
  Mek m = MakeMek(pool);
  Vrenn* s = Pool::Sub(m.body, VG_SENSOR, GS_MAINSENSOR, 2);
  const int16_t with = MechaManeuver(m.mek);
  const int16_t aim = MechaTargeting(m.mek);
  // The starting rating has to be at or below 0, because ratings are cut off there and a cut-off
  // value would hide part of the loss measured next.
  ASSERT_LE(with, 0);
  Wreck(s);
  Wreck(m.gyro);
  // Losing both the sensor and the gyroscope costs 7 on maneuver but only 5 on targeting.
  EXPECT_EQ(MechaManeuver(m.mek), with - 7);
  EXPECT_EQ(MechaTargeting(m.mek), aim - 5);
  // Ratings are never positive, except for the biotech bonus.
  Pool pool2;
  Mek b = MakeMek(pool2);
  // Class 20 parts would push both ratings above 0, so the checks below show the limit at work.
  // The biotech bonus is added after that limit, which is how maneuver reaches 1.
  b.gyro->V = 20;
  Pool::Sub(b.body, VG_SENSOR, GS_MAINSENSOR, 2);
  Pool::Sub(b.body, VG_SENSOR, GS_TARCOM, 20);
  EXPECT_EQ(MechaManeuver(b.mek), 0);
  EXPECT_EQ(MechaTargeting(b.mek), 0);
  SetNAtt(b.mek->NA, NAG_VRENNOPS, NAS_MATERIAL, NAV_BIOTECH);
  EXPECT_EQ(MechaManeuver(b.mek), 1);
  EXPECT_EQ(MechaManeuver(m.pilot), 0);
  EXPECT_EQ(MechaTargeting(nullptr), 0);
}

TEST_F(DamageTest, OverloadLowersRatings) {
  Pool pool;
  Mek m = MakeMek(pool);
  Pool::Sub(m.body, VG_SENSOR, GS_MAINSENSOR, 2);
  EXPECT_EQ(OverloadCapacity(m.mek), 50);
  const int16_t mv = MechaManeuver(m.mek);
  const int16_t tr = MechaTargeting(m.mek);
  // Overload is set relative to the capacity of 50. 14 over costs nothing, while 35 over lowers
  // both ratings by 3.
  SetNAtt(m.mek->NA, NAG_CONDITION, NAS_OVERLOAD, 50 + 14);
  EXPECT_EQ(MechaManeuver(m.mek), mv);
  SetNAtt(m.mek->NA, NAG_CONDITION, NAS_OVERLOAD, 50 + 35);
  EXPECT_EQ(MechaManeuver(m.mek), mv - 3);
  EXPECT_EQ(MechaTargeting(m.mek), tr - 3);
  Att(m.mek, "CUSTOM_ENGINE <TRUE>");
  EXPECT_EQ(OverloadCapacity(m.mek), 50);
  Cheat_MechaCustomize_FreeSupport = true;
  SetSAtt(m.mek->SA, "CUSTOM_ENGINE <>");
  // Capacity is ten times the engine's class: class 5 gave 50, and class 3 gives 30.
  m.engine->V = 3;
  EXPECT_EQ(OverloadCapacity(m.mek), 30);
}

TEST_F(DamageTest, StealthAndCommunicator) {
  Pool pool;
  Mek m = MakeMek(pool);
  EXPECT_EQ(MechaStealthRating(m.mek), 11);
  m.pilot->Stat[STAT_BODY] = 22;
  EXPECT_EQ(MechaStealthRating(m.pilot), 5);
  EXPECT_EQ(MechaStealthRating(pool.Top(VG_PROP, 0, 1, 2)), 12);
  EXPECT_EQ(MechaStealthRating(nullptr), 5);
  EXPECT_EQ(PCommRating(m.pilot), 0);
  // The rating follows the class of the carried device, and the capabilities depend on it: a
  // rating of 3 allows PCC_COMM but is too low for PCC_NEWS.
  Pool::Inv(m.pilot, VG_ELECTRONICS, GS_PCS, 3);
  EXPECT_EQ(PCommRating(m.pilot), 3);
  EXPECT_TRUE(HasPCommCapability(m.pilot, PCC_COMM));
  EXPECT_FALSE(HasPCommCapability(m.pilot, PCC_NEWS));
}

// ---------------------------------------------------------------------------
// Weapons and ammunition.

TEST_F(DamageTest, WeaponDamageClass) {
  Pool pool;
  Vrenn* pc = pool.Top(VG_CHARACTER, 0, 0, 0);
  kindtest::Stats(pc, {10, 14, 10, 10, 10, 10, 10, 10});
  Vrenn* sword = Pool::Inv(pc, VG_WEAPON, GS_MELEE, 5);
  // The wielder adds 2 to the class 5 sword. The class 5 gun in the same hands stays at 5, so the
  // bonus goes to the melee weapon only.
  EXPECT_EQ(WeaponDC(sword, 0), 7);
  Vrenn* gun = Pool::Inv(pc, VG_WEAPON, GS_BALLISTIC, 5);
  EXPECT_EQ(WeaponDC(gun, 3), 5) << "the option does not change the class";
  Pool::Inv(gun, VG_WEAPONADDON, GS_GUN_AO, 2);
  // A wrecked add-on gives nothing. Only the class 2 one counts, so the gun reaches 5 + 2 = 7 and
  // not 11.
  Wreck(Pool::Inv(gun, VG_WEAPONADDON, GS_GUN_AO, 4));
  EXPECT_EQ(WeaponDC(gun, 0), 7);
  // A loose weapon has no wielder and no bonus.
  EXPECT_EQ(WeaponDC(pool.Top(VG_WEAPON, GS_MELEE, 5, 0), 0), 5);
  // A weak character's blows stay at class 1 at least.
  pc->Stat[STAT_BODY] = 1;
  Vrenn* knife = Pool::Inv(pc, VG_WEAPON, GS_MELEE, 1);
  EXPECT_EQ(WeaponDC(knife, 0), 1);

  Mek m = MakeMek(pool, GS_ZOANOID);
  m.mek->V = 3;
  Vrenn* claw = Pool::Sub(m.body, VG_WEAPON, GS_MELEE, 4);
  // A zoanoid mecha's melee weapon gets 1 and ZOADMGBONUS on top of its class 4.
  EXPECT_EQ(WeaponDC(claw, 0), 4 + 1 + ZOADMGBONUS);
  Vrenn* ammo = pool.Top(VG_AMMO, GS_BALLISTIC, 6, 0);
  EXPECT_EQ(WeaponDC(ammo, 0), 6);
  EXPECT_EQ(WeaponDC(pool.Top(VG_SENSOR, 1, 3, 0), 0), 0);
  Vrenn* arm = Pool::Sub(m.mek, VG_MODULE, GS_ARM, 5);
  // A module used to strike does half its base damage, at least 1, and then gets the same two
  // bonuses as the claw.
  EXPECT_EQ(WeaponDC(arm, 0), std::max(1, ModuleBaseDamage(arm) / 2) + 1 + ZOADMGBONUS);
}

TEST_F(DamageTest, AmmunitionSearch) {
  Pool pool;
  Vrenn* pc = pool.Top(VG_CHARACTER, 0, 0, 0);
  kindtest::Stats(pc, {10, 10, 10, 10, 10, 10, 10, 10});
  Vrenn* gun = Pool::Inv(pc, VG_WEAPON, GS_BALLISTIC, 5);
  Att(gun, "TYPE <HYPER>");
  EXPECT_EQ(LocateGoodAmmo(gun), nullptr);
  EXPECT_EQ(AmmoRemaining(gun), 0);
  // Class 4 ammunition does not fit the class 5 gun. It is loaded first, so the search has to pass
  // over it to reach the right magazine.
  Vrenn* wrong = Pool::Sub(gun, VG_AMMO, GS_BALLISTIC, 4);
  wrong->Stat[STAT_AMMOPRESENT] = 10;
  Vrenn* mag = Pool::Sub(gun, VG_AMMO, GS_BALLISTIC, 5);
  mag->Stat[STAT_AMMOPRESENT] = 10;
  // Spent rounds are kept apart from the rounds present, so what remains is 10 - 3 = 7.
  SetNAtt(mag->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 3);
  Att(mag, "TYPE <BLAST 2>");
  EXPECT_EQ(LocateGoodAmmo(gun), mag);
  EXPECT_EQ(AmmoRemaining(gun), 7);
  // Spare rounds must be carried, not loaded.
  EXPECT_EQ(SearchGoodAmmo(pc, gun), nullptr);
  Vrenn* bag = Pool::Inv(pc, VG_SWAG, 0, 1);
  Vrenn* spare = Pool::Inv(bag, VG_AMMO, GS_BALLISTIC, 5);
  spare->Stat[STAT_AMMOPRESENT] = 10;
  // The spare lies in a bag and not directly in the inventory, so the search has to go down into
  // carried containers.
  EXPECT_EQ(SearchGoodAmmo(pc, gun), spare);
  EXPECT_EQ(SearchGoodAmmo(pc, pool.Top(VG_WEAPON, GS_MELEE, 5, 0)), nullptr);

  Pool::Inv(gun, VG_WEAPONADDON, GS_GUN_AO, 1);
  Att(gun->InvCom, "TYPE <ARMORPIERCING>");
  // The attack combines three sources: ARMORPIERCING from the add-on, BLAST 2 from the magazine
  // and HYPER from the gun itself. The gun has an area effect only through the magazine it is
  // loaded with.
  EXPECT_EQ(WeaponAttackAttributes(gun), "ARMORPIERCING BLAST 2 HYPER");
  EXPECT_TRUE(HasAreaEffect(gun));
  EXPECT_EQ(WeaponAttackAttributes(nullptr), "");
}

TEST_F(DamageTest, AttackAttributes) {
  // has says whether attribute n occurs in atat, and num is the number written after it. A word
  // without a number counts as 10, so BLAST gives 10 and BLAST 4 gives 4; an absent attribute
  // gives 0.
  struct Case {
    const char* atat;
    int n;
    bool has;
    int16_t num;
  };
  const std::vector<Case> cases = {
      {"BLAST", AA_BLASTATTACK, true, 10},
      {"BLAST 4", AA_BLASTATTACK, true, 4},
      {"hyper blast 3 swarm", AA_BLASTATTACK, true, 3},
      {"SWARM", AA_BLASTATTACK, false, 0},
      {"SWARM", AA_SWARMATTACK, true, 10},
      {"BLAST", 0, false, 0},
      {"BLAST", 23, false, 0},
      {"", AA_HYPER, false, 0},
  };
  // Case does not matter, and the number is taken from right after the matching word, so
  // lower-case blast 3 between two other words gives 3. Numbers 0 and 23 name no attribute and
  // must answer false and 0.
  for (const Case& c : cases) {
    EXPECT_EQ(HasAttackAttribute(c.atat, c.n), c.has) << c.atat << " " << c.n;
    EXPECT_EQ(HasAttackAttributeNum(c.atat, c.n), c.num) << c.atat << " " << c.n;
  }
  EXPECT_TRUE(NoCalledShots("SCATTER", 0));
  // ARMORPIERCING rules out called shots only when the second argument is not 0, as the pair of
  // checks shows. SCATTER, SWARM and LINE do so even at 0.
  EXPECT_FALSE(NoCalledShots("ARMORPIERCING", 0));
  EXPECT_TRUE(NoCalledShots("ARMORPIERCING", 1));
  EXPECT_TRUE(NoCalledShots("SWARM", 0));
  EXPECT_TRUE(NoCalledShots("LINE", 0));
  EXPECT_FALSE(HasAreaEffect(std::string("HYPER")));
  EXPECT_TRUE(NonDamagingAttack("SMOKE"));
  // GAS makes the attack non-damaging even beside BLAST 2, though BLAST 2 alone does damage.
  EXPECT_TRUE(NonDamagingAttack("GAS BLAST 2"));
  EXPECT_TRUE(NonDamagingAttack("DRONE"));
  EXPECT_FALSE(NonDamagingAttack("BLAST 2"));
}

}  // namespace
