// Damage application: hits, armour, spreading, destruction, ejection,
// ammunition explosions, concussion, overkill and the triggers a damaged
// tree queues; permanent injuries and cyberware.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boardkit.h"
#include "core/base/rnd.h"
#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/qmsensor.h"
#include "core/model/qmsupport.h"
#include "core/model/qmweapon.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/damage.h"
#include "tests/model/kinds_support.h"

namespace {

using kindtest::Att;
using kindtest::Pool;

int32_t Struc(const Vrenn* v) { return NAttValue(v->NA, NAG_DAMAGE, NAS_STRUCDAMAGE); }
int32_t ArmorLost(const Vrenn* v) { return NAttValue(v->NA, NAG_DAMAGE, NAS_ARMORDAMAGE); }

std::vector<std::string> Lines(SAttPtr list) {
  std::vector<std::string> out;
  for (SAttPtr s = list; s != nullptr; s = s->Next) out.push_back(s->Info);
  return out;
}

// Draws of `n` repeated, for building expected die sequences.
std::vector<int32_t> Repeat(const std::vector<int32_t>& draws, int n) {
  std::vector<int32_t> out;
  for (int i = 0; i < n; ++i) out.insert(out.end(), draws.begin(), draws.end());
  return out;
}

// A person-sized mecha of size 5 on team 3: a body with an engine and a
// cockpit with a pilot, a head with a second cockpit (empty until a test
// seats someone there), and an arm. Nothing is armoured unless a test says
// so.
struct Mek {
  Vrenn* mek;
  Vrenn* body;
  Vrenn* engine;
  Vrenn* cockpit;
  Vrenn* pilot;
  Vrenn* head;
  Vrenn* arm;
};

Vrenn* Pilot(Vrenn* parent, const std::string& name = "Ace") {
  Vrenn* p = Pool::Sub(parent, VG_CHARACTER, 0, 0, 0);
  kindtest::Stats(p, {10, 10, 10, 10, 10, 10, 10, 10});
  Att(p, "NAME <" + name + ">");
  return p;
}

Mek MakeMek(Pool& pool) {
  Mek m{};
  m.mek = pool.Top(VG_MECHA, GS_BATTROID, 5, 0);
  Att(m.mek, "NAME <Tester>");
  SetNAtt(m.mek->NA, NAG_LOCATION, NAS_TEAM, 3);
  SetNAtt(m.mek->NA, NAG_LOCATION, NAS_X, 12);
  SetNAtt(m.mek->NA, NAG_LOCATION, NAS_Y, 34);
  m.body = Pool::Sub(m.mek, VG_MODULE, GS_BODY, 5);
  m.engine = Pool::Sub(m.body, VG_SUPPORT, GS_ENGINE, 5);
  m.cockpit = Pool::Sub(m.body, VG_COCKPIT, 0, 1);
  m.pilot = Pilot(m.cockpit);
  m.head = Pool::Sub(m.mek, VG_MODULE, GS_HEAD, 5);
  m.arm = Pool::Sub(m.mek, VG_MODULE, GS_ARM, 5);
  Att(m.arm, "NAME <Left Arm>");
  return m;
}

class DamageApply : public kindtest::KindTest {
protected:
  void SetUp() override {
    KindTest::SetUp();
    ClearDamageResults();
  }
  void TearDown() override {
    ClearDamageResults();
    KindTest::TearDown();
  }
  boardkit::Board gb;
  Pool pool;
};

// ---------------------------------------------------------------------------
// The whole application.

TEST_F(DamageApply, BlastIsManySmallHitsOnAMechaButWholeOnAProp) {
  Vrenn* gun = pool.Top(VG_WEAPON, GS_BEAMGUN, 5, 0);
  // On a mecha: ten hits of class 1 (one die of 2 faces each), each passed
  // from the mecha to one of its three modules (the body), which keeps it.
  Mek m = MakeMek(pool);
  {
    ScriptedRandom dice(Repeat({0, 0, 0, 0}, 10));
    EXPECT_EQ(DamageVrenn(gb, m.mek, gun, 5, 0, 2, "BLAST 2"), 10);
    EXPECT_EQ(dice.Ranges(), Repeat({2, 3, 100, 3}, 10));
  }
  EXPECT_EQ(Struc(m.body), 10);
  EXPECT_EQ(Damage_DamageDone, 10);

  // On a prop: two hits of class 5 (a die of 10 faces each), no concussion
  // because nothing rides in it.
  Vrenn* prop = pool.Top(VG_PROP, 0, 50, 0);
  {
    ScriptedRandom dice({3, 4});
    EXPECT_EQ(DamageVrenn(gb, prop, gun, 5, 0, 2, "BLAST 2"), 9);
    EXPECT_EQ(dice.Ranges(), (std::vector<int32_t>{10, 10}));
  }
  EXPECT_EQ(Struc(prop), 9);
  // Without a weapon a blast word is only a word.
  Vrenn* rock = pool.Top(VG_PROP, 0, 50, 0);
  {
    ScriptedRandom dice({0, 0});
    DamageVrenn(gb, rock, nullptr, 5, 0, 2, "BLAST 2");
    EXPECT_EQ(dice.Ranges(), (std::vector<int32_t>{10, 10}));
  }
}

TEST_F(DamageApply, HugeBlastSaturatesTheNumberOfHits) {
  // 32767 x 32767 hits would wrap a 16-bit count into a negative one and
  // no hit at all; the count stops at 32767 instead.
  Vrenn* gun = pool.Top(VG_WEAPON, GS_BEAMGUN, 5, 0);
  Mek m = MakeMek(pool);
  DamageVrenn(gb, m.mek, gun, 32767, 0, 32767, "BLAST");
  EXPECT_GT(Damage_DamageDone, 0);
  EXPECT_FALSE(NotDestroyed(m.mek));
}

TEST_F(DamageApply, NilMarkedAndResets) {
  Vrenn* prop = pool.Top(VG_PROP, 0, 50, 0);
  {
    ScriptedRandom dice({9});
    DamageVrenn(gb, prop, nullptr, 5, 0, 1, "");
  }
  ASSERT_EQ(Damage_DamageDone, 10);
  EXPECT_EQ(DamageVrenn(gb, nullptr, nullptr, 5, 0, 1, ""), 0);
  EXPECT_EQ(Damage_DamageDone, 0);
  EXPECT_EQ(Damage_Iterations, 0);
  // N below 1 counts as one hit.
  {
    ScriptedRandom dice({0});
    EXPECT_EQ(DamageVrenn(gb, prop, nullptr, 5, 0, 0, ""), 1);
    EXPECT_EQ(dice.Ranges(), (std::vector<int32_t>{10}));
  }
}

TEST_F(DamageApply, HyperHitsThePartAndEachSubComponent) {
  Vrenn* gun = pool.Top(VG_WEAPON, GS_BEAMGUN, 1, 0);
  Mek m = MakeMek(pool);
  Vrenn* sensor = Pool::Sub(m.arm, VG_SENSOR, GS_MAINSENSOR, 5);
  Vrenn* gyro = Pool::Sub(m.arm, VG_SUPPORT, GS_GYRO, 5);
  // The arm itself (kept: neither the 23 nor a shared hit), then the
  // sensor and the gyroscope, each with its own die.
  ScriptedRandom dice({0, 0, 0, 1, 1});
  DamageVrenn(gb, m.arm, gun, 1, 0, 1, "HYPER");
  EXPECT_EQ(dice.Ranges(), (std::vector<int32_t>{2, 100, 3, 2, 2}));
  EXPECT_EQ(Struc(m.arm), 1);
  EXPECT_EQ(Struc(sensor), 2);
  EXPECT_EQ(Struc(gyro), 2);
}

// ---------------------------------------------------------------------------
// Armour.

TEST_F(DamageApply, MarginOfSuccessPiercesArmour) {
  Mek m = MakeMek(pool);
  m.arm->Stat[STAT_ARMOR] = 3;  // 9 points at this scale
  struct Case {
    int mos;
    int32_t dmg_after;
    int16_t mos_after;
  };
  // 8 points of armour left and a hit of 10.
  const Case cases[] = {{0, 2, 0}, {1, 4, -3}, {2, 6, -2}, {3, 8, -1}, {4, 10, 0}, {7, 10, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mos);
    SetNAtt(m.arm->NA, NAG_DAMAGE, NAS_ARMORDAMAGE, 1);
    ASSERT_EQ(VrennCurrentArmor(m.arm), 8);
    int32_t dmg = 10;
    int16_t mos = static_cast<int16_t>(c.mos);
    ScriptedRandom wear({0});
    StagedPenetration(m.arm, dmg, mos, 0, "");
    EXPECT_EQ(dmg, c.dmg_after);
    EXPECT_EQ(mos, c.mos_after);
    EXPECT_EQ(wear.Ranges(), (std::vector<int32_t>{6}));  // wear 0..10 div 2
  }
  // Worn armour is the outer layer: a margin of 6 goes through it and has
  // 2 left for the arm's own armour, which then stops half its 8.
  Vrenn* plate = Pool::Inv(m.arm, VG_EXARMOR, 0, 2);
  SetNAtt(m.arm->NA, NAG_DAMAGE, NAS_ARMORDAMAGE, 1);
  int32_t dmg = 10;
  int16_t mos = 6;
  ScriptedRandom wear({0, 0});
  StagedPenetration(m.arm, dmg, mos, 0, "");
  EXPECT_EQ(dmg, 6);
  EXPECT_EQ(mos, -2);
  EXPECT_EQ(ArmorLost(plate), 0);
}

TEST_F(DamageApply, ArmourWear) {
  Mek m = MakeMek(pool);
  m.arm->Stat[STAT_ARMOR] = 3;  // 9 points
  struct Case {
    const char* atat;
    bool rust;
    int16_t scale;
    int32_t draw;
    int32_t dmg;
    int32_t worn;
  };
  const Case cases[] = {
      {"", false, 0, 5, 10, 2},         // at most 2 at scale 0
      {"", false, 1, 5, 10, 5},         // at most 10 at scale 1
      {"", false, 0, 0, 10, 0},
      {"BRUTAL", false, 0, 0, 10, 3},  // doubled, at least 3
      {"BRUTAL", false, 0, 2, 10, 4},
      {"", true, 0, 0, 10, 2},          // rust wears half the damage, capped, with no die
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.atat) + (c.rust ? " rust" : "") + " scale " + std::to_string(c.scale));
    SetNAtt(m.arm->NA, NAG_DAMAGE, NAS_ARMORDAMAGE, 0);
    SetNAtt(m.mek->NA, NAG_STATUSEFFECT, NAS_RUST, c.rust ? -1 : 0);
    int32_t dmg = c.dmg;
    int16_t mos = 0;
    ScriptedRandom wear({c.draw});
    StagedPenetration(m.arm, dmg, mos, c.scale, c.atat);
    EXPECT_EQ(ArmorLost(m.arm), c.worn);
    // The hit is stopped by the armour as it was before this wear; rust
    // halves it.
    EXPECT_EQ(dmg, c.rust ? 10 - 4 : 10 - 9);
    EXPECT_EQ(wear.Ranges().size(), c.rust ? 0u : 1u);
  }
  // Wear never takes more than the armour left.
  SetNAtt(m.mek->NA, NAG_STATUSEFFECT, NAS_RUST, 0);
  SetNAtt(m.arm->NA, NAG_DAMAGE, NAS_ARMORDAMAGE, 8);
  int32_t dmg = 10;
  int16_t mos = 0;
  ScriptedRandom wear({0});
  StagedPenetration(m.arm, dmg, mos, 0, "BRUTAL");
  EXPECT_EQ(ArmorLost(m.arm), 9);
  EXPECT_EQ(dmg, 9);
}

