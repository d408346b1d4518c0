// A player for whole campaigns: it sits in the scene player's seat for the
// player's character and, turn by turn, works through a list of errands
// (walk to someone and talk, go through a gate, fight what attacks), doing
// what a player at the keyboard does: clicking a spot to walk there,
// clicking a character to talk, stepping onto a gate and entering it, and
// in a fight letting the character fight as the computer players do. The
// menus of a conversation, a shop or a save are answered by the fixture's
// scripted player, whose steps an errand queues just before it acts.
//
// What happens is written down as it happens (the story): each errand done,
// each scene entered and each line of the dialog console, so two runs can
// be compared line by line.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/model/chartables.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "core/base/i18nmsg.h"
#include "core/base/texutil.h"
#include "core/model/qmholder.h"
#include "core/model/qmmodule.h"
#include "game/campaign/arenaplay.h"
#include "game/services/services.h"
#include "game/player/pcaction.h"
#include "game/player/pccommands.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/locale.h"
#include "rules/movement.h"
#include "tests/support/gamefixture.h"
#include "tests/support/stateguard.h"
#include "world/ai/aiplayer.h"

namespace campaign_play {

struct Turn {
  GameBoardPtr GB;
  VrennPtr Mek;
  CampaignPtr Camp;
  gamefixture::Player* player;  // the scripted player at the menus
};

// An errand acts for one turn and says whether it is done. Done without
// acting lets the next errand have the same turn.
struct Errand {
  std::string name;
  std::function<bool(Turn&)> act;
};

inline int32_t SceneId(GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(GB->Scene)) return -1;
  // A scene of its own for the journey (an encounter) is number 0, as the
  // scripts' SCENEID says; its S holds the scene it returns to.
  return IsSubCom(GB->Scene) ? GB->Scene->S : 0;
}

inline int32_t CidOf(VrennPtr v) { return NAttValue(v->NA, NAG_PERSONAL, NAS_CID); }

// The character with that id on the board and on the map.
inline VrennPtr FindCharacter(GameBoardPtr GB, int32_t Cid) {
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next)
    if (VrennIsLive(m) && m->G == VG_CHARACTER && CidOf(m) == Cid && OnTheMap(m) && VrennOperational(m)) return m;
  return nullptr;
}

// The gate of the board that leads to scene Dest.
inline VrennPtr FindGate(GameBoardPtr GB, int32_t Dest) {
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next)
    if (VrennIsLive(m) && m->G == VG_METATERRAIN && m->Stat[STAT_DESTINATION] == Dest && OnTheMap(m)) return m;
  return nullptr;
}

inline bool EnemiesNear(GameBoardPtr GB, VrennPtr Mek) {
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next)
    if (VrennIsLive(m) && IsMasterVrenn(m) && OnTheMap(m) && VrennOperational(m) && AreEnemies(GB, Mek, m))
      return true;
  return false;
}

class Agent {
public:
  explicit Agent(gamefixture::Player& P) : player_(P) {}

  void Add(const std::string& Name, std::function<bool(Turn&)> Act) { errands_.push_back({Name, std::move(Act)}); }
  bool Finished() const { return next_ >= errands_.size(); }
  std::size_t Done() const { return next_; }
  const std::vector<std::string>& Story() const { return story_; }
  void Note(const std::string& Line) { story_.push_back(Line); }
  // Fights each one where an enemy is on the map, before any errand.
  bool fight_first = true;
  // Once the errands are done: quit the game (or leave it to the caller's
  // last errand).
  bool quit_when_done = true;
  int32_t turns = 0;
  int32_t fights = 0;
  bool verbose = std::getenv("ZORVA_AGENT_VERBOSE") != nullptr;

