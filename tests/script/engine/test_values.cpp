// The value evaluator: every value word, dice, prefixes, macros, the grab
// stack, and the 64-bit arithmetic held to 32 bits.
#include <gtest/gtest.h>

#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "rules/interact.h"
#include "tests/script/scriptkit.h"

namespace {

using scriptkit::ScriptTest;
using vrennkit::Part;

// Evaluates script expressions and checks the number and, where it matters, the text left behind.
// ScriptValue cuts what it reads off the string passed in, so tests that call it directly can see
// how much was consumed; Value returns just the number. The grabbed vrenn and the board's clock
// and scene steer some words, and the tests set them before evaluating. ScriptedRandom supplies
// fixed draws and records the range of each.
class Values : public ScriptTest {};

// Results too big for 32 bits stop at the limit: 100000 times 100000 gives 2147483647, not a
// wrapped number. REWARD drops the fraction: 250 50 gives 1 where 12500 / 10000 is 1.25, in step
// with 1000 300 giving 30. GSTAT 0 and GSTAT 9 lie outside the stats, yet still consume their
// number, so the 5 remains.
TEST_F(Values, PlainWordsTable) {
  VrennPtr g = Part(nullptr, VG_PROP, 0, 0, 0);
  g->Stat[1] = 11;
  g->Stat[8] = 88;
  SetNAtt(g->NA, 4, 2, 123);
  Grabbed_Vrenn = g;
  struct Case {
    const char* expr;
    int32_t value;
    const char* rest;  // what the value leaves in the script
  } cases[] = {
      {"42 x", 42, " x"},
      {"-7", -7, ""},
      {"0", 0, ""},
      {"GNATT 4 2", 123, ""},
      {"-GNATT 4 2", -123, ""},
      {"GNATT 4 70000", 0, ""},  // no slot that wide
      {"GSTAT 1", 11, ""},
      {"GSTAT 8", 88, ""},
      {"GSTAT 0 5", 0, " 5"},
      {"GSTAT 9 5", 0, " 5"},
      {"FXPNEEDED 3", 20, ""},
      {"WMTHREAT 3", 2, ""},
      {"WMTHREAT 9", 4, ""},
      {"THREAT -5 1", 50, ""},
      {"THREAT 41 1", 5175, ""},
      {"THREAT 42 1", 5400, ""},
      {"THREAT 400 1", 1734000, ""},  // a level above 300 counts as 300
      {"THREAT 300 100000", 2147483647, ""},
      {"THREAT 300 -100000", -2147483647 - 1, ""},
      {"* 100000 100000", 2147483647, ""},
      {"* -3 4", -12, ""},
      {"- -2147483647 x", 2147483647, " x"},
      {"REWARD 250 50", 1, ""},
      {"REWARD 1000 300", 30, ""},
      {"COMTIME", 0, ""},  // no board
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    std::string e = c.expr;
    EXPECT_EQ(ScriptValue(e, nullptr, nullptr), c.value) << c.expr;
    std::string rest = c.rest;
    // Both strings are trimmed alike, so a case fails over leftover words and not over blanks.
    DeleteWhiteSpace(e);
    DeleteWhiteSpace(rest);
    EXPECT_EQ(e, rest) << c.expr;
  }
  EXPECT_TRUE(Said().empty());
  Grabbed_Vrenn = nullptr;
  EXPECT_EQ(Value("GNATT 4 2"), 0);
  DisposeVrenn(g);
}

// NEXTDAY is the first multiple of 86400 after the clock, not the clock itself: 86399 gives 86400,
// but 86400 gives 172800.
TEST_F(Values, BoardWords) {
  struct Case {
    int32_t clock;
    const char* expr;
    int32_t value;
  } cases[] = {
      {86399, "NEXTDAY", 86400},
      {86400, "NEXTDAY", 172800},
      {0, "NEXTDAY", 86400},
      {1234, "COMTIME", 1234},
  };
  for (const Case& c : cases) {
    gb->ComTime = c.clock;
    EXPECT_EQ(Value(c.expr, nullptr, gb), c.value) << c.expr << " at " << c.clock;
  }
  gb->Map(3, 4).Terr = 7;
  EXPECT_EQ(Value("MAPTILE 3 4", nullptr, gb), 7);
  EXPECT_EQ(Value("MAPTILE 0 4", nullptr, gb), 0);
  EXPECT_EQ(Value("MAPTILE 51 4", nullptr, gb), 0);
  EXPECT_EQ(Value("SCENEID", nullptr, gb), 1);
  EXPECT_EQ(Value("SCENEID", nullptr, nullptr), 0);
  // A temporary scene has no scene id.
  VrennPtr temp = Part(nullptr, VG_SCENE, 9, 0, 2);
  InsertInvCom(adv, temp);
  gb->Scene = temp;
  EXPECT_EQ(Value("SCENEID", nullptr, gb), 0);
  gb->Scene = scene;
}

// The result is the draw plus one, so draw 0 shows 1 and draw 5 shows 6. Sizes 0 and -3 and a
// missing size all count as 1.
TEST_F(Values, DiceRaiseTheSizeToOne) {
  struct Case {
    const char* expr;
    int32_t range;  // the die thrown
  } cases[] = {{"D6", 6}, {"d6", 6}, {"D0", 1}, {"D-3", 1}, {"D 8", 8}, {"D", 1}};
  for (const Case& c : cases) {
    ScriptedRandom dice({0});
    EXPECT_EQ(Value(c.expr), 1) << c.expr;
    EXPECT_EQ(dice.Ranges(), (std::vector<int32_t>{c.range})) << c.expr;
  }
  ScriptedRandom dice({5});
  EXPECT_EQ(Value("D6"), 6);
}

// The argument takes the place of the question mark: X5 becomes "* 5 2", which is 10. In "X THREAT
// 0 1" the argument is worth 50, so the result is 100.
TEST_F(Values, MacrosAndLetterPrefixes) {
  ValueMacro("X <* ? 2>");
  ValueMacro("HALF <WMTHREAT ?>");
  EXPECT_EQ(Value("X5"), 10);
  EXPECT_EQ(Value("X 7"), 14);
  EXPECT_EQ(Value("HALF 20"), 10);
  EXPECT_EQ(Value("X THREAT 0 1"), 100);  // the argument is a whole expression
  EXPECT_EQ(Value("-X5"), -10);
}

TEST_F(Values, NonNumbersWarnAndGiveZero) {
  std::string e = "?M1 PRINT";
  EXPECT_EQ(ScriptValue(e, nullptr, nullptr), 0);  // no board: not a random pick
  EXPECT_EQ(e, " PRINT");
  std::vector<std::string> said = Said();
  ASSERT_EQ(said.size(), 4u);
  EXPECT_EQ(said[0], "WARNING: Script value ?M1 in ");
  ClearSaid();
  EXPECT_EQ(Value("banana"), 0);
  EXPECT_EQ(Said().front(), "WARNING: Script value BANANA in ");
}

TEST_F(Values, GrabInsideAValueStaysLocal) {
  VrennPtr pc = OnBoard("Hero", NAV_DEFPLAYERTEAM);
  SetNAtt(pc->NA, 4, 2, 77);
  VrennPtr other = Part(nullptr, VG_PROP, 0, 0, 0);
  SetNAtt(other->NA, 4, 2, 5);
  Grabbed_Vrenn = other;
  // GRABPC makes GNATT read pc's 77, and the earlier grab comes back when the value is done. So
  // the second PRINT below reads other's 5 and picks msg5.
  EXPECT_EQ(Value("GRABPC GNATT 4 2", nullptr, gb), 77);
  EXPECT_EQ(Grabbed_Vrenn.get(), other);
  EXPECT_EQ(Old_Grabbed_Vrenn_StackLevel, 0);
  // The same as the argument of a command.
  VrennPtr src = Holder(VG_PROP, {"msg77 <seventy-seven>", "msg5 <five>"});
  Run("PRINT GRABPC GNATT 4 2 PRINT GNATT 4 2", src);
  EXPECT_EQ(Said(), (std::vector<std::string>{"seventy-seven", "five"}));
  // A grab word outside a value stays.
  Run("GRABPC", src);
  EXPECT_EQ(Grabbed_Vrenn.get(), pc);
  Grabbed_Vrenn = nullptr;
  DisposeVrenn(src);
  DisposeVrenn(other);
}

TEST_F(Values, ArgumentsConsumedOnlyWhereTheyCount) {
  // Without a scene FACMEM gives 0 and leaves its 3 unread; ESCENE does the same with its 2 when
  // there is no board.
  gb->Scene = nullptr;
  std::string e = "FACMEM 3";
  EXPECT_EQ(ScriptValue(e, gb, nullptr), 0);
  EXPECT_EQ(e, " 3");
  e = "ESCENE 2";
  EXPECT_EQ(ScriptValue(e, nullptr, nullptr), 0);
  EXPECT_EQ(e, " 2");
  gb->Scene = scene;
}

TEST_F(Values, RewardWithBusinessSense) {
  VrennPtr pc = OnBoard("Trader", NAV_DEFPLAYERTEAM);
  EXPECT_EQ(Value("REWARD 1000 400", nullptr, gb), 40);
  SetNAtt(pc->NA, NAG_TALENT, NAS_BUSINESSSENSE, 1);
  EXPECT_EQ(Value("REWARD 1000 400", nullptr, gb), 50);
  EXPECT_EQ(Value("REWARD 250 50", nullptr, gb), 1);  // 1 * 5 div 4
}

TEST_F(Values, TeamsAndPicks) {
  VrennPtr a = OnBoard("A", 2, 3, 3);
  VrennPtr b = OnBoard("B", 2, 4, 4);
  OnBoard("Off map", 2, 0, 0);
  SetNAtt(a->NA, NAG_EPISODEDATA, NAS_UID, 11);
  SetNAtt(b->NA, NAG_EPISODEDATA, NAS_UID, 12);
  EXPECT_EQ(Value("T2", nullptr, gb), 2);
  EXPECT_EQ(Value("T3", nullptr, gb), 0);
  {
    ScriptedRandom pick({1});
    // The vrenn at 0, 0 is off the map and is not a candidate, so the range is 2, and draw 1 picks
    // the second, b, with UID 12.
    EXPECT_EQ(Value("?M2", nullptr, gb), 12);
    EXPECT_EQ(pick.Ranges(), (std::vector<int32_t>{2}));
  }
  {
    ScriptedRandom pick({0});
    EXPECT_EQ(Value("?P2", nullptr, gb), 11);  // a character is its own pilot
  }
  EXPECT_EQ(Value("?M5", nullptr, gb), 0);
  EXPECT_EQ(Value("@12", nullptr, gb), 12);
  EXPECT_EQ(Value("@0", nullptr, gb), 0);
  // (3, 3) and (4, 4) are one tile apart, a diagonal counting as 1. No vrenn here has UID 99,
  // which gives 0.
  EXPECT_EQ(Value("RANGE 11 12", nullptr, gb), 1);
  EXPECT_EQ(Value("RANGE 11 99", nullptr, gb), 0);
}

TEST_F(Values, FactionCounts) {
  VrennPtr fac = Holder(VG_FACTION, {"TYPE <MILITARY>"}, adv);
  fac->S = 4;
  VrennPtr foe = Holder(VG_FACTION, {"TYPE <military>"}, adv);
  foe->S = 5;
  SetNAtt(fac->NA, NAG_FACTIONSCORE, 5, -10);
  VrennPtr member = Part(scene, VG_CHARACTER, 0, 0, 0);
  SetNAtt(member->NA, NAG_PERSONAL, NAS_FACTIONID, 4);
  VrennPtr walker = OnBoard("Walker", 2);
  SetNAtt(walker->NA, NAG_PERSONAL, NAS_FACTIONID, 4);
  SetNAtt(scene->NA, NAG_PERSONAL, NAS_FACTIONID, 5);
  EXPECT_EQ(Value("FACMEM 4", nullptr, gb), 2);
  EXPECT_EQ(Value("FACSCENE 5", nullptr, gb), 1);
  // The one negative score is fac's -10 towards foe, faction 5; the INACTIVE added below brings
  // the count to 0.
  EXPECT_EQ(Value("HOSTILEFACTIONS", nullptr, gb), 1);
  SetSAtt(foe->SA, "TYPE <MILITARY INACTIVE>");
  EXPECT_EQ(Value("HOSTILEFACTIONS", nullptr, gb), 0);
}

}  // namespace
