// The game board unit: where a move leads, what blocks it and what it
// costs, cover and spotting, and where a newcomer is put down.
#include "core/base/saturate.h"
#include "rules/locale.h"

#include <cstdint>
#include <limits>

#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/texutil.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/locale_internal.h"
#include "rules/movement.h"

using namespace locale_detail;

// ---------------------------------------------------------------------------
// Moves: destinations, obstacles, costs, cover and spotting.

Point VrennDestination(VrennPtr Mek) {
  if (Marked(Mek)) return Point{-1, -1, 0};
  Point p = VrennCurrentLocation(Mek);
  VrennPtr r = RootOf(Mek);
  const DirStep& d = AngDirOf(FacingOf(r));
  int32_t act = MoveActionOf(r);
  if (act == NAV_NORMSPEED || act == NAV_FULLSPEED) {
    p.X = Sat16(p.X + d.dX);
    p.Y = Sat16(p.Y + d.dY);
  } else if (act == NAV_REVERSE) {
    p.X = Sat16(p.X - d.dX);
    p.Y = Sat16(p.Y - d.dY);
  }
  return p;
}

namespace {

// IsObstacle for a mover whose altitude A is already known.
bool ObstacleAt(GameBoardPtr GB, VrennPtr Mek, int Terrain, int16_t A) {
  const TerrDesc& T = TerrMan(Terrain);
  // Terrain with a Pass of -100 or less stops a mover no higher than itself; other terrain may
  // rise one level above the mover. At height 1, the first kind is an obstacle from altitude 1 on,
  // the second from altitude 3.
  bool obstacle = T.Pass <= -100 ? T.Altitude >= A : T.Altitude > A + 1;
  int32_t MM = MoveModeOf(RootOf(Mek));
  bool master = IsMasterVrenn(Mek);
  if (MM >= 1 && MM <= 4) {
    if (!T.MMPass[MM - 1]) obstacle = true;
  } else if (!master && T.Altitude < 0) {
    obstacle = true;
  }
  if ((Mek->G == VG_CHARACTER || (GB != nullptr && Mek->Scale < GB->Scale)) && MM == MM_WALK &&
      T.Altitude < 0)
    obstacle = true;
  return obstacle;
}

}  // namespace

bool IsObstacle(GameBoardPtr GB, VrennPtr Mek, int Terrain) {
  if (Marked(Mek)) return false;
  return ObstacleAt(GB, Mek, Terrain, MekAltitude(GB, Mek));
}

bool IsBlocked(VrennPtr Mek, GameBoardPtr GB, int X, int Y) {
  if (Marked(Mek) || GB == nullptr) return true;
  MoveRates rates(RootOf(Mek));
  return IsBlocked(Mek, GB, X, Y, rates);
}

bool IsBlocked(VrennPtr Mek, GameBoardPtr GB, int X, int Y, MoveRates& Rates) {
  if (Marked(Mek) || GB == nullptr) return true;
  Point P = VrennCurrentLocation(Mek);
  // A step over the edge counts as free unless the scene's SPECIAL text forbids it, so false here
  // does not promise that the square exists: a caller that goes on to use the square has to check
  // OnTheMap itself.
  if (!OnTheMap(X, Y)) {
    std::string special = GB->Scene ? UpCase(SAttValue(GB->Scene->SA, "SPECIAL")) : std::string();
    return AStringHasBString(special, SA_MAPEDGEOBSTACLE);
  }
  if (X == P.X && Y == P.Y) return false;
  // The mover's height (MekAltitude) is worked out only where the answer
  // depends on it: the terrain test at its two possible heights differs,
  // or something stands on the square. Mostly neither is so, and a flyer's
  // height reads its speed in the air.
  VrennPtr r = RootOf(Mek);
  const Stance st = r != nullptr ? StanceOf(r) : Stance{};  // no root: off the map, at height 0
  const Heights h = HeightsOf(GB, st);
  MoveRates own(r);
  MoveRates& rates = Rates.Master() == r ? Rates : own;
  int8_t held = h.ground == h.lifted ? 0 : -1;  // -1: not asked yet
  auto height = [&] {
    if (held < 0) held = HeldUp(st, rates) ? 1 : 0;
    return held > 0 ? h.lifted : h.ground;
  };
  const int terrain = GB->Map(X, Y).Terr;
  bool obstacle = ObstacleAt(GB, Mek, terrain, h.ground);
  // Ordinary terrain of altitude 3 stops a mover at height 0 but not one at 5; only such a
  // difference makes it worth asking whether the speed holds the mover up.
  if (held != 0 && obstacle != ObstacleAt(GB, Mek, terrain, h.lifted)) obstacle = ObstacleAt(GB, Mek, terrain, height());
  if (obstacle) return true;
  // Things get in each other's way only when the mover is a master and both it and the blocker are
  // at least of the board's scale; a blocker that is not operational is no hindrance.
  if (IsMasterVrenn(Mek) && Mek->Scale >= GB->Scale && AnyBlockerAt(GB, X, Y)) {
    VrennPtr B = FindBlockerXYZ(GB, X, Y, height());
    if (B != nullptr && B->Scale >= GB->Scale && VrennOperational(B)) return true;
  }
  return false;
}

