// The attack kinds and the other ways into the resolution.
#include "core/base/saturate.h"
#include "rules/effects_attack.h"

#include <algorithm>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/qmmodule.h"
#include "core/model/qmprop.h"
#include "core/model/qmsupport.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/effects_checks.h"
#include "rules/effects_internal.h"
#include "rules/effects_resolve.h"
#include "rules/movement.h"
#include "rules/qmparser.h"


namespace {

using effects_internal::Image;
using effects_internal::LiveOrNil;

// Carries out an attack from the weapon check to the clean-up. DoAttack fixes the aimed square,
// picks one routine by the weapon's attack attributes, then sets the attacker's next call time and
// deals with spent or thrown weapons. Area attacks mark squares in this one shared stencil, note
// who stands there, and only then strike each victim through AttackSingleTarget, which fills a
// request for ProcessAttackEffect. Explosion and HandleEffectString are separate ways in that
// build their own requests. The event number is raised between steps, so flight and impact are
// recorded as separate events.
bool g_Stencil[XMAX][YMAX];

// Squares count from 1, so (1, 1) is cell [0][0]. Squares off the map are dropped, which lets
// callers scatter marks without checking them.
void SetStencil(int X, int Y) {
  if (OnTheMap(X, Y)) g_Stencil[X - 1][Y - 1] = true;
}

using kinds::Sat16;

int32_t TeamOf(VrennPtr v) { return v != nullptr ? NAttValue(v->NA, NAG_LOCATION, NAS_TEAM) : 0; }

// Summed in 64 bits and held to the 16-bit range, so a long chain of events cannot wrap round to a
// negative number.
void RaiseEvent() { EFFECTS_Event_Order = Sat16(static_cast<int64_t>(EFFECTS_Event_Order) + 1); }
void LowerEvent() { EFFECTS_Event_Order = Sat16(static_cast<int64_t>(EFFECTS_Event_Order) - 1); }

// "#1 fires #2" of one attack kind.
void RecordFires(const char* section, VrennPtr Attacker) {
  RecordAnnouncement(ReplaceHash(I18N_MsgString(section, "fires"), PilotName(Attacker), VrennName(Attacker)));
}

// Whether a vrenn taken from the board before an attack began is still one
// of the board's live vrenns. The hits of an area attack add to the board
// (ejected pilots, smoke, fire, thrown items) and may mark what they
// destroy, so every target is checked again before it is struck; the check
// compares addresses along the list and never reads the vrenn itself until
// it is known to be there.
bool StillOnBoard(GameBoardPtr GB, VrennPtr v) {
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (m == v) return VrennIsLive(v);
  }
  return false;
}

// Whether a vrenn taken from the board before an attack began may still be
// struck: it is still on the board and not destroyed.
bool StillATarget(GameBoardPtr GB, VrennPtr v) { return StillOnBoard(GB, v) && !Destroyed(v); }

// The live vrenns of the board standing on one square, in board order.
std::vector<VrennPtr> OccupantsOf(GameBoardPtr GB, int X, int Y) {
  std::vector<VrennPtr> out;
  const int16_t n = NumVrennsXY(GB, X, Y);
  for (int k = 1; k <= n; ++k) {
    VrennPtr v = FindVrennXY(GB, X, Y, k);
    if (v != nullptr) out.push_back(v);
  }
  return out;
}

// The occupants are plain pointers noted before the blows, so each must pass StillATarget before
// it is used.
struct AreaSquare {
  int16_t X;
  int16_t Y;
  std::vector<VrennPtr> Occupants;
};

// The stencil's squares (X from 1 to 50, within it Y from 1 to 50) with
// whoever stands on each, all taken before the first blow lands.
std::vector<AreaSquare> StencilSquares(GameBoardPtr GB) {
  std::vector<AreaSquare> out;
  for (int x = 1; x <= XMAX; ++x) {
    for (int y = 1; y <= YMAX; ++y) {
      if (g_Stencil[x - 1][y - 1]) out.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y), OccupantsOf(GB, x, y)});
    }
  }
  return out;
}

// The engine rating of a mecha's own build: every working engine of its
// sub-component tree, high-output ones twice; cockpits and whatever hangs
// in a destroyed part are not entered.
int64_t EngineRating(VrennPtr list) {
  int64_t sum = 0;
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    // Skipping a part skips everything inside it too, since the descent below is never reached.
    if (!VrennIsLive(p) || Destroyed(p) || p->G == VG_COCKPIT) continue;
    // A high-output engine of V 3 and a plain one of V 2 give 6 + 2 = 8.
    if (p->G == VG_SUPPORT && p->S == GS_ENGINE) sum += p->Stat[STAT_ENGINESUBTYPE] == EST_HIGHOUTPUT ? 2 * p->V : p->V;
    sum += EngineRating(p->SubCom);
  }
  return sum;
}

}  // namespace

bool StencilAt(int X, int Y) { return OnTheMap(X, Y) && g_Stencil[X - 1][Y - 1]; }

