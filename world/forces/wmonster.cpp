/*
 * Fills boards and scenes with opposition until a point budget is spent. Monsters are cloned
 * straight from the global list WMonList, which must be loaded before they are asked for. Mecha
 * travel as text: GenerateMechaList writes one line per design, SelectNextMecha picks a line,
 * ObtainMekFromFile turns it back into a model, and PurchaseForces adds the pilot and charges the
 * cost. Whatever is made gets its team first and then goes either to the board through DeployMek
 * or into a scene's inventory through InsertInvCom. The last purchase may overdraw a budget, which
 * simply ends the loop.
 */
#include "world/forces/wmonster.h"

#include <algorithm>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/rnd.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "rules/qmparser.h"
#include "core/model/vrennutil.h"
#include "platform/files.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/boardplay.h"
#include "rules/qmchars.h"

namespace {

using kinds::Live;

// Soldiers: the average outlay per soldier, the spread of one soldier's
// money, the least any soldier costs, and how often a strong soldier's
// rank is drawn again before an average one is taken.
constexpr int64_t SOLDIER_AVERAGE_CASH = 800;
constexpr int32_t SOLDIER_CASH_SPREAD = 500;
constexpr int64_t SOLDIER_MIN_CASH = 500;
constexpr int STRONG_SOLDIER_TRIES = 100;

// The weight table of one choice, in monster-list order. Weights of 0 are
// not kept.
struct Weighted {
  int32_t Index;  // position among the live monsters of the list, from 1
  int64_t Weight;
};
// Total is the sum of the stored weights, each above 0, so Total > 0 also means that Entries is
// not empty.
struct WeightTable {
  std::vector<Weighted> Entries;
  int64_t Total = 0;
};

WeightTable MonsterWeights(int64_t MTV, int Scale, const std::string& MDesc) {
  WeightTable t;
  int32_t i = 0;
  for (VrennPtr m = WMonList; m != nullptr; m = m->Next) {
    if (!Live(m)) continue;
    // Counted before the threat and scale tests, so the index is a place in the whole list, as
    // RetrieveVrennSib is given it, and not a place in the table.
    ++i;
    if (MTV < m->V || Scale < m->Scale) continue;
    int32_t w = MatchWeight(MDesc, SAttValue(m->SA, "TYPE"));
    if (w <= 0) continue;
    t.Entries.push_back({i, w});
    t.Total += w;
  }
  return t;
}

// One weighted choice with one draw. The entries are walked from the last
// one stored, as the table grows at its head, down to the first whose
// weight is at least what is left of the draw. A total beyond what one
// draw can reach is drawn over the reachable part; the walk still ends on
// an entry.
int32_t PickByWeight(const WeightTable& t) {
  // The table must not be empty, since the last line takes its front entry; callers test Total
  // first. With stored weights 1, 2, 4 and a draw of 5, the last entry is passed (5 > 4), 1 is
  // left, and the middle entry is taken.
  int64_t r = Random(sat::Sat32(t.Total));
  for (auto e = t.Entries.rbegin(); e != t.Entries.rend(); ++e) {
    if (r <= e->Weight) return e->Index;
    r -= e->Weight;
  }
  return t.Entries.front().Index;
}

int32_t LineValue(const std::string& line) {
  // ExtractValue removes what it reads from its argument, so it works on a copy and the list line
  // stays whole.
  std::string rest = line;
  return ExtractValue(rest);
}

void SetTeamOf(VrennPtr M, int32_t team) { SetNAtt(M->NA, NAG_LOCATION, NAS_TEAM, team); }

// Takes the first vrenn off a sibling list and returns it alone.
VrennPtr TakeFirst(VrennPtr& list) {
  // The list must not be empty. Next is cleared so that deploying or inserting the vrenn does not
  // drag the rest of the list along.
  VrennPtr m = list;
  list = m->Next;
  m->Next = nullptr;
  return m;
}

void LogNotice(const std::string& msg) { ErrorMessage_Fork("NOTICE: " + msg); }
void LogError(const std::string& msg) { ErrorMessage_Fork("ERROR: " + msg); }

}  // namespace

int32_t MatchWeight(const std::string& S, const std::string& M) {
  int32_t W = 0;
  std::string words = M;
  for (std::string w = ExtractWord(words); !w.empty(); w = ExtractWord(words)) {
    if (!AStringHasBString(S, w)) continue;
    // The first match has to set 1, as doubling 0 would stay 0; three matches give 1, 2, 4. The
    // product is taken in 64 bits because twice the cap is 2^31, one more than int32_t holds.
    W = W == 0 ? 1 : static_cast<int32_t>(std::min<int64_t>(MAX_MATCH_WEIGHT, int64_t{W} * 2));
  }
  return W;
}

