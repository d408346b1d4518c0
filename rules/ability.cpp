/*
 * Works out what a character or a mecha can do and changes the attributes that record it: skill
 * values, experience, repairs, morale, reputation and strain. Most functions accept a mecha or one
 * of its parts and use LocatePilot to reach the person whose attributes count. SkillValue is the
 * central figure, feeding reaction time, repair rolls and resistance to morale loss. Sums are
 * mostly made in 64 bits and then clamped or saturated to the size of the stored attribute.
 * InitAbility has to load the message list before limbs are named or messages looked up, and
 * DoneAbility releases it.
 */
#include "rules/ability.h"

#include <algorithm>
#include <cmath>

#include "core/base/checkedindex.h"
#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/qmholder.h"
#include "core/model/qmmodule.h"
#include "core/model/qmsensor.h"
#include "core/model/vrennutil.h"
#include "rules/qmchars.h"
#include "rules/damage.h"

using namespace kinds;

SAttPtr Ability_Messages = nullptr;

namespace {

// Every number RepairSkillNeeded gives for a live part with a live master is in this table, so a
// new answer there belongs here too.
const int kRepairSkills[NUMREPAIRSKILLS] = {15, 16, 20, 22, 23, 24};

// Morale and trait levels are kept within -100..100 whatever was stored
// before and whatever the change.
std::int32_t Within100(i64 v) { return static_cast<std::int32_t>(Clamp(v, -100, 100)); }

// The character a rule about people applies to: the character itself, or
// the pilot of anything else.
VrennPtr PersonOf(VrennPtr PC) {
  if (!Live(PC)) return nullptr;
  if (PC->G == VG_CHARACTER) return PC;
  return LocatePilot(PC);
}

// Adds a limb module at the end of the character's sub-components.
VrennPtr AddLimb(VrennPtr pc, int type, std::int16_t size, const char* key) {
  // The limb is linked to its owner before InitVrenn runs, so the initialisation sees it in its
  // final place; the name is written afterwards.
  VrennPtr limb = NewVrenn(nullptr);
  limb->G = VG_MODULE;
  limb->S = static_cast<std::int16_t>(type);
  limb->V = size;
  InsertSubCom(pc, limb);
  InitVrenn(limb);
  SetSAtt(limb->SA, CutAttributeLine("NAME <" + AbilityMessage(key) + ">"));
  return limb;
}

VrennPtr AddPiece(VrennPtr parent, int g, int s, const char* key, bool inventory) {
  VrennPtr it = NewVrenn(nullptr);
  it->G = static_cast<std::int16_t>(g);
  it->S = static_cast<std::int16_t>(s);
  if (inventory) InsertInvCom(parent, it);
  else InsertSubCom(parent, it);
  InitVrenn(it);
  // A hand holds its weapon whatever its size: the holder's range rule keeps
  // V at 1, and a character copied into a definition file is checked
  // against it.
  if (g == VG_HOLDER) it->V = 1;
  SetSAtt(it->SA, CutAttributeLine("NAME <" + AbilityMessage(key) + ">"));
  return it;
}

// One half of a field repair: the roll, money buying success, and what is
// paid. Returns the outcome before any harm is done.
i64 RepairRoll(int skill, i64 cost, i64 top, i64& cash) {
  // A roll of 15 gives outcome 1 and costs the full price, 20 gives 2 and costs four fifths, 30
  // gives 4 and costs two fifths; an outcome of 6 is free. Below 1, each full price paid lifts the
  // outcome by one while cash remains. A roll of 5 at price 100 with 500 in hand goes from -1 to 1
  // for 200, then pays 100 for the success. The last payments can take cash below zero, which
  // PitFix stores as 0.
  std::int16_t roll = RollStep(skill);
  i64 r = roll / 5 - 2;
  if (r > top) r = top;
  while (r < 1 && cash > 0) {
    cash -= cost;
    r += 1;
  }
  if (r > 0) cash -= (r == 1) ? cost : (6 - r) * cost / 5;
  return r;
}

}  // namespace

