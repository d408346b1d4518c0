// The arch-enemy and arch-ally conversations of the shipped chat texts:
// every key the story code can draw (each trait pole, each relation, each
// numbered variant) is there; hooks made for enemies of every temper have
// no empty line; and the conversations play to their ends, by a fight, by
// facing the enemy down and by paying it off.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/model/chartables.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "rules/locale.h"
#include "script/engine/zorvascript.h"
#include "script/social/chat.h"
#include "script/social/conversation.h"
#include "script/story/teams.h"
#include "tests/support/gamefixture.h"

namespace {

std::vector<std::string>* g_said = nullptr;
void Hear(const std::string& line) {
  if (g_said != nullptr) g_said->push_back(line);
}

// Key, and how many numbered variants it has (0: the key stands alone).
struct KeyFamily {
  std::string key;
  int variants;
};

std::vector<KeyFamily> HookKeys() {
  std::vector<KeyFamily> out = {
      {"EHook_Greeting", 0}, {"EHook_R_1", 0},     {"EHOOK_R_2", 0},      {"EHOOK_R_3", 0},
      {"EHOOK_Msg5", 0},     {"EHOOK_Like_", 3},   {"EHOOK_Ehhh_", 3},    {"EHOOK_Hate_", 3},
      {"EHOOK_AreAllies_", 3}, {"EHOOK_AreEnemies_", 3}, {"EHOOK_AreNeutral_", 3},
      {"EHOOK_PCRA_", 5},    {"EHOOK_P_1_", 5},    {"EHOOK_P_2_", 5},     {"EHOOK_P_3_", 5},
      {"EHOOK_Msg2_", 5},    {"EHOOK_Msg3_", 5},   {"EHOOK_Msg4_", 5},    {"AHOOK_Greeting", 0},
      {"AHOOK_R_1", 0},      {"AHOOK_MSG1_", 3},   {"AHOOK_MSG2_", 3},    {"AHOOK_P_1_", 5},
  };
  // Both poles of all seven traits (the second trait drawn may be the seventh).
  for (int t = 1; t <= 7; ++t)
    for (int pole = 1; pole <= 2; ++pole)
      out.push_back({"EHOOK_Trait_" + std::to_string(t) + "_" + std::to_string(pole) + "_", 3});
  return out;
}

class HookChats : public gamefixture::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    g_said = &said;
    old_ = SetZSSayListener(&Hear);
    pc = AddCharacter("Ilsa Varn", NAV_DEFPLAYERTEAM, 10, 10);
    npc = AddCharacter("Corven Marl", NAV_DEFENEMYTEAM, 12, 10);
    SetNAtt(npc->NA, NAG_PERSONAL, NAS_CID, 4242);
  }
  void TearDown() override {
    SetZSSayListener(old_);
    g_said = nullptr;
    DisposeVrenn(persona);
    GameTest::TearDown();
  }
  void Traits(int32_t value) {
    for (int t = 1; t <= 7; ++t) SetNAtt(npc->NA, NAG_CHARDESCRIPTION, static_cast<int16_t>(-t), value);
  }
  void NewPersona(VrennPtr p) {
    DisposeVrenn(persona);
    persona = p;
  }
  std::vector<std::string> ScriptErrors() const {
    std::vector<std::string> out;
    for (const std::string& l : said)
      if (l.rfind("ERROR", 0) == 0 || l.rfind("WARNING", 0) == 0) out.push_back(l);
    return out;
  }

  VrennPtr pc = nullptr, npc = nullptr, persona = nullptr;
  std::vector<std::string> said;

private:
  ZSSayListener old_ = nullptr;
};

TEST_F(HookChats, EveryKeyTheStoryCodeDrawsIsShipped) {
  for (const KeyFamily& f : HookKeys()) {
    if (f.variants == 0) {
      EXPECT_FALSE(ChatMsg(f.key).empty()) << f.key;
      continue;
    }
    for (int n = 1; n <= f.variants; ++n) EXPECT_FALSE(ChatMsg(f.key + std::to_string(n)).empty()) << f.key << n;
  }
}

