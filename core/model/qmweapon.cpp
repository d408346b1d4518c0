/*
 * Turns the S, V and stats of weapons, magazines and add-ons into names, damage, mass, prices and
 * firing arcs, and decides what may be fitted to a weapon. The attack and status tables feed
 * AttackAttributeValue, which the weapon, add-on and ammunition prices share. NotGoodAmmo is the
 * matching rule behind IsLegalWeaponSub. The Check functions bring fields into the ranges the
 * formulas expect, while the Init functions fill starting stats from S, V and the parent. Results
 * are mostly computed wide and saturated on return.
 */
#include "core/model/qmweapon.h"

#include <array>
#include <string_view>

#include "core/base/checkedindex.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/kindmath.h"
#include "core/model/qmmodule.h"

using namespace kinds;

namespace {

// Indexed directly by weapon type, GS_MELEE 0 to GS_MISSILE 4, so the order must follow those
// constants.
const char* const kWeaponNames[5] = {"Melee Weapon", "Energy Weapon", "Gun", "Beam Gun", "Missile Launcher"};

struct AttackAttribute {
  std::string_view name;
  std::int16_t cost;
};

// Entry n - 1 belongs to AA number n, so the order must match the AA constants. Costs are in
// tenths: 15 multiplies a price by 1.5, 10 leaves it alone and 2 cuts it to a fifth. Names must be
// upper case, since the keyword scan compares them with upper-cased words.
const AttackAttribute kAttackAttributes[NUM_ATTACK_ATTRIBUTES] = {
    {"SWARM", 15},       {"BLAST", 15},  {"LINE", 20},   {"SCATTER", 9},   {"EXTEND", 11},
    {"HYPER", 250},      {"ARMORPIERCING", 20},          {"MYSTERY", 10},  {"THROWN", 15},
    {"RETURN", 30},      {"ARMORIGNORE", 85},            {"INTERCEPT", 25}, {"OVERLOAD", 15},
    {"BRUTAL", 20},      {"FLAIL", 25},  {"ANTIAIR", 12}, {"SMOKE", 2},     {"GAS", 10},
    {"DRONE", 20},       {"NOMETAL", 10}, {"STRAIN", 7},  {"COMPLEX", 7},
};
// What a number outside the table reads: no name, the neutral cost.
const AttackAttribute kNoAttackAttribute = {"", 10};

// Entry radius - 1, also in tenths: radius 1 multiplies by 1 and radius 4 by 3.5.
const std::uint8_t kBlastModCost[MAX_BLAST_RATING] = {10, 20, 30, 35, 40, 45, 50, 55,
                                                      60, 65, 70, 75, 80, 85, 90, 95};

const StatusEffectDesc kNoStatus = {"", 0, 0, 0, 10, {false, false, false}, "", {0, 0, 0, 0, 0, 0, 0, 0}};

// Entry n - 1 describes status slot n, as with RUST at NAS_RUST, 18. Inserting a row would shift
// the later slots. The mixed-case names do not match an upper-cased keyword, so they do not affect
// prices.
const StatusEffectDesc kStatus[NUM_STATUS_FX] = {
    {"POISON", 12, 16, 10, 15, {false, true, false}, "0 1 0 12 ARMORIGNORE CANRESIST", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"BURN", -1, 23, 5, 19, {true, true, true}, "0 2 0 16 CANRESIST", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"REGEN", 0, 0, 0, 5, {false, true, true}, "2 1 20 0", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"STONE", 0, 0, 0, 20, {false, true, false}, "", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"HAYWIRE", 0, 15, 15, 20, {true, false, false}, "", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"Inhuman Visage", 0, 16, 60, 10, {false, false, false}, "", {0, 0, 0, 0, 0, 0, 0, -5}},
    {"Twitchy Hands", 0, 16, 50, 10, {false, false, false}, "", {0, 0, 0, 0, -5, 0, 0, 0}},
    {"Depression", 0, 16, 75, 10, {false, false, false}, "", {0, 0, 0, 0, 0, 0, 0, -2}},
    {"Rejection", 0, 16, 100, 10, {false, false, false}, "", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"Body Aches", 0, 16, 120, 10, {false, false, false}, "", {-5, 0, 0, 0, 0, 0, 0, 0}},
    {"Anemia", 0, 16, 150, 10, {false, false, false}, "", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"Irrational Anger", 0, 16, 500, 10, {false, false, false}, "", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"Neural Lag", 0, 16, 1500, 10, {false, false, false}, "", {0, 0, -5, 0, 0, 0, 0, 0}},
    {"Major Neural Failure", 0, 16, 2000, 10, {false, false, false}, "", {-5, 0, -6, -5, -3, -5, -1, -7}},
    {"Cerebrospinal Shock", 0, 16, 3000, 10, {false, false, false}, "1 1 4 5 CanResist", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"Toxic Leakage", 0, 16, 4500, 10, {false, false, false}, "1 1 1 5 CanResist", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"Shutdown", 0, 16, 10000, 10, {false, false, false}, "0 1 0 10 ARMORIGNORE CANRESIST", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"RUST", 10, 15, 100, 95, {true, false, false}, "", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"STUN", 4, 20, 1, 12, {false, true, true}, "", {0, 0, -5, 0, 0, 0, 0, 0}},
    {"SICKNESS", 20, 16, 20, 15, {false, true, false}, "", {-2, -2, -2, -2, -2, -2, -2, -2}},
    {"Half-Blinded", 0, 0, 0, 10, {false, false, false}, "", {0, 0, 0, -7, 0, 2, 0, 0}},
    {"Spinal Injury", 0, 0, 0, 10, {false, false, false}, "", {-2, -4, -3, 0, 0, 0, 0, 0}},
    {"Torn Ligaments", 0, 0, 0, 10, {false, false, false}, "", {-5, -2, -2, 0, 0, 0, 0, 0}},
    {"Crushed Bones", 0, 0, 0, 10, {false, false, false}, "", {-3, -3, -4, 0, -2, 0, 0, 0}},
    {"Heart Injury", 0, 0, 0, 10, {false, false, false}, "", {-2, -5, -2, 0, 0, -2, 0, 0}},
};

// The effect names with their lengths, so the keyword scan of a weapon's
// "TYPE" compares lengths before bytes.
const std::array<std::string_view, NUM_STATUS_FX>& StatusNames() {
  // Built once on first use. The views point into string literals held by kStatus, so they stay
  // valid for the whole run.
  static const std::array<std::string_view, NUM_STATUS_FX> names = [] {
    std::array<std::string_view, NUM_STATUS_FX> it{};
    for (int n = 0; n < NUM_STATUS_FX; ++n) it[static_cast<std::size_t>(n)] = kStatus[n].Name;
    return it;
  }();
  return names;
}

bool IsWeapon(const Vrenn* v) { return Live(v) && v->G == VG_WEAPON; }

// The price fraction of a weapon. Products are kept in 128 bits; the
// reduction by 100 that keeps the figures small never takes the
// denominator to 0, and a figure that would outgrow even 128 bits is
// reduced early (only designs far beyond any real one get there).
struct PriceFraction {
  i128 num = 1;
  i128 den = 1;