void ClearStencil() {
  for (auto& column : g_Stencil)
    for (bool& cell : column) cell = false;
}

int16_t SwarmRadius(GameBoardPtr GB, VrennPtr Attacker) {
  if (!VrennIsLive(Attacker)) return 0;
  if (Attacker->G == VG_AMMO) return 5;
  // A sixth of the range, rounded up: range 12 gives 2 and range 13 gives 3.
  return Sat16((static_cast<int64_t>(WeaponRange(GB, Attacker)) + 5) / 6);
}

// Attacker is the one who fires and Weapon the part it fires with; DoSwarmAttack passes the
// weapon's root for both attacker and spotter. The distance is measured from the aimed square,
// while sight, range and arc are measured from the shooter's side.
bool MekIsTargetInRadius(GameBoardPtr GB, VrennPtr Mek, VrennPtr Attacker, VrennPtr Weapon, VrennPtr Spotter, int X,
                         int Y, int R) {
  if (!VrennIsLive(Mek) || !VrennIsLive(Attacker) || !VrennIsLive(Weapon)) return false;
  return AreEnemies(GB, Mek, Attacker) && MekCanSeeTarget(GB, FindRoot(Spotter), Mek) &&
         RangeArcCheck(GB, Attacker, Weapon, Mek) && Range(Mek, X, Y) <= R && VrennOperational(Mek);
}

// Uses the same test as the swarm's own loop, so the number the shots are divided by agrees with
// the targets found when the firing starts.
int16_t NumTargetsInRadius(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Weapon, VrennPtr Spotter, int X, int Y, int R) {
  if (GB == nullptr) return 0;
  int32_t n = 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (VrennIsLive(m) && MekIsTargetInRadius(GB, m, Attacker, Weapon, Spotter, X, Y, R)) ++n;
  }
  return Sat16(n);
}

int16_t BlastRadius(GameBoardPtr GB, VrennPtr Attacker, const std::string& AList) {
  if (!VrennIsLive(Attacker)) return 0;
  int64_t r = 0;
  std::string words = AList;
  // Reads word by word until a BLAST with a value other than 0 turns up; the value is the number
  // right after the word.
  while (r == 0 && !words.empty()) {
    const std::size_t before = words.size();
    const std::string w = ExtractWord(words);
    if (UpCase(w) == "BLAST") r = ExtractValue(words);
    // If nothing was taken off the text, the loop would never end.
    if (words.size() == before) break;
  }
  if (GB != nullptr) {
    // Each scale step doubles or halves the radius. Rating 3 fired two scales above the map gives
    // 12 before the limit; two scales below it gives 1, then 0, which the last line lifts to 1.
    // Doubling stops once past the limit, so the value cannot overflow.
    for (int steps = Attacker->Scale - GB->Scale; steps > 0 && r <= MAX_BLAST_RATING; --steps) r *= 2;
    for (int steps = GB->Scale - Attacker->Scale; steps > 0 && r != 0; --steps) r /= 2;
  }
  // An attack without a BLAST rating still gets radius 1.
  return static_cast<int16_t>(std::clamp<int64_t>(r, 1, MAX_BLAST_RATING));
}

// Finds the squares a blast reaches by casting rays from the centre to every square on the rim of
// a square of side 2 * rng + 1. In the grid 1 is reached, -1 lies in shadow and 0 was not touched.
// The reached squares within true range are then marked in the stencil, replacing whatever it
// held.
void DrawBlastEffect(GameBoardPtr GB, int X0, int Y0, int Z0, int Rng) {
  UpdateShadowMap(GB);
  ClearStencil();
  if (GB == nullptr || !OnTheMap(X0, Y0)) return;
  // The grid is as wide as the largest blast; a larger radius is held to it.
  const int rng = std::clamp(Rng, 0, MAX_BLAST_RATING);
  constexpr int W = MAX_BLAST_RATING;
  int16_t grid[2 * W + 1][2 * W + 1] = {};
  // Moves offsets from -W to W onto indexes from 0 to 2 * W.
  auto cell = [&](int x, int y) -> int16_t& { return grid[x + W][y + W]; };
  cell(0, 0) = 1;

  auto ray = [&](int xt, int yt) {
    bool blocked = false;
    for (int t = 1; t <= rng; ++t) {
      const Point p = SolveLine(0, 0, xt, yt, t);
      if (p.X < -W || p.X > W || p.Y < -W || p.Y > W) break;
      const int mx = X0 + p.X;
      const int my = Y0 + p.Y;
      if (!OnTheMap(mx, my)) continue;
      int16_t& c = cell(p.X, p.Y);
      // Shadow wins over reach: a cell lit by an earlier ray turns to -1 here, and later rays stop
      // at it. The order in which the rays are cast can therefore change the result.
      if (blocked) c = -1;
      if (c == -1) break;
      if (c == 0) c = 1;
      // Tested after the cell is marked, so the blocking square itself is struck and the shadow
      // begins with the one behind it.
      if (TileBlocksLOS(GB, mx, my, Z0)) blocked = true;
    }
  };

  // A centre that blocks sight keeps the blast in its own square.
  if (!TileBlocksLOS(GB, X0, Y0, Z0) && rng > 0) {
    ray(0, rng);
    ray(0, -rng);
    ray(rng, 0);
    ray(-rng, 0);
    ray(rng, rng);
    ray(rng, -rng);
    ray(-rng, rng);
    ray(-rng, -rng);
    // The sides are walked from the corners towards the middle; corners and midpoints were cast
    // above.
    for (int x = -rng + 1; x <= -1; ++x) {
      ray(x, -rng);
      ray(x, rng);
    }
    for (int x = rng - 1; x >= 1; --x) {
      ray(x, -rng);
      ray(x, rng);
    }
    for (int y = -rng + 1; y <= -1; ++y) {
      ray(rng, y);
      ray(-rng, y);
    }
    for (int y = rng - 1; y >= 1; --y) {
      ray(rng, y);
      ray(-rng, y);
    }
  }

  for (int x = -rng; x <= rng; ++x) {
    for (int y = -rng; y <= rng; ++y) {
      // The range test trims the corners of the square grid.
      if (cell(x, y) == 1 && Range(0, 0, x, y) <= rng) SetStencil(X0 + x, Y0 + y);
    }
  }
}

