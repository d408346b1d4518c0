#include "world/clock/clock.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/texutil.h"
#include "core/model/chartables.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "world/clock/attackfe.h"

namespace {

constexpr int kDisIndex[NUM_DISFUNCTION] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
constexpr int kDisCost[NUM_DISFUNCTION] = {30, 35, 45, 50, 55, 60, 65, 70, 80, 85, 90, 95};

// The resistance skill status effects are shaken off with.
constexpr int SKILL_RESISTANCE = 36;
// The cyberware skill whose rank keeps an extropian safe.
constexpr int SKILL_CYBERTECH = 24;
// Personality trait 1, the heroic one, which anger wears down.
constexpr int TRAIT_HEROIC = 1;
// Cyber trauma beyond which a disfunction may set in.
constexpr int32_t TRAUMA_DISFUNCTION = 72;

struct TimedTrigger {
  int32_t Period;
  const char* Text;
};
constexpr TimedTrigger kTimedTriggers[] = {
    {AP_5MINUTES, TRIGGER_FIVEMINUTES},
    {AP_HALFHOUR, TRIGGER_HALFHOUR},
    {AP_HOUR, TRIGGER_HOUR},
    {AP_QUARTER, TRIGGER_QUARTER},
};

ClockWatchProc g_watch = nullptr;

int32_t Condition(VrennPtr P, int slot) { return NAttValue(P->NA, NAG_CONDITION, static_cast<int16_t>(slot)); }
void AddCondition(VrennPtr P, int slot, int32_t delta) {
  AddNAtt(P->NA, NAG_CONDITION, static_cast<int16_t>(slot), delta);
}

// The message of the front-end's file with '#' replaced by the name, shown
// in the dialog console.
void ShowNamed(const std::string& key, VrennPtr P) { DialogMsg(ReplaceHash(MsgString(key), VrennName(P))); }

// Points of a pool (stamina or mental) regained in one check: one per full
// block of STAMINA_CHANCE in the maximum, and one more with the chance of
// what is left over; never more than what is missing.
int32_t PoolRegained(int32_t Maximum, int32_t Missing) {
  int32_t S = Maximum;
  int32_t N = 0;
  if (S > STAMINA_CHANCE) {
    N = S / STAMINA_CHANCE;
    S = S % STAMINA_CHANCE;
  }
  int32_t roll = Random(STAMINA_CHANCE);
  if (roll <= S) ++N;
  return std::min(N, Missing);
}

void RegainPool(VrennPtr P, int slot, int32_t Maximum, bool IsPC) {
  int32_t missing = Condition(P, slot);
  if (missing <= 0) return;
  AddCondition(P, slot, -PoolRegained(Maximum, missing));
  if (IsPC) {
    int32_t r = Random(8);
    if (r == 1) AddMoraleDmg(P, 1);
  }
}

// One vrenn of the regeneration walk (its own upkeep, not its parts).
void RegenerateOne(VrennPtr P) {
  const bool IsPC =
      P->G == VG_CHARACTER && NAttValue(P->NA, NAG_LOCATION, NAS_TEAM) == NAV_DEFPLAYERTEAM;
  const int32_t morale = Condition(P, NAS_MORALEDAMAGE);
  const bool CanHeal = !HasStatus(P, NAS_ANEMIA);

  int32_t material = NAttValue(P->NA, NAG_VRENNOPS, NAS_MATERIAL);
  if (material < 0 || material > NUMMATERIAL) material = NAV_METAL;
  if (MaterialRegenerates(material) && NotDestroyed(P) && CanHeal) {
    if (NAttValue(P->NA, NAG_DAMAGE, NAS_STRUCDAMAGE) > 0) {
      int32_t r = Random(200);
      if (r < VrennMaxDamage(P)) {
        AddNAtt(P->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, -1);
        if (IsPC) AddMoraleDmg(P, MORALE_HPREGEN);
      }
    }
    if (NAttValue(P->NA, NAG_DAMAGE, NAS_ARMORDAMAGE) > 0) {
      int32_t r = Random(500);
      if (r < VrennMaxArmor(P)) {
        AddNAtt(P->NA, NAG_DAMAGE, NAS_ARMORDAMAGE, -1);
        if (IsPC) AddMoraleDmg(P, MORALE_HPREGEN);
      }
    }
  }

  if (P->G != VG_CHARACTER) return;
  if (CanHeal) {
    RegainPool(P, NAS_STAMINADOWN, CharStamina(P), IsPC);
    RegainPool(P, NAS_MENTALDOWN, CharMental(P), IsPC);
  }
  if (!IsPC) return;
  AddCondition(P, NAS_HUNGER, 1);
  if (Condition(P, NAS_HUNGER) > HUNGER_PENALTY_STARTS) ShowNamed("REGEN_Hunger", P);
  if (HasStatus(P, NAS_REJECTION)) AddCondition(P, NAS_CYBERTRAUMA, 1);
  if (HasStatus(P, NAS_DEPRESSION)) AddMoraleDmg(P, 1);
  if (HasStatus(P, NAS_ANGER)) {
    int32_t r = Random(50);
    if (r == 1) AddReputation(P, TRAIT_HEROIC, -1);
  }
  // Morale drifts back toward calm, unless this check already moved it.
  int32_t r = Random(2);
  if (r == 1) {
    int32_t now = Condition(P, NAS_MORALEDAMAGE);
    if (now == morale && now != 0) AddCondition(P, NAS_MORALEDAMAGE, now > 0 ? -1 : 1);
  }
  CyberneticsCheck(P);
}

}  // namespace

