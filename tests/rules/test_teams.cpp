// Positions, teams and their relations, visibility, spot queries,
// triggers, target seeking and pilots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boardkit.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/damage.h"
#include "rules/locale.h"
#include "rules/movement.h"

using namespace boardkit;

namespace {

struct TeamBoard : ::testing::Test {
  Board b;
  void SetUp() override {
    InvalidateShadowMap();
    b->Scene = Part(nullptr, VG_SCENE, 1, 0, 2);
  }
  VrennPtr Team(int16_t n) { return Part(b->Scene, VG_TEAM, n, 0, 0); }
  VrennPtr Member(int32_t team, int x, int y, int d = 0) {
    VrennPtr c = OnBoard(b, Character());
    SetTeam(c, team);
    SetMode(c, MM_WALK);
    Place(c, x, y, d);
    return c;
  }
  std::vector<std::string> Triggers() {
    std::vector<std::string> out;
    for (SAttPtr s = b->Trig; s; s = s->Next) out.push_back(s->Info);
    return out;
  }
};

TEST_F(TeamBoard, ParityWithoutTeamRecords) {
  struct Case {
    int32_t t1, t2;
    bool enemies, allies;
  };
  const std::vector<Case> cases = {
      {1, 3, false, true}, {1, 2, true, false},  {0, 2, false, false}, {2, 0, false, false},
      {-3, 1, false, true}, {-3, 2, true, false}, {4, 4, false, true},  {-2, 4, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AreEnemies(b, c.t1, c.t2), c.enemies) << c.t1 << " vs " << c.t2;
    EXPECT_EQ(AreAllies(b, c.t1, c.t2), c.allies) << c.t1 << " vs " << c.t2;
  }
}

TEST_F(TeamBoard, TeamRecordsAreReadFromOneSide) {
  Team(2);  // no reaction to team 1 stored
  EXPECT_FALSE(AreEnemies(b, 2, 1));
  EXPECT_TRUE(AreEnemies(b, 1, 2));  // team 1 has no record: parity
  VrennPtr one = Team(1);
  SetNAtt(one->NA, NAG_SIDEREACTION, 2, NAV_AREALLIES);
  EXPECT_FALSE(AreEnemies(b, 1, 2));
  EXPECT_TRUE(AreAllies(b, 1, 2));
  EXPECT_TRUE(AreAllies(b, -3, 2));  // lancemates follow the player's record
  ForgetTeam(b->Scene, 2);
  EXPECT_FALSE(AreAllies(b, 1, 2));
  EXPECT_EQ(LocateTeam(b, 1), one);
  EXPECT_EQ(LocateTeam(b, 7), nullptr);
}

TEST_F(TeamBoard, DeclarationOfHostilities) {
  VrennPtr t1 = Team(1);
  VrennPtr t3 = Team(3);
  VrennPtr t5 = Team(5);
  SetNAtt(t5->NA, NAG_SIDEREACTION, 3, NAV_AREALLIES);
  VrennPtr hero = Member(1, 5, 5);
  VrennPtr bystander = Member(3, 9, 9);
  DeclarationOfHostilities(b, 1, 3);
  EXPECT_EQ(Triggers(), (std::vector<std::string>{"PLAYERVILLAIN"}));
  EXPECT_EQ(NAttValue(hero->NA, NAG_CHARDESCRIPTION, NAS_LAWFUL), -5);
  EXPECT_EQ(NAttValue(hero->NA, NAG_CHARDESCRIPTION, NAS_HEROIC), -25);
  EXPECT_EQ(NAttValue(bystander->NA, NAG_CHARDESCRIPTION, NAS_HEROIC), 0);
  EXPECT_TRUE(AreEnemies(b, 1, 3));
  EXPECT_TRUE(AreEnemies(b, 3, 1));
  EXPECT_TRUE(AreEnemies(b, 5, 1));
  EXPECT_EQ(NAttValue(t1->NA, NAG_SIDEREACTION, 3), NAV_AREENEMIES);
  EXPECT_EQ(NAttValue(t3->NA, NAG_SIDEREACTION, 1), NAV_AREENEMIES);
  // Already enemies: no second trigger, no further loss.
  DeclarationOfHostilities(b, 1, 3);
  EXPECT_EQ(Triggers().size(), 1u);
  EXPECT_EQ(NAttValue(hero->NA, NAG_CHARDESCRIPTION, NAS_LAWFUL), -5);
  DeclarationOfHostilities(b, 0, 3);
  DeclarationOfHostilities(b, 2, 2);
  EXPECT_EQ(Triggers().size(), 1u);
}

TEST_F(TeamBoard, TriggersQueueInOrderWhileCollecting) {
  SetTrigger(b, "A");
  SetTrigger(b, "B");
  Locale_CollectTriggers = false;
  SetTrigger(b, "C");
  Locale_CollectTriggers = true;
  EXPECT_EQ(Triggers(), (std::vector<std::string>{"A", "B"}));
  SetTrigger(nullptr, "D");
}

TEST_F(TeamBoard, VisibilityAndSpotQueries) {
  VrennPtr enemy = Member(2, 10, 10);
  VrennPtr friendly = Member(1, 10, 10);
  VrennPtr item = OnBoard(b, Part(nullptr, VG_SWAG, 0, 1, 0));
  Place(item, 10, 10);
  EXPECT_TRUE(MekVisible(b, friendly));
  EXPECT_FALSE(MekVisible(b, enemy));
  EXPECT_FALSE(MekVisible(b, item));
  SetNAtt(enemy->NA, NAG_VISIBILITY, 3, NAV_SPOTTED);  // spotted by an ally of 1
  EXPECT_TRUE(MekVisible(b, enemy));
  b->Map(10, 10).Visible = true;
  EXPECT_TRUE(MekVisible(b, item));

  EXPECT_EQ(NumVrennsXY(b, 10, 10), 3);
  EXPECT_EQ(FindVrennXY(b, 10, 10, 2), friendly);
  EXPECT_EQ(FindVrennXY(b, 10, 10, 9), item);  // past the end: the last match
  EXPECT_EQ(FindVrennXY(b, 11, 10, 1), nullptr);
  EXPECT_EQ(NumVisibleItemsAtSpot(b, 10, 10), 1);
  EXPECT_EQ(FindVisibleItemAtSpot(b, 10, 10), item);
  EXPECT_EQ(NumVisibleUsableVrennsXY(b, 10, 10, "USE"), 0);
  SetSAtt(item->SA, "USE <Pick it up>");
  EXPECT_EQ(FindVisibleUsableVrennXY(b, 10, 10, 1, "USE"), item);
  EXPECT_FALSE(IsBlocker(item));
  EXPECT_TRUE(IsBlocker(enemy));
}

TEST_F(TeamBoard, BestBlockerStandsHighest) {
  Mecha f = MakeMecha(GS_AEROFIGHTER, false);
  Part(f.mek, VG_MOVESYS, GS_FLIGHTJETS, 10, 2);
  SetMass(f.mek, 20);
  SetMode(f.mek, MM_FLY);
  SetAction(f.mek, NAV_NORMSPEED);
  SetTeam(f.mek, 1);
  Place(f.mek, 4, 4);
  VrennPtr tank = Walker(60);
  SetTeam(tank, 1);
  Place(tank, 4, 4);
  OnBoard(b, tank);
  OnBoard(b, f.mek);
  EXPECT_EQ(FindVisibleBlockerAtSpot(b, 4, 4), f.mek);
  EXPECT_EQ(FindBlockerXYZ(b, 4, 4, 0), tank);
}

TEST_F(TeamBoard, AltitudeOfWalkersAndSkimmersInWater) {
  b.Fill(3, 3, 3, 3, 4);
  VrennPtr pc = Member(1, 3, 3);
  EXPECT_EQ(MekAltitude(b, pc), -1);
  EXPECT_EQ(MekAltitude(b, nullptr), 0);
  Place(pc, 0, 3);
  EXPECT_EQ(MekAltitude(b, pc), 0);
  EXPECT_FALSE(OnTheMap(pc));
  // Coordinates far outside the map never reach an index.
  SetNAtt(pc->NA, NAG_LOCATION, NAS_X, 2000000000);
  EXPECT_FALSE(OnTheMap(pc));
  EXPECT_EQ(VrennCurrentLocation(pc).X, 32767);
  EXPECT_EQ(CalcObscurement(pc, 5, 5, b), -1);
}

// The height as the rule gives it: the ground's, but for a skimmer that
// can skim (never below the water's surface) and a flyer in motion that can
// fly and works (5).
int16_t PlainAltitude(GameBoardPtr gb, VrennPtr m) {
  Point p = VrennCurrentLocation(m);
  if (!OnTheMap(p.X, p.Y)) return 0;
  const int16_t a = TerrMan(gb->Map(p.X, p.Y).Terr).Altitude;
  const int32_t mode = NAttValue(m->NA, NAG_ACTION, NAS_MOVEMODE);
  const int32_t action = NAttValue(m->NA, NAG_ACTION, NAS_MOVEACTION);
  if (mode == MM_SKIM && BaseMoveRate(m, MM_SKIM) > 0) return a > 0 ? a : 0;
  if (mode == MM_FLY && action != NAV_STOP && BaseMoveRate(m, MM_FLY) > 0 && VrennOperational(m)) return 5;
  return a;
}

// The speed is asked only where the two heights a thing can have differ;
// the answer is the rule's for each kind of mover on each kind of ground.
TEST_F(TeamBoard, HeightAsksTheSpeedOnlyWhereItMatters) {
  auto flier = [](int16_t action) { return Aloft(action); };
  auto skimmer = [](bool jets) {
    Mecha s = MakeMecha(GS_BATTROID);
    if (jets) Part(s.body, VG_MOVESYS, GS_HOVERJETS, 10, 2);
    SetMass(s.mek, 20);
    SetMode(s.mek, MM_SKIM);
    SetAction(s.mek, NAV_NORMSPEED);
    return s.mek;
  };
  std::vector<VrennPtr> movers = {Walker(60), flier(NAV_NORMSPEED).mek, flier(NAV_STOP).mek, skimmer(true),
                                  skimmer(false)};
  Mecha jetless = MakeMecha(GS_AEROFIGHTER, false);
  SetMode(jetless.mek, MM_FLY);
  SetAction(jetless.mek, NAV_FULLSPEED);
  movers.push_back(jetless.mek);
  Mecha wrecked = flier(NAV_NORMSPEED);
  Destroy(wrecked.pilot);
  movers.push_back(wrecked.mek);
  Mecha gyroless = flier(NAV_TURNLEFT);
  Destroy(gyroless.gyro);
  movers.push_back(gyroless.mek);
  VrennPtr pc = Character();
  SetMode(pc, MM_WALK);
  movers.push_back(pc);
  // Open ground, water, deep water, a hill, a wall as high as a flyer.
  const int16_t terrains[] = {1, 4, 21, 10, 15};
  int lifted = 0;
  int grounded = 0;
  for (VrennPtr m : movers) {
    OnBoard(b, m);
    for (int16_t t : terrains) {
      b.Fill(6, 6, 6, 6, t);
      Place(m, 6, 6);
      const int16_t plain = PlainAltitude(b, m);
      EXPECT_EQ(MekAltitude(b, m), plain) << VrennName(m) << " on terrain " << t;
      ++(plain > TerrMan(t).Altitude ? lifted : grounded);
    }
    Place(m, 0, 6);
    EXPECT_EQ(MekAltitude(b, m), 0) << VrennName(m) << " off the map";
  }
  EXPECT_GT(lifted, 0);
  EXPECT_GT(grounded, 0);
}

// The best match as the rule ranks it, every match's height read.
VrennPtr PlainBest(GameBoardPtr gb, const LPattern& p) {
  VrennPtr best = nullptr;
  int16_t bestAlt = 0;
  for (VrennPtr m = gb->Meks; m != nullptr; m = m->Next) {
    if (!VrennMatchesLPattern(gb, m, p)) continue;
    const int16_t alt = MekAltitude(gb, m);
    bool better = best == nullptr || alt > bestAlt;
    if (best != nullptr && alt == bestAlt) {
      const bool mOk = VrennOperational(m);
      const bool bOk = VrennOperational(best);
      better = (mOk && !bOk) || (mOk && bOk && m->Scale > best->Scale);
    }
    if (better) {
      best = m;
      bestAlt = alt;
    }
  }
  return best;
}

// Heights are compared only once a second match comes; the pick is the
// rule's on squares holding one thing, several at one or more heights,
// wrecks, smaller things and a blocking feature, in either order.
TEST_F(TeamBoard, TheBestMatchReadsHeightsOnlyToCompare) {
  auto flier = [](int16_t scale) {
    VrennPtr f = Aloft(NAV_NORMSPEED).mek;
    f->Scale = scale;
    return f;
  };
  auto at = [&](VrennPtr m, int x) {
    OnBoard(b, m);
    Place(m, x, 5);
    return m;
  };
  at(flier(2), 1);                          // alone in the air
  at(Walker(60), 2);                        // alone on the ground
  at(Walker(60), 3);                        // on the ground below a flyer
  at(flier(2), 3);
  at(flier(2), 4);                          // a flyer above a walker
  at(Walker(60), 4);
  Destroy(at(Walker(60), 5));               // a wreck beside a working one
  at(Walker(60), 5);
  at(Walker(60), 6)->Scale = 1;             // a smaller one beside a larger
  at(Walker(60), 6);
  VrennPtr door = at(Part(nullptr, VG_METATERRAIN, GS_METADOOR, 0, 2), 7);
  door->Stat[STAT_PASS] = -100;
  door->Stat[STAT_ALTITUDE] = 5;
  at(flier(2), 7);
  b.Fill(8, 5, 8, 5, 10);                   // on a hill
  at(Walker(60), 8);
  at(flier(1), 8);
  Destroy(at(flier(2), 9));                 // a wrecked flyer falls to the ground
  at(Walker(60), 9);
  int picked = 0;
  for (int x = 1; x <= 10; ++x) {
    for (int16_t only : {int16_t{0}, LP_MUSTBEMASTER, LP_MUSTBEBLOCKER, LP_MUSTNOTBEMASTER}) {
      for (int16_t z : {int16_t{-10}, int16_t{0}, int16_t{5}}) {
        LPattern p;
        p.X = static_cast<int16_t>(x);
        p.Y = 5;
        p.Z = z;
        p.Only_Masters = only;
        VrennPtr plain = PlainBest(b, p);
        EXPECT_EQ(FindBestMatch(b, p), plain) << "square " << x << ", kind " << only << ", height " << z;
        if (plain != nullptr) ++picked;
      }
    }
  }
  EXPECT_GT(picked, 20);
}

// A side's active master is looked for first where it was last found; the
// answer is the full count's through every change to that master and the
// board, asked for several boards and sides in turn.
TEST_F(TeamBoard, AnActiveMasterIsLookedForFirstWhereItWasFound) {
  Board other;
  auto mek = [](GameBoardPtr gb, int32_t team, int x) {
    VrennPtr m = OnBoard(gb, Walker(60));
    SetTeam(m, team);
    Place(m, x, 5);
    return m;
  };
  // A mecha whose pilot is dead does not work.
  auto wreck = [](VrennPtr m) { Destroy(LocatePilot(m)); };
  wreck(mek(b, 1, 1));
  wreck(mek(b, 1, 2));
  VrennPtr a = mek(b, 1, 3);
  VrennPtr c = mek(b, 1, 4);
  VrennPtr d = mek(b, 2, 5);
  VrennPtr e = mek(other, 1, 6);
  // Four sides of two boards, as many as are remembered at once; a fifth
  // pushes one out.
  std::vector<int32_t> teams = {1, 2};
  auto expectAsCounted = [&](const char* when) {
    for (GameBoardPtr gb : {static_cast<GameBoardPtr>(b), static_cast<GameBoardPtr>(other)}) {
      for (int32_t team : teams) {
        EXPECT_EQ(HasActiveMaster(gb, team), NumActiveMasters(gb, team) > 0)
            << when << ", team " << team << (gb == other ? " on the other board" : "");
      }
    }
  };
  expectAsCounted("at first");
  ASSERT_TRUE(HasActiveMaster(b, 1));
  wreck(a);
  expectAsCounted("the first found wrecked");
  Place(c, 0, 5);
  expectAsCounted("the second off the map");
  EXPECT_FALSE(HasActiveMaster(b, 1));
  Place(c, 4, 5);
  expectAsCounted("the second back");
  SetTeam(c, 2);
  expectAsCounted("the second changing sides");
  teams = {3, 1, 2};
  expectAsCounted("a fifth side asked");
  teams = {1, 2};
  c->G = VG_DISPOSEVRENN;
  expectAsCounted("the second marked");
  c->G = VG_MECHA;
  RemoveVrenn(b->Meks, d);
  expectAsCounted("the other side's one gone");
  wreck(e);
  expectAsCounted("the other board's one wrecked");
  EXPECT_TRUE(HasActiveMaster(b, 2));
  EXPECT_FALSE(HasActiveMaster(other, 1));
  EXPECT_FALSE(HasActiveMaster(nullptr, 1));
}

// Whether a side sees a target as the rule puts it: an ally of the
// target's side, or of a side that spotted it; a thing that is not a
// master where its square is seen.
bool PlainCanSee(GameBoardPtr gb, int32_t team, VrennPtr target) {
  if (AreAllies(gb, team, NAttValue(target->NA, NAG_LOCATION, NAS_TEAM))) return true;
  if (!IsMasterVrenn(target)) {
    Point p = VrennCurrentLocation(target);
    return OnTheMap(p.X, p.Y) && gb->Map(p.X, p.Y).Visible;
  }
  for (NAttPtr a = target->NA; a != nullptr; a = a->Next) {
    if (a->G == NAG_VISIBILITY && a->V == NAV_SPOTTED && AreAllies(gb, a->S, team)) return true;
  }
  return false;
}

// A side's own members and own marks are asked before the team records;
// the answer is the rule's for sides with and without records, allied,
// hostile and neutral, the lancemates' side, and targets marked by none,
// by their watcher, by its allies or by others.
TEST_F(TeamBoard, OwnMarksAreAskedBeforeTheTeamRecords) {
  VrennPtr t1 = Team(1);
  VrennPtr t2 = Team(2);
  VrennPtr t4 = Team(4);
  SetNAtt(t1->NA, NAG_SIDEREACTION, 2, NAV_AREENEMIES);
  SetNAtt(t1->NA, NAG_SIDEREACTION, 4, NAV_AREALLIES);
  SetNAtt(t4->NA, NAG_SIDEREACTION, 1, NAV_AREALLIES);
  SetNAtt(t2->NA, NAG_SIDEREACTION, 1, NAV_AREENEMIES);
  const int32_t sides[] = {1, 2, 3, 4, 5, NAV_LANCEMATETEAM, 0};
  std::vector<VrennPtr> targets;
  for (int32_t side : sides) targets.push_back(Member(side, 4, 4));
  VrennPtr item = OnBoard(b, Part(nullptr, VG_SWAG, 0, 1, 0));
  Place(item, 5, 5);
  b->Map(5, 5).Visible = true;
  targets.push_back(item);
  int seen = 0;
  int unseen = 0;
  // Marks added one side at a time, the earlier ones kept.
  for (int32_t marker : {0, 2, 1, 5, 4, 3}) {
    if (marker != 0)
      for (VrennPtr t : targets) SetNAtt(t->NA, NAG_VISIBILITY, static_cast<int16_t>(marker), NAV_SPOTTED);
    for (VrennPtr t : targets) {
      for (int32_t watcher : sides) {
        const bool plain = PlainCanSee(b, watcher, t);
        EXPECT_EQ(TeamCanSeeTarget(b, watcher, t), plain)
            << "side " << watcher << " watching a member of " << NAttValue(t->NA, NAG_LOCATION, NAS_TEAM)
            << " after the marks of " << marker;
        ++(plain ? seen : unseen);
      }
    }
  }
  EXPECT_GT(seen, 0);
  EXPECT_GT(unseen, 0);
}

TEST_F(TeamBoard, SafeAreaAndTeamCounts) {
  Member(1, 5, 5);
  EXPECT_TRUE(IsSafeArea(b));
  VrennPtr foe = Member(2, 6, 6);
  EXPECT_FALSE(IsSafeArea(b));
  EXPECT_EQ(NumActiveMasters(b, 2), 1);
  Place(foe, 0, 0);
  EXPECT_EQ(NumActiveMasters(b, 2), 0);
  EXPECT_TRUE(IsSafeArea(b));
  SetSAtt(b->Scene->SA, "SPECIAL <UNSAFE>");
  EXPECT_FALSE(IsSafeArea(b));
}

TEST_F(TeamBoard, DeleteObsoleteTeamsKeepsNamedPlayerAndWandering) {
  Team(1);
  VrennPtr named = Team(4);
  SetSAtt(named->SA, "NAME <Guards>");
  VrennPtr wander = Team(5);
  wander->Stat[STAT_WANDERMON] = 10;
  Team(6);
  VrennPtr t7 = Team(7);
  SetNAtt(t7->NA, NAG_SIDEREACTION, 6, NAV_AREENEMIES);
  Member(7, 3, 3);
  DeleteObsoleteTeams(b);
  EXPECT_NE(LocateTeam(b, 1), nullptr);
  EXPECT_NE(LocateTeam(b, 4), nullptr);
  EXPECT_NE(LocateTeam(b, 5), nullptr);
  EXPECT_EQ(LocateTeam(b, 6), nullptr);
  EXPECT_NE(LocateTeam(b, 7), nullptr);
  EXPECT_EQ(NAttValue(t7->NA, NAG_SIDEREACTION, 6), 0);
  EXPECT_EQ(NewTeamID(b->Scene), 8);
}

TEST_F(TeamBoard, TeamSkill) {
  VrennPtr a = Member(1, 1, 1);
  SetNAtt(a->NA, NAG_SKILL, 5, 8);  // Reflexes 10 adds 4: value 12
  EXPECT_EQ(TeamSkill(b, 1, 5), 12);
  VrennPtr c = Member(-3, 2, 2);
  SetNAtt(c->NA, NAG_SKILL, 5, 4);  // value 8
  EXPECT_EQ(TeamSkill(b, 1, 5), 13);
  EXPECT_TRUE(TeamHasSkill(b, 1, 5));
  EXPECT_FALSE(TeamHasSkill(b, 1, 6));
  EXPECT_FALSE(TeamHasSkill(nullptr, 1, 5));
}

TEST_F(TeamBoard, SeekTargetPrefersNearOpenAndAhead) {
  VrennPtr me = Member(1, 20, 20, 0);  // facing east (+X)
  VrennPtr behind = Member(2, 17, 20);
  VrennPtr ahead = Member(2, 26, 20);
  for (VrennPtr v : {behind, ahead}) SetNAtt(v->NA, NAG_VISIBILITY, 1, NAV_SPOTTED);
  // Range 3 behind scores 18; range 6 ahead scores 6.
  EXPECT_EQ(SeekTarget(b, me), ahead);
  SetNAtt(me->NA, NAG_LOCATION, NAS_D, 4);  // now facing west
  EXPECT_EQ(SeekTarget(b, me), behind);
  // Facing south: both earlier ones are off to the side (inside the half
  // circle ahead, outside its quarter) and cost 5 more; one further away
  // straight ahead wins: 7 against 3 + 5 and 6 + 5.
  SetNAtt(me->NA, NAG_LOCATION, NAS_D, 2);
  VrennPtr south = Member(2, 20, 27);
  SetNAtt(south->NA, NAG_VISIBILITY, 1, NAV_SPOTTED);
  EXPECT_EQ(SeekTarget(b, me), south);
  // Unseen enemies are not proposed; nothing to propose gives nil.
  VrennPtr hidden = Member(2, 20, 21);
  EXPECT_NE(SeekTarget(b, me), hidden);
  EXPECT_EQ(SeekTarget(b, nullptr), nullptr);
}

TEST_F(TeamBoard, SeekTargetCountsBlockedSightAsMinusOne) {
  VrennPtr me = Member(1, 10, 10, 0);
  VrennPtr far = Member(2, 14, 10);
  VrennPtr walled = Member(2, 15, 10);
  for (VrennPtr v : {far, walled}) SetNAtt(v->NA, NAG_VISIBILITY, 1, NAV_SPOTTED);
  b.Fill(13, 9, 13, 11, 15);
  b.Fill(12, 10, 12, 10, 2);  // forest in front of `far`: 2 more
  // far: wall on an earlier square too, so both are blocked: 4 - 1 and 5 - 1.
  EXPECT_EQ(SeekTarget(b, me), far);
}

TEST(Pilots, BoardExtractAndAssociate) {
  Mecha m = MakeMecha(GS_BATTROID);
  SetSAtt(m.mek->SA, "NAME <Tin Can>");
  VrennPtr extracted = ExtractPilot(m.mek);
  ASSERT_EQ(extracted, m.pilot);
  EXPECT_EQ(extracted->Parent, nullptr);
  EXPECT_EQ(ExtractPilot(m.mek), nullptr);
  EXPECT_EQ(ExtractPilot(extracted), nullptr);

  VrennPtr list = nullptr;
  Mecha a = MakeMecha(GS_BATTROID);
  Mecha c = MakeMecha(GS_BATTROID);
  AppendVrenn(list, a.mek);
  AppendVrenn(list, c.mek);
  VrennPtr pc = Character(10, "Ria");
  AssociatePilotMek(list, pc, a.mek);
  EXPECT_EQ(FindPilotsMecha(list, pc), a.mek);
  AssociatePilotMek(list, pc, c.mek);
  EXPECT_EQ(FindPilotsMecha(list, pc), c.mek);
  EXPECT_EQ(SAttValue(a.mek->SA, "pilot"), "");
  DisposeVrenn(list);
  DisposeVrenn(m.mek);
  DisposeVrenn(extracted);
  DisposeVrenn(pc);
}

}  // namespace