void FillAttackRequest(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, int AtOp, int AMod,
                       const std::string& ATAt, bool /*Accident*/, EffectRequest& Request) {
  Attacker = LiveOrNil(Attacker);
  Target = LiveOrNil(Target);
  // Starts from defaults, so nothing of an earlier request survives in the caller's variable.
  Request = EffectRequest{};
  Request.FXName = VrennName(Attacker);
  Request.FXType = FX_DODAMAGE;
  Request.Originator = FindRoot(Attacker);
  Request.Attacker = Attacker;
  Request.Weapon = Attacker;
  Request.Target = Target;
  // Without a live target the aimed square stays 0, 0 and only the caller's modifier counts.
  if (Target != nullptr) {
    const Point p = VrennCurrentLocation(Target);
    Request.TX = p.X;
    Request.TY = p.Y;
  }
  Request.FXDice = WeaponDC(Attacker, AtOp);
  Request.FXOption = Sat16(AtOp);
  const int16_t skill = AttackSkillNeeded(Attacker);
  Request.FXSkill = SkillValue(Request.Originator, skill);
  int64_t mod = AMod;
  if (Target != nullptr) mod += CalcTotalModifiers(GB, Attacker, Target, AtOp, ATAt);
  Request.FXMod = Sat16(mod);
  const bool weapon = Attacker != nullptr && Attacker->G == VG_WEAPON;
  const bool flail = HasAttackAttribute(ATAt, AA_FLAIL);
  Request.AF.CantCallShot = NoCalledShots(ATAt, AtOp);
  Request.AF.CanDodge = true;
  Request.AF.CanBlock = !flail;
  // A weapon can be parried only if it is of a melee kind; an attacker that is not a weapon can be
  // parried as well. A missile thus gets no parry, but may be intercepted and jammed.
  Request.AF.CanParry = !(weapon && Attacker->S != GS_MELEE && Attacker->S != GS_EMELEE) && !flail;
  Request.AF.CanResist = false;
  Request.AF.CanIntercept = weapon && Attacker->S == GS_MISSILE;
  Request.AF.CanECM = weapon && (Attacker->S == GS_BALLISTIC || Attacker->S == GS_BEAMGUN || Attacker->S == GS_MISSILE);
  Request.AF.ATAt = ATAt;
  Request.FXDesc.clear();

  if (skill == 9) FunkyMartialArts(Request);

  // An attacker the target cannot see strikes harder and surer.
  VrennPtr orig = Request.Originator;
  // Comes last, so it works on the dice and modifier as they stand after everything above. Dice of
  // 8 become 12 with the talent and 10 without; fractions are dropped, so 3 without it stays 3.
  if (VrennIsLive(orig) && Target != nullptr && !MekCanSeeTarget(GB, FindRoot(Target), orig)) {
    if (HasTalent(orig, NAS_NINJITSU)) {
      Request.FXMod = Sat16(static_cast<int64_t>(Request.FXMod) + 10);
      Request.FXDice = Sat16(static_cast<int64_t>(Request.FXDice) * 3 / 2);
    } else {
      Request.FXMod = Sat16(static_cast<int64_t>(Request.FXMod) + 5);
      Request.FXDice = Sat16(static_cast<int64_t>(Request.FXDice) * 5 / 4);
    }
  }
}

void AttackSingleTarget(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, int AtOp, int AMod,
                        const std::string& ATAt, bool Accident) {
  if (!VrennIsLive(Attacker) || !VrennIsLive(Target)) {
    ATTACK_Error = true;
    return;
  }
  EffectRequest req;
  FillAttackRequest(GB, Attacker, Target, AtOp, AMod, ATAt, Accident, req);
  // Given for every target and before the outcome is known, so a miss trains the skill and a blast
  // that catches three trains it three times.
  DoleSkillExperience(FindRoot(Attacker), AttackSkillNeeded(Attacker), 1);
  ProcessAttackEffect(GB, req);
}

