// The rows both screens draw in their information panels: the injury
// report and status marks of characters at and around each threshold, the
// mecha panel's pilot, overload and move lines, and the smaller panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/qmweapon.h"
#include "frontend/common/panelrows.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/damage_desc.h"
#include "rules/interact.h"
#include "tests/base/log_capture.h"
#include "tests/rules/boardkit.h"

using namespace boardkit;

namespace {

// Initialised before main runs, so the environment is registered by the time the tests start.
// Nothing reads the pointer afterwards, and GoogleTest owns the object and deletes it.
[[maybe_unused]] ::testing::Environment* const kQuiet =
    ::testing::AddGlobalTestEnvironment(new boardkit::QuietAllocations);

// The message file as the rows see it: each key in brackets, so a row shows
// which text it asked for.
std::string Keyed(const std::string& key) { return "<" + key + ">"; }

// The display switches a test turns on, restored at its end.
class Switches {
public:
  // Construction copies the current values and changes none of them, so a test must create this
  // object before it sets its first switch.
  Switches()
      : sw_(Cheat_Display_SW), ov_(Cheat_Display_Overload), dp_(Cheat_Display_DamagePercent),
        sp_(Cheat_Display_Speedometer), desig_(Cheat_Display_Desig), pv_(Cheat_Display_PV) {}
  // Runs on every exit from the test body, including the early return of a failed ASSERT, so
  // changed switches do not leak into later tests.
  ~Switches() {
    Cheat_Display_SW = sw_;
    Cheat_Display_Overload = ov_;
    Cheat_Display_DamagePercent = dp_;
    Cheat_Display_Speedometer = sp_;
    Cheat_Display_Desig = desig_;
    Cheat_Display_PV = pv_;
  }
  // Copying is barred because a second object would write the saved values back at a time of its
  // own.
  Switches(const Switches&) = delete;
  Switches& operator=(const Switches&) = delete;

private:
  bool sw_, ov_, dp_, sp_, desig_, pv_;
};

// Drops the colours, so that one vector comparison checks number, wording and order of the rows
// together and prints both lists when it fails.
std::vector<std::string> Texts(const std::vector<PanelRow>& rows) {
  std::vector<std::string> t;
  for (const PanelRow& r : rows) t.push_back(r.Text);
  return t;
}

// The cases sit on both sides of each step: hunger changes at 71, 87 and 95, morale damage at 21,
// 41 and 66. Below zero, morale turns to High at -21 while -20 is still Normal.
TEST(InjuryRows, HungerAndMoraleAtEachThreshold) {
  // Entry i of colors belongs to entry i of rows. The two marks are the levels expected from
  // PanelStatusMarks for the same character.
  struct Case {
    int32_t hunger, morale;
    std::vector<std::string> rows;
    std::vector<RowColor> colors;
    HungerLevel hunger_mark;
    MoraleLevel morale_mark;
  } cases[] = {
      {0, 0, {}, {}, HungerLevel::None, MoraleLevel::Normal},
      {70, 20, {}, {}, HungerLevel::None, MoraleLevel::Normal},
      {71, 21, {"<INFO_MildHunger>", "<INFO_MildMorale>"}, {RowColor::OK, RowColor::OK},
       HungerLevel::Mild, MoraleLevel::Mild},
      {86, 40, {"<INFO_MildHunger>", "<INFO_MildMorale>"}, {RowColor::OK, RowColor::OK},
       HungerLevel::Mild, MoraleLevel::Mild},
      {87, 41, {"<INFO_Hunger>", "<INFO_Morale>"}, {RowColor::Fair, RowColor::Fair},
       HungerLevel::Hungry, MoraleLevel::Low},
      {94, 65, {"<INFO_Hunger>", "<INFO_Morale>"}, {RowColor::Fair, RowColor::Fair},
       HungerLevel::Hungry, MoraleLevel::Low},
      {95, 66, {"<INFO_ExtremeHunger>", "<INFO_ExtremeMorale>"}, {RowColor::Bad, RowColor::Bad},
       HungerLevel::Extreme, MoraleLevel::Extreme},
      {32767, 32767, {"<INFO_ExtremeHunger>", "<INFO_ExtremeMorale>"}, {RowColor::Bad, RowColor::Bad},
       HungerLevel::Extreme, MoraleLevel::Extreme},
      // High spirits get a mark on the panel but no line in the report.
      {0, -20, {}, {}, HungerLevel::None, MoraleLevel::Normal},
      {-32768, -21, {}, {}, HungerLevel::None, MoraleLevel::High},
  };
  for (const Case& c : cases) {
    // A fresh character for each case, so no condition is carried over from the one before.
    VrennPtr pc = Character();
    SetNAtt(pc->NA, NAG_CONDITION, NAS_HUNGER, c.hunger);
    SetNAtt(pc->NA, NAG_CONDITION, NAS_MORALEDAMAGE, c.morale);
    std::vector<PanelRow> rows = InjuryRows(pc, Keyed);
    EXPECT_EQ(Texts(rows), c.rows) << c.hunger << " / " << c.morale;
    // The text check above does not stop the test on a mismatch, so the loop is bounded by both
    // lengths to stay inside the two vectors.
    for (std::size_t i = 0; i < rows.size() && i < c.colors.size(); ++i)
      EXPECT_EQ(rows[i].Color, c.colors[i]) << c.hunger << " / " << c.morale << " row " << i;
    // The marks come from a separate call on the same attributes, which checks that the panel and
    // the report change level at the same values.
    StatusMarks marks = PanelStatusMarks(pc);
    EXPECT_EQ(marks.Hunger, c.hunger_mark) << c.hunger;
    EXPECT_EQ(marks.Morale, c.morale_mark) << c.morale;
    Free(pc);
  }
}

// The report runs in a fixed order: exhaustion first, then status effects by number, then damaged
// parts, a parent before the part inside it.
TEST(InjuryRows, ExhaustionEffectsAndHurtPartsInOrder) {
  VrennPtr pc = Character(10, "Ada");
  VrennPtr arm = Part(pc, VG_MODULE, GS_ARM, 2, 0);
  SetSAtt(arm->SA, "NAME <Left Arm>");
  VrennPtr hand = Part(arm, VG_MODULE, GS_ARM, 2, 0);  // found below its parent
  SetSAtt(hand->SA, "NAME <Hand>");
  VrennPtr leg = Part(pc, VG_MODULE, GS_LEG, 2, 0);  // unhurt: no line
  SetSAtt(leg->SA, "NAME <Leg>");
  // One point is enough for the IsHurt line, while 30000 on the hand must read as IsDisabled. The
  // leg gets no damage entry and must stay out of the report.
  SetNAtt(arm->NA, NAG_DAMAGE, 0, 1);
  SetNAtt(hand->NA, NAG_DAMAGE, 0, 30000);
  SetNAtt(pc->NA, NAG_STATUSEFFECT, 2, 5);
  SetNAtt(pc->NA, NAG_STATUSEFFECT, 25, 1);
  // Takes away the whole of the stamina and leaves the mental pool alone, which counts as partly
  // exhausted.
  SetNAtt(pc->NA, NAG_CONDITION, NAS_STAMINADOWN, CharStamina(pc));
  std::vector<PanelRow> rows = InjuryRows(pc, Keyed);
  EXPECT_EQ(Texts(rows), (std::vector<std::string>{"<INFO_PartExhausted>", "<INFO_Status2>", "<INFO_Status25>",
                                                  "Left Arm<INFO_IsHurt>", "Hand<INFO_IsDisabled>"}));
  // Stops here on a wrong count, since the lines below index up to rows[4].
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].Color, RowColor::Fair);
  EXPECT_EQ(rows[1].Color, RowColor::Bad);
  // The expected colour is worked out from the arm's own damage figures, so the check still holds
  // if the arm's hit points change.
  EXPECT_EQ(rows[3].Color, WearRowColor(StatusLevel(VrennMaxDamage(arm), VrennCurrentDamage(arm))));
  EXPECT_EQ(rows[4].Color, RowColor::KO);
  EXPECT_EQ(PanelStatusMarks(pc).Effects, (std::vector<int>{2, 25}));

  // With both pools used up the first row changes from partly exhausted in Fair to fully exhausted
  // in Bad.
  SetNAtt(pc->NA, NAG_CONDITION, NAS_MENTALDOWN, CharMental(pc));
  rows = InjuryRows(pc, Keyed);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].Text, "<INFO_FullExhausted>");
  EXPECT_EQ(rows[0].Color, RowColor::Bad);
  Free(pc);

  EXPECT_TRUE(InjuryRows(nullptr, Keyed).empty());
}

