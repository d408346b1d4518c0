/*
 * Turns the state of a vrenn into the texts and colours for status panels and the character sheet.
 * Small classifiers grade hunger, morale, exhaustion and overload into levels, and the row
 * builders pair text with a RowColor picked from such a level or from the wear of a part. Builders
 * handed a vrenn that is not live generally give back an empty or neutral result, while the
 * designation, mass and item texts test only for null. Some rows depend on the Cheat_Display
 * switches. Apart from SpeedReading, which remembers one speed, values are worked out afresh at
 * each call.
 */
#include "frontend/common/panelrows.h"

#include <array>

#include "core/base/i18nmsg.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/qmmecha.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/damage_desc.h"
#include "rules/interact.h"
#include "rules/locale.h"
#include "rules/movement.h"

namespace {

bool Live(VrennPtr v) { return VrennIsLive(v); }

int32_t NA(VrennPtr v, int g, int s) {
  return NAttValue(v->NA, static_cast<int16_t>(g), static_cast<int16_t>(s));
}

// Walks the list depth first, so a part's own row comes before the rows of its subcomponents. An
// undamaged active part adds no row, but its subcomponents are still visited; a part that is not
// live is skipped with everything below it.
void PartRows(VrennPtr list, PanelMsgLookup MsgString, std::vector<PanelRow>& rows) {
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (!Live(p)) continue;
    int32_t max = VrennMaxDamage(p), cur = VrennCurrentDamage(p);
    std::string line;
    // Tested before the damage comparison so that a disabled part gets one row, not a second one
    // for being hurt.
    if (!PartActive(p)) {
      line = VrennName(p) + MsgString("INFO_IsDisabled");
    } else if (cur < max) {
      line = VrennName(p) + MsgString("INFO_IsHurt");
    }
    if (!line.empty()) rows.push_back({line, WearRowColor(StatusLevel(max, cur))});
    PartRows(p->SubCom, MsgString, rows);
  }
}

}  // namespace

std::vector<int> ActiveStatusEffects(VrennPtr Part) {
  std::vector<int> on;
  if (!Live(Part)) return on;
  // One walk of the list, the last entry of each effect counting as a read
  // of it would.
  std::array<int32_t, NUM_STATUS_EFFECTS + 1> v{};
  for (NAttPtr n = Part->NA; n != nullptr; n = n->Next) {
    // The range test keeps the index inside the array, whose extra element lets effect codes from
    // 1 up index it directly. A later entry of value 0 switches the effect off again.
    if (n->G == NAG_STATUSEFFECT && n->S >= 1 && n->S <= NUM_STATUS_EFFECTS) v[static_cast<std::size_t>(n->S)] = n->V;
  }
  for (int n = 1; n <= NUM_STATUS_EFFECTS; ++n) {
    if (v[static_cast<std::size_t>(n)] != 0) on.push_back(n);
  }
  return on;
}

RowColor WearRowColor(WearLevel L) {
  switch (L) {
    case WearLevel::Perfect: return RowColor::Perfect;
    case WearLevel::OK: return RowColor::OK;
    case WearLevel::Fair: return RowColor::Fair;
    case WearLevel::Bad: return RowColor::Bad;
    case WearLevel::Critical: return RowColor::Critical;
    // KO leaves the switch to share the final return, which also catches a value outside the enum.
    case WearLevel::KO: break;
  }
  return RowColor::KO;
}

// A character stands for itself, and any other kind is represented by its pilot. The second live
// test covers both a missing pilot and one that is not live.
VrennPtr PanelPerson(VrennPtr Part) {
  if (!Live(Part)) return nullptr;
  if (Part->G != VG_CHARACTER) Part = LocatePilot(Part);
  return Live(Part) ? Part : nullptr;
}

bool DesignationRow(VrennPtr Part, PanelRow& Row) {
  // A vrenn marked for disposal still has its line when the debug panel
  // shows it.
  if (Part == nullptr || !(Cheat_Display_SW && Cheat_Display_Desig)) return false;
  Row = {SAttValue(Part->SA, "DESIG"), RowColor::Cheat};
  return true;
}

// ---- condition ------------------------------------------------------------