void DoDirectFireAttack(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, int X, int Y, int Z, int AtOp,
                        int AMod, const std::string& ATAt) {
  if (GB == nullptr || !VrennIsLive(Attacker)) return;
  const std::string image = Image(Attacker);
  const Point o = VrennCurrentLocation(FindMaster(Attacker));
  // Recorded before the event number is raised, so the flight belongs to the event before the
  // impact.
  Add_Shot_Precisely(GB, o.X, o.Y, MekAltitude(GB, FindRoot(Attacker)), X, Y, Z, image);
  EffectRequest req;
  FillAttackRequest(GB, Attacker, Target, AtOp, AMod, ATAt, false, req);
  if (VrennIsLive(Target)) {
    RecordAnnouncement(ReplaceHash(I18N_MsgString("DoDirectFireAttack", "attacks"), PilotName(Attacker),
                                   PilotName(Target), req.FXName));
    RaiseEvent();
    DoleSkillExperience(req.Originator, AttackSkillNeeded(Attacker), 1);
    ProcessAttackEffect(GB, req);
  } else if (Attacker->Scale >= GB->Scale) {
    RecordFires("DoDirectFireAttack", Attacker);
    RaiseEvent();
    Add_Point_Animation(X, Y, Z, GS_DAMAGINGHIT, image);
    SceneryChewing(GB, X, Y, WeaponDC(Attacker, AtOp) + 2, false, ATAt);
  }
}

void DoSwarmAttack(GameBoardPtr GB, VrennPtr Attacker, int X, int Y, int AtOp, int AMod, const std::string& ATAt) {
  if (GB == nullptr || !VrennIsLive(Attacker)) return;
  RecordFires("DoSwarmAttack", Attacker);
  const int16_t r = SwarmRadius(GB, Attacker);
  VrennPtr a = FindRoot(Attacker);
  const int16_t n = NumTargetsInRadius(GB, a, Attacker, a, X, Y, r);
  if (n > 0) {
    // AtOp counts the shots beyond the first.
    const int32_t shots = AtOp + 1;
    // The board is copied because hits can add to it while the loop runs.
    std::vector<VrennPtr> board;
    for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next)
      if (VrennIsLive(m)) board.push_back(m);
    int32_t i = 1;
    for (VrennPtr m : board) {
      if (!StillOnBoard(GB, m) || !VrennIsLive(Attacker)) continue;
      // Shares out evenly and gives the remainder to the first targets: 7 shots at 3 targets make
      // 3, 2 and 2, and 2 shots at 5 targets make 1, 1, 0, 0, 0. The index i moves on only when a
      // target is fired at, so passed-over vrenns do not use up the remainder.
      const int32_t s = shots / n + (shots % n >= i ? 1 : 0);
      if (s > 0 && MekIsTargetInRadius(GB, m, a, Attacker, a, X, Y, r)) {
        Add_Shot_Animation(GB, Attacker, m);
        RaiseEvent();
        // Turns the share back into an option, where 0 means one shot.
        AttackSingleTarget(GB, Attacker, m, s - 1, AMod, ATAt, false);
        // Takes back the raise above, so the next volley is launched under the same event number
        // instead of waiting its turn.
        LowerEvent();
        ++i;
      }
    }
  }
  RaiseEvent();
}

void DoBlastAttack(GameBoardPtr GB, VrennPtr Attacker, int X0, int Y0, int AtOp, int AMod, const std::string& ATAt) {
  if (GB == nullptr || !VrennIsLive(Attacker)) return;
  VrennPtr root = FindRoot(Attacker);
  Point o = VrennCurrentLocation(root);
  o.Z = MekAltitude(GB, root);
  Point t{Sat16(X0), Sat16(Y0), o.Z};
  const int16_t dist = Range(o.X, o.Y, t.X, t.Y);
  // Within 2 squares the aim is sure. Farther off, a skill roll below the distance moves each axis
  // by -2 to 2, with 0 the likeliest shift.
  if (dist > 2) {
    const int16_t roll = RollStep(SkillValue(root, AttackSkillNeeded(Attacker)));
    if (roll < dist) {
      // Each draw has its own statement, because the order of two calls inside one expression is
      // not fixed in C++ and the random sequence would depend on the compiler.
      const int32_t a = Random(3);
      const int32_t b = Random(3);
      t.X = Sat16(static_cast<int64_t>(t.X) + a - b);
      const int32_t c = Random(3);
      const int32_t d = Random(3);
      t.Y = Sat16(static_cast<int64_t>(t.Y) + c - d);
    }
  }
  const std::string image = Image(Attacker);
  RecordFires("DoSwarmAttack", Attacker);
  Add_Shot_Precisely(GB, o.X, o.Y, o.Z, t.X, t.Y, t.Z, image);
  RaiseEvent();
  // If the scatter carried the centre off the map, the stencil comes back empty and nothing is
  // struck below.
  DrawBlastEffect(GB, t.X, t.Y, t.Z, BlastRadius(GB, Attacker, ATAt));
  const int16_t dc = WeaponDC(Attacker, AtOp);
  // The list is built once, before the first blow, so anyone who arrives during the loop is not
  // struck. Scenery suffers only where nobody stood.
  for (const AreaSquare& sq : StencilSquares(GB)) {
    if (!sq.Occupants.empty()) {
      for (VrennPtr v : sq.Occupants) {
        if (StillATarget(GB, v)) AttackSingleTarget(GB, Attacker, v, AtOp, AMod, ATAt, false);
      }
    } else {
      SceneryChewing(GB, sq.X, sq.Y, dc, false, ATAt);
    }
    Add_Point_Animation(sq.X, sq.Y, t.Z, GS_AREAATTACK, image);
  }
}

