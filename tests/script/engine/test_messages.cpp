// Script messages: variants and their conditions, and the tokens of the
// formatter with its joining rules.
#include <gtest/gtest.h>

#include <map>

#include "core/base/rnd.h"
#include "rules/interact.h"
#include "script/engine/zsmessage.h"
#include "tests/script/scriptkit.h"

namespace {

using scriptkit::ScriptTest;
using vrennkit::Part;

class Messages : public ScriptTest {};

TEST_F(Messages, VariantsWithEqualChances) {
  VrennPtr src = Holder(VG_PROP, {"msg1 <main>", "msg1_a <alpha>", "Cmsg1_a <ACCEPT>", "msg1_b <beta>",
                                  "Cmsg1_b <IF= 1 2 ACCEPT>", "msg1_c <gamma>", "msg10 <ten>"});
  {
    // The candidates in list order: the main text, then each accepted variant.
    ScriptedRandom pick({0, 1, 2});
    EXPECT_EQ(GetTheMessage("msg", 1, gb, src), "main");
    EXPECT_EQ(GetTheMessage("msg", 1, gb, src), "alpha");
    EXPECT_EQ(GetTheMessage("msg", 1, gb, src), "gamma");
    EXPECT_EQ(pick.Ranges(), (std::vector<int32_t>{3, 3, 3}));
  }
  // Over many draws each of the three comes about a third of the time.
  std::map<std::string, int> seen;
  for (int i = 0; i < 3000; ++i) ++seen[ScriptMessage("msg1", gb, src)];
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& [text, n] : seen) {
    EXPECT_GT(n, 850) << text;
    EXPECT_LT(n, 1150) << text;
  }
  // A rejected main condition hides the variants as well.
  SetSAtt(src->SA, "Cmsg1 <IF= 0 1 ACCEPT>");
  EXPECT_EQ(ScriptMessage("msg1", gb, src), "");
  // A condition that accepts and then changes its trigger again rejects.
  SetSAtt(src->SA, "Cmsg1 <ACCEPT BLOCK>");
  EXPECT_EQ(ScriptMessage("msg1", gb, src), "");
  EXPECT_EQ(ScriptMessage("msg1", gb, nullptr), "");
  EXPECT_EQ(ScriptMessage("nothing", gb, src), "");
  DisposeVrenn(src);
}

TEST_F(Messages, JoiningRules) {
  struct Case {
    const char* msg;
    const char* out;
  } cases[] = {
      {"Hello there", "Hello there"},
      {"Hello   there", "Hello there"},    // runs of blanks collapse
      {"  lead", " lead"},                 // one leading blank stays
      {"It costs $ \\VAL 250 .", "It costs $250."},
      {"\\VAL 3 , then", "3, then"},       // a comma standing alone joins
      {"\\VAL, 3", "\\VAL, 3"},            // a token with a comma glued on is no token
      {"at @ \\VAL 7 !", "at@7!"},  // an at sign is punctuation: it joins, and the number joins it
      {"\\val 12 \\VAL -4", "12 -4"},
      {"\\NOSUCH token", "\\NOSUCH token"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string m = c.msg;
    FormatMessageString(m, gb, nullptr);
    EXPECT_EQ(m, c.out) << c.msg;
  }
}

TEST_F(Messages, Tokens) {
  VrennPtr pc = OnBoard("Hero", NAV_DEFPLAYERTEAM);
  SetNAtt(pc->NA, NAG_EPISODEDATA, NAS_UID, 3);
  VrennPtr npc = OnBoard("Ama", 2, 6, 6);
  SetNAtt(npc->NA, NAG_PERSONAL, NAS_CID, 40);
  SetNAtt(npc->NA, NAG_CHARDESCRIPTION, NAS_GENDER, NAV_FEMALE);
  VrennPtr scene2 = Part(adv, VG_SCENE, 2, 0, 2);
  SetSAtt(scene2->SA, "NAME <Harbour>");
  VrennPtr src = Holder(VG_PROP, {"NAME <Sign>"});
  SetNAtt(src->NA, 0, 1, 7);
  struct Case {
    const char* msg;
    const char* out;
  } cases[] = {
      {"\\PC waves.", "Hero waves."},
      {"\\MEK 3 and \\MEK 99", "Hero and ERROR!!!"},
      {"\\PILOT 3", "Hero"},
      {"\\PERSONA 40 / \\PERSONA 41 .", "Ama/ ."},  // nobody: an empty word with its blank
      {"\\SCENE 2", "Harbour"},
      {"\\SPR 41 \\OPR 41 \\PPR 41", "it it its"},
      {"\\VAL GRABSOURCE GNATT 0 1", "7"},
      {"\\ELEMENT 1 stays", "\\ELEMENT stays"},  // no plot: the token stays, its argument goes
      {"\\NAME Mecha_Gunnery", "Mecha Gunnery"},
  };
  for (const Case& c : cases) {
    std::string m = c.msg;
    FormatMessageString(m, gb, src);
    EXPECT_EQ(m, c.out) << c.msg;
  }
  // Pronouns come from the front-end's messages by the character's gender.
  std::string m = "\\SPR 40 \\OPR 40 \\PPR 40";
  FormatMessageString(m, gb, src);
  EXPECT_EQ(m, MsgString("SPR_1") + " " + MsgString("OPR_1") + " " + MsgString("PPR_1"));
  DisposeVrenn(src);
}

TEST_F(Messages, RankTitles) {
  VrennPtr fac = Holder(VG_FACTION, {"FacRank_8 <Admiral>"}, adv);
  fac->S = 3;
  struct Case {
    int32_t level;
    std::string title;
  } cases[] = {
      {12, "Admiral"},  // held to 8
      {8, "Admiral"},
      {-1, MsgString("FacRank_0")},  // held to 0; the faction has no title there
      {2, MsgString("FacRank_2")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FactionRankName(gb, nullptr, 3, c.level), c.title) << c.level;
    std::string m = "\\FACRANK 3 " + std::to_string(c.level);
    FormatMessageString(m, gb, nullptr);
    EXPECT_EQ(m, c.title) << c.level;
  }
  // The PC's rank: the adventure names the PC's faction, the faction its level.
  EXPECT_EQ(PCRankName(gb, nullptr), MsgString("FACRANK_0"));
  SetNAtt(adv->NA, NAG_PERSONAL, NAS_FACTIONID, 3);
  SetNAtt(fac->NA, NAG_EXPERIENCE, NAS_FACLEVEL, 9);
  EXPECT_EQ(PCRankName(gb, nullptr), "Admiral");
}

}  // namespace
