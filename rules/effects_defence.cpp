// Defences against an attack roll.
#include "rules/effects_defence.h"

#include <cstdint>
#include <string>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/qmguard.h"
#include "core/model/qmsensor.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/damage.h"
#include "rules/effects_checks.h"
#include "rules/effects_internal.h"
#include "rules/movement.h"

namespace {

using effects_internal::LiveOrNil;

using kinds::Live;
using kinds::Sat16;
using kinds::StatOf;

int32_t Clock(GameBoardPtr GB) { return GB != nullptr ? GB->ComTime : 0; }

// Every skill roll of a defence: the value is what the report compares
// the attacker's skill with, and using a skill teaches it.
int16_t RollSkill(VrennPtr TMaster, int skill, int bonus) {
  ATTACK_DefSkillRank = Sat16(static_cast<int64_t>(SkillValue(TMaster, skill)) + bonus);
  return RollStep(ATTACK_DefSkillRank);
}

// A plain blow: one hit of class D on X by Y, no margin, no attributes.
int32_t PlainBlow(GameBoardPtr GB, VrennPtr X, VrennPtr Y, int D) { return DamageVrenn(GB, X, Y, D, 0, 1, ""); }

void AddAttackerDamage(int32_t d) { ATTACK_AttackerDamage = kinds::Sat32(static_cast<int64_t>(ATTACK_AttackerDamage) + d); }

bool IsWeaponOf(VrennPtr v, int sub) { return v != nullptr && v->G == VG_WEAPON && v->S == sub; }

// Depth-first walk of the target's parts: each vrenn, then what is built
// into it, then what it carries, then its next sibling. A part marked for
// disposal (and, when skipDestroyed, a destroyed one) is passed over with
// everything under it. `consider` sees every other part.
template <typename F>
void WalkDefenders(VrennPtr list, bool skipDestroyed, F&& consider) {
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (!Live(p)) continue;
    if (skipDestroyed && Destroyed(p)) continue;
    consider(p);
    WalkDefenders(p->SubCom, skipDestroyed, consider);
    WalkDefenders(p->InvCom, skipDestroyed, consider);
  }
}

bool BigEnough(VrennPtr candidate, VrennPtr Attacker) {
  return Attacker == nullptr || candidate->Scale >= Attacker->Scale;
}

VrennPtr FindShield(GameBoardPtr GB, VrennPtr TMaster, VrennPtr Attacker) {
  VrennPtr found = nullptr;
  WalkDefenders(TMaster->SubCom, true, [&](VrennPtr p) {
    if (found != nullptr || p->G != VG_SHIELD || !BigEnough(p, Attacker) || !InGoodModule(p)) return;
    if (NAttValue(p->NA, NAG_WEAPONMODIFIER, NAS_RECHARGE) > Clock(GB)) return;
    found = p;
  });
  return found;
}

// The ready weapon that passes `fits` with the best accuracy; the first
// one found wins a tie.
template <typename F>
VrennPtr FindBestWeapon(GameBoardPtr GB, VrennPtr TMaster, VrennPtr Attacker, F&& fits) {
  VrennPtr best = nullptr;
  WalkDefenders(TMaster->SubCom, false, [&](VrennPtr p) {
    if (p->G != VG_WEAPON || !BigEnough(p, Attacker) || !fits(p)) return;
    if (!ReadyToFire(GB, nullptr, p) || !InGoodModule(p)) return;
    if (best == nullptr || StatOf(p, STAT_ACCURACY) > StatOf(best, STAT_ACCURACY)) best = p;
  });
  return best;
}

// One use of a defending weapon, booked like a single attack.
void SpendOnce(GameBoardPtr GB, VrennPtr W) {
  VrennPtr ammo = nullptr;
  int16_t atop = 0;
  ClearAttack(GB, W, ammo, atop);
}

// The optional line that tells which defences were tried.
struct DefenseReport {
  bool on = Cheat_Print_AttemptDefenses;
  std::string line;

  // The text is looked up only when the line is wanted.
  template <typename Text>
  void Add(Text&& text, bool success, VrennPtr part) {
    if (!on) return;
    const std::string outcome =
        success ? I18N_MsgString("AttemptDefenses", "Success") : I18N_MsgString("AttemptDefenses", "Fail");
    const std::string piece = ReplaceHash(text(), outcome, part != nullptr ? VrennName(part) : std::string());
    if (!line.empty()) line += ' ';
    line += piece;
  }
  void Record() {
    if (on && !line.empty()) RecordAnnouncement(CutShortString(line));
  }
};

int16_t MechaDodgeBonus(VrennPtr TMaster) {
  const int32_t mode = NAttValue(TMaster->NA, NAG_ACTION, NAS_MOVEMODE);
  if (mode == MM_WALK && HasTalent(TMaster, NAS_SUREFOOTED)) return 2;
  if (mode == MM_FLY && HasTalent(TMaster, NAS_BORNTOFLY)) return 3;
  if (mode == MM_ROLL && HasTalent(TMaster, NAS_ROADHOG)) return 2;
  return 0;
}

