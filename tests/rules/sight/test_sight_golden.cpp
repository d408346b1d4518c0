// Sight on seeded boards, checked against the record of an earlier run: who
// sees whom after every sight check, in the order the checks set it, how
// many dice each check threw and of what size, which tiles the player's side
// mapped, and the visibility every thing ends with. Any change to how sight
// is worked out must leave all of it as it was.
//
// The records live in tests/fixtures/sight/; a run with
// ZORVA_WRITE_SIGHT_RECORDS=1 writes them afresh (only when a rule of sight
// itself is meant to change).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/model/qmsensor.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "tests/rules/boardkit.h"

using namespace boardkit;

namespace {

::testing::Environment* const kQuiet = ::testing::AddGlobalTestEnvironment(new QuietAllocations);

struct Scenario {
  const char* name;
  uint32_t seed;
  int masters;
  int meta;
  int16_t scale;         // the board's
  const int16_t* terrain;  // the kinds drawn from, evenly
  int kinds;
  // Smoke piled up to the limits of 16 bits in the middle of the board,
  // and giants whose scale leaves their stealth far below zero.
  bool extreme = false;
};

const int16_t kOpen[] = {1, 1, 1, 1, 1, 1, 2, 5, 6, 8};
const int16_t kWoods[] = {1, 2, 2, 3, 3, 7, 11, 4, 8, 9};
const int16_t kBroken[] = {1, 1, 2, 3, 4, 8, 9, 10, 12, 13, 15, 21, 22, 11, 5};
const int16_t kTown[] = {6, 6, 6, 14, 16, 23, 15, 12, 19, 1, 2, 26};

const Scenario kScenarios[] = {
    {"few_open", 101, 12, 6, 0, kOpen, 10},
    {"woods_characters", 202, 60, 30, 0, kWoods, 10},
    {"broken_mixed", 303, 200, 100, 2, kBroken, 15},
    {"town_mixed", 404, 200, 100, 2, kTown, 12},
    {"woods_mecha_small_board_scale", 505, 120, 60, 1, kWoods, 10},
    {"thick_smoke_giants", 606, 80, 300, 0, kBroken, 15, true},
};

// The teams: the player (1), a lancemate (-3), enemies (2, 4), an ally of
// the player (3), the neutrals (0) and a team without a team record (7,
// odd: a friend of 1 and 3 by the parity rule).
const int32_t kTeams[] = {1, 2, 3, 4, 0, -3, 7, 2, 1, 4};

VrennPtr MakeScene(std::mt19937& rng) {
  VrennPtr scene = Part(nullptr, VG_SCENE, 1, 2, 0);
  for (int16_t t : {1, 2, 3, 4}) {
    VrennPtr team = Part(scene, VG_TEAM, t, 0, 0);
    for (int16_t o : {0, 1, 2, 3, 4, 7}) {
      if (o == t) continue;
      // Mostly by side, with a few one-sided views.
      int32_t r = (o % 2) == (t % 2) ? NAV_AREALLIES : NAV_AREENEMIES;
      if (rng() % 7 == 0) r = 0;
      SetNAtt(team->NA, NAG_SIDEREACTION, o, r);
    }
  }
  return scene;
}

VrennPtr Soldier(std::mt19937& rng) {
  VrennPtr c = Character(10, "Soldier");
  c->Stat[STAT_BODY] = static_cast<int16_t>(5 + rng() % 15);
  c->Stat[STAT_PERCEPTION] = static_cast<int16_t>(5 + rng() % 15);
  SetNAtt(c->NA, NAG_SKILL, 11, static_cast<int32_t>(rng() % 8));
  if (rng() % 3 == 0) SetNAtt(c->NA, NAG_SKILL, 25, static_cast<int32_t>(1 + rng() % 8));
  SetMode(c, MM_WALK);
  return c;
}

VrennPtr Mek(std::mt19937& rng) {
  Mecha m = MakeMecha(GS_BATTROID);
  const uint32_t kind = rng() % 6;
  if (kind == 0) {
    Part(m.mek, VG_MOVESYS, GS_FLIGHTJETS, 12, 2);
    SetMass(m.mek, 40);
    SetMode(m.mek, MM_FLY);
  } else {
    SetMode(m.mek, kind == 1 ? MM_SKIM : MM_WALK);  // a skimmer without jets stays on the ground
  }
  if (rng() % 2 == 0) {
    VrennPtr head = Part(m.mek, VG_MODULE, GS_HEAD, 1, 2);
    Part(head, VG_SENSOR, GS_MAINSENSOR, static_cast<int16_t>(1 + rng() % 9), 2);
  } else if (rng() % 2 == 0) {
    Part(m.body, VG_SENSOR, GS_MAINSENSOR, static_cast<int16_t>(1 + rng() % 9), 2);
  }
  m.mek->V = static_cast<int16_t>(1 + rng() % 10);
  SetNAtt(m.pilot->NA, NAG_SKILL, 11, static_cast<int32_t>(rng() % 8));
  if (rng() % 4 == 0) SetNAtt(m.pilot->NA, NAG_SKILL, 25, static_cast<int32_t>(1 + rng() % 6));
  m.pilot->Stat[STAT_PERCEPTION] = static_cast<int16_t>(5 + rng() % 15);
  if (rng() % 12 == 0) Destroy(m.pilot);  // a wreck with a dead pilot: seen, sees nothing
  return m.mek;
}

struct Built {
  Board board;
  std::vector<VrennPtr> things;  // the board's list, in order
};

void Build(const Scenario& sc, Built& b) {
  std::mt19937 rng(sc.seed);
  GameBoardPtr gb = b.board;
  gb->Scale = sc.scale;
  gb->ComTime = 500;
  gb->Scene = MakeScene(rng);
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) gb->Map(x, y).Terr = sc.terrain[rng() % static_cast<uint32_t>(sc.kinds)];
  auto spot = [&](VrennPtr m) {
    const uint32_t w = rng() % 40;
    if (w == 0) {
      Place(m, 0, 0);  // off the map
    } else {
      Place(m, 1 + static_cast<int>(rng() % XMAX), 1 + static_cast<int>(rng() % YMAX),
            static_cast<int>(rng() % 8));
    }
  };
  // Masters and meta-terrain mixed in the list, with a few items lying
  // about and a few things marked for disposal.
  int masters = 0, meta = 0;
  while (masters < sc.masters || meta < sc.meta) {
    const uint32_t pick = rng() % 10;
    VrennPtr m = nullptr;
    if (pick < 6 && masters < sc.masters) {
      m = (sc.scale == 0 || rng() % 3 == 0) ? Soldier(rng) : Mek(rng);
      SetTeam(m, kTeams[rng() % 10]);
      if (rng() % 5 == 0) SetAction(m, NAV_FULLSPEED);
      if (rng() % 20 == 0) Destroy(m);
      if (sc.extreme && rng() % 6 == 0) {
        m->Scale = 20000;
        SetTeam(m, rng() % 2 == 0 ? 2 : 4);  // not the player's: it would map a board 65,535 squares wide
      }
      // Some were seen before, by their own side or another.
      for (int k = static_cast<int>(rng() % 3); k > 0; --k)
        SetNAtt(m->NA, NAG_VISIBILITY, static_cast<int16_t>(kTeams[rng() % 10]), rng() % 4 == 0 ? 2 : NAV_SPOTTED);
      ++masters;
    } else if (pick < 9 && meta < sc.meta) {
      const bool wall = rng() % 4 == 0;
      m = Part(nullptr, VG_METATERRAIN, wall ? GS_METADOOR : GS_METACLOUD, 1, sc.scale);
      m->Stat[STAT_ALTITUDE] = static_cast<int16_t>(static_cast<int>(rng() % 9) - 2);
      m->Stat[STAT_OBSCUREMENT] = static_cast<int16_t>(rng() % 5);
      m->Stat[STAT_PASS] = static_cast<int16_t>(wall ? -100 : 0);
      if (rng() % 15 == 0) Destroy(m);
      ++meta;
      if (sc.extreme) {
        if (rng() % 3 == 0) m->Stat[STAT_OBSCUREMENT] = static_cast<int16_t>(8000 + rng() % 24000);
        Place(m, 20 + static_cast<int>(rng() % 11), 20 + static_cast<int>(rng() % 11));
        OnBoard(gb, m);
        b.things.push_back(m);
        continue;
      }
    } else if (pick == 9) {
      m = Part(nullptr, VG_WEAPON, 1, 1, sc.scale);  // an item on the ground
    } else {
      continue;
    }
    spot(m);
    if (rng() % 50 == 0) Mark_VG_DisposeVrenn(m);
    OnBoard(gb, m);
    b.things.push_back(m);
  }
}