int RepairSkillIndex(int i) {
  static constexpr int kNone = 0;
  return checked::At(kRepairSkills, i, 1, "the repair skills", kNone);
}

std::string AbilityMessage(const std::string& key) { return SAttValue(Ability_Messages, key); }

// Any part may be given: the search climbs to its master first. A character is its own pilot;
// otherwise the first live character directly inside the cockpit is taken, and further occupants
// are ignored. The pilot found may be destroyed, so callers that care must test that.
VrennPtr LocatePilot(VrennPtr Mecha) {
  if (!Live(Mecha)) return nullptr;
  VrennPtr m = IsMasterVrenn(Mecha) ? Mecha : FindMaster(Mecha);
  if (!Live(m)) return nullptr;
  if (m->G == VG_CHARACTER) return m;
  VrennPtr c = SeekVrenn(m, VG_COCKPIT, 0, false);
  if (c == nullptr) return nullptr;
  for (VrennPtr p = c->SubCom; p != nullptr; p = p->Next)
    if (Live(p) && p->G == VG_CHARACTER) return p;
  return nullptr;
}

bool VrennOperational(VrennPtr Mek) {
  if (!Live(Mek)) return false;
  if (Mek->G == VG_MECHA) {
    // A wreck needs no search for its pilot: the board fills with them,
    // and the computer players ask this of everything on it.
    if (!NotDestroyed(Mek)) return false;
    VrennPtr pilot = LocatePilot(Mek);
    return pilot != nullptr && NotDestroyed(pilot);
  }
  return NotDestroyed(Mek);
}

bool VrennActive(VrennPtr Mek) {
  return Live(Mek) && IsMasterVrenn(Mek) && Mek->G != VG_PROP && VrennOperational(Mek);
}

// The result is a third of the stat, rounded up, plus rank and bonus. A stat of 12 with rank 4
// gives 4 + 4 = 8; with rank 0 and no jack-of-all talent it gives 4 - 2 = 2. Zero is kept for
// those who can't act or for a bad skill number, as anything else is raised to at least 1.
std::int16_t SkillValue(VrennPtr Master, int Skill) {
  if (!Live(Master) || Skill < 1 || Skill > NUMSKILL) return 0;
  i64 stat = 0, rank = 0, bonus = 0;
  if (Master->G == VG_CHARACTER) {
    // The skill's rank, the two talents and the morale are read in one walk
    // of the character's long attribute list, each as NAttValue reads it
    // (the last of duplicates wins); the rank is then CharaSkillRank's.
    std::int32_t learned = 0, jack = 0, rage = 0, morale = 0;
    for (const NAtt* na = Master->NA; na != nullptr; na = na->Next) {
      if (na->G == NAG_SKILL) {
        if (na->S == Skill) learned = na->V;
      } else if (na->G == NAG_TALENT) {
        if (na->S == NAS_JACKOFALL) jack = na->V;
        else if (na->S == NAS_RAGE) rage = na->V;
      } else if (na->G == NAG_CONDITION && na->S == NAS_MORALEDAMAGE) {
        morale = na->V;
      }
    }
    const i64 modifiers = ModifiersSkillBonus(Master, Skill);
    i64 charted = static_cast<i64>(learned) + modifiers;
    if (charted == 0 && jack != 0) charted = 1;
    rank = static_cast<i64>(Sat16(charted)) + modifiers;
    stat = CStat(Master, SkillMan(Skill).Stat);
    if (rank <= 0 && jack == 0) bonus = -2;
    // With this talent, skills 1 to 10 gain a rank for each full 20 points of morale damage, so 60
    // adds 3, while a figure below -20 costs 2 ranks.
    if (Skill <= 10 && rage != 0) {
      if (morale > 0) rank += morale / 20;
      else if (morale < -20) rank -= 2;
    }
    if (!NotDestroyed(Master)) return 0;
  } else if (Master->G == VG_UNIT) {
    // A unit is as good as its best member, plus a fifth of each member's value from 5 up, the
    // best one included. Members worth 12, 7 and 3 give 12 + 2 + 1 = 15.
    for (VrennPtr m = Master->SubCom; m != nullptr; m = m->Next) {
      if (!Live(m) || !IsMasterVrenn(m)) continue;
      i64 v = SkillValue(m, Skill);
      rank = std::max(rank, v);
      if (v >= 5) bonus += v / 5;
    }
  } else if (IsMasterVrenn(Master)) {
    VrennPtr pilot = LocatePilot(Master);
    if (pilot == nullptr) return 0;
    // The pilot's own value is 0 exactly when the pilot is destroyed (it
    // is at least 1 otherwise), and then so is the mecha's: the ratings of
    // its systems are not worked out for nothing.
    const std::int16_t own = SkillValue(pilot, Skill);
    if (own == 0) return 0;
    rank = static_cast<i64>(own) + ModifiersSkillBonus(Master, Skill);
    switch (SkillMan(Skill).MekSys) {
      case MS_MANEUVER: bonus = MechaManeuver(Master); break;
      case MS_TARGETING: bonus = MechaTargeting(Master); break;
      case MS_SENSOR: bonus = MechaSensorRating(Master); break;
      default: break;
    }
  } else {
    return 0;
  }
  i64 it = (stat + 2) / 3 + rank + bonus;
  if (it <= 0) it = 1;
  return Sat16(it);
}

