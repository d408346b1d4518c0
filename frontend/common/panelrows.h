// What the information panels say, decided once for both screens. Each
// routine gives rows of text with a colour class; a front-end maps the
// classes to its own colours and puts the rows where its panel has room,
// but never decides a threshold or a wording itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/vrenns.h"
#include "rules/boardplay.h"

// The colour of a row, as a class. Plain is the front-end's usual colour
// for that place on its panel (titles, labels, the mass line each have
// their own).
enum class RowColor : std::uint8_t {
  Plain,
  // The wear scale of rules/boardplay.h.
  Perfect,
  OK,
  Fair,
  Bad,
  Critical,
  KO,
  // A stat above or below its base value (an unchanged one is Plain).
  Raised,
  Lowered,
  // What the display switches add for the curious player (the spare
  // overload, the point value).
  Cheat,
  // Past a limit (overloaded).
  Alarm,
};

RowColor WearRowColor(WearLevel L);

struct PanelRow {
  std::string Text;
  RowColor Color = RowColor::Plain;
};

// The panels take their texts from the front-end's message file; the
// front-ends pass their MsgString, the tests a table of their own.
using PanelMsgLookup = std::string (*)(const std::string& key);

// The character a person's sheet or injury report is about: the vrenn
// itself when it is a character, otherwise its pilot; nil when there is
// none or it is marked for disposal.
VrennPtr PanelPerson(VrennPtr Part);

// The designation line the display switches add to a panel: the "DESIG"
// attribute, in the Cheat class; false when the switches do not show it
// (or for nil).
bool DesignationRow(VrennPtr Part, PanelRow& Row);

// ---- condition ------------------------------------------------------------

constexpr int NUM_STATUS_EFFECTS = 25;

// Hunger above the comfortable 70: over 0, over 16, over 24.
enum class HungerLevel { None, Mild, Hungry, Extreme };
// Morale damage: below -20 is high spirits; over 20, over 40, over 65.
enum class MoraleLevel { High, Normal, Mild, Low, Extreme };
// Stamina and mental points: one of them, or both, at 0.
enum class ExhaustionLevel { None, Partly, Fully };
// Overload beyond the capacity: over 0, over 10, over 25.
enum class OverloadLevel { None, Over, Heavy, Extreme };

HungerLevel HungerOf(VrennPtr PC);
MoraleLevel MoraleOf(VrennPtr PC);
ExhaustionLevel ExhaustionOf(VrennPtr PC);
OverloadLevel OverloadOf(VrennPtr Mek);

// The marks of a panel's status row: hunger and morale of a character, the
// overload of a mecha, the status effects present (1..25, in order) and
// whether the vrenn was searched for loot. Levels that do not apply to the
// kind stay at None / Normal; nothing at all for a nil or disposed vrenn.
struct StatusMarks {
  HungerLevel Hunger = HungerLevel::None;
  MoraleLevel Morale = MoraleLevel::Normal;
  OverloadLevel Overload = OverloadLevel::None;
  std::vector<int> Effects;
  bool Ransacked = false;
};
StatusMarks PanelStatusMarks(VrennPtr Part);
// The status effects 1..25 a vrenn has (non-zero), in order.
std::vector<int> ActiveStatusEffects(VrennPtr Part);

// The lines of the injury report below its title: exhaustion, hunger,
// morale, each status effect, then every disabled or hurt part of the body
// (depth first) in the colour of its wear. None for a nil or disposed
// character.
std::vector<PanelRow> InjuryRows(VrennPtr PC, PanelMsgLookup Msg);

// ---- the mecha panel -------------------------------------------------------