VrennPtr GenerateMonster(int32_t MTV, int Scale, const std::string& MDesc) {
  WeightTable t = MonsterWeights(MTV, Scale, MDesc);
  // The fallback draw looks at neither MTV nor Scale, so a caller can be handed a monster of more
  // threat than it asked for.
  VrennPtr src = t.Total > 0 ? RetrieveVrennSib(WMonList, PickByWeight(t)) : SelectRandomVrenn(WMonList);
  return CloneVrenn(src);
}

void AddRandomMonsters(GameBoardPtr GB, VrennPtr Team, int32_t Threat) {
  if (GB == nullptr || !Live(Team)) return;
  if (WMonList == nullptr) {
    LogNotice("AddRandomMonsters: the monster list is empty; no monsters for team " + std::to_string(Team->S));
    return;
  }
  const std::string MDesc = SAttValue(Team->SA, "TYPE");
  // Half of 1 point rounds down to 0, hence the floor of 1; 25 points allow monsters of threat up
  // to 12.
  const int32_t MaxTV = std::max(Team->Stat[STAT_WANDERMON] / 2, 1);
  // One table serves every pick, because the limit depends on the team and not on the threat left.
  // Unlike GenerateMonster, no match here means no monster at all.
  WeightTable t = MonsterWeights(MaxTV, GB->Scale, MDesc);
  if (t.Total <= 0) return;
  int32_t Count = Random(5);
  int64_t left = Threat;
  // Count ends the loop even if monsters of threat 0 leave the budget untouched. The last monster
  // may cost more than what is left.
  while (Count > 0 && left > 0) {
    VrennPtr M = CloneVrenn(RetrieveVrennSib(WMonList, PickByWeight(t)));
    if (M == nullptr) break;
    SetTeamOf(M, Team->S);
    if (M->V > 0) {
      int32_t cash = Random(M->V + 3);
      SetNAtt(M->NA, NAG_EXPERIENCE, NAS_CREDITS, cash);
    }
    left -= M->V;
    DeployMek(GB, M, true);
    --Count;
  }
}

void RestockRandomMonsters(GameBoardPtr GB) {
  if (GB == nullptr || !Live(GB->Scene)) return;
  for (VrennPtr T = GB->Scene->SubCom; T != nullptr; T = T->Next) {
    if (!Live(T) || T->G != VG_TEAM || T->Stat[STAT_WANDERMON] <= 0) continue;
    // Only the shortfall is asked for: a team with 50 points and 30 present gets a Threat of 20.
    // One call adds at most four monsters, so a large gap can take several calls to close.
    int32_t present = TeamTV(GB->Meks, T->S);
    if (present < T->Stat[STAT_WANDERMON]) AddRandomMonsters(GB, T, T->Stat[STAT_WANDERMON] - present);
  }
}

SAttPtr GenerateMechaList(int32_t MPV) {
  SAttPtr list = nullptr;
  std::string fallback;
  int32_t fallbackValue = 0;
  SAttPtr files = CreateFileList(std::string(DESIGN_DIRECTORY) + DEFAULT_SEARCH_PATTERN);
  for (SAttPtr f = files; f != nullptr; f = f->Next) {
    if (!SAttIsLive(f)) continue;
    VrennPtr forest = ReadVrennFile(DESIGN_DIRECTORY + f->Info);
    int32_t i = 0;
    for (VrennPtr v = forest; v != nullptr; v = v->Next) {
      if (!Live(v)) continue;
      // Vrenns that are not mecha are counted too, because ObtainMekFromFile looks the index up
      // among all top-level vrenns of the file.
      ++i;
      if (v->G != VG_MECHA) continue;
      const int32_t V = VrennValue(v);
      if (V <= 0) {
        // Bought for nothing, it would never use up a budget.
        LogError("GenerateMechaList: design " + std::to_string(i) + " of " + f->Info +
                 " is worth nothing and is left out");
        continue;
      }
      const std::string line = std::to_string(V) + " " + std::to_string(i) + " <" + f->Info + ">";
      if (V <= MPV) {
        StoreSAtt(list, line);
      } else if (fallback.empty() || V < fallbackValue) {
        fallback = line;
        fallbackValue = V;
      }
    }
    DisposeVrenn(forest);
  }
  DisposeSAtt(files);
  // The dearer design is used only when nothing fits: with MPV 1000 and designs worth 1500 and
  // 1200, the list is the 1200 line alone.
  if (list == nullptr && !fallback.empty()) StoreSAtt(list, fallback);
  if (list == nullptr) LogNotice("GenerateMechaList: no mecha design found in " + std::string(DESIGN_DIRECTORY));
  return list;
}