// A higher value in skill 12 means a shorter wait: a value of 17 gives 180 / 18 = 10, provided
// MINIMUM_INITIATIVE is no more than 18. The result stays between 2 and 60.
std::int16_t ReactionTime(VrennPtr Master) {
  i64 div = std::max<i64>(static_cast<i64>(SkillValue(Master, 12)) + 1, MINIMUM_INITIATIVE);
  return Sat16(Clamp(180 / div, 2, 60));
}

std::string PilotName(VrennPtr Part) {
  if (!Live(Part)) return I18N_MsgString("PilotName", "Nothing");
  VrennPtr m = FindMaster(Part);
  if (m == nullptr) return VrennName(Part);
  if (m->G == VG_MECHA) {
    VrennPtr pilot = LocatePilot(m);
    return VrennName(pilot != nullptr ? pilot : m);
  }
  return VrennName(m);
}

void DoleExperience(VrennPtr Mek, std::int32_t XPV) {
  VrennPtr pilot = LocatePilot(Mek);
  if (pilot == nullptr) return;
  AddNAtt(pilot->NA, NAG_EXPERIENCE, NAS_TOTALXP, XPV);
  // The larger the award, the likelier it also takes a point off the pilot's morale damage.
  if (Random(25) < XPV) AddMoraleDmg(pilot, -1);
}

void DoleExperience(VrennPtr Mek, VrennPtr Target, std::int32_t XPV) {
  if (!Live(Mek)) return;
  i64 xpv = XPV;
  if (Live(Target)) {
    // The earner's value is the divisor below, so it is kept at 1 or more.
    long double mv = std::max<std::int32_t>(VrennValue(Mek), 1);
    long double tv = VrennValue(Target);
    if (Target->G == VG_CHARACTER && Target->V > 0) {
      // A character counts for at least this much whatever its computed value: with V at 2 the
      // floor is 600 - 200 = 400.
      long double v = Target->V;
      tv = std::max(tv, 150.0L * v * v - 100.0L * v);
    }
    // The award grows with the target's worth against the earner's. Ten points for a target worth
    // 3000, earned by something worth 1000, become 30 at scale 0 and 90 at scale 2. Floating point
    // keeps the product from overflowing an integer.
    long double x = static_cast<long double>(XPV) * tv * (static_cast<long double>(Target->Scale) + 1) / mv;
    x = std::trunc(x);
    // Clamp before converting: a figure outside the target type has no
    // defined conversion.
    if (!(x >= XPV_MIN)) x = XPV_MIN;
    if (x > XPV_MAX) x = XPV_MAX;
    xpv = static_cast<i64>(x);
  }
  // However weak the target, at least one point is given.
  DoleExperience(Mek, static_cast<std::int32_t>(std::max<i64>(xpv, 1)));
}

