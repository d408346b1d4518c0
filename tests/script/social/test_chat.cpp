// Chat text: the tokens that fit a line to its speaker, trait chatter, the
// rumour list and one exchange of small talk, with the shipped word lists.
#include <gtest/gtest.h>

#include "core/base/rnd.h"
#include "core/base/vrenns_base.h"
#include "rules/ability.h"
#include "rules/interact.h"
#include "script/social/chat.h"
#include "script/social/reaction.h"
#include "tests/script/social/social_support.h"

namespace {

using socialtest::SocialTest;

class Chat : public SocialTest {
protected:
  // A PC whose conversation roll is one four-sided die: no skills and
  // the lowest stats.
  void Tongueless() {
    pc = Plain("Mute", NAV_DEFPLAYERTEAM, 9, 9, 1);
    ASSERT_EQ(SkillValue(pc, 19), 1);
  }
};

// Puts a list in place of one of the word lists for the scope.
class ListSwap {
public:
  ListSwap(SAttPtr& list, std::initializer_list<const char*> lines) : list_(list), saved_(list) {
    list_ = nullptr;
    for (const char* l : lines) StoreSAtt(list_, l);
  }
  ~ListSwap() {
    DisposeSAtt(list_);
    list_ = saved_;
  }

private:
  SAttPtr& list_;
  SAttPtr saved_;
};

bool InList(SAttPtr list, const std::string& text) {
  for (SAttPtr s = list; s != nullptr; s = s->Next)
    if (s->Info == text) return true;
  return false;
}

TEST_F(Chat, ShippedListsAreLoaded) {
  for (SAttPtr l : {Noun_List, Phrase_List, Adjective_List, RLI_List, Threat_List, Chat_Msg_List, I18N_GenderTraits_M1,
                    I18N_GenderTraits_F1, I18N_FirstPerson_M, I18N_FirstPerson_F, I18N_SecondPerson_M,
                    I18N_SecondPerson_F, I18N_Modifier_List})
    EXPECT_GT(NumSAtts(l), 0);
  for (int t = 1; t <= 7; ++t)
    for (int s = 1; s <= 2; ++s) EXPECT_GT(NumSAtts(TraitChatterList(t, s)), 0) << t << "_" << s;
  // Every key the chat rules build is there, with each numbered variant.
  for (int i = 1; i <= 7; ++i) EXPECT_NE(ChatMsg("TRAITCHAT_Lead" + std::to_string(i)), "");
  for (const char* k : {"TRAITCHAT_Like", "TRAITCHAT_Hate", "TRAITCHAT_Ehhh", "CHAT_Skill19_", "CHAT_Skill27_"})
    for (int i = 1; i <= 3; ++i) EXPECT_NE(ChatMsg(k + std::to_string(i)), "") << k << i;
  for (SAttPtr l : {I18N_GenderTraits_M1, I18N_GenderTraits_F1, I18N_FirstPerson_M, I18N_FirstPerson_F,
                    I18N_SecondPerson_M, I18N_SecondPerson_F})
    for (int t = 1; t <= 7; ++t)
      for (const char* sign : {"+", "-"})
        for (const char* age : {"", "O", "Y"}) {
          std::string key = "PGT" + std::to_string(t) + sign + age;
          EXPECT_NE(SAttValue(l, key), "") << key;
        }
}

TEST_F(Chat, GenderTraitKeys) {
  struct Case {
    std::vector<std::pair<int, int32_t>> traits;
    int32_t age;
    const char* key;
  } cases[] = {
      {{{5, -30}}, 25, "PGT5-O"},
      {{}, 0, "PGT1-"},
      {{{2, 40}, {3, -40}}, 0, "PGT2+"},  // the first of equal strengths
      {{{6, 90}, {4, -20}}, 0, "PGT4-"},  // renown only counts as infamy
      {{{6, -90}, {4, -20}}, -4, "PGT6-Y"},
      {{{7, 15}}, -3, "PGT7+"},
      {{{1, 11}}, 20, "PGT1+O"},
  };
  for (const Case& c : cases) {
    ClearTraits(npc);
    for (auto [t, v] : c.traits) Trait(npc, t, v);
    SetNAtt(npc->NA, NAG_CHARDESCRIPTION, NAS_DAGE, c.age);
    EXPECT_EQ(GenderTraitsKey(npc), c.key);
  }
  ClearTraits(npc);
  Trait(npc, 5, -30);
  SetNAtt(npc->NA, NAG_CHARDESCRIPTION, NAS_DAGE, 25);
  SetNAtt(npc->NA, NAG_CHARDESCRIPTION, NAS_GENDER, 1);
  EXPECT_EQ(FormatChatStringByGender("I am %JG.", npc), "I am " + SAttValue(I18N_GenderTraits_F1, "PGT5-O") + ".");
  SetNAtt(npc->NA, NAG_CHARDESCRIPTION, NAS_GENDER, 0);
  EXPECT_EQ(FormatChatStringByGender("%JG", npc), SAttValue(I18N_GenderTraits_M1, "PGT5-O"));
  // Without a gender the first and second person fall back to the plain
  // words; the phrase is empty.
  SetNAtt(npc->NA, NAG_CHARDESCRIPTION, NAS_GENDER, 2);
  EXPECT_EQ(FormatChatStringByGender("%JF see %JS.%JG", npc), "I see you.");
  EXPECT_EQ(FormatChatStringByGender("%JF|%JG", nullptr), "I|");
}

TEST_F(Chat, Tokens) {
  ListSwap nouns(Noun_List, {"wrench"});
  ListSwap adjectives(Adjective_List, {"rusty"});
  ListSwap modifiers(I18N_Modifier_List, {"truly"});
  ListSwap threats(Threat_List, {"Drop the %N!"});
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"%%N", "%wrench"},
      {"%N and %n", "wrench and wrench"},
      {"a %A %N", "a rusty wrench"},
      {"%T", "Drop the wrench!"},
      {"100% sure", "100% sure"},
      {"%x marks", "%x marks"},
      {"%JZ|%Jg|", "||"},  // unknown kinds give nothing; the kind is case-sensitive
      {"end %J", "end %J"},
      {"   leading", "leading"},
      {"50%", "50%"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatChatStringByGender(c.in, npc), c.out) << c.in;
  for (int i = 0; i < 10; ++i) {
    std::string ja = FormatChatStringByGender("%JA", npc);
    EXPECT_TRUE(ja == "truly" || ja == "rusty") << ja;
  }
  ListSwap none(Noun_List, {});
  EXPECT_EQ(FormatChatStringByGender("[%N]", npc), "[***ERROR***]");
}

