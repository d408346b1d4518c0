// What may be built into what, and what may be carried where.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/model/qmguard.h"
#include "core/model/qmholder.h"
#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"
#include "core/model/qmmovers.h"
#include "core/model/qmsensor.h"
#include "core/model/qmsupport.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "tests/model/kinds_support.h"

using kindtest::Att;
using kindtest::KindTest;
using kindtest::Pool;

namespace {

// Tests the rules that decide where a part may sit. Each test builds small trees of vrenns in a
// Pool, asks a rule function and checks the answer. Matrix covers the pairwise rules,
// IsLegalSubCom for building in and IsLegalSlot for carrying. Later tests cover what depends on
// the contents already present, such as CanBeInstalled, the repair calls that drop illegal
// contents and the swap in EquipVrenn. The last two read finished trees for trade marks, working
// modules and weapon arcs. Attributes, stats and global switches have to be set before the query
// that reads them.
struct LegalCase {
  // Printed when the row fails; the loop has no other way of telling which case went wrong.
  const char* what;
  // Gets a new Pool from the loop, builds its parts there and returns the rule's answer unchanged.
  std::function<bool(Pool&)> test;
  bool want;
};

// The defaults give a battroid at scale 2, the same scale as Loose, so a row that names no scale
// is not refused over scale.
Vrenn* Mecha(Pool& p, int size, int form = GS_BATTROID) { return p.Top(VG_MECHA, form, size, 2); }

// A free-standing part at the mecha's scale, to be asked about.
Vrenn* Loose(Pool& p, int g, int s, int v, int scale = 2) { return p.Top(g, s, v, scale); }

// Unlike Loose this defaults to scale 0, the scale of the hands and mounts made in the rows. A
// mecha-sized gun needs an explicit 2.
Vrenn* Weapon(Pool& p, int type, int dc, int scale = 0) { return p.Top(VG_WEAPON, type, dc, scale); }

class Legality : public KindTest {};

// Neighbouring rows mostly change one thing, so that a pair pins down a limit. In a mecha of size
// 5 a body must be exactly 5, with 4 and 6 both refused, while an arm may be one larger: 6 passes
// and 7 fails.
TEST_F(Legality, Matrix) {
  // In both rule functions the first argument is the container and the second the candidate. The
  // candidate stays loose, as these calls only ask and attach nothing.
  const std::vector<LegalCase> cases = {
      // Body-module sizes.
      {"body 5 in mecha 5", [](Pool& p) { return IsLegalSubCom(Mecha(p, 5), Loose(p, VG_MODULE, GS_BODY, 5)); }, true},
      {"body 4 in mecha 5", [](Pool& p) { return IsLegalSubCom(Mecha(p, 5), Loose(p, VG_MODULE, GS_BODY, 4)); }, false},
      {"body 6 in mecha 5", [](Pool& p) { return IsLegalSubCom(Mecha(p, 5), Loose(p, VG_MODULE, GS_BODY, 6)); }, false},
      {"arm 6 in mecha 5", [](Pool& p) { return IsLegalSubCom(Mecha(p, 5), Loose(p, VG_MODULE, GS_ARM, 6)); }, true},
      {"arm 7 in mecha 5", [](Pool& p) { return IsLegalSubCom(Mecha(p, 5), Loose(p, VG_MODULE, GS_ARM, 7)); }, false},
      {"module of a larger scale", [](Pool& p) { return IsLegalSubCom(Mecha(p, 5), Loose(p, VG_MODULE, GS_ARM, 3, 3)); }, false},
      {"mecha modifier", [](Pool& p) { Vrenn* m = Loose(p, VG_MODIFIER, 1, 0); Att(m, "TYPE <mecha>"); return IsLegalSubCom(Mecha(p, 5), m); }, true},
      {"character modifier in a mecha", [](Pool& p) { Vrenn* m = Loose(p, VG_MODIFIER, 1, 0); Att(m, "TYPE <CHARA>"); return IsLegalSubCom(Mecha(p, 5), m); }, false},
      {"weapon straight into a mecha", [](Pool& p) { return IsLegalSubCom(Mecha(p, 5), Loose(p, VG_WEAPON, 2, 5)); }, false},
      // Holders in modules.
      {"hand in a leg",
       [](Pool& p) { Vrenn* leg = Pool::Sub(Mecha(p, 5), VG_MODULE, GS_LEG, 5); return IsLegalSubCom(leg, Loose(p, VG_HOLDER, GS_HAND, 1)); }, false},
      {"hand in a leg with a matching plug",
       [](Pool& p) {
         // A leg refuses a plain hand, as the row above shows. The receptacle and plug with the
         // same text lift that refusal.
         Vrenn* leg = Pool::Sub(Mecha(p, 5), VG_MODULE, GS_LEG, 5);
         Att(leg, "SUBCOM_RECEPTACLE <Claw>");
         Vrenn* hand = Loose(p, VG_HOLDER, GS_HAND, 1);
         Att(hand, "SUBCOM_PLUG <Claw>");
         return IsLegalSubCom(leg, hand);
       }, true},
      {"hand with another plug",
       [](Pool& p) {
         // A receptacle and a plug are both present, but Claw and Grip differ, so the leg's
         // ordinary refusal of hands stands.
         Vrenn* leg = Pool::Sub(Mecha(p, 5), VG_MODULE, GS_LEG, 5);
         Att(leg, "SUBCOM_RECEPTACLE <Claw>");
         Vrenn* hand = Loose(p, VG_HOLDER, GS_HAND, 1);
         Att(hand, "SUBCOM_PLUG <Grip>");
         return IsLegalSubCom(leg, hand);
       }, false},
      {"mount in a leg",
       [](Pool& p) { Vrenn* leg = Pool::Sub(Mecha(p, 5), VG_MODULE, GS_LEG, 5); return IsLegalSubCom(leg, Loose(p, VG_HOLDER, GS_MOUNT, 1)); }, true},
      {"hand in an arm",
       [](Pool& p) { Vrenn* arm = Pool::Sub(Mecha(p, 5), VG_MODULE, GS_ARM, 5); return IsLegalSubCom(arm, Loose(p, VG_HOLDER, GS_HAND, 1)); }, true},
      {"hand in a body",
       [](Pool& p) { Vrenn* body = Pool::Sub(Mecha(p, 5), VG_MODULE, GS_BODY, 5); return IsLegalSubCom(body, Loose(p, VG_HOLDER, GS_HAND, 1)); }, false},
      // Support systems in modules.
      {"gyroscope in an arm",
       [](Pool& p) { Vrenn* arm = Pool::Sub(Mecha(p, 5), VG_MODULE, GS_ARM, 5); return IsLegalSubCom(arm, Loose(p, VG_SUPPORT, GS_GYRO, 1)); }, false},
      {"engine in an arm",
       [](Pool& p) { Vrenn* arm = Pool::Sub(Mecha(p, 5), VG_MODULE, GS_ARM, 5); return IsLegalSubCom(arm, Loose(p, VG_SUPPORT, GS_ENGINE, 5)); }, false},
      {"engine in an arm of a custom-engine mecha",
       [](Pool& p) {
         // The attribute sits on the mecha and not on the arm being asked about. The arm has to be
         // attached to this mecha for the rule to find it; with a plain mecha the same engine is
         // refused.
         Vrenn* mek = Mecha(p, 5);
         Att(mek, "CUSTOM_ENGINE <yes>");
         Vrenn* arm = Pool::Sub(mek, VG_MODULE, GS_ARM, 5);
         return IsLegalSubCom(arm, Loose(p, VG_SUPPORT, GS_ENGINE, 5));
       }, true},
      {"gyroscope in an arm with free support",
       [](Pool& p) {
         // A global switch, not part of the Pool, so a new Pool does not reset it. It has to be
         // cleared before the lambda returns, or the rows and tests that run afterwards would be
         // judged under the relaxed rule.
         Cheat_MechaCustomize_FreeSupport = true;
         Vrenn* arm = Pool::Sub(Mecha(p, 5), VG_MODULE, GS_ARM, 5);
         // The answer is stored first because the switch must still be on during the call and off
         // again before the return.
         bool it = IsLegalSubCom(arm, Loose(p, VG_SUPPORT, GS_GYRO, 1));
         Cheat_MechaCustomize_FreeSupport = false;
         return it;
       }, true},
      {"engine in an arm with free support",
       [](Pool& p) {
         // No CUSTOM_ENGINE here: the switch alone is enough to let the engine into the arm.
         Cheat_MechaCustomize_FreeSupport = true;
         Vrenn* arm = Pool::Sub(Mecha(p, 5), VG_MODULE, GS_ARM, 5);
         bool it = IsLegalSubCom(arm, Loose(p, VG_SUPPORT, GS_ENGINE, 5));
         Cheat_MechaCustomize_FreeSupport = false;
         return it;
       }, true},
      {"conversion equipment in an arm",
       [](Pool& p) { Vrenn* arm = Pool::Sub(Mecha(p, 5), VG_MODULE, GS_ARM, 5); return IsLegalSubCom(arm, Loose(p, VG_SUPPORT, GS_CONVEQP, 1)); }, true},
      {"gyroscope in a body",
       [](Pool& p) { Vrenn* body = Pool::Sub(Mecha(p, 5), VG_MODULE, GS_BODY, 5); return IsLegalSubCom(body, Loose(p, VG_SUPPORT, GS_GYRO, 1)); }, true},
      {"sensor in a head",
       [](Pool& p) { Vrenn* head = Pool::Sub(Mecha(p, 5), VG_MODULE, GS_HEAD, 5); return IsLegalSubCom(head, Loose(p, VG_SENSOR, 1, 3, 0)); }, true},
      {"shield built into a module",
       [](Pool& p) { Vrenn* arm = Pool::Sub(Mecha(p, 5), VG_MODULE, GS_ARM, 5); return IsLegalSubCom(arm, Loose(p, VG_SHIELD, 0, 3)); }, false},
      // Other kinds' sub-components.
      {"pilot of the seated scale",
       [](Pool& p) { Vrenn* c = Loose(p, VG_COCKPIT, 0, 0); c->Stat[2] = 0; return IsLegalSubCom(c, p.Top(VG_CHARACTER)); }, true},
      {"pilot of another scale",
       [](Pool& p) { Vrenn* c = Loose(p, VG_COCKPIT, 0, 0); c->Stat[2] = 1; return IsLegalSubCom(c, p.Top(VG_CHARACTER)); }, false},
      {"weapon in a physical shield",
       [](Pool& p) { return IsLegalSubCom(Loose(p, VG_SHIELD, GS_PHYSICALSHIELD, 3), Loose(p, VG_WEAPON, 0, 3)); }, true},
      {"weapon in a beam shield",
       [](Pool& p) { return IsLegalSubCom(Loose(p, VG_SHIELD, GS_ENERGYSHIELD, 3), Loose(p, VG_WEAPON, 0, 3)); }, false},
      {"movement system in armour",
       [](Pool& p) { return IsLegalSubCom(Loose(p, VG_EXARMOR, GS_LEG, 3), Loose(p, VG_MOVESYS, 1, 3)); }, true},
      {"weapon in an add-on", [](Pool& p) { return IsLegalSubCom(Loose(p, VG_WEAPONADDON, 0, 0), Loose(p, VG_WEAPON, 0, 3)); }, true},
      {"anything in a prop", [](Pool& p) { return IsLegalSubCom(Loose(p, VG_PROP, 0, 9), Loose(p, VG_SWAG, 0, 1)); }, true},
      {"anything in a scene", [](Pool& p) { return IsLegalSubCom(p.Top(VG_SCENE), Loose(p, VG_MECHA, 0, 5, 9)); }, true},
      {"nothing in a sensor", [](Pool& p) { return IsLegalSubCom(Loose(p, VG_SENSOR, 1, 3), Loose(p, VG_SWAG, 0, 1)); }, false},
      {"a marked part is never legal",
       [](Pool& p) { Vrenn* arm = Loose(p, VG_MODULE, GS_ARM, 5); arm->G = VG_DISPOSEVRENN; return IsLegalSubCom(Mecha(p, 5), arm); }, false},
      {"ammunition that fits",
       [](Pool& p) {
         // Ten rounds against a magazine of ten: the limit includes the full magazine. The next
         // row has eleven and is refused.
         Vrenn* gun = Weapon(p, GS_BALLISTIC, 5);
         gun->Stat[STAT_MAGAZINE] = 10;
         Vrenn* clip = p.Top(VG_AMMO, GS_BALLISTIC, 5, 0);
         clip->Stat[STAT_AMMOPRESENT] = 10;
         return IsLegalSubCom(gun, clip);
       }, true},
      {"ammunition too large for the magazine",
       [](Pool& p) {
         Vrenn* gun = Weapon(p, GS_BALLISTIC, 5);
         gun->Stat[STAT_MAGAZINE] = 10;
         Vrenn* clip = p.Top(VG_AMMO, GS_BALLISTIC, 5, 0);
         clip->Stat[STAT_AMMOPRESENT] = 11;
         return IsLegalSubCom(gun, clip);
       }, false},
      {"ammunition for a beam gun",
       [](Pool& p) {
         // Subtype and class agree on both sides and there is a single round, so the refusal does
         // not come from a mismatch of type or size.
         Vrenn* gun = Weapon(p, GS_BEAMGUN, 5);
         Vrenn* clip = p.Top(VG_AMMO, GS_BEAMGUN, 5, 0);
         clip->Stat[STAT_AMMOPRESENT] = 1;
         return IsLegalSubCom(gun, clip);
       }, false},
      // Inventories.
      {"scale-2 weapon in a scale-0 hand",
       [](Pool& p) { return IsLegalSlot(p.Top(VG_HOLDER, GS_HAND, 1, 0), Weapon(p, GS_BALLISTIC, 5, 2)); }, false},
      {"scale-0 pistol in a scale-2 mecha's inventory",
       [](Pool& p) { return IsLegalSlot(Mecha(p, 5), Weapon(p, GS_BALLISTIC, 5, 0)); }, true},
      {"mecha in a pilot's inventory",
       [](Pool& p) { return IsLegalSlot(p.Top(VG_CHARACTER), Mecha(p, 5)); }, false},
      {"movement system on a hand",
       [](Pool& p) { return IsLegalSlot(p.Top(VG_HOLDER, GS_HAND, 1, 0), p.Top(VG_MOVESYS, 1, 1, 0)); }, false},
      {"movement system on a mount",
       [](Pool& p) { return IsLegalSlot(p.Top(VG_HOLDER, GS_MOUNT, 1, 0), p.Top(VG_MOVESYS, 1, 1, 0)); }, true},
      {"meta-terrain carried by a master",
       [](Pool& p) { return IsLegalSlot(p.Top(VG_PROP, 0, 9, 5), p.Top(VG_METATERRAIN, 1, 1, 0)); }, false},
      {"meta-terrain carries something smaller",
       [](Pool& p) { return IsLegalSlot(p.Top(VG_METATERRAIN, 1, 1, 2), Weapon(p, 0, 3, 0)); }, true},
      {"meta-terrain carries something larger",
       [](Pool& p) { return IsLegalSlot(p.Top(VG_METATERRAIN, 1, 1, 0), Weapon(p, 0, 3, 2)); }, false},
      {"cyberware in a hand",
       [](Pool& p) { Vrenn* w = Weapon(p, 0, 3); Att(w, "TYPE <cyber>"); return IsLegalSlot(p.Top(VG_HOLDER, GS_HAND, 1, 0), w); }, false},
      {"shield on an arm",
       [](Pool& p) { return IsLegalSlot(Pool::Sub(Mecha(p, 5), VG_MODULE, GS_ARM, 5), Loose(p, VG_SHIELD, 0, 3)); }, true},
      {"shield on a leg",
       [](Pool& p) { return IsLegalSlot(Pool::Sub(Mecha(p, 5), VG_MODULE, GS_LEG, 5), Loose(p, VG_SHIELD, 0, 3)); }, false},
      {"shield on a conversion module by plug",
       [](Pool& p) {
         // Shields on modules use their own pair of attributes, separate from SUBCOM_RECEPTACLE
         // and SUBCOM_PLUG. Without the pair, the following row shows a conversion module refusing
         // the shield.
         Vrenn* conv = Pool::Sub(Mecha(p, 5), VG_MODULE, GS_CONVERSION, 5);
         Att(conv, "SHIELD_RECEPTACLE <Rail>");
         Vrenn* shield = Loose(p, VG_SHIELD, 0, 3);
         Att(shield, "SHIELD_PLUG <Rail>");
         return IsLegalSlot(conv, shield);
       }, true},
      {"shield on a conversion module without plugs",
       [](Pool& p) { return IsLegalSlot(Pool::Sub(Mecha(p, 5), VG_MODULE, GS_CONVERSION, 5), Loose(p, VG_SHIELD, 0, 3)); }, false},
      {"leg armour on a leg",
       [](Pool& p) { return IsLegalSlot(Pool::Sub(Mecha(p, 5), VG_MODULE, GS_LEG, 5), Loose(p, VG_EXARMOR, GS_LEG, 3)); }, true},
      {"arm armour on a leg",
       [](Pool& p) { return IsLegalSlot(Pool::Sub(Mecha(p, 5), VG_MODULE, GS_LEG, 5), Loose(p, VG_EXARMOR, GS_ARM, 3)); }, false},
      {"armour that does not fit the form",
       [](Pool& p) {
         // Leg armour of this scale is legal on a leg, so it is FITS that refuses here: the mecha
         // is a battroid by default and the armour names another form.
         Vrenn* armour = Loose(p, VG_EXARMOR, GS_LEG, 3);
         Att(armour, "FITS <Zoanoid>");
         return IsLegalSlot(Pool::Sub(Mecha(p, 5), VG_MODULE, GS_LEG, 5), armour);
       }, false},
      {"armour that fits the form",
       [](Pool& p) {
         // The mecha is now built in the named form. FITS is written in lower case here, and the
         // match does not depend on case.
         Vrenn* armour = Loose(p, VG_EXARMOR, GS_LEG, 3);
         Att(armour, "FITS <zoanoid>");
         return IsLegalSlot(Pool::Sub(Mecha(p, 5, GS_ZOANOID), VG_MODULE, GS_LEG, 5), armour);
       }, true},
      {"armour on a module of another scale",
       [](Pool& p) { return IsLegalSlot(Pool::Sub(Mecha(p, 5), VG_MODULE, GS_LEG, 5), Loose(p, VG_EXARMOR, GS_LEG, 3, 0)); }, false},
      // Add-ons on held and installed guns.
      {"gun add-on on a gun in a hand",
       [](Pool& p) {
         // The gun has to be in the hand's inventory. The next row builds the same kind of gun
         // into an arm with Sub instead, and the same add-on is refused.
         Vrenn* hand = p.Top(VG_HOLDER, GS_HAND, 1, 0);
         Vrenn* gun = Pool::Inv(hand, VG_WEAPON, GS_BALLISTIC, 5);
         return IsLegalSlot(gun, p.Top(VG_WEAPONADDON, GS_GUN_AO, 1, 0));
       }, true},
      {"gun add-on on a gun built into an arm",
       [](Pool& p) {
         Vrenn* arm = p.Top(VG_MODULE, GS_ARM, 3, 0);
         Vrenn* gun = Pool::Sub(arm, VG_WEAPON, GS_BALLISTIC, 5);
         return IsLegalSlot(gun, p.Top(VG_WEAPONADDON, GS_GUN_AO, 1, 0));
       }, false},
      {"gun add-on on a sword",
       [](Pool& p) {
         // Held in the same way as the gun that passed; its melee subtype is what the gun add-on
         // rejects.
         Vrenn* gun = Pool::Inv(p.Top(VG_HOLDER, GS_HAND, 1, 0), VG_WEAPON, GS_MELEE, 5);
         return IsLegalSlot(gun, p.Top(VG_WEAPONADDON, GS_GUN_AO, 1, 0));
       }, false},
      {"melee add-on on an energy blade",
       [](Pool& p) {
         Vrenn* gun = Pool::Inv(p.Top(VG_HOLDER, GS_HAND, 1, 0), VG_WEAPON, GS_EMELEE, 5);
         return IsLegalSlot(gun, p.Top(VG_WEAPONADDON, GS_MELEE_AO, 1, 0));
       }, true},
      {"heavy add-on on a launcher",
       [](Pool& p) {
         Vrenn* gun = Pool::Inv(p.Top(VG_HOLDER, GS_MOUNT, 1, 0), VG_WEAPON, GS_MISSILE, 5);
         return IsLegalSlot(gun, p.Top(VG_WEAPONADDON, GS_HEAVY_AO, 1, 0));
       }, true},
      {"general add-on of another scale",
       [](Pool& p) {
         // The holder is scale 0 and the add-on scale 1.
         Vrenn* gun = Pool::Inv(p.Top(VG_HOLDER, GS_MOUNT, 1, 0), VG_WEAPON, GS_MISSILE, 5);
         return IsLegalSlot(gun, p.Top(VG_WEAPONADDON, GS_GENERAL_AO, 1, 1));
       }, false},
  };
  for (const LegalCase& c : cases) {
    // Made inside the loop so that no row finds parts left by the one before. EXPECT_EQ lets the
    // table run on after a failure.
    Pool pool;
    EXPECT_EQ(c.test(pool), c.want) << c.what;
  }
}

// Separates the two questions: IsLegalSubCom asks whether the kind of part may go there at all,
// MultiplicityCheck whether it clashes with what is already installed. CanBeInstalled needs both
// to pass.
TEST_F(Legality, OneCyberwarePerBodySlot) {
  Pool p;
  Vrenn* pc = p.Top(VG_CHARACTER);
  // The only modifier attached to the character. The other two are loose and are compared against
  // it.
  Vrenn* eye = Pool::Sub(pc, VG_MODIFIER, GS_STATMODIFIER);
  Att(eye, "TYPE <CHARA CYBER>");
  Att(eye, "CYBERSLOT <Eye>");
  Vrenn* second = p.Top(VG_MODIFIER, GS_STATMODIFIER);
  Att(second, "TYPE <CHARA CYBER>");
  // Spelled in capitals on purpose: Eye and EYE must count as the same slot.
  Att(second, "CYBERSLOT <EYE>");
  Vrenn* arm = p.Top(VG_MODIFIER, GS_STATMODIFIER);
  Att(arm, "TYPE <CHARA CYBER>");
  Att(arm, "CYBERSLOT <Arm>");
  EXPECT_TRUE(MultiplicityCheck(pc, eye));  // does not collide with itself
  EXPECT_FALSE(MultiplicityCheck(pc, second));
  EXPECT_TRUE(MultiplicityCheck(pc, arm));
  // Still legal by kind although the slot is taken, so code that adds a part has to ask
  // CanBeInstalled.
  EXPECT_TRUE(IsLegalSubCom(pc, second));
  EXPECT_FALSE(CanBeInstalled(pc, second));
  EXPECT_TRUE(CanBeInstalled(pc, arm));
}

TEST_F(Legality, InstanceLimits) {
  Pool p;
  Vrenn* mek = p.Top(VG_MECHA, GS_BATTROID, 5, 2);
  Vrenn* body = Pool::Sub(mek, VG_MODULE, GS_BODY, 5);
  Vrenn* arm = Pool::Sub(mek, VG_MODULE, GS_ARM, 5);
  // The limit depends on the container and on both kind and subtype. The zeros below mean no fixed
  // limit, not a ban: PlugsAndFormsInTheFullTest puts a weapon into an arm.
  EXPECT_EQ(MaximumInstancesAllowed(body, VG_HOLDER, GS_MOUNT), 2);
  EXPECT_EQ(MaximumInstancesAllowed(arm, VG_HOLDER, GS_HAND), 1);
  EXPECT_EQ(MaximumInstancesAllowed(arm, VG_WEAPON, GS_BALLISTIC), 0);
  EXPECT_EQ(MaximumInstancesAllowed(mek, VG_MODULE, GS_BODY), 1);
  EXPECT_EQ(MaximumInstancesAllowed(mek, VG_MODULE, GS_ARM), 0);

  // One mount of the two allowed, so another still fits. The second Sub below reaches the limit
  // and the same loose part is then refused.
  Pool::Sub(body, VG_HOLDER, GS_MOUNT, 1);
  Vrenn* another = p.Top(VG_HOLDER, GS_MOUNT, 1, 2);
  EXPECT_TRUE(CanBeInstalled(body, another));
  Pool::Sub(body, VG_HOLDER, GS_MOUNT, 1);
  EXPECT_FALSE(CanBeInstalled(body, another));

  // One of each movement system and support subtype.
  Pool::Sub(body, VG_MOVESYS, GS_WHEELS, 1);
  // Movement systems are counted by subtype: the wheels block more wheels but not tracks.
  EXPECT_FALSE(CanBeInstalled(body, p.Top(VG_MOVESYS, GS_WHEELS, 1, 2)));
  EXPECT_TRUE(CanBeInstalled(body, p.Top(VG_MOVESYS, GS_TRACKS, 1, 2)));
  Pool::Sub(body, VG_SUPPORT, GS_GYRO, 1);
  EXPECT_TRUE(CanBeInstalled(body, p.Top(VG_SUPPORT, GS_ENGINE, 5, 2)));

  // A second body is refused; so is a module the form does not allow.
  EXPECT_FALSE(CanBeInstalled(mek, p.Top(VG_MODULE, GS_BODY, 5, 2)));
  // An arm of this size passes IsLegalSubCom, which does not look at the form. CanBeInstalled
  // does, and refuses arms on a groundhugger while taking a turret.
  Vrenn* tank = p.Top(VG_MECHA, GS_GROUNDHUGGER, 5, 2);
  EXPECT_TRUE(IsLegalSubCom(tank, p.Top(VG_MODULE, GS_ARM, 5, 2)));
  EXPECT_FALSE(CanBeInstalled(tank, p.Top(VG_MODULE, GS_ARM, 5, 2)));
  EXPECT_TRUE(CanBeInstalled(tank, p.Top(VG_MODULE, GS_TURRET, 5, 2)));
}

TEST_F(Legality, PlugsAndFormsInTheFullTest) {
  Pool p;
  Vrenn* mek = p.Top(VG_MECHA, GS_BATTROID, 5, 2);
  Vrenn* arm = Pool::Sub(mek, VG_MODULE, GS_ARM, 5);
  // Here a receptacle restricts. The arm would take the gun by kind, but the full test now also
  // wants a matching plug, which IsLegalModuleSub ignores.
  Att(arm, "SUBCOM_RECEPTACLE <Socket>");
  Vrenn* gun = p.Top(VG_WEAPON, GS_BEAMGUN, 5, 2);
  EXPECT_TRUE(IsLegalModuleSub(arm, gun));
  EXPECT_FALSE(CanBeInstalled(arm, gun));
  Att(gun, "SUBCOM_PLUG <Socket>");
  EXPECT_TRUE(CanBeInstalled(arm, gun));

  // A part marked for another form of a transformable mecha.
  Att(mek, "TRANSFORM_CURRENT <1>");
  // The gun's form is compared with the mecha's current one, found above the arm, which carries no
  // mark itself. Form 2 against 1 is refused; setting the attribute again replaces the 2 and the
  // gun fits.
  Att(gun, "TRANSFORM_CURRENT <2>");
  EXPECT_FALSE(CanBeInstalled(arm, gun));
  Att(gun, "TRANSFORM_CURRENT <1>");
  EXPECT_TRUE(CanBeInstalled(arm, gun));
}

// Pool attaches parts without asking the rules, which is how the illegal contents get in. The two
// repair calls then have to cut the lists down to what is allowed.
TEST_F(Legality, RepairOfIllegalContents) {
  Pool p;
  Vrenn* mek = p.Top(VG_MECHA, GS_BATTROID, 5, 2);
  Vrenn* arm = Pool::Sub(mek, VG_MODULE, GS_ARM, 5);
  // Gone from the arm's list after CheckVrennInv, so it must not be read from then on.
  Vrenn* first = Pool::Inv(arm, VG_SHIELD, 0, 2);
  Vrenn* second = Pool::Inv(arm, VG_SHIELD, 0, 3);
  Pool::Inv(arm, VG_SWAG);  // never legal on a module
  (void)first;
  // Of two shields and a swag one shield stays, the class 3 one that was added later.
  CheckVrennInv(arm);
  ASSERT_NE(arm->InvCom, nullptr);
  EXPECT_EQ(arm->InvCom, second);
  EXPECT_EQ(arm->InvCom->Next, nullptr);

  Vrenn* body = Pool::Sub(mek, VG_MODULE, GS_BODY, 5);
  Vrenn* engine1 = Pool::Sub(body, VG_SUPPORT, GS_ENGINE, 5);
  Pool::Sub(body, VG_SUPPORT, GS_ENGINE, 5);
  Pool::Sub(body, VG_SHIELD, 0, 3);  // never a sub-component of a body
  Vrenn* gyro = Pool::Sub(body, VG_SUPPORT, GS_GYRO, 1);
  // The list goes in as engine, engine, shield, gyroscope and comes out as engine, gyroscope.
  // Between equal engines the earlier one stays, and the survivors keep their order.
  CheckVrennSubs(body);
  ASSERT_NE(body->SubCom, nullptr);
  EXPECT_EQ(body->SubCom, engine1);
  EXPECT_EQ(body->SubCom->Next, gyro);
  EXPECT_EQ(gyro->Next, nullptr);

  // A master keeps as many things of one kind as it likes.
  Pool::Inv(mek, VG_SWAG);
  Pool::Inv(mek, VG_SWAG);
  CheckVrennInv(mek);
  EXPECT_EQ(NumSiblingVrenns(mek->InvCom), 2);
}

TEST_F(Legality, EquipSwapsOutTheOldItem) {
  Pool p;
  Vrenn* hand = p.Top(VG_HOLDER, GS_HAND, 1, 0);
  Vrenn* old_gun = Pool::Inv(hand, VG_WEAPON, GS_BALLISTIC, 4);
  // Made outside the Pool because EquipVrenn takes a part that belongs to no tree and links it
  // under the hand itself.
  Vrenn* new_gun = NewVrenn(nullptr);
  new_gun->G = VG_WEAPON;
  new_gun->S = GS_BEAMGUN;
  new_gun->V = 6;
  // Returns the item that was displaced, unlinked from the hand, and the caller then owns it.
  // Hence the DisposeVrenn below for the old gun but not for the new one.
  Vrenn* out = EquipVrenn(hand, new_gun);
  EXPECT_EQ(out, old_gun);
  EXPECT_EQ(old_gun->Parent, nullptr);
  EXPECT_EQ(old_gun->Next, nullptr);
  EXPECT_EQ(hand->InvCom, new_gun);
  EXPECT_EQ(new_gun->Parent, hand);
  DisposeVrenn(out);

  // Not legal there: handed back untouched.
  Vrenn* big = NewVrenn(nullptr);
  big->G = VG_WEAPON;
  // Scale 2 against a hand of scale 0. Getting the same pointer back is how a caller learns that
  // nothing was equipped; it still owns the item.
  big->Scale = 2;
  EXPECT_EQ(EquipVrenn(hand, big), big);
  EXPECT_EQ(big->Parent, nullptr);
  DisposeVrenn(big);

  // With no holder the result is null and not the item, unlike an ordinary refusal.
  EXPECT_EQ(EquipVrenn(nullptr, hand), nullptr);
}

// The CheckAlongPath calls search the vrenn and everything below it, through built-in and carried
// parts alike: mecha, arm, hand, gun. The three permissions are independent, so a mark for one
// leaves the others unaffected.
TEST_F(Legality, TradePermissionsAlongThePath) {
  Pool p;
  Vrenn* mek = p.Top(VG_MECHA, 0, 5, 2);
  Vrenn* arm = Pool::Sub(mek, VG_MODULE, GS_ARM, 5);
  Vrenn* hand = Pool::Sub(arm, VG_HOLDER, GS_HAND, 1);
  Vrenn* gun = Pool::Inv(hand, VG_WEAPON, GS_BALLISTIC, 5);
  EXPECT_FALSE(CheckAlongPath_DisallowSelling(mek));
  Att(gun, "DisallowSelling <plot item>");
  EXPECT_TRUE(CheckAlongPath_DisallowSelling(mek));
  // Without the walk only the mecha's own attributes count, and the mark is on the gun.
  EXPECT_FALSE(DisallowSelling(mek));
  EXPECT_FALSE(CheckAlongPath_DisallowDropping(mek));
  Att(arm, "DisallowDropping <1>");
  EXPECT_TRUE(CheckAlongPath_DisallowDropping(mek));
  EXPECT_FALSE(CheckAlongPath_DisallowTransfering(mek));
  gun->G = VG_DISPOSEVRENN;  // marked vrenns still count
  EXPECT_TRUE(CheckAlongPath_DisallowSelling(mek));
}

TEST_F(Legality, WorkingModules) {
  Pool p;
  Vrenn* pc = p.Top(VG_CHARACTER);
  Vrenn* arm = Pool::Sub(pc, VG_MODULE, GS_ARM, 2);
  Vrenn* hand = Pool::Sub(arm, VG_HOLDER, GS_HAND, 1);
  Vrenn* gun = Pool::Inv(hand, VG_WEAPON, GS_BALLISTIC, 3);
  EXPECT_EQ(FindMaster(gun), pc);
  EXPECT_EQ(FindModule(gun), arm);
  EXPECT_TRUE(InGoodModule(gun));
  EXPECT_EQ(WeaponArc(gun), ARC_F180);

  // An arm that is carried, not built in. Its hand has a module and a master above it but still
  // does not count as working.
  Vrenn* spare = Pool::Inv(pc, VG_MODULE, GS_ARM, 2);
  Vrenn* spare_hand = Pool::Sub(spare, VG_HOLDER, GS_HAND, 1);
  EXPECT_FALSE(InGoodModule(spare_hand));

  Vrenn* tank = p.Top(VG_MECHA, GS_GROUNDHUGGER, 5, 2);
  // Pool attaches an arm that the groundhugger form does not allow, so a weapon inside it is not
  // in a good module.
  Vrenn* tank_arm = Pool::Sub(tank, VG_MODULE, GS_ARM, 5);
  EXPECT_FALSE(InGoodModule(Pool::Sub(tank_arm, VG_WEAPON, 2, 5)));
  Vrenn* turret = Pool::Sub(tank, VG_MODULE, GS_TURRET, 5);
  Vrenn* cannon = Pool::Sub(turret, VG_WEAPON, 2, 5);
  EXPECT_TRUE(InGoodModule(cannon));
  EXPECT_EQ(WeaponArc(cannon), ARC_360);
  Vrenn* body = Pool::Sub(tank, VG_MODULE, GS_BODY, 5);
  EXPECT_EQ(WeaponArc(Pool::Sub(body, VG_WEAPON, 2, 5)), ARC_F90);
  // WeaponArc also accepts a module itself. The arc follows the module's type even where the form
  // makes that module useless.
  EXPECT_EQ(WeaponArc(tank_arm), ARC_F180);
  EXPECT_EQ(WeaponArc(Pool::Sub(tank, VG_MODULE, GS_TAIL, 5)), ARC_360);
  // With no module above it a weapon falls back to the narrow front arc, and it is not in a good
  // module either.
  EXPECT_EQ(WeaponArc(p.Top(VG_WEAPON, 2, 5)), ARC_F90);
  EXPECT_FALSE(InGoodModule(p.Top(VG_WEAPON, 2, 5)));
}

}  // namespace