bool MadeOfMetal(VrennPtr v) { return NAttValue(v->NA, NAG_VRENNOPS, NAS_MATERIAL) == NAV_METAL; }

}  // namespace

int16_t AttemptShieldBlock(GameBoardPtr GB, VrennPtr TMaster, VrennPtr Attacker, int SkRoll, VrennPtr& DefVrenn) {
  DefVrenn = nullptr;
  if (!Live(TMaster)) return 0;
  Attacker = LiveOrNil(Attacker);
  VrennPtr shield = FindShield(GB, TMaster, Attacker);
  if (shield == nullptr) return 0;
  DefVrenn = shield;

  const int skill = TMaster->G == VG_MECHA ? 4 : 8;
  // The shield is spent whether the block holds or not.
  SetNAtt(shield->NA, NAG_WEAPONMODIFIER, NAS_RECHARGE,
          kinds::Sat32(static_cast<int64_t>(Clock(GB)) + SHIELD_RECHARGE_TIME));
  const int16_t step = RollSkill(TMaster, skill, 0);
  DoleSkillExperience(TMaster, skill, 1);
  const int16_t roll = Sat16(static_cast<int64_t>(step) + StatOf(shield, STAT_SHIELDBONUS));

  if (roll >= SkRoll && Attacker != nullptr) {
    const bool energy = shield->S == GS_ENERGYSHIELD;
    if (!energy || CanDamageBeamShield(Attacker)) PlainBlow(GB, shield, Attacker, Attacker->V);
    // An energy shield burns the fist, foot or plain blade that struck it.
    if (energy && (Attacker->G == VG_MODULE || IsWeaponOf(Attacker, GS_MELEE))) {
      AddAttackerDamage(PlainBlow(GB, Attacker, shield, shield->V));
    }
  }
  return roll;
}

int16_t AttemptParry(GameBoardPtr GB, VrennPtr TMaster, VrennPtr Attacker, int SkRoll, VrennPtr& DefVrenn) {
  DefVrenn = nullptr;
  if (!Live(TMaster)) return 0;
  Attacker = LiveOrNil(Attacker);
  VrennPtr P = FindBestWeapon(GB, TMaster, Attacker, [](VrennPtr w) { return w->S == GS_MELEE || w->S == GS_EMELEE; });
  if (P == nullptr) return 0;
  DefVrenn = P;

  const int skill = AttackSkillNeeded(P);
  ATTACK_DefSkillRank = SkillValue(TMaster, skill);
  const int16_t step = RollStep(static_cast<int32_t>(ATTACK_DefSkillRank) + PARRY_BONUS);
  const int16_t roll = Sat16(static_cast<int64_t>(step) + StatOf(P, STAT_ACCURACY));
  DoleSkillExperience(TMaster, skill, 1);

  if (roll >= SkRoll) {
    SpendOnce(GB, P);
    if (Attacker != nullptr) {
      const bool blade = P->S == GS_EMELEE;
      const bool attackerBlade = IsWeaponOf(Attacker, GS_EMELEE);
      if (!blade) {
        PlainBlow(GB, P, Attacker, attackerBlade ? Attacker->V : 1);
      } else if (!attackerBlade) {
        AddAttackerDamage(PlainBlow(GB, Attacker, P, P->V));
      }
    }
  }
  return roll;
}

int16_t AttemptIntercept(GameBoardPtr GB, VrennPtr TMaster, VrennPtr Attacker, int SkRoll, VrennPtr& DefVrenn) {
  DefVrenn = nullptr;
  if (!Live(TMaster)) return 0;
  Attacker = LiveOrNil(Attacker);
  VrennPtr I = FindBestWeapon(GB, TMaster, Attacker,
                              [](VrennPtr w) { return HasAttackAttribute(WeaponAttackAttributes(w), AA_INTERCEPT); });
  if (I == nullptr) return 0;
  DefVrenn = I;

  const int skill = AttackSkillNeeded(I);
  ATTACK_DefSkillRank = SkillValue(TMaster, skill);
  const int16_t step = RollStep(static_cast<int32_t>(ATTACK_DefSkillRank) + I->V);
  const int16_t roll =
      Sat16(static_cast<int64_t>(step) + StatOf(I, STAT_ACCURACY) + StatOf(I, STAT_BURSTVALUE));
  DoleSkillExperience(TMaster, skill, 1);
  if (roll >= SkRoll) SpendOnce(GB, I);
  return roll;
}

int16_t AttemptEWBlock(GameBoardPtr /*GB*/, VrennPtr TMaster, VrennPtr /*Attacker*/, int /*SkRoll*/,
                       VrennPtr& DefVrenn) {
  DefVrenn = nullptr;
  if (!Live(TMaster)) return 0;
  VrennPtr E = SeekActiveIntrinsic(TMaster, VG_SENSOR, GS_ECM);
  if (E == nullptr) return 0;
  DefVrenn = E;
  ATTACK_DefSkillRank = SkillValue(TMaster, 17);
  const int16_t roll = RollStep(static_cast<int32_t>(ATTACK_DefSkillRank) + E->V - 5);
  DoleSkillExperience(TMaster, 17, 1);
  return roll;
}