  // The scene player's seat.
  void Decide(VrennPtr Mek, CampaignPtr Camp) {
    Turn t{Camp->GB, Mek, Camp, &player_};
    ++turns;
    if (SceneId(t.GB) != last_scene_) {
      last_scene_ = SceneId(t.GB);
      refused_.clear();
      visited_.push_back(last_scene_);
      if (verbose) {
        std::string kit;
        std::function<void(VrennPtr, int)> list = [&](VrennPtr v, int depth) {
          for (; v != nullptr; v = v->Next) {
            kit += std::string(static_cast<std::size_t>(depth) * 2, ' ') + VrennName(v) + "\n";
            list(v->InvCom, depth + 1);
          }
        };
        list(Mek->InvCom, 1);
        std::printf("credits %d, carrying:\n%s", NAttValue(Mek->NA, NAG_EXPERIENCE, NAS_CREDITS), kit.c_str());
      }
      Note("scene " + std::to_string(last_scene_) + " " + (t.GB->Scene ? VrennName(t.GB->Scene) : std::string("?")) +
           " at " + std::to_string(t.GB->ComTime));
    }
    const int32_t before = NAttValue(Mek->NA, NAG_ACTION, NAS_CALLTIME);
    if (verbose) {
      const Point p = VrennCurrentLocation(Mek);
      std::printf("turn %d scene %d clock %d at %d,%d errand %zu smart %d enemies %d\n", turns, SceneId(t.GB), t.GB->ComTime, p.X, p.Y,
                  next_, NAttValue(Mek->NA, NAG_LOCATION, NAS_SMARTACTION), EnemiesNear(t.GB, Mek) ? 1 : 0);
    }
    if (fight_first && EnemiesNear(t.GB, Mek)) {
      ++fights;
      SetNAtt(Mek->NA, NAG_LOCATION, NAS_SMARTACTION, 0);
      GetAIInput(Mek, t.GB);
    } else {
      // A step begun on an earlier turn is looked at afresh: whoever stood
      // aside then may stand in the way now (walking into a person talks).
      SetNAtt(Mek->NA, NAG_LOCATION, NAS_SMARTACTION, 0);
      while (!Finished()) {
        if (!errands_[next_].act(t)) break;
        Note("done: " + errands_[next_].name + " at " + std::to_string(t.GB->ComTime));
        ++next_;
        since_ = visited_.empty() ? 0 : visited_.size() - 1;
      }
      if (Finished() && quit_when_done) t.GB->QuitTheGame = true;
    }
    // Every turn spends time, as a key pressed at the map does.
    if (VrennIsLive(Mek) && !t.GB->QuitTheGame && NAttValue(Mek->NA, NAG_ACTION, NAS_CALLTIME) <= t.GB->ComTime &&
        NAttValue(Mek->NA, NAG_ACTION, NAS_CALLTIME) == before)
      PrepAction(t.GB, Mek, NAV_STOP);
  }

  // ---- what errands do ----------------------------------------------------

