// The game board unit: boards, campaigns and frozen maps; the terrain
// table; positions, teams and spot queries; sight, cover, ranges and move
// costs; map records; deployment.
#include "rules/locale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/kindmath.h"
#include "core/model/qmprop.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/movement.h"
#include "rules/ability.h"
#include "rules/damage.h"

// ---------------------------------------------------------------------------
// Small helpers shared by the sections below.

namespace locale_detail {

bool Marked(const Vrenn* v) { return v == nullptr || v->G < -32766; }

VrennPtr RootOf(VrennPtr v) {
  if (Marked(v)) return nullptr;
  while (v->Parent != nullptr) v = v->Parent;
  return Marked(v) ? nullptr : v;
}

using kinds::NAttOf;
using kinds::Sat16;

}  // namespace locale_detail

using namespace locale_detail;

// ---------------------------------------------------------------------------
// The shadow map: what meta-terrain adds to each cell of the board, so that
// a line of sight reads an array instead of searching the mek list at every
// step. It describes one board at one second of its clock.

namespace {

constexpr int kShadowLevels = HISHADOW - LOWSHADOW + 1;
int16_t Shadow_Map[XMAX][YMAX][kShadowLevels];
int32_t Shadow_Map_Update = -1;
const GameBoard* Shadow_Map_Board = nullptr;

inline int16_t& ShadowCell(int x, int y, int z) {
  return Shadow_Map[x - 1][y - 1][z - LOWSHADOW];
}

bool ShadowInRange(int x, int y, int z) { return OnTheMap(x, y) && z >= LOWSHADOW && z <= HISHADOW; }

// Rebuilds the map when it does not describe this board at this second.
void ShadowMapDue(GameBoardPtr GB) {
  if (GB == nullptr) return;
  if (Shadow_Map_Board != GB || Shadow_Map_Update != GB->ComTime) UpdateShadowMap(GB);
}

// A board that is freed may have its address reused by the next one.
void ForgetShadowMapOf(const GameBoard* gb) {
  if (Shadow_Map_Board == gb) InvalidateShadowMap();
}

}  // namespace

void InvalidateShadowMap() {
  Shadow_Map_Board = nullptr;
  Shadow_Map_Update = -1;
}

int16_t ShadowMapCell(int X, int Y, int Z) { return ShadowInRange(X, Y, Z) ? ShadowCell(X, Y, Z) : 0; }

// ---------------------------------------------------------------------------
// Boards, campaigns and frozen maps.

namespace {

// The all-ones pointer written into freed records so that a stale pointer
// shows itself at once.
template <class T>
T* Poison() {
  return reinterpret_cast<T*>(~static_cast<uintptr_t>(0));
}

}  // namespace

GameBoardPtr NewMap() {
  GameBoardPtr gb = new (std::nothrow) GameBoard();
  if (gb == nullptr) return nullptr;
  if (Build_Debug) Trace_MemoryLeak("NewMap() New", gb);
  return gb;
}

void DisposeMap(GameBoardPtr& GB) {
  if (GB == nullptr) return;
  GameBoardPtr gb = GB;
  GB = nullptr;
  DisposeVrenn(gb->Meks);
  DisposeVrenn(gb->Scene);
  DisposeSAtt(gb->Trig);
  ForgetShadowMapOf(gb);
  CheckAndNil_Pointer("DisposeMap() Dispose", gb, false);
  if (Build_Debug) Trace_MemoryLeak("DisposeMap() Dispose", gb);
  gb->ComTime = -32767;
  gb->Scale = -32767;
  gb->ReturnCode = -32767;
  gb->Scene = Poison<Vrenn>();
  gb->Trig = Poison<SAtt>();
  gb->Meks = Poison<Vrenn>();
  delete gb;
}

CampaignPtr NewCampaign() {
  CampaignPtr c = new (std::nothrow) Campaign();
  if (c != nullptr && Build_Debug) Trace_MemoryLeak("NewCampaign() New", c);
  return c;
}

void DisposeCampaign(CampaignPtr& Camp) {
  if (Camp == nullptr) return;
  CampaignPtr c = Camp;
  Camp = nullptr;
  DisposeVrenn(c->Source);
  DisposeMap(c->GB);
  DisposeFrozenLocation(c->Maps);
  CheckAndNil_Pointer("DisposeCampaign() Dispose", c, true);
  if (Build_Debug) Trace_MemoryLeak("DisposeCampaign() Dispose", c);
  c->ComTime = -32767;
  c->GB = Poison<GameBoard>();
  c->Maps = Poison<FrozenLocation>();
  c->Source = Poison<Vrenn>();
  delete c;
}

FrozenLocationPtr CreateFrozenLocation(FrozenLocationPtr& List) {
  FrozenLocationPtr f = new FrozenLocation();
  if (Build_Debug) Trace_MemoryLeak("CreateFrozenLocation() New", f);
  f->Next = List;
  List = f;
  return f;
}

namespace {

void FreeFrozenNode(FrozenLocationPtr f, const char* label) {
  if (Build_Debug) {
    Trace_MemoryLeak(label, f);
    CheckAndNil_Pointer(label, f, true);
  }
  if (!f->Name.empty()) f->Name[0] = '@';
  f->Next = Poison<FrozenLocation>();
  delete f;
}

}  // namespace

void DisposeFrozenLocation(FrozenLocationPtr& List) {
  FrozenLocationPtr f = List;
  List = nullptr;
  while (f != nullptr) {
    FrozenLocationPtr next = f->Next;
    FreeFrozenNode(f, "DisposeFrozenLocation() Dispose");
    f = next;
  }
}

void RemoveFrozenLocation(FrozenLocationPtr& List, FrozenLocationPtr LL) {
  FrozenLocationPtr prev = nullptr;
  FrozenLocationPtr f = List;
  while (f != nullptr && f != LL) {
    prev = f;
    f = f->Next;
  }
  if (f == nullptr || LL == nullptr) {
    ErrorMessage_Fork("ERROR- RemoveFrozenLocation asked to remove a link that doesnt exist.");
    return;
  }
  if (prev == nullptr) {
    List = f->Next;
  } else {
    prev->Next = f->Next;
  }
  FreeFrozenNode(f, "RemoveFrozenLocation() Dispose");
}