void DoleExperienceFromTarget(VrennPtr Mek, VrennPtr Target, std::int32_t XPV) {
  if (Target == nullptr) DoleExperience(Mek, XPV);
}

// Each skill has its own pool of points. When the pool covers the price of the next rank, the
// price is taken out and the rest stays: 90 points plus 30 at a price of 100 leave 20. One call
// raises at most one rank, and true means that it did.
bool DoleSkillExperience(VrennPtr Mek, int Skill, std::int32_t XPV) {
  VrennPtr pilot = LocatePilot(Mek);
  if (pilot == nullptr || Skill < 1 || Skill > NUMSKILL) return false;
  const std::int16_t pool = static_cast<std::int16_t>(NAS_SKILL_XP_BASE + Skill);
  AddNAtt(pilot->NA, NAG_EXPERIENCE, pool, XPV);
  std::int32_t r = NAttValue(pilot->NA, NAG_SKILL, static_cast<std::int16_t>(Skill));
  std::int32_t cost = SkillAdvCost(nullptr, r);
  if (NAttValue(pilot->NA, NAG_EXPERIENCE, pool) < cost) return false;
  // Points for a skill not yet learned still gather in its pool, but only direct learning turns
  // them into a first rank.
  if (r < 1 && !Direct_Skill_Learning) return false;
  AddNAtt(pilot->NA, NAG_EXPERIENCE, pool, -cost);
  AddNAtt(pilot->NA, NAG_SKILL, static_cast<std::int16_t>(Skill), 1);
  return true;
}

std::int16_t RepairSkillNeeded(VrennPtr Part) {
  if (!Live(Part)) return 32766;
  VrennPtr m = FindMaster(Part);
  if (!Live(m)) return 32766;
  // Biotech is tested first, so it decides the skill whoever owns the part. After that the same
  // material can need a different skill in a mecha and in a character.
  std::int32_t mat = MaterialOf(Part);
  if (mat == NAV_BIOTECH) return 22;
  if (m->G == VG_MECHA) {
    if (mat == NAV_MEAT) return 22;
    return Part->Scale != 0 ? 15 : 23;
  }
  if (m->G == VG_CHARACTER) {
    if (mat == NAV_METAL) {
      // Metal fixed to a meat parent has a skill of its own, whatever its scale.
      if (IsSubCom(Part) && MaterialOf(Part->Parent) == NAV_MEAT) return 24;
      return Part->Scale != 0 ? 15 : 23;
    }
    if (IsInvCom(Part)) return 22;
    return NotDestroyed(Part) ? 20 : 16;
  }
  return 15;
}

// Structure is mended first, and armour is paid from the cash that remains. The returned outcome
// is that of the structure alone, with 10 when it had no damage; 32766 means that part or fixer
// was not live.
std::int16_t PitFix(VrennPtr Part, VrennPtr Fixer) {
  if (!Live(Part) || !Live(Fixer)) return 32766;
  i64 sd = NAttValue(Part->NA, NAG_DAMAGE, NAS_STRUCDAMAGE);
  i64 ad = NAttValue(Part->NA, NAG_DAMAGE, NAS_ARMORDAMAGE);
  i64 cash = NAttValue(Fixer->NA, NAG_EXPERIENCE, NAS_CREDITS);
  int skill = SkillValue(Fixer, RepairSkillNeeded(Part));
  i64 r = 10;
  if (sd > 0) {
    r = RepairRoll(skill, sd, 6, cash);
    if (r > 0) {
      SetNAtt(Part->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 0);
    } else if (r < 0 && NotDestroyed(Part)) {
      // A botched repair makes things worse: an outcome of -2 on 30 points adds 60, for 90 in all.
      // An outcome of 0 changes nothing.
      AddNAtt(Part->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, Sat32(-r * sd));
    }
  }
  if (ad > 0) {
    // Armour costs a third of its damage, rounded down, so 1 or 2 points are mended for nothing if
    // the roll succeeds. Failure here does no harm.
    i64 a = RepairRoll(skill, ad / 3, 5, cash);
    if (a > 0) SetNAtt(Part->NA, NAG_DAMAGE, NAS_ARMORDAMAGE, 0);
  }
  SetNAtt(Fixer->NA, NAG_EXPERIENCE, NAS_CREDITS, Sat32(std::max<i64>(cash, 0)));
  return Sat16(r);
}

