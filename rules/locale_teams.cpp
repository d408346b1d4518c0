// The game board unit: where things stand, teams and their relations,
// what a team has spotted, what stands on a square, triggers, targets and
// pilots.
#include "core/base/saturate.h"
#include "rules/locale.h"

#include <cstdint>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/locale_internal.h"
#include "rules/movement.h"

using namespace locale_detail;

// ---------------------------------------------------------------------------
// Positions.

bool Locale_CollectTriggers = true;

Point VrennCurrentLocation(VrennPtr Mek) {
  VrennPtr r = RootOf(Mek);
  if (r == nullptr) return Point{-1, -1, 0};
  int32_t x = 0, y = 0;
  PlaceOf(r, x, y);
  return Point{Sat16(x), Sat16(y), 0};
}

bool OnTheMap(VrennPtr Mek) {
  VrennPtr r = RootOf(Mek);
  if (r == nullptr) return false;
  int32_t x = 0, y = 0;
  PlaceOf(r, x, y);
  return OnTheMap(x, y);
}

namespace locale_detail {

void RememberPlace(const Vrenn* v) {
  PlaceMemo m;
  for (const NAtt* a = v->NA; a != nullptr; a = a->Next) {
    if (a->G == NAG_LOCATION) {
      if (a->S == NAS_X) m.x = a;
      else if (a->S == NAS_Y) m.y = a;
      else if (a->S == NAS_TEAM) m.team = a;
      else if (a->S == NAS_D) m.facing = a;
    } else if (a->G == NAG_ACTION) {
      if (a->S == NAS_MOVEMODE) m.moveMode = a;
      else if (a->S == NAS_MOVEACTION) m.moveAction = a;
      else if (a->S == NAS_MOVEETA) m.moveEta = a;
      else if (a->S == NAS_CALLTIME) m.callTime = a;
    } else if (a->G == NAG_VISIBILITY) {
      if (m.numMarks < 0) continue;
      if (m.numMarks < PlaceMemo::kMarks) m.marks[m.numMarks++] = a;
      else m.numMarks = -1;
    } else if (a->G == NAG_DAMAGE) {
      if (a->S == NAS_STRUCDAMAGE) m.damage = a;
    } else if (a->G == NAG_VRENNOPS) {
      if (a->S == NAS_MATERIAL) m.material = a;
    } else if (a->G == NAG_SKILL) {
      if (a->S == NAS_VITALITYSKILL) m.vitality = a;
    }
  }
  m.head = v->NA;
  m.epoch = NAttLayoutEpoch();
  if (v->Place == nullptr) v->Place = new PlaceMemo;
  *v->Place = m;
}

void CheckMarks(const Vrenn* v) {
  const PlaceMemo& m = *v->Place;
  if (m.numMarks < 0) return;
  // The remembered nodes still of the group (the others were marked
  // removed since) are the list's visibility nodes, in order.
  int k = 0;
  bool same = true;
  for (const NAtt* a = v->NA; a != nullptr && same; a = a->Next) {
    if (a->G != NAG_VISIBILITY) continue;
    while (k < m.numMarks && m.marks[k]->G != NAG_VISIBILITY) ++k;
    same = k < m.numMarks && m.marks[k] == a;
    ++k;
  }
  while (same && k < m.numMarks) same = m.marks[k++]->G != NAG_VISIBILITY;
  if (same) return;
  FatalMessage("FATAL: the remembered visibility nodes of a vrenn are not its attributes'.");
}

void CheckPlace(const Vrenn* v, int16_t g, int16_t s, int32_t value) {
  const int32_t walked = NAttValue(v->NA, g, s);
  if (walked == value) return;
  // A list was changed behind the memo's back: some routine that frees,
  // moves or reorders attribute nodes does not call NAttLayoutChanged.
  FatalMessage("FATAL: the remembered attribute " + std::to_string(g) + " " + std::to_string(s) + " of a vrenn reads " +
               std::to_string(value) + ", its attributes " + std::to_string(walked) + ".");
}

Stance StanceOf(const Vrenn* r) {
  Stance st;
  PlaceOf(r, st.x, st.y);
  st.mm = MoveModeOf(r);
  // Only a flyer's height depends on its action; the memo's action node is
  // the one most often found removed (a stop marks it), and reading it
  // would walk the list again.
  if (st.mm == MM_FLY) st.act = MoveActionOf(r);
  return st;
}

Heights HeightsOf(GameBoardPtr GB, const Stance& st) {
  Heights h;
  if (!OnTheMap(st.x, st.y)) return h;
  h.ground = h.lifted = TerrainAt(GB, st.x, st.y).Altitude;
  if (st.mm == MM_SKIM) {
    if (h.lifted < 0) h.lifted = 0;
  } else if (st.mm == MM_FLY && st.act != NAV_STOP) {
    h.lifted = 5;
  }
  return h;
}

bool HeldUp(const Stance& st, MoveRates& Rates) {
  if (st.mm == MM_SKIM) return Rates.Base(MM_SKIM) > 0;
  if (st.mm == MM_FLY && st.act != NAV_STOP) return Rates.Base(MM_FLY) > 0 && Rates.Operational();
  return false;
}

int16_t AltitudeOf(GameBoardPtr GB, const Stance& st, MoveRates& Rates) {
  const Heights h = HeightsOf(GB, st);
  if (h.ground == h.lifted) return h.ground;
  return HeldUp(st, Rates) ? h.lifted : h.ground;
}

int16_t AltitudeOf(GameBoardPtr GB, VrennPtr r, const Stance& st) {
  MoveRates rates(r);
  return AltitudeOf(GB, st, rates);
}

}  // namespace locale_detail

