// The conversation loop in the whole game with a scripted player: the
// patience, free rumours and re-talk times, the standard choices (chat,
// join, quit the lance, goodbye), persona scripts and their commands.
#include <gtest/gtest.h>

#include "core/base/rnd.h"
#include "core/base/vrenns_base.h"
#include "frontend/frontend.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zshooks.h"
#include "script/social/chat.h"
#include "script/social/conversation.h"
#include "script/social/reaction.h"
#include "script/upcalls.h"
#include "tests/script/social/social_support.h"
#include "tests/support/stateguard.h"

namespace {

using socialtest::SocialTest;

// The lines the NPCs said, as the player saw them.
std::vector<std::string> g_lines;
void Heard(const std::string& line) { g_lines.push_back(line); }

class Conversation : public SocialTest {
protected:
  void SetUp() override {
    SocialTest::SetUp();
    g_lines.clear();
    SetChatLineListener(&Heard);
  }
  void TearDown() override {
    SetChatLineListener(nullptr);
    SocialTest::TearDown();
  }
  bool Talk(VrennPtr persona) {
    return Play([&] { HandleInteract(gb, pc, npc, persona); });
  }
  int32_t Retalk() const { return NAttValue(npc->NA, NAG_PERSONAL, NAS_RETALK); }
  std::string Run(const std::string& script, VrennPtr source) {
    std::string t = "T";
    InvokeEvent(script, gb, source, t);
    return t;
  }
  // A conversation menu open for commands run outside the loop.
  struct OpenMenu {
    OpenMenu() {
      IntMenu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_INTERACTMENU);
    }
    ~OpenMenu() {
      RPGMenu* m = IntMenu;
      IntMenu = nullptr;
      DisposeRPGMenu(m);
      I_PC = nullptr;
      I_NPC = nullptr;
    }
    std::vector<std::pair<std::string, int32_t>> Items() const {
      std::vector<std::pair<std::string, int32_t>> out;
      for (RPGMenuItem* i = IntMenu->FirstItem; i != nullptr; i = i->Next) out.emplace_back(i->Msg, i->Value);
      return out;
    }
  };
};

TEST_F(Conversation, FreeRumours) {
  struct Case {
    int32_t react, charm;
    std::vector<int32_t> draws;
    int16_t want;
    std::vector<int32_t> ranges;
  } cases[] = {
      {41, 10, {}, 4, {}},    {20, 10, {}, 0, {}},     {21, 10, {}, 1, {}},
      {41, 12, {}, 4, {}},    {41, 15, {3}, 7, {4}},   {41, 15, {0}, 4, {4}},
      {-50, 20, {8}, 8, {9}},
  };
  for (const Case& c : cases) {
    ScriptedRandom draws(c.draws);
    EXPECT_EQ(FreeRumorsAtStart(c.react, c.charm), c.want) << c.react << "/" << c.charm;
    EXPECT_EQ(draws.Ranges(), c.ranges);
  }
}

TEST_F(Conversation, RetalkTimes) {
  struct Case {
    int32_t clock, react, endurance, want;
  } cases[] = {
      {1000, 100, 10, 1060},  // clock - 500, raised to a minute on
      {1000, 0, 10, 2000},   {1000, 0, 0, 2500},     {1000, -100, 0, 4000},
      {1000, 100, 0, 1060},  {1000, 60, 3, 1450},
  };
  for (const Case& c : cases) EXPECT_EQ(RetalkTime(c.clock, c.react, c.endurance), c.want) << c.react;
  EXPECT_EQ(RetalkTime(INT32_MAX - 10, -125, 0), INT32_MAX);
}

TEST_F(Conversation, GoodbyeAtOnceWithAFriend) {
  SetNAtt(pc->NA, NAG_REACTIONSCORE, 12, 500);
  gb->ComTime = 5000;
  player.Choose("Goodbye");
  ASSERT_TRUE(Talk(nullptr));
  EXPECT_EQ(ChatEndurance(), 10);
  EXPECT_EQ(Retalk(), 5060);
  EXPECT_EQ(IntMenu.get(), nullptr);
  EXPECT_EQ(I_Rumors.get(), nullptr);
}