int16_t AttemptResist(GameBoardPtr /*GB*/, VrennPtr TMaster) {
  if (!Live(TMaster)) return 0;
  const int skill = TMaster->G == VG_MECHA ? 17 : NAS_RESISTANCE;
  ATTACK_DefSkillRank = SkillValue(TMaster, skill);
  DoleSkillExperience(TMaster, skill, 1);
  return RollStep(ATTACK_DefSkillRank);
}

int16_t AttemptDefenses(GameBoardPtr GB, VrennPtr TMaster, VrennPtr Attacker, int SkRoll, const AttackFlags& AF) {
  if (!Live(TMaster)) return 0;
  Attacker = LiveOrNil(Attacker);

  // Nothing that cannot harm metal gets through to a metal target.
  if (HasAttackAttribute(AF.ATAt, AA_NOMETAL) && MadeOfMetal(TMaster)) {
    ATTACK_Dodge = true;
    ATTACK_Parry = false;
    ATTACK_Resist = false;
    return UNBEATABLE_DEFENSE;
  }

  int16_t Best = 0;
  ATTACK_Dodge = false;
  ATTACK_Parry = false;
  ATTACK_Resist = false;
  DefenseReport report;

  // Takes a defence roll: a better one becomes the best, and its flag tells
  // whether it held.
  auto Take = [&](int16_t R, bool& flag) {
    if (R > Best) {
      Best = R;
      flag = R >= SkRoll;
    }
  };
  auto Open = [&]() { return Best < SkRoll; };

  if (AF.CanDodge) {
    int skill = 10;
    int bonus = 0;
    if (TMaster->G == VG_MECHA) {
      skill = 5;
      bonus = MechaDodgeBonus(TMaster);
    }
    Best = RollSkill(TMaster, skill, bonus);
    DoleSkillExperience(TMaster, skill, 1);
    ATTACK_Dodge = Best >= SkRoll;
    report.Add([] { return I18N_MsgString("AttemptDefenses", "Dodge"); }, ATTACK_Dodge, nullptr);
  }
  // A defence made with a part: the attempt names the part it used, and
  // only an attempt that found one is reported.
  using PartDefence = int16_t (*)(GameBoardPtr, VrennPtr, VrennPtr, int, VrennPtr&);
  auto TryPart = [&](PartDefence attempt, const char* key, bool& flag) {
    VrennPtr part = nullptr;
    const int16_t R = attempt(GB, TMaster, Attacker, SkRoll, part);
    if (part != nullptr) report.Add([key] { return I18N_MsgString("AttemptDefenses", key); }, R >= SkRoll, part);
    Take(R, flag);
  };

  if (AF.CanECM && Open()) TryPart(AttemptEWBlock, "ECM", ATTACK_Dodge);
  if (AF.CanBlock && Open()) TryPart(AttemptShieldBlock, "Shield", ATTACK_Parry);
  if (AF.CanIntercept && Open()) TryPart(AttemptIntercept, "Intercept", ATTACK_Parry);
  if (AF.CanParry && Open()) TryPart(AttemptParry, "Parry", ATTACK_Parry);
  if (AF.CanResist && Open()) {
    const int16_t R = AttemptResist(GB, TMaster);
    report.Add([] { return I18N_MsgString("AttemptDefenses", "Resist"); }, R >= SkRoll, nullptr);
    Take(R, ATTACK_Resist);
  }
  if (AF.CanBlock && Open() && TMaster->G == VG_CHARACTER && HasTalent(TMaster, NAS_HAPKIDO) &&
      CharCurrentStamina(TMaster) >= 1) {
    const int16_t R = RollSkill(TMaster, 9, 0);
    AddStaminaDown(TMaster, 1);
    report.Add([] { return I18N_MsgString("AttemptDefenses", "HapKiDo"); }, R >= SkRoll, nullptr);
    Take(R, ATTACK_Parry);
  }
  if (AF.CanDodge && Open() && TMaster->G == VG_MECHA && HasTalent(TMaster, NAS_STUNTDRIVING) &&
      NAttValue(TMaster->NA, NAG_ACTION, NAS_MOVEACTION) == NAV_FULLSPEED && CurrentStamina(TMaster) >= 1) {
    const int16_t R = RollSkill(TMaster, 5, 0);
    AddStaminaDown(TMaster, 1);
    report.Add([] { return I18N_MsgString("AttemptDefenses", "StuntDriving"); }, R >= SkRoll, nullptr);
    Take(R, ATTACK_Dodge);
  }

  // Beating an attack outright is tiring now and then.
  if (Best > SkRoll) {
    const int32_t tired = Random(3);
    if (tired == 1) AddStaminaDown(TMaster, 1);
  }
  report.Record();
  return Best;
}
