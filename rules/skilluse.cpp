#include "rules/skilluse.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/qmholder.h"
#include "core/model/qmmodule.h"
#include "core/model/qmmovers.h"
#include "core/model/qmswag.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/damage.h"
#include "rules/movement.h"
#include "rules/qmchars.h"
#include "rules/social.h"

using namespace kinds;

namespace {

constexpr int kRobotSkill[NUM_ROBOT_SKILL] = {11, 12, 15, 16, 18, 20, 23, 25, 29, 31, 32};
constexpr char kLetters[NUMLETTER + 1] = "ABCDEFGHIJKLMNOPQRSTUVWXYZCPDR";

// Skill slots a robot is given fixed ranks in.
constexpr int kVitality = 13;
constexpr int kAthletics = 26;
constexpr int kConcentration = 30;

// ---------------------------------------------------------------------------
// Repair accounting.

// What one point of a part's damage costs in repair points, as the ratio
// Num / Den. A part that is not a master and is more complex inside than
// it is itself costs SC / CC; anything else 1. A part reading a complexity
// of 0 or less counts as 1, so the ratio never divides by zero.
struct CostRatio {
  i64 Num = 1;
  i64 Den = 1;
  bool Scaled() const { return Num > Den; }
};

CostRatio RepairCostRatio(VrennPtr Part) {
  CostRatio r;
  if (IsMasterVrenn(Part)) return r;
  const i64 cc = std::max<i64>(ComponentComplexity(Part), 1);
  const i64 sc = SubComComplexity(Part);
  if (sc > cc) {
    r.Num = sc;
    r.Den = cc;
  }
  return r;
}

i64 AbsDamage(VrennPtr Part, int16_t Slot) {
  const i64 d = NAttValue(Part->NA, NAG_DAMAGE, Slot);
  return d < 0 ? -d : d;
}

// Pays for one slot of damage. RP is above 0 on entry.
void RepairSlot(VrennPtr Part, int16_t Slot, const CostRatio& ratio, std::int32_t& RP) {
  const i64 d = AbsDamage(Part, Slot);
  if (d == 0 || RP <= 0) return;
  i64 use = RP;
  i64 cost = d;
  if (ratio.Scaled()) {
    cost = Clamp(ratio.Num * d / ratio.Den, 0, kI32Max);
    use = Clamp(ratio.Den * static_cast<i64>(RP) / ratio.Num, 1, kI32Max);
  }
  SetNAtt(Part->NA, NAG_DAMAGE, Slot, Sat32(std::max<i64>(d - use, 0)));
  RP = Sat32(static_cast<i64>(RP) - cost);
}

// What a repair roll must beat on the target.
std::int32_t Repair_Skill_Target(VrennPtr Target, int Skill) {
  std::int32_t t = 1;
  if (Target->Scale == 0) t = (Skill == NAS_MEDICINE) ? 10 : 5;
  else if (Target->Scale == 1) t = 3;
  if (Destroyed(Target)) t += 10;
  return t;
}

// ---------------------------------------------------------------------------
// Robot names.

std::string Letter() {
  const int32_t r = Random(NUMLETTER);
  return std::string(1, RobotLetter(r + 1));
}

std::string Digit() {
  const int32_t r = Random(10);
  return BStr(r);
}

std::string JustNum() {
  const int32_t a = Random(499);
  const int32_t b = Random(489);
  return BStr(a + b + 10);
}

std::string AlphaNum() {
  std::string x = Letter();
  if (Random(2) == 1) x += Letter();
  const int32_t b = Random(2);
  if (b == 1) x += Digit();
  else x = Digit() + x;
  // At most one more character, at one end or the other.
  if (Random(10) == 1) x += Digit();
  else if (Random(9) == 1) x = Digit() + x;
  else if (Random(8) == 1) x += Letter();
  else if (Random(8) == 1) x = Letter() + x;
  return x;
}

// ---------------------------------------------------------------------------
// Robot building.

// The robot under construction and its builder's team skill.
struct RobotWork {
  VrennPtr Robot = nullptr;
  int32_t RS = 0;
};

void AddToStat(VrennPtr v, int n, i64 delta) { SetStat(v, n, static_cast<i64>(StatOf(v, n)) + delta); }

VrennPtr AddHolder(VrennPtr Module, int S) {
  VrennPtr h = AddVrenn(Module->SubCom, Module);
  h->G = VG_HOLDER;
  h->S = static_cast<int16_t>(S);
  InitVrenn(h);
  return h;
}

void AddMount(VrennPtr Module) {
  VrennPtr mount = AddHolder(Module, GS_MOUNT);
  SetSAtt(mount->SA, CutAttributeLine("NAME <" + VrennName(Module) + " " + VrennName(mount) + ">"));
}

void InstallLimb(RobotWork& w, int S, int Size) {
  VrennPtr module = AddVrenn(w.Robot->SubCom, w.Robot);
  module->G = VG_MODULE;
  module->S = static_cast<int16_t>(S);
  module->V = static_cast<int16_t>(Size <= 0 ? 1 : Clamp(Size, 1, kI16Max));
  InitVrenn(module);
  module->Stat[STAT_ARMOR] = module->V;
  switch (S) {
    case GS_ARM:
      if (RollStep(w.RS) > 5) AddHolder(module, GS_HAND);
      break;
    case GS_WING: {
      VrennPtr jets = AddVrenn(module->SubCom, module);
      jets->G = VG_MOVESYS;
      jets->S = GS_FLIGHTJETS;
      jets->V = Sat16(2 * static_cast<i64>(module->V));
      InitVrenn(jets);
      if (RollStep(w.RS) >= 17) AddMount(module);
      break;
    }
    case GS_STORAGE: {
      VrennPtr tracks = AddVrenn(module->SubCom, module);
      tracks->G = VG_MOVESYS;
      tracks->S = GS_TRACKS;
      tracks->V = module->V;
      InitVrenn(tracks);
      break;
    }
    case GS_HEAD:
    case GS_LEG:
    case GS_TAIL:
    case GS_TURRET:
      if (RollStep(w.RS) >= 12) AddMount(module);
      break;
    default:
      break;
  }
}

}  // namespace