HungerLevel HungerOf(VrennPtr PC) {
  if (!Live(PC)) return HungerLevel::None;
  // Hunger counts from 70 upward: 70 gives None, 71 to 86 Mild, 87 to 94 Hungry and 95 or more
  // Extreme. Widening before the subtraction keeps a very low stored value from overflowing.
  int64_t h = int64_t{NA(PC, NAG_CONDITION, NAS_HUNGER)} - 70;
  if (h > 24) return HungerLevel::Extreme;
  if (h > 16) return HungerLevel::Hungry;
  if (h > 0) return HungerLevel::Mild;
  return HungerLevel::None;
}

MoraleLevel MoraleOf(VrennPtr PC) {
  if (!Live(PC)) return MoraleLevel::Normal;
  // The attribute counts damage, so a low number means good morale: -21 is High, -20 to 20 Normal,
  // 21 to 40 Mild, 41 to 65 Low and 66 up Extreme. The larger limits must be tested first, or 70
  // would stop at Mild.
  int32_t m = NA(PC, NAG_CONDITION, NAS_MORALEDAMAGE);
  if (m < -20) return MoraleLevel::High;
  if (m > 65) return MoraleLevel::Extreme;
  if (m > 40) return MoraleLevel::Low;
  if (m > 20) return MoraleLevel::Mild;
  return MoraleLevel::Normal;
}

ExhaustionLevel ExhaustionOf(VrennPtr PC) {
  if (!Live(PC)) return ExhaustionLevel::None;
  int st = CharCurrentStamina(PC), me = CharCurrentMental(PC);
  // Both pools empty must be tested before either one, since the second condition is also true in
  // that case.
  if (st == 0 && me == 0) return ExhaustionLevel::Fully;
  if (st == 0 || me == 0) return ExhaustionLevel::Partly;
  return ExhaustionLevel::None;
}

OverloadLevel OverloadOf(VrennPtr Mek) {
  if (!Live(Mek)) return OverloadLevel::None;
  // Only load above the capacity counts. With a capacity of 20, a load of 20 gives None, 21 to 30
  // Over, 31 to 45 Heavy and 46 Extreme.
  int64_t excess = int64_t{NA(Mek, NAG_CONDITION, NAS_OVERLOAD)} - OverloadCapacity(Mek);
  if (excess > 25) return OverloadLevel::Extreme;
  if (excess > 10) return OverloadLevel::Heavy;
  if (excess > 0) return OverloadLevel::Over;
  return OverloadLevel::None;
}

// Hunger and morale are graded for characters and overload for mecha; other kinds keep the
// defaults of those marks. Effects and the ransacked mark are filled for every live kind, and the
// latter needs a stored value of exactly 1.
StatusMarks PanelStatusMarks(VrennPtr Part) {
  StatusMarks marks;
  if (!Live(Part)) return marks;
  if (Part->G == VG_CHARACTER) {
    marks.Hunger = HungerOf(Part);
    marks.Morale = MoraleOf(Part);
  } else if (Part->G == VG_MECHA) {
    marks.Overload = OverloadOf(Part);
  }
  marks.Effects = ActiveStatusEffects(Part);
  marks.Ransacked = NA(Part, NAG_EPISODEDATA, NAS_RANSACKED) == 1;
  return marks;
}

// The lookup is named like the front-ends' own routine so that the check of
// the shipped message texts finds every key used here.
std::vector<PanelRow> InjuryRows(VrennPtr PC, PanelMsgLookup MsgString) {
  // Rows come in a fixed order: exhaustion, hunger, morale, status effects, then damaged parts.
  // High morale adds no row, as it is no injury.
  std::vector<PanelRow> rows;
  if (!Live(PC) || MsgString == nullptr) return rows;
  switch (ExhaustionOf(PC)) {
    case ExhaustionLevel::Fully: rows.push_back({MsgString("INFO_FullExhausted"), RowColor::Bad}); break;
    case ExhaustionLevel::Partly: rows.push_back({MsgString("INFO_PartExhausted"), RowColor::Fair}); break;
    case ExhaustionLevel::None: break;
  }
  switch (HungerOf(PC)) {
    case HungerLevel::Extreme: rows.push_back({MsgString("INFO_ExtremeHunger"), RowColor::Bad}); break;
    case HungerLevel::Hungry: rows.push_back({MsgString("INFO_Hunger"), RowColor::Fair}); break;
    case HungerLevel::Mild: rows.push_back({MsgString("INFO_MildHunger"), RowColor::OK}); break;
    case HungerLevel::None: break;
  }
  switch (MoraleOf(PC)) {
    case MoraleLevel::Extreme: rows.push_back({MsgString("INFO_ExtremeMorale"), RowColor::Bad}); break;
    case MoraleLevel::Low: rows.push_back({MsgString("INFO_Morale"), RowColor::Fair}); break;
    case MoraleLevel::Mild: rows.push_back({MsgString("INFO_MildMorale"), RowColor::OK}); break;
    case MoraleLevel::Normal:
    case MoraleLevel::High: break;
  }
  // The message key is built from the effect number, so effect 3 looks up INFO_Status3; each
  // effect code needs a message under that name.
  for (int n : ActiveStatusEffects(PC)) rows.push_back({MsgString("INFO_Status" + BStr(n)), RowColor::Bad});
  // Starts at the subcomponents, so the character itself gets no damage row.
  PartRows(PC->SubCom, MsgString, rows);
  return rows;
}