TEST_F(DamageApply, TerrainThatStopsTheHitIsNotWorn) {
  Vrenn* wall = pool.Top(VG_METATERRAIN, 0, 5, 0);  // 15 points of armour
  int32_t dmg = 10;
  int16_t mos = 0;
  ScriptedRandom wear({5});
  StagedPenetration(wall, dmg, mos, 0, "BRUTAL");
  EXPECT_EQ(ArmorLost(wall), 0);
  EXPECT_EQ(dmg, 0);
  dmg = 20;
  wear.Push({5});
  StagedPenetration(wall, dmg, mos, 0, "");
  EXPECT_EQ(ArmorLost(wall), 2);
  EXPECT_EQ(dmg, 5);
}

TEST_F(DamageApply, ArmourIgnoringAttacksSkipEveryLayer) {
  Mek m = MakeMek(pool);
  m.arm->Stat[STAT_ARMOR] = 3;
  Vrenn* sensor = Pool::Sub(m.arm, VG_SENSOR, GS_MAINSENSOR, 5);
  // The first hit of an application passes the armour of everything the
  // part is built into: here the arm's 9, worn by a die of 0..5.
  {
    ScriptedRandom dice({9, 0});
    EXPECT_EQ(DamageVrenn(gb, sensor, nullptr, 5, 0, 1, ""), 1);
    EXPECT_EQ(dice.Ranges(), (std::vector<int32_t>{10, 6}));
  }
  EXPECT_EQ(Struc(sensor), 1);
  {
    ScriptedRandom dice({9});
    EXPECT_EQ(DamageVrenn(gb, sensor, nullptr, 5, 0, 1, "ARMORIGNORE"), 10);
    EXPECT_EQ(dice.Ranges(), (std::vector<int32_t>{10}));
  }
  EXPECT_EQ(Struc(sensor), 11);
  EXPECT_EQ(ArmorLost(m.arm), 0);
  EXPECT_EQ(ArmorLost(sensor), 0);
}