  static constexpr i128 kHuge = static_cast<i128>(1) << 100;

  void Settle() {
    // Numerator and denominator shrink together, which keeps the ratio apart from rounding. Once
    // the denominator is below 100 it can shrink no further, and the cap on the numerator takes
    // over.
    while ((num > kHuge || num < -kHuge || den > kHuge) && den >= 100) {
      num /= 100;
      den /= 100;
    }
    if (num > kHuge) num = kHuge;
    if (num < -kHuge) num = -kHuge;
  }
  void Multiply(i64 a, i64 b) {
    num *= a;
    den *= b;
    Settle();
  }
  // Unlike Multiply, this cuts both figures by 100 as soon as one passes 100000, so 150000/2500
  // becomes 1500/25. The cut drops remainders, so swapping the two methods or reordering terms can
  // change a price.
  void AddTerm(i64 a, i64 b) {
    num *= a;
    den *= b;
    while ((num > 100000 || den > 100000) && den >= 100) {
      num /= 100;
      den /= 100;
    }
    Settle();
  }
};

}  // namespace

const char* DEFAULTWEAPONNAME(int type) {
  if (type < 0) type = 0;
  if (type > 4) type = 4;
  return kWeaponNames[type];
}

const char* AA_NAME(int n) {
  // The names come from string literals, so data() ends in a null and can serve as a C string. A
  // name built from part of a longer string would break this.
  return checked::At(kAttackAttributes, n, 1, "the attack attributes", kNoAttackAttribute).name.data();
}
std::int16_t AA_COST(int n) {
  return checked::At(kAttackAttributes, n, 1, "the attack attributes", kNoAttackAttribute).cost;
}
std::uint8_t BLASTMODCOST(int r) { return kBlastModCost[Clamp(r, 1, MAX_BLAST_RATING) - 1]; }