TEST_F(Conversation, TalkedToTooSoonTheNPCToleratesOneExchange) {
  // An NPC who dislikes the PC always loses patience in a chat, so the one
  // exchange it tolerates ends the talk.
  SetNAtt(pc->NA, NAG_REACTIONSCORE, 12, -200);
  gb->ComTime = 5000;
  SetNAtt(npc->NA, NAG_PERSONAL, NAS_RETALK, 6000);
  int32_t reputation = NAttValue(pc->NA, NAG_CHARDESCRIPTION, -3);
  player.Choose("Chat");
  ASSERT_TRUE(Talk(nullptr));
  EXPECT_EQ(player.Left(), 0u);
  EXPECT_EQ(StoredRelation(), -205);
  EXPECT_EQ(NAttValue(pc->NA, NAG_CHARDESCRIPTION, -3), reputation + 1);
  EXPECT_GE(Retalk(), gb->ComTime + 60);
  EXPECT_GT(gb->ComTime, 5000 + 15);  // the chat took its time
}

TEST_F(Conversation, GreetingThatEndsTheChatWaitsForAKey) {
  VrennPtr persona = Persona(12, {"GREETING <NEWCHAT SAY 1 ENDCHAT>", "msg1 <Not now. Come back later.>"});
  player.More();
  ASSERT_TRUE(Talk(persona));
  EXPECT_EQ(player.Left(), 0u);
  EXPECT_EQ(ChatMessage(), "Not now. Come back later.");
  EXPECT_EQ(I_NPC_Org.get(), nullptr);
}

// The editing keys of the conversation menu (full stop, and the keys of
// SelectPortrait and RenameMecha) work only with CHEAT_NPC_EDIT; each
// shows the menu again, so the talk goes on to goodbye either way.
TEST_F(Conversation, NPCEditKeysOnlyWithTheCheat) {
  UpcallGuard<ScriptUpcalls> guard(ScriptUp());
  static std::vector<std::string> calls;
  ScriptUp().SelectPortrait = [](VrennPtr v) { calls.push_back("portrait:" + SAttValue(v->SA, "NAME")); };
  ScriptUp().RenameMecha = [](GameBoardPtr, VrennPtr v) { calls.push_back("rename:" + SAttValue(v->SA, "NAME")); };
  testsupport::SavedState<bool> cheat(Cheat_NPC_Edit);
  struct Case {
    bool cheat;
    std::vector<std::string> calls;
  };
  for (const Case& c : {Case{true, {"portrait:Orrin", "rename:Orrin"}}, Case{false, {}}}) {
    SCOPED_TRACE(c.cheat ? "cheat on" : "cheat off");
    calls.clear();
    Cheat_NPC_Edit = c.cheat;
    SetNAtt(npc->NA, NAG_PERSONAL, NAS_RETALK, 0);
    player.Keys(".").Press("SelectPortrait").Press("RenameMecha").Choose("Goodbye");
    ASSERT_TRUE(Talk(nullptr));
    EXPECT_EQ(player.Left(), 0u);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(IntMenu.get(), nullptr);
  }
}

// A conversation a script has ended waits, with the cheat, for space,
// escape or backspace (other keys are read and dropped); without it a
// plain "more" wait.
TEST_F(Conversation, EndedTalkWaitsForItsKeysWithTheCheat) {
  testsupport::SavedState<bool> cheat(Cheat_NPC_Edit);
  VrennPtr persona = Persona(12, {"GREETING <NEWCHAT SAY 1 ENDCHAT>", "msg1 <Not now.>"});
  Cheat_NPC_Edit = true;
  player.Keys("x.").Keys(" ");
  ASSERT_TRUE(Talk(persona));
  EXPECT_EQ(player.Left(), 0u);
  Cheat_NPC_Edit = false;
  player.More();
  ASSERT_TRUE(Talk(persona));
  EXPECT_EQ(player.Left(), 0u);
}

TEST_F(Conversation, PersonaPromptsRunTheirResults) {
  VrennPtr persona = Persona(12, {"GREETING <NEWCHAT SAY 1 ADDCHAT 1 ADDCHAT 2 ADDCHAT 3>",
                                  "msg1 <What do you want?>", "msg2 <The pass is open again.>",
                                  "PROMPT1 <  Any news?>", "PROMPT2 <>", "PROMPT3 <Is the road safe?>",
                                  "RESULT1 <SAY 2>", "RESULT3 <ENDCHAT SAY 2>"});
  player.Choose("Any news?").Choose("Is the road safe?").More();
  ASSERT_TRUE(Talk(persona));
  EXPECT_EQ(ChatMessage(), "The pass is open again.");
}