TEST_F(DamageApply, APersonIsHitThroughOneRandomLimbAndWhatItWears) {
  Vrenn* pc = pool.Top(VG_CHARACTER, 0, 0, 0);
  kindtest::Stats(pc, {10, 10, 10, 10, 10, 10, 10, 10});
  Pool::Sub(pc, VG_MODULE, GS_ARM, 1);
  Vrenn* torso = Pool::Sub(pc, VG_MODULE, GS_BODY, 1);
  Vrenn* vest = Pool::Inv(torso, VG_EXARMOR, 0, 2);  // 6 points
  // A 10-point hit; the second limb (the torso) is picked, its vest stops
  // 6; the character keeps the rest; concussion passes the vest by.
  ScriptedRandom dice({9, 1, 0, 0, 0, 99});
  EXPECT_EQ(DamageVrenn(gb, pc, nullptr, 5, 0, 1, ""), 4);
  EXPECT_EQ(dice.Ranges(), (std::vector<int32_t>{10, 2, 6, 100, 3, 100}));
  EXPECT_EQ(Struc(pc), 4);
  EXPECT_EQ(ArmorLost(vest), 0);
}

TEST_F(DamageApply, MarginLeftOverMultipliesTheDamage) {
  Vrenn* prop = pool.Top(VG_PROP, 0, 50, 0);
  ScriptedRandom dice({9});
  EXPECT_EQ(DamageVrenn(gb, prop, nullptr, 5, 5, 1, ""), 20);  // (5 + 5) x 10 div 5
}