const StatusEffectDesc& StatusEffect(int n) {
  return checked::At(kStatus, n, 1, "the status effects", kNoStatus);
}
const char* SX_NAME(int n) { return StatusEffect(n).Name; }
std::int16_t SX_RESISTTARGET(int n) { return StatusEffect(n).ResistTarget; }
std::uint8_t SX_REPSKILL(int n) { return StatusEffect(n).RepSkill; }
std::int16_t SX_REPCOST(int n) { return StatusEffect(n).RepCost; }
std::uint8_t SX_COST(int n) { return StatusEffect(n).Cost; }
bool SX_VUNERABILITY(int n, int material) {
  // Rejected before indexing, since Vulnerable has three entries, 0..2.
  if (material < 0 || material > 2) return false;
  return StatusEffect(n).Vulnerable[material];
}
const char* SX_EFFECT_STRING(int n) { return StatusEffect(n).EffectString; }
std::int16_t SX_STATMOD(int n, int stat) {
  if (stat < 1 || stat > 8) return 0;
  return StatusEffect(n).StatMod[stat - 1];
}

std::int32_t ScaleDC(std::int32_t dc, int scale) {
  // Scale 0 leaves the figure alone, scale 1 doubles it, and further scales multiply by five: DC 3
  // at scale 3 becomes 3 * 2 * 25 = 150.
  if (scale <= 0) return dc;
  i64 it = static_cast<i64>(dc) * 2;
  return Sat32(TimesFivePow(it, scale - 1, kI32Max));
}

std::string DCName(std::int32_t dc, int scale) {
  std::string it = "DC" + std::to_string(dc);
  // The suffix is the multiplier, not the scale: DC 5 at scale 2 reads "DC5x10".
  if (scale > 0) it += "x" + std::to_string(ScaleDC(1, scale));
  return it;
}

// S and V must be set first, because range is derived from them: at V 10 a ballistic weapon gets
// 5, a beam gun 7 and a missile launcher 6. Melee types get just the recharge, and stats not named
// here keep their old values.
void InitWeapon(Vrenn* weapon) {
  if (!Live(weapon)) return;
  i64 v = weapon->V;
  switch (weapon->S) {
    case GS_BALLISTIC:
      SetStat(weapon, STAT_RANGE, (v + 1) / 2);
      SetStat(weapon, STAT_MAGAZINE, 10);
      break;
    case GS_BEAMGUN:
      SetStat(weapon, STAT_RANGE, v / 2 + 2);
      break;
    case GS_MISSILE:
      SetStat(weapon, STAT_RANGE, v / 3 + 3);
      SetStat(weapon, STAT_MAGAZINE, 10);
      break;
    default:
      break;
  }
  SetStat(weapon, STAT_RECHARGE, 2);
}