bool MoveBlocked(VrennPtr Mek, GameBoardPtr GB) {
  if (Marked(Mek)) return true;
  Point d = VrennDestination(Mek);
  return IsBlocked(Mek, GB, d.X, d.Y);
}

bool MoveBlocked(VrennPtr Mek, GameBoardPtr GB, MoveRates& Rates) {
  if (Marked(Mek)) return true;
  Point d = VrennDestination(Mek);
  return IsBlocked(Mek, GB, d.X, d.Y, Rates);
}

int16_t CalcTerrainMod(VrennPtr Mek, GameBoardPtr GB) {
  MoveRates rates(RootOf(Mek));
  return CalcTerrainMod(Mek, GB, rates);
}

// The result is a percentage added to the time of a move, as CalcMoveTime multiplies by 100 plus
// this. The 200 given for a step off the map therefore triples the time.
int16_t CalcTerrainMod(VrennPtr Mek, GameBoardPtr GB, MoveRates& Rates) {
  if (Marked(Mek) || GB == nullptr) return 200;
  Point P = VrennCurrentLocation(Mek);
  Point D = VrennDestination(Mek);
  if (!OnTheMap(D.X, D.Y)) return 200;
  int T = GB->Map(D.X, D.Y).Terr;
  int32_t M = TerrMan(T).Pass;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (Marked(m) || m->G != VG_METATERRAIN) continue;
    if (PosX(m) == D.X && PosY(m) == D.Y) M += m->Stat[STAT_PASS];
  }
  if (ObstacleAt(GB, Mek, T, MekAltitude(GB, Mek, Rates))) {
    M = -50;
  } else {
    int16_t from = TerrainAt(GB, P.X, P.Y).Altitude;
    int16_t to = TerrMan(T).Altitude;
    // Going down takes 5 off whatever the drop, while climbing adds 25 a level: a Pass of 10 and a
    // rise from 0 to 2 give 60, which rolling then makes 240.
    if (from > to) M -= 5;
    else if (from < to) M += 25 * (to - from);
    int32_t MM = MoveModeOf(RootOf(Mek));
    if (MM == MM_ROLL) {
      M *= 4;
    } else if (MM == MM_SKIM) {
      if (TerrMan(T).Obscurement == 0 || TerrMan(T).Altitude < 0) M = 0;
    } else if (MM == MM_FLY) {
      M = 0;
    }
  }
  // The floor keeps 100 plus the modifier at 50 or more, so terrain at best halves the time of a
  // step and the division in CalcRelativeSpeed cannot meet zero.
  if (M < -50) M = -50;
  return Sat16(M);
}

int16_t CalcMoveTime(VrennPtr Mek, GameBoardPtr GB) {
  if (Marked(Mek) || GB == nullptr) return 0;
  MoveRates rates(Mek);
  return CalcMoveTime(Mek, GB, rates);
}