uint64_t Mix(uint64_t h, int64_t v) {
  for (int i = 0; i < 8; ++i) {
    h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xffu;
    h *= 1099511628211ull;
  }
  return h;
}

constexpr uint64_t kFnv = 14695981039346656037ull;

std::string Id(const Built& b, VrennPtr v) {
  for (size_t i = 0; i < b.things.size(); ++i)
    if (b.things[i] == v) return std::to_string(i);
  return "?";
}

// One check, as a line of the record.
std::string CheckLine(Built& b, VrennPtr m) {
  SightChanges c;
  ScriptedRandom dice;  // nothing queued: it only notes the dice thrown
  CheckVision(b.board, m, c);
  std::ostringstream out;
  out << "C " << Id(b, m) << " R";
  for (VrennPtr v : c.Revealed) out << ' ' << Id(b, v);
  uint64_t h = kFnv;
  for (const Point& p : c.Mapped) h = Mix(Mix(h, p.X), p.Y);
  out << " M " << c.Mapped.size() << ' ' << std::hex << h << std::dec;
  h = kFnv;
  for (int32_t r : dice.Ranges()) h = Mix(h, r);
  out << " D " << dice.Ranges().size() << ' ' << std::hex << h;
  return out.str();
}

// Every master on the map, in list order, as a scene's start does it:
// within one open sweep or check by check.
void Sweep(Built& b, std::vector<std::string>& rec, bool open) {
  UpdateShadowMap(b.board);
  std::optional<SightSweep> sweep;
  if (open) sweep.emplace(b.board);
  for (VrennPtr m = b.board->Meks; m != nullptr; m = m->Next) {
    if (VrennIsLive(m) && IsMasterVrenn(m) && OnTheMap(m)) rec.push_back(CheckLine(b, m));
  }
}