void InitAmmoStats(Vrenn* ammo) {
  if (!Live(ammo)) return;
  const Vrenn* parent = ammo->Parent;
  // The magazine must already be linked to its weapon to be filled to capacity; otherwise it
  // starts with one round.
  SetStat(ammo, STAT_AMMOPRESENT, IsWeapon(parent) ? StatOf(parent, STAT_MAGAZINE) : 1);
  SetStat(ammo, STAT_GRENADESKILL, 2);
}

std::string AmmoClipNameLine(const std::string& weapon_name) { return "NAME <" + weapon_name + " Clip>"; }

void InitAmmo(Vrenn* ammo, const std::string& weapon_name) {
  if (!Live(ammo)) return;
  InitAmmoStats(ammo);
  if (IsWeapon(ammo->Parent)) SetSAtt(ammo->SA, AmmoClipNameLine(weapon_name));
}

std::int16_t WeaponBaseDamage(const Vrenn* weapon) {
  if (!Live(weapon)) return 0;
  if (weapon->S == GS_EMELEE) return Sat16((static_cast<i64>(weapon->V) + 1) / 2);
  if (weapon->S == GS_MISSILE) return -1;
  return weapon->V;
}

std::int16_t WeaponBaseMass(const Vrenn* weapon) {
  if (!Live(weapon)) return 0;
  // Missiles are handled before WeaponBaseDamage is called, since its -1 for them would otherwise
  // become a mass.
  if (weapon->S == GS_MISSILE || weapon->S == GS_EMELEE) return 1;
  if (weapon->S == GS_BALLISTIC) {
    return Sat16(static_cast<i64>(WeaponBaseDamage(weapon)) + StatOf(weapon, STAT_BURSTVALUE));
  }
  return WeaponBaseDamage(weapon);
}

std::int32_t AmmoRoundsLeft(const Vrenn* ammo) {
  if (!Live(ammo)) return 0;
  // STAT_AMMOPRESENT is the full load and firing is counted apart in NAS_AMMOSPENT. The difference
  // is not floored at 0, so callers test for less than 1 rather than for equality.
  return Sat32(static_cast<i64>(StatOf(ammo, STAT_AMMOPRESENT)) - NAttOf(ammo, NAG_WEAPONMODIFIER, NAS_AMMOSPENT));
}

std::int16_t AmmoBaseDamage(const Vrenn* ammo) {
  if (!Live(ammo)) return 0;
  if (ammo->S != GS_MISSILE) return 1;
  // Missiles count by the rounds still unspent: V 10 with 20 left gives 200 / 25 = 8. A spent
  // magazine still gives 1.
  i64 it = static_cast<i64>(ammo->V) * AmmoRoundsLeft(ammo) / 25;
  return Sat16(it < 1 ? 1 : it);
}

std::int16_t AmmoBaseMass(const Vrenn* ammo) {
  if (!Live(ammo)) return 0;
  if (ammo->S == GS_MISSILE || ammo->S == GS_GRENADE) return AmmoBaseDamage(ammo);
  // This has no minimum: V 5 weighs 1 with 30 rounds left and 0 with 10.
  return Sat16(static_cast<i64>(ammo->V) * AmmoRoundsLeft(ammo) / 100);
}

bool CaliberRulesApply(const Vrenn* part) {
  // The general switch covers every part. The compatible mode covers just a part that carries a
  // caliber text, and the rest keep the plain rules.
  if (Backport_Caliber) return true;
  if (!Backport_Caliber_QM1Compatible || !Live(part)) return false;
  return !SAttText(part, SATT_CALIBER).empty() || !SAttText(part, SATT_CALIBERORG).empty();
}

std::string AmmoName(const Vrenn* ammo) {
  if (!Live(ammo)) return "";
  std::string it = DCName(ammo->V, ammo->Scale);
  if (CaliberRulesApply(ammo)) it += " " + SAttText(ammo, SATT_CALIBER);
  it += ammo->S == GS_MISSILE ? " Missile" : " Round";
  std::int32_t r = AmmoRoundsLeft(ammo);
  if (r > 1) it += "s";
  it += " x " + std::to_string(r);
  return it;
}

