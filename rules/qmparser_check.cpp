// Checks of finished designs: whether a mecha is a complete machine.
#include <string>
#include <vector>

#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"
#include "core/model/qmmovers.h"
#include "core/model/qmsupport.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/qmparser.h"

namespace {

// Totals gathered by one MechaDesignFaults call. Walk adds to it by reference through the whole
// tree, so the inventory pass and the installed pass share the same counters. The sums use V, the
// part's size, while the plain counts add one per part.
struct Tally {
  int engines_in_body = 0;
  int engines = 0;
  int gyros_in_body = 0;
  int weapons = 0;
  int armour = 0;
  int leg_modules = 0, leg_points = 0;
  int arm_points = 0;
  int roll_points = 0, skim_points = 0, fly_points = 0, wing_points = 0;
  std::vector<std::string> faults;
};

// Quotes the name and adds the kind, so two parts with the same name can still be told apart in a
// fault line.
std::string Label(const Vrenn* v) {
  std::string name = VrennName(v);
  return "\"" + name + "\" (" + KindLabel(v) + ")";
}

// Recurses through siblings, then into each part's InvCom and SubCom. The flag inv tells which of
// the two links led to this list and so picks the rule for legality; in_body and in_cockpit are
// inherited by everything below. A part that is not live is skipped together with its whole
// subtree.
void Walk(const Vrenn* parent, const Vrenn* list, bool inv, bool in_body, bool in_cockpit, Tally& t) {
  for (const Vrenn* p = list; p != nullptr; p = p->Next) {
    if (!VrennIsLive(p)) continue;
    bool legal = inv ? IsLegalSlot(parent, p) : (IsLegalSubCom(parent, p) && MultiplicityCheck(parent, p));
    if (!legal) t.faults.push_back(Label(p) + " may not be " + (inv ? "carried by " : "installed in ") + Label(parent));
    bool body = in_body || (p->G == VG_MODULE && p->S == GS_BODY);
    bool cockpit = in_cockpit || p->G == VG_COCKPIT;
    // Parts in a cockpit, and the cockpit itself, are still checked for legality above but add
    // nothing to the totals: a weapon stowed there does not arm the mecha.
    if (!cockpit) {
      switch (p->G) {
        case VG_SUPPORT:
          if (p->S == GS_ENGINE) {
            ++t.engines;
            if (body) ++t.engines_in_body;
          }
          if (p->S == GS_GYRO && body) ++t.gyros_in_body;
          break;
        case VG_WEAPON: ++t.weapons; break;
        case VG_EXARMOR: ++t.armour; break;
        case VG_MODULE:
          if (p->Stat[1] > 0) ++t.armour;
          if (p->S == GS_LEG && !inv) {
            ++t.leg_modules;
            t.leg_points += p->V;
          }
          if (p->S == GS_ARM && !inv) t.arm_points += p->V;
          if (p->S == GS_WING && !inv) t.wing_points += p->V;
          break;
        case VG_MOVESYS:
          if (p->S == GS_WHEELS || p->S == GS_TRACKS) t.roll_points += p->V;
          // Subtype 5 adds its points to both skimming and flying.
          if (p->S == GS_HOVERJETS || p->S == 5) t.skim_points += p->V;
          if (p->S == GS_FLIGHTJETS || p->S == 5) t.fly_points += p->V;
          break;
        default: break;
      }
    }
    Walk(p, p->InvCom, true, body, cockpit, t);
    Walk(p, p->SubCom, false, body, cockpit, t);
  }
}

// The move modes each form may use: walk, roll, skim, fly.
constexpr bool kFormModes[NUMFORM][4] = {
    {true, true, true, true},   {true, false, false, true}, {false, true, true, false},
    {true, false, false, true}, {false, false, false, true}, {true, false, false, true},
    {true, false, true, true},  {false, false, true, true}, {false, true, false, false},
};

}  // namespace

