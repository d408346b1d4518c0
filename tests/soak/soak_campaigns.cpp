// The campaign soak: a hundred seeded campaigns of the shipped adventure,
// each begun from the main menu with a new character, who buys a gun and a
// vest and then, for six game hours, wanders: walks to a random spot, talks
// with a random resident (small talk, then goodbye), takes a random gate to
// another scene, and fights whatever attacks on the way (the road's
// ambushes, the wilds' beasts). Nothing may crash, leak or hang (the
// fixture's watchdogs and CTest's timeout), and no script may say an error
// or a warning. The Cinder Vault is left out of the wandering: its master
// opens a conversation of his own as the scene begins, which a scripted
// player cannot answer unseen. A campaign may end early when the pilot is
// beaten; it then counts as played to that point.
// ZORVA_SOAK_CAMPAIGNS sets how many campaigns all shards play together;
// ZORVA_SOAK_VERBOSE=1 prints each campaign's end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "game/campaign/arenaplay.h"
#include "game/mainmenu.h"
#include "script/engine/zorvascript.h"
#include "script/social/conversation.h"
#include "script/story/factions.h"
#include "tests/game/campaign/campaign_player.h"
#include "tests/support/gamefixture.h"
#include "tests/support/stateguard.h"

namespace {

using campaign_play::Agent;
using campaign_play::Turn;

constexpr int kShards = 10;
constexpr int32_t kPlayFor = 6 * 3600;
constexpr int32_t kVault = 8;
constexpr int32_t kProvisioner = 1;
constexpr const char* kProvisionerWares = "4 5 10 11 12 17 18 20";

int Campaigns() {
  const char* v = std::getenv("ZORVA_SOAK_CAMPAIGNS");
  int n = v != nullptr ? std::atoi(v) : 100;
  return n > 0 ? n : 100;
}

std::vector<std::string>* g_said = nullptr;
void Hear(const std::string& line) {
  if (g_said != nullptr) g_said->push_back(line);
}

// What the wanderer does next, drawn when the last thing is done.
class Wanderer {
public:
  Wanderer(Agent& A, gamefixture::Player& P, int32_t Until) : agent_(A), player_(P), until_(Until) {}
  int talks = 0, trips = 0, walks = 0;

  bool Act(Turn& T) {
    if (T.GB->ComTime >= until_) {
      T.GB->QuitTheGame = true;
      return false;
    }
    if (goal_ == Goal::None || --patience_ <= 0 || SceneId(T) != scene_) Choose(T);
    switch (goal_) {
      case Goal::Walk:
        if (agent_.WalkTo(T, x_, y_, 1)) goal_ = Goal::None;
        break;
      case Goal::Talk: {
        VrennPtr npc = campaign_play::FindCharacter(T.GB, cid_);
        if (npc == nullptr) {
          goal_ = Goal::None;
          break;
        }
        const Point n = VrennCurrentLocation(npc);
        if (!agent_.WalkTo(T, n.X, n.Y, 2)) break;
        ++talks;
        // Steps the talk did not want (the resident would not talk, or
        // ran out of patience) are dropped with a fresh script.
        player_.Choose("Chat").Choose("Chat").Choose("Goodbye");
        PlayerCommands().TalkWithNPC(T.GB, T.Mek, npc, false);
        player_ = gamefixture::Player();
        goal_ = Goal::None;
        break;
      }
      case Goal::Trip:
        if (gate_.act(T)) goal_ = Goal::None;
        break;
      case Goal::None:
        break;
    }
    return false;
  }

private:
  enum class Goal { None, Walk, Talk, Trip };

  static int32_t SceneId(Turn& T) { return campaign_play::SceneId(T.GB); }

  // A resident worth a word: someone with a persona whose greeting is
  // small talk (a greeting that ends the talk, or a job's fight, waits for
  // a key no script can foresee).
  static bool Chatty(GameBoardPtr GB, VrennPtr M) {
    const int32_t cid = campaign_play::CidOf(M);
    if (cid == 0 || NAttValue(M->NA, NAG_LOCATION, NAS_TEAM) == NAV_LANCEMATETEAM) return false;
    if (NAttValue(M->NA, NAG_PERSONAL, NAS_RETALK) >= GB->ComTime) return false;
    VrennPtr persona = SeekPersona(GB, cid);
    if (persona == nullptr) return false;
    const std::string greeting = UpCase(SAttValue(persona->SA, "GREETING"));
    return greeting.find("ENDCHAT") == std::string::npos && greeting.find("ADVANCEPLOT") == std::string::npos &&
           greeting.find("NEWD") == std::string::npos && greeting.find("LOADD") == std::string::npos;
  }