FrozenLocationPtr FindFrozenLocation(const std::string& Name, FrozenLocationPtr List) {
  const std::string key = UpCase(Name);
  for (FrozenLocationPtr f = List; f != nullptr; f = f->Next) {
    if (UpCase(f->Name) == key) return f;
  }
  return nullptr;
}

void FreezeLocation(const std::string& Name, GameBoardPtr GB, FrozenLocationPtr& List) {
  if (GB == nullptr) return;
  FrozenLocationPtr old = FindFrozenLocation(Name, List);
  if (old != nullptr) RemoveFrozenLocation(List, old);
  FrozenLocationPtr f = CreateFrozenLocation(List);
  f->Name = Name.substr(0, 255);
  f->Map = GB->Map;
}

GameBoardPtr UnfreezeLocation(const std::string& Name, FrozenLocationPtr& List) {
  FrozenLocationPtr f = FindFrozenLocation(Name, List);
  if (f == nullptr) return nullptr;
  GameBoardPtr gb = NewMap();
  if (gb == nullptr) return nullptr;
  gb->Map = f->Map;
  RemoveFrozenLocation(List, f);
  return gb;
}

int16_t FindVrennScene(VrennPtr Part, GameBoardPtr GB) {
  if (Marked(Part)) return 0;
  VrennPtr v = Part;
  while (v->G != VG_SCENE && v->Parent != nullptr) v = v->Parent;
  if (v->G == VG_SCENE) return v->S;
  if (GB == nullptr || GB->Scene == nullptr) return 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (m == v) return GB->Scene->S;
  }
  return 0;
}

VrennPtr FindActualScene(GameBoardPtr GB, int32_t SID) {
  if (GB == nullptr || GB->Scene == nullptr) return nullptr;
  VrennPtr root = FindRoot(GB->Scene);
  if (root == nullptr) return nullptr;
  VrennPtr found = nullptr;
  for (VrennPtr s = root->SubCom; s != nullptr; s = s->Next) {
    if (s->G == VG_SCENE && s->S == SID) found = s;
  }
  return found;
}

// ---------------------------------------------------------------------------
// The terrain table.

namespace {
constexpr bool Y = true;
constexpr bool N = false;
}  // namespace

const TerrDesc TerrTable[NUMTERR] = {
    {"Open Ground", 0, {Y, Y, Y, Y}, 0, 0, 20, 11, Y},
    {"Light Forest", 50, {Y, N, Y, Y}, 2, 0, 5, 11, Y},
    {"Heavy Forest", 100, {Y, N, Y, Y}, 3, 0, 10, 2, Y},
    {"Water", 300, {Y, N, Y, Y}, 2, -1, 0, 0, N},
    {"Rubble", 25, {Y, Y, Y, Y}, 0, 0, 0, 0, N},
    {"Pavement", -5, {Y, Y, Y, Y}, 0, 0, 10, 11, N},
    {"Swamp", 50, {Y, Y, Y, Y}, 0, 0, 0, 0, N},
    {"Hill", 0, {Y, Y, Y, Y}, 0, 1, 32, 11, N},
    {"Hill", 0, {Y, Y, Y, Y}, 0, 2, 35, 9, N},
    {"Hill", 0, {Y, Y, Y, Y}, 0, 3, 39, 10, N},
    {"Rough Ground", 50, {Y, Y, Y, Y}, 0, 0, 19, 5, N},
    {"Low Wall", -100, {Y, Y, Y, Y}, 1, 1, 18, 40, Y},
    {"Residential Wall", -100, {Y, Y, Y, Y}, 1, 6, 26, 40, Y},
    {"Stone Floor", 0, {Y, Y, Y, Y}, 0, 0, 20, 11, N},
    {"Stone Wall", -100, {Y, Y, Y, Y}, 1, 6, 26, 31, N},
    {"Floor", 0, {Y, Y, Y, Y}, 0, 0, 20, 11, Y},
    {"Dirt", 0, {Y, Y, Y, Y}, 0, 0, 20, 11, N},
    {"Hospital Wall", -100, {Y, Y, Y, Y}, 1, 6, 26, 40, N},
    {"Threshold", 0, {Y, Y, Y, Y}, 0, 0, 15, 5, Y},
    {"Blue Carpet", -3, {Y, Y, Y, Y}, 0, 0, 7, 1, Y},
    {"Deep Water", 300, {Y, N, Y, Y}, 2, -2, 0, 0, N},
    {"Very Deep Water", 300, {Y, N, Y, Y}, 2, -3, 0, 0, N},
    {"Wall", -100, {Y, Y, Y, Y}, 1, 6, 30, 40, Y},
    {"Gold Wall", -100, {Y, Y, Y, Y}, 1, 6, 24, 40, N},
    {"Red Carpet", -3, {Y, Y, Y, Y}, 0, 0, 7, 1, Y},
    {"Wooden Floor", -5, {Y, Y, Y, Y}, 0, 0, 7, 11, Y},
    {"Wooden Wall", -100, {Y, Y, Y, Y}, 1, 6, 20, 11, Y},
    {"Tile Floor", -5, {Y, Y, Y, Y}, 0, 0, 9, 11, N},
    {"Steel Wall", -100, {Y, Y, Y, Y}, 1, 6, 50, 40, N},
    {"Marble Floor", -5, {Y, Y, Y, Y}, 0, 0, 9, 11, N},
    {"Earth Wall", -100, {Y, Y, Y, Y}, 1, 6, 20, 17, N},
    {"Commercial Wall", -100, {Y, Y, Y, Y}, 1, 6, 20, 40, Y},
    {"Fortress Wall", -100, {Y, Y, Y, Y}, 1, 6, 42, 40, N},
    {"Stainless Steel Wall", -100, {Y, Y, Y, Y}, 1, 6, 50, 40, N},
    {"Industrial Wall", -100, {Y, Y, Y, Y}, 1, 6, 50, 40, N},
    {"Neon Wall", -100, {Y, Y, Y, Y}, 1, 6, 20, 40, Y},
    {"Restaurant Wall", -100, {Y, Y, Y, Y}, 1, 6, 20, 40, Y},
    {"Garage Wall", -100, {Y, Y, Y, Y}, 1, 6, 20, 40, N},
    {"Sand", 0, {Y, Y, Y, Y}, 0, 0, 20, 11, N},
    {"Wreckage", 100, {Y, N, Y, Y}, 3, 0, 14, 5, Y},
    {"Organic Floor", 0, {Y, Y, Y, Y}, 0, 0, 0, 0, N},
    {"Organic Wall", -100, {Y, Y, Y, Y}, 1, 6, 30, 41, N},
};