int16_t CalcMoveTime(VrennPtr Mek, GameBoardPtr GB, MoveRates& Rates) {
  if (Marked(Mek) || GB == nullptr) return 0;
  // Rates must be of Mek itself, not merely of its root, to be used here; otherwise the speed is
  // worked out anew. The 64-bit T leaves room for the products below.
  int64_t T = Rates.Master() == Mek ? Rates.CPH(GB->Scale) : CPHMoveRate(Mek, GB->Scale);
  VrennPtr r = RootOf(Mek);
  int32_t act = MoveActionOf(r);
  if (act == NAV_NORMSPEED || act == NAV_FULLSPEED || act == NAV_REVERSE) {
    T = T * (100 + CalcTerrainMod(Mek, GB, Rates)) / 100;
    // A diagonal step is about 1.41 times as long: a base of 60 with a modifier of 60 gives 96,
    // and 135 on a diagonal.
    if (FacingOf(r) % 2 != 0) T = T * 141 / 100;
  }
  if (T < MINMOVETIME) T = MINMOVETIME;
  return Sat16(T);
}

int16_t CalcRelativeSpeed(VrennPtr Mek, GameBoardPtr GB) {
  if (Marked(Mek) || GB == nullptr) return 0;
  VrennPtr r = RootOf(Mek);
  int32_t act = MoveActionOf(r);
  if (act == NAV_STOP || act == NAV_HOVER) return 0;
  // The speed and the terrain's height test read one set of speeds.
  MoveRates rates(Mek);
  int32_t S = rates.Adjusted(MoveModeOf(r), act);
  if (S <= 0) return Sat16(S);
  if (act == NAV_NORMSPEED || act == NAV_FULLSPEED || act == NAV_REVERSE) {
    S = S * 100 / (100 + CalcTerrainMod(Mek, GB, rates));
  }
  return Sat16(S);
}

bool IsInCover(GameBoardPtr GB, VrennPtr Master) {
  if (GB == nullptr) return false;
  ShadowMapDue(GB);
  VrennPtr r = RootOf(Master);
  if (r == nullptr) return false;
  Point p = VrennCurrentLocation(r);
  if (!OnTheMap(p.X, p.Y)) return false;
  int16_t A = MekAltitude(GB, r);
  // Below level 0 is cover in itself. Anything above the terrain's own altitude is exposed; at or
  // under it, obscuring terrain or a shadow at that height hides.
  if (A < 0) return true;
  const TerrDesc& t = TerrainAt(GB, p.X, p.Y);
  if (A > t.Altitude) return false;
  if (t.Obscurement != 0) return true;
  return ShadowMapCell(p.X, p.Y, A) > 0;
}

SightEye locale_detail::EyeOf(GameBoardPtr GB, VrennPtr v) {
  SightEye e;
  e.v = v;
  e.root = RootOf(v);
  if (e.root != nullptr) {
    const Stance st = StanceOf(e.root);
    e.onMap = OnTheMap(st.x, st.y);
    e.x = st.x;
    e.y = st.y;
    if (e.onMap) e.z = AltitudeOf(GB, e.root, st);
  }
  e.stealth = MechaStealthRating(v);
  e.stealth -= static_cast<int32_t>(STEALTH_PER_SCALE) * (v->Scale - GB->Scale);
  return e;
}

namespace {

int16_t Awareness(SightEye& e) {
  if (!e.awarenessRead) {
    e.awareness = SkillValue(e.v, 11);
    e.awarenessRead = true;
  }
  return e.awareness;
}

// A target in cover that is not running and knows Stealth rolls to hide.
bool Hides(GameBoardPtr GB, SightEye& e) {
  // Read once and kept: -1 means not asked, then 0 or 1. An eye has to be made afresh after its
  // vrenn moves or its skills change.
  if (e.hides < 0) {
    e.hides = IsInCover(GB, e.v) && MoveActionOf(e.root) != NAV_FULLSPEED && HasSkill(e.v, 25);
    if (e.hides) e.hideStep = Sat16(static_cast<int32_t>(SkillValue(e.v, 25)) + 5);
  }
  return e.hides > 0;
}

}  // namespace