std::string SelectNextMecha(SAttPtr ShoppingList, int32_t UPV) {
  if (NumSAtts(ShoppingList) <= 0) return std::string();
  SAttPtr pick = SelectRandomSAtt(ShoppingList);
  int32_t value = LineValue(pick->Info);
  // For UPV 1000 the mark is 200: a line worth 150 is drawn against, a 120 is ignored, and a 180
  // replaces it but does not stop the redraws.
  for (int n = 0; n < 3 && value < UPV / 5; ++n) {
    SAttPtr other = SelectRandomSAtt(ShoppingList);
    int32_t v = LineValue(other->Info);
    if (v > value) {
      pick = other;
      value = v;
    }
  }
  return pick->Info;
}

VrennPtr ObtainMekFromFile(const std::string& Line) {
  std::string rest = Line;
  // The value comes first in the line and is read only to get past it to the index.
  ExtractValue(rest);
  const int32_t index = ExtractValue(rest);
  const std::string name = RetrieveAString(Line);
  if (!plat::IsPlainFileName(name)) {
    LogError("ObtainMekFromFile: design file name refused: \"" + name + "\"");
    return nullptr;
  }
  const std::string path = DESIGN_DIRECTORY + name;
  VrennPtr forest = ReadVrennFile(path);
  if (forest == nullptr) {
    LogError("ObtainMekFromFile: no designs read from " + path);
    return nullptr;
  }
  // The copy must be made before the forest is freed, as the design found belongs to the forest.
  VrennPtr Mek = CloneVrenn(RetrieveVrennSib(forest, index));
  DisposeVrenn(forest);
  if (Mek == nullptr) LogError("ObtainMekFromFile: " + path + " has no design " + std::to_string(index));
  return Mek;
}

VrennPtr PurchaseForces(SAttPtr ShoppingList, int32_t UPV_In) {
  VrennPtr Forces = nullptr;
  // A line whose design cannot be had is struck from a copy of the list,
  // so that it is not tried again.
  SAttPtr stock = nullptr;
  for (SAttPtr s = ShoppingList; s != nullptr; s = s->Next)
    if (SAttIsLive(s)) StoreSAtt(stock, s->Info);
  int64_t UPV = UPV_In;
  // Each pass either strikes a line from the stock or spends at least 1 point, so the loop ends.
  while (UPV > 0 && stock != nullptr) {
    const std::string line = SelectNextMecha(stock, sat::Sat32(UPV));
    VrennPtr Mek = ObtainMekFromFile(line);
    if (Mek == nullptr) {
      for (SAttPtr s = stock; s != nullptr; s = s->Next)
        if (s->Info == line) {
          RemoveSAtt(stock, s);
          break;
        }
      PurgeSAtt(stock);
      continue;
    }
    int64_t Cost = VrennValue(Mek);
    int P = PILOT_STAT_POINTS;
    int K = PILOT_SKILL_RANK;
    // A mecha dearer than the budget is still bought, with a pilot no better than the standard
    // one. At cost 1500, budget 1000 and c = 2 the charge is 1200, which leaves -200 and ends the
    // buying.
    if (Cost > UPV || Random(10) == 0) {
      // A worse pilot makes the mecha cheaper.
      int c = Random(6);
      P -= 3 * c;
      K -= c / 2;
      Cost = Cost * (10 - c) / 10;
    } else {
      int32_t a = Random(sat::Sat32(Cost));
      int32_t b = Random(sat::Sat32(UPV));
      // The further the budget exceeds the cost, the likelier b is the larger draw and the pilot
      // improves. Cost 1000 with budget 1700 lowers c to 3: stat points 93, skill rank 4, charge
      // 1600. At c = 0 the charge is the plain cost, which this branch knows to be affordable.
      if (a < b) {
        // A better pilot costs more, as far as the budget goes.
        int c = Random(21);
        while (Cost * (c + 5) / 5 > UPV && c > 0) --c;
        P += c;
        K += c / 2;
        Cost = Cost * (c + 5) / 5;
      }
    }
    // Every mecha bought uses up something, so the budget runs out.
    Cost = std::max<int64_t>(Cost, 1);
    Mek->Next = Forces;
    Forces = Mek;
    // A mecha without a cockpit gets no pilot but is charged the adjusted cost all the same.
    VrennPtr cockpit = SeekVrenn(Mek, VG_COCKPIT, 0);
    if (cockpit != nullptr) InsertSubCom(cockpit, RandomPilot(P, K));
    UPV -= Cost;
  }
  DisposeSAtt(stock);
  return Forces;
}

void SelectEnemyForces(GameBoardPtr GB, SAttPtr MekList, int32_t UPV) {
  if (GB == nullptr) return;
  VrennPtr forces = PurchaseForces(MekList, UPV);
  while (forces != nullptr) {
    VrennPtr Mek = TakeFirst(forces);
    SetTeamOf(Mek, NAV_DEFENEMYTEAM);
    DeployMek(GB, Mek, true);
  }
}

