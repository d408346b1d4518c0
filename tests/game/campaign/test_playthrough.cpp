// The shipped campaign played from the main menu as a player would, seeded:
// a character made in the creator, the campaign started in Harrowgate, the
// townsfolk chatted with until one passes on a rumour, a sidearm and a vest
// bought at Venn's Provisions and put on, the Pilots' Guildhall visited and
// the Guildmaster's scouting job taken, its fight won in the heather, back
// through Harrowgate, the game saved and quit, the save restored, and the
// job reported at the Guildhall for its pay. Played twice from the same
// seed, the two runs tell the same story and save the same game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "game/campaign/arenaplay.h"
#include "game/campaign/navigate.h"
#include "game/mainmenu.h"
#include "game/services/services.h"
#include "core/model/qmholder.h"
#include "core/model/qmmodule.h"
#include "core/base/texutil.h"
#include "rules/qmparser.h"
#include "script/social/conversation.h"
#include "script/social/conversation.h"
#include "tests/game/campaign/campaign_player.h"
#include "tests/support/gamefixture.h"
#include "tests/support/stateguard.h"

namespace {

using campaign_play::Agent;
using campaign_play::Turn;

constexpr int32_t kHarrowgate = 1, kGuildhall = 6, kAmbush = 0;
constexpr int32_t kGuildmaster = 9, kProvisioner = 1;
// What Orla Venn's persona stocks ("Wares" in the adventure).
constexpr const char* kProvisionerWares = "4 5 10 11 12 17 18 20";

std::vector<std::string>* g_heard = nullptr;
void Heard(const std::string& line) {
  if (g_heard != nullptr) g_heard->push_back(line);
}


// The rumours the adventure's own people carry.
std::vector<std::string> AdventureRumours() {
  std::vector<std::string> out;
  VrennPtr adv = ReadVrennFile("Series\\ADV_QuellmarkReach.txt");
  std::function<void(VrennPtr)> walk = [&](VrennPtr list) {
    for (VrennPtr v = list; v != nullptr; v = v->Next) {
      std::string r = SAttValue(v->SA, "RUMOR");
      if (!r.empty()) out.push_back(r);
      walk(v->SubCom);
      walk(v->InvCom);
    }
  };
  if (adv != nullptr) walk(adv->SubCom);
  DisposeVrenn(adv);
  return out;
}

struct Outcome {
  bool played = false;
  std::vector<std::string> story;   // the agent's notes
  std::vector<std::string> heard;   // every line an NPC said
  std::string save_text;             // the saved game, byte for byte
  int32_t credits_before_report = 0, credits_after_report = 0;
  campaign_play::Outfit outfit;
  int32_t plot_state_saved = -1;
  std::string save;
  int32_t fights = 0;
};


class Playthrough : public gamefixture::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    seat_ = std::make_unique<campaign_play::AgentSeat>();
    old_listener_ = SetChatLineListener(&Heard);
    ClockLimit = 3 * 86400;
  }
  void TearDown() override {
    SetChatLineListener(old_listener_);
    campaign_play::g_agent = nullptr;
    g_heard = nullptr;
    seat_.reset();
    GameTest::TearDown();
  }

  // The whole playthrough from an empty SaveGame.
  Outcome Play1(uint32_t seed) {
    Outcome r;
    for (const auto& e : std::filesystem::directory_iterator(DataFile("SaveGame"))) std::filesystem::remove_all(e.path());
    g_heard = &r.heard;
    Agent agent(player);
    campaign_play::g_agent = &agent;
    SeedRandomGenerator(seed);

    // The residents, one after another, until one passes on a rumour: a
    // few exchanges of small talk each, with someone not talked to lately
    // (whose patience is whole, so the talk lasts for all of them).
    const std::vector<std::string> rumours = AdventureRumours();
    auto told = [&r, rumours] {
      for (const std::string& l : r.heard)
        for (const std::string& x : rumours)
          if (l.find(x) != std::string::npos) return true;
      return false;
    };
    std::vector<int32_t> asked;
    int rounds = 0, waits = 0;
    agent.Push({"gossip with the townsfolk until a rumour comes", [&agent, &asked, &rounds, &waits, told](Turn& t) {
                  if (told()) return true;
                  VrennPtr best = nullptr;
                  for (VrennPtr m = t.GB->Meks; m != nullptr; m = m->Next) {
                    if (!VrennIsLive(m) || m->G != VG_CHARACTER || m == t.Mek || !OnTheMap(m)) continue;
                    const int32_t cid = campaign_play::CidOf(m);
                    if (cid == 0 || std::find(asked.begin(), asked.end(), cid) != asked.end()) continue;
                    if (NAttValue(m->NA, NAG_PERSONAL, NAS_RETALK) >= t.GB->ComTime) continue;
                    if (best == nullptr || Range(t.GB, t.Mek, m) < Range(t.GB, t.Mek, best)) best = m;
                  }
                  if (best == nullptr) {
                    // Everyone asked (or nobody will talk yet): the town gets
                    // another round, once they will talk again, three at most.
                    if (!asked.empty()) ++rounds;
                    asked.clear();
                    if (rounds >= 3 || ++waits > 3000) {
                      ADD_FAILURE() << "nobody in town passed on a rumour";
                      return true;
                    }
                    return false;
                  }
                  const Point n = VrennCurrentLocation(best);
                  if (!agent.WalkTo(t, n.X, n.Y, 2)) return false;
                  asked.push_back(campaign_play::CidOf(best));
                  agent.Note("gossip with " + VrennName(best));
                  t.player->Choose("Chat").Choose("Chat").Choose("Chat").Choose("Goodbye");
                  PlayerCommands().TalkWithNPC(t.GB, t.Mek, best, false);
                  return told();
                }});
    // A weapon from Venn's Provisions (a new pilot owns nothing but
    // credits), and a vest.
    campaign_play::AddOutfitting(agent, kProvisioner, kProvisionerWares, r.outfit);
    agent.Push(agent.GoTo(kGuildhall, "walk to the Pilots' Guildhall"));
    agent.Push(agent.TalkTo(kGuildmaster, [](gamefixture::Player& p, Turn&, VrennPtr) {
      p.Choose("I'll flush them out.").More();
    }, "take the Guildmaster's scouting job"));
    agent.Push(agent.BackIn(kGuildhall, kAmbush, "fight the scout and come back"));
    agent.Push(agent.GoTo(kHarrowgate, "walk back into Harrowgate"));
    agent.Push(agent.Now("save the game", [](Turn& t) { PlayerCommands().SaveCampaign(t.Camp, t.Mek, true); }));

    player.Choose("Easy mode").Choose("Female").Type("Wren Hollis");
    r.played = Play([] { MainMenuDispatch(MM_STARTCAMPAIGN); });
    if (!r.played || !agent.Finished()) {
      std::string tail;
      std::vector<std::string> d = Dialog();
      for (std::size_t i = d.size() > 400 ? d.size() - 400 : 0; i < d.size(); ++i) tail += "\n    " + d[i];
      ADD_FAILURE() << "the first part ended after " << agent.Done() << " errands; the console:" << tail;
      r.story = agent.Story();
      return r;
    }
    for (const auto& e : std::filesystem::directory_iterator(DataFile("SaveGame"))) {
      std::string leaf = e.path().filename().string();
      if (leaf.rfind("RPG", 0) == 0) {
        r.save = leaf;
        r.save_text = testsupport::ReadFile(e.path().string());
      }
    }

    // The restore: the same errands go on in the restored game.
    agent.Push(agent.GoTo(kGuildhall, "walk to the Guildhall again"));
    agent.Push(agent.Now("count the purse", [&r](Turn& t) { r.credits_before_report = campaign_play::Purse(t.Mek); }));
    agent.Push(agent.TalkTo(kGuildmaster, [](gamefixture::Player& p, Turn&, VrennPtr) { p.Choose("Goodbye"); },
                            "report to the Guildmaster"));
    agent.Push(agent.Now("count the pay", [&r](Turn& t) { r.credits_after_report = campaign_play::Purse(t.Mek); }));
    const std::string leaf = plat_leaf(r.save);
    agent.Note("restore " + leaf);
    r.played = Play([&] { EXPECT_TRUE(RestoreCampaignFile(leaf)); });
    EXPECT_TRUE(agent.Finished()) << "the restored game ended after " << agent.Done() << " errands";
    r.story = agent.Story();
    r.fights = agent.fights;
    campaign_play::g_agent = nullptr;
    return r;
  }

  // The save's name as the restore menu lists it.
  static std::string plat_leaf(const std::string& file) { return file; }