// The line is walked only as far as the answer needs: to its first
// obscurement (none at all is plain view, without a roll), then, after the
// roll, until it has gathered what the roll allows.
bool locale_detail::SpottingRoll(GameBoardPtr GB, SightEye& Observer, SightEye& Target, const SightCells* Cells) {
  if (!Observer.onMap || !Target.onMap) {
    // No line at all counts as a blocked one: the roll is still made.
    RollStep(Awareness(Observer));
    return false;
  }
  ShadowMapDue(GB);
  SightLine line(GB, Observer.x, Observer.y, Observer.z, Target.x, Target.y, Target.z, Cells);
  line.WalkUntil(1);
  if (line.Done() && !line.Blocked() && line.Gathered() == 0) return true;
  const int32_t roll = RollStep(Awareness(Observer));
  // Seen only while the obscurement stays below what the roll beats the
  // stealth by; the obscurement is held to 16 bits, so beyond that only a
  // block can stop the line.
  const int32_t budget = roll - Target.stealth;
  line.WalkUntil(budget > INT16_MAX ? std::numeric_limits<int32_t>::max() : budget);
  // A walk that stopped short has gathered the whole budget. With a roll of 12 and a stealth of 5
  // the budget is 7: at 7 the target stays unseen, at 6 the margin R is 6 and it is seen, unless
  // it hides.
  if (!line.Done() || line.Blocked()) return false;
  const int32_t R = roll - line.Obscurement();
  if (R <= Target.stealth) return false;
  // The hiding roll is made only when the target would otherwise be seen, and it has to beat the
  // margin; a tie goes to the observer.
  if (Hides(GB, Target)) {
    const int32_t hide = RollStep(Target.hideStep);
    return hide <= R;
  }
  return true;
}

bool CheckLOS(GameBoardPtr GB, VrennPtr Observer, VrennPtr Target) {
  if (GB == nullptr || Marked(Observer) || Marked(Target)) return false;
  SightEye o = EyeOf(GB, Observer);
  SightEye t = EyeOf(GB, Target);
  return SpottingRoll(GB, o, t);
}

// ---------------------------------------------------------------------------
// Deployment.

int16_t PC_Team_X = 0;
int16_t PC_Team_Y = 0;
int16_t Script_Gate_To_Seek = 0;
int16_t Script_Terrain_To_Seek = 0;

Point FindSpotNearSpot(GameBoardPtr GB, VrennPtr Mek, int X, int Y) {
  Point p{Sat16(X), Sat16(Y), 0};
  // The search widens: offsets reach 2 squares for 51 tries, 3 up to try 101, then 6. Try 201 is
  // returned even when it is blocked, so a caller who needs a free square must test it.
  for (int t = 1;; ++t) {
    int k = t <= 51 ? 3 : (t <= 101 ? 4 : 7);
    // Each draw has its own statement because C++ does not fix which operand of a subtraction is
    // evaluated first, and another order would give other squares from the same dice.
    int a = Random(k);
    int b = Random(k);
    int c = Random(k);
    int d = Random(k);
    p = Point{Sat16(X + a - b), Sat16(Y + c - d), 0};
    if (!IsBlocked(Mek, GB, p.X, p.Y) || t >= 201) return p;
  }
}

namespace {

VrennPtr FindGateAlongPath(VrennPtr List, int GNum) {
  for (VrennPtr m = List; m != nullptr; m = m->Next) {
    if (!Marked(m) && m->G == VG_METATERRAIN && m->Stat[STAT_DESTINATION] == GNum) return m;
  }
  return nullptr;
}

}  // namespace

