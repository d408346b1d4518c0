/*
 * Holds the form table and the rules of the mecha record: starting scale, range repair, and which
 * modules and modifiers it accepts. The mecha's S is its form, and every table read goes through
 * Form, so an unrepaired S still finds a row. The form's name doubles as the description that
 * armour criteria are matched against.
 */
#include "core/model/qmmecha.h"

#include "core/base/startup.h"
#include "core/model/kindmath.h"
#include "core/model/qmmodule.h"

using namespace kinds;

namespace {

struct FormDesc {
  const char* name;
  std::int16_t mv;
  std::int16_t tr;
};

// Rows follow the GS_ form constants, since the form number is the index.
const FormDesc kForms[NUMFORM] = {
    {"Battroid", 1, 1},      {"Zoanoid", 2, -1},  {"GroundHugger", -1, 2},
    {"Arachnoid", 0, 1},     {"AeroFighter", -5, -1}, {"Ornithoid", -1, -2},
    {"Gerwalk", -3, 0},      {"HoverFighter", -3, 0}, {"GroundCar", -1, 1},
};

const FormDesc& Form(int form) { return kForms[(form >= 0 && form < NUMFORM) ? form : 0]; }

}  // namespace

const char* FORMNAME(int form) { return Form(form).name; }
std::int16_t FORMMVBONUS(int form) { return Form(form).mv; }
std::int16_t FORMTRBONUS(int form) { return Form(form).tr; }

void InitMecha(Vrenn* mek) {
  if (!Live(mek)) return;
  mek->Scale = 2;
}

std::string MechaName(const Vrenn* v) {
  if (!Live(v)) return "";
  if (v->G != VG_MECHA) return "Not A Mecha";
  return FORMNAME(v->S);
}

std::string MechaTraitDesc(const Vrenn* mek) {
  if (!Live(mek)) return "";
  return FORMNAME(mek->S);
}

void CheckMechaRange(Vrenn* mek) {
  if (!Live(mek)) return;
  if (mek->S < 0 || mek->S >= NUMFORM) mek->S = GS_BATTROID;
  if (mek->V < 1) mek->V = 1;
  if (mek->V > 10) mek->V = 10;
  for (int i = 1; i <= 8; ++i) SetStat(mek, i, 0);
}

bool IsLegalMechaSubCom(const Vrenn* mek, const Vrenn* equip) {
  if (!Live(mek) || !Live(equip)) return false;
  if (equip->G == VG_MODULE) {
    if (equip->S == GS_BODY) return equip->V == mek->V;
    // Other modules may be one size larger: a mecha of V 5 takes an arm of V 6 but not 7, while
    // its body must be exactly 5.
    return static_cast<int>(equip->V) <= static_cast<int>(mek->V) + 1;
  }
  if (equip->G == VG_MODIFIER) return ContainsNoCase(SAttText(equip, "TYPE"), "MECHA");
  return false;
}

void InitQMMecha() { UnitStartLine("qmmecha.pp"); }
void DoneQMMecha() { UnitDoneLine("qmmecha.pp"); }