// ---- the mecha panel -------------------------------------------------------

std::vector<PanelRow> MekRatingRows(VrennPtr Mek) {
  if (!Live(Mek)) return {};
  return {{"MV:" + SgnStr(MechaManeuver(Mek))},
          {"TR:" + SgnStr(MechaTargeting(Mek))},
          {"SE:" + SgnStr(MechaSensorRating(Mek))}};
}

bool MekOverloadRow(VrennPtr Mek, PanelRow& Row) {
  if (!Live(Mek) || !(Cheat_Display_SW && Cheat_Display_Overload)) return false;
  // This is capacity minus load, the opposite sign to the excess in OverloadOf. A capacity of 20
  // with a load of 26 gives -6 and the OL row, while exactly 20 gives 0 and still the OC row. The
  // 64-bit result is saturated to fit the 32-bit text helpers.
  int64_t spare = int64_t{OverloadCapacity(Mek)} - NA(Mek, NAG_CONDITION, NAS_OVERLOAD);
  int32_t s = sat::Sat32(spare);
  if (s < 0) {
    Row = {"OL:" + SgnStr(s), RowColor::Alarm};
  } else {
    Row = {"OC:" + BStr(s), RowColor::Cheat};
  }
  return true;
}

// The name's colour tells the pilot's exhaustion and the hits' colour the pilot's wear. Rows is
// written only when the result is true.
bool MekPilotRows(VrennPtr Mek, PilotRows& Rows) {
  if (!Live(Mek)) return false;
  VrennPtr pilot = LocatePilot(Mek);
  if (!Live(pilot)) return false;
  RowColor c = RowColor::Plain;
  switch (ExhaustionOf(pilot)) {
    case ExhaustionLevel::Fully: c = RowColor::Bad; break;
    case ExhaustionLevel::Partly: c = RowColor::Fair; break;
    case ExhaustionLevel::None: break;
  }
  Rows.Name = {VrennName(pilot), c};
  Rows.Hits = {BStr(VrennCurrentDamage(pilot)) + "HP", WearRowColor(HitsLevel(pilot))};
  return true;
}

PanelRow MekSummaryRow(VrennPtr Mek) {
  if (!Live(Mek)) return {};
  return {MassString(Mek) + " " + FORMNAME(Mek->S) + "  PV:" + BStr(VrennValue(Mek))};
}

// Runs Speedometer on the first call and hands back the stored result afterwards. The separate
// flag lets a speed of 0 count as already read. An object therefore keeps its first reading even
// if the mecha's speed changes later.
int16_t SpeedReading::operator()() {
  if (!read_) {
    speed_ = Speedometer(master_);
    read_ = true;
  }
  return speed_;
}

PanelRow MoveModeRow(VrennPtr Mek) {
  SpeedReading speed(Mek);
  return MoveModeRow(Mek, speed);
}