// A mecha gives its pilot and a character gives itself. A mecha without a pilot and a null pointer
// both give null, so a caller has to check the result.
TEST(PanelPerson, AMechaStandsForItsPilot) {
  Mecha m = MakeMecha(GS_BATTROID);
  EXPECT_EQ(PanelPerson(m.mek), m.pilot);
  EXPECT_EQ(PanelPerson(m.pilot), m.pilot);
  VrennPtr empty = Part(nullptr, VG_MECHA, GS_BATTROID, 1, 2);
  EXPECT_EQ(PanelPerson(empty), nullptr);
  EXPECT_EQ(PanelPerson(nullptr), nullptr);
  Free(empty);
  Free(m.mek);
}

// The name goes from Plain to Fair when one pool is empty and to Bad when both are. The same rows
// object is reused, so each call has to overwrite what the last one left.
TEST(MekRows, PilotLineByExhaustion) {
  Mecha m = MakeMecha(GS_BATTROID);
  PilotRows rows;
  ASSERT_TRUE(MekPilotRows(m.mek, rows));
  EXPECT_EQ(rows.Name.Text, "Mek Pilot");
  EXPECT_EQ(rows.Name.Color, RowColor::Plain);
  EXPECT_EQ(rows.Hits.Text, std::to_string(VrennCurrentDamage(m.pilot)) + "HP");
  EXPECT_EQ(rows.Hits.Color, RowColor::Perfect);
  SetNAtt(m.pilot->NA, NAG_CONDITION, NAS_MENTALDOWN, CharMental(m.pilot));
  ASSERT_TRUE(MekPilotRows(m.mek, rows));
  EXPECT_EQ(rows.Name.Color, RowColor::Fair);
  // The mental drain set above is still in place, so this empties the second pool as well.
  SetNAtt(m.pilot->NA, NAG_CONDITION, NAS_STAMINADOWN, CharStamina(m.pilot));
  ASSERT_TRUE(MekPilotRows(m.mek, rows));
  EXPECT_EQ(rows.Name.Color, RowColor::Bad);
  Free(m.mek);
  VrennPtr empty = Part(nullptr, VG_MECHA, GS_BATTROID, 1, 2);
  // With no pilot to describe, the call returns false instead of filling in blank rows.
  EXPECT_FALSE(MekPilotRows(empty, rows));
  Free(empty);
}