int16_t MekAltitude(GameBoardPtr GB, VrennPtr Mek) {
  VrennPtr r = RootOf(Mek);
  if (r == nullptr || GB == nullptr) return 0;
  return AltitudeOf(GB, r, StanceOf(r));
}

int16_t MekAltitude(GameBoardPtr GB, VrennPtr Mek, MoveRates& Rates) {
  VrennPtr r = RootOf(Mek);
  if (r == nullptr || GB == nullptr) return 0;
  if (Rates.Master() != r) return AltitudeOf(GB, r, StanceOf(r));
  return AltitudeOf(GB, StanceOf(r), Rates);
}

namespace {

int32_t ValueOf(const NAtt* n) { return n != nullptr ? n->V : 0; }

}  // namespace

// Each of these tests the memo once for all its slots.
void ActionTimesOf(const Vrenn* v, int32_t& MoveEta, int32_t& CallTime) {
  MoveEta = 0;
  CallTime = 0;
  if (v == nullptr) return;
  if (!MemoCurrent(v) || !StillHolds(v->Place->moveEta, NAG_ACTION, NAS_MOVEETA) ||
      !StillHolds(v->Place->callTime, NAG_ACTION, NAS_CALLTIME))
    RememberPlace(v);
  MoveEta = ValueOf(v->Place->moveEta);
  CallTime = ValueOf(v->Place->callTime);
#ifdef ZORVA_DEBUG
  CheckPlace(v, NAG_ACTION, NAS_MOVEETA, MoveEta);
  CheckPlace(v, NAG_ACTION, NAS_CALLTIME, CallTime);
#endif
}

void DamageAttributesOf(const Vrenn* v, int32_t& Damage, int32_t& Material, int32_t& Vitality) {
  Damage = 0;
  Material = 0;
  Vitality = 0;
  if (v == nullptr) return;
  if (!MemoCurrent(v) || !StillHolds(v->Place->damage, NAG_DAMAGE, NAS_STRUCDAMAGE) ||
      !StillHolds(v->Place->material, NAG_VRENNOPS, NAS_MATERIAL) ||
      !StillHolds(v->Place->vitality, NAG_SKILL, NAS_VITALITYSKILL))
    RememberPlace(v);
  Damage = ValueOf(v->Place->damage);
  Material = ValueOf(v->Place->material);
  Vitality = ValueOf(v->Place->vitality);
#ifdef ZORVA_DEBUG
  CheckPlace(v, NAG_DAMAGE, NAS_STRUCDAMAGE, Damage);
  CheckPlace(v, NAG_VRENNOPS, NAS_MATERIAL, Material);
  CheckPlace(v, NAG_SKILL, NAS_VITALITYSKILL, Vitality);
#endif
}

// ---------------------------------------------------------------------------
// Teams and relations.

VrennPtr LocateTeam(VrennPtr Scene, int32_t Team) {
  if (Marked(Scene)) return nullptr;
  VrennPtr found = nullptr;
  for (VrennPtr t = Scene->SubCom; t != nullptr; t = t->Next) {
    if (t->G == VG_TEAM && t->S == Team) found = t;
  }
  return found;
}

VrennPtr LocateTeam(GameBoardPtr GB, int32_t Team) {
  if (GB == nullptr) return nullptr;
  return LocateTeam(GB->Scene, Team);
}