TEST_F(Chat, ThreatsThatNameThemselvesStop) {
  ListSwap threats(Threat_List, {"%T and %T again"});
  std::string out = FormatChatStringByGender("%T", npc);
  EXPECT_LE(out.size(), 255u);
  EXPECT_EQ(out.find("%T"), std::string::npos);
  EXPECT_NE(out.find("again"), std::string::npos);
}

TEST_F(Chat, LongLinesAreCutOnACharacterBoundary) {
  std::string two_byte;
  for (int i = 0; i < 200; ++i) two_byte += "\xC3\xA9";  // e acute, 2 bytes each
  std::string out = FormatChatStringByGender("x" + two_byte, npc);
  EXPECT_LE(out.size(), 255u);
  EXPECT_EQ(out.size() % 2, 1u) << "a character was split";
  EXPECT_EQ(static_cast<unsigned char>(out.back()), 0xA9);
}

TEST_F(Chat, TraitChatterHoldsNoNulAndNoPlaceholder) {
  Trait(npc, 3, 40);
  for (int i = 0; i < 40; ++i) {
    // The first draw picks the lead: 0 is the speaker going straight to
    // the point.
    ScriptedRandom lead({i % 2 == 0 ? 0 : 3});
    std::string line = DoTraitChatter(npc, 3);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.find('\0'), std::string::npos) << line;
    EXPECT_EQ(line.find('#'), std::string::npos) << line;
    EXPECT_NE(line[0], ' ');
    EXPECT_EQ(line.find("  "), std::string::npos) << line;
  }
  EXPECT_EQ(DoTraitChatter(nullptr, 3), "");
  EXPECT_EQ(DoTraitChatter(npc, 9), "");
}

TEST_F(Chat, TraitChatterTakesThePoleItTalksAbout) {
  Trait(npc, 5, 60);
  // Lead 3, then "like" (under 4 of 5), then the opinion: the chatter comes
  // from the cheerful list.
  ScriptedRandom draws({3, 2, 0});
  std::string line = DoTraitChatter(npc, 5);
  bool from_pole = false;
  for (SAttPtr s = TraitChatterList(5, 1); s != nullptr; s = s->Next)
    if (line.find(s->Info) != std::string::npos) from_pole = true;
  EXPECT_TRUE(from_pole) << line;
  EXPECT_NE(line.find(ChatMsg("TRAITCHAT_Like1")), std::string::npos) << line;
}

TEST_F(Chat, ARumourTakenIsGone) {
  Tongueless();
  ClearTraits(pc);
  ClearTraits(npc);
  SetNAtt(pc->NA, NAG_REACTIONSCORE, 12, 50);
  SAttPtr rumours = nullptr;
  StoreSAtt(rumours, "The old quarry is flooded.");
  int16_t endurance = 10;
  int16_t free_rumours = 1;
  std::string line = DoChatting(gb, rumours, pc, npc, endurance, free_rumours);
  EXPECT_EQ(line, "The old quarry is flooded.");
  EXPECT_EQ(rumours, nullptr);
  EXPECT_EQ(free_rumours, 0);
  line = DoChatting(gb, rumours, pc, npc, endurance, free_rumours);
  EXPECT_NE(line, "The old quarry is flooded.");
}