void Explosion(GameBoardPtr GB, int X0, int Y0, int DC, int R) {
  ClearAttackHistory();
  if (GB == nullptr) return;
  EffectRequest req;
  // One request serves all victims; only target and square change. It has no attacker, weapon or
  // originator, so nobody gains experience from it here.
  req.FXType = FX_DODAMAGE;
  req.FXDice = Sat16(DC);
  req.FXOption = 0;
  req.FXSkill = 10;
  req.FXMod = 0;
  req.AF.CantCallShot = true;  // a blast strikes the whole of whoever stands in it
  req.AF.CanDodge = true;
  req.AF.CanBlock = true;
  req.AF.ATAt = "BLAST";
  const int16_t alt = TerrMan(GB->Map(X0, Y0).Terr).Altitude;
  DrawBlastEffect(GB, X0, Y0, alt, R);
  for (const AreaSquare& sq : StencilSquares(GB)) {
    if (!sq.Occupants.empty()) {
      req.TX = sq.X;
      req.TY = sq.Y;
      for (VrennPtr v : sq.Occupants) {
        if (!StillATarget(GB, v)) continue;
        req.Target = v;
        ProcessAttackEffect(GB, req);
      }
    }
    // Unlike in a blast attack, the scenery is struck in occupied squares too, after those who
    // stand there.
    SceneryChewing(GB, sq.X, sq.Y, DC, true, "BLAST");
    Add_Point_Animation(sq.X, sq.Y, alt, GS_AREAATTACK, "");
  }
}

void DoLineAttack(GameBoardPtr GB, VrennPtr Attacker, int X, int Y, int Z, int AtOp, int AMod,
                  const std::string& ATAt) {
  if (GB == nullptr || !VrennIsLive(Attacker)) return;
  RecordFires("DoLineAttack", Attacker);
  RaiseEvent();
  VrennPtr root = FindRoot(Attacker);
  Point o = VrennCurrentLocation(root);
  o.Z = MekAltitude(GB, Attacker);
  const int16_t w = WeaponRange(GB, Attacker);
  UpdateShadowMap(GB);

  // The whole ray and whoever stands on it, before the first hit.
  struct RaySquare {
    Point P;
    std::vector<VrennPtr> Victims;
  };
  std::vector<RaySquare> ray;
  Point last{o.X, o.Y, o.Z};
  // The ray ends by range, map edge or obstacle, not at the aimed square, so those behind it can
  // be hit as well.
  for (int i = 1; i <= w; ++i) {
    const Point p = SolveLine(o.X, o.Y, o.Z, X, Y, Z, i);
    // A line aimed at its own square goes nowhere; it does not strike the
    // same square again and again.
    if (p == last) break;
    last = p;
    if (!OnTheMap(p.X, p.Y)) break;
    RaySquare sq{p, {}};
    for (VrennPtr v : OccupantsOf(GB, p.X, p.Y)) {
      // Only those at the ray's own height on this square are struck; others there are passed over
      // or under.
      if (MekAltitude(GB, v) == p.Z) sq.Victims.push_back(v);
    }
    ray.push_back(sq);
    // Comes after the push, so whoever stands in the blocking square is still a victim.
    if (TileBlocksLOS(GB, p.X, p.Y, p.Z)) break;
  }

  const std::string image = Image(Attacker);
  for (const RaySquare& sq : ray) {
    for (VrennPtr v : sq.Victims) {
      if (StillATarget(GB, v)) AttackSingleTarget(GB, Attacker, v, AtOp, AMod, ATAt, false);
    }
    Add_Point_Animation(sq.P.X, sq.P.Y, sq.P.Z, GS_AREAATTACK, image);
  }
  // Keeps what follows, such as a weapon flying back, out of the event of the hits.
  RaiseEvent();
}

