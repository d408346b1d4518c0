// TEMPORARY STAND-INS; see standins.h for how they are retired.
#include "rules/standins.h"

#include <algorithm>

#include "core/base/texutil.h"
#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/damage.h"

namespace standin {

namespace {

bool Live(const Vrenn* v) { return v != nullptr && v->G >= -32766; }

int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

}  // namespace

VrennPtr LocatePilot(VrennPtr Mecha) {
  if (!Live(Mecha)) return nullptr;
  VrennPtr m = IsMasterVrenn(Mecha) ? Mecha : FindMaster(Mecha);
  if (!Live(m)) return nullptr;
  if (m->G == VG_CHARACTER) return m;
  VrennPtr c = SeekVrenn(m, VG_COCKPIT, 0, false);
  if (c == nullptr) return nullptr;
  for (VrennPtr p = c->SubCom; p != nullptr; p = p->Next) {
    if (Live(p) && p->G == VG_CHARACTER) return p;
  }
  return nullptr;
}

bool VrennOperational(VrennPtr Mek) {
  if (!Live(Mek)) return false;
  if (Mek->G == VG_MECHA) {
    VrennPtr pilot = LocatePilot(Mek);
    return NotDestroyed(Mek) && pilot != nullptr && NotDestroyed(pilot);
  }
  return NotDestroyed(Mek);
}

bool VrennActive(VrennPtr Mek) {
  return Live(Mek) && IsMasterVrenn(Mek) && Mek->G != VG_PROP && VrennOperational(Mek);
}

int16_t SkillValue(VrennPtr PC, int Skill) {
  VrennPtr pilot = LocatePilot(PC);
  if (pilot == nullptr) return 0;
  return Clamp16(NAttValue(pilot->NA, NAG_SKILL, Clamp16(Skill)));
}

bool HasSkill(VrennPtr PC, int Skill) {
  VrennPtr pilot = LocatePilot(PC);
  return pilot != nullptr && NAttValue(pilot->NA, NAG_SKILL, Clamp16(Skill)) > 0;
}

std::string PilotName(VrennPtr Mek) {
  VrennPtr pilot = LocatePilot(Mek);
  return pilot == nullptr ? std::string() : VrennName(pilot);
}

void AddReputation(VrennPtr PC, int R, int V) {
  VrennPtr pilot = LocatePilot(PC);
  if (pilot == nullptr || R < 1 || R > NUM_PERSONALITY_TRAITS) return;
  int64_t v = static_cast<int64_t>(NAttValue(pilot->NA, NAG_CHARDESCRIPTION, Clamp16(-R))) + V;
  SetNAtt(pilot->NA, NAG_CHARDESCRIPTION, Clamp16(-R), static_cast<int32_t>(std::clamp<int64_t>(v, -100, 100)));
}

void AddStaminaDown(VrennPtr PC, int N) {
  if (!Live(PC)) return;
  AddNAtt(PC->NA, NAG_CONDITION, NAS_STAMINADOWN, N);
}

int16_t MappingRange(VrennPtr Mek, int) { return Live(Mek) ? 10 : 0; }
std::string ExtendedDescription(VrennPtr) { return std::string(); }
std::string WeaponDescription(VrennPtr) { return std::string(); }

}  // namespace standin