TEST_F(Conversation, PersonalessLancemateMenu) {
  SetNAtt(npc->NA, NAG_LOCATION, NAS_TEAM, NAV_LANCEMATETEAM);
  SetNAtt(npc->NA, NAG_RELATIONSHIP, 0, 1);
  {
    OpenMenu open;
    I_PC = pc;
    I_NPC = npc;
    Run("SAYANYTHING NEWCHAT", nullptr);
    using Items = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(open.Items(), (Items{{"Chat", CMD_CHAT}, {"Quit Lance", CMD_QUIT}, {"Goodbye", -1}}));
    EXPECT_FALSE(ChatMessage().empty());
    SetNAtt(npc->NA, NAG_LOCATION, NAS_TEAM, 2);
    Run("NEWCHAT", nullptr);
    EXPECT_EQ(open.Items(), (Items{{"Chat", CMD_CHAT}, {"Join", CMD_JOIN}, {"Goodbye", -1}}));
    SetNAtt(npc->NA, NAG_RELATIONSHIP, 0, 0);
    Run("NEWCHAT", nullptr);
    EXPECT_EQ(open.Items(), (Items{{"Chat", CMD_CHAT}, {"Goodbye", -1}}));
  }
  // Released from the lance, the NPC goes over to an allied team.
  SetNAtt(npc->NA, NAG_LOCATION, NAS_TEAM, NAV_LANCEMATETEAM);
  player.Choose("Quit Lance").Choose("Goodbye");
  ASSERT_TRUE(Talk(nullptr));
  EXPECT_EQ(ChatMessage(), MsgString("QUIT_LANCE"));
  EXPECT_EQ(SAttValue(npc->SA, "TEAMDATA"), "Ally");
}

TEST_F(Conversation, RemoveLancemateInATemporarySceneDoesNothing) {
  VrennPtr temp = NewVrenn(nullptr);
  temp->G = VG_SCENE;
  InsertInvCom(adv, temp);
  gb->Scene = temp;
  RemoveLancemate(gb, npc);
  EXPECT_EQ(SAttValue(npc->SA, "TEAMDATA"), "");
  gb->Scene = scene;
  RemoveLancemate(gb, npc);
  EXPECT_EQ(SAttValue(npc->SA, "TEAMDATA"), "Ally");
}

TEST_F(Conversation, JoiningTheLance) {
  // The score is held at exactly 0: the stored relation makes up for
  // whatever the two characters have in common.
  auto reaction_zero = [&] {
    SetNAtt(pc->NA, NAG_REACTIONSCORE, 12, 0);
    int32_t base = ReactionScore(scene, pc, npc);
    SetNAtt(pc->NA, NAG_REACTIONSCORE, 12, -base);
    ASSERT_EQ(ReactionScore(scene, pc, npc), 0);
  };
  struct Case {
    int16_t charm;
    bool in_plot;
    const char* key;
  } cases[] = {{25, false, "JOIN_JOIN"}, {24, false, "JOIN_REFUSE"}, {25, true, "JOIN_BUSY"}, {4, false, "JOIN_REFUSE"}};
  for (const Case& c : cases) {
    SetNAtt(npc->NA, NAG_LOCATION, NAS_TEAM, 2);
    pc->Stat[8] = c.charm;
    reaction_zero();
    VrennPtr plot = nullptr;
    if (c.in_plot) {
      plot = NewVrenn(nullptr);
      plot->G = VG_PLOT;
      SetSAtt(plot->SA, "ELEMENT1 <C>");
      plot->Stat[1] = 12;
      InsertInvCom(adv, plot);
    }
    I_PC = pc;
    I_NPC = npc;
    AttemptJoin(gb);
    EXPECT_EQ(ChatMessage(), MsgString(c.key)) << c.charm;
    EXPECT_EQ(NAttValue(npc->NA, NAG_LOCATION, NAS_TEAM), c.key == std::string("JOIN_JOIN") ? NAV_LANCEMATETEAM : 2);
    if (plot != nullptr) {
      DelinkVrenn(adv->InvCom, plot);
      DisposeVrenn(plot);
    }
  }
  I_PC = nullptr;
  I_NPC = nullptr;
  // Not enough lancemate points: a lance already full of characters.
  for (int i = 0; i < 3; ++i) {
    VrennPtr mate = AddCharacter("Mate", NAV_LANCEMATETEAM, 3 + i, 3);
    SetNAtt(mate->NA, NAG_PERSONAL, NAS_CID, 40 + i);
  }
  SetNAtt(npc->NA, NAG_LOCATION, NAS_TEAM, 2);
  pc->Stat[8] = 25;
  reaction_zero();
  I_PC = pc;
  I_NPC = npc;
  AttemptJoin(gb);
  EXPECT_EQ(ChatMessage(), MsgString("JOIN_NOPOINT"));
  I_PC = nullptr;
  I_NPC = nullptr;
}