// Speed must be built on the same mecha, since its reading is printed as this one's. It is
// consulted in one branch only, so the other displays never trigger the calculation.
PanelRow MoveModeRow(VrennPtr Mek, SpeedReading& Speed) {
  if (!Live(Mek)) return {};
  int32_t mm = NA(Mek, NAG_ACTION, NAS_MOVEMODE);
  if (mm <= 0) return {I18N_MsgString("MekStatDisplay", "Immobile")};
  std::string line;
  // A move mode beyond the table (edited data) has no name to show or to
  // look up.
  if (mm <= NUMMOVEMODE) line = I18N_Name("MoveModeName", MoveModeName[mm]);
  // Shows what remains after subtracting from 100: a PercentDamaged result of 30 puts 70 in place
  // of the hash.
  auto broken = [&] {
    return ReplaceHash(I18N_MsgString("MekStatDisplay", "Broken"), BStr(100 - PercentDamaged(Mek)));
  };
  int32_t act = NA(Mek, NAG_ACTION, NAS_MOVEACTION);
  std::string speed = BStr(NA(Mek, NAG_ACTION, NAS_SPEEDOMETER));
  // The order decides which display wins: the damage percentage replaces any speed. With the
  // speedometer switch off, the speed is calculated through Speed; with it on, the stored
  // speedometer attribute is shown, unless the base move rate is 0 under the main switch.
  if (Cheat_Display_SW && Cheat_Display_DamagePercent) {
    line += broken();
  } else if (!Cheat_Display_Speedometer) {
    line += " (" + BStr(Speed()) + "dpr)";
  } else if (Cheat_Display_SW && BaseMoveRate(Mek) == 0) {
    line += broken();
  } else if (act == NAV_TURNLEFT || act == NAV_TURNRIGHT) {
    line += " (" + I18N_MsgString("MekStatDisplay", "Turn") + " " + speed + "dpr)";
  } else {
    line += " (" + speed + "dpr)";
  }
  return {line};
}

std::vector<PanelRow> MekFormRows(VrennPtr Mek) {
  std::vector<PanelRow> rows;
  if (!Live(Mek)) return rows;
  if (SAttValueToInt(Mek->SA, "TRANSFORMABLE") > 0) {
    // The current form's text is appended to the key, so a value of 2 reads TRANSFORM_NAME_2.
    std::string form = SAttValue(Mek->SA, "TRANSFORM_CURRENT");
    rows.push_back({"Form:" + SAttValue(Mek->SA, "TRANSFORM_NAME_" + form)});
  }
  int16_t parts = SAttValueToInt(Mek->SA, "SEPARABLE");
  if (parts > 0) {
    std::string purge = " Purge Mode:";
    // Lists the numbers of the parts that have a name: with three parts of which 1 and 3 are
    // named, the row ends in 1.3. and skips 2. The length test stops the list once the text
    // reaches SATT_MAX_LEN.
    for (int t = 1; t <= parts && purge.size() < SATT_MAX_LEN; ++t) {
      if (!SAttValue(Mek->SA, "SEPARATE_NAME_" + BStr(t)).empty()) purge += BStr(t) + ".";
    }
    rows.push_back({purge});
  }
  return rows;
}

// ---- the character panel and sheet -----------------------------------------

std::vector<PoolRow> CharacterPoolRows(VrennPtr PC) {
  if (!Live(PC)) return {};
  int st = CharStamina(PC), cst = CharCurrentStamina(PC);
  int me = CharMental(PC), cme = CharCurrentMental(PC);
  // The level functions take the maximum before the current value, while the text prints current
  // before maximum.
  return {{"HP", {BStr(VrennCurrentDamage(PC)) + "/" + BStr(VrennMaxDamage(PC)), WearRowColor(HitsLevel(PC))}},
          {"St", {BStr(cst) + "/" + BStr(st), WearRowColor(EnduranceLevel(st, cst))}},
          {"Me", {BStr(cme) + "/" + BStr(me), WearRowColor(EnduranceLevel(me, cme))}}};
}

bool PointValueRow(VrennPtr PC, PanelRow& Row) {
  if (!Live(PC) || !(Cheat_Display_SW && Cheat_Display_PV)) return false;
  Row = {BStr(CharacterPointValue(VrennValue(PC), PC->Scale, PC->V)), RowColor::Cheat};
  return true;
}

RowColor StatRowColor(VrennPtr PC, int n) {
  if (!Live(PC) || n < 1 || n > NumVrennStats) return RowColor::Plain;
  // Compares the effective stat with the stored one: 7 against a stored 5 is Raised, 4 is Lowered.
  // Stats are numbered from 1, and the range test above guards the array read.
  int current = CStat(PC, n), base = PC->Stat[n];
  if (current > base) return RowColor::Raised;
  if (current < base) return RowColor::Lowered;
  return RowColor::Plain;
}

std::vector<StatCell> CharacterStatCells(VrennPtr PC) {
  std::vector<StatCell> cells;
  if (!Live(PC)) return cells;
  for (int n = 1; n <= NumVrennStats; ++n) {
    cells.push_back({HeadMBChar(I18N_Name("StatName", StatName(n))) + ":", {BStr(CStat(PC, n)), StatRowColor(PC, n)}});
  }
  return cells;
}