// ---------------------------------------------------------------------------
// Spreading and overkill.

TEST_F(DamageApply, OverkillGoesToTheBodyButNotOutOfStorage) {
  struct Case {
    bool storage;
    int32_t overkill;
    int32_t total;
    int32_t body;
  };
  for (const Case& c : {Case{false, 7, 17, 7}, Case{true, 0, 10, 0}}) {
    SCOPED_TRACE(c.storage);
    Pool p;
    Mek m = MakeMek(p);
    ASSERT_GT(VrennMaxDamage(m.body), 7);
    Vrenn* holder = m.arm;
    if (c.storage) {
      holder = Pool::Sub(m.mek, VG_MODULE, GS_STORAGE, 5);
      // Its built-in plating is worn through already.
      SetNAtt(holder->NA, NAG_DAMAGE, NAS_ARMORDAMAGE, VrennMaxArmor(holder));
    }
    Vrenn* gun = Pool::Sub(holder, VG_WEAPON, GS_BEAMGUN, 5);
    Att(gun, "NAME <Zapper>");
    SetNAtt(gun->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, VrennMaxDamage(gun) - 3);
    ASSERT_EQ(VrennCurrentDamage(gun), 3);
    // A 10-point hit; the storage plating rolls its (empty) wear; the
    // body keeps the overflow.
    ScriptedRandom dice({9, 0, 0, 0});
    EXPECT_EQ(DamageVrenn(gb, gun, nullptr, 5, 0, 1, ""), c.total);
    EXPECT_EQ(Damage_Overkill, c.overkill);
    EXPECT_EQ(Struc(gun), VrennMaxDamage(gun));
    EXPECT_EQ(Struc(m.body), c.body);
    EXPECT_EQ(Lines(Destroyed_Parts_List), (std::vector<std::string>{"Zapper"}));
  }
}