namespace {

// The relation of T1 towards T2, read from T1's side: -1, 0 or 1.
int Relation(VrennPtr Scene, int32_t T1, int32_t T2) {
  T1 = LancemateAsPlayer(T1);
  T2 = LancemateAsPlayer(T2);
  if (T1 == T2) return 1;
  VrennPtr team = LocateTeam(Scene, T1);
  if (team == nullptr) {
    if (T1 == 0 || T2 == 0) return 0;
    int64_t a = T1 < 0 ? -static_cast<int64_t>(T1) : T1;
    int64_t b = T2 < 0 ? -static_cast<int64_t>(T2) : T2;
    return (a % 2) == (b % 2) ? 1 : -1;
  }
  int32_t r = NAttValue(team->NA, NAG_SIDEREACTION, Slot(T2));
  return r == NAV_AREENEMIES ? -1 : (r == NAV_AREALLIES ? 1 : 0);
}

}  // namespace

int TeamAttitude(GameBoardPtr GB, int32_t T1, int32_t T2) { return Relation(GB ? GB->Scene : nullptr, T1, T2); }

bool AreEnemies(VrennPtr Scene, int32_t T1, int32_t T2) { return Relation(Scene, T1, T2) < 0; }
bool AreAllies(VrennPtr Scene, int32_t T1, int32_t T2) { return Relation(Scene, T1, T2) > 0; }
bool AreEnemies(GameBoardPtr GB, int32_t T1, int32_t T2) {
  return AreEnemies(GB ? GB->Scene : nullptr, T1, T2);
}
bool AreAllies(GameBoardPtr GB, int32_t T1, int32_t T2) {
  return AreAllies(GB ? GB->Scene : nullptr, T1, T2);
}
bool AreEnemies(GameBoardPtr GB, VrennPtr M1, VrennPtr M2) {
  if (Marked(M1) || Marked(M2)) return false;
  return AreEnemies(GB, TeamOf(M1), TeamOf(M2));
}
bool AreAllies(GameBoardPtr GB, VrennPtr M1, VrennPtr M2) {
  if (Marked(M1) || Marked(M2)) return false;
  return AreAllies(GB, TeamOf(M1), TeamOf(M2));
}

int32_t VrennTeam(VrennPtr V) { return TeamOf(V); }

void ForgetTeam(VrennPtr Scene, int32_t Team) {
  if (Marked(Scene)) return;
  for (VrennPtr t = Scene->SubCom; t != nullptr; t = t->Next) {
    if (t->G == VG_TEAM) SetNAtt(t->NA, NAG_SIDEREACTION, Slot(Team), 0);
  }
}

void DeleteObsoleteTeams(GameBoardPtr GB) {
  if (GB == nullptr || Marked(GB->Scene)) return;
  VrennPtr scene = GB->Scene;
  VrennPtr t = scene->SubCom;
  while (t != nullptr) {
    VrennPtr next = t->Next;
    // A team's display name is never empty (an unnamed one shows the
    // generic name of abstract things), so "unnamed" means no name of its
    // own was given.
    const bool unnamed = SAttValue(t->SA, "NAME").empty() && SAttValue(t->SA, "NAME_ORG").empty();
    if (t->G == VG_TEAM && NumActiveMasters(GB, t->S) <= 0 && t->S != NAV_DEFPLAYERTEAM &&
        t->Stat[STAT_WANDERMON] == 0 && unnamed) {
      ForgetTeam(scene, t->S);
      RemoveVrenn(scene->SubCom, t);
    }
    t = next;
  }
}

bool IsSafeArea(GameBoardPtr GB) {
  if (GB == nullptr) return true;
  DeleteObsoleteTeams(GB);
  bool safe = true;
  if (!Marked(GB->Scene)) {
    if (AStringHasBString(SAttValue(GB->Scene->SA, "SPECIAL"), "UNSAFE")) safe = false;
    for (VrennPtr t = GB->Scene->SubCom; t != nullptr && safe; t = t->Next) {
      if (t->G == VG_TEAM && t->Stat[STAT_WANDERMON] > 0) safe = false;
    }
  }
  for (VrennPtr m = GB->Meks; m != nullptr && safe; m = m->Next) {
    if (Marked(m) || !IsMasterVrenn(m)) continue;
    if (VrennOperational(m) && OnTheMap(m) && AreEnemies(GB, TeamOf(m), NAV_DEFPLAYERTEAM)) safe = false;
  }
  return safe;
}