private:
  std::unique_ptr<campaign_play::AgentSeat> seat_;
  ChatLineListener old_listener_ = nullptr;
};

TEST_F(Playthrough, FromTheMainMenuToThePaidJob) {
  const uint32_t seed = std::getenv("ZORVA_PLAY_SEED") ? static_cast<uint32_t>(std::atoi(std::getenv("ZORVA_PLAY_SEED"))) : 9u;
  Outcome a = Play1(seed);
  for (const std::string& s : a.story) std::printf("  %s\n", s.c_str());
  for (const std::string& s : player.Transcript()) std::printf("  | %s\n", s.c_str());
  ASSERT_TRUE(a.played);
  EXPECT_GT(a.fights, 0) << "the ambush was fought";
  EXPECT_LT(a.outfit.credits_after, a.outfit.credits_before) << "something was bought";
  EXPECT_EQ(a.outfit.items_after, a.outfit.items_before + 2);
  EXPECT_FALSE(a.save.empty());
  EXPECT_EQ(a.credits_after_report, a.credits_before_report + 400) << "the job's pay arrived";

  Outcome b = Play1(seed);
  EXPECT_EQ(a.story, b.story) << "the same seed tells the same story";
  EXPECT_EQ(a.heard, b.heard);
  EXPECT_EQ(a.save_text, b.save_text) << "and saves the same game";
}

}  // namespace