// "MV:", "TR:" and "SE:" with the signed ratings.
std::vector<PanelRow> MekRatingRows(VrennPtr Mek);
// With the overload display switched on: the spare capacity ("OC:", Cheat)
// or the excess ("OL:", Alarm); false when the switch is off.
bool MekOverloadRow(VrennPtr Mek, PanelRow& Row);
// The pilot's name (Bad when exhausted, Fair when partly, else Plain) and
// its hit points with "HP" in the colour of its wear.
struct PilotRows {
  PanelRow Name;
  PanelRow Hits;
};
// False when the mecha has no live pilot.
bool MekPilotRows(VrennPtr Mek, PilotRows& Rows);
// Mass, form and point value.
PanelRow MekSummaryRow(VrennPtr Mek);
// The move mode and speed ("Immobile" without a move mode), with the
// damage and speedometer display switches.
PanelRow MoveModeRow(VrennPtr Mek);
// A master's speedometer, read when first asked for: a panel that shows it
// in two places reads it once.
class SpeedReading {
public:
  explicit SpeedReading(VrennPtr Master) : master_(Master) {}
  int16_t operator()();

private:
  VrennPtr master_;
  bool read_ = false;
  int16_t speed_ = 0;
};
PanelRow MoveModeRow(VrennPtr Mek, SpeedReading& Speed);
// The current form of a transformable mecha and the purge modes of a
// separable one (the graphical panel has the room for them).
std::vector<PanelRow> MekFormRows(VrennPtr Mek);

// ---- the character panel and sheet -----------------------------------------

// Hit, stamina and mental points: a label ("HP", "St", "Me") and
// current/maximum in the colour of its wear.
struct PoolRow {
  std::string Label;
  PanelRow Value;
};
std::vector<PoolRow> CharacterPoolRows(VrennPtr PC);
// With the point-value display switched on: the character's point value
// (rules/boardplay.h), in the Cheat class; false when the switch is off.
bool PointValueRow(VrennPtr PC, PanelRow& Row);
// Stat n (1..8) against its base: Raised, Lowered or Plain.
RowColor StatRowColor(VrennPtr PC, int n);
// The eight stats as the panel shows them: the initial of the name with
// ":" and the value.
struct StatCell {
  std::string Label;
  PanelRow Value;
};
std::vector<StatCell> CharacterStatCells(VrennPtr PC);
// Below the experience block of the sheet: the mecha the character pilots
// ("INFO_MekSelect") and its faction ("INFO_Faction"), each when there is
// one; nothing without a board.
std::vector<SheetRow> SheetAffiliationRows(VrennPtr PC, GameBoardPtr GB);

// ---- other panels -----------------------------------------------------------

// The mass of a panel's vrenn as text; empty when it weighs nothing.
std::string PanelMassText(VrennPtr Part);
// An item's armour ("[5] ", "[-] ") and damage points ("12 DP", "- DP")
// in the colours of their wear, its mass, and the kind codes of a vrenn
// whose kind is negative (marked for disposal).
struct ItemRows {
  PanelRow Armor;
  PanelRow Damage;
  std::string Mass;
  std::string KindCodes;
};
ItemRows MiscItemRows(VrennPtr Part);
// The weapon line of the targeting screen: its name and what it does.
std::string WeaponInfoLine(VrennPtr Weapon);
// The map editor's pen: its terrain's name, empty for a pen outside the
// terrain table.
std::string PenTerrainName(int Pen);
// Repair fuel: the skill it serves (empty when the skill number names
// none) and the damage points it repairs.
struct FuelRows {
  std::string Skill;
  std::string Points;
};
FuelRows RepairFuelRows(VrennPtr Part);

// ---- the conversation header ------------------------------------------------

// How the NPC feels about the PC as the header shows it, and how much
// patience it has left; a front-end draws the marks in its own colours
// for each class.
enum class MoodClass { Pleased, Indifferent, Displeased };
enum class PatienceClass { Fresh, Tiring, Spent };
struct InteractStatusView {
  std::string Name;  // the NPC's name
  std::string Desc;  // its job, age and gender
  MoodClass Mood = MoodClass::Indifferent;
  int MoodMarks = 0;  // a quarter of the reaction either way and one more
  PatienceClass Patience = PatienceClass::Spent;
  int PatienceMarks = 0;  // the exchanges left, held to 0..10
};
// The defaults for a nil or disposed NPC.
InteractStatusView InteractStatusOf(VrennPtr NPC, int React, int Endurance);