void StockSceneWithMeks(VrennPtr Scene, int32_t UPV, int32_t TeamID) {
  if (!Live(Scene)) return;
  SAttPtr list = GenerateMechaList(UPV);
  VrennPtr forces = PurchaseForces(list, UPV);
  DisposeSAtt(list);
  while (forces != nullptr) {
    VrennPtr Mek = TakeFirst(forces);
    SetTeamOf(Mek, TeamID);
    InsertInvCom(Scene, Mek);
  }
}

void StockSceneWithSoldiers(VrennPtr Scene, int32_t UPV_In, int32_t TeamID) {
  if (!Live(Scene)) return;
  VrennPtr Equipment = ReadVrennFile(PC_EQUIPMENT_FILE);
  if (Equipment == nullptr) {
    LogError("StockSceneWithSoldiers: no equipment read from " + std::string(PC_EQUIPMENT_FILE) +
             "; no soldiers added");
    return;
  }
  int64_t UPV = UPV_In;
  int64_t Avg = SOLDIER_AVERAGE_CASH;
  const int32_t N = Random(20) + 10;
  // Raises the outlay per soldier so that a large budget buys better soldiers instead of a crowd:
  // with 40000 points and N = 20, 50 > 20 makes the average 2000.
  if (UPV / Avg > N) Avg = UPV / N;
  while (UPV > 0) {
    int S = 90;
    int K = 5;
    int32_t up = Random(SOLDIER_CASH_SPREAD);
    int32_t down = Random(SOLDIER_CASH_SPREAD);
    int64_t Cash = Avg + up - down;
    // The minimum is applied last, so with 100 points left a soldier still gets 500 and the budget
    // goes below zero.
    Cash = std::max(std::min(Cash, UPV), SOLDIER_MIN_CASH);
    int64_t price = 0;
    if (Cash < 1000 || Random(5) == 0) {
      // A weak soldier.
      int c = -Random(5);
      S += 2 * c;
      K += c;
      // For c = -3 this gives S 84, K 2 and a price of 320. The price never exceeds 500, the least
      // Cash can be, so the equipment money cannot turn negative.
      price = 500 - 20 * c * c;
    } else if (Cash > 1500 && Random(5) != 0) {
      // A strong soldier, as strong as half the money pays for.
      int c = Random(10);
      for (int tries = 1; 150 * c * c + 500 >= Cash / 2; ++tries) {
        if (tries >= STRONG_SOLDIER_TRIES) {
          c = 0;
          break;
        }
        c = Random(10);
      }
      // With Cash 2500 the price must stay below 1250, so c is at most 2, priced at 1100.
      S += c;
      K += c;
      price = 150 * c * c + 500;
    } else {
      price = 500;
    }
    Cash -= price;
    UPV -= price;
    VrennPtr Soldier = RandomSoldier(S, K);
    if (Soldier == nullptr) break;
    ExpandCharacter(Soldier);
    SelectCombatEquipment(Soldier, Equipment, sat::Sat32(Cash));
    // Together with the price this takes the soldier's whole Cash, at least 500, off the budget,
    // whatever the equipment came to.
    UPV -= Cash;
    SetTeamOf(Soldier, TeamID);
    InsertInvCom(Scene, Soldier);
  }
  DisposeVrenn(Equipment);
}

void StockSceneWithEnemies(VrennPtr Scene, int32_t UPV, int32_t TeamID) {
  if (!Live(Scene)) return;
  if (Scene->V != 0) {
    StockSceneWithMeks(Scene, UPV, TeamID);
  } else {
    StockSceneWithSoldiers(Scene, UPV, TeamID);
  }
}

void StockSceneWithMonsters(VrennPtr Scene, int32_t MPV, int32_t TeamID, const std::string& MDesc) {
  if (!Live(Scene)) return;
  int64_t left = MPV;
  while (left > 0) {
    // The limit shrinks with the points left: 30 points and a first monster of threat 12 leave a
    // limit of 18. V is the scale on a scene but the threat on a monster.
    VrennPtr M = GenerateMonster(sat::Sat32(left), Scene->V, MDesc);
    if (M == nullptr) {
      LogNotice("StockSceneWithMonsters: the monster list is empty; no monsters added");
      break;
    }
    if (M->V <= 0) {
      // It would never use up the points.
      LogError("StockSceneWithMonsters: " + VrennName(M) + " has threat " + std::to_string(M->V) +
               "; stocking stops");
      DisposeVrenn(M);
      break;
    }
    left -= M->V;
    SetTeamOf(M, TeamID);
    InsertInvCom(Scene, M);
  }
}
