// Equipment and mecha descriptions.
#include "rules/damage_desc.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/qmholder.h"
#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"
#include "core/model/qmmovers.h"
#include "core/model/qmsensor.h"
#include "core/model/qmsupport.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/movement.h"

namespace {

using kinds::Live;
using kinds::SAttNumber;
using kinds::Sat32;

std::string Att(const Vrenn* v, const std::string& label) { return VrennSAttValue(v, label); }

bool IsRangedWeapon(const Vrenn* w) { return w->S == GS_BALLISTIC || w->S == GS_BEAMGUN || w->S == GS_MISSILE; }

// " RNG:" and the range bands of a weapon whose short band is R: a line
// attack reaches two bands, anything else three.
std::string RangeBands(int32_t R, const std::string& ATAT) {
  std::string it = " RNG:" + BStr(R) + "-" + BStr(2 * R);
  if (!HasAttackAttribute(ATAT, AA_LINEATTACK)) it += "-" + BStr(3 * R);
  return it;
}

// The attack attributes at the end of a line; a mystery weapon keeps them
// to itself. The attribute text joins the "TYPE" of round, add-ons and
// weapon with blanks whether or not each has one, so a weapon without any
// would show a run of blanks; those at either end are left out.
std::string AttributesPiece(const std::string& ATAT) {
  if (HasAttackAttribute(ATAT, AA_MYSTERY)) return " ???";
  const std::size_t first = ATAT.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const std::size_t last = ATAT.find_last_not_of(" \t");
  return " " + UpCase(ATAT.substr(first, last - first + 1));
}

// The line of a weapon, uncut.
std::string WeaponLine(VrennPtr W) {
  std::string it = BasicWeaponDesc(W);
  const bool caliber = CaliberRulesApply(W);
  VrennPtr Ammo = LocateGoodAmmo(W);

  const Vrenn* master = FindMaster(W);
  if (master != nullptr ? master->Scale != W->Scale : W->Scale > 0) it += " SF:" + BStr(W->Scale);

  const std::string ATAT = WeaponAttackAttributes(W);
  const bool launcher = W->S == GS_MISSILE;

  if (IsRangedWeapon(W)) {
    int32_t base = W->Stat[STAT_RANGE];
    if (caliber && launcher && Ammo != nullptr && Ammo->Stat[STAT_RANGE] >= 1) base = Ammo->Stat[STAT_RANGE];
    it += RangeBands(ScaleRange(base, W->Scale), ATAT);
  } else if (HasAttackAttribute(ATAT, AA_EXTENDED)) {
    it += " RNG:" + BStr(ScaleRange(2, W->Scale));
  }

  int32_t acc = W->Stat[STAT_ACCURACY];
  if (caliber && launcher && Ammo != nullptr && Ammo->Stat[STAT_ACCURACY] != 0) acc = Ammo->Stat[STAT_ACCURACY];
  it += " ACC:" + SgnStr(acc);

  it += " SPD:" + BStr(W->Stat[STAT_RECHARGE]);

  if ((W->S == GS_BALLISTIC || W->S == GS_BEAMGUN) && W->Stat[STAT_BURSTVALUE] > 0) {
    it += " BV:" + BStr(W->Stat[STAT_BURSTVALUE] + 1);
  }

  if (W->S == GS_BALLISTIC || launcher) {
    const int32_t capacity = (caliber && Ammo != nullptr) ? Ammo->Stat[STAT_AMMOPRESENT] : W->Stat[STAT_MAGAZINE];
    it += " " + BStr(AmmoRemaining(W)) + "/" + BStr(capacity) + "a";
  }

  it += AttributesPiece(ATAT);

  if (caliber) {
    const std::string cal = Att(W, SATT_CALIBER);
    if (!cal.empty()) it += " <" + cal + ">";
  }
  return it;
}

// The line of a load of ammunition, uncut. Missile rounds show their own
// range and accuracy under the caliber rule, which a load answers by its
// own caliber attributes, as a weapon does.
std::string AmmoLine(VrennPtr A) {
  std::string it = BasicWeaponDesc(A);
  const std::string ATAT = WeaponAttackAttributes(A);
  if (A->S == GS_MISSILE && CaliberRulesApply(A)) {
    const int32_t R = ScaleRange(A->Stat[STAT_RANGE], A->Scale);
    if (R > 0) it += RangeBands(R, ATAT);
    if (A->Stat[STAT_ACCURACY] != 0) it += " ACC:" + SgnStr(A->Stat[STAT_ACCURACY]);
  }
  if (A->S == GS_GRENADE) {
    it += " RNG:T";
    if (A->Stat[STAT_BURSTVALUE] > 0) it += " BV:" + BStr(A->Stat[STAT_BURSTVALUE] + 1);
  }
  it += " " + BStr(AmmoRoundsLeft(A)) + "/" + BStr(A->Stat[STAT_AMMOPRESENT]) + "a";
  it += AttributesPiece(ATAT);
  return it;
}

std::string FullWeaponLine(VrennPtr W) {
  std::string it;
  if (W->G == VG_WEAPON) {
    it = WeaponLine(W);
  } else if (W->G == VG_AMMO) {
    it = AmmoLine(W);
  }
  return it + " ARC:" + DamageString("WEAPONINFO_ARC" + BStr(WeaponArc(W)));
}

std::string WAOLine(VrennPtr WAO) {
  std::string it = DamageString("WAO_" + BStr(WAO->S));
  if (WAO->V != 0) it += " DC:" + SgnStr(WAO->V);
  if (WAO->Stat[STAT_RANGE] != 0) it += " RNG:" + SgnStr(WAO->Stat[STAT_RANGE]);
  if (WAO->Stat[STAT_ACCURACY] != 0) it += " ACC:" + SgnStr(WAO->Stat[STAT_ACCURACY]);
  if (WAO->Stat[STAT_RECHARGE] != 0) it += " SPD:" + SgnStr(WAO->Stat[STAT_RECHARGE]);
  return it + AttributesPiece(WeaponAttackAttributes(WAO));
}

// The highest level with a phrase of its own: the levels above it add
// nothing, so a huge level from a design file costs no long walk.
int64_t LastPCSPhrase() {
  const std::string head = "PCS_FUN";
  int64_t last = 0;
  for (SAttPtr a = Damage_Strings; a != nullptr; a = a->Next) {
    const std::string key = UpCase(RetrieveAPreamble(a->Info));
    if (key.size() <= head.size() || key.size() > head.size() + 9 || key.compare(0, head.size(), head) != 0) continue;
    const std::string digits = key.substr(head.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    last = std::max<int64_t>(last, std::stoll(digits));
  }
  return last;
}

std::string PCSLine(int N) {
  std::string it = DamageString("PCS_Fun1");
  const int64_t last = std::min<int64_t>(N, LastPCSPhrase());
  // Once the line is longer than a short string the rest cannot show.
  for (int64_t n = 2; n <= last && it.size() <= SHORT_STRING_MAX; ++n) {
    it += DamageString("PCS_Fun" + std::to_string(n));
  }
  return it;
}

std::string MoveSysLine(VrennPtr Part) {
  return DamageString("MoveSys_Class") + " " + BStr(Part->V) + " " + MOVESYSMAN(Part->S).Name;
}

std::string ModifierLine(VrennPtr Part) {
  std::vector<std::string> entries;
  if (Part->S == GS_STATMODIFIER) {
    for (int n = 1; n <= NumVrennStats; ++n) {
      if (Part->Stat[n] != 0) entries.push_back(SgnStr(Part->Stat[n]) + " " + I18N_Name("StatName", StatName(n)));
    }
  } else if (Part->S == GS_SKILLMODIFIER) {
    const int skill = Part->Stat[STAT_SKILLTOMODIFY];
    const std::string name = (skill >= 1 && skill <= NUMSKILL) ? SkillMan(skill).Name : "Unknown Skill";
    entries.push_back(I18N_Name("SkillMan", name) + " " + SgnStr(Part->Stat[STAT_SKILLMODBONUS]));
  }
  if (Part->V > 0) entries.push_back(BStr(Part->V) + " Trauma");
  std::string it;
  for (const std::string& e : entries) {
    if (!it.empty()) it += ", ";
    it += e;
  }
  if (!it.empty()) it += ".";
  return it;
}

std::string ShieldLine(VrennPtr Part) { return DamageString("Shield_Desc") + SgnStr(Part->Stat[1]); }

std::string UsableLine(VrennPtr Part) {
  return ReplaceHash(ReplaceHash(DamageString("Usable_Desc"), BStr(Part->Stat[1])), BStr(Part->Stat[2]));
}

// The separation modes a part lists, 1..K in order: only the modes with a
// "SEPARATE_" + i attribute of their own. The attributes are looked at, not
// every number up to K, so a huge K from a design file costs nothing.
std::vector<int64_t> SeparationModes(const Vrenn* Part, int64_t K) {
  const std::string head = SATT_SEPARATE;
  std::vector<int64_t> modes;
  for (SAttPtr a = Part->SA; a != nullptr; a = a->Next) {
    const std::string key = UpCase(RetrieveAPreamble(a->Info));
    if (key.size() <= head.size() || key.compare(0, head.size(), head) != 0) continue;
    const std::string digits = key.substr(head.size());
    if (digits.size() > 10 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    const int64_t i = std::stoll(digits);
    // "SEPARATE_01" is not the attribute of mode 1.
    if (i < 1 || i > K || std::to_string(i) != digits) continue;
    if (Att(Part, head + digits).empty()) continue;
    modes.push_back(i);
  }
  std::sort(modes.begin(), modes.end());
  modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
  return modes;
}

// The extended line, uncut. Once the text is longer than a short string
// the rest cannot show, so the walk stops there; what it gives back is
// then a true beginning of the whole line, longer than the cut, and
// cutting it gives the same as cutting the whole.
bool Full(const std::string& s) { return s.size() > SHORT_STRING_MAX; }

std::string ExtendedLine(VrennPtr Part);

void AddSubComLines(std::string& it, VrennPtr Part) {
  for (VrennPtr p = Part->SubCom; p != nullptr && !Full(it); p = p->Next) {
    if (Live(p)) it += " " + ExtendedLine(p);
  }
}

std::string ExtendedLine(VrennPtr Part) {
  std::string it;
  switch (Part->G) {
    case VG_WEAPON:
    case VG_AMMO:
      it = FullWeaponLine(Part);
      break;
    case VG_MOVESYS:
      it = MoveSysLine(Part);
      break;
    case VG_MODIFIER:
      it = ModifierLine(Part);
      break;
    case VG_USABLE:
      it = UsableLine(Part);
      break;
    case VG_SHIELD:
      it = ShieldLine(Part);
      AddSubComLines(it, Part);
      break;
    case VG_WEAPONADDON:
      it = WAOLine(Part);
      AddSubComLines(it, Part);
      break;
    case VG_SUPPORT:
      it = ReplaceHash(DamageString("SupportDesc"), BStr(Part->V));
      if (Cheat_ExtendedDescription_ShowHighOutput && Part->Stat[STAT_ENGINESUBTYPE] == EST_HIGHOUTPUT) {
        it += " HighOutput";
      }
      break;
    case VG_MODULE:
      break;
    default:
      if (Part->G == VG_ELECTRONICS && Part->S == GS_PCS) {
        it = PCSLine(Part->V);
      } else {
        AddSubComLines(it, Part);
      }
      break;
  }
  if (Full(it)) return it;

  it += " cmx:" + BStr(ComponentComplexity(Part)) + ".";

  if (SAttNumber(Part, SATT_TRANSFORMABLE) > 0) {
    it += " Form:" + Att(Part, SATT_TRANSFORM_NAME + BStr(SAttNumber(Part, SATT_TRANSFORM_CURRENT)));
  }
  const int32_t K = SAttNumber(Part, SATT_SEPARABLE);
  if (K > 0) {
    it += " Purge Mode:";
    for (int64_t i : SeparationModes(Part, K)) {
      if (Full(it)) break;
      it += std::to_string(i) + ".";
    }
  }
  return it;
}

// The raw rank of a skill.
int32_t RawRank(const Vrenn* PC, int skill) { return NAttValue(PC->NA, NAG_SKILL, static_cast<int16_t>(skill)); }

// The line of a live part, cut short; nothing for a dead or missing one.
std::string CutLine(VrennPtr Part, std::string (*line)(VrennPtr)) {
  if (!Live(Part)) return std::string();
  return CutShortString(line(Part));
}

}  // namespace

std::string DamageString(const std::string& key) { return SAttValue(Damage_Strings, key); }

std::string BasicWeaponDesc(VrennPtr Weapon) {
  if (!Live(Weapon)) return std::string();
  std::string it = DCName(WeaponDC(Weapon, 0), Weapon->Scale);
  if (Weapon->G == VG_WEAPON) it += std::string(" ") + DEFAULTWEAPONNAME(Weapon->S);
  return CutShortString(it);
}

std::string WeaponDescription(VrennPtr Weapon) { return CutLine(Weapon, FullWeaponLine); }

std::string WAODescription(VrennPtr WAO) { return CutLine(WAO, WAOLine); }

std::string PCSDescription(int N) { return CutShortString(PCSLine(N)); }

std::string MoveSysDescription(VrennPtr Part) { return CutLine(Part, MoveSysLine); }

std::string ModifierDescription(VrennPtr Part) { return CutLine(Part, ModifierLine); }

std::string ShieldDescription(VrennPtr Part) { return CutLine(Part, ShieldLine); }

std::string UsableDescription(VrennPtr Part) { return CutLine(Part, UsableLine); }

std::string ExtendedDescription(VrennPtr Part) { return CutLine(Part, ExtendedLine); }

std::string MSG_MassMeter(VrennPtr PC) {
  if (!Live(PC)) return std::string();
  const int32_t IM = IntrinsicMass(PC);
  const int32_t EM = EquipmentMass(PC);
  const int64_t E = VrennEncumberance(PC);
  int64_t Limit = 2 * E - 1;
  if (PC->G == VG_CHARACTER) Limit += RawRank(PC, NAS_WEIGHTLIFTING);
  const int64_t Limit2 = E + Limit;
  std::string it = ReplaceHash(I18N_MsgString("CreateEqpMenu", "MassMeter"), MakeMassString(IM, PC->Scale),
                               MakeMassString(EM, PC->Scale));
  it += ReplaceHash(I18N_MsgString("CreateEqpMenu", "MassMeter_Limit"), MakeMassString(Sat32(Limit), PC->Scale));
  if (EM > Limit2) {
    it += I18N_MsgString("CreateEqpMenu", "MassMeter_LimitOver2");
  } else if (EM > Limit) {
    it += I18N_MsgString("CreateEqpMenu", "MassMeter_LimitOver");
  }
  return CutShortString(it);
}

std::string MechaDescription(VrennPtr Mek) {
  if (!Live(Mek)) return "ERROR: Broken data.";
  if (Mek->G != VG_MECHA) return "NOT A MECHA!";
  std::string it = MassString(Mek);
  auto add = [&it](const std::string& piece) { it += " " + piece; };
  add(FORMNAME(Mek->S));
  add("MV:" + SgnStr(MechaManeuver(Mek)));
  add("TR:" + SgnStr(MechaTargeting(Mek)));
  add("SE:" + SgnStr(MechaSensorRating(Mek)));

  const int16_t hands = CountActiveParts(Mek, VG_HOLDER, GS_HAND);
  if (hands > 0) add(AbilityMessage("MEKDESC_Hands") + ":" + BStr(hands));
  const int16_t mounts = CountActiveParts(Mek, VG_HOLDER, GS_MOUNT);
  if (mounts > 0) add(AbilityMessage("MEKDESC_Mounts") + ":" + BStr(mounts));

  bool moves = false;
  for (int mode = 1; mode <= NUMMOVEMODE; ++mode) {
    const int16_t rate = BaseMoveRate(Mek, mode);
    if (rate <= 0) continue;
    moves = true;
    const int16_t jump = mode == MM_FLY ? JumpTime(Mek) : 0;
    if (jump != 0) {
      add(AbilityMessage("MEKDESC_Jump") + ":" + BStr(jump) + "s");
    } else {
      add(I18N_Name("MoveModeName", MoveModeName[mode]) + ":" + BStr(rate));
    }
  }

  if (const Vrenn* engine = SeekVrenn(Mek, VG_SUPPORT, GS_ENGINE)) {
    const std::string e = AbilityMessage("MEKDESC_ENGINE" + BStr(engine->Stat[STAT_ENGINESUBTYPE]));
    if (!e.empty()) add(e);
  }

  if (!moves) add(AbilityMessage("MEKDESC_Immobile"));
  if (Destroyed(Mek)) add(AbilityMessage("MEKDESC_Destroyed"));
  if (SeekVrenn(Mek, VG_COCKPIT, 0) == nullptr) add(AbilityMessage("MEKDESC_NoCockpit"));

  if (Cheat_MechaDescription_ShowMassMeter) add(MSG_MassMeter(Mek));
  return CutShortString(it);
}
