// The attack history: keys and records in order, and the report texts of
// an attack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/iconv.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/qmmodule.h"
#include "rules/action.h"
#include "rules/damage.h"
#include "rules/effects.h"
#include "rules/locale.h"
#include "tests/model/kinds_support.h"

namespace {

using kindtest::Pool;

// The walk follows Next, so the vector keeps the stored order and a comparison checks sequence as
// well as text. An empty history gives an empty vector.
std::vector<std::string> History() {
  std::vector<std::string> out;
  for (SAttPtr s = ATTACK_History; s != nullptr; s = s->Next) out.push_back(s->Info);
  return out;
}

// Damage is written straight into the attribute, so the part is wrecked without an attack being
// resolved or a result recorded.
void Wreck(Vrenn* v) { SetNAtt(v->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 30000); }

// Report texts of our own, so that the tests do not follow the shipped
// wording; the lists the unit reads are swapped for the test's.
class HistoryTest : public ::testing::Test {
protected:
  // The shipped lists are saved first and then detached by setting the pointers to null. Disposing
  // them here would leave the saved pointers dangling.
  void SetUp() override {
    saved_fx_ = FX_Messages;
    saved_i18n_ = I18N_Messages_SAtt;
    saved_ammo_ = Cheat_Print_AmmoExplosion;
    FX_Messages = nullptr;
    I18N_Messages_SAtt = nullptr;
    // The values begin with a space because the pieces are joined directly to the name: "Brakk", "
    // HIT" and " NODMG" give "Brakk HIT NODMG".
    for (const char* line : {"CFE_CritHit < CRIT>", "CFE_NormHit < HIT>", "CFE_MultiHit < TIMES>",
                             "CFE_Destroyed < GONE>", "CFE_NoDamage < NODMG>", "CFE_EasyParry < EPARRY>",
                             "CFE_HardParry < HPARRY>", "CFE_Parry < PARRY>", "CFE_EasyResist < ERESIST>",
                             "CFE_HardResist < HRESIST>", "CFE_Resist < RESIST>", "CFE_EasyEvade < EEVADE>",
                             "CFE_HardEvade < HEVADE>", "CFE_Evade < EVADE>"}) {
      StoreSAtt(FX_Messages, line);
    }
    // The # takes the number, part or name being reported. Apart from the damage text, these have
    // no leading space, yet the expected reports show one before them, so the report code has to
    // supply it.
    for (const char* line : {"INDICATE_Latest_Attack_damaged < DMG#>", "INDICATE_Latest_Attack_AmmoExplosion <BOOM#>",
                             "INDICATE_Latest_Attack_destroyed <DEAD#>", "INDICATE_Latest_Attack_didnot_eject <STUCK#>",
                             "INDICATE_Latest_Attack_ejected <OUT#>", "INDICATE_Latest_Attack_died <DIED#>"}) {
      StoreSAtt(I18N_Messages_SAtt, line);
    }
    // Attack state and history are globals, so whatever an earlier test left behind has to go
    // before the first record is made.
    ClearAttackHistory();
    ResetAttackState();
    ClearDamageResults();
    Cheat_Print_AmmoExplosion = false;
  }
  // Order matters: the test's lists are disposed while the globals still point at them, and only
  // then do the saved pointers return. The other way round would free the shipped lists.
  void TearDown() override {
    ClearAttackHistory();
    ResetAttackState();
    ClearDamageResults();
    DisposeSAtt(FX_Messages);
    DisposeSAtt(I18N_Messages_SAtt);
    FX_Messages = saved_fx_;
    I18N_Messages_SAtt = saved_i18n_;
    Cheat_Print_AmmoExplosion = saved_ammo_;
    DisposeMap(gb_);
  }

  // A character on the board at (x, y).
  Vrenn* Person(const std::string& name, int x, int y) {
    // The position lives in two attributes of the character; gb_ is not touched here, although the
    // report calls take it as an argument.
    Vrenn* c = pool_.Top(VG_CHARACTER, 0, 0, 0);
    kindtest::Stats(c, {10, 10, 10, 10, 10, 10, 10, 10});
    SetSAtt(c->SA, "NAME <" + name + ">");
    SetNAtt(c->NA, NAG_LOCATION, NAS_X, x);
    SetNAtt(c->NA, NAG_LOCATION, NAS_Y, y);
    return c;
  }