// The row needs both the general switch and its own, whereas the overload mark from
// PanelStatusMarks depends on the load alone.
TEST(MekRows, OverloadOnlyWithTheSwitchAndItsLevels) {
  Switches keep;
  VrennPtr mek = Walker(30);
  // Read once, so that the loads below can be given as an excess over it, whatever capacity this
  // walker has.
  int32_t cap = OverloadCapacity(mek);
  PanelRow row;
  Cheat_Display_SW = false;
  Cheat_Display_Overload = true;
  EXPECT_FALSE(MekOverloadRow(mek, row));
  Cheat_Display_SW = true;
  ASSERT_TRUE(MekOverloadRow(mek, row));
  EXPECT_EQ(row.Text, "OC:" + std::to_string(cap));
  EXPECT_EQ(row.Color, RowColor::Cheat);
  // An excess of 1 to 10 is Over, 11 to 25 is Heavy, and Extreme begins at 26. A load exactly at
  // capacity is not yet an overload.
  struct Case {
    int32_t excess;
    OverloadLevel level;
  } cases[] = {{0, OverloadLevel::None},   {1, OverloadLevel::Over},  {10, OverloadLevel::Over},
               {11, OverloadLevel::Heavy}, {25, OverloadLevel::Heavy}, {26, OverloadLevel::Extreme}};
  for (const Case& c : cases) {
    SetNAtt(mek->NA, NAG_CONDITION, NAS_OVERLOAD, cap + c.excess);
    EXPECT_EQ(PanelStatusMarks(mek).Overload, c.level) << c.excess;
  }
  SetNAtt(mek->NA, NAG_CONDITION, NAS_OVERLOAD, cap + 3);
  ASSERT_TRUE(MekOverloadRow(mek, row));
  // The number is the capacity left: cap - (cap + 3) = -3. Below zero the label changes from OC to
  // OL and the colour from Cheat to Alarm.
  EXPECT_EQ(row.Text, "OL:-3");
  EXPECT_EQ(row.Color, RowColor::Alarm);
  // Hunger and morale belong to people; a mecha shows neither.
  SetNAtt(mek->NA, NAG_CONDITION, NAS_HUNGER, 99);
  // The 99 just set would read as Extreme on a character, where that level starts at 95.
  EXPECT_EQ(PanelStatusMarks(mek).Hunger, HungerLevel::None);
  Free(mek);
}