namespace {

// A unit's relation and map glyph follow each change of its team, as a read
// of its team attribute gives it: set, changed in place, taken away and set
// again in a new node in front of the list.
TEST_F(TeamBoard, RelationAndGlyphFollowTheTeam) {
  Team(1);
  VrennPtr u = Member(NAV_DEFPLAYERTEAM, 5, 5);
  SetSAtt(u->SA, "NAME <Kite>");
  u->Scale = b->Scale;  // drawn by its initial, not as a small thing
  Member(2, 7, 7);
  const int32_t teams[] = {2, NAV_DEFPLAYERTEAM, 3, 0, NAV_DEFPLAYERTEAM};
  for (int32_t t : teams) {
    if (t == 0) {
      SetNAtt(u->NA, NAG_LOCATION, NAS_TEAM, 0);  // marked removed
    } else {
      SetNAtt(u->NA, NAG_LOCATION, NAS_TEAM, t);
    }
    const int32_t read = NAttValue(u->NA, NAG_LOCATION, NAS_TEAM);
    ASSERT_EQ(read, t);
    const TeamRelation want = read == NAV_DEFPLAYERTEAM   ? TeamRelation::Player
                              : AreEnemies(b, NAV_DEFPLAYERTEAM, read) ? TeamRelation::Enemy
                              : AreAllies(b, NAV_DEFPLAYERTEAM, read)  ? TeamRelation::Ally
                                                                       : TeamRelation::Neutral;
    EXPECT_EQ(TeamRelationOf(b, u), want) << t;
    // The player's sole master shows as '@', any other unit by its initial.
    EXPECT_EQ(MekMapGlyph(b, u), read == NAV_DEFPLAYERTEAM ? '@' : 'K') << t;
  }
}

}  // namespace