  // Walks towards (X, Y) for a turn, one step of a shortest way round
  // walls, people and props (closed doors are walked into, which opens
  // them); true once within Reach of it.
  bool WalkTo(Turn& T, int X, int Y, int Reach) {
    const Point p = VrennCurrentLocation(T.Mek);
    if (Range(p.X, p.Y, X, Y) <= Reach) {
      stuck_ = 0;
      return true;
    }
    stuck_ = p.X == last_x_ && p.Y == last_y_ ? stuck_ + 1 : 0;
    last_x_ = p.X;
    last_y_ = p.Y;
    // A step taken facing its way that went nowhere three times running
    // (a door not yet seen, say) is not tried again in this scene. Turning
    // on the spot, or opening a door, is no refusal.
    // The refusal holds for a while only: whoever stood there moves on.
    if (faced_ && stuck_ > 0) {
      if (++refusals_ == 3 && !(last_step_x_ == X && last_step_y_ == Y))
        refused_.push_back({last_step_x_, last_step_y_, turns + 60});
    } else if (stuck_ == 0) {
      refusals_ = 0;
    }
    std::vector<int8_t> blocked = Blocked(T);
    for (const Refused& r : refused_)
      if (r.until > turns && OnTheMap(r.x, r.y)) blocked[At(r.x, r.y)] = 1;
    int digit = stuck_ > 8 ? 0 : FirstStep(T, blocked, X, Y, Reach);
    if (digit == 0) {
      // No way found, or stuck on it: a step to a free neighbour, drawn.
      static constexpr int kWalkDir[3][3] = {{7, 4, 1}, {8, 5, 2}, {9, 6, 3}};
      std::vector<int> free;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if ((dx != 0 || dy != 0) && OnTheMap(p.X + dx, p.Y + dy) && !blocked[At(p.X + dx, p.Y + dy)])
            free.push_back(kWalkDir[dx + 1][dy + 1]);
      if (stuck_ > 12) stuck_ = 0;
      if (free.empty()) return false;
      int r = Random(static_cast<int>(free.size()));
      digit = free[static_cast<std::size_t>(r)];
    }
    static constexpr int kDX[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
    static constexpr int kDY[10] = {0, 1, 1, 1, 0, 0, 0, -1, -1, -1};
    const int nx = p.X + kDX[digit], ny = p.Y + kDY[digit];
    if (nx != last_step_x_ || ny != last_step_y_) refusals_ = 0;
    last_step_x_ = nx;
    last_step_y_ = ny;
    const int facing = ((NAttValue(T.Mek->NA, NAG_LOCATION, NAS_D) % 8) + 8) % 8;
    faced_ = ROGUELIKE_D(digit) == facing;
    RLWalker(T.GB, T.Mek, digit);
    return false;
  }

  static std::size_t At(int x, int y) { return static_cast<std::size_t>(y * (XMAX + 1) + x); }

  // The tiles a step may not go to: walls, people, props, and whatever
  // else the movement rules refuse, but for doors (walking into one
  // opens it).
  static std::vector<int8_t> Blocked(Turn& T) {
    std::vector<int8_t> blocked(static_cast<std::size_t>((XMAX + 1) * (YMAX + 1)), 0);
    for (int y = 1; y <= YMAX; ++y)
      for (int x = 1; x <= XMAX; ++x) blocked[At(x, y)] = IsBlocked(T.Mek, T.GB, x, y) ? 1 : 0;
    // The meta-terrain first, then who stands on it (someone in a doorway).
    for (int pass = 0; pass < 2; ++pass) {
      for (VrennPtr m = T.GB->Meks; m != nullptr; m = m->Next) {
        if (!VrennIsLive(m) || m == T.Mek || !OnTheMap(m)) continue;
        const Point q = VrennCurrentLocation(m);
        if (pass == 0 && m->G == VG_METATERRAIN) {
          const bool door = m->S == GS_METADOOR && m->Stat[STAT_LOCK] == 0;
          if (door) blocked[At(q.X, q.Y)] = IsObstacle(T.GB, T.Mek, T.GB->Map(q.X, q.Y).Terr) ? 1 : 0;
          else if (m->Stat[STAT_PASS] <= -100) blocked[At(q.X, q.Y)] = 1;
        } else if (pass == 1 && (m->G == VG_PROP || (IsMasterVrenn(m) && VrennOperational(m)))) {
          blocked[At(q.X, q.Y)] = 1;
        }
      }
    }
    return blocked;
  }

  // The keypad digit of the first step of a shortest way to within Reach
  // of (X, Y); 0 when there is none.
  static int FirstStep(Turn& T, const std::vector<int8_t>& blocked, int X, int Y, int Reach) {
    static constexpr int kWalkDir[3][3] = {{7, 4, 1}, {8, 5, 2}, {9, 6, 3}};
    auto at = [](int x, int y) { return At(x, y); };
    const Point p = VrennCurrentLocation(T.Mek);
    std::vector<int16_t> from(blocked.size(), -1);
    std::vector<std::pair<int, int>> queue{{p.X, p.Y}};
    from[at(p.X, p.Y)] = static_cast<int16_t>(at(p.X, p.Y));
    for (std::size_t i = 0; i < queue.size(); ++i) {
      auto [x, y] = queue[i];
      if (Range(x, y, X, Y) <= Reach) {
        // Back to the first step.
        int cx = x, cy = y;
        while (true) {
          const int f = from[at(cx, cy)];
          const int fx = f % (XMAX + 1), fy = f / (XMAX + 1);
          if (fx == p.X && fy == p.Y) return kWalkDir[cx - p.X + 1][cy - p.Y + 1];
          cx = fx;
          cy = fy;
        }
      }
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if ((dx == 0 && dy == 0) || !OnTheMap(nx, ny) || from[at(nx, ny)] >= 0) continue;
          if (blocked[at(nx, ny)] && !(nx == X && ny == Y && Reach == 0)) continue;
          from[at(nx, ny)] = static_cast<int16_t>(at(x, y));
          queue.push_back({nx, ny});
        }
    }
    return 0;
  }

  // An errand: walk up to the character with that id and talk; Answers
  // queues the scripted player's steps for the conversation. Done once the
  // conversation was held.
  using Answers = std::function<void(gamefixture::Player&, Turn&, VrennPtr NPC)>;
  Errand TalkTo(int32_t Cid, Answers Answers, const std::string& Name) {
    return {Name, [this, Cid, Answers](Turn& T) {
              VrennPtr npc = FindCharacter(T.GB, Cid);
              if (npc == nullptr) {
                ADD_FAILURE() << "nobody with id " << Cid << " in scene " << SceneId(T.GB);
                T.GB->QuitTheGame = true;
                return false;
              }
              const Point n = VrennCurrentLocation(npc);
              if (!WalkTo(T, n.X, n.Y, 2)) return false;
              Answers(player_, T, npc);
              PlayerCommands().TalkWithNPC(T.GB, T.Mek, npc, false);
              return true;
            }};
  }