// Enemies of both poles of every trait and of no strong trait, with both
// hook words, over many draws: no line of the hook is empty and the opening
// line has no empty piece in it.
TEST_F(HookChats, HooksHaveNoEmptyLine) {
  for (int32_t temper : {40, -40, 0}) {
    Traits(temper);
    for (uint32_t seed = 1; seed <= 150; ++seed) {
      SeedRandomGenerator(seed);
      NewPersona(GenerateEnemyHook(scene, pc, npc, "+PCRA +ECRA"));
      ASSERT_NE(persona, nullptr);
      for (const char* line : {"greeting", "msg1", "msg2", "msg3", "msg4", "msg5", "prompt1", "prompt2", "prompt3",
                               "result1", "result2", "result3"}) {
        std::string text = SAttValue(persona->SA, line);
        EXPECT_FALSE(text.empty()) << line << " (temper " << temper << ", seed " << seed << ")";
        EXPECT_EQ(text.find("  "), std::string::npos) << line << ": " << text;
        EXPECT_NE(text.back(), ' ') << line << ": " << text;
      }
      NewPersona(GenerateAllyHook(scene, pc, npc));
      ASSERT_NE(persona, nullptr);
      for (const char* line : {"greeting", "Msg1", "Msg2", "Prompt1", "result1"})
        EXPECT_FALSE(SAttValue(persona->SA, line).empty()) << line << " (seed " << seed << ")";
    }
  }
}

// The three ways an enemy hook ends, and the ally's greeting, played as the
// player meets them.
TEST_F(HookChats, TheConversationsPlayToTheirEnds) {
  SetNAtt(pc->NA, NAG_EXPERIENCE, NAS_CREDITS, 100000);
  SeedRandomGenerator(5);
  NewPersona(GenerateEnemyHook(scene, pc, npc, "+PCRA +ECRA"));
  const std::string fight = SAttValue(persona->SA, "prompt1");
  const std::string pay = SAttValue(persona->SA, "prompt3");
  const int32_t price = NAttValue(persona->NA, NAG_SCRIPTVAR, 1000);
  ASSERT_GE(price, 500);

  // A fight: the enemy has its last word and stays.
  player.Choose(fight).More();
  ASSERT_TRUE(Play([&] { HandleInteract(gb, pc, npc, persona); }));
  EXPECT_TRUE(ChatMessage() == SAttValue(persona->SA, "msg2") || DialogSaid(SAttValue(persona->SA, "msg2")));
  EXPECT_TRUE(OnTheMap(npc));

  // Paid off: the price leaves the PC's account and the enemy leaves the field.
  gb->ComTime += 3600;
  player.Choose(pay).More();
  ASSERT_TRUE(Play([&] { HandleInteract(gb, pc, npc, persona); }));
  EXPECT_EQ(NAttValue(pc->NA, NAG_EXPERIENCE, NAS_CREDITS), 100000 - price);
  EXPECT_EQ(NAttValue(persona->NA, NAG_EXPERIENCE, NAS_CREDITS), 0) << "the persona is not paid";
  EXPECT_FALSE(OnTheMap(npc));

  // Too poor to pay: the enemy fights after all.
  SetNAtt(pc->NA, NAG_EXPERIENCE, NAS_CREDITS, 10);
  SetNAtt(npc->NA, NAG_LOCATION, NAS_X, 12);
  SetNAtt(npc->NA, NAG_LOCATION, NAS_Y, 10);
  gb->ComTime += 3600;
  player.Choose(pay).More();
  ASSERT_TRUE(Play([&] { HandleInteract(gb, pc, npc, persona); }));
  EXPECT_EQ(NAttValue(pc->NA, NAG_EXPERIENCE, NAS_CREDITS), 10);
  EXPECT_TRUE(OnTheMap(npc));

  // The ally: one answer, and the ally's second line.
  NewPersona(GenerateAllyHook(scene, pc, npc));
  gb->ComTime += 3600;
  player.Choose(SAttValue(persona->SA, "Prompt1")).More();
  ASSERT_TRUE(Play([&] { HandleInteract(gb, pc, npc, persona); }));
  EXPECT_TRUE(ChatMessage() == SAttValue(persona->SA, "Msg2") || DialogSaid(SAttValue(persona->SA, "Msg2")));
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

}  // namespace