TEST_F(Chat, WithoutACharacterIdTheRelationOnlyFalls) {
  SetNAtt(npc->NA, NAG_PERSONAL, NAS_CID, 0);
  SAttPtr rumours = nullptr;
  // A fluent PC never gains anything from a stranger without an id.
  SetNAtt(pc->NA, NAG_SKILL, 19, 25);
  for (int i = 0; i < 20; ++i) {
    int16_t endurance = 10, free_rumours = 0;
    DoChatting(gb, rumours, pc, npc, endurance, free_rumours);
    EXPECT_LE(StoredRelation(0), 0);
  }
  SetNAtt(pc->NA, NAG_REACTIONSCORE, 0, 0);
  // A PC at odds with the NPC on every trait and without the skill loses.
  Tongueless();
  for (int t = 1; t <= 7; ++t) {
    Trait(pc, t, 50);
    Trait(npc, t, -50);
  }
  ScriptedRandom trait_chosen({0, 1});  // the die shows 1; a trait is talked about
  int16_t endurance = 10, free_rumours = 0;
  DoChatting(gb, rumours, pc, npc, endurance, free_rumours);
  EXPECT_LT(StoredRelation(0), 0);
  DisposeSAtt(rumours);
}

TEST_F(Chat, EnduranceCanFallByThreeInOneExchange) {
  Tongueless();
  SetNAtt(pc->NA, NAG_REACTIONSCORE, 12, -200);
  SAttPtr rumours = nullptr;
  // The die shows 1, no trait, the patience test, then the second test's
  // d10 shows 6.
  ScriptedRandom draws({0, 0, 50, 5});
  int16_t endurance = 10, free_rumours = 0;
  std::string line = DoChatting(gb, rumours, pc, npc, endurance, free_rumours);
  EXPECT_EQ(endurance, 7);
  EXPECT_EQ(line, BlowOff(npc));
}

TEST_F(Chat, RumourList) {
  VrennPtr sign = NewVrenn(nullptr);
  sign->G = VG_PROP;
  SetSAtt(sign->SA, "RUMOR <the well water tastes of oil>");
  InsertInvCom(scene, sign);
  VrennPtr story = NewVrenn(nullptr);
  story->G = VG_STORY;
  SetSAtt(story->SA, "RUMOR <a convoy went missing in the dunes>");
  InsertInvCom(adv, story);
  VrennPtr fac = NewVrenn(nullptr);
  fac->G = VG_FACTION;
  fac->S = 4;
  SetSAtt(fac->SA, "NAME <Salt Guild>");
  InsertInvCom(adv, fac);
  SetNAtt(npc->NA, NAG_PERSONAL, NAS_FACTIONID, 4);
  auto holds = [](SAttPtr list, const std::string& part) {
    for (SAttPtr s = list; s != nullptr; s = s->Next)
      if (s->Info.find(part) != std::string::npos) return true;
    return false;
  };
  SAttPtr list = CreateRumorList(gb, pc, npc);
  EXPECT_TRUE(holds(list, "the well water tastes of oil"));
  EXPECT_TRUE(holds(list, "a convoy went missing in the dunes"));
  EXPECT_TRUE(holds(list, "Salt Guild"));  // the NPC's own membership
  for (SAttPtr s = list; s != nullptr; s = s->Next) {
    EXPECT_EQ(s->Info.find('#'), std::string::npos) << s->Info;
    EXPECT_NE(s->Info[0], ' ');
  }
  DisposeSAtt(list);
  // An isolated place hears nothing of the wider adventure.
  SetSAtt(scene->SA, "TYPE <town ISOLATED>");
  list = CreateRumorList(gb, pc, npc);
  EXPECT_TRUE(holds(list, "the well water tastes of oil"));
  EXPECT_FALSE(holds(list, "a convoy went missing in the dunes"));
  DisposeSAtt(list);
  EXPECT_EQ(CreateRumorList(nullptr, pc, npc), nullptr);
}

TEST_F(Chat, IdleChatterComesFromThePhrases) {
  ListSwap phrases(Phrase_List, {"Quiet day, %JS."});
  SetNAtt(npc->NA, NAG_CHARDESCRIPTION, NAS_GENDER, 0);
  ClearTraits(npc);
  SetNAtt(npc->NA, NAG_CHARDESCRIPTION, NAS_DAGE, 0);
  EXPECT_EQ(IdleChatter(npc), "Quiet day, " + SAttValue(I18N_SecondPerson_M, "PGT1-") + ".");
  EXPECT_TRUE(InList(Phrase_List, "Quiet day, %JS."));
}

}  // namespace