int32_t NewTeamID(VrennPtr Scene) {
  if (Scene == nullptr) {
    ErrorMessage("ERROR: NewTeamID(): Scene is NIL.");
    return 0;
  }
  if (Scene->G == VG_DISPOSEVRENN) ErrorMessage("ERROR: NewTeamID(): Scene is VG_DisposeVrenn.");
  int64_t m = MaxIDTag(Scene->InvCom, NAG_LOCATION, NAS_TEAM);
  for (VrennPtr t = Scene->SubCom; t != nullptr; t = t->Next) {
    if (t->G == VG_TEAM && t->S > m) m = t->S;
  }
  return sat::Sat32(m + 1);
}

void SetTeamReputation(GameBoardPtr GB, int32_t T, int R, int V) {
  if (GB == nullptr) return;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (!Marked(m) && IsMasterVrenn(m) && TeamOf(m) == T) AddReputation(m, R, V);
  }
}

void DeclarationOfHostilities(GameBoardPtr GB, int32_t ATeam, int32_t DTeam) {
  if (ATeam == 0 || DTeam == 0 || ATeam == DTeam) return;
  if (ATeam > 0 && DTeam > 0 && !AreEnemies(GB, ATeam, DTeam)) {
    SetTeamReputation(GB, ATeam, 2, -5);
    if (!AreEnemies(GB, DTeam, ATeam)) {
      SetTeamReputation(GB, ATeam, 1, -25);
      if (ATeam == NAV_DEFPLAYERTEAM && GB != nullptr) SetTrigger(GB, "PLAYERVILLAIN");
    }
  }
  if (GB == nullptr || Marked(GB->Scene)) return;
  for (VrennPtr t = GB->Scene->SubCom; t != nullptr; t = t->Next) {
    if (t->G != VG_TEAM) continue;
    if (t->S == ATeam) {
      SetNAtt(t->NA, NAG_SIDEREACTION, Slot(DTeam), NAV_AREENEMIES);
    } else if (t->S == DTeam) {
      SetNAtt(t->NA, NAG_SIDEREACTION, Slot(ATeam), NAV_AREENEMIES);
    } else if (AreAllies(GB, t->S, DTeam)) {
      SetNAtt(t->NA, NAG_SIDEREACTION, Slot(ATeam), NAV_AREENEMIES);
    }
  }
}

namespace {

// The team and the map are looked at before the predicate: telling whether
// a mecha still works reads its whole tree. Limit stops the count early.
template <class Pred>
int32_t CountBoardMasters(GameBoardPtr GB, int32_t Team, Pred pred, int32_t Limit = INT32_MAX) {
  if (GB == nullptr) return 0;
  int32_t n = 0;
  for (VrennPtr m = GB->Meks; m != nullptr && n < Limit; m = m->Next) {
    if (!Marked(m) && TeamOf(m) == Team && OnTheMap(m) && pred(m)) ++n;
  }
  return n;
}

struct SkillTally {
  int32_t best = 0;
  int32_t sum = 0;
  void Add(int16_t v) {
    if (v > best) best = v;
    if (v > 4) sum += v / 5;
  }
  int16_t Result() const { return Sat16(static_cast<int64_t>(best) + sum - best / 5); }
};

}  // namespace

int32_t NumActiveMasters(GameBoardPtr GB, int32_t Team, int32_t Limit) {
  return CountBoardMasters(GB, Team, [](VrennPtr m) { return VrennActive(m); }, Limit);
}

namespace {

// Where the last search of a board found a team's active master: the
// scene loop asks after every action whether each side still has one, and
// the board's list fills with wrecks in front of it, each tested in full.
// It is only where to look first: it is used only while it is still on the
// board's list (found there by its address alone, never read otherwise)
// and is tested in full, so a stale one costs a walk of the list's links.
struct ActiveSeen {
  const GameBoard* gb = nullptr;
  int32_t team = 0;
  const Vrenn* master = nullptr;
};
ActiveSeen g_activeSeen[4];
int g_activeSeenNext = 0;

bool ActiveOf(VrennPtr m, int32_t Team) { return !Marked(m) && TeamOf(m) == Team && OnTheMap(m) && VrennActive(m); }

}  // namespace

bool HasActiveMaster(GameBoardPtr GB, int32_t Team) {
  if (GB == nullptr) return false;
  ActiveSeen* seen = nullptr;
  for (ActiveSeen& s : g_activeSeen) {
    if (s.gb == GB && s.team == Team) seen = &s;
  }
  if (seen == nullptr) {
    seen = &g_activeSeen[g_activeSeenNext];
    g_activeSeenNext = (g_activeSeenNext + 1) % 4;
    *seen = ActiveSeen{GB, Team, nullptr};
  }
  if (seen->master != nullptr) {
    for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
      if (m != seen->master) continue;
      if (ActiveOf(m, Team)) return true;
      break;
    }
  }
  seen->master = nullptr;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (ActiveOf(m, Team)) {
      seen->master = m;
      return true;
    }
  }
  return false;
}