int RobotSkill(int i) { return (i >= 1 && i <= NUM_ROBOT_SKILL) ? kRobotSkill[i - 1] : 0; }

char RobotLetter(int i) { return (i >= 1 && i <= NUMLETTER) ? kLetters[i - 1] : 0; }

// ---------------------------------------------------------------------------
// Repair.

std::int32_t TotalRepairableDamage(VrennPtr Part, int Skill) {
  if (!Live(Part)) return 0;
  i64 total = 0;
  if (Skill == RepairSkillNeeded(Part)) {
    i64 r = AbsDamage(Part, NAS_STRUCDAMAGE) + AbsDamage(Part, NAS_ARMORDAMAGE);
    const CostRatio ratio = RepairCostRatio(Part);
    if (ratio.Scaled()) r = SatMul(r, ratio.Num) / ratio.Den;
    total = SatAdd(total, r);
  }
  for (int n = 1; n <= NUM_STATUS_FX; ++n) {
    if (HasStatus(Part, n) && SX_REPSKILL(n) == Skill) total = SatAdd(total, SX_REPCOST(n));
  }
  for (VrennPtr s = Part->SubCom; s != nullptr; s = s->Next) total = SatAdd(total, TotalRepairableDamage(s, Skill));
  for (VrennPtr s = Part->InvCom; s != nullptr; s = s->Next) total = SatAdd(total, TotalRepairableDamage(s, Skill));
  return Sat32(total);
}

