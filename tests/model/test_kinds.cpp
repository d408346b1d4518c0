// Worked figures of the kind rules: damage and armour capacity, names,
// masses and their texts, prices, and the range repairs of every kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/model/chartables.h"
#include "core/model/qmcpit.h"
#include "core/model/qmguard.h"
#include "core/model/qmholder.h"
#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"
#include "core/model/qmmovers.h"
#include "core/model/qmprop.h"
#include "core/model/qmsensor.h"
#include "core/model/qmsupport.h"
#include "core/model/qmswag.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "tests/model/kinds_support.h"
#include "tests/support/randomtree.h"

using kindtest::Att;
using kindtest::KindTest;
using kindtest::Pool;
using kindtest::Stats;

namespace {

// Builds small vrenn trees and compares what the kind rules compute with figures worked out
// beforehand. The large test is driven by tables: each row holds a label, a function that builds
// its parts in a Pool and returns a result, and the expected value. A loop gives each row its own
// Pool, so rows share no trees, though they do share the global option switches. The later tests
// cover rules that need a parent, a sequence of steps or a second calculation to compare with.
struct FigureCase {
  const char* what;
  std::function<std::int64_t(Pool&)> got;
  std::int64_t want;
};

// The text counterpart of FigureCase, for names and mass strings. The function returns its own
// string, so the result outlives the vrenn it was read from.
struct TextCase {
  const char* what;
  std::function<std::string(Pool&)> got;
  std::string want;
};

// Sets the material as a numeric attribute. It must be set before the figure is read, since damage
// capacity, price and inheritance all depend on it.
void Material(Vrenn* v, int m) { SetNAtt(v->NA, NAG_VRENNOPS, NAS_MATERIAL, m); }

// A module at scale 2 in a mecha of the given form and size.
Vrenn* MechaModule(Pool& p, int form, int size, int type, int v) {
  // Returns the module, not the mecha, because the module is what the cases measure. No scale is
  // passed to Sub, so the module takes the mecha's scale of 2. The mecha stays reachable as its
  // parent, which lets form and size affect the result.
  Vrenn* mek = p.Top(VG_MECHA, form, size, 2);
  return Pool::Sub(mek, VG_MODULE, type, v);
}

// The current stat of a character with every stat 10 and the given
// hunger and morale damage.
std::int64_t Hungry(Pool& p, int hunger, int morale, int stat) {
  // With all eight stats at 10 the result shows the change directly: 7 means a loss of 3, and 11 a
  // gain of 1. Both conditions are written even when they are 0, so a row varies just its own one.
  Vrenn* pc = p.Top(VG_CHARACTER);
  Stats(pc, {10, 10, 10, 10, 10, 10, 10, 10});
  SetNAtt(pc->NA, NAG_CONDITION, NAS_HUNGER, hunger);
  SetNAtt(pc->NA, NAG_CONDITION, NAS_MORALEDAMAGE, morale);
  return CStat(pc, stat);
}

class KindFigures : public KindTest {};

// Five blocks follow: part figures, masses with their texts, prices, names and range repairs. Each
// has its own scope, table and loop. The expectations are non-fatal, so one failing row doesn't
// hide the rows after it.
TEST_F(KindFigures, WorkedExamplesAndRangeRepairs) {
  {  // numbers of the part kinds
    // For metal, 2 points become 6 at scale 0 and 10 at scale 1, and each further scale multiplies
    // by 5: 50, then 250. Points of 0 and -1 pass through unscaled, and the result stops at the
    // 16-bit limit, 32767. Armour builds on the same conversion: a class 4 shield has 2 x 4 = 8
    // points, and 8 x 3 = 24 at scale 0. On a scale-2 module 10 points give 10 x 25 = 250, while
    // the ground-hugger row gives 300, as if it had 12.
    const std::vector<FigureCase> cases = {
        // Scale conversion of damage points, by material and scale.
        {"dp metal s0", [](Pool&) { return ScaleDP(2, 0, NAV_METAL); }, 6},
        {"dp metal s1", [](Pool&) { return ScaleDP(2, 1, NAV_METAL); }, 10},
        {"dp metal s2", [](Pool&) { return ScaleDP(2, 2, NAV_METAL); }, 50},
        {"dp metal s3", [](Pool&) { return ScaleDP(2, 3, NAV_METAL); }, 250},
        {"dp meat s0", [](Pool&) { return ScaleDP(2, 0, NAV_MEAT); }, 4},
        {"dp meat s1", [](Pool&) { return ScaleDP(2, 1, NAV_MEAT); }, 8},
        {"dp meat s2", [](Pool&) { return ScaleDP(2, 2, NAV_MEAT); }, 40},
        {"dp meat s3", [](Pool&) { return ScaleDP(2, 3, NAV_MEAT); }, 200},
        {"dp bio s0", [](Pool&) { return ScaleDP(2, 0, NAV_BIOTECH); }, 6},
        {"dp bio s1", [](Pool&) { return ScaleDP(2, 1, NAV_BIOTECH); }, 12},
        {"dp bio s2", [](Pool&) { return ScaleDP(2, 2, NAV_BIOTECH); }, 60},
        {"dp bio s3", [](Pool&) { return ScaleDP(2, 3, NAV_BIOTECH); }, 300},
        {"dp negative scale counts as 0", [](Pool&) { return ScaleDP(2, -3, NAV_METAL); }, 6},
        {"dp -1 stays", [](Pool&) { return ScaleDP(-1, 3, NAV_METAL); }, -1},
        {"dp 0 stays", [](Pool&) { return ScaleDP(0, 3, NAV_METAL); }, 0},
        {"dp saturates at huge scale", [](Pool&) { return ScaleDP(25, 32767, NAV_METAL); }, 32767},
        {"dp unknown material at scale 1", [](Pool&) { return ScaleDP(4, 1, 7); }, 4},
        // Damage and armour capacity of whole parts.
        {"meat part 6 dp at scale 0",
         [](Pool& p) { Vrenn* m = p.Top(VG_MODULE, GS_ARM, 6, 0); Material(m, NAV_MEAT); return VrennMaxDamage(m); }, 12},
        {"biotech part 6 dp at scale 0",
         [](Pool& p) { Vrenn* m = p.Top(VG_MODULE, GS_ARM, 6, 0); Material(m, NAV_BIOTECH); return VrennMaxDamage(m); }, 18},
        {"armour 10 on scale-2 module",
         [](Pool& p) { Vrenn* m = MechaModule(p, GS_BATTROID, 10, GS_ARM, 10); m->Stat[1] = 10; return VrennMaxArmor(m); }, 250},
        {"armour 10 on a ground-hugger",
         [](Pool& p) { Vrenn* m = MechaModule(p, GS_GROUNDHUGGER, 10, GS_BODY, 10); m->Stat[1] = 10; return VrennMaxArmor(m); }, 300},
        {"storage module without armour",
         [](Pool& p) { return VrennMaxArmor(p.Top(VG_MODULE, GS_STORAGE, 3, 0)); }, 6},
        {"shield armour 2 x class", [](Pool& p) { return VrennMaxArmor(p.Top(VG_SHIELD, 0, 4, 0)); }, 24},
        {"a marked part has no capacity",
         [](Pool& p) { Vrenn* m = p.Top(VG_MODULE, GS_ARM, 5, 0); m->G = VG_DISPOSEVRENN; return VrennMaxDamage(m); }, 0},
        {"master size body 1", [](Pool& p) { Vrenn* c = p.Top(VG_CHARACTER); c->Stat[2] = 1; return MasterSize(c); }, 1},
        {"master size body 30", [](Pool& p) { Vrenn* c = p.Top(VG_CHARACTER); c->Stat[2] = 30; return MasterSize(c); }, 10},
        {"master size of a mecha part",
         [](Pool& p) { return MasterSize(MechaModule(p, 0, 7, GS_ARM, 7)); }, 7},
        {"skill rank lacking", [](Pool& p) { return CharaSkillRank(p.Top(VG_CHARACTER), 5); }, 0},
        {"skill rank with jack of all trades",
         [](Pool& p) { Vrenn* c = p.Top(VG_CHARACTER); SetNAtt(c->NA, NAG_TALENT, NAS_JACKOFALL, 1); return CharaSkillRank(c, 5); }, 1},
        {"skill rank with the best modifier",
         [](Pool& p) {
           // The character has rank 2 in skill 5, and two modifiers for that skill offer 3 and 1.
           // The result is 2 + 3 = 5; adding both modifiers would give 6.
           Vrenn* c = p.Top(VG_CHARACTER);
           SetNAtt(c->NA, NAG_SKILL, 5, 2);
           // In a skill modifier Stat[1] names the skill and Stat[2] holds the bonus.
           Stats(Pool::Sub(c, VG_MODIFIER, GS_SKILLMODIFIER), {5, 3});
           Stats(Pool::Sub(c, VG_MODIFIER, GS_SKILLMODIFIER), {5, 1});
           return CharaSkillRank(c, 5);
         }, 5},
        {"depth", [](Pool& p) { return VrennDepth(Pool::Sub(MechaModule(p, 0, 5, GS_ARM, 5), VG_HOLDER)); }, 2},
        // Current stats of a character with every stat 10: hunger and morale.
      {"hunger 78 costs nothing", [](Pool& p) { return Hungry(p, 78, 0, STAT_REFLEXES); }, 10},
      {"hunger 79 costs reflexes nothing", [](Pool& p) { return Hungry(p, 79, 0, STAT_REFLEXES); }, 10},
      {"hunger 100 costs reflexes 3", [](Pool& p) { return Hungry(p, 100, 0, STAT_REFLEXES); }, 7},
      {"hunger 100 costs charm 2", [](Pool& p) { return Hungry(p, 100, 0, STAT_CHARM); }, 8},
      {"morale damage 21 lowers charm", [](Pool& p) { return Hungry(p, 0, 21, STAT_CHARM); }, 9},
      {"morale damage 21 spares body", [](Pool& p) { return Hungry(p, 0, 21, STAT_BODY); }, 10},
      {"morale -91 raises ego", [](Pool& p) { return Hungry(p, 0, -91, STAT_EGO); }, 11},
      {"morale -90 leaves ego", [](Pool& p) { return Hungry(p, 0, -90, STAT_EGO); }, 10},
      // Movement systems.
        {"hover jets 7 cost", [](Pool& p) { return MoveSysValue(p.Top(VG_MOVESYS, GS_HOVERJETS, 7)); }, 315},
        {"hover jets 7 dp", [](Pool& p) { return MoveSysBaseDamage(p.Top(VG_MOVESYS, GS_HOVERJETS, 7)); }, 1},
        {"tracks 7 cost", [](Pool& p) { return MoveSysValue(p.Top(VG_MOVESYS, GS_TRACKS, 7)); }, 70},
        {"tracks 7 dp", [](Pool& p) { return MoveSysBaseDamage(p.Top(VG_MOVESYS, GS_TRACKS, 7)); }, 14},
        {"wheels 4 dp", [](Pool& p) { return MoveSysBaseDamage(p.Top(VG_MOVESYS, GS_WHEELS, 4)); }, 4},
        // Modules.
        {"arm 5 dp", [](Pool& p) { return ModuleBaseDamage(p.Top(VG_MODULE, GS_ARM, 5)); }, 5},
        {"leg 5 dp", [](Pool& p) { return ModuleBaseDamage(p.Top(VG_MODULE, GS_LEG, 5)); }, 6},
        {"body 5 dp", [](Pool& p) { return ModuleBaseDamage(p.Top(VG_MODULE, GS_BODY, 5)); }, 10},
        {"head 5 dp", [](Pool& p) { return ModuleBaseDamage(p.Top(VG_MODULE, GS_HEAD, 5)); }, 3},
        {"storage 5 dp", [](Pool& p) { return ModuleBaseDamage(p.Top(VG_MODULE, GS_STORAGE, 5)); }, -1},
        {"arm 5 with DP adjustment 150",
         [](Pool& p) { Vrenn* m = p.Top(VG_MODULE, GS_ARM, 5); Att(m, "ADJUSTMENT_DP <150>"); return ModuleBaseDamage(m); }, 7},
        {"arm 5 with DP adjustment 150 behind a name",
         [](Pool& p) {
           // The adjustment must be found when the attribute list also holds a name. The figure is
           // 5 x 150 / 100 = 7.5, cut to 7, the same as without the name.
           Vrenn* m = p.Top(VG_MODULE, GS_ARM, 5);
           Att(m, "ADJUSTMENT_DP <150>");
           Att(m, "NAME <Left Arm>");
           return ModuleBaseDamage(m);
         },
         7},
        {"arm 5 with a name and no adjustment",
         [](Pool& p) { Vrenn* m = p.Top(VG_MODULE, GS_ARM, 5); Att(m, "NAME <Left Arm>"); return ModuleBaseDamage(m); }, 5},
        {"leg 4 mass with mass adjustment 50",
         [](Pool& p) { Vrenn* m = p.Top(VG_MODULE, GS_LEG, 4); Att(m, "ADJUSTMENT_MASS <50>"); return ModuleBaseMass(m); }, 2},
        {"body 6 complexity", [](Pool& p) { return ModuleComplexity(p.Top(VG_MODULE, GS_BODY, 6)); }, 14},
        {"arm 6 complexity", [](Pool& p) { return ModuleComplexity(p.Top(VG_MODULE, GS_ARM, 6)); }, 7},
        {"leg 4 mass with armour 2",
         [](Pool& p) { Vrenn* m = p.Top(VG_MODULE, GS_LEG, 4); m->Stat[1] = 2; return ModuleBaseMass(m); }, 7},
        {"module type of Body", [](Pool&) { return LookupModuleCode("bOdY"); }, 1},
        {"module type of an unknown name", [](Pool&) { return LookupModuleCode("Paddle"); }, -1},
        // Modifiers.
        {"skill modifier for a character",
         [](Pool& p) {
           // V is the trauma value, here 20, and the two stats are the skill number and its bonus.
           // The price depends on all this set-up, so the TYPE attribute must be in place before
           // ModifierCost runs.
           Vrenn* m = p.Top(VG_MODIFIER, GS_SKILLMODIFIER, 20);
           Stats(m, {5, 3});
           Att(m, "TYPE <CHARA CYBER>");
           return ModifierCost(m);
         }, 108000},
        {"stat modifier for a mecha",
         [](Pool& p) {
           // One stat is raised by 2 and another lowered by 1, so the row covers a modifier of
           // mixed sign. The row after it, with no stats set, shows the lowest price, 2000.
           Vrenn* m = p.Top(VG_MODIFIER, GS_STATMODIFIER, 0);
           Stats(m, {0, 2, -1});
           Att(m, "TYPE <MECHA>");
           return ModifierCost(m);
         }, 20000},
        {"modifier cost floor", [](Pool& p) { return ModifierCost(p.Top(VG_MODIFIER, GS_STATMODIFIER)); }, 2000},
        {"stat modifier with huge stats stays finite",
         [](Pool& p) {
           // Eight stats at the 16-bit maximum push the price past 32 bits. It must stop at
           // 2147483647 and not wrap round to a small or negative price.
           Vrenn* m = p.Top(VG_MODIFIER, GS_STATMODIFIER, 0);
           Stats(m, {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767});
           return ModifierCost(m);
         }, 2147483647},
        // Support systems.
        {"gyro 3 value", [](Pool& p) { return SupportValue(p.Top(VG_SUPPORT, GS_GYRO, 3)); }, 270},
        {"high-output engine 5 value",
         [](Pool& p) { Vrenn* e = p.Top(VG_SUPPORT, GS_ENGINE, 5); e->Stat[2] = EST_HIGHOUTPUT; return SupportValue(e); }, 5000},
        {"engine 5 with armour 2 value",
         [](Pool& p) { Vrenn* e = p.Top(VG_SUPPORT, GS_ENGINE, 5); e->Stat[1] = 2; return SupportValue(e); }, 275},
        {"conversion equipment 11 mass",
         [](Pool& p) { Vrenn* e = p.Top(VG_SUPPORT, GS_CONVEQP, 11); e->Stat[1] = 1; return SupportBaseMass(e); }, 3},
        // Shields, armour, sensors, electronics.
        {"shield 4 bonus 2 value",
         [](Pool& p) { Vrenn* s = p.Top(VG_SHIELD, GS_PHYSICALSHIELD, 4); s->Stat[1] = 2; return ShieldValue(s); }, 150},
        {"shield 4 bonus 2 mass",
         [](Pool& p) { Vrenn* s = p.Top(VG_SHIELD, GS_PHYSICALSHIELD, 4); s->Stat[1] = 2; return ShieldBaseMass(s); }, 6},
        {"shield 4 bonus -3 value",
         [](Pool& p) { Vrenn* s = p.Top(VG_SHIELD, GS_PHYSICALSHIELD, 4); s->Stat[1] = -3; return ShieldValue(s); }, 70},
        {"shield 4 bonus -3 mass",
         [](Pool& p) { Vrenn* s = p.Top(VG_SHIELD, GS_PHYSICALSHIELD, 4); s->Stat[1] = -3; return ShieldBaseMass(s); }, 1},
        {"beam shield 4 value", [](Pool& p) { return ShieldValue(p.Top(VG_SHIELD, GS_ENERGYSHIELD, 4)); }, 300},
        {"beam shield 4 mass", [](Pool& p) { return ShieldBaseMass(p.Top(VG_SHIELD, GS_ENERGYSHIELD, 4)); }, 1},
        {"arm armour 3 mass", [](Pool& p) { return ArmorBaseMass(p.Top(VG_EXARMOR, GS_ARM, 3)); }, 6},
        {"arm armour 3 value", [](Pool& p) { return ArmorValue(p.Top(VG_EXARMOR, GS_ARM, 3)); }, 330},
        {"main sensor 10 dp", [](Pool& p) { return SensorBaseDamage(p.Top(VG_SENSOR, GS_MAINSENSOR, 10)); }, 10},
        {"main sensor 10 mass", [](Pool& p) { return SensorBaseMass(p.Top(VG_SENSOR, GS_MAINSENSOR, 10)); }, 10},
        {"main sensor 1 dp", [](Pool& p) { return SensorBaseDamage(p.Top(VG_SENSOR, GS_MAINSENSOR, 1)); }, 55},
        {"targeting computer dp", [](Pool& p) { return SensorBaseDamage(p.Top(VG_SENSOR, GS_TARCOM, 7)); }, 25},
        {"ECM 2 value", [](Pool& p) { return SensorValue(p.Top(VG_SENSOR, GS_ECM, 2)); }, 2600},
        {"main sensor 3 value", [](Pool& p) { return SensorValue(p.Top(VG_SENSOR, GS_MAINSENSOR, 3)); }, 500},
        {"targeting computer 2 value", [](Pool& p) { return SensorValue(p.Top(VG_SENSOR, GS_TARCOM, 2)); }, 500},
        {"electronics 3 value", [](Pool& p) { return ElecValue(p.Top(VG_ELECTRONICS, GS_PCS, 3)); }, 180},
        {"armour value saturates",
         [](Pool& p) { return ArmorValue(p.Top(VG_EXARMOR, GS_ARM, 32767)); }, 2147483647},
        // Personal items, instruments, food.
        {"swag 5 x 10^3", [](Pool& p) { return SwagValue(p.Top(VG_SWAG, 3, 5)); }, 5000},
        {"swag exponent read as 6 before repair", [](Pool& p) { return SwagValue(p.Top(VG_SWAG, 9, 5)); }, 5000000},
        {"swag value saturates", [](Pool& p) { return SwagValue(p.Top(VG_SWAG, 6, 32767)); }, 2147483647},
        {"instrument value",
         [](Pool& p) { Vrenn* u = p.Top(VG_USABLE, GS_INSTRUMENT, 10); Stats(u, {2, 5}); return UsableValue(u); }, 180},
        {"instrument mass",
         [](Pool& p) { Vrenn* u = p.Top(VG_USABLE, GS_INSTRUMENT, 10); Stats(u, {2, 5}); return ComponentMass(u); }, 11},
        {"instrument value saturates at 16 bits",
         [](Pool& p) { Vrenn* u = p.Top(VG_USABLE, GS_INSTRUMENT, 10); Stats(u, {32767, 32767}); return UsableValue(u); }, 32767},
        {"food with morale boost value",
         [](Pool& p) { Vrenn* f = p.Top(VG_CONSUMABLE, 0, 20); Stats(f, {2, 5, 3}); return FoodValue(f); }, 735},
        {"food mass",
         [](Pool& p) { Vrenn* f = p.Top(VG_CONSUMABLE, 0, 20); Stats(f, {2, 5, 3}); return FoodMass(f); }, 12},
        {"food with morale penalty value",
         [](Pool& p) { Vrenn* f = p.Top(VG_CONSUMABLE, 0, 20); Stats(f, {-4, 5, 3}); return FoodValue(f); }, 45},
        {"repair kit value is its points", [](Pool& p) { return ComponentValue(p.Top(VG_REPAIRFUEL, 23, 40)); }, 40},
        // Weapons.
        {"ScaleDC 7 s0", [](Pool&) { return ScaleDC(7, 0); }, 7},
        {"ScaleDC 7 s1", [](Pool&) { return ScaleDC(7, 1); }, 14},
        {"ScaleDC 7 s2", [](Pool&) { return ScaleDC(7, 2); }, 70},
        {"ScaleDC 7 s3", [](Pool&) { return ScaleDC(7, 3); }, 350},
        {"ScaleDC saturates", [](Pool&) { return ScaleDC(25, 30000); }, 2147483647},
        {"attack attributes SWARM BLAST 2",
         [](Pool& p) { Vrenn* w = p.Top(VG_WEAPON); Att(w, "TYPE <SWARM BLAST 2>"); return AttackAttributeValue(w); }, 44},
        {"no attack attributes", [](Pool& p) { return AttackAttributeValue(p.Top(VG_WEAPON)); }, 10},
        {"SMOKE alone is floored",
         [](Pool& p) { Vrenn* w = p.Top(VG_WEAPON); Att(w, "TYPE <smoke>"); return AttackAttributeValue(w); }, 5},
        {"status keyword counts",
         [](Pool& p) { Vrenn* w = p.Top(VG_WEAPON); Att(w, "TYPE <POISON>"); return AttackAttributeValue(w); }, 15},
        {"blast radius clamped to 16",
         [](Pool& p) { Vrenn* w = p.Top(VG_WEAPON); Att(w, "TYPE <BLAST 99>"); return AttackAttributeValue(w); }, 142},
        {"weapon complexity beam 9", [](Pool& p) { return WeaponComplexity(p.Top(VG_WEAPON, GS_BEAMGUN, 9)); }, 5},
        {"weapon complexity missiles",
         [](Pool& p) { Vrenn* w = p.Top(VG_WEAPON, GS_MISSILE, 6); w->Stat[8] = 20; return WeaponComplexity(w); }, 12},
        {"missile launcher takes no direct damage", [](Pool& p) { return WeaponBaseDamage(p.Top(VG_WEAPON, GS_MISSILE, 6)); }, -1},
        {"energy melee dp", [](Pool& p) { return WeaponBaseDamage(p.Top(VG_WEAPON, GS_EMELEE, 7)); }, 4},
        {"gun mass with burst",
         [](Pool& p) { Vrenn* w = p.Top(VG_WEAPON, GS_BALLISTIC, 7); w->Stat[4] = 3; return WeaponBaseMass(w); }, 10},
        {"missile ammo dp",
         [](Pool& p) { Vrenn* a = p.Top(VG_AMMO, GS_MISSILE, 10); a->Stat[7] = 20; return AmmoBaseDamage(a); }, 8},
        {"gun ammo mass",
         [](Pool& p) { Vrenn* a = p.Top(VG_AMMO, GS_BALLISTIC, 5); a->Stat[7] = 40; return AmmoBaseMass(a); }, 2},
        {"add-on general +1 range",
         [](Pool& p) { Vrenn* a = p.Top(VG_WEAPONADDON, GS_GENERAL_AO, 0); a->Stat[1] = 1; return WeaponAddonCost(a); }, 720},
    };
    for (const FigureCase& c : cases) {
      // Made inside the loop, so the parts of a row are freed before the next row builds its own.
      Pool pool;
      EXPECT_EQ(c.got(pool), c.want) << c.what;
    }
  }
  {  // masses and their texts
    // Mass is counted in units of the master's scale, and a step of one scale is a factor of 5.
    // The rows cover conversion between scales, the order of adjustments, carrying capacity and
    // the upper limit.
    const std::vector<FigureCase> cases = {
        {"scale-0 sensor adds nothing to a scale-2 mecha",
         [](Pool& p) {
           Vrenn* mek = p.Top(VG_MECHA, 0, 5, 2);
           Vrenn* body = Pool::Sub(mek, VG_MODULE, GS_BODY, 5);
           // The mecha and its body have mass of their own, so the row measures the difference
           // that the sensor makes.
           std::int64_t before = VrennMass(mek);
           // The scale of 0 must be given: without it Sub would copy the body's scale of 2. A
           // class 1 sensor is too light at scale 0 to show in scale-2 units.
           Pool::Sub(body, VG_SENSOR, GS_MAINSENSOR, 1, 0);
           return VrennMass(mek) - before;
         }, 0},
        {"scale-2 module inside a scale-0 master weighs 25 times",
         [](Pool& p) {
           // The prop has size 0 and adds nothing. The arm weighs 3 at its own scale, and two
           // scales down that is 3 x 5 x 5 = 75.
           Vrenn* prop = p.Top(VG_PROP, 0, 0, 0);
           Pool::Inv(prop, VG_MODULE, GS_ARM, 3, 2);
           return VrennMass(prop);
         }, 75},
        {"negative mass adjustment stops at 0, then SEPARABLE adds 1",
         [](Pool& p) {
           Vrenn* m = p.Top(VG_MODULE, GS_ARM, 3);
           // The arm weighs 3, and 3 - 50 is raised to 0 before SEPARABLE adds its 1. Adding first
           // and limiting afterwards would give 0, so the expected 1 fixes the order of the two
           // steps.
           SetNAtt(m->NA, NAG_VRENNOPS, NAS_MASSADJUST, -50);
           Att(m, "SEPARABLE <1>");
           return ComponentMass(m);
         }, 1},
        {"mecha of size 5 carries 20 units", [](Pool& p) { return VrennEncumberance(p.Top(VG_MECHA, 0, 5, 2)); }, 20},
        {"character at its capacity is not encumbered",
         [](Pool& p) {
           Vrenn* c = p.Top(VG_CHARACTER);
           Stats(c, {10, 10, 10, 10, 10, 10, 10, 10});
           // The bag weighs 1 by itself, and the adjustment of 11 brings it to 12, exactly the
           // capacity. Reaching the capacity doesn't count as exceeding it.
           Vrenn* bag = Pool::Inv(c, VG_SWAG, 0, 1, 0);
           SetNAtt(bag->NA, NAG_VRENNOPS, NAS_MASSADJUST, 11);  // 12 = body 10 + 2
           return EncumberanceLevel(c);
         }, 0},
        {"character at twice its capacity has level 1",
         [](Pool& p) {
           Vrenn* c = p.Top(VG_CHARACTER);
           Stats(c, {10, 10, 10, 10, 10, 10, 10, 10});
           Vrenn* bag = Pool::Inv(c, VG_SWAG, 0, 1, 0);
           // 1 + 23 = 24 is twice the capacity of 12, and the level becomes 1.
           SetNAtt(bag->NA, NAG_VRENNOPS, NAS_MASSADJUST, 23);
           return EncumberanceLevel(c);
         }, 1},
        {"equipment mass counts what a body part carries, not the part",
         [](Pool& p) {
           Vrenn* c = p.Top(VG_CHARACTER);
           // The weapon sits three levels down: arm, hand, then the hand's inventory. The walk
           // must go through the body parts without weighing them, so the weapon's 4 is the whole
           // result.
           Vrenn* arm = Pool::Sub(c, VG_MODULE, GS_ARM, 2, 0);
           Vrenn* hand = Pool::Sub(arm, VG_HOLDER, GS_HAND, 1, 0);
           Pool::Inv(hand, VG_WEAPON, GS_MELEE, 4, 0);
           return EquipmentMass(c);
         }, 4},
        {"abstract vrenns weigh nothing",
         [](Pool& p) { Vrenn* s = p.Top(VG_SCENE); Pool::Inv(s, VG_PROP, 0, 40, 0); return VrennMass(s); }, 0},
        {"mass saturates at the 32-bit limit",
         [](Pool& p) {
           Vrenn* prop = p.Top(VG_PROP, 0, 1, 0);
           // At scale 30000 the conversion factor is far beyond any integer type. The mass must be
           // held at 2147483647 while it is being scaled, not after an overflow.
           Pool::Inv(prop, VG_PROP, 0, 100, 30000);
           return VrennMass(prop);
         }, 2147483647},
    };
    for (const FigureCase& c : cases) {
      Pool pool;
      EXPECT_EQ(c.got(pool), c.want) << c.what;
    }

    // One unit is half a kilogram at scale 0, a tenth of a ton at scale 1, half a ton at scale 2
    // and 2.5 tons at scale 3, so 7 gives 3.5kg, 3.5t or 17.5t. A negative scale prints the bare
    // number with "!". The sign may appear once, not again in the decimal. The last row is a count
    // of tenths, 9223372036854775805, the largest multiple of 5 that fits a signed 64-bit integer.
    const std::vector<TextCase> texts = {
        {"7 at scale 0", [](Pool&) { return MakeMassString(7, 0); }, "3.5kg"},
        {"23 at scale 1", [](Pool&) { return MakeMassString(23, 1); }, "2.3t"},
        {"7 at scale 3", [](Pool&) { return MakeMassString(7, 3); }, "17.5t"},
        {"7 at scale 2", [](Pool&) { return MakeMassString(7, 2); }, "3.5t"},
        {"1 at scale 0", [](Pool&) { return MakeMassString(1, 0); }, "0.5kg"},
        {"0 at scale 0", [](Pool&) { return MakeMassString(0, 0); }, "0.0kg"},
        {"below scale 0", [](Pool&) { return MakeMassString(5, -1); }, "5!"},
        {"negative mass keeps one sign", [](Pool&) { return MakeMassString(-7, 0); }, "-3.5kg"},
        {"negative mass at scale 1", [](Pool&) { return MakeMassString(-23, 1); }, "-2.3t"},
        {"lowest mass", [](Pool&) { return MakeMassString(-2147483647 - 1, 0); }, "-1073741824.0kg"},
        {"marked vrenn", [](Pool& p) { Vrenn* v = p.Top(VG_PROP, 0, 4); v->G = VG_DISPOSEVRENN; return MassString(v); }, ""},
        {"huge scale stays finite", [](Pool&) { return MakeMassString(2147483647, 32767); }, "922337203685477580.5t"},
    };
    for (const TextCase& c : texts) {
      // The mass texts mostly need no vrenn, but the marked one does, so each row gets a pool.
      Pool pool;
      EXPECT_EQ(c.got(pool), c.want) << c.what;
    }
  }
  {  // prices
    // A plain holder costs 15, and scale 2 makes that 15 x 25 = 375. Mass adjustments act as
    // percentages: +6 takes a 500 computer to 450. An adjustment of -3 weighs less at a higher
    // scale: at scale 1 the holder's 75 rises to 90, at scale 0 its 15 doubles to 30. At a huge
    // scale the price stops at INT64_MAX / 5, a value that one more factor of 5 can't overflow.
    const std::vector<FigureCase> cases = {
        {"holder", [](Pool& p) { return VrennValue(p.Top(VG_HOLDER, GS_HAND, 1, 0)); }, 15},
        {"holder at scale 2", [](Pool& p) { return VrennValue(p.Top(VG_HOLDER, GS_HAND, 1, 2)); }, 375},
        {"module 5 armour 4 at scale 2",
         [](Pool& p) { Vrenn* m = p.Top(VG_MODULE, GS_ARM, 5, 2); m->Stat[1] = 4; return VrennValue(m); }, 6625},
        {"mass adjustment 6 is 90 per cent",
         [](Pool& p) { Vrenn* h = p.Top(VG_SENSOR, GS_TARCOM, 2, 0); SetNAtt(h->NA, NAG_VRENNOPS, NAS_MASSADJUST, 6); return ComponentValue(h); }, 450},
        {"mass adjustment -3 at scale 1 is 120 per cent",
         [](Pool& p) { Vrenn* h = p.Top(VG_HOLDER, 0, 1, 1); SetNAtt(h->NA, NAG_VRENNOPS, NAS_MASSADJUST, -3); return ComponentValue(h); }, 90},
        {"mass adjustment -3 at scale 0 is 200 per cent",
         [](Pool& p) { Vrenn* h = p.Top(VG_HOLDER, 0, 1, 0); SetNAtt(h->NA, NAG_VRENNOPS, NAS_MASSADJUST, -3); return ComponentValue(h); }, 30},
        {"biotech mecha of size 6",
         [](Pool& p) { Vrenn* m = p.Top(VG_MECHA, 0, 6, 2); Material(m, NAV_BIOTECH); return ComponentValue(m); }, 37500},
        {"transformable after the fixed correction",
         [](Pool& p) {
           Vrenn* h = p.Top(VG_HOLDER, 0, 1, 0);
           // The fixed correction comes first, 15 + 5 = 20, and TRANSFORMABLE then raises that sum
           // to 35. Both attributes are on the part so that the order of the steps shows in the
           // result.
           SetNAtt(h->NA, NAG_VRENNOPS, NAS_FUDGE, 5);
           Att(h, "TRANSFORMABLE <1>");
           return ComponentValue(h);
         }, 35},
        {"crowded part costs more",
         [](Pool& p) {
           // A holder offers 1 point; three parts inside it use 3.
           Vrenn* h = p.Top(VG_HOLDER, 0, 1, 0);
           // The parts have class 0 but still take up room. With two points more than the holder
           // offers, its price goes from 15 to 18, a fifth more.
           for (int i = 0; i < 3; ++i) Pool::Sub(h, VG_SWAG, 0, 0, 0);
           return ComponentValue(h);
         }, 18},
        {"a part at a huge scale saturates",
         [](Pool& p) { return ComponentValue(p.Top(VG_HOLDER, 0, 1, 32767)); }, INT64_MAX / 5},
        {"marked parts count for their subtrees",
         [](Pool& p) {
           Vrenn* top = p.Top(VG_PROP, 0, 10, 0);
           Vrenn* box = Pool::Inv(top, VG_SWAG, 0, 0, 0);
           Pool::Inv(box, VG_HOLDER, 0, 1, 0);
           // Marking the box removes its own price but not what it contains: the holder inside
           // still counts, and its 15 is the whole sum. A walk that stopped at the marked box
           // would return 0.
           box->G = VG_DISPOSEVRENN;
           return BaseVrennValue(top);
         }, 15},
    };
    for (const FigureCase& c : cases) {
      Pool pool;
      EXPECT_EQ(c.got(pool), c.want) << c.what;
    }
  }
  {  // names
    // A row may turn on a naming switch inside its function, and the loop below turns it off
    // again. The rows cover default names by kind and type, the choice between NAME and NAME_ORG,
    // and suffixes and prefixes. A support part whose name already starts with C and a digit keeps
    // it, so "C3 Gyro" stays, while "Gyro C" becomes "C2Gyro C". The last row joins two 200-byte
    // texts and must stop at 255 bytes.
    const std::vector<TextCase> cases = {
        {"NAME empty, NAME_ORG Gun",
         [](Pool& p) {
           Vrenn* w = p.Top(VG_WEAPON, 2, 5);
           // The attribute exists but its value is empty, so the name must come from NAME_ORG
           // instead of ending up blank.
           StoreSAtt(w->SA, "NAME <>");
           Att(w, "NAME_ORG <Gun>");
           return VrennName(w);
         }, "Gun"},
        {"original name first",
         [](Pool& p) {
           // Both names are present here, and the switch makes NAME_ORG win over a NAME that is
           // not empty.
           I18N_UseNameOrg = true;
           Vrenn* w = p.Top(VG_WEAPON, 2, 5);
           Att(w, "NAME <Pea Shooter>");
           Att(w, "NAME_ORG <Gun>");
           return VrennName(w);
         }, "Gun"},
        {"main sensor", [](Pool& p) { return VrennName(p.Top(VG_SENSOR, GS_MAINSENSOR, 3)); }, "Class 3 Sensor"},
        {"targeting computer", [](Pool& p) { return VrennName(p.Top(VG_SENSOR, GS_TARCOM, 2)); }, "Class 2 Targeting Computer"},
        {"ECM", [](Pool& p) { return VrennName(p.Top(VG_SENSOR, GS_ECM, 4)); }, "Class 4 ECM Suite"},
        {"wheels", [](Pool& p) { return VrennName(p.Top(VG_MOVESYS, GS_WHEELS, 3)); }, "Class 3 Wheels"},
        {"zoanoid", [](Pool& p) { return VrennName(p.Top(VG_MECHA, GS_ZOANOID, 5, 2)); }, "Zoanoid"},
        {"a module is not a mecha", [](Pool& p) { return MechaName(p.Top(VG_MODULE, GS_ARM, 3)); }, "Not A Mecha"},
        {"module", [](Pool& p) { return VrennName(p.Top(VG_MODULE, GS_TURRET, 3)); }, "Turret"},
        {"module of a bad type", [](Pool& p) { return VrennName(p.Top(VG_MODULE, 42, 3)); }, "Unknown"},
        {"arm armour", [](Pool& p) { return VrennName(p.Top(VG_EXARMOR, GS_ARM, 3)); }, "Class 3 Arm Armor"},
        {"shield", [](Pool& p) { return VrennName(p.Top(VG_SHIELD, GS_PHYSICALSHIELD, 2)); }, "Class 2 Shield"},
        {"beam shield", [](Pool& p) { return VrennName(p.Top(VG_SHIELD, GS_ENERGYSHIELD, 2)); }, "Class 2 Beam Shield"},
        {"hand", [](Pool& p) { return VrennName(p.Top(VG_HOLDER, GS_HAND)); }, "Hand"},
        {"mount", [](Pool& p) { return VrennName(p.Top(VG_HOLDER, GS_MOUNT)); }, "Mounting Point"},
        {"engine", [](Pool& p) { return VrennName(p.Top(VG_SUPPORT, GS_ENGINE, 4)); }, "Engine"},
        {"repair kit", [](Pool& p) { return VrennName(p.Top(VG_REPAIRFUEL, 23, 10)); }, "General Repair Kit"},
        {"repair kit of a bad skill", [](Pool& p) { return VrennName(p.Top(VG_REPAIRFUEL, 99, 10)); }, "General Repair Kit"},
        {"first aid kit", [](Pool& p) { return VrennName(p.Top(VG_REPAIRFUEL, 20, 10)); }, "First Aid Kit"},
        {"instrument", [](Pool& p) { return VrennName(p.Top(VG_USABLE, 1, 3)); }, "Instrument"},
        {"swag", [](Pool& p) { return VrennName(p.Top(VG_SWAG)); }, "Thing"},
        {"electronics", [](Pool& p) { return VrennName(p.Top(VG_ELECTRONICS, 1, 2)); }, "Electronic Device"},
        {"food", [](Pool& p) { return VrennName(p.Top(VG_CONSUMABLE)); }, "Food"},
        {"add-on", [](Pool& p) { return VrennName(p.Top(VG_WEAPONADDON)); }, "Weapon Accessory"},
        {"scene", [](Pool& p) { return VrennName(p.Top(VG_SCENE, 12)); }, "Scene 12"},
        {"team", [](Pool& p) { return VrennName(p.Top(VG_TEAM)); }, "Platonic Form"},
        {"beam gun", [](Pool& p) { return VrennName(p.Top(VG_WEAPON, GS_BEAMGUN, 12, 2)); }, "DC12x10 Beam Gun"},
        {"DC name", [](Pool&) { return DCName(5, 2); }, "DC5x10"},
        {"full clip",
         [](Pool& p) { Vrenn* a = p.Top(VG_AMMO, GS_BALLISTIC, 5, 0); a->Stat[7] = 20; return VrennName(a); }, "DC5 Rounds x 20"},
        {"one missile",
         [](Pool& p) { Vrenn* a = p.Top(VG_AMMO, GS_MISSILE, 5, 1); a->Stat[7] = 1; return VrennName(a); }, "DC5x2 Missile x 1"},
        {"caliber shown under the caliber rules",
         [](Pool& p) {
           // With the switch on, the CALIBER text goes between the damage class and "Rounds". The
           // count comes from Stat[7], the rounds present in the clip.
           Backport_Caliber = true;
           Vrenn* a = p.Top(VG_AMMO, GS_BALLISTIC, 5, 0);
           a->Stat[7] = 2;
           Att(a, "CALIBER <9mm>");
           return VrennName(a);
         }, "DC5 9mm Rounds x 2"},
        {"designation", [](Pool& p) { Vrenn* m = p.Top(VG_MECHA, 0, 5, 2); Att(m, "NAME <Rook>"); Att(m, "DESIG <RK-2>"); return FullVrennName(m); }, "RK-2 Rook"},
        {"marked vrenn", [](Pool& p) { Vrenn* m = p.Top(VG_MECHA, 0, 5, 2); Att(m, "NAME <Rook>"); m->G = VG_DISPOSEVRENN; return VrennName(m); }, ""},
        {"marked vrenn in debug mode",
         [](Pool& p) { Vrenn* m = p.Top(VG_MECHA, 0, 5, 2); Att(m, "NAME <Rook>"); m->G = VG_DISPOSEVRENN; return VrennName(m, true); }, "Rook"},
        {"marked vrenn full name even in debug mode",
         [](Pool& p) { Vrenn* m = p.Top(VG_MECHA, 0, 5, 2); Att(m, "NAME <Rook>"); m->G = VG_DISPOSEVRENN; return FullVrennName(m, true); }, ""},
        {"scale suffix",
         [](Pool& p) { Cheat_VrennName_AddScaleNumber = true; Vrenn* m = p.Top(VG_MECHA, 0, 5, 2); Att(m, "NAME <Rook>"); return VrennName(m); }, "Rook (S2)"},
        {"no scale suffix on a character",
         [](Pool& p) { Cheat_VrennName_AddScaleNumber = true; Vrenn* c = p.Top(VG_CHARACTER); Att(c, "NAME <Ana>"); return VrennName(c); }, "Ana"},
        {"class suffix on a module",
         [](Pool& p) { Cheat_VrennName_AddClassNumber_VGModule = true; return VrennName(p.Top(VG_MODULE, GS_ARM, 4)); }, "Arm (C4)"},
        {"support keeps C followed by a digit",
         [](Pool& p) { Cheat_VrennName_AddClassNumber_VGSupport = true; Vrenn* g = p.Top(VG_SUPPORT, GS_GYRO, 3); Att(g, "NAME <C3 Gyro>"); return VrennName(g); }, "C3 Gyro"},
        {"support gets a class prefix",
         [](Pool& p) { Cheat_VrennName_AddClassNumber_VGSupport = true; Vrenn* g = p.Top(VG_SUPPORT, GS_GYRO, 2); Att(g, "NAME <Gyro C>"); return VrennName(g); }, "C2Gyro C"},
        {"high-output engine prefix",
         [](Pool& p) {
           Cheat_VrennName_AddClassNumber_VGSupport = true;
           Vrenn* e = p.Top(VG_SUPPORT, GS_ENGINE, 5);
           // Stat[2] holds the engine's subtype. High output adds an H after the class number,
           // giving "C5H" where an ordinary engine has "C5".
           e->Stat[2] = EST_HIGHOUTPUT;
           return VrennName(e);
         }, "C5HEngine"},
        {"ordinary engine prefix",
         [](Pool& p) { Cheat_VrennName_AddClassNumber_VGSupport = true; return VrennName(p.Top(VG_SUPPORT, GS_ENGINE, 5)); }, "C5Engine"},
        {"long names are cut at 255 bytes",
         [](Pool& p) { Vrenn* m = p.Top(VG_PROP); Att(m, "DESIG <" + std::string(200, 'D') + ">"); Att(m, "NAME <" + std::string(200, 'N') + ">"); return std::to_string(FullVrennName(m).size()); }, "255"},
    };
    for (const TextCase& c : cases) {
      Pool pool;
      EXPECT_EQ(c.got(pool), c.want) << c.what;
      // TearDown runs once, after the whole test, so switches set by a row must be cleared here or
      // they would change the names in later rows. These five are the ones the rows set; a row
      // that uses another switch needs its own line here.
      I18N_UseNameOrg = false;
      Cheat_VrennName_AddScaleNumber = false;
      Cheat_VrennName_AddClassNumber_VGModule = false;
      Cheat_VrennName_AddClassNumber_VGSupport = false;
      Backport_Caliber = false;
    }
  }
  {  // range repairs
    // One row describes a part with a value out of range and the single field to look at after the
    // repair. g, s, v and scale go to Pool::Top, and stats fill the array from Stat[1] on.
    struct Repair {
      const char* what;
      int g, s, v, scale;
      std::vector<int> stats;
      std::function<void(Vrenn*)> extra;  // optional parent or attribute set-up
      // Picks the field to compare, so that one loop can check S, V, Scale or any stat.
      std::function<std::int64_t(const Vrenn*)> read;
      std::int64_t want;
    };
    auto S = [](const Vrenn* v) -> std::int64_t { return v->S; };
    auto V = [](const Vrenn* v) -> std::int64_t { return v->V; };
    auto Sc = [](const Vrenn* v) -> std::int64_t { return v->Scale; };
    // Builds a reader for one stat. The index is captured by copy because the reader is used after
    // St has returned.
    auto St = [](int i) { return [i](const Vrenn* v) -> std::int64_t { return v->Stat[i]; }; };
    // Where a kind has several limits, the other values are kept valid, so the row tests one
    // repair: {3, 0, 1} gives a weapon range 3, accuracy 0 and recharge 1. Some types go to the
    // nearest end, such as mover kind 9 to overchargers and -2 to wheels. Others fall back to a
    // fixed type: module type 0 becomes storage, and repair kits for skill 0 and skill 42 both
    // become 23. The sign of a bound matters too: a shield bonus may go down to -5, but module
    // armour stops at 0.
    const std::vector<Repair> cases = {
        {"mecha form 12 becomes battroid", VG_MECHA, 12, 5, 2, {}, nullptr, S, GS_BATTROID},
        {"mecha size 0 becomes 1", VG_MECHA, 0, 0, 2, {}, nullptr, V, 1},
        {"mecha size 14 becomes 10", VG_MECHA, 0, 14, 2, {}, nullptr, V, 10},
        {"mecha stats cleared", VG_MECHA, 0, 5, 2, {3, 3}, nullptr, St(2), 0},
        {"mover kind 9 becomes overchargers", VG_MOVESYS, 9, 3, 0, {}, nullptr, S, GS_OVERCHARGERS},
        {"mover kind -2 becomes wheels", VG_MOVESYS, -2, 3, 0, {}, nullptr, S, GS_WHEELS},
        {"mover class 0 becomes 1", VG_MOVESYS, 1, 0, 0, {}, nullptr, V, 1},
        {"module type 0 becomes storage", VG_MODULE, 0, 3, 0, {}, nullptr, S, GS_STORAGE},
        {"module size above 10", VG_MODULE, GS_ARM, 15, 0, {}, nullptr, V, 10},
        {"module armour above 10", VG_MODULE, GS_ARM, 5, 0, {12}, nullptr, St(1), 10},
        {"module armour below 0", VG_MODULE, GS_ARM, 5, 0, {-3}, nullptr, St(1), 0},
        {"modifier trauma 150 becomes 80", VG_MODIFIER, 1, 150, 0, {}, nullptr, V, 80},
        {"modifier trauma -4 becomes 0", VG_MODIFIER, 1, -4, 0, {}, nullptr, V, 0},
        {"modifier type 7 becomes skill modifier", VG_MODIFIER, 7, 0, 0, {}, nullptr, S, 2},
        {"modifier scale cleared", VG_MODIFIER, 1, 0, 3, {}, nullptr, Sc, 0},
        {"stat modifier clamped", VG_MODIFIER, 1, 0, 0, {-9, 12}, nullptr, St(2), 10},
        {"skill bonus clamped", VG_MODIFIER, 2, 0, 0, {5, 0}, nullptr, St(2), 1},
        {"support type 5 becomes gyro", VG_SUPPORT, 5, 3, 0, {}, nullptr, S, GS_GYRO},
        {"support armour clamped", VG_SUPPORT, 1, 3, 0, {9}, nullptr, St(1), 2},
        {"support class 0 becomes 1", VG_SUPPORT, 1, 0, 0, {}, nullptr, V, 1},
        {"cockpit seating its own scale", VG_COCKPIT, 4, 4, 2, {1, 2}, nullptr, St(2), 1},
        {"cockpit S and V cleared", VG_COCKPIT, 4, 4, 2, {}, nullptr, V, 0},
        {"cockpit armour clamped", VG_COCKPIT, 0, 0, 2, {5}, nullptr, St(1), 2},
        {"holder 3 becomes mount", VG_HOLDER, 3, 4, 0, {}, nullptr, S, GS_MOUNT},
        {"holder V is 1", VG_HOLDER, 0, 4, 0, {}, nullptr, V, 1},
        {"shield type 3 becomes physical", VG_SHIELD, 3, 4, 0, {}, nullptr, S, 0},
        {"shield class clamped", VG_SHIELD, 0, 40, 0, {}, nullptr, V, 10},
        {"shield bonus clamped", VG_SHIELD, 0, 4, 0, {-8}, nullptr, St(1), -5},
        {"armour type 0 becomes storage", VG_EXARMOR, 0, 4, 0, {}, nullptr, S, GS_STORAGE},
        {"armour class clamped", VG_EXARMOR, 3, 12, 0, {}, nullptr, V, 10},
        {"sensor read at scale 2", VG_SENSOR, 1, 4, 2, {}, nullptr, Sc, 0},
        {"sensor type 4 becomes main", VG_SENSOR, 4, 4, 0, {}, nullptr, S, GS_MAINSENSOR},
        {"sensor class clamped", VG_SENSOR, 1, 0, 0, {}, nullptr, V, 1},
        {"electronics type", VG_ELECTRONICS, 3, 4, 0, {}, nullptr, S, GS_PCS},
        {"electronics class", VG_ELECTRONICS, 1, 11, 0, {}, nullptr, V, 10},
        {"swag exponent 9 becomes 6", VG_SWAG, 9, 5, 0, {}, nullptr, S, 6},
        {"prop damage clamped", VG_PROP, 0, 300, 0, {}, nullptr, V, 100},
        {"prop damage at least 1", VG_PROP, 0, -3, 0, {}, nullptr, V, 1},
        {"instrument class", VG_USABLE, 4, 30, 0, {}, nullptr, V, 20},
        {"instrument type", VG_USABLE, 4, 3, 0, {}, nullptr, S, 1},
        {"instrument range", VG_USABLE, 1, 3, 0, {0, 0}, nullptr, St(2), 1},
        {"repair kit for skill 0", VG_REPAIRFUEL, 0, 10, 0, {}, nullptr, S, 23},
        {"repair kit for skill 42", VG_REPAIRFUEL, 42, 10, 0, {}, nullptr, S, 23},
        {"food value clamped", VG_CONSUMABLE, 0, 99, 0, {}, nullptr, V, 60},
        {"food boost clamped", VG_CONSUMABLE, 0, 5, 0, {12}, nullptr, St(1), 10},
        {"food effect at least 0", VG_CONSUMABLE, 0, 5, 0, {0, -2}, nullptr, St(2), 0},
        {"food portions at least 1", VG_CONSUMABLE, 0, 5, 0, {0, 0, 0}, nullptr, St(3), 1},
        {"food portions at most 50", VG_CONSUMABLE, 0, 5, 0, {0, 0, 90}, nullptr, St(3), 50},
        {"weapon type clamped", VG_WEAPON, 7, 5, 0, {3, 0, 1}, nullptr, S, 4},
        {"weapon DC clamped", VG_WEAPON, 2, 40, 0, {3, 0, 1}, nullptr, V, 25},
        {"melee range is 0", VG_WEAPON, 0, 5, 0, {3, 0, 1}, nullptr, St(1), 0},
        {"gun range at least 1", VG_WEAPON, 2, 5, 0, {0, 0, 1}, nullptr, St(1), 1},
        {"gun range at most 50", VG_WEAPON, 2, 5, 0, {80, 0, 1}, nullptr, St(1), 50},
        {"accuracy clamped", VG_WEAPON, 2, 5, 0, {3, 9, 1}, nullptr, St(2), 5},
        {"recharge at least 1", VG_WEAPON, 2, 5, 0, {3, 0, 0}, nullptr, St(3), 1},
        {"melee burst is 0", VG_WEAPON, 0, 5, 0, {0, 0, 1, 4}, nullptr, St(4), 0},
        {"burst at most 10", VG_WEAPON, 2, 5, 0, {3, 0, 1, 40}, nullptr, St(4), 10},
        {"beam gun has no magazine", VG_WEAPON, 3, 5, 0, {3, 0, 1, 0, 0, 0, 0, 9}, nullptr, St(8), 0},
        {"gun magazine at least 1", VG_WEAPON, 2, 5, 0, {3, 0, 1, 0, 0, 0, 0, -2}, nullptr, St(8), 1},
        {"ammo type 3 becomes ballistic", VG_AMMO, 3, 5, 0, {0, 0, 0, 0, 0, 0, 10}, nullptr, S, 2},
        {"ammo DC clamped", VG_AMMO, 2, 0, 0, {0, 0, 0, 0, 0, 0, 10}, nullptr, V, 1},
        {"grenade burst clamped", VG_AMMO, 5, 5, 0, {0, 0, 0, 15, 2, 0, 1}, nullptr, St(4), 10},
        {"grenade skill 9 becomes 2", VG_AMMO, 5, 5, 0, {0, 0, 0, 1, 9, 0, 1}, nullptr, St(5), 2},
        {"round has no burst", VG_AMMO, 2, 5, 0, {0, 0, 0, 4, 0, 0, 1}, nullptr, St(4), 0},
        {"rounds at least 1", VG_AMMO, 2, 5, 0, {0, 0, 0, 0, 0, 0, 0}, nullptr, St(7), 1},
        {"add-on type clamped", VG_WEAPONADDON, 8, 0, 0, {}, nullptr, S, 3},
        {"add-on V clamped", VG_WEAPONADDON, 0, 5, 0, {}, nullptr, V, 2},
        {"add-on range clamped", VG_WEAPONADDON, 0, 0, 0, {9}, nullptr, St(1), 5},
        {"add-on accuracy clamped", VG_WEAPONADDON, 0, 0, 0, {0, -2}, nullptr, St(2), 0},
        {"add-on recharge clamped", VG_WEAPONADDON, 0, 0, 0, {0, 0, 7}, nullptr, St(3), 3},
    };
    for (const Repair& c : cases) {
      Pool pool;
      // The part has no parent, so just the limits of its own kind apply. Limits taken from a
      // mecha or module are tested in RepairsThatDependOnTheParent.
      Vrenn* v = pool.Top(c.g, c.s, c.v, c.scale);
      int i = 1;
      for (int x : c.stats) v->Stat[i++] = static_cast<int16_t>(x);
      // The hook runs after the fields are filled and before the repair, so it can change either
      // the part or its surroundings. A null hook is skipped.
      if (c.extra) c.extra(v);
      // The repair changes the part in place, so the field is read from the same pointer
      // afterwards.
      CheckVrennRange(v);
      EXPECT_EQ(c.read(v), c.want) << c.what;
    }
  }
}

TEST_F(KindFigures, MechaPriceScaling) {
  Pool p;
  // A humanoid with an ordinary body is 1 + 1 under its score. Its
  // percentages then come from the cost curves.
  Vrenn* mek = p.Top(VG_MECHA, GS_BATTROID, 1, 0);
  Vrenn* body = Pool::Sub(mek, VG_MODULE, GS_BODY, 1);
  EXPECT_EQ(BaseMVTVScore(mek), 0);
  // With A = 0 the manoeuvre percentage is (0 + 6) x (0 + 6) x 4 = 144.
  EXPECT_EQ(ManeuverCost(mek, true), 144);  // A = min(0, 1 + 0)
  // Targeting has its own curve: 3 x 6 x 6 - 2 x 6 = 96.
  EXPECT_EQ(TargetingCost(mek, true), 96);
  // The flag decides whether the bonus of the form counts. Here the bonus is cut off at 0, so both
  // calls agree; the aero-fighter below shows them apart.
  EXPECT_EQ(ManeuverCost(mek, false), 144);
  std::int64_t base = BaseVrennValue(mek);
  // The two percentages are added to 100, giving the factors 244 and 196. Each division drops its
  // remainder before the next step, so the expectation must use the same order as the price.
  EXPECT_EQ(VrennValue(mek), base * 244 / 100 * 196 / 100);

  // An aero-fighter's manoeuvre bonus is -5; with no gyroscope (-1) the
  // score reaches -6 and the percentage is 0.
  Vrenn* aero = p.Top(VG_MECHA, GS_AEROFIGHTER, 1, 0);
  Pool::Sub(aero, VG_MODULE, GS_BODY, 1);
  // aero->SubCom is the body inserted just above, the mecha's only sub-component so far.
  Pool::Sub(aero->SubCom, VG_SUPPORT, GS_GYRO, 0);
  EXPECT_EQ(ManeuverCost(aero, true), 0);
  // Without the form bonus A is -1, and (-1 + 6) squared times 4 is 100. The form alone takes the
  // percentage from 100 down to 0.
  EXPECT_EQ(ManeuverCost(aero, false), 4 * 5 * 5);

  // "ADJUSTMENT_PV" scales the price and drops the form bonuses.
  Att(mek, "ADJUSTMENT_PV <50>");
  // The swag goes into the body's inventory, so it counts as equipment and not as part of the
  // mecha. Its own class is 0, which leaves the mass to the adjustment below.
  Vrenn* heavy = Pool::Inv(body, VG_SWAG, 0, 0, 0);
  SetNAtt(heavy->NA, NAG_VRENNOPS, NAS_MASSADJUST, 16 * 15);
  std::int16_t score = BaseMVTVScore(mek);
  // The bonus-free score must be below 0 here, so that the upper limit of 0 plays no part and a
  // can be used as it is.
  ASSERT_LT(score, 0);
  std::int64_t a = score;  // no bonus
  // The same curves as in the figures above, written out: at a = 0 they give 144 and 96, and from
  // -6 downwards both are 0. Without the cut-off, squaring would make very poor scores expensive
  // again.
  std::int64_t mv = a <= -6 ? 0 : (a + 6) * (a + 6) * 4;
  std::int64_t tr = a <= -6 ? 0 : 3 * (a + 6) * (a + 6) - 2 * (a + 6);
  // The base price is read again because the swag has joined the tree. The 50 per cent comes
  // first, then manoeuvre, then targeting, each cut to a whole number, so another order could
  // differ in the last digits.
  std::int64_t want = BaseVrennValue(mek) * 50 / 100;
  want = want * (mv + 100) / 100;
  want = want * (tr + 100) / 100;
  EXPECT_EQ(VrennValue(mek), want);
}

TEST_F(KindFigures, HeadCockpitImprovesTheScore) {
  Pool p;
  Vrenn* mek = p.Top(VG_MECHA, GS_BATTROID, 1, 0);
  Pool::Sub(mek, VG_MODULE, GS_BODY, 1);
  Vrenn* head = Pool::Sub(mek, VG_MODULE, GS_HEAD, 1);
  // The cockpit must be inside the head, not directly in the mecha. The masses of this small mecha
  // take nothing off the score, so the head's single point is the whole result.
  Pool::Sub(head, VG_COCKPIT);
  EXPECT_EQ(BaseMVTVScore(mek), 1);
}

// The score weighs the intrinsic and the equipment mass in one walk.
// Checked against the two masses read one by one, on trees with parts
// built in and carried at several scales, heavy and light, some marked.
std::int16_t PlainMVTVScore(const Vrenn* mek) {
  // The capacity is used as a divisor below, so it is raised to at least 1.
  std::int64_t cap = VrennEncumberance(mek);
  if (cap < 1) cap = 1;
  // Widened to 64 bits before the subtraction, as a mass can stand at the 32-bit limit. Unused
  // capacity earns nothing: a negative excess is set to 0.
  std::int64_t over = static_cast<std::int64_t>(EquipmentMass(mek)) - cap;
  if (over < 0) over = 0;
  // The two divisions are cut separately before they are added. With intrinsic mass 29, excess 7
  // and capacity 4 the score is -(1 + 1) = -2.
  std::int64_t score = -(static_cast<std::int64_t>(IntrinsicMass(mek)) / 15 + over / cap);
  const Vrenn* cockpit = SeekVrenn(mek, VG_COCKPIT, 0, false);
  // The null test must come first, since a grown tree may have no cockpit. A cockpit that fails
  // InGoodModule gives no point.
  if (cockpit != nullptr && InGoodModule(cockpit)) {
    // Looks up the module that holds the cockpit, so a cockpit nested deeper in the head still
    // counts.
    const Vrenn* module = FindModule(cockpit);
    if (module != nullptr && module->S == GS_HEAD) ++score;
  }
  return static_cast<std::int16_t>(score);
}

// Visits each part before its sub-components, then its inventory, then its next sibling. The
// counter is a reference, so numbering runs on through the recursion and from one call to the
// next. An empty list ends a branch.
void Reweigh(Vrenn* list, int& n) {
  for (Vrenn* p = list; p != nullptr; p = p->Next) {
    ++n;
    // Every third part gets a scale from 0 to 3, whatever its parent's: part 6 gets 6 % 4 = 2.
    // This mixes scales within one tree.
    if (n % 3 == 0) p->Scale = static_cast<std::int16_t>(n % 4);
    // Every fifth part is made heavier or lighter: part 10 gets +40 and part 15 gets -3. Part 15
    // also has its scale changed, so both changes can meet in one part.
    if (n % 5 == 0) SetNAtt(p->NA, NAG_VRENNOPS, NAS_MASSADJUST, n % 2 == 0 ? 40 : -3);
    Reweigh(p->SubCom, n);
    Reweigh(p->InvCom, n);
  }
}

TEST_F(KindFigures, ScoreWeighsBothMassesInOneWalk) {
  // Body, head and cockpit are included so that the head's extra point can occur in the random
  // trees, next to parts that just add mass.
  const randomtree::Kind kinds[] = {{VG_MODULE, GS_BODY}, {VG_MODULE, GS_HEAD}, {VG_COCKPIT, 0},
                                    {VG_WEAPON, 1},       {VG_SWAG, 0},         {VG_AMMO, 0},
                                    {VG_HOLDER, 0},       {VG_SUPPORT, GS_GYRO}};
  // The fixed seed gives the same trees in each run. The generator is outside the loop so that
  // each tree goes on with the sequence instead of repeating the first one's draws.
  randomtree::Lcg r{99};
  for (int tree = 0; tree < 60; ++tree) {
    Pool p;
    // Form, size and scale cycle with different periods, 3, 5 and 2, so the 60 trees go through
    // all 30 combinations twice.
    Vrenn* mek = p.Top(VG_MECHA, static_cast<int>(tree % 3), 1 + tree % 5, 1 + tree % 2);
    randomtree::Grow(r, mek, kinds);
    // Starting at the tree's number shifts which parts are changed, so trees of similar shape
    // don't get the same pattern.
    int n = tree;
    // The walk starts below the mecha, whose own scale and mass stay as set. Scores are compared
    // after both calls, when the tree no longer changes.
    Reweigh(mek->SubCom, n);
    Reweigh(mek->InvCom, n);
    EXPECT_EQ(BaseMVTVScore(mek), PlainMVTVScore(mek)) << "tree " << tree;
  }
}

TEST_F(KindFigures, RepairsThatDependOnTheParent) {
  Pool p;
  Vrenn* mek = p.Top(VG_MECHA, 0, 5, 2);
  Vrenn* body = Pool::Sub(mek, VG_MODULE, GS_BODY, 9);
  Vrenn* arm = Pool::Sub(mek, VG_MODULE, GS_ARM, 8);
  arm->Stat[1] = 9;
  // The body is repaired first: the engine further down takes its class from the body, which must
  // be 5 by then and not the original 9.
  CheckModuleRange(body);
  CheckModuleRange(arm);
  EXPECT_EQ(body->V, 5);      // a body takes the mecha's size
  EXPECT_EQ(arm->V, 6);       // others at most one more
  EXPECT_EQ(arm->Stat[1], 5);  // armour at most the mecha's size

  // An engine without a custom-engine mecha has its module's class.
  Vrenn* engine = Pool::Sub(body, VG_SUPPORT, GS_ENGINE, 9, 0);
  CheckSupportRange(engine);
  EXPECT_EQ(engine->V, 5);
  EXPECT_EQ(engine->Scale, 2);

  // With a custom engine the class is kept within 0..10.
  Att(mek, "CUSTOM_ENGINE <1>");
  // The same engine is used again with a class other than the module's 5; with the attribute on
  // the mecha the repair must leave the 8 alone.
  engine->V = 8;
  CheckSupportRange(engine);
  EXPECT_EQ(engine->V, 8);
  // A negative class is not raised to 0 but falls back to the module's class.
  engine->V = -1;
  CheckSupportRange(engine);
  EXPECT_EQ(engine->V, 5);
}

TEST_F(KindFigures, InitialisationOfNewParts) {
  Pool p;
  Vrenn* mek = p.Top(VG_MECHA, 0, 5, 0);
  // The mecha must be initialised before the gun is, since the gun is expected to end up at the
  // mecha's new scale of 2.
  InitVrenn(mek);
  EXPECT_EQ(mek->Scale, 2);

  Vrenn* gun = Pool::Sub(mek, VG_WEAPON, GS_BALLISTIC, 9, 0);
  // The material is set before InitVrenn(gun), because a built-in part takes its parent's material
  // during its own initialisation.
  Material(mek, NAV_BIOTECH);
  InitVrenn(gun);
  EXPECT_EQ(gun->Scale, 2);
  // Initialisation also fills in the working stats by weapon type: a gun of class 9 starts with
  // range 5, while the missile launcher of the same class below gets 6.
  EXPECT_EQ(gun->Stat[STAT_RANGE], 5);
  EXPECT_EQ(gun->Stat[STAT_MAGAZINE], 10);
  EXPECT_EQ(gun->Stat[STAT_RECHARGE], 2);
  EXPECT_EQ(NAttValue(gun->NA, NAG_VRENNOPS, NAS_MATERIAL), NAV_BIOTECH);

  Vrenn* launcher = p.Top(VG_WEAPON, GS_MISSILE, 9, 0);
  InitVrenn(launcher);
  EXPECT_EQ(launcher->Stat[STAT_RANGE], 6);
  // Name and magazine are set after the launcher's own initialisation, which fills its stats, and
  // before the clip's, which reads them. In another order the clip wouldn't become "Hydra Clip"
  // with 12 missiles.
  Att(launcher, "NAME <Hydra>");
  launcher->Stat[STAT_MAGAZINE] = 12;
  Vrenn* clip = Pool::Sub(launcher, VG_AMMO, GS_MISSILE, 9);
  InitVrenn(clip);
  EXPECT_EQ(VrennSAttValue(clip, "NAME"), "Hydra Clip");
  // The clip starts full: its count is the magazine size of the weapon it sits in.
  EXPECT_EQ(clip->Stat[STAT_AMMOPRESENT], 12);
  EXPECT_EQ(clip->Stat[STAT_GRENADESKILL], 2);

  // Something carried does not take the carrier's material.
  Vrenn* held = Pool::Inv(mek, VG_SWAG);
  InitVrenn(held);
  // A value of 0 shows that no biotech was passed on, though the mecha itself has that material by
  // now.
  EXPECT_EQ(NAttValue(held->NA, NAG_VRENNOPS, NAS_MATERIAL), 0);

  // The scale of 3 is deliberately unlike the result: a character is set to scale 0 and to meat,
  // whatever it was created with.
  Vrenn* pc = p.Top(VG_CHARACTER, 0, 0, 3);
  InitVrenn(pc);
  EXPECT_EQ(pc->Scale, 0);
  EXPECT_EQ(NAttValue(pc->NA, NAG_VRENNOPS, NAS_MATERIAL), NAV_MEAT);
}

}  // namespace