Point FindSpotNearGate(GameBoardPtr GB, VrennPtr Mek, int GNum) {
  if (GB == nullptr) return Point{0, 0, 0};
  VrennPtr gate = FindGateAlongPath(GB->Meks, GNum);
  if (gate == nullptr && GB->Scene != nullptr) gate = FindGateAlongPath(GB->Scene->InvCom, GNum);
  if (gate == nullptr) return Point{0, 0, 0};
  Point P{PosX(gate), PosY(gate), 0};
  // A gate that cannot be stood on sends the mover to a neighbour: with D at 6 the directions are
  // tried as 6, 7, 0, 1 and so on. The first unblocked one ends the search, and if it is off the
  // map the gate's own square is kept.
  if (gate->Stat[STAT_PASS] < -99) {
    int D = Random(8);
    for (int k = 0; k < 8; ++k) {
      const DirStep& s = AngDir[(D + k) % 8];
      int x = P.X + s.dX;
      int y = P.Y + s.dY;
      if (!IsBlocked(Mek, GB, x, y)) {
        if (OnTheMap(x, y)) P = Point{Sat16(x), Sat16(y), 0};
        break;
      }
    }
  }
  return P;
}

// The whole map is searched and the last hit kept, the one with the highest x and then the highest
// y; (0, 0) means there is none.
Point FindThisTerrain(GameBoardPtr GB, int Terr) {
  Point found{0, 0, 0};
  if (GB == nullptr) return found;
  for (int x = 1; x <= XMAX; ++x) {
    for (int y = 1; y <= YMAX; ++y) {
      if (GB->Map(x, y).Terr == Terr) found = Point{static_cast<int16_t>(x), static_cast<int16_t>(y), 0};
    }
  }
  return found;
}

namespace {

bool IsNotThreshold(GameBoardPtr GB, int x, int y) {
  return !OnTheMap(x, y) || GB->Map(x, y).Terr != TERRAIN_THRESHOLD;
}

// X and Y must be on the map, as the terrain is read without a test. A blocked mover is tried in
// each move mode it has and the terrain admits, and the mode that frees the square stays set.
bool IsGoodSpot(GameBoardPtr GB, VrennPtr Mek, int X, int Y) {
  if (IsBlocked(Mek, GB, X, Y)) {
    int terr = GB->Map(X, Y).Terr;
    for (int M = 1; M <= NUMMOVEMODE; ++M) {
      if (TerrMMPass(terr, M) && BaseMoveRate(Mek, M) > 0) {
        SetNAtt(Mek->NA, NAG_ACTION, NAS_MOVEMODE, M);
        if (!IsBlocked(Mek, GB, X, Y)) break;
      }
    }
    if (IsBlocked(Mek, GB, X, Y)) return false;
  }
  // A prop may stand neither on a threshold nor directly beside one, a door may stand on one, and
  // everything else only has to keep off it.
  if (Mek->G == VG_PROP) {
    if (!IsNotThreshold(GB, X, Y)) return false;
    return IsNotThreshold(GB, X - 1, Y) && IsNotThreshold(GB, X, Y - 1) && IsNotThreshold(GB, X + 1, Y) &&
           IsNotThreshold(GB, X, Y + 1);
  }
  if (Mek->G == VG_METATERRAIN && Mek->S == GS_METADOOR) return true;
  return IsNotThreshold(GB, X, Y);
}

// The map feature a "HOME" attribute names, looked for in the scene tree.
VrennPtr HomeFeature(GameBoardPtr GB, VrennPtr v) {
  if (v == nullptr || GB->Scene == nullptr) return nullptr;
  std::string name = SAttValue(v->SA, "HOME");
  if (name.empty()) return nullptr;
  return SeekVrennByName(GB->Scene, name);
}

Point InFeature(VrennPtr f) {
  int a = Random(f->Stat[STAT_MFWIDTH]);
  int b = Random(f->Stat[STAT_MFHEIGHT]);
  return Point{Sat16(f->Stat[STAT_XPOS] + a), Sat16(f->Stat[STAT_YPOS] + b), 0};
}

int16_t ClampToRange(int v, int hi) { return static_cast<int16_t>(v < 1 ? 1 : (v > hi ? hi : v)); }

}  // namespace