void State(Built& b, std::vector<std::string>& rec) {
  std::ostringstream out;
  out << "S";
  for (size_t i = 0; i < b.things.size(); ++i) {
    VrennPtr v = b.things[i];
    std::string seen;
    for (NAttPtr a = v->NA; a != nullptr; a = a->Next)
      if (a->G == NAG_VISIBILITY) seen += ' ' + std::to_string(a->S) + '=' + std::to_string(a->V);
    if (!seen.empty()) out << ' ' << i << ':' << seen.substr(1);
  }
  rec.push_back(out.str());
  uint64_t h = kFnv;
  int n = 0;
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y)
      if (b.board->Map(x, y).Visible) {
        h = Mix(Mix(h, x), y);
        ++n;
      }
  std::ostringstream tiles;
  tiles << "T " << n << ' ' << std::hex << h;
  rec.push_back(tiles.str());
  // The generator's state after all of it.
  rec.push_back("G " + std::to_string(Random(1 << 30)));
}

std::vector<std::string> Record(const Scenario& sc, bool open) {
  Built b;
  Build(sc, b);
  InvalidateShadowMap();
  SeedRandomGenerator(sc.seed);
  std::vector<std::string> rec;
  rec.push_back("# first sweep");
  Sweep(b, rec, open);
  State(b, rec);
  // Units move one at a time within a second and look about after each
  // step; the clock moves on and the meta-terrain with it.
  std::mt19937 rng(sc.seed + 1);
  rec.push_back("# single checks after moves");
  for (int i = 0; i < 60; ++i) {
    VrennPtr m = b.things[rng() % b.things.size()];
    if (VrennIsLive(m) && rng() % 3 != 0) {
      Place(m, 1 + static_cast<int>(rng() % XMAX), 1 + static_cast<int>(rng() % YMAX));
    }
    if (i % 20 == 19) ++b.board->ComTime;
    rec.push_back(CheckLine(b, m));
  }
  State(b, rec);
  rec.push_back("# second sweep");
  ++b.board->ComTime;
  Sweep(b, rec, open);
  State(b, rec);
  return rec;
}

std::string RecordPath(const Scenario& sc) { return std::string(ZORVA_FIXTURES_DIR) + "/sight/" + sc.name + ".txt"; }

class SightRecord : public ::testing::TestWithParam<Scenario> {};