TEST_F(DamageApply, SpreadingOverSubComponents) {
  Mek m = MakeMek(pool);
  Vrenn* sensor = Pool::Sub(m.arm, VG_SENSOR, GS_MAINSENSOR, 5);
  // The one hit in a hundred that goes straight through to a part inside.
  {
    ScriptedRandom dice({23, 0});
    EXPECT_EQ(RealDamageVrenn(gb, m.arm, 6, 0, 0, ""), 6);
    EXPECT_EQ(dice.Ranges(), (std::vector<int32_t>{100, 1}));
  }
  EXPECT_EQ(Struc(sensor), 6);
  EXPECT_EQ(Struc(m.arm), 0);
  // A shared hit: half to the arm, the rest (rounded up) to the part inside.
  {
    ScriptedRandom dice({0, 1, 0, 0, 0});
    EXPECT_EQ(RealDamageVrenn(gb, m.arm, 7, 0, 0, ""), 7);
  }
  EXPECT_EQ(Struc(m.arm), 3);
  EXPECT_EQ(Struc(sensor), 10);
}

// ---------------------------------------------------------------------------
// Recording and triggers.

TEST_F(DamageApply, TriggersOfDestroyedUnitsAndCharacters) {
  Mek m = MakeMek(pool);
  SetNAtt(m.mek->NA, NAG_EPISODEDATA, NAS_UID, 7);
  SetNAtt(m.pilot->NA, NAG_PERSONAL, NAS_CID, 12);
  // An arm lost: the side is told, nobody is eliminated, the arm is listed.
  EXPECT_FALSE(TakeDamage(gb, m.arm, 1000));
  EXPECT_EQ(Lines(gb->Trig), (std::vector<std::string>{"NU3"}));
  EXPECT_EQ(Lines(Destroyed_Parts_List), (std::vector<std::string>{"Left Arm"}));
  DisposeSAtt(gb->Trig);
  ClearDamageResults();
  // The pilot killed: the character and the unit (which no longer works
  // without a pilot) are eliminated; a pilot is a master and not a part.
  EXPECT_FALSE(TakeDamage(gb, m.pilot, 1000));
  EXPECT_EQ(Lines(gb->Trig), (std::vector<std::string>{"UTD12", "TD7", "NU3"}));
  EXPECT_TRUE(Lines(Destroyed_Parts_List).empty());
  // Something that stopped working before raises nothing new.
  DisposeSAtt(gb->Trig);
  EXPECT_FALSE(TakeDamage(gb, m.pilot, 5));
  EXPECT_EQ(gb->Trig, nullptr);
}