int32_t NumOperationalMasters(GameBoardPtr GB, int32_t Team) {
  return CountBoardMasters(GB, Team, [](VrennPtr m) { return IsMasterVrenn(m) && VrennOperational(m); });
}

int16_t TeamSkill(VrennPtr LList, int Skill) {
  SkillTally t;
  for (VrennPtr m = LList; m != nullptr; m = m->Next) {
    if (!Marked(m) && IsMasterVrenn(m)) t.Add(SkillValue(m, Skill));
  }
  return t.Result();
}

int16_t TeamSkill(GameBoardPtr GB, int32_t Team, int Skill) {
  if (GB == nullptr) return 0;
  SkillTally t;
  Team = LancemateAsPlayer(Team);
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (!Marked(m) && IsMasterVrenn(m) && LancemateAsPlayer(TeamOf(m)) == Team) t.Add(SkillValue(m, Skill));
  }
  return t.Result();
}

namespace {

bool MemberHasSkill(VrennPtr m, int Skill) {
  if (Marked(m) || !IsMasterVrenn(m) || !VrennActive(m)) return false;
  VrennPtr pilot = LocatePilot(m);
  return pilot != nullptr && NAttValue(pilot->NA, NAG_SKILL, Sat16(Skill)) > 0;
}

}  // namespace

bool TeamHasSkill(VrennPtr LList, int Skill) {
  for (VrennPtr m = LList; m != nullptr; m = m->Next) {
    if (MemberHasSkill(m, Skill)) return true;
  }
  return false;
}