  Pool pool_;
  // Google Test builds a new fixture for each test, so each one gets its own map, released in
  // TearDown.
  GameBoardPtr gb_ = NewMap();

private:
  SAttPtr saved_fx_ = nullptr;
  SAttPtr saved_i18n_ = nullptr;
  bool saved_ammo_ = false;
};

TEST_F(HistoryTest, KeysRunInOrderFromACleanHistory) {
  // A leftover record and a non-zero event order make the clearing visible: both must be gone
  // before numbering starts.
  StoreSAtt(ATTACK_History.Var(), "ANNOUNCE_5_1 <left over>");
  EFFECTS_Event_Order = 7;
  ClearAttackHistory();
  EXPECT_EQ(ATTACK_History, nullptr);
  EXPECT_EQ(EFFECTS_Event_Order, 0);
  // Keys have the form KIND_event_n. The n starts at 1 and is counted separately for announcements
  // and animations within an event, so the first animation after two announcements is still
  // ANIM_0_1.
  RecordAnnouncement("first");
  RecordAnnouncement("second");
  Add_Point_Animation(2, 3, 0, GS_AREAATTACK, "");
  EFFECTS_Event_Order = 1;
  RecordAnnouncement("third");
  Add_Point_Animation(4, 5, 1, GS_DODGE, "puff");
  Add_Point_Animation(4, 6, 1, GS_DODGE, "");
  // Event 10 shares its first digit with event 1. On returning to event 1 the next key must be
  // ANNOUNCE_1_2, so ANNOUNCE_10_1 must not be counted, and the record goes to the end of the list
  // rather than beside its own event.
  EFFECTS_Event_Order = 10;
  RecordAnnouncement("tenth");
  EFFECTS_Event_Order = 1;
  RecordAnnouncement("back to one");
  EXPECT_EQ(History(), (std::vector<std::string>{
                           "ANNOUNCE_0_1 <first>",
                           "ANNOUNCE_0_2 <second>",
                           "ANIM_0_1 <7 2 3 0>",
                           "ANNOUNCE_1_1 <third>",
                           "ANIM_1_1 <5 4 5 1 SDL_POINTANIMATION puff>",
                           "ANIM_1_2 <5 4 6 1>",
                           "ANNOUNCE_10_1 <tenth>",
                           "ANNOUNCE_1_2 <back to one>",
                       }));
}

TEST_F(HistoryTest, ShotRecords) {
  // The record holds the code 1, then the start x, y, z and the end x, y, z. An empty animation
  // name leaves out the SDL_POINTANIMATION part altogether.
  Add_Shot_Precisely(gb_, 3, 4, 0, 10, 4, 5, "");
  Add_Shot_Precisely(gb_, 3, 4, 0, 10, 4, 5, "laser");
  EXPECT_EQ(History(), (std::vector<std::string>{"ANIM_0_1 <1 3 4 0 10 4 5>",
                                                 "ANIM_0_2 <1 3 4 0 10 4 5 SDL_POINTANIMATION laser>"}));
  ClearAttackHistory();
  Vrenn* shooter = Person("Shooter", 3, 4);
  // The gun has no location of its own; the expected start, 3 4, is that of the shooter carrying
  // it.
  Vrenn* gun = Pool::Inv(shooter, VG_WEAPON, 2, 5);
  SetSAtt(gun->SA, "SDL_POINTANIMATION <tracer>");
  Vrenn* target = Person("Target", 10, 4);
  Add_Shot_Animation(gb_, gun, target);
  // Altitudes are asked of the same board rather than written as constants, so the check does not
  // depend on the map's terrain.
  const std::string z0 = BStr(MekAltitude(gb_, shooter));
  const std::string z1 = BStr(MekAltitude(gb_, target));
  EXPECT_EQ(History(), (std::vector<std::string>{"ANIM_0_1 <1 3 4 " + z0 + " 10 4 " + z1 +
                                                 " SDL_POINTANIMATION tracer>"}));
}

TEST_F(HistoryTest, CriticalMultipleHitReport) {
  Vrenn* target = Person("Brakk", 6, 7);
  ATTACK_TMaster = target;
  ATTACK_ItHit = true;
  // A margin of 4 reads as a critical hit, while the next test's 3 reads as a normal one, which
  // pins the boundary.
  ATTACK_MOS = 4;
  // Two hits put the count between the pieces, " CRIT" + "2" + " TIMES". With a single hit, as in
  // the next test, no count is printed.
  ATTACK_NumberOfHits = 2;
  ATTACK_DamageDone = 12;
  Indicate_Latest_Attack(gb_, nullptr);
  const std::string z = BStr(MekAltitude(gb_, target));
  EXPECT_EQ(History(), (std::vector<std::string>{"ANNOUNCE_0_1 <Brakk CRIT2 TIMES DMG12>",
                                                 "ANIM_0_1 <2 6 7 " + z + ">"}));
}

TEST_F(HistoryTest, HitWithoutDamageAndTargetsWithoutCapacity) {
  Vrenn* target = Person("Brakk", 6, 7);
  ATTACK_TMaster = target;
  ATTACK_ItHit = true;
  ATTACK_MOS = 3;
  ATTACK_NumberOfHits = 1;
  // ATTACK_DamageDone was not set after the reset, so the hit reports no damage and its animation
  // code is 3 instead of 2.
  Indicate_Latest_Attack(gb_, nullptr);
  ASSERT_EQ(History().size(), 2u);
  EXPECT_EQ(History()[0], "ANNOUNCE_0_1 <Brakk HIT NODMG>");
  EXPECT_EQ(History()[1].substr(0, 11), "ANIM_0_1 <3");

  // No target, or one that can take no damage: nothing at all.
  ClearAttackHistory();
  ATTACK_TMaster = nullptr;
  Indicate_Latest_Attack(gb_, nullptr);
  Vrenn* gone = Person("Gone", 1, 1);
  // ATTACK_ItHit is still true, so the silence below comes from the target and not from a miss.
  // The type is put back before the pool goes away.
  gone->G = VG_DISPOSEVRENN;
  ATTACK_TMaster = gone;
  Indicate_Attack_Effect(gb_, nullptr, "# burns for #.");
  Indicate_Latest_Attack(gb_, nullptr);
  gone->G = VG_CHARACTER;
  EXPECT_TRUE(History().empty());
}

TEST_F(HistoryTest, MissGradesAndFamilies) {
  struct Case {
    bool parry, resist;
    int att, def;
    std::vector<int32_t> draws;
    // The ranges asked for are compared as a whole, so an extra or missing draw fails the case
    // even when the text is right.
    std::vector<int32_t> ranges;
    const char* text;
    int code;
  };
  // With ranks 5 against 10, a first draw of 0 gives the easy grade at once, while 4 leads to a
  // second draw and the plain text. With 10 against 5 two draws are made: 0, 0 is hard and 0, 7
  // plain. Equal ranks stay plain even on 0, 0. Parry wins when both flags are set, and a resist
  // shares the parry animation.
  const std::vector<Case> cases = {
      {false, false, 5, 10, {0}, {8}, "Brakk EEVADE", GS_DODGE},
      {false, false, 5, 10, {4}, {8, 8}, "Brakk EVADE", GS_DODGE},
      {false, false, 10, 5, {0, 0}, {8, 8}, "Brakk HEVADE", GS_DODGE},
      {false, false, 10, 5, {0, 7}, {8, 8}, "Brakk EVADE", GS_DODGE},
      {true, false, 5, 5, {0, 0}, {8, 8}, "Brakk PARRY", GS_PARRY},
      {true, true, 2, 9, {0}, {8}, "Brakk EPARRY", GS_PARRY},
      {false, true, 9, 2, {7, 2}, {8, 8}, "Brakk HRESIST", GS_PARRY},
  };
  for (const Case& c : cases) {
    ClearAttackHistory();
    ResetAttackState();
    ATTACK_TMaster = Person("Brakk", 1, 1);
    ATTACK_Parry = c.parry;
    ATTACK_Resist = c.resist;
    ATTACK_AttSkillRank = static_cast<int16_t>(c.att);
    ATTACK_DefSkillRank = static_cast<int16_t>(c.def);
    // The script starts after the setup, so it sees just the draws made by the report, and it ends
    // with the loop pass.
    ScriptedRandom script(c.draws);
    Indicate_Latest_Attack(gb_, nullptr);
    EXPECT_EQ(script.Ranges(), c.ranges) << c.text;
    ASSERT_EQ(History().size(), 2u) << c.text;
    EXPECT_EQ(History()[0], std::string("ANNOUNCE_0_1 <") + c.text + ">");
    // Eleven characters cover "ANIM_0_1 <" and a one-digit code, leaving position and altitude out
    // of the comparison.
    EXPECT_EQ(History()[1].substr(0, 11), "ANIM_0_1 <" + BStr(c.code)) << c.text;
  }
}

TEST_F(HistoryTest, ParryWithBacklashAnimatesBoth) {
  Vrenn* attacker = Person("Vell", 2, 2);
  Vrenn* blade = Pool::Inv(attacker, VG_WEAPON, 0, 3);
  ATTACK_AMaster = attacker;
  ATTACK_TMaster = Person("Brakk", 3, 2);
  ATTACK_Parry = true;
  ATTACK_AttackerDamage = 4;
  ATTACK_AttSkillRank = 5;
  ATTACK_DefSkillRank = 5;
  // Equal ranks with both draws at 0 give a plain parry, so chance cannot alter the outcome.
  ScriptedRandom script({0, 0});
  Indicate_Latest_Attack(gb_, blade);
  const std::vector<std::string> h = History();
  ASSERT_EQ(h.size(), 3u);
  // Code 4 sits at the target's x of 3 and code 6, the backlash, at the attacker's x of 2. The
  // backlash adds an animation but no announcement.
  EXPECT_EQ(h[1].substr(0, 14), "ANIM_0_1 <4 3 ");
  EXPECT_EQ(h[2].substr(0, 14), "ANIM_0_2 <6 2 ");
}

TEST_F(HistoryTest, LongDestroyedListsAreSplitIntoLinesOfOneEvent) {
  ATTACK_TMaster = Person("Brakk", 1, 1);
  ATTACK_ItHit = true;
  ATTACK_DamageDone = 90;
  std::string full = "Brakk HIT DMG90";
  std::vector<std::string> pieces;
  // The opening "Brakk HIT DMG90" is 15 characters and the twenty pieces are 20 or 21 each, 426 in
  // total, which must spill over more than two lines.
  for (int i = 1; i <= 20; ++i) {
    const std::string name = "Armour Plate " + BStr(i);
    StoreSAtt(Destroyed_Parts_List.Var(), name);
    pieces.push_back(" " + name + " GONE");
    full += pieces.back();
  }
  Indicate_Latest_Attack(gb_, nullptr);
  std::vector<std::string> lines;
  for (const std::string& e : History()) {
    // Searching backwards from position 0 is a prefix test; it skips the animation record. The
    // next check holds the lines to event 0, so a split must not advance the event order.
    if (e.rfind("ANNOUNCE_", 0) != 0) continue;
    EXPECT_EQ(e.rfind("ANNOUNCE_0_", 0), 0u) << e;
    lines.push_back(RetrieveAString(e));
  }
  ASSERT_GT(lines.size(), 2u);
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    joined += lines[i];
    if (i + 1 < lines.size()) {
      EXPECT_GT(lines[i].size(), DAMAGE_LIST_TEXT_LENGTH) << "line " << i << " was cut early";
    } else {
      EXPECT_LE(lines[i].size(), DAMAGE_LIST_TEXT_LENGTH);
    }
  }
  // Joining the lines without a separator must restore the full text, so a cut may neither drop
  // nor add a space.
  EXPECT_EQ(joined, full);
  // Every line but the last was cut right after the piece that took it
  // over the limit.
  EXPECT_LE(lines[0].size(), DAMAGE_LIST_TEXT_LENGTH + pieces[0].size() + 2);
}