void Compare(const Scenario& sc, bool open) {
  std::vector<std::string> got = Record(sc, open);
  const std::string path = RecordPath(sc);
  if (const char* w = std::getenv("ZORVA_WRITE_SIGHT_RECORDS"); !open && w != nullptr && std::string(w) == "1") {
    std::ofstream out(path);
    for (const std::string& l : got) out << l << '\n';
    ASSERT_TRUE(out.good()) << path;
    GTEST_SKIP() << "written " << path;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in.good()) << "no record " << path;
  std::vector<std::string> want;
  for (std::string l; std::getline(in, l);) want.push_back(l);
  for (size_t i = 0; i < want.size() && i < got.size(); ++i)
    ASSERT_EQ(got[i], want[i]) << sc.name << ": line " << i + 1 << " of the record differs";
  ASSERT_EQ(got.size(), want.size()) << sc.name;
}

TEST_P(SightRecord, SameAsRecorded) { Compare(GetParam(), false); }

TEST_P(SightRecord, SameAsRecordedWithinASweep) { Compare(GetParam(), true); }

// The record must be worth something: checks that spot, dice thrown, tiles
// mapped and hiders rolling against spotters.
TEST_P(SightRecord, RecordShowsSightAtWork) {
  std::vector<std::string> got = Record(GetParam(), false);
  int spotting = 0, rolling = 0, mapping = 0;
  for (const std::string& l : got) {
    if (l.rfind("C ", 0) != 0) continue;
    std::istringstream in(l);
    std::string w;
    in >> w >> w >> w;  // "C", the checker, "R"
    int revealed = 0;
    while (in >> w && w != "M") ++revealed;
    size_t mapped = 0, draws = 0;
    in >> mapped >> w >> w >> draws;
    spotting += revealed > 0;
    rolling += draws > 0;
    mapping += mapped > 0;
  }
  EXPECT_GT(spotting, 0);
  EXPECT_GT(rolling, 0);
  if (GetParam().masters >= 60) {
    EXPECT_GT(mapping, 0);
  }
}

// Within a sweep, the best match at a square (what a tile redraw shows) is
// looked for among what stands on it: the same answers as a search of the
// whole list, for every square and kind of search, before and after the
// sightings of a sweep changed who is seen.
// A scenario's board with its shadow map made anew and the dice seeded.
void BuildShadowed(const Scenario& sc, Built& b) {
  Build(sc, b);
  InvalidateShadowMap();
  SeedRandomGenerator(sc.seed);
  UpdateShadowMap(b.board);
}

template <class Search>
void BestMatchesBy(Search search, std::vector<VrennPtr>& found) {
  std::vector<LPattern> kinds(6);
  kinds[1].Only_Visibles = true;
  kinds[1].Only_Masters = LP_MUSTBEBLOCKER;
  kinds[2].Only_Masters = LP_MUSTNOTBEMASTER;
  kinds[2].Only_Visibles = true;
  kinds[3].Only_Masters = LP_MUSTBEMASTER;
  kinds[3].Z = 0;
  kinds[4].Only_Masters = LP_MUSTBEUSABLE;
  kinds[4].Trigger = "USE";
  kinds[5].Z = 5;
  for (int x = 0; x <= XMAX + 1; ++x) {
    for (int y = 0; y <= YMAX + 1; ++y) {
      for (LPattern p : kinds) {
        p.X = static_cast<int16_t>(x);
        p.Y = static_cast<int16_t>(y);
        found.push_back(search(p));
      }
    }
  }
}

std::vector<VrennPtr> BestMatches(GameBoardPtr gb) {
  std::vector<VrennPtr> found;
  BestMatchesBy([gb](const LPattern& p) { return FindBestMatch(gb, p); }, found);
  return found;
}

TEST(SightSweepSpots, SameAnswersAsTheWholeList) {
  for (const Scenario& sc : kScenarios) {
    if (sc.masters < 200 && !sc.extreme) continue;
    Built b;
    BuildShadowed(sc, b);
    for (int round = 0; round < 2; ++round) {
      const std::vector<VrennPtr> whole = BestMatches(b.board);
      SightSweep sweep(b.board);
      EXPECT_EQ(BestMatches(b.board), whole) << sc.name << ", round " << round;
      if (round == 0) {
        for (VrennPtr m = b.board->Meks; m != nullptr; m = m->Next) {
          SightChanges c;
          if (VrennIsLive(m) && IsMasterVrenn(m)) CheckVision(b.board, m, c);
        }
      }
    }
  }
}