int DIS_INDEX(int i) { return i >= 1 && i <= NUM_DISFUNCTION ? kDisIndex[i - 1] : 0; }
int DIS_COST(int i) { return i >= 1 && i <= NUM_DISFUNCTION ? kDisCost[i - 1] : 0; }

void SetClockWatch(ClockWatchProc Proc) { g_watch = Proc; }

void AdvanceGameClock(GameBoardPtr GB) {
  if (GB == nullptr) return;
  // The clock never wraps: at its last second it stands still.
  if (GB->ComTime < INT32_MAX) ++GB->ComTime;
  const int32_t t = GB->ComTime;
  for (const TimedTrigger& tt : kTimedTriggers)
    if (t % tt.Period == 0) SetTrigger(GB, tt.Text);
  if (t % 10 == 0) ReduceOverload(GB);
  if (t % AP_10MINUTES == 0) RegenerationCheck(GB->Meks);
  if (t % AP_3MINUTES == 97) StatusEffectCheck(GB);
  if (g_watch != nullptr) g_watch(GB);
}

void QuickTime(GameBoardPtr GB, int32_t Time) {
  for (int32_t i = 0; i < Time; ++i) AdvanceGameClock(GB);
  UpdateCombatDisplay(GB);
}

void ReduceOverload(GameBoardPtr GB) {
  if (GB == nullptr) return;
  for (VrennPtr M = GB->Meks; M != nullptr; M = M->Next) {
    if (M->G != VG_MECHA) continue;
    if (Condition(M, NAS_OVERLOAD) > 0) AddCondition(M, NAS_OVERLOAD, -1);
  }
}

void RegenerationCheck(VrennPtr MList) {
  for (VrennPtr P = MList; P != nullptr;) {
    VrennPtr next = P->Next;
    if (VrennIsLive(P)) {
      RegenerateOne(P);
      RegenerationCheck(P->InvCom);
      RegenerationCheck(P->SubCom);
    }
    P = next;
  }
}

void CyberneticsCheck(VrennPtr PC) {
  if (!VrennIsLive(PC)) return;
  int32_t Trauma = 0;
  int32_t Count = 0;
  for (VrennPtr S = PC->SubCom; S != nullptr; S = S->Next) {
    if (S->G != VG_MODIFIER) continue;
    ++Count;
    if (S->V > 0) Trauma += S->V + 9;
  }
  if (Trauma <= 0) return;
  Trauma = Trauma / 5 + 3;
  if (HasTalent(PC, NAS_EXTROPIAN)) {
    const int32_t K = NAttValue(PC->NA, NAG_SKILL, SKILL_CYBERTECH);
    if (Count * 3 < K) return;
    Trauma -= K;
  }
  if (RollStep(SkillValue(PC, SKILL_CYBERTECH)) >= Trauma) return;
  bool strain = false;
  if (HasTalent(PC, NAS_CYBERPSYCHO)) {
    int32_t r = Random(10);
    strain = CurrentMental(PC) > r + 1;
  }
  if (strain) {
    AddCondition(PC, NAS_MENTALDOWN, 1);
    AddMoraleDmg(PC, 2);
  } else {
    AddCondition(PC, NAS_CYBERTRAUMA, 1);
  }
  const int32_t trauma = Condition(PC, NAS_CYBERTRAUMA);
  if (trauma <= TRAUMA_DISFUNCTION) return;
  const int D = static_cast<int>(Random(NUM_DISFUNCTION)) + 1;
  if (HasStatus(PC, DIS_INDEX(D))) return;
  int32_t r = Random(trauma);
  if (DIS_COST(D) >= r) return;
  SetNAtt(PC->NA, NAG_STATUSEFFECT, static_cast<int16_t>(DIS_INDEX(D)), -1);
  SetNAtt(PC->NA, NAG_CONDITION, NAS_CYBERTRAUMA, trauma / 2);
  ShowNamed("Disfunction_" + std::to_string(D), PC);
}

void StatusEffectCheck(GameBoardPtr GB) {
  if (GB == nullptr) return;
  for (VrennPtr M = GB->Meks; M != nullptr;) {
    // An effect may mark M or others for disposal, or add to the list;
    // nothing is freed before the loop's next purge, so the link taken
    // first stays good.
    VrennPtr next = M->Next;
    if (VrennActive(M)) {
      // The statuses as they stand now: an effect applied below may add,
      // change or remove attributes of M.
      std::vector<int16_t> statuses;
      for (NAttPtr a = M->NA; a != nullptr; a = a->Next)
        if (a->G == NAG_STATUSEFFECT && a->V != 0) statuses.push_back(a->S);
      for (int16_t S : statuses) {
        if (!VrennIsLive(M)) break;
        if (S < 1 || S > NUM_STATUS_FX) continue;
        const std::string fx = SX_EFFECT_STRING(S);
        if (!fx.empty()) {
          EffectFrontend(GB, M, M, fx, MsgString("Status_FXDesc" + std::to_string(S)));
          if (!VrennIsLive(M)) break;
        }
        const int32_t V = NAttValue(M->NA, NAG_STATUSEFFECT, S);
        if (V <= 0) continue;
        bool wears = false;
        if (SX_RESISTTARGET(S) == -1) {
          int32_t r = Random(2);
          wears = r == 1;
        } else {
          wears = RollStep(SkillValue(M, SKILL_RESISTANCE)) > SX_RESISTTARGET(S);
        }
        if (wears) SetNAtt(M->NA, NAG_STATUSEFFECT, S, V - 1);
      }
    }
    M = next;
  }
}