TEST_F(Conversation, SetNPCAndItsErrors) {
  VrennPtr far = Plain("Far Away", 0, 0, 0, 10);
  (void)far;
  OpenMenu open;
  I_PC = pc;
  I_NPC = npc;
  Run("SETNPC 0", nullptr);
  EXPECT_EQ(I_NPC.get(), npc);
  EXPECT_TRUE(DialogSaid("ERROR: NPC not found."));
  // An id nobody carries in the adventure leaves no one to talk to.
  Run("SETNPC 99", nullptr);
  EXPECT_EQ(I_NPC.get(), nullptr);
  EXPECT_EQ(I_NPC_Org.get(), npc);
  I_NPC_Org = nullptr;
}

TEST_F(Conversation, ShopSchoolAndDeliveryGoUpward) {
  UpcallGuard<ScriptUpcalls> guard(ScriptUp());
  static std::vector<std::string> calls;
  calls.clear();
  ScriptUp().OpenShop = [](GameBoardPtr, VrennPtr, VrennPtr, const std::string& s) { calls.push_back("shop:" + s); };
  ScriptUp().OpenSchool = [](GameBoardPtr, VrennPtr, VrennPtr, const std::string& s) { calls.push_back("school:" + s); };
  ScriptUp().ExpressDelivery = [](GameBoardPtr, VrennPtr, VrennPtr) { calls.push_back("delivery"); };
  VrennPtr persona = Persona(12, {"WARES <PC_EQUIPMENT FOOD>", "SKILLS <1 2 3>"});
  OpenMenu open;
  I_PC = pc;
  I_NPC = npc;
  Run("SHOP WARES SCHOOL SKILLS EXPRESSDELIVERY SHOP", persona);
  EXPECT_EQ(calls, (std::vector<std::string>{"shop:PC_EQUIPMENT FOOD", "school:1 2 3", "delivery", "shop:"}));
}

TEST_F(Conversation, SayOutsideAConversationPrints) {
  VrennPtr persona = Persona(12, {"msg1 <Hello, %JS.>"});
  Run("SAY 1", persona);
  EXPECT_TRUE(DialogSaid("Hello, "));
}

TEST_F(Conversation, ForcedConversationStartsFresh) {
  VrennPtr persona = Persona(12, {"GREETING <NEWCHAT SAY 1>", "msg1 <You! Over here!>"});
  (void)persona;
  SetNAtt(npc->NA, NAG_PERSONAL, NAS_RETALK, 999999);
  player.Choose("Goodbye");
  ASSERT_TRUE(Play([&] { GetScriptHooks().ForceInteract(gb, 12); }));
  EXPECT_EQ(ChatEndurance(), 10);
  EXPECT_EQ(ChatMessage(), "You! Over here!");
}

// Greet, take a rumour, ask to join, end: the conversation a player has
// most often.
TEST_F(Conversation, ScriptedConversation) {
  pc = Plain("Tamsin", NAV_DEFPLAYERTEAM, 11, 11, 12);
  pc->Stat[8] = 25;
  SetNAtt(pc->NA, NAG_PERSONAL, NAS_CID, 7);
  ClearTraits(npc);
  SetNAtt(npc->NA, NAG_RELATIONSHIP, 0, 1);
  SetNAtt(pc->NA, NAG_REACTIONSCORE, 12, 60);
  VrennPtr well = NewVrenn(nullptr);
  well->G = VG_PROP;
  SetSAtt(well->SA, "RUMOR <the well water tastes of oil>");
  InsertInvCom(scene, well);
  VrennPtr persona = Persona(12, {"GREETING <NEWCHAT SAY 1>", "msg1 <Evening. Need something?>"});
  // Only the well has something to tell: nobody else on the board has a
  // trait worth talking about.
  for (VrennPtr m = gb->Meks; m != nullptr; m = m->Next) ClearTraits(m);
  player.Choose("Chat").Choose("Join").Choose("Goodbye");
  ASSERT_TRUE(Talk(persona));
  EXPECT_EQ(player.Left(), 0u);
  ASSERT_EQ(g_lines.size(), 3u);
  EXPECT_EQ(g_lines[0], "Evening. Need something?");
  EXPECT_NE(g_lines[1].find("the well water tastes of oil"), std::string::npos) << g_lines[1];
  EXPECT_EQ(g_lines[2], MsgString("JOIN_JOIN"));
  EXPECT_EQ(NAttValue(npc->NA, NAG_LOCATION, NAS_TEAM), NAV_LANCEMATETEAM);
  bool queued = false;
  for (SAttPtr t = gb->Trig; t != nullptr; t = t->Next) queued |= t->Info == "NU2";
  EXPECT_TRUE(queued);
  EXPECT_GT(NAttValue(npc->NA, NAG_PERSONAL, NAS_RETALK), gb->ComTime);
}

}  // namespace