// A speedometer read once gives what reading it gives, however often it is
// asked for and whatever the move action; the move line made with it is the
// line made without.
TEST(MekRows, ASpeedReadOnceIsTheSpeedometer) {
  Switches keep;
  Cheat_Display_SW = Cheat_Display_Speedometer = false;  // the line shows the speedometer
  VrennPtr mek = Walker(30);
  for (int32_t act : {NAV_NORMSPEED, NAV_FULLSPEED, NAV_STOP, NAV_TURNLEFT}) {
    SetAction(mek, act);
    // Made anew after each change of action, because a reading keeps its first result and would go
    // stale.
    SpeedReading speed(mek);
    EXPECT_EQ(speed(), Speedometer(mek)) << act;
    EXPECT_EQ(speed(), Speedometer(mek)) << act;
    // Not yet called when it is handed over, so the row itself has to take the reading.
    SpeedReading fresh(mek);
    EXPECT_EQ(MoveModeRow(mek, fresh).Text, MoveModeRow(mek).Text) << act;
  }
  SpeedReading none(nullptr);
  EXPECT_EQ(none(), 0);
  Free(mek);
}

// The status effects a vrenn has, read in one walk of its list, are those a
// read of each effect finds: the last of duplicate entries counts, a
// removed one (set to 0) does not, and entries outside 1..25 or of
// another group are passed over.
TEST(PanelMarks, StatusEffectsInOneWalkAreThoseReadOneByOne) {
  VrennPtr pc = Character();
  // The reference answer: one lookup per effect number in ascending order, with any value other
  // than 0 counting as present.
  auto byEach = [](VrennPtr v) {
    std::vector<int> on;
    for (int n = 1; n <= NUM_STATUS_EFFECTS; ++n)
      if (NAttValue(v->NA, NAG_STATUSEFFECT, static_cast<int16_t>(n)) != 0) on.push_back(n);
    return on;
  };
  EXPECT_EQ(ActiveStatusEffects(pc), byEach(pc));
  SetNAtt(pc->NA, NAG_STATUSEFFECT, 1, 4);
  // A negative value is still not 0, so effect 25 counts as active.
  SetNAtt(pc->NA, NAG_STATUSEFFECT, 25, -2);
  // 0 and 26 lie just outside the valid numbers on either side. The CONDITION entry that follows
  // uses 7, a valid effect number, but in the wrong group.
  SetNAtt(pc->NA, NAG_STATUSEFFECT, 0, 3);
  SetNAtt(pc->NA, NAG_STATUSEFFECT, 26, 3);
  SetNAtt(pc->NA, NAG_CONDITION, 7, 3);
  SetNAtt(pc->NA, NAG_STATUSEFFECT, 9, 5);
  SetNAtt(pc->NA, NAG_STATUSEFFECT, 9, 0);  // removed
  // Duplicates as a loaded list may hold them, each put in front of the
  // list: the one further down counts.
  auto dup = [&](int16_t slot, int32_t v) {
    // Adds the entry directly to the list instead of going through SetNAtt, so that one slot can
    // hold several entries.
    NAttPtr n = CreateNAtt(pc->NA);
    n->G = NAG_STATUSEFFECT;
    n->S = slot;
    n->V = v;
  };
  dup(1, 0);   // 1 stays on: its 4 lies further down
  dup(14, 0);
  dup(14, 6);  // 14 is off: the 0 lies further down
  dup(12, 7);
  dup(12, 0);  // 12 is on
  EXPECT_EQ(ActiveStatusEffects(pc), byEach(pc));
  // The literal list guards against both ways of reading being wrong in the same manner. Effect 9
  // was set and then cleared, and 14 is off because its older entry is 0.
  EXPECT_EQ(ActiveStatusEffects(pc), (std::vector<int>{1, 12, 25}));
  EXPECT_EQ(PanelStatusMarks(pc).Effects, byEach(pc));
  EXPECT_TRUE(ActiveStatusEffects(nullptr).empty());
  Free(pc);
}