std::string WeaponName(const Vrenn* part) {
  if (!Live(part)) return "";
  if (part->G != VG_WEAPON) return "Other";
  return DCName(part->V, part->Scale) + " " + DEFAULTWEAPONNAME(part->S);
}

// True means the magazine does not fit. Type and scale must match under both rule sets; without
// caliber rules V must match too, and with them the caliber names are compared instead.
bool NotGoodAmmo(const Vrenn* wep, const Vrenn* mag) {
  if (!Live(wep) || !Live(mag)) return true;
  std::string a = Upper(SAttText(wep, SATT_CALIBERORG));
  std::string b = Upper(SAttText(mag, SATT_CALIBERORG));
  std::string c = Upper(SAttText(wep, SATT_CALIBER));
  std::string d = Upper(SAttText(mag, SATT_CALIBER));
  // In compatible mode a caliber text on either part brings both under the caliber rules.
  bool cal = Backport_Caliber ||
             (Backport_Caliber_QM1Compatible && (!a.empty() || !b.empty() || !c.empty() || !d.empty()));
  if (mag->G != VG_AMMO || mag->S != wep->S || mag->Scale != wep->Scale) return true;
  if (!cal && mag->V != wep->V) return true;
  if (AmmoRoundsLeft(mag) < 1) return true;
  if (cal && wep->S == GS_MISSILE &&
      static_cast<i64>(mag->V) * StatOf(mag, STAT_AMMOPRESENT) > static_cast<i64>(wep->V) * 10) {
    return true;
  }
  if (Backport_Caliber && wep->S == GS_MISSILE) return false;
  if (!cal) return false;
  // A part with one caliber name uses it for both, then a match between either pair is enough. If
  // just one of the two parts has names, nothing matches and the magazine is refused.
  if (c.empty()) c = a;
  if (a.empty()) a = c;
  if (d.empty()) d = b;
  if (b.empty()) b = d;
  bool good = a == b || a == d || c == b || c == d;
  return !good;
}

void CheckWeaponRange(Vrenn* weapon) {
  if (!Live(weapon)) return;
  weapon->S = Sat16(Clamp(weapon->S, 0, 4));
  weapon->V = Sat16(Clamp(weapon->V, 1, 25));
  // Tested after S is clamped, because range and burst are forced to 0 for melee types and a bad S
  // could settle into one.
  bool melee = weapon->S == GS_MELEE || weapon->S == GS_EMELEE;
  SetStat(weapon, STAT_RANGE, melee ? 0 : Clamp(StatOf(weapon, STAT_RANGE), 1, 50));
  SetStat(weapon, STAT_ACCURACY, Clamp(StatOf(weapon, STAT_ACCURACY), -5, 5));
  if (StatOf(weapon, STAT_RECHARGE) <= 0) SetStat(weapon, STAT_RECHARGE, 1);
  i64 burst = StatOf(weapon, STAT_BURSTVALUE);
  if (melee || burst < 0) burst = 0;
  SetStat(weapon, STAT_BURSTVALUE, burst > 10 ? 10 : burst);
  if (weapon->S == GS_BALLISTIC || weapon->S == GS_MISSILE) {
    if (StatOf(weapon, STAT_MAGAZINE) <= 0) SetStat(weapon, STAT_MAGAZINE, 1);
  } else {
    SetStat(weapon, STAT_MAGAZINE, 0);
  }
}