// The first member of each row is a message key for the caller to look up, not finished text. The
// mecha row needs only the board, while the faction row also needs a scene and a faction id other
// than 0.
std::vector<SheetRow> SheetAffiliationRows(VrennPtr PC, GameBoardPtr GB) {
  std::vector<SheetRow> rows;
  if (!Live(PC) || GB == nullptr) return rows;
  VrennPtr mek = FindPilotsMecha(GB->Meks, PC);
  if (Live(mek)) rows.push_back({"INFO_MekSelect", FullVrennName(mek)});
  int32_t fid = NA(PC, NAG_PERSONAL, NAS_FACTIONID);
  if (fid != 0 && GB->Scene != nullptr) {
    VrennPtr fac = SeekFaction(GB->Scene, fid);
    if (Live(fac)) rows.push_back({"INFO_Faction", VrennName(fac)});
  }
  return rows;
}

// ---- other panels -----------------------------------------------------------

std::string PanelMassText(VrennPtr Part) {
  // Empty when the mass, halved and rounded up, comes to nothing: 0 gives no text, while 1 gives
  // (1 + 1) / 2 = 1 and is shown. The sum is 64-bit so that the largest mass cannot overflow.
  if (Part == nullptr || (int64_t{VrennMass(Part)} + 1) / 2 <= 0) return std::string();
  return MassString(Part);
}

ItemRows MiscItemRows(VrennPtr Part) {
  ItemRows rows;
  if (Part == nullptr) return rows;
  int ca = VrennCurrentArmor(Part);
  // Armor of 5 prints as [5] and none as [-], with a trailing space so that the damage text can
  // follow directly.
  rows.Armor = {(ca > 0 ? "[" + BStr(ca) : std::string("[-")) + "] ", WearRowColor(ArmorLevel(Part))};
  int32_t cd = VrennCurrentDamage(Part);
  rows.Damage = {(cd > 0 ? BStr(cd) : std::string("-")) + " DP", WearRowColor(HitsLevel(Part))};
  rows.Mass = PanelMassText(Part);
  // Kind, subkind and value codes are filled in only for a negative G.
  if (Part->G < 0) rows.KindCodes = BStr(Part->G) + "," + BStr(Part->S) + "," + BStr(Part->V);
  return rows;
}

std::string WeaponInfoLine(VrennPtr Weapon) {
  if (!Live(Weapon)) return std::string();
  return VrennName(Weapon) + " " + WeaponDescription(Weapon);
}

std::string PenTerrainName(int Pen) {
  // The validity test comes first so that TerrMan is not asked for a terrain outside its range.
  return ValidTerrain(Pen) ? I18N_Name("TerrMan", TerrMan(Pen).Name) : std::string();
}

FuelRows RepairFuelRows(VrennPtr Part) {
  FuelRows rows;
  if (!Live(Part)) return rows;
  // The skill number comes from data: one outside the table names nothing.
  if (Part->S >= 1 && Part->S <= NUMSKILL) rows.Skill = I18N_Name("SkillMan", SkillMan(Part->S).Name);
  rows.Points = BStr(Part->V) + " DP";
  return rows;
}

InteractStatusView InteractStatusOf(VrennPtr NPC, int React, int Endurance) {
  InteractStatusView v;
  if (!VrennIsLive(NPC)) return v;
  v.Name = VrennName(NPC);
  v.Desc = JobAgeGenderDesc(NPC);
  // Widened so that negating the lowest int cannot overflow. One mark is the minimum, plus one for
  // each full 4 points either way: 0 and 3 give 1, 4 gives 2 and -10 gives 3.
  std::int64_t r = React;
  v.Mood = r > 0 ? MoodClass::Pleased : r < 0 ? MoodClass::Displeased : MoodClass::Indifferent;
  v.MoodMarks = static_cast<int>((r < 0 ? -r : r) / 4 + 1);
  v.Patience = Endurance > 5 ? PatienceClass::Fresh : Endurance > 2 ? PatienceClass::Tiring : PatienceClass::Spent;
  // Marks are clamped to 0 to 10, while the class above uses the raw value: 6 up is Fresh, 3 to 5
  // Tiring and 2 or less Spent.
  v.PatienceMarks = Endurance < 0 ? 0 : Endurance > 10 ? 10 : Endurance;
  return v;
}