const char* const AI_Type_Label[NUMAITYPES + 1] = {"SD", "GO", "EDGE", "PASS", "RUN", "FOL"};

const DirStep AngDir[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
const DirStep DirKeyAngDir[9] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1}, {-1, 0},
                                 {-1, -1}, {0, -1}, {1, -1}, {0, 0}};

// ---------------------------------------------------------------------------
// Map records.

void NextPoint(Point& P) {
  P.X = static_cast<int16_t>(P.X + 1);
  if (P.X > XMAX) {
    P.X = 1;
    P.Y = static_cast<int16_t>(P.Y + 1);
  }
}

namespace {

bool PutLine(std::FILE* f, const std::string& s) {
  return std::fputs(s.c_str(), f) >= 0 && std::fputc('\n', f) != EOF;
}

bool PutNumber(std::FILE* f, long n) { return PutLine(f, std::to_string(n)); }

// One line without its end-of-line bytes; false at end of file. A line
// longer than any record line is kept only in part: it cannot be a number
// and is refused by the caller.
bool GetLine(std::FILE* f, std::string& line) {
  line.clear();
  int c;
  bool any = false;
  bool overlong = false;
  while ((c = std::fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line.size() < 64) {
      line.push_back(static_cast<char>(c));
    } else {
      overlong = true;
    }
  }
  if (!any) return false;
  if (overlong) line = "(an overlong line)";
  while (!line.empty() && (line.back() == '\r')) line.pop_back();
  return true;
}

// A plain decimal number, perhaps with a sign and surrounding blanks;
// nothing else on the line.
bool ParseCount(const std::string& line, long& out) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::size_t j = line.size();
  while (j > i && (line[j - 1] == ' ' || line[j - 1] == '\t')) --j;
  if (i == j) return false;
  bool neg = false;
  if (line[i] == '-' || line[i] == '+') {
    neg = line[i] == '-';
    ++i;
  }
  if (i == j || j - i > 9) return false;
  long v = 0;
  for (std::size_t k = i; k < j; ++k) {
    unsigned char c = static_cast<unsigned char>(line[k]);
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = neg ? -v : v;
  return true;
}

}  // namespace

bool WriteMap(const Location& Map, std::FILE* F) {
  if (F == nullptr) return false;
  bool ok = PutLine(F, MAP_RECORD_HEADER) && PutNumber(F, XMAX) && PutNumber(F, YMAX);
  Point p{1, 1, 0};
  int16_t t = Map(1, 1).Terr;
  long count = 0;
  while (p.Y <= YMAX) {
    int16_t here = Map(p.X, p.Y).Terr;
    if (here == t) {
      ++count;
    } else {
      ok = ok && PutNumber(F, count) && PutNumber(F, t);
      t = here;
      count = 1;
    }
    NextPoint(p);
  }
  ok = ok && PutNumber(F, count) && PutNumber(F, t) && PutLine(F, "***");
  p = Point{1, 1, 0};
  bool v = false;
  count = 0;
  while (p.Y <= YMAX) {
    if (Map(p.X, p.Y).Visible == v) {
      ++count;
    } else {
      ok = ok && PutNumber(F, count);
      v = !v;
      count = 1;
    }
    NextPoint(p);
  }
  ok = ok && PutNumber(F, count);
  return ok;
}

bool ReadMap(std::FILE* F, Location& Map, std::string* Error) {
  Map = Location{};
  std::string err;
  auto fail = [&](const std::string& why) {
    err = "ERROR: ReadMap: " + why;
    ErrorMessage_Fork(err);
    if (Error) *Error = err;
    return false;
  };
  if (F == nullptr) return fail("no file");
  std::string line;
  for (int i = 0; i < 3; ++i) {
    if (!GetLine(F, line)) return fail("the record ends before its terrain");
  }
  const long total = static_cast<long>(XMAX) * YMAX;
  long done = 0;
  while (done < total) {
    long count = 0;
    long terr = 0;
    if (!GetLine(F, line)) return fail("the record ends inside its terrain runs");
    if (!ParseCount(line, count)) return fail("a terrain count is not a number: \"" + line + "\"");
    if (!GetLine(F, line)) return fail("the record ends inside its terrain runs");
    if (!ParseCount(line, terr)) return fail("a terrain code is not a number: \"" + line + "\"");
    if (count < 0) return fail("a terrain count is negative");
    if (count == 0) continue;
    if (!ValidTerrain(static_cast<int>(terr)) || terr != static_cast<int>(terr))
      return fail("terrain code " + std::to_string(terr) + " is not in the table");
    if (count > total - done) return fail("a terrain run goes past the last square");
    for (long k = 0; k < count; ++k, ++done) {
      Map.Cells[done % XMAX][done / XMAX].Terr = static_cast<int16_t>(terr);
    }
  }
  if (!GetLine(F, line)) return fail("the record ends before its visibility");
  done = 0;
  bool v = false;
  // Zero-length runs are legal (the first one is 0 when square (1, 1) was
  // seen), but no writer ever produces two in a row; a run of them is a
  // broken record and must not keep the reader busy.
  int emptyRuns = 0;
  while (done < total) {
    long count = 0;
    if (!GetLine(F, line)) return fail("the record ends inside its visibility runs");
    if (!ParseCount(line, count)) return fail("a visibility count is not a number: \"" + line + "\"");
    if (count < 0) return fail("a visibility count is negative");
    if (count > total - done) return fail("a visibility run goes past the last square");
    if (count <= 0) {
      if (++emptyRuns > 2) return fail("empty visibility runs");
    } else {
      emptyRuns = 0;
    }
    for (long k = 0; k < count; ++k, ++done) {
      Map.Cells[done % XMAX][done / XMAX].Visible = v;
    }
    v = !v;
  }
  if (Error) Error->clear();
  return true;
}