namespace {

// The relation of a unit known not to be destroyed answers as the full
// test does: a piloted mecha, one whose pilot is destroyed, one without a
// pilot, a character, and a mecha of each side.
TEST_F(TeamBoard, RelationOfAStandingUnitIsTheRelation) {
  Team(1);
  Team(3);
  SetNAtt(LocateTeam(b, 1)->NA, NAG_SIDEREACTION, 3, NAV_AREALLIES);
  SetNAtt(LocateTeam(b, 1)->NA, NAG_SIDEREACTION, 2, NAV_AREENEMIES);
  std::vector<Mecha> meks;
  for (int32_t team : {NAV_DEFPLAYERTEAM, 2, 3, 0}) {
    for (int pilot = 0; pilot < 3; ++pilot) {
      Mecha m = MakeMecha(GS_BATTROID);
      OnBoard(b, m.mek);
      SetTeam(m.mek, team);
      Place(m.mek, 3 + pilot, 3 + team);
      if (pilot == 1) Destroy(m.pilot);
      if (pilot == 2) {
        VrennPtr gone = ExtractPilot(m.mek);
        DisposeVrenn(gone);
      }
      meks.push_back(m);
    }
    Member(team, 9, 3 + team);
  }
  int seen = 0;
  for (VrennPtr v = b->Meks; v != nullptr; v = v->Next) {
    ASSERT_TRUE(NotDestroyed(v));
    EXPECT_EQ(TeamRelationOfStanding(b, v), TeamRelationOf(b, v)) << v->G << " team "
                                                                   << NAttValue(v->NA, NAG_LOCATION, NAS_TEAM);
    ++seen;
  }
  EXPECT_EQ(seen, 16);
  EXPECT_EQ(TeamRelationOfStanding(b, meks[1].mek), TeamRelation::Inactive);
  EXPECT_EQ(TeamRelationOfStanding(b, meks[2].mek), TeamRelation::Inactive);
  EXPECT_EQ(TeamRelationOfStanding(b, meks[0].mek), TeamRelation::Player);
  EXPECT_EQ(TeamRelationOfStanding(b, meks[3].mek), TeamRelation::Enemy);
  EXPECT_EQ(TeamRelationOfStanding(b, meks[6].mek), TeamRelation::Ally);
  EXPECT_EQ(TeamRelationOfStanding(nullptr, meks[0].mek), TeamRelation::None);
}

}  // namespace