TEST_F(HistoryTest, DestroyedTargetAndPilotOutcomes) {
  struct Case {
    bool eject_roll, died, eject_ok, pilot_wrecked;
    const char* tail;
    bool pilot_marked;
  };
  // A successful eject roll leads to stuck when the pilot died, out when the ejection worked, and
  // no tail otherwise. Without the roll, the pilot's own condition decides: the fourth row reports
  // a death although Damage_PilotDied is false.
  const std::vector<Case> cases = {
      {true, true, false, true, " STUCKAce", true},
      {true, false, true, false, " OUTAce", false},
      {true, false, false, false, "", false},
      {false, false, false, true, " DIEDAce", true},
      {false, false, false, false, "", false},
  };
  for (const Case& c : cases) {
    ClearAttackHistory();
    ResetAttackState();
    ClearDamageResults();
    Vrenn* mek = pool_.Top(VG_MECHA, 0, 5, 2);
    SetSAtt(mek->SA, "NAME <Kestrel>");
    Vrenn* body = Pool::Sub(mek, VG_MODULE, GS_BODY, 5);
    Vrenn* cockpit = Pool::Sub(body, VG_COCKPIT, 0, 1);
    Vrenn* pilot = Pool::Sub(cockpit, VG_CHARACTER, 0, 0, 0);
    kindtest::Stats(pilot, {10, 10, 10, 10, 10, 10, 10, 10});
    SetSAtt(pilot->SA, "NAME <Ace>");
    if (c.pilot_wrecked) Wreck(pilot);
    // The mecha counts as destroyed through its wrecked body; no damage is put on the mecha
    // itself.
    Wreck(body);
    ATTACK_TMaster = mek;
    ATTACK_TPilot = pilot;
    ATTACK_TMasterOK = true;
    ATTACK_TPilotOK = true;
    ATTACK_ItHit = true;
    ATTACK_DamageDone = 40;
    Damage_EjectRoll = c.eject_roll;
    Damage_PilotDied = c.died;
    Damage_EjectOK = c.eject_ok;
    Indicate_Latest_Attack(gb_, nullptr);
    ASSERT_FALSE(History().empty());
    // The line opens with the pilot's name, while the destruction piece names the mecha and the
    // tail returns to the pilot.
    EXPECT_EQ(History()[0], std::string("ANNOUNCE_0_1 <Ace HIT DMG40 DEADKestrel") + c.tail + ">") << c.tail;
    // Reporting has a side effect: it marks the destroyed mecha, and the pilot in the two rows
    // where he is wrecked.
    EXPECT_EQ(VrennSAttValue(mek, "DESTROYED"), "TRUE");
    EXPECT_EQ(VrennSAttValue(pilot, "DESTROYED"), c.pilot_marked ? "TRUE" : "") << c.tail;
  }
}

