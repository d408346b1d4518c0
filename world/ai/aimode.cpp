// Move mode, form and part separation: how a computer-controlled model
// chooses to move.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/base/rnd.h"
#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/damage.h"
#include "rules/mechacontrol.h"
#include "rules/movement.h"
#include "world/ai/aiplayer.h"

void SelectMoveMode(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  int best = 0;
  int16_t speed = 0;
  for (int mm = 1; mm <= NUMMOVEMODE; ++mm) {
    const int16_t rate = BaseMoveRate(Mek, mm);
    if (rate <= speed || !MoveLegal(Mek, mm, NAV_NORMSPEED, GB->ComTime)) continue;
    // A person who only jumps does not count that as flying on a map of
    // larger things.
    if (GB->Scale > Mek->Scale && mm == MM_FLY && JumpTime(Mek) > 0) continue;
    best = mm;
    speed = rate;
  }
  if (best > 0) SetNAtt(Mek->NA, NAG_ACTION, NAS_MOVEMODE, best);
}

namespace {

// No design has anywhere near this many forms or separation modes; a
// number beyond it in the data is not walked further.
constexpr int32_t MAX_AI_FORMS = 99;

constexpr int16_t kFormVolume[NUMFORM] = {50, 20, 20, 20, 20, 20, 50, 20, 20};

int32_t IntAtt(VrennPtr Mek, const std::string& Key) { return SAttValueToInt(Mek->SA, Key); }

struct Forms {
  int32_t N = 0, C = 0;
};
// The mecha's number of forms and current form, when it can change now.
bool TransformableNow(VrennPtr Mek, Forms& F) {
  F.N = std::min(IntAtt(Mek, SATT_TRANSFORMABLE), MAX_AI_FORMS);
  F.C = IntAtt(Mek, SATT_TRANSFORM_CURRENT);
  return F.N >= 1 && F.C >= 1 && CheckConversionSystem(Mek, false);
}

// The mecha form code of form T, or -1 when the design gives none in 0..8.
int FormCode(VrennPtr Mek, int32_t T) {
  const std::string key = TransformKey(SATT_TRANSFORM_GS, T);
  if (VrennSAttValue(Mek, key).empty()) return -1;
  const int32_t g = IntAtt(Mek, key);
  return (g >= 0 && g < NUMFORM) ? static_cast<int>(g) : -1;
}

// A computer player only takes a change that has a positive time; the form
// it is in always competes.
bool Candidate(VrennPtr Mek, const Forms& F, int32_t T) {
  return T == F.C || IntAtt(Mek, TransformWaitKey(F.C, T)) > 0;
}

void Transform(GameBoardPtr GB, VrennPtr Mek, const Forms& F, int32_t Form) {
  if (Form > 0 && Form != F.C) DoTransformation(GB, Mek, static_cast<int16_t>(Form));
}

// Whether Part and everything in it may be dropped.
bool TreeIsExpendable(VrennPtr Part) {
  if (!PartIsExpendable(Part)) return false;
  for (VrennPtr p = Part->SubCom; p != nullptr; p = p->Next) {
    if (VrennIsLive(p) && !TreeIsExpendable(p)) return false;
  }
  for (VrennPtr p = Part->InvCom; p != nullptr; p = p->Next) {
    if (VrennIsLive(p) && !TreeIsExpendable(p)) return false;
  }
  return true;
}

struct ModeCheck {
  bool marked = false;  // some part carries the mode's key
  bool ok = true;       // every marked section may go
};
void SearchMarked(VrennPtr List, const std::string& Key, ModeCheck& M) {
  for (VrennPtr p = List; p != nullptr && M.ok; p = p->Next) {
    if (!VrennIsLive(p)) continue;
    if (!VrennSAttValue(p, Key).empty()) {
      M.marked = true;
      if (!TreeIsExpendable(p)) M.ok = false;
      continue;
    }
    // A cockpit's seat is never searched, only what is stowed there.
    if (p->G != VG_COCKPIT) SearchMarked(p->SubCom, Key, M);
    SearchMarked(p->InvCom, Key, M);
  }
}

}  // namespace

int16_t FormVolume(int Form) { return (Form >= 0 && Form < NUMFORM) ? kFormVolume[Form] : 0; }

bool PartIsExpendable(VrennPtr Part) {
  if (!VrennIsLive(Part)) return false;
  switch (Part->G) {
    case VG_MODULE:
      return static_cast<int64_t>(VrennCurrentDamage(Part)) * 100 <= static_cast<int64_t>(VrennMaxDamage(Part)) * 90;
    case VG_WEAPON:
    case VG_HOLDER:
    case VG_WEAPONADDON:
      return true;
    case VG_AMMO:
      return NAttValue(Part->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT) >= Part->Stat[STAT_AMMOPRESENT];
    case VG_SHIELD:
    case VG_EXARMOR:
      return static_cast<int64_t>(VrennCurrentArmor(Part)) * 100 <= static_cast<int64_t>(VrennMaxArmor(Part)) * 90;
    case VG_MECHA:
    case VG_CHARACTER:
    case VG_COCKPIT:
    case VG_MOVESYS:
    case VG_SENSOR:
    case VG_SUPPORT:
    case VG_SWAG:
    case VG_PROP:
    case VG_ELECTRONICS:
    case VG_METATERRAIN:
    case VG_USABLE:
    case VG_REPAIRFUEL:
    case VG_CONSUMABLE:
    case VG_MODIFIER:
    case VG_SCENE:
      return false;
    default:
      return true;
  }
}

void SelectFastestFormMode(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  Forms f;
  if (!TransformableNow(Mek, f)) return;
  int16_t best = 0;
  int32_t form = 0;
  for (int32_t t = 1; t <= f.N; ++t) {
    if (!Candidate(Mek, f, t)) continue;
    const int g = FormCode(Mek, t);
    if (g < 0) continue;
    for (int mm = 1; mm <= NUMMOVEMODE; ++mm) {
      const int16_t s = FormSpeedLimit(g, mm);
      if (s > best) {
        best = s;
        form = t;
      } else if (s == best) {
        const int32_t r = Random(2);
        if (r == 1) form = t;
      }
    }
  }
  Transform(GB, Mek, f, form);
}

void SelectHeavyFormMode(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  Forms f;
  if (!TransformableNow(Mek, f)) return;
  int32_t form = 0;
  for (int32_t t = 1; t <= f.N && form == 0; ++t) {
    if (!Candidate(Mek, f, t)) continue;
    const int g = FormCode(Mek, t);
    if (g < 0) continue;
    const int32_t r = Random(100);
    if (r < FormVolume(g)) form = t;
  }
  Transform(GB, Mek, f, form);
}

void SelectPurgePartsMode(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  const int32_t n = std::min(IntAtt(Mek, SATT_SEPARABLE), MAX_AI_FORMS);
  int32_t mode = 0;
  for (int32_t t = 1; t <= n; ++t) {
    if (IntAtt(Mek, TransformKey(SATT_SEPARATE_WAIT, t)) < 0) continue;
    ModeCheck m;
    SearchMarked(Mek->SubCom, TransformKey(SATT_SEPARATE, t), m);
    if (m.marked && m.ok) mode = t;
  }
  if (mode > 0) DoPurgeParts(GB, Mek, static_cast<int16_t>(mode));
}