TEST_F(DamageApply, TakeDamageOfAStandingCharacter) {
  Vrenn* pc = pool.Top(VG_CHARACTER, 0, 0, 0);
  kindtest::Stats(pc, {10, 10, 10, 10, 10, 10, 10, 10});
  EXPECT_TRUE(TakeDamage(gb, pc, 3));
  EXPECT_EQ(Struc(pc), 3);
  EXPECT_EQ(NAttValue(pc->NA, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + 13), 6);
  EXPECT_EQ(NAttValue(pc->NA, NAG_CONDITION, NAS_MORALEDAMAGE), 3);
  // A negative amount heals nothing and reports failure.
  EXPECT_FALSE(TakeDamage(gb, pc, -2));
  EXPECT_EQ(Struc(pc), 3);
  EXPECT_FALSE(TakeDamage(gb, nullptr, 2));
}

// ---------------------------------------------------------------------------
// Ejection.

TEST_F(DamageApply, EjectionOutcomes) {
  struct Case {
    bool head;
    std::vector<int32_t> draws;  // the pilot's roll (a d12 at step 5), then any injury (d10 + d12)
    bool out;
    bool hurt;
    bool dead;
  };
  const std::vector<Case> cases = {
      {false, {9}, true, false, false},         // 10 > 5, not below 10
      {false, {5, 0, 0}, true, true, false},    // 6: out, but hurt
      {false, {4, 0, 0}, false, true, true},    // 5: goes down with the machine
      {true, {3}, true, false, false},          // 4 in the head: out unhurt
      {true, {2, 0, 0}, true, true, false},     // 3: out, hurt
      {true, {1, 0, 0}, false, true, true},     // 2: not out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.head ? "head " : "body ") + std::to_string(c.draws[0] + 1));
    Pool p;
    Mek m = MakeMek(p);
    Vrenn* seat = m.cockpit;
    Vrenn* module = m.body;
    if (c.head) {
      RemoveVrenn(m.cockpit->SubCom, m.pilot);
      seat = Pool::Sub(m.head, VG_COCKPIT, 0, 1);
      m.pilot = Pilot(seat);
      module = m.head;
    }
    const int32_t hp = VrennMaxDamage(m.pilot);
    DisposeSAtt(gb->Trig);
    ClearDamageResults();
    {
      ScriptedRandom dice(c.draws);
      ApplyDamage(gb, module, 1000);
      EXPECT_EQ(dice.Left(), 0u);
    }
    EXPECT_TRUE(Damage_EjectRoll);
    EXPECT_EQ(Damage_EjectOK, c.out);
    EXPECT_EQ(Damage_PilotDied, c.dead);
    EXPECT_EQ(Struc(m.pilot), (c.hurt ? 2 : 0) + (c.out ? 0 : hp));
    if (c.out) {
      EXPECT_EQ(seat->SubCom, nullptr);
      EXPECT_EQ(m.mek->Next, m.pilot);
      EXPECT_EQ(m.pilot->Parent, nullptr);
      EXPECT_EQ(NAttValue(m.pilot->NA, NAG_LOCATION, NAS_X), 12);
      EXPECT_EQ(NAttValue(m.pilot->NA, NAG_LOCATION, NAS_Y), 34);
      EXPECT_EQ(NAttValue(m.pilot->NA, NAG_LOCATION, NAS_TEAM), 3);
    } else {
      EXPECT_EQ(seat->SubCom, m.pilot);
    }
    // The side hears of every roll to get out.
    std::vector<std::string> trig = Lines(gb->Trig);
    ASSERT_FALSE(trig.empty());
    EXPECT_EQ(trig.back(), "NU3");
  }
}

TEST_F(DamageApply, EveryPilotOfAWreckRollsAndTheWalkGoesOn) {
  Mek m = MakeMek(pool);
  Vrenn* second = Pilot(m.cockpit, "Second");
  Vrenn* third = Pilot(m.cockpit, "Third");
  // The first and the third get out, the second does not.
  ScriptedRandom dice({9, 4, 0, 0, 9});
  ApplyDamage(gb, m.body, 1000);
  EXPECT_EQ(dice.Left(), 0u);
  EXPECT_EQ(m.cockpit->SubCom, second);
  EXPECT_EQ(second->Next, nullptr);
  EXPECT_EQ(m.mek->Next, third);
  EXPECT_EQ(third->Next, m.pilot);
  EXPECT_TRUE(Damage_PilotDied);
  EXPECT_TRUE(Damage_EjectOK);
}