void ApplyRepairPoints(VrennPtr Part, int Skill, std::int32_t& RP) {
  if (!Live(Part)) return;
  if (Skill == RepairSkillNeeded(Part)) {
    const CostRatio ratio = RepairCostRatio(Part);
    RepairSlot(Part, NAS_STRUCDAMAGE, ratio, RP);
    RepairSlot(Part, NAS_ARMORDAMAGE, ratio, RP);
  }
  for (int n = 1; n <= NUM_STATUS_FX; ++n) {
    if (HasStatus(Part, n) && SX_REPSKILL(n) == Skill && RP >= SX_REPCOST(n)) {
      RP -= SX_REPCOST(n);
      SetNAtt(Part->NA, NAG_STATUSEFFECT, static_cast<int16_t>(n), 0);
    }
  }
  for (VrennPtr s = Part->SubCom; s != nullptr && RP > 0; s = s->Next) ApplyRepairPoints(s, Skill, RP);
  for (VrennPtr s = Part->InvCom; s != nullptr && RP > 0; s = s->Next) ApplyRepairPoints(s, Skill, RP);
}

std::int32_t UseRepairSkill(GameBoardPtr GB, VrennPtr PC, VrennPtr Target, int Skill) {
  if (!Live(PC) || !Live(Target)) return 0;
  VrennPtr repairer = LocatePilot(PC);
  if (repairer == nullptr) return 0;
  // A master that may not stop where it is (in flight) cannot work on
  // anything.
  if (GB != nullptr && !MoveLegal(FindRoot(repairer), NAV_STOP, GB->ComTime)) return 0;

  i64 d = TotalRepairableDamage(Target, Skill);
  const i64 before = d;
  const i64 cap = static_cast<i64>(SkillRank(repairer, Skill)) * (static_cast<i64>(Target->Scale) + 1) + 1;
  const std::int16_t sv = SkillValue(repairer, Skill);
  i64 carry = 0;
  int tries = 0;
  while (tries < REPAIR_MAX_TRIES && d > 0 && CurrentMental(repairer) > 0) {
    const std::int16_t roll = RollStep(sv);
    i64 p = static_cast<i64>(roll) - Repair_Skill_Target(Target, Skill);
    if (p > cap) {
      p = cap;
      DoleSkillExperience(repairer, Skill, XPA_SK_USEREPAIR);
    }
    if (p > 0) {
      std::int32_t rp = Sat32(p + carry);
      d -= rp;
      ApplyRepairPoints(Target, Skill, rp);
      carry = rp;
      DoleExperience(repairer, XPA_GOODREPAIRJOB);
    } else {
      carry = 0;
    }
    DoleSkillExperience(repairer, Skill, 3);
    AddMentalDown(repairer, REPAIR_MENTAL_STRAIN);
    ++tries;
  }

  // A combat medic patches people up quickly under fire, at a cost in
  // stamina. Without a board there is no fire: IsSafeArea says safe.
  const i64 rt = ReactionTime(repairer);
  if (HasTalent(repairer, NAS_COMBATMEDIC) && (Skill == NAS_FIRSTAID || Skill == NAS_MEDICINE) && !IsSafeArea(GB)) {
    WaitAMinute(GB, repairer, Sat32(rt * tries / 3 + 1));
    AddStaminaDown(repairer, tries / 2);
  } else {
    WaitAMinute(GB, repairer, Sat32(rt * tries));
  }
  return Sat32(before - TotalRepairableDamage(Target, Skill));
}

// ---------------------------------------------------------------------------
// Performance.

VrennPtr SeekBestInstrument(VrennPtr PC) {
  if (!Live(PC)) return nullptr;
  VrennPtr best = nullptr;
  for (VrennPtr i = PC->InvCom; i != nullptr; i = i->Next) {
    if (!Live(i) || i->G != VG_USABLE || i->S != GS_INSTRUMENT || !NotDestroyed(i)) continue;
    if (best == nullptr || i->Stat[STAT_USEBONUS] > best->Stat[STAT_USEBONUS]) best = i;
  }
  return best;
}