// ---------------------------------------------------------------------------
// Positions.

bool Locale_CollectTriggers = true;

namespace {

int16_t PosX(const Vrenn* v) { return Sat16(NAttOf(v, NAG_LOCATION, NAS_X)); }
int16_t PosY(const Vrenn* v) { return Sat16(NAttOf(v, NAG_LOCATION, NAS_Y)); }
int32_t TeamOf(const Vrenn* v) { return NAttOf(v, NAG_LOCATION, NAS_TEAM); }
int32_t MoveModeOf(const Vrenn* v) { return NAttOf(v, NAG_ACTION, NAS_MOVEMODE); }
int32_t MoveActionOf(const Vrenn* v) { return NAttOf(v, NAG_ACTION, NAS_MOVEACTION); }

int32_t LancemateAsPlayer(int32_t t) { return t == NAV_LANCEMATETEAM ? NAV_DEFPLAYERTEAM : t; }

int16_t Slot(int32_t team) { return Sat16(team); }

const TerrDesc& TerrainAt(GameBoardPtr GB, int x, int y) { return TerrMan(GB->Map(x, y).Terr); }

}  // namespace

Point VrennCurrentLocation(VrennPtr Mek) {
  VrennPtr r = RootOf(Mek);
  if (r == nullptr) return Point{-1, -1, 0};
  return Point{PosX(r), PosY(r), 0};
}

bool OnTheMap(VrennPtr Mek) {
  VrennPtr r = RootOf(Mek);
  if (r == nullptr) return false;
  return OnTheMap(NAttOf(r, NAG_LOCATION, NAS_X), NAttOf(r, NAG_LOCATION, NAS_Y));
}

namespace {

// Position and movement attributes of a root read in one pass over its
// list (the last entry of a slot counts, as NAttValue reads it): sight
// sweeps ask for them for every pair of masters.
struct Stance {
  int32_t x = 0, y = 0, mm = 0, act = 0;
};

Stance StanceOf(const Vrenn* r) {
  Stance st;
  for (const NAtt* a = r->NA; a != nullptr; a = a->Next) {
    if (a->G == NAG_LOCATION) {
      if (a->S == NAS_X) st.x = a->V;
      else if (a->S == NAS_Y) st.y = a->V;
    } else if (a->G == NAG_ACTION) {
      if (a->S == NAS_MOVEMODE) st.mm = a->V;
      else if (a->S == NAS_MOVEACTION) st.act = a->V;
    }
  }
  return st;
}

int16_t AltitudeOf(GameBoardPtr GB, VrennPtr r, const Stance& st) {
  if (!OnTheMap(st.x, st.y)) return 0;
  int16_t a = TerrainAt(GB, st.x, st.y).Altitude;
  if (st.mm == MM_SKIM && BaseMoveRate(r, MM_SKIM) > 0) return a > 0 ? a : 0;
  if (st.mm == MM_FLY && st.act != NAV_STOP && BaseMoveRate(r, MM_FLY) > 0 && VrennOperational(r)) return 5;
  return a;
}

}  // namespace