void ExpandCharacter(VrennPtr PC) {
  // A character that already has parts is left alone, so a repeated call adds no second set of
  // limbs.
  if (!IsCharacter(PC) || PC->SubCom != nullptr) return;
  std::int16_t size = MasterSize(PC);
  AddLimb(PC, GS_HEAD, size, "EXPAND_Head");
  VrennPtr body = AddLimb(PC, GS_BODY, size, "EXPAND_Body");
  AddPiece(body, VG_EXARMOR, 1, "EXPAND_Clothes", true);
  VrennPtr arm = AddLimb(PC, GS_ARM, size, "EXPAND_RightArm");
  AddPiece(arm, VG_HOLDER, GS_HAND, "EXPAND_RightHand", false);
  arm = AddLimb(PC, GS_ARM, size, "EXPAND_LeftArm");
  AddPiece(arm, VG_HOLDER, GS_HAND, "EXPAND_LeftHand", false);
  AddLimb(PC, GS_LEG, size, "EXPAND_RightLeg");
  AddLimb(PC, GS_LEG, size, "EXPAND_LeftLeg");
}

std::int16_t MappingRange(VrennPtr Mek, int Scale) {
  if (!Live(Mek)) return 0;
  VrennPtr sensor = SeekActiveIntrinsic(Mek, VG_SENSOR, GS_MAINSENSOR);
  i64 r = sensor != nullptr ? sensor->V : 0;
  VrennPtr pilot = LocatePilot(Mek);
  if (pilot != nullptr) r += StatOf(pilot, STAT_PERCEPTION) / 3;
  // Each scale step the looker has above the wanted scale doubles the range: 8 becomes 32 over two
  // steps. The other way, the first step is free and each later one halves it, so 20 becomes 5
  // over three steps, and never less than 1.
  if (Mek->Scale > Scale) {
    // Doubling stops mattering once the range is past any map.
    for (i64 s = static_cast<i64>(Scale) + 1; s <= Mek->Scale && std::abs(r) <= kI16Max; ++s) r *= 2;
  } else {
    for (i64 s = 0; s < static_cast<i64>(Scale) - Mek->Scale - 1 && r != 0; ++s) r /= 2;
    if (r < 1) r = 1;
  }
  return Sat16(r);
}

void AddMoraleDmg(VrennPtr PC, std::int32_t M) {
  VrennPtr pc = PersonOf(PC);
  if (pc == nullptr) return;
  i64 c = NAttValue(pc->NA, NAG_CONDITION, NAS_MORALEDAMAGE);
  // Negative damage is good morale. A blow of 2 or more that the resistance roll fails to beat
  // halves it first: at -40, a blow of 5 leads to -15 after a roll below 6, otherwise to -35.
  if (M > 1 && c < 0) {
    std::int16_t roll = RollStep(SkillValue(pc, NAS_RESISTANCE));
    if (roll < static_cast<i64>(M) + 1) c /= 2;
  }
  SetNAtt(pc->NA, NAG_CONDITION, NAS_MORALEDAMAGE, Within100(c + M));
}

void AddReputation(VrennPtr PC, int R, int V) {
  VrennPtr pc = PersonOf(PC);
  if (pc == nullptr || R < 1 || R > NUM_PERSONALITY_TRAITS) return;
  // Traits are kept under negative numbers, trait 3 at -3.
  const std::int16_t slot = static_cast<std::int16_t>(-R);
  i64 d = NAttValue(pc->NA, NAG_CHARDESCRIPTION, slot);
  // A change of nothing moves neither the trait nor the morale.
  if (V != 0) {
    if (R != 6) {
      // Acting the way the trait already leans lifts morale, and acting against it hurts; a trait
      // at 0 does neither. Changes of one point use the small step. Trait 6 ignores its present
      // leaning and follows only the sign of the change.
      int step = (V == 1 || V == -1) ? MORALE_REPSMALL : MORALE_REPBIG;
      const int sd = Sgn(static_cast<std::int32_t>(d));  // d was read from a 32-bit attribute
      if (sd == Sgn(V)) AddMoraleDmg(pc, -step);
      else if (sd == -Sgn(V)) AddMoraleDmg(pc, step);
    } else {
      AddMoraleDmg(pc, V > 0 ? -MORALE_REPSMALL : MORALE_REPSMALL);
    }
  }
  // In traits 1 and 2 a fall of two or more wipes out a good standing before it counts: 30 with -5
  // ends at -5, while -1 only brings it to 29. The morale step above has already used the old
  // standing.
  if ((R == 1 || R == 2) && V < -1 && d > 0) d = 0;
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, slot, Within100(d + V));
}