// The best match among the things standing on a square, as a still board's
// redraws give them (every thing of the list whose place is that square,
// in list order), is the best match of a search of the whole list: for
// every square and kind of search, and for the blockers and items a tile
// redraw asks for.
TEST(BestMatchAmong, TheThingsOnTheSquareGiveTheWholeListsAnswer) {
  for (const Scenario& sc : kScenarios) {
    if (sc.masters < 200 && !sc.extreme) continue;
    Built b;
    BuildShadowed(sc, b);
    std::vector<std::vector<VrennPtr>> on(static_cast<std::size_t>(XMAX * YMAX));
    for (VrennPtr m = b.board->Meks; m != nullptr; m = m->Next) {
      const Point p = VrennCurrentLocation(m);
      if (OnTheMap(p.X, p.Y)) on[static_cast<std::size_t>((p.X - 1) * YMAX + (p.Y - 1))].push_back(m);
    }
    const std::vector<VrennPtr> whole = BestMatches(b.board);
    std::vector<VrennPtr> among;
    BestMatchesBy([&](const LPattern& p) {
      if (!OnTheMap(p.X, p.Y)) return FindBestMatch(b.board, p);
      const std::vector<VrennPtr>& here = on[static_cast<std::size_t>((p.X - 1) * YMAX + (p.Y - 1))];
      return FindBestMatchAmong(b.board, p, here.data(), here.data() + here.size());
    }, among);
    EXPECT_EQ(among, whole) << sc.name;
    for (int x = 1; x <= XMAX; ++x) {
      for (int y = 1; y <= YMAX; ++y) {
        const std::vector<VrennPtr>& here = on[static_cast<std::size_t>((x - 1) * YMAX + (y - 1))];
        const VrennPtr* first = here.data();
        const VrennPtr* last = first + here.size();
        ASSERT_EQ(FindVisibleBlockerAmong(b.board, x, y, first, last), FindVisibleBlockerAtSpot(b.board, x, y))
            << sc.name << " " << x << "," << y;
        ASSERT_EQ(FindVisibleItemAmong(b.board, x, y, first, last), FindVisibleItemAtSpot(b.board, x, y))
            << sc.name << " " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(FindBestMatchAmong(nullptr, LPattern{}, nullptr, nullptr), nullptr);
}

// The pilots aboard the mecha of a scenario's board look about, within an
// open sweep or check by check; a pilot is not on the board's list.
std::vector<std::string> PilotChecks(const Scenario& sc, bool open) {
  Built b;
  BuildShadowed(sc, b);
  std::vector<std::string> rec;
  std::optional<SightSweep> sweep;
  if (open) sweep.emplace(b.board);
  for (VrennPtr m : b.things) {
    if (!VrennIsLive(m) || m->G != VG_MECHA) continue;
    if (VrennPtr pilot = LocatePilot(m); pilot != nullptr) rec.push_back(CheckLine(b, pilot));
  }
  sweep.reset();
  State(b, rec);
  return rec;
}

// A check outside a sweep meets the others one at a time; one of a pilot
// aboard, which the board's list does not hold, looks from its mecha's
// square and gives what the sweep's check of it gives: the same sightings,
// dice and marks.
TEST(SightAlone, APilotAboardLooksAsWithinASweep) {
  int rolled = 0;
  for (const Scenario& sc : kScenarios) {
    const std::vector<std::string> alone = PilotChecks(sc, false);
    EXPECT_EQ(alone, PilotChecks(sc, true)) << sc.name;
    for (const std::string& l : alone) rolled += l.rfind("C ", 0) == 0 && l.find(" D 0 ") == std::string::npos;
  }
  EXPECT_GT(rolled, 0);
}

INSTANTIATE_TEST_SUITE_P(Boards, SightRecord, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// A unit of the player's side far larger than the board maps as far as a
// 16-bit range reaches: the whole board, looked for on the board only and
// not over the 65,535 squares a side its range spans.
TEST(SightMapping, AGiantMapsTheWholeBoardAtOnce) {
  Board b;
  VrennPtr giant = OnBoard(b, Character(10, "Giant"));
  giant->Scale = 20000;
  SetTeam(giant, NAV_DEFPLAYERTEAM);
  SetMode(giant, MM_WALK);
  Place(giant, 25, 25);
  ASSERT_EQ(MappingRange(giant, b->Scale), INT16_MAX);
  std::vector<Point> mapped;
  CheckVisibleAreaTiles(b, giant, mapped);
  EXPECT_EQ(mapped.size(), static_cast<size_t>(XMAX * YMAX));
  EXPECT_EQ(mapped.front().X, 1);
  EXPECT_EQ(mapped.front().Y, 1);
  EXPECT_EQ(mapped.back().X, XMAX);
  EXPECT_EQ(mapped.back().Y, YMAX);
}

}  // namespace