int16_t MekAltitude(GameBoardPtr GB, VrennPtr Mek) {
  VrennPtr r = RootOf(Mek);
  if (r == nullptr || GB == nullptr) return 0;
  return AltitudeOf(GB, r, StanceOf(r));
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
  if (m >= 2147483647) return 2147483647;
  return static_cast<int32_t>(m + 1);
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

template <class Pred>
int32_t CountBoardMasters(GameBoardPtr GB, int32_t Team, Pred pred) {
  if (GB == nullptr) return 0;
  int32_t n = 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (!Marked(m) && pred(m) && OnTheMap(m) && TeamOf(m) == Team) ++n;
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

int32_t NumActiveMasters(GameBoardPtr GB, int32_t Team) {
  return CountBoardMasters(GB, Team, [](VrennPtr m) { return VrennActive(m); });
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
  if (AreAllies(GB, Team, TeamOf(Target))) return true;
  if (IsMasterVrenn(Target)) {
    for (NAttPtr a = Target->NA; a != nullptr; a = a->Next) {
      if (a->G == NAG_VISIBILITY && a->V == NAV_SPOTTED && AreAllies(GB, a->S, Team)) return true;
    }
    return false;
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

bool VrennMatchesLPattern(GameBoardPtr GB, VrennPtr Mek, const LPattern& Match) {
  if (Marked(Mek)) return false;
  Point p = VrennCurrentLocation(Mek);
  if (p.X != Match.X || p.Y != Match.Y) return false;
  if (Match.Z >= -5 && Match.Z <= 5) {
    if (Mek->G == VG_METATERRAIN) {
      if (Mek->Stat[STAT_ALTITUDE] < Match.Z) return false;
    } else if (MekAltitude(GB, Mek) != Match.Z) {
      return false;
    }
  }
  switch (Match.Only_Masters) {
    case LP_MUSTBEMASTER:
      if (!IsMasterVrenn(Mek)) return false;
      break;
    case LP_MUSTBEBLOCKER:
      if (!IsBlocker(Mek)) return false;
      break;
    case LP_MUSTNOTBEMASTER:
      if (IsMasterVrenn(Mek)) return false;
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

VrennPtr FindBestMatch(GameBoardPtr GB, const LPattern& Match) {
  if (GB == nullptr) return nullptr;
  VrennPtr best = nullptr;
  int16_t bestAlt = 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (Marked(m) || !VrennMatchesLPattern(GB, m, Match)) continue;
    int16_t alt = MekAltitude(GB, m);
    if (best == nullptr) {
      best = m;
      bestAlt = alt;
      continue;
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
  return best;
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

namespace {

LPattern VisibleItems(int X, int Y) {
  LPattern p = Spot(X, Y);
  p.Only_Visibles = true;
  p.Only_Masters = LP_MUSTNOTBEMASTER;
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

VrennPtr FindVisibleBlockerAtSpot(GameBoardPtr GB, int X, int Y) {
  LPattern p = Spot(X, Y);
  p.Only_Visibles = true;
  p.Only_Masters = LP_MUSTBEBLOCKER;
  return FindBestMatch(GB, p);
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

// ---------------------------------------------------------------------------
// Lines, the shadow map and obscurement.

Point SolveLine(int X1, int Y1, int X2, int Y2, int N) {
  if (X1 == X2 && Y1 == Y2) return Point{Sat16(X1), Sat16(Y1), 0};
  int64_t x0 = 10LL * X1 + 5;
  int64_t y0 = 10LL * Y1 + 5;
  int64_t dX = static_cast<int64_t>(X2) - X1;
  int64_t dY = static_cast<int64_t>(Y2) - Y1;
  int64_t s = 10LL * N;
  int64_t adX = dX < 0 ? -dX : dX;
  int64_t adY = dY < 0 ? -dY : dY;
  int64_t x;
  int64_t y;
  if (adX > adY) {
    x = dX > 0 ? x0 + s : x0 - s;
    y = y0 + (s * dY) / adX;
  } else {
    y = dY > 0 ? y0 + s : y0 - s;
    x = x0 + (s * dX) / adY;
  }
  if (x < 0) x -= 10;
  if (y < 0) y -= 10;
  return Point{Sat16(x / 10), Sat16(y / 10), 0};
}

Point SolveLine(int X1, int Y1, int Z1, int X2, int Y2, int Z2, int N) {
  int dx = X2 - X1;
  int dy = Y2 - Y1;
  int L = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
  Point p = SolveLine(X1, Y1, X2, Y2, N);
  p.Z = SolveLine(0, Z1, L, Z2, N).Y;
  return p;
}

void UpdateShadowMap(GameBoardPtr GB) {
  std::memset(Shadow_Map, 0, sizeof(Shadow_Map));
  if (GB == nullptr) {
    InvalidateShadowMap();
    return;
  }
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (Marked(m) || m->G != VG_METATERRAIN || !NotDestroyed(m)) continue;
    int32_t x = NAttOf(m, NAG_LOCATION, NAS_X);
    int32_t y = NAttOf(m, NAG_LOCATION, NAS_Y);
    if (!OnTheMap(x, y)) continue;
    int top = std::min<int>(m->Stat[STAT_ALTITUDE], HISHADOW);
    bool wall = m->Stat[STAT_PASS] < -99;
    int16_t obs = m->Stat[STAT_OBSCUREMENT];
    for (int z = LOWSHADOW; z <= top; ++z) {
      int16_t& c = ShadowCell(x, y, z);
      if (wall) {
        c = -1;
      } else if (c >= 0) {
        c = Sat16(static_cast<int32_t>(c) + obs);
      }
    }
  }
  Shadow_Map_Board = GB;
  Shadow_Map_Update = GB->ComTime;
}

namespace {

int ClampZ(int z) { return z < LOWSHADOW ? LOWSHADOW : (z > HISHADOW ? HISHADOW : z); }

// The sight test of one cell, the shadow map already current.
bool CellBlocks(GameBoardPtr GB, int x, int y, int z) {
  z = ClampZ(z);
  if (OnTheMap(x, y) && ShadowCell(x, y, z) < 0) return true;
  return z < TerrainAt(GB, x, y).Altitude;
}

}  // namespace

bool TileBlocksLOS(GameBoardPtr GB, int X, int Y, int Z) {
  if (GB == nullptr) return false;
  ShadowMapDue(GB);
  return CellBlocks(GB, X, Y, Z);
}

namespace {

// The points SolveLine gives for N = 1, 2, 3, ... of one line, without a
// division per step: the short-axis offset (s dShort) div |dLong| grows by
// a fixed quotient and remainder each step. Sight sweeps spend most of
// their time here.
struct LineStepper {
  int64_t baseLong = 0, baseShort = 0;  // tenths, centre of the start square
  int longSign = 0, shortSign = 0;
  int64_t den = 1, incQ = 0, incR = 0, q = 0, r = 0, s = 0;
  bool xLong = false;
  bool same = false;
  int64_t fixedX = 0, fixedY = 0;

  LineStepper(int X1, int Y1, int X2, int Y2) {
    const int64_t dX = static_cast<int64_t>(X2) - X1;
    const int64_t dY = static_cast<int64_t>(Y2) - Y1;
    same = dX == 0 && dY == 0;
    fixedX = X1;
    fixedY = Y1;
    const int64_t adX = dX < 0 ? -dX : dX;
    const int64_t adY = dY < 0 ? -dY : dY;
    xLong = adX > adY;
    const int64_t dLong = xLong ? dX : dY;
    const int64_t dShort = xLong ? dY : dX;
    baseLong = 10 * static_cast<int64_t>(xLong ? X1 : Y1) + 5;
    baseShort = 10 * static_cast<int64_t>(xLong ? Y1 : X1) + 5;
    longSign = dLong > 0 ? 1 : -1;
    shortSign = dShort < 0 ? -1 : 1;
    den = dLong < 0 ? -dLong : dLong;
    if (den == 0) den = 1;
    const int64_t step = 10 * (dShort < 0 ? -dShort : dShort);
    incQ = step / den;
    incR = step % den;
  }

  static int16_t Tenths(int64_t v) { return Sat16((v < 0 ? v - 10 : v) / 10); }

  // The next point: step N after N calls.
  void Next(int16_t& x, int16_t& y) {
    if (same) {
      x = Sat16(fixedX);
      y = Sat16(fixedY);
      return;
    }
    s += 10;
    q += incQ;
    r += incR;
    if (r >= den) {
      ++q;
      r -= den;
    }
    const int16_t l = Tenths(baseLong + longSign * s);
    const int16_t h = Tenths(baseShort + shortSign * q);
    x = xLong ? l : h;
    y = xLong ? h : l;
  }
};

// The same walk for a line between two squares on the map, where every
// point lies on the map and all values are small: plain int arithmetic,
// the long axis moving one square a step, the short axis and the height
// by a running quotient and remainder.
int16_t ObscurementOnMap(GameBoardPtr GB, int X1, int Y1, int Z1, int X2, int Y2, int Z2, int L) {
  if (L <= 0) return 0;
  const int dx = X2 - X1;
  const int dy = Y2 - Y1;
  const bool xl = (dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy);
  const int dLong = xl ? dx : dy;
  const int dShort = xl ? dy : dx;
  const int lsign = dLong > 0 ? 1 : -1;
  const int ssign = dShort < 0 ? -1 : 1;
  const int den = dLong < 0 ? -dLong : dLong;
  const int sstep = 10 * (dShort < 0 ? -dShort : dShort);
  const int sIncQ = sstep / den, sIncR = sstep % den;
  const int lStart = xl ? X1 : Y1;
  const int sBase = 10 * (xl ? Y1 : X1) + 5;
  // Height: the line from (0, Z1) to (L, Z2).
  const int dz = Z2 - Z1;
  const int adz = dz < 0 ? -dz : dz;
  const bool zFlat = L > adz;  // the step count is the long axis
  const int zBase = 10 * Z1 + 5;
  const int zsign = zFlat ? (dz < 0 ? -1 : 1) : (dz > 0 ? 1 : -1);
  const int zden = zFlat ? L : adz;
  const int zstep = zFlat ? 10 * adz : 10 * L;
  const int zIncQ = zstep / zden, zIncR = zstep % zden;
  auto tenths = [](int v) { return (v < 0 ? v - 10 : v) / 10; };
  int sq = 0, sr = 0, zq = 0, zr = 0;
  int32_t O = 0;
  for (int t = 1; t <= L; ++t) {
    sq += sIncQ;
    sr += sIncR;
    if (sr >= den) {
      ++sq;
      sr -= den;
    }
    const int l = lStart + lsign * t;
    const int h = (sBase + ssign * sq) / 10;
    const int px = xl ? l : h;
    const int py = xl ? h : l;
    int pz;
    if (zFlat) {
      zq += zIncQ;
      zr += zIncR;
      if (zr >= zden) {
        ++zq;
        zr -= zden;
      }
      pz = tenths(zBase + zsign * zq);
    } else {
      pz = tenths(zBase + zsign * 10 * t);
    }
    const TerrDesc& terr = TerrMan(GB->Map.Cells[px - 1][py - 1].Terr);
    const int alt = terr.Altitude;
    const int zc = ClampZ(pz);
    const int shadow = ShadowCell(px, py, zc);
    // Branch-free: the terrain varies from square to square.
    const int atSurface = alt == pz;
    O += atSurface * (terr.Obscurement + (zc == pz) * (shadow > 0) * shadow);
    if (((shadow < 0) | (zc < alt)) & (t < L)) return -1;
  }
  return Sat16(O);
}

}  // namespace

int16_t CalcObscurement(int X1, int Y1, int Z1, int X2, int Y2, int Z2, GameBoardPtr GB) {
  if (GB == nullptr) return -1;
  ShadowMapDue(GB);
  if (!OnTheMap(X2, Y2)) return -1;
  int dx = X2 - X1;
  int dy = Y2 - Y1;
  int L = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
  int32_t O = 0;
  bool blocked = false;
  if (OnTheMap(X1, Y1) && Z1 >= -1000 && Z1 <= 1000 && Z2 >= -1000 && Z2 <= 1000) {
    int16_t o = ObscurementOnMap(GB, X1, Y1, Z1, X2, Y2, Z2, L);
    return o;
  }
  LineStepper plane(X1, Y1, X2, Y2);
  LineStepper height(0, Z1, L, Z2);
  for (int t = 1; t <= L; ++t) {
    int16_t px, py, pz, unused;
    plane.Next(px, py);
    height.Next(unused, pz);
    const bool on = OnTheMap(px, py);
    const TerrDesc& terr = TerrMan(on ? GB->Map.Cells[px - 1][py - 1].Terr : 1);
    const int zc = ClampZ(pz);
    const int16_t shadow = on ? ShadowCell(px, py, zc) : 0;
    if (terr.Altitude == pz) {
      O += terr.Obscurement;
      if (zc == pz && shadow > 0) O += shadow;
    }
    // Only the target's own square may block without ending the line.
    if ((shadow < 0 || zc < terr.Altitude) && t < L) {
      blocked = true;
      break;
    }
  }
  return blocked ? int16_t{-1} : Sat16(O);
}

int16_t CalcObscurement(VrennPtr M1, int X2, int Y2, GameBoardPtr GB) {
  VrennPtr r = RootOf(M1);
  if (r == nullptr || GB == nullptr) return -1;
  Point a = VrennCurrentLocation(r);
  if (!OnTheMap(a.X, a.Y) || !OnTheMap(X2, Y2)) return -1;
  return CalcObscurement(a.X, a.Y, MekAltitude(GB, r), X2, Y2, TerrainAt(GB, X2, Y2).Altitude, GB);
}

int16_t CalcObscurement(VrennPtr M1, VrennPtr M2, GameBoardPtr GB) {
  VrennPtr r1 = RootOf(M1);
  VrennPtr r2 = RootOf(M2);
  if (r1 == nullptr || r2 == nullptr || GB == nullptr) return -1;
  const Stance a = StanceOf(r1);
  const Stance b = StanceOf(r2);
  if (!OnTheMap(a.x, a.y) || !OnTheMap(b.x, b.y)) return -1;
  return CalcObscurement(a.x, a.y, AltitudeOf(GB, r1, a), b.x, b.y, AltitudeOf(GB, r2, b), GB);
}

// ---------------------------------------------------------------------------
// Arcs and ranges.

bool CheckArc(int OX, int OY, int TX, int TY, int A) {
  const int64_t dX = static_cast<int64_t>(TX) - OX;
  const int64_t dY = static_cast<int64_t>(TY) - OY;
  switch (A) {
    case 0: return dX >= 0 && dY >= 0 && dY <= dX;
    case 1: return dX >= 0 && dY >= 0 && dX <= dY;
    case 2: return dY >= 0 && dX <= 0 && -dX <= dY;
    case 3: return dX <= 0 && dY >= 0 && dY <= -dX;
    case 4: return dX <= 0 && dY <= 0 && dY >= dX;
    case 5: return dX <= 0 && dY <= 0 && dX >= dY;
    case 6: return dY <= 0 && dX >= 0 && dX <= -dY;
    case 7: return dX >= 0 && dY <= 0 && -dX <= dY;
    default: return false;
  }
}

bool CheckArc(VrennPtr M1, int X2, int Y2, int A) {
  if (Marked(M1)) return false;
  return CheckArc(PosX(M1), PosY(M1), X2, Y2, A);
}

bool CheckArc(VrennPtr M1, VrennPtr M2, int A) {
  if (Marked(M1) || Marked(M2)) return false;
  return CheckArc(PosX(M1), PosY(M1), PosX(M2), PosY(M2), A);
}

namespace {

int16_t RoundedRoot(int64_t sq) { return Sat16(std::llround(std::sqrt(static_cast<double>(sq)))); }

}  // namespace

int16_t Range(int X1, int Y1, int X2, int Y2) {
  int64_t dx = static_cast<int64_t>(X2) - X1;
  int64_t dy = static_cast<int64_t>(Y2) - Y1;
  return RoundedRoot(dx * dx + dy * dy);
}

int16_t Range(VrennPtr M1, int X2, int Y2) {
  if (Marked(M1)) return -1;
  return Range(PosX(M1), PosY(M1), X2, Y2);
}

int16_t Range(GameBoardPtr GB, VrennPtr M1, VrennPtr M2) {
  if (Marked(M1) || Marked(M2)) return -1;
  int64_t dx = static_cast<int64_t>(PosX(M2)) - PosX(M1);
  int64_t dy = static_cast<int64_t>(PosY(M2)) - PosY(M1);
  int64_t dz = static_cast<int64_t>(MekAltitude(GB, M2)) - MekAltitude(GB, M1);
  return RoundedRoot(dx * dx + dy * dy + dz * dz);
}

namespace {

// Doubles the range once per scale step the thing is larger than the
// board and halves it once per step it is smaller, never below 1.
int32_t ScaleToBoard(GameBoardPtr GB, int32_t R, int16_t scale) {
  if (GB == nullptr || R <= 1 || scale == GB->Scale) return R;
  int steps = scale - GB->Scale;
  for (; steps > 0 && R < 32767; --steps) R *= 2;
  for (; steps < 0 && R > 0; ++steps) R /= 2;
  if (R < 1) R = 1;
  return R > 32767 ? 32767 : R;
}

}  // namespace

int16_t WeaponRange(GameBoardPtr GB, VrennPtr Weapon) {
  if (Marked(Weapon)) return 0;
  if (Weapon->G != VG_WEAPON) return 1;
  int32_t R;
  const std::string atat = WeaponAttackAttributes(Weapon);
  if (Weapon->S == GS_BALLISTIC || Weapon->S == GS_BEAMGUN || Weapon->S == GS_MISSILE) {
    bool caliber = Backport_Caliber ||
                   (Backport_Caliber_QM1Compatible &&
                    (!SAttValue(Weapon->SA, SATT_CALIBER).empty() || !SAttValue(Weapon->SA, SATT_CALIBERORG).empty()));
    R = Weapon->Stat[STAT_RANGE];
    if (caliber && Weapon->S == GS_MISSILE) {
      VrennPtr ammo = LocateGoodAmmo(Weapon);
      if (ammo != nullptr && ammo->Stat[STAT_RANGE] >= 1) R = ammo->Stat[STAT_RANGE];
    }
    for (VrennPtr a = Weapon->InvCom; a != nullptr; a = a->Next) {
      if (a->G == VG_WEAPONADDON && NotDestroyed(a)) R += a->Stat[STAT_RANGE];
    }
    R *= HasAttackAttribute(atat, AA_LINEATTACK) ? 2 : 3;
  } else {
    R = HasAttackAttribute(atat, AA_EXTENDED) ? 2 : 1;
  }
  return Sat16(ScaleToBoard(GB, R, Weapon->Scale));
}

int16_t ThrowingRange(GameBoardPtr GB, VrennPtr User, VrennPtr Weapon) {
  if (Marked(User) || Marked(Weapon)) return 0;
  int32_t R = 0;
  if (Weapon->G == VG_WEAPON && HasAttackAttribute(WeaponAttackAttributes(Weapon), AA_THROWN)) {
    R = MasterSize(User) + 2;
  } else if (Weapon->G == VG_AMMO && Weapon->S == GS_GRENADE) {
    R = 2 * MasterSize(User) + 1;
  }
  return Sat16(ScaleToBoard(GB, R, Weapon->Scale));
}

// ---------------------------------------------------------------------------
// Moves: destinations, obstacles, costs, cover and spotting.

Point VrennDestination(VrennPtr Mek) {
  if (Marked(Mek)) return Point{-1, -1, 0};
  Point p = VrennCurrentLocation(Mek);
  VrennPtr r = RootOf(Mek);
  const DirStep& d = AngDirOf(NAttOf(r, NAG_LOCATION, NAS_D));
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

bool IsObstacle(GameBoardPtr GB, VrennPtr Mek, int Terrain) {
  if (Marked(Mek)) return false;
  int16_t A = MekAltitude(GB, Mek);
  const TerrDesc& T = TerrMan(Terrain);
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

bool IsBlocked(VrennPtr Mek, GameBoardPtr GB, int X, int Y) {
  if (Marked(Mek) || GB == nullptr) return true;
  Point P = VrennCurrentLocation(Mek);
  if (!OnTheMap(X, Y)) {
    std::string special = GB->Scene ? UpCase(SAttValue(GB->Scene->SA, "SPECIAL")) : std::string();
    return AStringHasBString(special, SA_MAPEDGEOBSTACLE);
  }
  if (X == P.X && Y == P.Y) return false;
  if (IsObstacle(GB, Mek, GB->Map(X, Y).Terr)) return true;
  if (IsMasterVrenn(Mek) && Mek->Scale >= GB->Scale) {
    VrennPtr B = FindBlockerXYZ(GB, X, Y, MekAltitude(GB, Mek));
    if (B != nullptr && B->Scale >= GB->Scale && VrennOperational(B)) return true;
  }
  return false;
}

bool MoveBlocked(VrennPtr Mek, GameBoardPtr GB) {
  if (Marked(Mek)) return true;
  Point d = VrennDestination(Mek);
  return IsBlocked(Mek, GB, d.X, d.Y);
}

int16_t CalcTerrainMod(VrennPtr Mek, GameBoardPtr GB) {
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
  if (IsObstacle(GB, Mek, T)) {
    M = -50;
  } else {
    int16_t from = TerrainAt(GB, P.X, P.Y).Altitude;
    int16_t to = TerrMan(T).Altitude;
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
  if (M < -50) M = -50;
  return Sat16(M);
}

int16_t CalcMoveTime(VrennPtr Mek, GameBoardPtr GB) {
  if (Marked(Mek) || GB == nullptr) return 0;
  int64_t T = CPHMoveRate(Mek, GB->Scale);
  VrennPtr r = RootOf(Mek);
  int32_t act = MoveActionOf(r);
  if (act == NAV_NORMSPEED || act == NAV_FULLSPEED || act == NAV_REVERSE) {
    T = T * (100 + CalcTerrainMod(Mek, GB)) / 100;
    if (NAttOf(r, NAG_LOCATION, NAS_D) % 2 != 0) T = T * 141 / 100;
  }
  if (T < MINMOVETIME) T = MINMOVETIME;
  return Sat16(T);
}

int16_t CalcRelativeSpeed(VrennPtr Mek, GameBoardPtr GB) {
  if (Marked(Mek) || GB == nullptr) return 0;
  VrennPtr r = RootOf(Mek);
  int32_t act = MoveActionOf(r);
  if (act == NAV_STOP || act == NAV_HOVER) return 0;
  int32_t S = AdjustedMoveRate(Mek, MoveModeOf(r), act);
  if (S <= 0) return Sat16(S);
  if (act == NAV_NORMSPEED || act == NAV_FULLSPEED || act == NAV_REVERSE) {
    S = S * 100 / (100 + CalcTerrainMod(Mek, GB));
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
  if (A < 0) return true;
  const TerrDesc& t = TerrainAt(GB, p.X, p.Y);
  if (A > t.Altitude) return false;
  if (t.Obscurement != 0) return true;
  return ShadowMapCell(p.X, p.Y, A) > 0;
}

bool CheckLOS(GameBoardPtr GB, VrennPtr Observer, VrennPtr Target) {
  if (GB == nullptr || Marked(Observer) || Marked(Target)) return false;
  int16_t O = CalcObscurement(Observer, Target, GB);
  if (O == 0) return true;
  int32_t S = MechaStealthRating(Target);
  S -= static_cast<int32_t>(STEALTH_PER_SCALE) * (Target->Scale - GB->Scale);
  int32_t R = RollStep(SkillValue(Observer, 11));
  R -= O;
  if (O == -1) return false;
  if (R <= S) return false;
  if (IsInCover(GB, Target) && MoveActionOf(RootOf(Target)) != NAV_FULLSPEED && HasSkill(Target, 25)) {
    int32_t hide = RollStep(Sat16(static_cast<int32_t>(SkillValue(Target, 25)) + 5));
    return hide <= R;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Deployment.

int16_t PC_Team_X = 0;
int16_t PC_Team_Y = 0;
int16_t Script_Gate_To_Seek = 0;
int16_t Script_Terrain_To_Seek = 0;

Point FindSpotNearSpot(GameBoardPtr GB, VrennPtr Mek, int X, int Y) {
  Point p{Sat16(X), Sat16(Y), 0};
  for (int t = 1;; ++t) {
    int k = t <= 51 ? 3 : (t <= 101 ? 4 : 7);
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

Point FindDeploymentSpot(GameBoardPtr GB, VrennPtr Mek) {
  if (Marked(Mek) || GB == nullptr) return Point{-1, -1, 0};
  int64_t team = TeamOf(Mek);
  team = team == NAV_LANCEMATETEAM ? NAV_DEFPLAYERTEAM : (team < 0 ? -team : team);
  VrennPtr teamRec = team <= 2147483647 ? LocateTeam(GB, static_cast<int32_t>(team)) : nullptr;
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
      int q = static_cast<int>(team % 4);
      int x = q % 2 == 1 ? Random(25) + 1 : 50 - Random(25);
      int y = q / 2 == 1 ? Random(25) + 1 : 50 - Random(25);
      P = Point{static_cast<int16_t>(x), static_cast<int16_t>(y), 0};
    }
    --tries;
    if (tries < 1) break;
    if (OnTheMap(P.X, P.Y) && IsGoodSpot(GB, Mek, P.X, P.Y)) break;
  }
  if (player && PC_Team_X == 0 && OnTheMap(P.X, P.Y)) {
    PC_Team_X = P.X;
    PC_Team_Y = P.Y;
  }
  return P;
}

// ---------------------------------------------------------------------------
// Start-up.

void InitLocale() {
  if (Build_Debug) UnitStartLine("locale.pp");
  Locale_CollectTriggers = true;
  PC_Team_X = 0;
  PC_Team_Y = 0;
  Script_Gate_To_Seek = 0;
  Script_Terrain_To_Seek = 0;
  InvalidateShadowMap();
}

void DoneLocale() {
  if (Build_Debug) UnitDoneLine("locale.pp");
}