bool TeamHasSkill(GameBoardPtr GB, int32_t Team, int Skill) {
  if (GB == nullptr) return false;
  Team = LancemateAsPlayer(Team);
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (!Marked(m) && LancemateAsPlayer(TeamOf(m)) == Team && MemberHasSkill(m, Skill)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Visibility.

bool TeamCanSeeTarget(GameBoardPtr GB, int32_t Team, VrennPtr Target) {
  if (Marked(Target)) return false;
  // A side is its own ally without a look at the scene's team records,
  // which the relations walk: its own members and its own marks are asked
  // first, as the relations would answer them.
  const int32_t side = LancemateAsPlayer(Team);
  const int32_t targetTeam = TeamOf(Target);
  if (LancemateAsPlayer(targetTeam) == side) return true;
  const bool master = IsMasterVrenn(Target);
  if (master && AnySpottedMark(Target, [&](int16_t spotter) { return LancemateAsPlayer(spotter) == side; }))
    return true;
  if (AreAllies(GB, Team, targetTeam)) return true;
  if (master) {
    return AnySpottedMark(Target, [&](int16_t spotter) { return AreAllies(GB, spotter, Team); });
  }
  if (GB == nullptr) return false;
  Point p = VrennCurrentLocation(Target);
  if (!OnTheMap(p.X, p.Y)) return false;
  return GB->Map(p.X, p.Y).Visible;
}

bool MekCanSeeTarget(GameBoardPtr GB, VrennPtr Mek, VrennPtr Target) {
  if (Marked(Mek) || Marked(Target)) return false;
  return TeamCanSeeTarget(GB, TeamOf(Mek), Target);
}

bool MekVisible(GameBoardPtr GB, VrennPtr Mek) {
  if (Marked(Mek)) return false;
  if (Mek->G == VG_METATERRAIN && OnTheMap(Mek)) {
    if (GB == nullptr) return false;
    Point p = VrennCurrentLocation(Mek);
    return GB->Map(p.X, p.Y).Visible && Mek->Stat[STAT_METAVISIBILITY] == 0;
  }
  return TeamCanSeeTarget(GB, NAV_DEFPLAYERTEAM, Mek);
}

// ---------------------------------------------------------------------------
// Spot queries.

bool IsBlocker(VrennPtr Mek) {
  if (Marked(Mek)) return false;
  if (IsMasterVrenn(Mek)) return true;
  return Mek->G == VG_METATERRAIN && Mek->Stat[STAT_PASS] < -99 && NotDestroyed(Mek);
}

namespace {

// VrennMatchesLPattern; when it had to work out the vrenn's altitude for
// the pattern's height, *alt receives it and *known is set (FindBestMatch
// ranks by it and need not work it out again).
// The tests of a pattern that do not depend on height: the kind and the
// square.
bool MatchesSpot(VrennPtr Mek, const LPattern& Match) {
  if (Marked(Mek)) return false;
  // Whether it is a master is its kind alone: asked before the position,
  // which walks the attributes, so a search for items at a spot does not
  // read the position of every mecha on the board.
  if (Match.Only_Masters == LP_MUSTBEMASTER && !IsMasterVrenn(Mek)) return false;
  if (Match.Only_Masters == LP_MUSTNOTBEMASTER && IsMasterVrenn(Mek)) return false;
  if (Match.Only_Masters == LP_MUSTBEBLOCKER && !IsMasterVrenn(Mek) &&
      !(Mek->G == VG_METATERRAIN && Mek->Stat[STAT_PASS] < -99))
    return false;
  // VrennCurrentLocation, a slot at a time: X alone turns most things
  // away, and Y need not be read for them.
  const Vrenn* r = RootOf(Mek);
  if ((r != nullptr ? PosX(r) : int16_t{-1}) != Match.X) return false;
  return (r != nullptr ? PosY(r) : int16_t{-1}) == Match.Y;
}

bool MatchesPattern(GameBoardPtr GB, VrennPtr Mek, const LPattern& Match, int16_t* alt, bool* known) {
  if (!MatchesSpot(Mek, Match)) return false;
  if (Match.Z >= -5 && Match.Z <= 5) {
    if (Mek->G == VG_METATERRAIN) {
      if (Mek->Stat[STAT_ALTITUDE] < Match.Z) return false;
    } else {
      const int16_t z = MekAltitude(GB, Mek);
      if (z != Match.Z) return false;
      if (alt != nullptr) {
        *alt = z;
        *known = true;
      }
    }
  }
  switch (Match.Only_Masters) {
    case LP_MUSTBEBLOCKER:
      if (!IsBlocker(Mek)) return false;
      break;
    case LP_MUSTBEUSABLE:
      if (Mek->G != VG_METATERRAIN && SAttValue(Mek->SA, Match.Trigger).empty()) return false;
      break;
    default:
      break;
  }
  if (Match.Only_Visibles && !MekVisible(GB, Mek)) return false;
  return true;
}

}  // namespace

bool VrennMatchesLPattern(GameBoardPtr GB, VrennPtr Mek, const LPattern& Match) {
  return MatchesPattern(GB, Mek, Match, nullptr, nullptr);
}

int16_t NumMatchesPresent(GameBoardPtr GB, const LPattern& Match) {
  if (GB == nullptr) return 0;
  int32_t n = 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (!Marked(m) && VrennMatchesLPattern(GB, m, Match)) ++n;
  }
  return Sat16(n);
}

VrennPtr FindMatchNumber(GameBoardPtr GB, const LPattern& Match, int N) {
  if (GB == nullptr) return nullptr;
  if (N < 1) N = 1;
  VrennPtr last = nullptr;
  int found = 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (Marked(m) || !VrennMatchesLPattern(GB, m, Match)) continue;
    last = m;
    if (++found == N) return m;
  }
  return last;
}

namespace {

// The best of the matches offered: the highest, then a working one before
// one that does not work, then the larger; the first of equals. Heights
// are compared only when a second match comes: mostly one thing stands on
// a square, and a flyer's height reads its speed in the air.
struct BestMatchPick {
  GameBoardPtr GB;
  const LPattern& Match;
  VrennPtr best = nullptr;
  int16_t bestAlt = 0;
  bool bestAltKnown = false;

  void Consider(VrennPtr m) {
    int16_t alt = 0;
    bool known = false;
    if (Marked(m) || !MatchesPattern(GB, m, Match, &alt, &known)) return;
    if (best == nullptr) {
      best = m;
      bestAlt = alt;
      bestAltKnown = known;
      return;
    }
    if (!known) alt = MekAltitude(GB, m);
    if (!bestAltKnown) {
      bestAlt = MekAltitude(GB, best);
      bestAltKnown = true;
    }
    bool better = false;
    if (alt > bestAlt) {
      better = true;
    } else if (alt == bestAlt) {
      bool mOk = VrennOperational(m);
      bool bOk = VrennOperational(best);
      if (mOk && !bOk) better = true;
      else if (mOk && bOk && m->Scale > best->Scale) better = true;
    }
    if (better) {
      best = m;
      bestAlt = alt;
    }
  }
};

// Calls f for each thing of the board that may stand on the pattern's
// square, in list order, until f says true; during a sight sweep only what
// stands there is offered.
template <class F>
void ForThingsMaybeAt(GameBoardPtr GB, const LPattern& Match, F&& f) {
  const VrennPtr* first = nullptr;
  const VrennPtr* last = nullptr;
  if (SweptThingsAt(GB, Match.X, Match.Y, first, last)) {
    for (const VrennPtr* p = first; p != last; ++p)
      if (f(*p)) return;
  } else {
    for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next)
      if (f(m)) return;
  }
}

}  // namespace