std::int32_t UsePerformance(GameBoardPtr GB, VrennPtr PC, VrennPtr Instrument) {
  if (GB == nullptr || !Live(PC) || !Live(Instrument)) return -1;
  const int32_t skill = static_cast<int32_t>(SkillValue(PC, NAS_PERFORMANCE)) + Instrument->Stat[STAT_USEBONUS];

  if (Random(2) == 1) AddStaminaDown(PC, 1);
  else AddMentalDown(PC, 1);
  auto fresh = [PC]() { return CurrentMental(PC) > 0 && CurrentStamina(PC) > 0; };
  if (fresh()) DoleSkillExperience(PC, NAS_PERFORMANCE, 1);

  i64 score = 0;
  if (NAttValue(PC->NA, NAG_CHARDESCRIPTION, NAS_RENOWNED) < 1) score = -1;

  const int range = Instrument->Stat[STAT_USERANGE];
  for (VrennPtr l = GB->Meks; l != nullptr; l = l->Next) {
    if (!Live(l) || l->G != VG_CHARACTER || l == PC) continue;
    if (Range(GB, l, PC) > range || !VrennActive(l) || AreEnemies(GB, l, PC)) continue;
    const i64 t = std::max<i64>(static_cast<i64>(CStat(l, STAT_EGO)) * 3 / 2 +
                                    NAttValue(l->NA, NAG_PERSONAL, NAS_PERFORMANCEPENALTY),
                                10);
    const i64 r = RollStep(skill);
    if (r > t) {
      if (Random(2) == 1) AddNAtt(l->NA, NAG_PERSONAL, NAS_PERFORMANCEPENALTY, 1);
      score += (r > 2 * t) ? 2 : 1;
      if (fresh()) {
        DoleSkillExperience(PC, NAS_PERFORMANCE, 1);
        DoleExperience(PC, 1);
      }
      SetTrigger(GB, TRIGGER_APPLAUSE);
    } else if (r + PersonalityCompatability(PC, l) < 5) {
      score -= 1;
    }
  }

  if (score >= 2) {
    DoleExperience(PC, Sat32(score / 2));
    if (!fresh()) return 0;
    const i64 level = std::min<i64>(score - 1, NAttValue(PC->NA, NAG_SKILL, NAS_PERFORMANCE));
    const std::int32_t pay = SkillAdvCost(nullptr, static_cast<int>(Clamp(level, kI32Min, kI32Max))) / 10;
    AddNAtt(PC->NA, NAG_EXPERIENCE, NAS_CREDITS, pay);
    return pay;
  }
  if (score >= 0) return 0;
  AddMoraleDmg(PC, RollStep(1));
  return -1;
}

// ---------------------------------------------------------------------------
// Robotics.

std::string RandomRobotName() {
  std::string n = AlphaNum();
  for (;;) {
    if (Random(2) == 1) n += "-" + AlphaNum();
    else n += "-" + JustNum();
    if (n.size() > 10) break;
    if (Random(2) == 1) break;
  }
  return n;
}