void DoSTCAttack(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Ammo, int X, int Y, int AtOp, int /*AMod*/,
                 const std::string& ATAt) {
  if (GB == nullptr || !VrennIsLive(Attacker)) return;
  RecordFires("DoSTCAttack", Attacker);
  ClearStencil();
  VrennPtr root = FindRoot(Attacker);
  Point o = VrennCurrentLocation(root);
  o.Z = MekAltitude(GB, root);
  const std::string image = Image(Attacker);
  auto shot = [&]() { Add_Shot_Precisely(GB, o.X, o.Y, o.Z, X, Y, o.Z, image); };

  // A single shot marks a blast, a line or one square, depending on the attributes; a burst goes
  // to the other branch whatever they are.
  if (AtOp <= 0) {
    if (HasAttackAttribute(ATAt, AA_BLASTATTACK)) {
      DrawBlastEffect(GB, X, Y, o.Z, BlastRadius(GB, Attacker, ATAt));
      shot();
    } else if (HasAttackAttribute(ATAt, AA_LINEATTACK)) {
      // A line of this kind reaches two thirds of the range, rounded down: range 10 gives 6
      // squares.
      const int32_t len = static_cast<int32_t>(WeaponRange(GB, Attacker)) * 2 / 3;
      Point last = o;
      for (int32_t i = 1; i <= len; ++i) {
        Point p = SolveLine(o.X, o.Y, X, Y, i);
        // The flat form of SolveLine is given no height, so the height is filled in before the
        // point is compared and used for the sight test.
        p.Z = o.Z;
        if (p == last || !OnTheMap(p.X, p.Y)) break;
        last = p;
        SetStencil(p.X, p.Y);
        Add_Point_Animation(p.X, p.Y, p.Z, GS_AREAATTACK, image);
        if (TileBlocksLOS(GB, p.X, p.Y, p.Z)) break;
      }
    } else {
      SetStencil(X, Y);
      shot();
    }
  } else {
    SetStencil(X, Y);
    shot();
    for (int k = 0; k < AtOp; ++k) {
      const int32_t a = Random(4);
      const int32_t b = Random(4);
      const int32_t c = Random(4);
      const int32_t d = Random(4);
      // Each extra shot lands up to 3 squares off on either axis. Marks that coincide count once
      // and those off the map are dropped, so there can be fewer clouds or drones than shots.
      SetStencil(X + a - b, Y + c - d);
      shot();
    }
  }

  VrennPtr proto = nullptr;
  if (HasAttackAttribute(ATAt, AA_SMOKE) || HasAttackAttribute(ATAt, AA_GAS)) {
    proto = LoadNewSTC(HasAttackAttribute(ATAt, AA_SMOKE) ? STC_SMOKE : STC_GAS);
    if (proto != nullptr) {
      // A weapon of V 4 gives a duration of 20.
      proto->Stat[STAT_CLOUDDURATION] = Sat16(static_cast<int64_t>(Attacker->V) * 5);
      Rescale(proto, Attacker->Scale);
    }
  } else if (HasAttackAttribute(ATAt, AA_DRONE)) {
    // Ammunition with a designation chooses its own drone model, which keeps its own scale;
    // otherwise the standard drone is brought to the weapon's scale.
    const std::string desig = VrennIsLive(Ammo) ? SAttValue(Ammo->SA, "DESIG") : std::string();
    if (desig.empty()) {
      proto = LoadNewSTC(STC_DRONE);
      if (proto != nullptr) Rescale(proto, Attacker->Scale);
    } else {
      proto = LoadNewSTC(desig);
    }
    if (proto != nullptr) {
      // The two ranks share out V, with the odd point going to the second: V 7 gives 3 and 4.
      SetNAtt(proto->NA, NAG_SKILL, 6, Attacker->V / 2);
      SetNAtt(proto->NA, NAG_SKILL, 10, (Attacker->V + 1) / 2);
      int32_t team = TeamOf(root);
      // A drone sent out by either of these two teams gets team -1 instead; those of other teams
      // keep their team.
      if (team == NAV_DEFPLAYERTEAM || team == NAV_LANCEMATETEAM) team = -1;
      SetNAtt(proto->NA, NAG_LOCATION, NAS_TEAM, team);
      VrennUp(proto);
    }
  }
  if (proto == nullptr) return;

  // One id past the highest on the board for each copy, counted as they
  // are added rather than by searching the whole board again each time.
  int32_t top = MaxIDTag(GB->Meks, NAG_EPISODEDATA, NAS_UID);
  for (int x = 1; x <= XMAX; ++x) {
    for (int y = 1; y <= YMAX; ++y) {
      if (!g_Stencil[x - 1][y - 1]) continue;
      VrennPtr c = CloneVrenn(proto);
      if (c == nullptr) continue;
      SetNAtt(c->NA, NAG_LOCATION, NAS_X, x);
      SetNAtt(c->NA, NAG_LOCATION, NAS_Y, y);
      SetNAtt(c->NA, NAG_LOCATION, NAS_D, Random(8));
      // Takes in any higher id the copy brings with it before the next one is given. With 41 the
      // highest so far, the copies get 42, 43 and so on; at the largest value the count stops
      // instead of overflowing.
      top = std::max(top, MaxIDTag(c, NAG_EPISODEDATA, NAS_UID));
      if (top < sat::kI32Max) ++top;
      SetNAtt(c->NA, NAG_EPISODEDATA, NAS_UID, top);
      AppendVrenn(GB->Meks, c);
    }
  }
  // Only copies went onto the board, so the pattern has to be disposed of here.
  DisposeVrenn(proto);
  RaiseEvent();
}