VrennPtr FindBestMatch(GameBoardPtr GB, const LPattern& Match) {
  if (GB == nullptr) return nullptr;
  BestMatchPick pick{GB, Match};
  ForThingsMaybeAt(GB, Match, [&](VrennPtr m) {
    pick.Consider(m);
    return false;
  });
  return pick.best;
}

VrennPtr FindBestMatchAmong(GameBoardPtr GB, const LPattern& Match, const VrennPtr* First, const VrennPtr* Last) {
  if (GB == nullptr) return nullptr;
  BestMatchPick pick{GB, Match};
  for (const VrennPtr* p = First; p != Last; ++p) pick.Consider(*p);
  return pick.best;
}

namespace {

LPattern Spot(int X, int Y) {
  LPattern p;
  p.X = Sat16(X);
  p.Y = Sat16(Y);
  p.Z = -10;
  return p;
}

}  // namespace

int16_t NumVrennsXY(GameBoardPtr GB, int X, int Y) { return NumMatchesPresent(GB, Spot(X, Y)); }
VrennPtr FindVrennXY(GameBoardPtr GB, int X, int Y, int N) { return FindMatchNumber(GB, Spot(X, Y), N); }

int16_t NumVisibleVrenns(GameBoardPtr GB, int X, int Y) {
  LPattern p = Spot(X, Y);
  p.Only_Visibles = true;
  return NumMatchesPresent(GB, p);
}

VrennPtr FindVisibleVrenn(GameBoardPtr GB, int X, int Y, int N) {
  LPattern p = Spot(X, Y);
  p.Only_Visibles = true;
  return FindMatchNumber(GB, p, N);
}

VrennPtr FindBlockerXYZ(GameBoardPtr GB, int X, int Y, int Z) {
  LPattern p = Spot(X, Y);
  p.Z = Sat16(Z);
  p.Only_Masters = LP_MUSTBEBLOCKER;
  return FindBestMatch(GB, p);
}

bool locale_detail::AnyBlockerAt(GameBoardPtr GB, int X, int Y) {
  if (GB == nullptr) return false;
  LPattern p = Spot(X, Y);
  p.Only_Masters = LP_MUSTBEBLOCKER;
  bool any = false;
  ForThingsMaybeAt(GB, p, [&](VrennPtr m) { return any = MatchesSpot(m, p); });
  return any;
}

namespace {

LPattern VisibleItems(int X, int Y) {
  LPattern p = Spot(X, Y);
  p.Only_Visibles = true;
  p.Only_Masters = LP_MUSTNOTBEMASTER;
  return p;
}

LPattern VisibleBlockers(int X, int Y) {
  LPattern p = Spot(X, Y);
  p.Only_Visibles = true;
  p.Only_Masters = LP_MUSTBEBLOCKER;
  return p;
}

LPattern VisibleUsable(int X, int Y, const std::string& Trigger) {
  LPattern p = Spot(X, Y);
  p.Only_Visibles = true;
  p.Only_Masters = LP_MUSTBEUSABLE;
  p.Trigger = Trigger;
  return p;
}

}  // namespace

int16_t NumVisibleItemsAtSpot(GameBoardPtr GB, int X, int Y) { return NumMatchesPresent(GB, VisibleItems(X, Y)); }
VrennPtr GetVisibleItemAtSpot(GameBoardPtr GB, int X, int Y, int N) {
  return FindMatchNumber(GB, VisibleItems(X, Y), N);
}
VrennPtr FindVisibleItemAtSpot(GameBoardPtr GB, int X, int Y) { return FindBestMatch(GB, VisibleItems(X, Y)); }
int16_t NumVisibleUsableVrennsXY(GameBoardPtr GB, int X, int Y, const std::string& Trigger) {
  return NumMatchesPresent(GB, VisibleUsable(X, Y, Trigger));
}
VrennPtr FindVisibleUsableVrennXY(GameBoardPtr GB, int X, int Y, int N, const std::string& Trigger) {
  return FindMatchNumber(GB, VisibleUsable(X, Y, Trigger), N);
}

VrennPtr FindVisibleBlockerAtSpot(GameBoardPtr GB, int X, int Y) { return FindBestMatch(GB, VisibleBlockers(X, Y)); }