void CheckAmmoRange(Vrenn* ammo) {
  if (!Live(ammo)) return;
  // Grenades are legal here though no weapon type has that number. They alone keep a burst value
  // and have their skill checked.
  if (ammo->S != GS_BALLISTIC && ammo->S != GS_MISSILE && ammo->S != GS_GRENADE) ammo->S = GS_BALLISTIC;
  ammo->V = Sat16(Clamp(ammo->V, 1, 25));
  if (ammo->S == GS_GRENADE) {
    SetStat(ammo, STAT_BURSTVALUE, Clamp(StatOf(ammo, STAT_BURSTVALUE), 0, 10));
    i64 skill = StatOf(ammo, STAT_GRENADESKILL);
    if (skill < 1 || skill > 5) SetStat(ammo, STAT_GRENADESKILL, 2);
  } else {
    SetStat(ammo, STAT_BURSTVALUE, 0);
  }
  if (StatOf(ammo, STAT_AMMOPRESENT) <= 0) SetStat(ammo, STAT_AMMOPRESENT, 1);
}

void CheckWeaponAddonRange(Vrenn* addon) {
  if (!Live(addon)) return;
  addon->S = Sat16(Clamp(addon->S, 0, 3));
  addon->V = Sat16(Clamp(addon->V, 0, 2));
  SetStat(addon, 1, Clamp(StatOf(addon, 1), 0, 5));
  SetStat(addon, 2, Clamp(StatOf(addon, 2), 0, 3));
  SetStat(addon, 3, Clamp(StatOf(addon, 3), 0, 3));
}

std::int32_t AttackAttributeValue(const Vrenn* part) {
  if (!Live(part)) return 0;
  // Each keyword multiplies the factor; a long list of costly keywords
  // would outgrow any width, so the factor stops at the 32-bit limit.
  i64 it = 10;
  std::string rest = SAttText(part, "TYPE");
  while (!rest.empty()) {
    // If ExtractWord gives nothing and the text has not shrunk, the loop stops instead of running
    // forever.
    std::size_t before = rest.size();
    std::string word = Upper(ExtractWord(rest));
    if (word.empty()) {
      if (rest.size() >= before) break;
      continue;
    }
    for (int n = 1; n <= NUM_ATTACK_ATTRIBUTES; ++n) {
      if (word == kAttackAttributes[n - 1].name) it = Clamp(it * kAttackAttributes[n - 1].cost / 10, 0, kI32Max);
    }
    for (int n = 1; n <= NUM_STATUS_FX; ++n) {
      if (word == StatusNames()[n - 1]) it = Clamp(it * kStatus[n - 1].Cost / 10, 0, kI32Max);
    }
    // BLAST has already been charged as a keyword; its radius is then taken off the text and
    // charged as well. "BLAST 3" goes from 10 to 15 to 45. Taking the number here also keeps it
    // from being read as the next word.
    if (word == "BLAST") {
      i64 radius = Clamp(ExtractValue(rest), 1, MAX_BLAST_RATING);
      it = Clamp(it * kBlastModCost[radius - 1] / 10, 0, kI32Max);
    }
  }
  // The factor does not fall below half price: SMOKE alone gives 2, which is raised to 5.
  if (it < 5) it = 5;
  return Sat32(it);
}