// Goes through the possible places in a fixed order of preference until IsGoodSpot accepts a
// square, which may change Mek's move mode. After 1000 passes the last square is returned
// untested, so the answer can be a blocked one.
Point FindDeploymentSpot(GameBoardPtr GB, VrennPtr Mek) {
  if (Marked(Mek) || GB == nullptr) return Point{-1, -1, 0};
  int64_t team = TeamOf(Mek);
  team = team == NAV_LANCEMATETEAM ? NAV_DEFPLAYERTEAM : (team < 0 ? -team : team);
  VrennPtr teamRec = team <= sat::kI32Max ? LocateTeam(GB, static_cast<int32_t>(team)) : nullptr;
  Point TP{0, 0, 0};
  if (teamRec != nullptr) {
    TP.X = Sat16(NAttValue(teamRec->NA, NAG_PARALOCATION, 0));
    TP.Y = Sat16(NAttValue(teamRec->NA, NAG_PARALOCATION, 1));
  }
  VrennPtr home = HomeFeature(GB, Mek);
  VrennPtr tHome = HomeFeature(GB, teamRec);
  const bool player = team == NAV_DEFPLAYERTEAM;
  Point P{0, 0, 0};
  int tries = 1000;
  for (;;) {
    if (player && OnTheMap(PC_Team_X, PC_Team_Y)) {
      P = FindSpotNearSpot(GB, Mek, PC_Team_X, PC_Team_Y);
    } else if (player && Script_Gate_To_Seek != 0) {
      P = FindSpotNearGate(GB, Mek, Script_Gate_To_Seek);
      // Cleared at once, so that if the gate's square will not do, the next pass falls through to
      // the other choices.
      Script_Gate_To_Seek = 0;
    } else if (player && Script_Terrain_To_Seek != 0) {
      P = FindThisTerrain(GB, Script_Terrain_To_Seek);
      Script_Terrain_To_Seek = 0;
      if (P.X == 0) {
        int x = Random(XMAX);
        int y = Random(YMAX);
        P = Point{static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1), 0};
      }
    } else if (player && GB->Scene != nullptr && NAttValue(GB->Scene->NA, NAG_PARALOCATION, 0) != 0) {
      P.X = Sat16(NAttValue(GB->Scene->NA, NAG_PARALOCATION, 0));
      P.Y = Sat16(NAttValue(GB->Scene->NA, NAG_PARALOCATION, 1));
      SetNAtt(GB->Scene->NA, NAG_PARALOCATION, 0, 0);
      SetNAtt(GB->Scene->NA, NAG_PARALOCATION, 1, 0);
    } else if (home != nullptr && tries > 250) {
      // Homes and the team's own square are given up after 750 passes, which leaves the last 250
      // to the random choices below when a feature has no room.
      P = InFeature(home);
    } else if (tHome != nullptr && tries > 250) {
      P = InFeature(tHome);
    } else if (teamRec != nullptr && OnTheMap(TP.X, TP.Y) && tries > 250) {
      int a = Random(5);
      int b = Random(5);
      int c = Random(5);
      int d = Random(5);
      P = Point{ClampToRange(TP.X + a - b, XMAX), ClampToRange(TP.Y + c - d, YMAX), 0};
    } else if (team == 0 || teamRec != nullptr) {
      int x = Random(XMAX);
      int y = Random(YMAX);
      P = Point{static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1), 0};
    } else {
      // A team without a record gets one of four corners of 25 by 25 squares: team 5 gives q = 1,
      // so x falls in 1 to 25 and y in 26 to 50.
      int q = static_cast<int>(team % 4);
      int x = q % 2 == 1 ? Random(25) + 1 : 50 - Random(25);
      int y = q / 2 == 1 ? Random(25) + 1 : 50 - Random(25);
      P = Point{static_cast<int16_t>(x), static_cast<int16_t>(y), 0};
    }
    --tries;
    if (tries < 1) break;
    if (OnTheMap(P.X, P.Y) && IsGoodSpot(GB, Mek, P.X, P.Y)) break;
  }
  // The first of the player's team to land fixes the square that the rest are then placed around.
  if (player && PC_Team_X == 0 && OnTheMap(P.X, P.Y)) {
    PC_Team_X = P.X;
    PC_Team_Y = P.Y;
  }
  return P;
}