VrennPtr FindVisibleBlockerAmong(GameBoardPtr GB, int X, int Y, const VrennPtr* First, const VrennPtr* Last) {
  return FindBestMatchAmong(GB, VisibleBlockers(X, Y), First, Last);
}
VrennPtr FindVisibleItemAmong(GameBoardPtr GB, int X, int Y, const VrennPtr* First, const VrennPtr* Last) {
  return FindBestMatchAmong(GB, VisibleItems(X, Y), First, Last);
}

// ---------------------------------------------------------------------------
// Triggers, targets and pilots.

void SetTrigger(GameBoardPtr GB, const std::string& Msg) {
  if (GB == nullptr || !Locale_CollectTriggers) return;
  StoreSAtt(GB->Trig, Msg);
  if (Build_Debug && Debug_TraceMacro) ErrorMessage_Fork("TRACE: SetTrigger() \"" + Msg + "\"");
}

namespace {

// Whether T lies in the wedge of `halfOctants` octants on each side of the
// direction Mek faces. The facing D points along the edge between octant
// D - 1 and octant D, so one octant each side is the 90-degree arc ahead
// and two each side the 180-degree arc.
bool InFacingArc(VrennPtr Mek, VrennPtr T, int halfOctants) {
  int d = static_cast<int>(((NAttOf(Mek, NAG_LOCATION, NAS_D) % 8) + 8) % 8);
  for (int k = -halfOctants; k < halfOctants; ++k) {
    if (CheckArc(Mek, T, (d + k + 8) % 8)) return true;
  }
  return false;
}

}  // namespace

VrennPtr SeekTarget(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || Marked(Mek)) return nullptr;
  int32_t bestScore = 9999;
  VrennPtr result = nullptr;
  for (VrennPtr t = GB->Meks; t != nullptr; t = t->Next) {
    if (Marked(t)) continue;
    if (!AreEnemies(GB, Mek, t) || !MekCanSeeTarget(GB, Mek, t) || !VrennOperational(t)) continue;
    int32_t score = Range(GB, Mek, t);
    score += CalcObscurement(Mek, t, GB);
    // Something behind the master costs it a turn before it can be
    // engaged: outside the half circle ahead scores 15 more, outside the
    // quarter ahead 5 more.
    if (!InFacingArc(Mek, t, 2)) {
      score += 15;
    } else if (!InFacingArc(Mek, t, 1)) {
      score += 5;
    }
    if (result == nullptr || score < bestScore) {
      result = t;
      bestScore = score;
    }
  }
  return result;
}

bool BoardMecha(VrennPtr Mek, VrennPtr Pilot) {
  if (Marked(Mek) || Marked(Pilot)) return false;
  VrennPtr c = SeekVrenn(Mek, VG_COCKPIT, 0);
  if (c == nullptr || !IsLegalSubCom(c, Pilot)) return false;
  InsertSubCom(c, Pilot);
  return true;
}

VrennPtr ExtractPilot(VrennPtr Mek) {
  if (Marked(Mek) || Mek->G == VG_CHARACTER) return nullptr;
  VrennPtr pilot = SeekVrennByG(Mek->SubCom, VG_CHARACTER);
  if (pilot == nullptr) return nullptr;
  VrennPtr parent = pilot->Parent;
  if (parent != nullptr) {
    if (IsFoundAlongTrack(parent->SubCom, pilot)) {
      DelinkVrenn(parent->SubCom, pilot);
    } else if (IsFoundAlongTrack(parent->InvCom, pilot)) {
      DelinkVrenn(parent->InvCom, pilot);
    }
  }
  return pilot;
}

VrennPtr FindPilotsMecha(VrennPtr LList, VrennPtr PC) {
  if (Marked(PC)) return nullptr;
  std::string name = PilotName(PC);
  if (name.empty()) return nullptr;
  for (VrennPtr m = LList; m != nullptr; m = m->Next) {
    if (m->G == VG_MECHA && SAttValue(m->SA, "pilot") == name) return m;
  }
  return nullptr;
}

void AssociatePilotMek(VrennPtr LList, VrennPtr Pilot, VrennPtr Mek) {
  if (Marked(LList) || Marked(Pilot) || Marked(Mek)) return;
  // Each pass clears one mecha's claim; the list bounds the passes.
  for (int guard = 0; guard < 100000; ++guard) {
    VrennPtr m = FindPilotsMecha(LList, Pilot);
    if (m == nullptr) break;
    SetSAtt(m->SA, "pilot <>");
  }
  SetSAtt(Mek->SA, "pilot <" + PilotName(Pilot) + ">");
}