  // An errand: walk onto the gate to scene Dest and enter it. Done once the
  // board belongs to that scene.
  Errand GoTo(int32_t Dest, const std::string& Name) {
    return {Name, [this, Dest](Turn& T) {
              if (SceneId(T.GB) == Dest) return true;
              VrennPtr gate = FindGate(T.GB, Dest);
              if (gate == nullptr) {
                ADD_FAILURE() << "no gate to scene " << Dest << " in scene " << SceneId(T.GB);
                T.GB->QuitTheGame = true;
                return false;
              }
              const Point g = VrennCurrentLocation(gate);
              const Point p = VrennCurrentLocation(T.Mek);
              if (p.X == g.X && p.Y == g.Y) {
                // More than one thing to use here (a door in the gateway):
                // the game asks which.
                if (NumVisibleUsableVrennsXY(T.GB, g.X, g.Y, "USE") > 1) player_.Choose(VrennName(gate));
                PlayerCommands().Enter(T.GB, T.Mek);
                return false;
              }
              if (Range(p.X, p.Y, g.X, g.Y) == 1 && IsBlocked(T.Mek, T.GB, g.X, g.Y)) {
                // A gate on ground nobody can stand on: used from beside it,
                // with the use key (and the direction, when it asks).
                static constexpr const char* kDirs[3][3] = {{"Dir-NorthWest", "Dir-West", "Dir-SouthWest"},
                                                            {"Dir-North", "", "Dir-South"},
                                                            {"Dir-NorthEast", "Dir-East", "Dir-SouthEast"}};
                int usable = 0;
                for (int dy = -1; dy <= 1; ++dy)
                  for (int dx = -1; dx <= 1; ++dx)
                    if ((dx != 0 || dy != 0) && NumVisibleUsableVrennsXY(T.GB, p.X + dx, p.Y + dy, "USE") > 0) ++usable;
                if (usable != 1) player_.Press(kDirs[g.X - p.X + 1][g.Y - p.Y + 1]);
                if (NumVisibleUsableVrennsXY(T.GB, g.X, g.Y, "USE") > 1) player_.Choose(VrennName(gate));
                PlayerCommands().UseProp(T.GB, T.Mek);
                return false;
              }
              WalkTo(T, g.X, g.Y, 0);
              return false;
            }};
  }

  // An errand that waits (turns of rest) until the board is of scene Id,
  // once the player has been in scene Via since the errand before it.
  Errand BackIn(int32_t Id, int32_t Via, const std::string& Name) {
    return {Name, [this, Id, Via](Turn& T) {
              if (SceneId(T.GB) != Id) return false;
              for (std::size_t i = since_; i < visited_.size(); ++i)
                if (visited_[i] == Via) return true;
              return false;
            }};
  }

  Errand Now(const std::string& Name, std::function<void(Turn&)> F) {
    return {Name, [F](Turn& T) {
              F(T);
              return true;
            }};
  }
  // An errand at the keyboard: Answers queues the scripted player's steps
  // and F then does what the key does.
  Errand Key(const std::string& Name, std::function<void(gamefixture::Player&, Turn&)> F) {
    return {Name, [this, F](Turn& T) {
              F(player_, T);
              return true;
            }};
  }

  void Push(Errand E) { errands_.push_back(std::move(E)); }

private:
  gamefixture::Player& player_;
  std::vector<Errand> errands_;
  std::size_t next_ = 0;
  std::vector<std::string> story_;
  std::vector<int32_t> visited_;  // the scenes entered, in order
  std::size_t since_ = 0;         // where the errand under way began in it
  int32_t last_scene_ = -2;
  struct Refused {
    int x, y;
    int32_t until;  // the turn it may be tried again
  };
  std::vector<Refused> refused_;  // steps the rules refused here
  int last_step_x_ = 0, last_step_y_ = 0, refusals_ = 0;
  bool faced_ = false;
  int last_x_ = -1, last_y_ = -1, stuck_ = 0;
};