std::int32_t WeaponValue(const Vrenn* weapon) {
  if (!Live(weapon)) return 0;
  i64 v = weapon->V;
  i64 base;
  if (weapon->S == GS_EMELEE) base = v * (weapon->Scale == 0 ? 250 : 125);
  else if (weapon->S == GS_BEAMGUN) base = v * (weapon->Scale == 0 ? 225 : 75);
  else base = v * 35;

  PriceFraction f;
  // The terms are applied to one fraction and divided once at the end. A ballistic weapon of V 10
  // with InitWeapon's stats, no accuracy, burst or keywords has base 350 and factors 7/5, 5/5,
  // 4/4, 9/10 and 10/10, which give 441.
  f.AddTerm(static_cast<i64>(StatOf(weapon, STAT_RANGE)) + 2, 5);
  i64 acc = StatOf(weapon, STAT_ACCURACY);
  if (acc > 0) f.Multiply(acc + 5, 5);
  else if (acc < 0) f.Multiply(acc + 10, 10);
  f.AddTerm(2 * static_cast<i64>(StatOf(weapon, STAT_RECHARGE)) + 1, 5);
  if (weapon->S == GS_BALLISTIC || weapon->S == GS_BEAMGUN) {
    f.AddTerm(3 * static_cast<i64>(StatOf(weapon, STAT_BURSTVALUE)) + 4, 4);
    if (weapon->S == GS_BEAMGUN) f.Multiply(3, 2);
  }
  i64 mag = StatOf(weapon, STAT_MAGAZINE);
  if (weapon->S == GS_BALLISTIC) {
    // Small magazines are cheaper: 1 round gives half price, 6 give three quarters, 7..9 four
    // fifths and 10..19 nine tenths. From 20 on the price is full.
    if (mag < 7) f.Multiply(mag + 9, 20);
    else if (mag <= 9) f.Multiply(4, 5);
    else if (mag <= 19) f.Multiply(9, 10);
  } else if (weapon->S == GS_MISSILE) {
    f.Multiply(mag, 5);
  }
  f.AddTerm(AttackAttributeValue(weapon), 10);
  return Sat32W(static_cast<i128>(base) * f.num / f.den);
}

std::int32_t WeaponAddonCost(const Vrenn* addon) {
  if (!Live(addon)) return 0;
  i64 c = addon->S == GS_GENERAL_AO ? 360 : 120;
  // A stat or V of 0 leaves the cost alone. A gun add-on with V 1 and first stat 2 costs 120 * 2 =
  // 240, then 240 * 5 / 2 = 600.
  if (addon->V > 0) c = SatMul(c, static_cast<i64>(addon->V) * 2);
  i64 s1 = StatOf(addon, 1);
  i64 s2 = StatOf(addon, 2);
  i64 s3 = StatOf(addon, 3);
  if (s1 > 0) c = SatMul(c, s1 + 3) / 2;
  if (s2 > 0) c = SatMul(c, s2 + 3) / 2;
  if (s3 > 0) c = SatMul(c, s3 + 1);
  i64 aav = AttackAttributeValue(addon);
  // Keywords can raise the cost but not lower it, as a factor of 10 or less is ignored.
  if (aav > 10) c = SatMul(c, aav) / 5;
  return Sat32(c);
}

std::int64_t BaseAmmoValue(const Vrenn* ammo) {
  if (!Live(ammo)) return 0;
  i128 n = StatOf(ammo, STAT_AMMOPRESENT);
  if (ammo->S == GS_MISSILE) {
    n *= 10;
    if (CaliberRulesApply(ammo)) {
      i64 acc = StatOf(ammo, STAT_ACCURACY);
      if (acc > 0) n = n * (acc + 5) / 5;
      else if (acc < 0) n = n * (acc + 10) / 10;
    }
  } else if (ammo->S == GS_GRENADE) {
    n = n * 2 * (static_cast<i64>(StatOf(ammo, STAT_BURSTVALUE)) + 1);
  }
  // A plain magazine has factor 10 and so f 5: V 5 with 30 rounds costs 5 * 30 * 5 / 50 = 15.
  // Above 5, f is tripled, so "BLAST 1" goes from 15 to 10 to 30, doubles to 60 below and costs
  // 180.
  i128 f = static_cast<i128>(AttackAttributeValue(ammo)) - 5;
  if (f <= 0) f = 1;
  if (f > 5) f *= 3;
  std::string type = SAttText(ammo, "TYPE");
  if (ContainsNoCase(type, "BLAST")) f *= 2;
  if (ContainsNoCase(type, "HYPER")) f *= 3;
  return Sat64W(static_cast<i128>(ammo->V) * n * f / 50);
}