// Charges the attacker for the attack, then removes or moves whatever was thrown. True means that
// the attacking part itself was removed, so the caller must not use it again; every other path
// leaves it in existence.
bool PostAttackCleanup(GameBoardPtr GB, VrennPtr Attacker, int TX, int TY, int TZ) {
  if (!VrennIsLive(Attacker)) return false;
  VrennPtr m = FindRoot(Attacker);
  if (m == nullptr) return false;
  const std::string atat = WeaponAttackAttributes(Attacker);

  if (m->G == VG_MECHA && Attacker->G == VG_WEAPON && (Attacker->S == GS_EMELEE || Attacker->S == GS_BEAMGUN)) {
    int64_t heat = static_cast<int64_t>(Attacker->V) + Attacker->Stat[STAT_BURSTVALUE];
    if (HasAttackAttribute(atat, AA_HYPER)) heat *= 3;
    if (HasAreaEffect(Attacker)) heat *= 2;
    // A quarter for each scale the mecha stands above the weapon. V 4 with burst 2 gives 6; hyper
    // makes it 18, an area effect 36, and one scale step 9.
    for (int steps = m->Scale - Attacker->Scale; steps > 0 && heat != 0; --steps) heat /= 4;
    // A custom build takes off the sum of its engines' ratings, where high output already counts
    // double, so the heat is not halved as well.
    if (!SAttValue(m->SA, "CUSTOM_ENGINE").empty()) {
      heat -= EngineRating(m->SubCom);
    } else {
      VrennPtr engine = SeekVrenn(m, VG_SUPPORT, GS_ENGINE);
      const bool high = engine != nullptr && engine->Stat[STAT_ENGINESUBTYPE] == EST_HIGHOUTPUT;
      if (Cheat_MechaCustomize_FreeSupport) {
        if (engine != nullptr) {
          if (high) heat /= 2;
          heat -= engine->V;
        }
      } else {
        // Halved before the subtraction: 9 becomes 4, and a mecha of V 3 leaves 1.
        if (high) heat /= 2;
        heat -= m->V;
      }
    }
    // Such a shot adds at least 1, however strong the engine.
    heat = sat::Clamp(heat, 1, sat::kI32Max);
    AddNAtt(m->NA, NAG_CONDITION, NAS_OVERLOAD, static_cast<int32_t>(heat));
  }

  if (HasAttackAttribute(atat, AA_STRAIN)) AddStaminaDown(m, 10);
  const int16_t complexity = HasAttackAttributeNum(atat, AA_COMPLEX);
  if (complexity > 0) AddMentalDown(m, complexity);

  // Anything that is not thrown stays where it is and needs no more work.
  if (!MustBeThrown(GB, m, Attacker, TX, TY)) return false;
  if (Attacker->G == VG_AMMO) {
    AddNAtt(Attacker->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 1);
    // With 3 present, the first two throws only count up; the third brings spent to 3 and the
    // stack goes.
    if (NAttValue(Attacker->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT) < Attacker->Stat[STAT_AMMOPRESENT]) return false;
    // Read before the removal, since the part cannot be asked afterwards.
    VrennPtr parent = Attacker->Parent;
    if (parent == nullptr) return false;
    // The last of the stack is gone; the caller learns it through the result.
    if (IsInvCom(Attacker)) {
      RemoveVrenn(parent->InvCom, Attacker);
    } else {
      RemoveVrenn(parent->SubCom, Attacker);
    }
    return true;
  }
  if (HasAttackAttribute(atat, AA_RETURNING)) {
    // The way back is an event of its own, and the weapon never leaves its place.
    RaiseEvent();
    const Point p = VrennCurrentLocation(m);
    Add_Shot_Precisely(GB, TX, TY, TZ, p.X, p.Y, MekAltitude(GB, m), Image(Attacker));
    return false;
  }
  VrennPtr parent = Attacker->Parent;
  if (GB == nullptr || parent == nullptr) return false;
  // The weapon must leave its old list before it joins the board, as one Next link cannot serve
  // two lists. It is unlinked, not disposed of, and lies on the aimed square under the thrower's
  // team.
  if (IsInvCom(Attacker)) {
    DelinkVrenn(parent->InvCom, Attacker);
  } else {
    DelinkVrenn(parent->SubCom, Attacker);
  }
  SetNAtt(Attacker->NA, NAG_LOCATION, NAS_X, TX);
  SetNAtt(Attacker->NA, NAG_LOCATION, NAS_Y, TY);
  SetNAtt(Attacker->NA, NAG_LOCATION, NAS_TEAM, TeamOf(m));
  AppendVrenn(GB->Meks, Attacker);
  return false;
}