TEST(MekRows, MoveModeLine) {
  Switches keep;
  Cheat_Display_SW = false;
  Cheat_Display_DamagePercent = false;
  Cheat_Display_Speedometer = false;
  VrennPtr mek = Walker(30);
  // A recognisable stored value, which shows below whether the line used this attribute or worked
  // out the speed with Speedometer.
  SetNAtt(mek->NA, NAG_ACTION, NAS_SPEEDOMETER, 7);
  const std::string walk = I18N_Name("MoveModeName", "Walk");
  const std::string dpr = " (" + std::to_string(Speedometer(mek)) + "dpr)";
  EXPECT_EQ(MoveModeRow(mek).Text, walk + dpr);

  Cheat_Display_Speedometer = true;  // the speedometer attribute instead
  EXPECT_EQ(MoveModeRow(mek).Text, walk + " (7dpr)");
  SetAction(mek, NAV_TURNLEFT);
  EXPECT_EQ(MoveModeRow(mek).Text, walk + " (" + I18N_MsgString("MekStatDisplay", "Turn") + " 7dpr)");
  SetAction(mek, NAV_TURNRIGHT);
  EXPECT_EQ(MoveModeRow(mek).Text, walk + " (" + I18N_MsgString("MekStatDisplay", "Turn") + " 7dpr)");
  SetAction(mek, NAV_FULLSPEED);
  EXPECT_EQ(MoveModeRow(mek).Text, walk + " (7dpr)");

  // Built once and used again at the end of the test, which works because the mecha takes no
  // damage in between.
  const std::string broken =
      ReplaceHash(I18N_MsgString("MekStatDisplay", "Broken"), std::to_string(100 - PercentDamaged(mek)));
  Cheat_Display_SW = true;
  Cheat_Display_DamagePercent = true;  // the damage overrides the speed
  EXPECT_EQ(MoveModeRow(mek).Text, walk + broken);
  // The general switch stays on here, so the damage text needs its own switch too while the mecha
  // can move.
  Cheat_Display_DamagePercent = false;
  EXPECT_EQ(MoveModeRow(mek).Text, walk + " (7dpr)");

  // Zero and negative modes both give the Immobile text alone, with neither a mode name nor a
  // speed.
  SetMode(mek, 0);
  EXPECT_EQ(MoveModeRow(mek).Text, I18N_MsgString("MekStatDisplay", "Immobile"));
  SetMode(mek, -3);
  EXPECT_EQ(MoveModeRow(mek).Text, I18N_MsgString("MekStatDisplay", "Immobile"));
  {
    // A move mode beyond the table names nothing and looks nothing up.
    SetMode(mek, NUMMOVEMODE + 1);
    // Opened after the mode is set, so it holds just the log lines of the calls that follow.
    LogCapture log;
    Cheat_Display_SW = false;
    // The name is empty, so the text starts with the space before the bracket. The 7 is still the
    // stored speedometer attribute.
    EXPECT_EQ(MoveModeRow(mek).Text, " (7dpr)");
    for (const std::string& l : log.Messages()) EXPECT_EQ(l.find("MoveModeName"), std::string::npos) << l;
    // It gives no speed either; with the display switches on that reads as
    // broken.
    ASSERT_EQ(BaseMoveRate(mek), 0);
    Cheat_Display_SW = true;
    // The damage text appears although its own switch is off, because the base move rate is 0. No
    // mode name stands in front of it.
    EXPECT_EQ(MoveModeRow(mek).Text, broken);
  }
  Free(mek);
}