std::int32_t AmmoValue(const Vrenn* ammo) {
  if (!Live(ammo)) return 0;
  // One is added to the full load and to the rounds left, so an empty magazine keeps a small
  // share: a base of 310 with 30 rounds falls to 10. A load of -1 would make the divisor 0, hence
  // the next line.
  i128 full = static_cast<i128>(StatOf(ammo, STAT_AMMOPRESENT)) + 1;
  if (full == 0) full = 1;
  i128 left = static_cast<i128>(AmmoRoundsLeft(ammo)) + 1;
  return Sat32W(static_cast<i128>(BaseAmmoValue(ammo)) * left / full);
}

std::int16_t WeaponComplexity(const Vrenn* weapon) {
  if (!Live(weapon)) return 0;
  i64 v = weapon->V;
  i64 it;
  if (weapon->S == GS_MISSILE) {
    // At V 6 a launcher with a magazine of 10 gives 6, while a ballistic weapon gives 3 and a beam
    // gun 4.
    it = v * StatOf(weapon, STAT_MAGAZINE) / 10;
  } else {
    it = v / 3 + 1;
    if (weapon->S == GS_BEAMGUN) ++it;
  }
  return Sat16(it < 1 ? 1 : it);
}

std::int16_t WeaponArc(const Vrenn* part) {
  if (!Live(part) || part->Parent == nullptr || part->G == VG_AMMO) return ARC_F90;
  // A module asked about itself follows a different table from a weapon mounted in it: a tail
  // gives ARC_360 here but ARC_F180 to its weapon, and a turret gives ARC_F90 here but ARC_360 to
  // its weapon.
  if (part->G == VG_MODULE) {
    if (part->S == GS_ARM) return ARC_F180;
    if (part->S == GS_TAIL) return ARC_360;
    return ARC_F90;
  }
  const Vrenn* m = part->Parent;
  while (m != nullptr && m->G != VG_MODULE) m = m->Parent;
  if (!Live(m)) return ARC_F90;
  if (m->S == GS_ARM || m->S == GS_HEAD || m->S == GS_TAIL) return ARC_F180;
  if (m->S == GS_TURRET) return ARC_360;
  return ARC_F90;
}

bool CanDamageBeamShield(const Vrenn* attacker) {
  return IsWeapon(attacker) && (attacker->S == GS_BEAMGUN || attacker->S == GS_EMELEE);
}

bool HasStatus(const Vrenn* part, int n) { return Live(part) && NAttOf(part, NAG_STATUSEFFECT, n) != 0; }

bool IsLegalWeaponSub(const Vrenn* weapon, const Vrenn* equip) {
  if (!Live(weapon) || !Live(equip)) return false;
  if (weapon->S != GS_BALLISTIC && weapon->S != GS_MISSILE) return false;
  if (NotGoodAmmo(weapon, equip)) return false;
  // Under the caliber rules NotGoodAmmo has the last word and capacity is not compared. Otherwise
  // the magazine's full load must fit the weapon, even if rounds have been spent.
  if (CaliberRulesApply(weapon)) return true;
  return StatOf(weapon, STAT_MAGAZINE) >= StatOf(equip, STAT_AMMOPRESENT);
}

bool IsLegalWeaponInv(const Vrenn* weapon, const Vrenn* equip) {
  if (!Live(weapon) || !Live(equip)) return false;
  if (equip->G != VG_WEAPONADDON || equip->Scale != weapon->Scale) return false;
  // The cast is needed because IsInvCom takes a non-const pointer.
  if (!IsInvCom(const_cast<Vrenn*>(weapon))) return false;
  switch (equip->S) {
    case GS_GENERAL_AO: return true;
    case GS_GUN_AO: return weapon->S == GS_BALLISTIC || weapon->S == GS_BEAMGUN;
    case GS_HEAVY_AO: return weapon->S == GS_MISSILE;
    case GS_MELEE_AO: return weapon->S == GS_MELEE || weapon->S == GS_EMELEE;
    default: return false;
  }
}

void InitQMWeapon() { UnitStartLine("qmweapon.pp"); }
void DoneQMWeapon() { UnitDoneLine("qmweapon.pp"); }