inline int32_t Purse(VrennPtr pc) { return NAttValue(pc->NA, NAG_EXPERIENCE, NAS_CREDITS); }
inline int Items(VrennPtr pc) {
  int n = 0;
  for (VrennPtr v = pc->InvCom; v != nullptr; v = v->Next) ++n;
  return n;
}
// The first part of that kind in a body.
inline VrennPtr SeekPart(VrennPtr list, int g, int s) {
  for (VrennPtr v = list; v != nullptr; v = v->Next) {
    if (v->G == g && v->S == s) return v;
    if (VrennPtr h = SeekPart(v->SubCom, g, s)) return h;
  }
  return nullptr;
}

// What a pilot bought to go out with.
struct Outfit {
  std::string gun, vest;
  int32_t credits_before = 0, credits_after = 0;
  int items_before = 0, items_after = 0;
};

// Errands at the shop of the character Cid (whose persona stocks Wares and
// opens the shop with "Show me what you have."): the dearest gun and body
// armour within a third of the purse bought, then put on from the backpack.
inline void AddOutfitting(Agent& Agent, int32_t Cid, const std::string& Wares, Outfit& out) {
    Agent.Push(Agent.Now("count the purse", [&out](Turn& t) {
      out.credits_before = Purse(t.Mek);
      out.items_before = Items(t.Mek);
    }));
    Agent.Push(Agent.TalkTo(Cid, [&out, Wares](gamefixture::Player& p, Turn& t, VrennPtr npc) {
      // A sidearm and a vest: the dearest of each within a third of the purse.
      VrennPtr stock = CreateWaresList(t.GB, npc, Wares);
      int pos = 0, gun = 0, vest = 0;
      int32_t gun_price = 0, vest_price = 0;
      for (VrennPtr w = stock; w != nullptr; w = w->Next) {
        if (!VrennIsLive(w)) continue;
        ++pos;
        const int32_t price = PurchasePrice(t.Mek, npc, w);
        if (price > Purse(t.Mek) / 3) continue;
        if (w->G == VG_WEAPON && w->S >= 2 && w->S <= 3 && price > gun_price) {
          gun_price = price;
          gun = pos;
          out.gun = VrennName(w);
        }
        if (w->G == VG_EXARMOR && w->S == GS_BODY && price > vest_price) {
          vest_price = price;
          vest = pos;
          out.vest = VrennName(w);
        }
      }
      DisposeVrenn(stock);
      ASSERT_NE(gun, 0) << "the shop sells a gun";
      ASSERT_NE(vest, 0) << "the shop sells body armour";
      p.Choose("Show me what you have.")
          .Choose(I18N_MsgString("OpenShop", "Browse Wares"))
          .ChooseValue(gun)
          .Choose("Buy ")
          .ChooseValue(vest)
          .Choose("Buy ")
          .Cancel()
          .Choose(I18N_MsgString("OpenShop", "Exit Shop"))
          .Choose("Goodbye");
    }, "buy a gun and a vest"));
    Agent.Push(Agent.Key("take the gun in hand and put the vest on", [&out](gamefixture::Player& p, Turn& t) {
      out.credits_after = Purse(t.Mek);
      out.items_after = Items(t.Mek);
      VrennPtr hand = SeekPart(t.Mek->SubCom, VG_HOLDER, GS_HAND);
      VrennPtr body = SeekPart(t.Mek->SubCom, VG_MODULE, GS_BODY);
      ASSERT_NE(hand, nullptr);
      ASSERT_NE(body, nullptr);
      const std::string equip = I18N_MsgString("ThisItemWasSelected", "Equip");
      p.Choose(out.gun).Choose(ReplaceHash(equip, out.gun)).Choose(VrennName(hand));
      p.Choose(out.vest).Choose(ReplaceHash(equip, out.vest)).Choose(VrennName(body)).Cancel();
      PlayerCommands().Backpack(t.GB, t.Mek, true);
    }));
}

// The seat the scene player calls; the agent of the test in it.
inline Agent* g_agent = nullptr;
inline void AgentInput(VrennPtr Mek, CampaignPtr Camp) {
  if (g_agent != nullptr) {
    g_agent->Decide(Mek, Camp);
  } else {
    GetAIInput(Mek, Camp->GB);
  }
}

// While it lives, the agent of g_agent has the player's seat and turns are
// not announced (the tactics loop would wait for a key).
class AgentSeat {
public:
  AgentSeat() : hooks_(&ResetScenePlayerHooks) {
    Scene_Hooks.PlayerInput = &AgentInput;
    Scene_Hooks.BeginTurn = [](GameBoardPtr, VrennPtr) {};
  }
  ~AgentSeat() { g_agent = nullptr; }

private:
  testsupport::ResetState hooks_;
};

}  // namespace campaign_play