TEST(MekRows, RatingsSummaryAndForms) {
  VrennPtr mek = Walker(30);
  // The expected values come from the rating functions themselves, so this checks labels, signs
  // and order rather than the ratings.
  EXPECT_EQ(Texts(MekRatingRows(mek)),
            (std::vector<std::string>{"MV:" + SgnStr(MechaManeuver(mek)), "TR:" + SgnStr(MechaTargeting(mek)),
                                      "SE:" + SgnStr(MechaSensorRating(mek))}));
  EXPECT_EQ(MekSummaryRow(mek).Text,
            MassString(mek) + " " + FORMNAME(mek->S) + "  PV:" + std::to_string(VrennValue(mek)));
  EXPECT_TRUE(MekFormRows(mek).empty());
  SetSAtt(mek->SA, "TRANSFORMABLE <2>");
  SetSAtt(mek->SA, "TRANSFORM_CURRENT <1>");
  SetSAtt(mek->SA, "TRANSFORM_NAME_1 <Jet>");
  SetSAtt(mek->SA, "SEPARABLE <3>");
  SetSAtt(mek->SA, "SEPARATE_NAME_1 <Booster>");
  SetSAtt(mek->SA, "SEPARATE_NAME_3 <Pod>");
  // The current form 1 is shown by its name, Jet. The purge list gives 1 and 3, the two with a
  // SEPARATE_NAME, and passes over 2, which has none.
  EXPECT_EQ(Texts(MekFormRows(mek)), (std::vector<std::string>{"Form:Jet", " Purge Mode:1.3."}));
  Free(mek);
}