// Checks the direct parts first, then counts cockpits, then lets Walk fill the tally, and judges
// the totals last. Faults accumulate in that order, except that something other than a live mecha
// returns at once with a single fault.
std::vector<std::string> MechaDesignFaults(const Vrenn* mek) {
  if (!VrennIsLive(mek) || mek->G != VG_MECHA) return {"not a mecha"};
  Tally t;
  int bodies = 0, cockpits = 0;
  for (const Vrenn* p = mek->SubCom; p != nullptr; p = p->Next) {
    if (!VrennIsLive(p)) continue;
    if (p->G == VG_MODULE) {
      if (p->S == GS_BODY) {
        ++bodies;
        if (p->V != mek->V) t.faults.push_back("its body is not of the mecha's size");
      }
      if (!FORMXMODULE(mek->S, p->S))
        t.faults.push_back("a " + std::string(FORMNAME(mek->S)) + " may not carry " + Label(p));
    }
  }
  // Cockpits are counted at any depth, but only along SubCom links, so one carried in an inventory
  // does not count. Null lists may be pushed; the inner loop simply ends on them.
  std::vector<const Vrenn*> stack = {mek->SubCom};
  while (!stack.empty()) {
    const Vrenn* list = stack.back();
    stack.pop_back();
    for (const Vrenn* p = list; p != nullptr; p = p->Next) {
      if (!VrennIsLive(p)) continue;
      if (p->G == VG_COCKPIT) ++cockpits;
      stack.push_back(p->SubCom);
    }
  }
  if (bodies != 1) t.faults.push_back("it has " + std::to_string(bodies) + " body modules");
  if (cockpits != 1) t.faults.push_back("it has " + std::to_string(cockpits) + " cockpits");
  Walk(mek, mek->InvCom, true, false, false, t);
  Walk(mek, mek->SubCom, false, false, false, t);
  bool custom = !VrennSAttValue(mek, SATT_CUSTOM_ENGINE).empty();
  // With a custom engine attribute, an engine anywhere outside a cockpit will do; without it, the
  // engine must lie within a body module.
  if (custom ? t.engines == 0 : t.engines_in_body == 0) t.faults.push_back("it has no engine");
  if (t.gyros_in_body == 0) t.faults.push_back("it has no gyroscope in its body");
  if (t.weapons == 0) t.faults.push_back("it has no weapon");
  if (t.armour == 0) t.faults.push_back("it has no armour");
  // A form outside the table falls back to 0, which keeps the kFormModes index in range.
  int form = mek->S >= 0 && mek->S < NUMFORM ? mek->S : 0;
  // Leg points needed are twice the size less two, but at least 2. Size 5 needs 8: two legs of
  // size 4 pass, a 4 and a 3 do not. Size 1 needs 2.
  int needed = mek->V * 2 - 2 > 2 ? mek->V * 2 - 2 : 2;
  // Arms add points for a zoanoid, yet two leg modules are still required to walk.
  int legs = t.leg_points + (form == GS_ZOANOID ? t.arm_points : 0);
  bool walk = kFormModes[form][0] && t.leg_modules >= 2 && legs >= needed;
  bool roll = kFormModes[form][1] && t.roll_points > 0;
  bool skim = kFormModes[form][2] && t.skim_points > 0;
  bool fly = kFormModes[form][3] && (t.fly_points > 0 || (form == GS_ORNITHOID && t.wing_points > 0));
  if (!walk && !roll && !skim && !fly) t.faults.push_back("it has no way to move that its form can use");
  if (VrennMass(mek) <= 0) t.faults.push_back("it has no mass");
  return t.faults;
}

std::string KindLabel(const Vrenn* v) {
  if (v == nullptr) return "nothing";
  // Indexed directly by G, so the order must follow the kind numbers.
  static const char* const kPhysical[] = {"mecha",   "module", "character", "cockpit",     "weapon",
                                          "ammo",    "movesys", "holder",   "sensor",      "support",
                                          "shield",  "exarmor", "swag",     "prop",        "electronics",
                                          "metaterrain", "usable", "repairfuel", "consumable", "modifier",
                                          "weaponaddon"};
  // Indexed by G minus VG_STORY, so the lowest negative kind comes first.
  static const char* const kAbstract[] = {"story", "plot", "mapfeature", "adventure", "faction",
                                          "persona", "team", "scene", "unit", "nothing"};
  std::string kind;
  if (v->G >= 0 && v->G <= VG_WEAPONADDON) kind = kPhysical[v->G];
  else if (v->G >= VG_STORY && v->G < 0) kind = kAbstract[v->G - VG_STORY];
  else kind = "kind" + std::to_string(v->G);
  // Where the model names a subtype (a mecha's form, a module's place, a
  // weapon's or movement system's type), it is shown the same way, by
  // name; other kinds, and subtypes outside their table, by number.
  std::string sub;
  // Mecha and weapon subtypes start at 0, module and movement ones at 1, so a module with S 0 is
  // shown as "module/0".
  if (v->G == VG_MECHA && v->S >= 0 && v->S <= 8) sub = FORMNAME(v->S);
  else if (v->G == VG_MODULE && v->S >= 1 && v->S <= NUMMODULE) sub = CMODULE(v->S).Name;
  else if (v->G == VG_WEAPON && v->S >= 0 && v->S <= 4) sub = DEFAULTWEAPONNAME(v->S);
  else if (v->G == VG_MOVESYS && v->S >= 1 && v->S <= NUMMOVESYS) sub = MOVESYSMAN(v->S).Name;
  else sub = std::to_string(v->S);
  for (char& c : sub)
    if (c == ' ') c = '-';
  return kind + "/" + sub;
}