void AddStaminaDown(VrennPtr PC, int Strain) {
  VrennPtr pc = PersonOf(PC);
  if (pc == nullptr || Strain <= 0) return;
  // The whole strain goes to one place: with any stamina left it is charged there and trains skill
  // 26, even if it exceeds what remains; with none left it becomes morale damage and trains
  // nothing.
  if (CharCurrentStamina(pc) > 0) {
    AddNAtt(pc->NA, NAG_CONDITION, NAS_STAMINADOWN, Strain);
    DoleSkillExperience(pc, 26, Strain);
  } else {
    AddMoraleDmg(pc, Strain);
  }
}

void AddMentalDown(VrennPtr PC, int Strain) {
  VrennPtr pc = PersonOf(PC);
  if (pc == nullptr || Strain <= 0) return;
  // The same rule as for stamina, with skill 30 as the one trained.
  if (CharCurrentMental(pc) > 0) {
    AddNAtt(pc->NA, NAG_CONDITION, NAS_MENTALDOWN, Strain);
    DoleSkillExperience(pc, 30, Strain);
  } else {
    AddMoraleDmg(pc, Strain);
  }
}

std::int16_t CurrentStamina(VrennPtr PC) { return CharCurrentStamina(LocatePilot(PC)); }
std::int16_t CurrentMental(VrennPtr PC) { return CharCurrentMental(LocatePilot(PC)); }

bool HasTalent(VrennPtr PC, int T) {
  VrennPtr pilot = LocatePilot(PC);
  if (pilot == nullptr || T < 1 || T > NUMTALENT) return false;
  return NAttOf(pilot, NAG_TALENT, T) != 0;
}

std::int16_t LancematePoints(VrennPtr PC) {
  VrennPtr pilot = LocatePilot(PC);
  if (pilot == nullptr) return 0;
  // Charm 12, leadership 3 and renown 45 give 12 + 3 + 4 = 19, which makes 4 points.
  i64 n = static_cast<i64>(StatOf(pilot, STAT_CHARM)) + NAttOf(pilot, NAG_SKILL, NAS_LEADERSHIP) +
          NAttOf(pilot, NAG_CHARDESCRIPTION, NAS_RENOWNED) / 10;
  return Sat16(n / 4);
}

std::int16_t SkillRank(VrennPtr PC, int Skill) { return CharaSkillRank(LocatePilot(PC), Skill); }

bool HasSkill(VrennPtr PC, int Skill) {
  VrennPtr pilot = LocatePilot(PC);
  if (pilot == nullptr) return false;
  if (Skill >= 1 && Skill <= NUMSKILL && NAttOf(pilot, NAG_SKILL, Skill) > 0) return true;
  // The jack-of-all talent answers yes for any skill number, even one outside the valid range.
  return NAttOf(pilot, NAG_TALENT, NAS_JACKOFALL) != 0;
}

void InitAbility() {
  UnitStartLine("ability.pp");
  Ability_Messages = LoadStringList(ABILITY_MESSAGE_FILE);
}

void DoneAbility() {
  UnitDoneLine("ability.pp");
  DisposeSAtt(Ability_Messages);
}

// Capabilities are levels, so a rating of 3 covers levels 1 to 3.
bool HasPCommCapability(VrennPtr PC, int C) { return PCommRating(PC) >= C; }