TEST(CharacterRows, PoolsAndStatsAgainstTheirBase) {
  VrennPtr pc = Character(10, "Ada");
  std::vector<PoolRow> pools = CharacterPoolRows(pc);
  ASSERT_EQ(pools.size(), 3u);
  EXPECT_EQ(pools[0].Label, "HP");
  EXPECT_EQ(pools[1].Label, "St");
  EXPECT_EQ(pools[2].Label, "Me");
  EXPECT_EQ(pools[1].Value.Text, std::to_string(CharStamina(pc)) + "/" + std::to_string(CharStamina(pc)));
  EXPECT_EQ(pools[1].Value.Color, RowColor::Perfect);

  std::vector<StatCell> cells = CharacterStatCells(pc);
  ASSERT_EQ(cells.size(), 8u);
  for (const StatCell& c : cells) {
    EXPECT_EQ(c.Value.Text, "10");
    EXPECT_EQ(c.Value.Color, RowColor::Plain);
    EXPECT_EQ(c.Label.back(), ':');
  }

  // Worn out: no stamina left, and the stats it lowers read as lowered.
  SetNAtt(pc->NA, NAG_CONDITION, NAS_STAMINADOWN, CharStamina(pc));
  EXPECT_EQ(CharacterPoolRows(pc)[1].Value.Color, RowColor::Bad);
  cells = CharacterStatCells(pc);
  for (int n = 1; n <= 8; ++n) {
    // Stats are numbered 1 to 8 while the cells count from 0, so stat 1 is in cells[0].
    const StatCell& c = cells[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(c.Value.Text, std::to_string(CStat(pc, n)));
    // 10 is the base value the character was made with. A stat is coloured Lowered just when its
    // current value has fallen below that.
    EXPECT_EQ(c.Value.Color, CStat(pc, n) < 10 ? RowColor::Lowered : RowColor::Plain) << n;
  }
  EXPECT_EQ(StatRowColor(pc, 0), RowColor::Plain);  // outside 1..8
  EXPECT_EQ(StatRowColor(pc, 9), RowColor::Plain);
  Free(pc);
}

TEST(SheetRows, MechaAndFactionWhenThereIsABoard) {
  Board b;
  VrennPtr adv = AdventureWithFaction(b, 6, "Iron Guild");
  Mecha m = MakeMecha(GS_BATTROID);
  SetSAtt(m.mek->SA, "NAME <Kestrel>");
  OnBoard(b, m.mek);
  EXPECT_TRUE(SheetAffiliationRows(m.pilot, b).empty());  // not assigned, no faction
  // The mecha is looked for in the board's list, so it has to be on the board before this call.
  AssociatePilotMek(b->Meks, m.pilot, m.mek);
  // The number matches the id given to the faction of the adventure above, which is how the row
  // finds the name Iron Guild.
  SetNAtt(m.pilot->NA, NAG_PERSONAL, NAS_FACTIONID, 6);
  std::vector<SheetRow> rows = SheetAffiliationRows(m.pilot, b);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Key, "INFO_MekSelect");
  EXPECT_EQ(rows[0].Value, FullVrennName(m.mek));
  EXPECT_EQ(rows[1].Key, "INFO_Faction");
  EXPECT_EQ(rows[1].Value, "Iron Guild");
  // The pilot still has both a mecha and a faction, but without a board neither can be looked up.
  EXPECT_TRUE(SheetAffiliationRows(m.pilot, nullptr).empty());
  // The board lives until the end of the test, so it must let go of the scene before the adventure
  // is freed.
  b->Scene = nullptr;
  Free(adv);
}

TEST(ItemRows, ArmourDamageMassAndKindCodes) {
  VrennPtr item = Part(nullptr, VG_SWAG, 0, 1, 0);
  ItemRows rows = MiscItemRows(item);
  EXPECT_EQ(rows.Armor.Text, "[-] ");
  EXPECT_EQ(rows.Damage.Text, std::to_string(VrennCurrentDamage(item)) + " DP");
  EXPECT_EQ(rows.Mass, PanelMassText(item));
  EXPECT_TRUE(rows.KindCodes.empty());
  item->G = -VG_SWAG;  // as a vrenn marked for disposal reads
  // The codes are G, S and V joined by commas, so this item made with S 0 and V 1 ends in 0,1.
  EXPECT_EQ(MiscItemRows(item).KindCodes, std::to_string(-VG_SWAG) + ",0,1");
  // Puts the original kind back, so that Free gets the item as it was made.
  item->G = VG_SWAG;
  Free(item);

  // S is the skill the fuel serves and V its points, here skill 1 with 50 points.
  VrennPtr fuel = Part(nullptr, VG_REPAIRFUEL, 1, 50, 0);
  FuelRows f = RepairFuelRows(fuel);
  EXPECT_EQ(f.Skill, I18N_Name("SkillMan", SkillMan(1).Name));
  EXPECT_EQ(f.Points, "50 DP");
  fuel->S = NUMSKILL + 1;  // no such skill: no name, the points still shown
  f = RepairFuelRows(fuel);
  EXPECT_TRUE(f.Skill.empty());
  EXPECT_EQ(f.Points, "50 DP");
  Free(fuel);
}