// ---------------------------------------------------------------------------
// Ammunition.

TEST_F(DamageApply, AmmunitionExplodes) {
  struct Case {
    const char* where;
    int32_t spent;
    bool explodes;
    int32_t blast;  // overkill from the explosion itself
  };
  const Case cases[] = {
      {"gun", 0, true, 1}, {"gun", 10, false, 0}, {"carried", 0, false, 0}, {"storage", 0, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.where) + " spent " + std::to_string(c.spent));
    Pool p;
    Mek m = MakeMek(p);
    Vrenn* ammo = nullptr;
    const std::string w = c.where;
    if (w == "carried") {
      ammo = Pool::Inv(m.mek, VG_AMMO, GS_BALLISTIC, 2);
    } else {
      Vrenn* holder = w == "storage" ? Pool::Sub(m.mek, VG_MODULE, GS_STORAGE, 5) : m.arm;
      Vrenn* gun = Pool::Sub(holder, VG_WEAPON, GS_BALLISTIC, 2);
      ammo = Pool::Sub(gun, VG_AMMO, GS_BALLISTIC, 2);
    }
    ammo->Stat[STAT_AMMOPRESENT] = 10;
    Att(ammo, "NAME <Shells>");
    SetNAtt(ammo->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, c.spent);
    ClearDamageResults();
    const int32_t hp = VrennMaxDamage(ammo);
    // Class 2 + 10 rounds: two d10 steps and a die of 4, all lowest.
    ScriptedRandom dice({0, 0, 0});
    ApplyDamage(gb, ammo, hp + 2);
    EXPECT_EQ(Damage_AmmoExplosion, c.explodes);
    EXPECT_EQ(Lines(Exploding_Parts_List), c.explodes ? std::vector<std::string>{"Shells"} : std::vector<std::string>{});
    const int32_t overflow = w == "storage" ? 0 : 2;
    EXPECT_EQ(Damage_Overkill, overflow + c.blast);
    EXPECT_EQ(dice.Left(), c.explodes && w != "storage" ? 0u : 3u);
  }
}

// ---------------------------------------------------------------------------
// Concussion.

TEST_F(DamageApply, ConcussionClass) {
  Mek m = MakeMek(pool);  // size 5
  Vrenn* launcher = pool.Top(VG_WEAPON, GS_MISSILE, 5, 0);
  Vrenn* sword = pool.Top(VG_WEAPON, GS_MELEE, 5, 0);
  Vrenn* fist = pool.Top(VG_MODULE, GS_ARM, 5, 0);
  Vrenn* beam = pool.Top(VG_WEAPON, GS_BEAMGUN, 5, 0);
  EXPECT_EQ(ConcussionDamageAmount(m.mek, beam, 10, 0), 2);
  EXPECT_EQ(ConcussionDamageAmount(m.mek, launcher, 12, 0), 3);
  EXPECT_EQ(ConcussionDamageAmount(m.mek, sword, 12, 0), 3);
  EXPECT_EQ(ConcussionDamageAmount(m.mek, fist, 8, 0), 3);
  EXPECT_EQ(ConcussionDamageAmount(m.mek, nullptr, 10, 2), 6);  // from a bigger scale: x3
  m.mek->Scale = 2;
  EXPECT_EQ(ConcussionDamageAmount(m.mek, nullptr, 50, 0), 2);  // from a smaller one: div 5
  EXPECT_EQ(ConcussionDamageAmount(nullptr, nullptr, 50, 0), 0);
}

TEST_F(DamageApply, ConcussionShakesPilotsAndCarriedThings) {
  Mek m = MakeMek(pool);
  Vrenn* box = Pool::Inv(m.mek, VG_SWAG, 0, 1);
  // The pilot (75 in 100) is shaken for 3, the box (25 in 100) is not.
  ScriptedRandom dice({74, 3, 25});
  EXPECT_EQ(ApplyConcussion(gb, m.mek, 4, false), 3);
  EXPECT_EQ(dice.Ranges(), (std::vector<int32_t>{100, 5, 100}));
  EXPECT_EQ(Struc(m.pilot), 3);
  EXPECT_EQ(Struc(box), 0);
}