  void Choose(Turn& T) {
    scene_ = SceneId(T);
    patience_ = 120;
    // Towns are for talking and leaving; the wilds, where the ambushes and
    // beasts are, for walking about in.
    const bool town = T.GB->Scene != nullptr && AStringHasBString(SAttValue(T.GB->Scene->SA, "TYPE"), "TOWN");
    const int32_t pick = Random(10);
    if (pick < 4) {
      std::vector<VrennPtr> people;
      for (VrennPtr m = T.GB->Meks; m != nullptr; m = m->Next)
        if (VrennIsLive(m) && m->G == VG_CHARACTER && m != T.Mek && OnTheMap(m) && VrennOperational(m) &&
            !AreEnemies(T.GB, T.Mek, m) && Chatty(T.GB, m))
          people.push_back(m);
      if (!people.empty()) {
        const int32_t r = Random(static_cast<int32_t>(people.size()));
        cid_ = campaign_play::CidOf(people[static_cast<std::size_t>(r)]);
        goal_ = Goal::Talk;
        return;
      }
    }
    if (pick >= (town ? 6 : 9)) {
      std::vector<int32_t> ways;
      for (VrennPtr m = T.GB->Meks; m != nullptr; m = m->Next)
        if (VrennIsLive(m) && m->G == VG_METATERRAIN && m->Stat[STAT_DESTINATION] > 0 &&
            m->Stat[STAT_DESTINATION] != kVault && OnTheMap(m))
          ways.push_back(m->Stat[STAT_DESTINATION]);
      if (!ways.empty()) {
        const int32_t r = Random(static_cast<int32_t>(ways.size()));
        gate_ = agent_.GoTo(ways[static_cast<std::size_t>(r)], "a trip");
        goal_ = Goal::Trip;
        ++trips;
        patience_ = 400;
        return;
      }
    }
    const int32_t x = Random(XMAX);
    const int32_t y = Random(YMAX);
    x_ = x + 1;
    y_ = y + 1;
    goal_ = Goal::Walk;
    ++walks;
  }

  Agent& agent_;
  gamefixture::Player& player_;
  int32_t until_;
  Goal goal_ = Goal::None;
  int32_t scene_ = -2, patience_ = 0, cid_ = 0;
  int x_ = 0, y_ = 0;
  campaign_play::Errand gate_;
};

class Soak : public gamefixture::GameTest, public ::testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    GameTest::SetUp();
    seat_ = std::make_unique<campaign_play::AgentSeat>();
    g_said = &said;
    old_ = SetZSSayListener(&Hear);
    // Six hours of wandering after the shopping, and the way home from a
    // fight that runs over the hour.
    ClockLimit = kPlayFor + 4 * 3600;
  }
  void TearDown() override {
    SetZSSayListener(old_);
    g_said = nullptr;
    campaign_play::g_agent = nullptr;
    seat_.reset();
    GameTest::TearDown();
  }
  std::vector<std::string> said;

private:
  std::unique_ptr<campaign_play::AgentSeat> seat_;
  ZSSayListener old_ = nullptr;
};

TEST_P(Soak, CampaignsWanderTalkAndFightForSixHours) {
  const bool verbose = std::getenv("ZORVA_SOAK_VERBOSE") != nullptr;
  const int shard = GetParam();
  const int total = Campaigns();
  const int first = total * shard / kShards;
  const int last = total * (shard + 1) / kShards;
  int full = 0, beaten = 0, talks = 0, trips = 0, fights = 0;
  int64_t game_seconds = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = first; i < last; ++i) {
    const uint32_t seed = 7000u + static_cast<uint32_t>(i);
    SCOPED_TRACE("campaign " + std::to_string(i) + " (seed " + std::to_string(seed) + ")");
    for (const auto& e : std::filesystem::directory_iterator(DataFile("SaveGame")))
      std::filesystem::remove_all(e.path());
    player = gamefixture::Player();
    Agent agent(player);
    agent.quit_when_done = false;
    campaign_play::g_agent = &agent;
    campaign_play::Outfit outfit;
    campaign_play::AddOutfitting(agent, kProvisioner, kProvisionerWares, outfit);
    int32_t started = -1;
    std::unique_ptr<Wanderer> wanderer;
    int32_t clock = 0;
    agent.Push({"wander", [&](Turn& t) {
                  if (wanderer == nullptr) {
                    started = t.GB->ComTime;
                    wanderer = std::make_unique<Wanderer>(agent, player, started + kPlayFor);
                  }
                  clock = t.GB->ComTime;
                  return wanderer->Act(t);
                }});
    SeedRandomGenerator(seed);
    player.Choose("Easy mode").Choose(i % 2 == 0 ? "Female" : "Male").Type("Soak Pilot " + std::to_string(i));
    const bool played = Play([] { MainMenuDispatch(MM_STARTCAMPAIGN); });
    EXPECT_TRUE(played);
    campaign_play::g_agent = nullptr;
    const bool whole = started >= 0 && clock >= started + kPlayFor - 3600;
    (whole ? full : beaten) += 1;
    if (wanderer != nullptr) {
      talks += wanderer->talks;
      trips += wanderer->trips;
    }
    fights += agent.fights;
    game_seconds += started >= 0 ? clock - started : 0;
    if (verbose) {
      std::printf("campaign %d: %s, %d game s, %d turns, %d talks, %d trips, %d fight turns\n", i,
                  whole ? "six hours" : "ended early", started >= 0 ? clock - started : 0, agent.turns,
                  wanderer ? wanderer->talks : 0, wanderer ? wanderer->trips : 0, agent.fights);
    }
    if (!played) break;
  }
  int bad = 0;
  for (const std::string& l : said) {
    if (l.rfind("ERROR", 0) == 0 || l.rfind("WARNING", 0) == 0) {
      if (++bad <= 10) ADD_FAILURE() << l;
    }
  }
  EXPECT_EQ(bad, 0) << "script error lines";
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const int n = last - first;
  std::printf("soak shard %d: %d campaigns (%d for six hours, %d ended early), %lld game s, %d talks, %d trips, "
              "%d fight turns, %.1f s wall\n",
              shard, n, full, beaten, static_cast<long long>(game_seconds), talks, trips, fights, wall);
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, ::testing::Range(0, kShards));

}  // namespace