TEST_F(HistoryTest, AmmunitionExplosionsOnlyWhenAsked) {
  ATTACK_TMaster = Person("Brakk", 1, 1);
  ATTACK_ItHit = true;
  StoreSAtt(Exploding_Parts_List.Var(), "Rockets");
  Indicate_Latest_Attack(gb_, nullptr);
  EXPECT_EQ(History()[0], "ANNOUNCE_0_1 <Brakk HIT NODMG>");
  // Clearing the history leaves the attack state and the exploding parts list alone, so the second
  // report describes the same attack with just the flag changed.
  ClearAttackHistory();
  Cheat_Print_AmmoExplosion = true;
  Indicate_Latest_Attack(gb_, nullptr);
  EXPECT_EQ(History()[0], "ANNOUNCE_0_1 <Brakk HIT NODMG BOOMRockets>");
}

TEST_F(HistoryTest, EffectTextKeepsAHashInThePilotName) {
  // The first # of the message takes the name and the second the damage. Filling the second by
  // searching the finished text from the start would hit the # in "Ace #1" and give "Ace 71 burns
  // for # points."
  Vrenn* target = Person("Ace #1", 4, 4);
  ATTACK_TMaster = target;
  ATTACK_TMasterOK = true;
  ATTACK_ItHit = true;
  ATTACK_DamageDone = 7;
  StoreSAtt(Destroyed_Parts_List.Var(), "Visor");
  Indicate_Attack_Effect(gb_, nullptr, "# burns for # points.");
  const std::vector<std::string> h = History();
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0], "ANNOUNCE_0_1 <Ace #1 burns for 7 points. Visor GONE>");
  EXPECT_EQ(h[1].substr(0, 11), "ANIM_0_1 <2");
  EXPECT_EQ(VrennSAttValue(target, "DESTROYED"), "") << "the effect report sets no marks";

  // A miss records nothing but the backlash.
  ClearAttackHistory();
  // Damage of 7 and the destroyed Visor are still set, so the miss alone must keep them out of the
  // history.
  ATTACK_ItHit = false;
  ATTACK_AMaster = Person("Vell", 2, 2);
  ATTACK_AttackerDamage = 3;
  Indicate_Attack_Effect(gb_, nullptr, "# burns for # points.");
  ASSERT_EQ(History().size(), 1u);
  EXPECT_EQ(History()[0].substr(0, 11), "ANIM_0_1 <6");
}

TEST_F(HistoryTest, LongLinesAreCutOnWholeCharacters) {
  const ENC_TYPE saved = SEnc;
  // The encoding is a global that decides where a cut may fall. It is restored right after
  // recording, before an assertion can leave the test early.
  SEnc = UTF8;
  std::string msg = "x";
  // The single ASCII byte shifts the letters to odd offsets, so whole letters give an odd length.
  // A cut at 100 bytes, for example, would keep 49 letters and half of the next.
  for (int i = 0; i < 200; ++i) msg += "\xC3\xA9";  // two-byte letters after one ASCII byte
  RecordAnnouncement(msg);
  SEnc = saved;
  ASSERT_EQ(History().size(), 1u);
  const std::string e = History()[0];
  // The limit applies to the whole record, key and brackets included, so the text itself has less
  // room.
  EXPECT_LE(e.size(), SATT_MAX_LEN);
  const std::string text = RetrieveAString(e);
  ASSERT_GT(text.size(), 1u);
  EXPECT_EQ((text.size() - 1) % 2, 0u) << "a two-byte letter was split";
  EXPECT_EQ(text.substr(0, 3), "x\xC3\xA9");
}

}  // namespace