namespace {

// The robot a build starts from: a metal character with its name, kind and
// colours, and no body yet.
VrennPtr NewRobotShell() {
  VrennPtr robot = NewVrenn(nullptr);
  robot->G = VG_CHARACTER;
  InitVrenn(robot);
  SetNAtt(robot->NA, NAG_VRENNOPS, NAS_MATERIAL, NAV_METAL);
  SetSAtt(robot->SA, "TYPE <ROBOT>");
  SetSAtt(robot->SA, "JOB <ROBOT>");
  SetSAtt(robot->SA, CutAttributeLine("NAME <" + RandomRobotName() + ">"));
  SetNAtt(robot->NA, NAG_CHARDESCRIPTION, NAS_DAGE, -19);
  SetSAtt(robot->SA, "ROGUECHAR <R>");
  SetSAtt(robot->SA, CutAttributeLine("SDL_COLORS <" + SDL_Colors_RobotCreate + ">"));
  return robot;
}

// How much there is to build with: fuel by its amount, every other part by
// its damage and armour points and its mass.
i64 IngredientMaterial(VrennPtr Ingredients) {
  i64 m = 0;
  for (VrennPtr i = Ingredients; i != nullptr; i = i->Next) {
    if (!Live(i)) continue;
    if (i->G == VG_REPAIRFUEL) {
      m = Clamp(m + i->V, kI32Min, kI32Max);
    } else {
      m = Clamp(m + VrennMaxDamage(i), kI32Min, kI32Max);
      m = Clamp(m + VrennMaxArmor(i), kI32Min, kI32Max);
      m = Clamp(m + VrennMass(i), kI32Min, kI32Max);
    }
  }
  return m;
}

// The robot's body stat comes from the material; each halving of the
// material adds one to the build's skill score.
void WeighMaterial(RobotWork& w, i64 rs, i64 m) {
  w.Robot->Stat[STAT_BODY] = static_cast<int16_t>(Clamp(m / 25, 1, 25));
  while (m > 0) {
    m /= 2;
    ++rs;
  }
  w.RS = static_cast<int32_t>(Clamp(rs, kI32Min, kI32Max));
}

// Six of the stats rolled against the skill score, heavier bodies being
// slower; charm waits until the robot is known to think.
void RollRobotStats(RobotWork& w) {
  VrennPtr robot = w.Robot;
  const int16_t body = robot->Stat[STAT_BODY];
  int16_t roll = RollStep(w.RS);
  SetStat(robot, STAT_REFLEXES, static_cast<i64>(roll) - 7 - body / 4);
  roll = RollStep(w.RS);
  SetStat(robot, STAT_SPEED, static_cast<i64>(roll) - 5 - body / 2);
  roll = RollStep(w.RS);
  SetStat(robot, STAT_PERCEPTION, static_cast<i64>(roll) - 10);
  roll = RollStep(w.RS);
  SetStat(robot, STAT_CRAFT, static_cast<i64>(roll) - 7);
  roll = RollStep(w.RS);
  SetStat(robot, STAT_KNOWLEDGE, static_cast<i64>(roll) - 7);
  roll = RollStep(w.RS);
  SetStat(robot, STAT_EGO, static_cast<i64>(roll) - 10);
}

// What the first seven stats come to once the builder's rank caps them
// and the builder's mental points mend those below 1.
struct StatOutcome {
  bool Good = true;      // every stat is at least 1
  bool Sentient = true;  // every stat is at least 10
};

StatOutcome CapAndMendStats(RobotWork& w, VrennPtr Builder, i64 Rank) {
  VrennPtr robot = w.Robot;
  StatOutcome out;
  const i64 top = Rank * 2 + 1;
  for (int n = 1; n <= 7; ++n) {
    if (robot->Stat[n] > top) SetStat(robot, n, top);
    if (robot->Stat[n] < 1) {
      const i64 need = 2 * std::abs(static_cast<i64>(robot->Stat[n]));
      if (CurrentMental(Builder) < need) {
        out.Good = false;
      } else {
        AddMentalDown(Builder, static_cast<int>(need));
        const int32_t r = Random(3);
        SetStat(robot, n, r + 1);
      }
    }
    if (robot->Stat[n] < 10) out.Sentient = false;
  }
  return out;
}

// A robot whose stats would all let it think rolls its charm; with more
// than 10 it becomes a person with an id, a gender and its builder's
// regard. Returns whether it did.
bool AwakenRobot(GameBoardPtr GB, RobotWork& w, VrennPtr Builder, bool Sentient) {
  VrennPtr robot = w.Robot;
  if (!Sentient) {
    robot->Stat[STAT_CHARM] = 1;
    return false;
  }
  const int16_t roll = RollStep(w.RS);
  SetStat(robot, STAT_CHARM, static_cast<i64>(roll) - 10);
  if (robot->Stat[STAT_CHARM] <= 10) {
    robot->Stat[STAT_CHARM] = 1;
    return false;
  }
  const std::int32_t cid = NewCID(GB, FindRoot(GB->Scene));
  SetNAtt(robot->NA, NAG_PERSONAL, NAS_CID, cid);
  const int32_t g = Random(2);
  SetNAtt(robot->NA, NAG_CHARDESCRIPTION, NAS_GENDER, g);
  // The builder's regard is kept under the robot's id. Without an id
  // (no adventure to issue one), or with one the slot cannot hold, it
  // is not recorded under some other character's id.
  if (cid != 0 && cid >= kI16Min && cid <= kI16Max) {
    AddNAtt(Builder->NA, NAG_REACTIONSCORE, static_cast<int16_t>(cid), 50);
  }
  DoleSkillExperience(Builder, NAS_ROBOTICS, 50);
  DoleExperience(Builder, 100);
  return true;
}

// A person gets the standard body; a drone a body and then wings, storage
// pods on tracks, or three, two or four legs.
void BuildRobotBody(RobotWork& w, bool Sentient) {
  VrennPtr robot = w.Robot;
  if (Sentient) {
    ExpandCharacter(robot);
    return;
  }
  InstallLimb(w, GS_BODY, MasterSize(robot));
  const int16_t first = RollStep(w.RS);
  if (first > 20) {
    InstallLimb(w, GS_WING, MasterSize(robot));
    InstallLimb(w, GS_WING, MasterSize(robot));
  } else {
    const int16_t second = RollStep(w.RS);
    if (second <= 10) {
      InstallLimb(w, GS_STORAGE, MasterSize(robot));
      InstallLimb(w, GS_STORAGE, MasterSize(robot));
    } else if (Random(5) == 1) {
      for (int k = 0; k < 3; ++k) InstallLimb(w, GS_LEG, MasterSize(robot) - 1);
    } else if (Random(3) == 1) {
      for (int k = 0; k < 2; ++k) InstallLimb(w, GS_LEG, MasterSize(robot));
    } else {
      for (int k = 0; k < 4; ++k) InstallLimb(w, GS_LEG, MasterSize(robot) - 1);
    }
  }
  SetSAtt(robot->SA, "SDL_SPRITE <monster_drone.png>");
}

// Combat skills up to the builder's rank, and the fixed ranks every robot
// has.
void GiveRobotSkills(RobotWork& w, i64 Rank) {
  VrennPtr robot = w.Robot;
  for (int n = 6; n <= 10; ++n) {
    if (Random(5) == 1) continue;
    const int32_t r = Random(static_cast<int32_t>(Rank));
    SetNAtt(robot->NA, NAG_SKILL, static_cast<int16_t>(n), r);
  }
  SetNAtt(robot->NA, NAG_SKILL, NAS_WEIGHTLIFTING, 10);
  SetNAtt(robot->NA, NAG_SKILL, kAthletics, 5);
  SetNAtt(robot->NA, NAG_SKILL, kConcentration, 5);
}

// Weapons that a roll beats are built into a random module while rank
// remains, each using one; the best sensor, electronics and armour among
// the ingredients improve perception, knowledge and vitality. Returns the
// rank left.
i64 FitIngredients(RobotWork& w, VrennPtr& Ingredients, i64 Rank) {
  VrennPtr robot = w.Robot;
  // Weapons built in leave the ingredient list, so the walk takes the
  // next part before it moves one.
  i64 sensor = 0, electronics = 0, armor = 0;
  for (VrennPtr i = Ingredients, next = nullptr; i != nullptr; i = next) {
    next = i->Next;
    if (!Live(i)) continue;
    if (i->G == VG_WEAPON) {
      const int16_t r = RollStep(w.RS);
      if (r > i->V && Rank > 0) {
        VrennPtr slot = SelectRandomVrenn(robot->SubCom);
        if (slot != nullptr) {
          DelinkVrenn(Ingredients, i);
          InsertSubCom(slot, i);
          --Rank;
        }
      }
    } else if (i->G == VG_SENSOR) {
      sensor = std::max<i64>(sensor, i->V);
    } else if (i->G == VG_ELECTRONICS) {
      electronics = std::max<i64>(electronics, i->V);
    } else if (i->G == VG_EXARMOR) {
      armor = std::max<i64>(armor, i->V);
    }
  }
  AddToStat(robot, STAT_PERCEPTION, sensor / 2);
  AddToStat(robot, STAT_KNOWLEDGE, electronics / 2);
  if (armor != 0) AddNAtt(robot->NA, NAG_SKILL, kVitality, static_cast<int32_t>(armor));
  return Rank;
}

// Half the rank left becomes improvements: extra limbs, skills the builder
// teaches, or a point of a stat.
void SpendRemainingRank(RobotWork& w, VrennPtr Builder, i64 Rank) {
  VrennPtr robot = w.Robot;
  const i64 f = Rank / 2;
  for (i64 k = 0; k < f; ++k) {
    if (Random(3) == 1) {
      int limb = GS_TURRET;
      if (Random(2) == 1) limb = GS_ARM;
      else if (Random(5) == 2) limb = GS_HEAD;
      else if (Random(5) == 2) limb = GS_TAIL;
      InstallLimb(w, limb, MasterSize(robot));
    } else if (Random(5) == 1) {
      const int32_t pick = Random(NUM_ROBOT_SKILL);
      const int s = RobotSkill(pick + 1);
      const int16_t r = RollStep(SkillValue(Builder, s));
      if (r > 10) {
        const int32_t gain = Random(static_cast<int32_t>(f));
        AddNAtt(robot->NA, NAG_SKILL, static_cast<int16_t>(s), gain + 1);
      } else {
        const int32_t stat = Random(7);
        AddToStat(robot, stat + 1, 1);
      }
    } else {
      const int32_t stat = Random(7);
      AddToStat(robot, stat + 1, 1);
    }
  }
}

}  // namespace