// The display switches' extra lines, the weapon line and the pen's name.
TEST(SwitchRows, DesignationAndPointValueNeedBothSwitches) {
  Switches keep;
  VrennPtr pc = Character(10, "Ada");
  SetSAtt(pc->SA, "DESIG <AD-7>");
  PanelRow row;
  // The field one drives both the designation switch and the point value switch, so each case
  // tests the two rows together.
  struct Case {
    bool sw, one;
    bool shown;
  } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
  for (const Case& c : cases) {
    Cheat_Display_SW = c.sw;
    Cheat_Display_Desig = c.one;
    Cheat_Display_PV = c.one;
    EXPECT_EQ(DesignationRow(pc, row), c.shown) << c.sw << c.one;
    EXPECT_EQ(PointValueRow(pc, row), c.shown) << c.sw << c.one;
  }
  // Relies on the last case of the loop having left the switches on. A case added after it must do
  // the same.
  ASSERT_TRUE(DesignationRow(pc, row));
  EXPECT_EQ(row.Text, "AD-7");
  EXPECT_EQ(row.Color, RowColor::Cheat);
  ASSERT_TRUE(PointValueRow(pc, row));
  EXPECT_EQ(row.Text, std::to_string(CharacterPointValue(VrennValue(pc), pc->Scale, pc->V)));
  // The switches are still on, so it is the null pointer that makes both calls return false.
  EXPECT_FALSE(DesignationRow(nullptr, row));
  EXPECT_FALSE(PointValueRow(nullptr, row));
  Free(pc);
}

TEST(OtherRows, WeaponLineAndPenName) {
  EXPECT_EQ(WeaponInfoLine(nullptr), "");
  VrennPtr gun = Part(nullptr, VG_WEAPON, GS_BALLISTIC, 5, 2);
  SetSAtt(gun->SA, "NAME <Carbine>");
  EXPECT_EQ(WeaponInfoLine(gun), "Carbine " + WeaponDescription(gun));
  Free(gun);
  // Terrain numbers run from 1 to NUMTERR. The values just outside, 0 and NUMTERR + 1, give an
  // empty name.
  EXPECT_EQ(PenTerrainName(1), I18N_Name("TerrMan", TerrMan(1).Name));
  EXPECT_EQ(PenTerrainName(0), "");
  EXPECT_EQ(PenTerrainName(NUMTERR + 1), "");
}

}  // namespace

namespace {

// Mood marks are the size of the reaction divided by 4, rounded down, plus 1: 41 gives 10 + 1 = 11
// and -125 gives 31 + 1 = 32. Patience marks are the endurance held within 0 to 10, so -4 gives 0
// and 40 gives 10. Patience is Spent up to 2, Tiring from 3 to 5 and Fresh from 6.
TEST(InteractStatus, MoodAndPatienceClasses) {
  VrennPtr npc = Character(10, "Orrin");
  struct Case {
    int react, endurance;
    MoodClass mood;
    int mood_marks;
    PatienceClass patience;
    int patience_marks;
  } cases[] = {
      {0, 10, MoodClass::Indifferent, 1, PatienceClass::Fresh, 10},
      {1, 6, MoodClass::Pleased, 1, PatienceClass::Fresh, 6},
      {41, 5, MoodClass::Pleased, 11, PatienceClass::Tiring, 5},
      {-100, 3, MoodClass::Displeased, 26, PatienceClass::Tiring, 3},
      {-125, 2, MoodClass::Displeased, 32, PatienceClass::Spent, 2},
      {100, 0, MoodClass::Pleased, 26, PatienceClass::Spent, 0},
      {-3, -4, MoodClass::Displeased, 1, PatienceClass::Spent, 0},
      {7, 40, MoodClass::Pleased, 2, PatienceClass::Fresh, 10},
  };
  for (const Case& c : cases) {
    InteractStatusView v = InteractStatusOf(npc, c.react, c.endurance);
    EXPECT_EQ(v.Name, "Orrin");
    EXPECT_EQ(v.Mood, c.mood) << c.react;
    EXPECT_EQ(v.MoodMarks, c.mood_marks) << c.react;
    EXPECT_EQ(v.Patience, c.patience) << c.endurance;
    EXPECT_EQ(v.PatienceMarks, c.patience_marks) << c.endurance;
  }
  // A null character is accepted and gives an empty name.
  EXPECT_EQ(InteractStatusOf(nullptr, 50, 5).Name, "");
  Free(npc);
}

}  // namespace