// False means that no attack was made. Consumed tells separately whether the attacking part was
// used up, and it is cleared first so that the early returns leave it false.
bool DoAttack(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, int X, int Y, int Z, int AtOp, int AMod,
              bool* Consumed) {
  if (Consumed != nullptr) *Consumed = false;
  if (GB == nullptr || !VrennIsLive(Attacker)) return false;
  ClearAttackHistory();
  const std::string atat = WeaponAttackAttributes(Attacker);
  VrennPtr ammo = nullptr;
  int16_t atop = Sat16(AtOp);
  // Can fill in the ammunition and change the option, so the code below uses ammo and atop, not
  // AtOp.
  if (!ClearAttack(GB, Attacker, ammo, atop)) {
    ATTACK_Error = true;
    return false;
  }
  Target = LiveOrNil(Target);
  int32_t dteam = 0;
  if (Target != nullptr) {
    VrennPtr troot = FindRoot(Target);
    const Point p = VrennCurrentLocation(troot);
    // A live target overrides the square passed in, and the clean-up later uses the same spot as
    // the place where a thrown weapon lands.
    X = p.X;
    Y = p.Y;
    Z = MekAltitude(GB, troot);
    // Both team numbers are noted before the attack, because the target may not outlive it.
    // Afterwards Target is only compared with null.
    dteam = TeamOf(troot);
  }
  VrennPtr root = FindRoot(Attacker);
  const int32_t ateam = TeamOf(root);

  // The first match wins, so a smoke weapon with a blast attribute goes to DoSTCAttack, which
  // looks at the shape itself.
  if (NonDamagingAttack(atat)) {
    DoSTCAttack(GB, Attacker, ammo, X, Y, atop, AMod, atat);
  } else if (HasAttackAttribute(atat, AA_SWARMATTACK)) {
    DoSwarmAttack(GB, Attacker, X, Y, atop, AMod, atat);
  } else if (HasAttackAttribute(atat, AA_BLASTATTACK)) {
    DoBlastAttack(GB, Attacker, X, Y, atop, AMod, atat);
  } else if (HasAttackAttribute(atat, AA_LINEATTACK)) {
    DoLineAttack(GB, Attacker, X, Y, Z, atop, AMod, atat);
  } else {
    DoDirectFireAttack(GB, Attacker, Target, X, Y, Z, atop, AMod, atat);
  }

  // Looked up again, as the attack may have changed what the attacker hangs on.
  root = FindRoot(Attacker);
  if (root != nullptr) {
    SetNAtt(root->NA, NAG_ACTION, NAS_CALLTIME, GB->ComTime + ReactionTime(root));
  }
  if (Target != nullptr) DeclarationOfHostilities(GB, ateam, dteam);
  // Comes last because it can remove the attacker.
  const bool spent = PostAttackCleanup(GB, Attacker, X, Y, Z);
  if (Consumed != nullptr) *Consumed = spent;
  return true;
}

void HandleEffectString(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, const std::string& FX_String,
                        const std::string& FX_Desc) {
  Target = LiveOrNil(Target);
  ClearAttackHistory();
  if (Target == nullptr) {
    // Nothing to work on: the effect is not made and says so.
    ResetAttackState();
    ATTACK_Error = true;
    return;
  }
  EffectRequest req;
  std::string rest = FX_String;
  // The four numbers must be read in this order, since each call takes its number off the front.
  // "0 10 5 12 CanDodge" gives type 0, dice 10, option 5 and skill 12, and leaves the words as
  // attack attributes.
  req.FXType = Sat16(ExtractValue(rest));
  req.FXDice = Sat16(ExtractValue(rest));
  req.FXOption = Sat16(ExtractValue(rest));
  req.FXSkill = Sat16(ExtractValue(rest));
  req.Originator = nullptr;
  req.Weapon = nullptr;
  req.Attacker = Attacker;
  req.Target = Target;
  const Point p = VrennCurrentLocation(Target);
  req.TX = p.X;
  req.TY = p.Y;
  req.FXMod = 0;
  // The defence words are looked for in the whole string, so their order does not matter, and a
  // defence that is not named stays off.
  req.AF.CantCallShot = AStringHasBString(FX_String, "CANTCALLSHOT");
  req.AF.CanDodge = AStringHasBString(FX_String, "CanDodge");
  req.AF.CanBlock = AStringHasBString(FX_String, "CanBlock");
  req.AF.CanParry = AStringHasBString(FX_String, "CanParry");
  req.AF.CanResist = AStringHasBString(FX_String, "CanResist");
  req.AF.CanIntercept = AStringHasBString(FX_String, "CanIntercept");
  req.AF.CanECM = AStringHasBString(FX_String, "CanECM");
  DeleteWhiteSpace(rest);
  req.AF.ATAt = rest;
  req.FXDesc = FX_Desc;
  InvokeEffect(GB, req);
}