VrennPtr UseRobotics(GameBoardPtr GB, VrennPtr PC, VrennPtr& Ingredients) {
  if (GB == nullptr || !Live(PC)) return nullptr;
  VrennPtr builder = LocatePilot(PC);
  if (builder == nullptr) return nullptr;
  if (CurrentMental(PC) < 1) {
    DisposeVrenn(Ingredients);
    return nullptr;
  }
  AddMentalDown(PC, 10);

  RobotWork w;
  w.Robot = NewRobotShell();
  VrennPtr robot = w.Robot;

  // The team's Robotics helps the build; the builder's own rank limits
  // what comes of it. A rank below 0 counts as none.
  const i64 rs = static_cast<i64>(TeamSkill(GB, 1, NAS_ROBOTICS)) - 10;
  i64 pr = std::max<i64>(NAttValue(builder->NA, NAG_SKILL, NAS_ROBOTICS), 0);

  DoleSkillExperience(builder, NAS_ROBOTICS, NumSiblingVrenns(Ingredients));
  DoleExperience(builder, 5);

  WeighMaterial(w, rs, IngredientMaterial(Ingredients));
  RollRobotStats(w);
  const StatOutcome stats = CapAndMendStats(w, builder, pr);
  const bool sentient = AwakenRobot(GB, w, builder, stats.Sentient);

  if (stats.Good) {
    BuildRobotBody(w, sentient);
    GiveRobotSkills(w, pr);
    pr = FitIngredients(w, Ingredients, pr);
    SpendRemainingRank(w, builder, pr);
    DoleSkillExperience(builder, NAS_ROBOTICS, 10);
    DoleExperience(builder, 50);
  } else {
    DisposeVrenn(robot);
  }

  WaitAMinute(GB, builder, Sat32(static_cast<i64>(ReactionTime(builder)) * 10));
  DisposeVrenn(Ingredients);
  return robot;
}

void InitSkillUse() { UnitStartLine("skilluse.pp"); }
void DoneSkillUse() { UnitDoneLine("skilluse.pp"); }