// ---------------------------------------------------------------------------
// Permanent injuries and cyberware.

int CountEffect(const Vrenn* pc, int effect) {
  int n = 0;
  for (NAttPtr a = pc->NA; a != nullptr; a = a->Next) {
    if (a->G == NAG_STATUSEFFECT && a->S == effect) ++n;
  }
  return n;
}

TEST_F(DamageApply, InjuryTables) {
  const char* names[] = {"Half-Blinded", "Spinal Injury", "Torn Ligaments", "Crushed Bones", "Heart Injury"};
  for (int i = 1; i <= NUM_PERM_INJURIES; ++i) EXPECT_STREQ(SX_NAME(PERM_INJURY_LIST(i)), names[i - 1]);
  EXPECT_STREQ(PERM_INJURY_SLOT(1), "EYES");
  EXPECT_STREQ(PERM_INJURY_SLOT(5), "HEART");
  EXPECT_EQ(PERM_INJURY_LIST(0), 0);
  EXPECT_STREQ(PERM_INJURY_SLOT(6), "");
}

TEST_F(DamageApply, InjuriesDoNotStackAndTakeTheirCyberware) {
  Vrenn* pc = pool.Top(VG_CHARACTER, 0, 0, 0);
  Vrenn* eyes = Pool::Sub(pc, VG_MODIFIER, GS_STATMODIFIER, 1);
  Att(eyes, "CYBERSLOT <Eyes>");
  Vrenn* eyes2 = Pool::Sub(pc, VG_MODIFIER, GS_STATMODIFIER, 1);
  Att(eyes2, "CYBERSLOT <EYES>");
  Vrenn* heart = Pool::Sub(pc, VG_MODIFIER, GS_STATMODIFIER, 1);
  Att(heart, "CYBERSLOT <HEART>");
  {
    ScriptedRandom dice({0, 0});
    ApplyPerminantInjury(pc);
    ApplyPerminantInjury(pc);
    EXPECT_EQ(dice.Ranges(), (std::vector<int32_t>{5, 5}));
  }
  EXPECT_EQ(NAttValue(pc->NA, NAG_STATUSEFFECT, 21), -1);
  EXPECT_EQ(CountEffect(pc, 21), 1);
  // Both cyber eyes are gone, the heart stays.
  EXPECT_EQ(pc->SubCom, heart);
  EXPECT_EQ(heart->Next, nullptr);
  ApplyPerminantInjury(nullptr);
}

TEST_F(DamageApply, CyberwareCuresTheInjuryOfItsSlot) {
  Vrenn* pc = pool.Top(VG_CHARACTER, 0, 0, 0);
  SetNAtt(pc->NA, NAG_STATUSEFFECT, 22, -1);
  SetNAtt(pc->NA, NAG_STATUSEFFECT, 25, -1);
  Vrenn* heart = pool.Top(VG_MODIFIER, GS_STATMODIFIER, 1, 0);
  Att(heart, "CYBERSLOT <heart>");
  Vrenn* tail = pool.Top(VG_MODIFIER, GS_STATMODIFIER, 1, 0);
  Att(tail, "CYBERSLOT <TAIL>");
  ApplyCyberware(pc, tail);
  EXPECT_EQ(NAttValue(pc->NA, NAG_STATUSEFFECT, 22), -1);
  EXPECT_EQ(NAttValue(pc->NA, NAG_STATUSEFFECT, 25), -1);
  ApplyCyberware(pc, heart);
  EXPECT_EQ(NAttValue(pc->NA, NAG_STATUSEFFECT, 25), 0);
  EXPECT_EQ(NAttValue(pc->NA, NAG_STATUSEFFECT, 22), -1);
  ApplyCyberware(pc, nullptr);
  ApplyCyberware(nullptr, heart);
}

}  // namespace
