// The game board unit: boards, campaigns and frozen maps; the terrain
// table; positions, teams and spot queries; sight, cover, ranges and move
// costs; map records; deployment.
#include "rules/locale.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/startup.h"

// ---------------------------------------------------------------------------
// Small helpers shared by the sections below.

namespace locale_detail {

// Folds only the bytes a to z, so the result does not depend on the C locale and bytes above 127,
// such as those of UTF-8 letters, pass through unchanged. It works on its own copy, so the
// caller's string keeps its case.
std::string UpperAscii(std::string s) {
  for (char& c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') c = static_cast<char>(u - 'a' + 'A');
  }
  return s;
}

// A G of -32767 or lower means the vrenn must not be used. Null counts as marked too, so one test
// covers both cases for the callers here.
bool Marked(const Vrenn* v) { return v == nullptr || v->G < -32766; }

// Checks only the starting vrenn and the root it reaches, not the parents in between. A marked
// root gives null just as a marked start does.
VrennPtr RootOf(VrennPtr v) {
  if (Marked(v)) return nullptr;
  while (v->Parent != nullptr) v = v->Parent;
  return Marked(v) ? nullptr : v;
}

int32_t NA(const Vrenn* v, int16_t g, int16_t s) { return v ? NAttValue(v->NA, g, s) : 0; }

// Saturates instead of wrapping: 40000 becomes 32767, where a bare cast would typically give
// -25536. The parameter is 64 bits wide so that a caller can form a sum of 32-bit values without
// overflow, provided it widens them before adding.
int16_t Clamp16(int64_t v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<int16_t>(v);
}

}  // namespace locale_detail

using namespace locale_detail;

// ---------------------------------------------------------------------------
// The shadow map: what meta-terrain adds to each cell of the board, so that
// a line of sight reads an array instead of searching the mek list at every
// step. It describes one board at one second of its clock.

namespace {

// Both bounds are included: 5 - (-3) + 1 = 9 levels.
constexpr int kShadowLevels = HISHADOW - LOWSHADOW + 1;
int16_t Shadow_Map[XMAX][YMAX][kShadowLevels];
// Together with the null board below this means "describes nothing". A real board never equals
// null, so the first check in ShadowMapDue asks for a rebuild whatever the clock says.
int32_t Shadow_Map_Update = -1;
const GameBoard* Shadow_Map_Board = nullptr;

// Shifts map coordinates to array indexes: (1, 1, -3) is [0][0][0] and (50, 50, 5) is [49][49][8].
// There is no bounds check here, so test ShadowInRange first unless the loop bounds already
// guarantee it.
inline int16_t& ShadowCell(int x, int y, int z) {
  return Shadow_Map[x - 1][y - 1][z - LOWSHADOW];
}

bool ShadowInRange(int x, int y, int z) { return OnTheMap(x, y) && z >= LOWSHADOW && z <= HISHADOW; }

// Rebuilds the map when it does not describe this board at this second.
[[maybe_unused]] void ShadowMapDue(GameBoardPtr GB) {
  if (GB == nullptr) return;
  // The clock is compared for inequality, not for "later than", so a board whose clock was set
  // back is rebuilt as well.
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

// Reads the array as it stands and never triggers a rebuild; the value belongs to whichever board
// and second the map was last built for.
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
  // The nothrow form turns exhausted memory into a null result that callers must test. The
  // parentheses matter little here, since the default member initialisers already give the empty
  // board.
  GameBoardPtr gb = new (std::nothrow) GameBoard();
  if (gb == nullptr) return nullptr;
  if (Build_Debug) Trace_MemoryLeak("NewMap() New", gb);
  return gb;
}

void DisposeMap(GameBoardPtr& GB) {
  if (GB == nullptr) return;
  GameBoardPtr gb = GB;
  // The caller's variable is cleared before any disposal starts, so nothing that runs during the
  // teardown can reach the half-freed board through it.
  GB = nullptr;
  DisposeVrenn(gb->Meks);
  DisposeVrenn(gb->Scene);
  DisposeSAtt(gb->Trig);
  // Must come before the delete: the shadow map remembers its board by address alone, and a new
  // board at the same address with the same clock would otherwise pass for the old one.
  ForgetShadowMapOf(gb);
  CheckAndNil_Pointer("DisposeMap() Dispose", gb, false);
  if (Build_Debug) Trace_MemoryLeak("DisposeMap() Dispose", gb);
  gb->ComTime = -32767;
  gb->Scale = -32767;
  gb->ReturnCode = -32767;
  // The pointers are overwritten only after the lists they led to have been disposed; doing it
  // earlier would lose the lists and hand a wild pointer to the disposers.
  gb->Scene = Poison<Vrenn>();
  gb->Trig = Poison<SAtt>();
  gb->Meks = Poison<Vrenn>();
  delete gb;
}

CampaignPtr NewCampaign() {
  // As with NewMap, a null result means memory ran out, and the trace is skipped in that case.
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
  // Unlike NewMap this uses the throwing new, so the result is never null and callers need no test
  // for it.
  FrozenLocationPtr f = new FrozenLocation();
  if (Build_Debug) Trace_MemoryLeak("CreateFrozenLocation() New", f);
  f->Next = List;
  List = f;
  return f;
}

namespace {

// Frees one node without unlinking it. The caller must already have read Next or joined the
// neighbours, because Next is overwritten here.
void FreeFrozenNode(FrozenLocationPtr f, const char* label) {
  if (Build_Debug) {
    Trace_MemoryLeak(label, f);
    CheckAndNil_Pointer(label, f, true);
  }
  // An empty name is left alone, as it has no first character to overwrite.
  if (!f->Name.empty()) f->Name[0] = '@';
  f->Next = Poison<FrozenLocation>();
  delete f;
}

}  // namespace

void DisposeFrozenLocation(FrozenLocationPtr& List) {
  FrozenLocationPtr f = List;
  List = nullptr;
  while (f != nullptr) {
    // Next has to be saved first; after FreeFrozenNode the node is gone and its link was poisoned.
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
  // An empty list, a null LL and a node from another list all end here, with the list unchanged.
  if (f == nullptr || LL == nullptr) {
    ErrorMessage_Fork("ERROR- RemoveFrozenLocation asked to remove a link that doesnt exist.");
    return;
  }
  // No predecessor means the node is the head, so the caller's List variable itself must move on;
  // otherwise it would point at freed memory.
  if (prev == nullptr) {
    List = f->Next;
  } else {
    prev->Next = f->Next;
  }
  FreeFrozenNode(f, "RemoveFrozenLocation() Dispose");
}

FrozenLocationPtr FindFrozenLocation(const std::string& Name, FrozenLocationPtr List) {
  // The wanted name is folded once, outside the loop. Since new nodes are pushed in front, the
  // first match is also the most recently stored one.
  const std::string key = UpperAscii(Name);
  for (FrozenLocationPtr f = List; f != nullptr; f = f->Next) {
    if (UpperAscii(f->Name) == key) return f;
  }
  return nullptr;
}

void FreezeLocation(const std::string& Name, GameBoardPtr GB, FrozenLocationPtr& List) {
  if (GB == nullptr) return;
  FrozenLocationPtr old = FindFrozenLocation(Name, List);
  // The old map is removed before the new node is made, so freezing the same scene repeatedly does
  // not pile up nodes.
  if (old != nullptr) RemoveFrozenLocation(List, old);
  FrozenLocationPtr f = CreateFrozenLocation(List);
  f->Name = Name.substr(0, 255);
  // Copies the whole tile array, so later changes on the board do not reach the frozen map. The
  // clock, scene, triggers and meks are not stored, and SceneID keeps its default of 0.
  f->Map = GB->Map;
}

GameBoardPtr UnfreezeLocation(const std::string& Name, FrozenLocationPtr& List) {
  FrozenLocationPtr f = FindFrozenLocation(Name, List);
  if (f == nullptr) return nullptr;
  // The board is allocated before the stored node is touched, so a failed allocation leaves the
  // frozen map in the list for another try.
  GameBoardPtr gb = NewMap();
  if (gb == nullptr) return nullptr;
  gb->Map = f->Map;
  // Only after the tiles have been copied, since this frees f. The caller owns the returned board,
  // which has clock 0 and neither scene nor meks.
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
    // The loop compares v, the root reached by the walk above, not Part: the board's list holds
    // roots, so an item inside a mecha is matched through the mecha that carries it.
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
    // There is no early exit, so when two scenes share a number the later sibling wins.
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

// A row's position is its terrain code minus 1, and the Destroyed column holds such codes: Stone
// Wall (15) becomes 31, Earth Wall, then 17, Dirt, then 11, Rough Ground, then 5, Rubble, which
// has 0 and stays. Inserting or reordering rows would shift these references, TERRAIN_THRESHOLD
// and the codes in written map records, so new terrain belongs at the end, with NUMTERR raised.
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

// Indexed from 0 by the NAV_ order values, NAV_SEEKANDDESTROY (0) to NAV_FOLLOW (5), so both must
// keep the same order.
const char* const AI_Type_Label[NUMAITYPES + 1] = {"SD", "GO", "EDGE", "PASS", "RUN", "FOL"};

// Opposite facings lie four entries apart: entry 1 is (1, 1) and entry 5 is (-1, -1). Code that
// turns by adding to a facing depends on this circular order.
const DirStep AngDir[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
// The first eight entries must stay equal to AngDir, so that a facing means the same step in both
// tables.
const DirStep DirKeyAngDir[9] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1}, {-1, 0},
                                 {-1, -1}, {0, -1}, {1, -1}, {0, 0}};

// ---------------------------------------------------------------------------
// Map records.

void NextPoint(Point& P) {
  // Walks row by row: (50, 1) is followed by (1, 2). After (50, 50) it gives (1, 51), which is how
  // the loops in WriteMap notice the end by testing Y alone.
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
  // A last line without a newline still counts as a line, and an empty line succeeds with empty
  // text; only reading no byte at all reports the end of the file.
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
  // At most nine digits are accepted, so the value stays below 1,000,000,000 and cannot overflow
  // even a 32-bit long. A lone sign is refused here as well.
  if (i == j || j - i > 9) return false;
  long v = 0;
  for (std::size_t k = i; k < j; ++k) {
    unsigned char c = static_cast<unsigned char>(line[k]);
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // Written only on success; a refused line leaves the caller's variable as it was.
  out = neg ? -v : v;
  return true;
}

}  // namespace

bool WriteMap(const Location& Map, std::FILE* F) {
  if (F == nullptr) return false;
  // Every write is chained through ok, so after the first failure nothing more is written,
  // although the loops still run to their end.
  bool ok = PutLine(F, MAP_RECORD_HEADER) && PutNumber(F, XMAX) && PutNumber(F, YMAX);
  Point p{1, 1, 0};
  // Starting with the first square's own terrain means the first run is never empty. Each run is
  // two lines, the count and then the code; an all-"Open Ground" map is just 2500 and 1.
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
  // A run is written only when the next one begins, so the last is still pending after the loop
  // and has to be flushed here.
  ok = ok && PutNumber(F, count) && PutNumber(F, t) && PutLine(F, "***");
  p = Point{1, 1, 0};
  // Visibility runs carry no value, only a count, so writer and reader must both start at "unseen"
  // and alternate. With the first ten squares seen and the rest not, the counts are 0, 10, 2490.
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
  // Clears whatever the caller had in Map, so squares not reached before a fault read as unseen
  // "Open Ground".
  Map = Location{};
  std::string err;
  // Shared exit for every fault: it logs the message, copies it to Error if given and returns
  // false, so each check can end in one return.
  auto fail = [&](const std::string& why) {
    err = "ERROR: ReadMap: " + why;
    ErrorMessage_Fork(err);
    if (Error) *Error = err;
    return false;
  };
  if (F == nullptr) return fail("no file");
  std::string line;
  // Steps over the header and the two size lines. Only their presence is checked; the squares are
  // always laid out as XMAX by YMAX.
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
    // An empty run is dropped before its terrain code is checked against the table, though the
    // code must still have parsed as a number.
    if (count == 0) continue;
    if (!ValidTerrain(static_cast<int>(terr)) || terr != static_cast<int>(terr))
      return fail("terrain code " + std::to_string(terr) + " is not in the table");
    // Tested before any square of the run is written; this is what keeps done within total and the
    // index below inside the array.
    if (count > total - done) return fail("a terrain run goes past the last square");
    for (long k = 0; k < count; ++k, ++done) {
      // Turns the running number back into a square in NextPoint's order: 0 is (1, 1), 49 is (50,
      // 1) and 50 is (1, 2).
      Map.Cells[done % XMAX][done / XMAX].Terr = static_cast<int16_t>(terr);
    }
  }
  // Consumes the separator line that WriteMap puts between the two parts; its text is not
  // compared.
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
    // Flips after every run, empty ones included; that is how a leading 0 makes the first real run
    // a seen one.
    v = !v;
  }
  if (Error) Error->clear();
  return true;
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
  // Drops any remembered board, so the next ShadowMapDue call on a board rebuilds the map.
  InvalidateShadowMap();
}

void DoneLocale() {
  if (Build_Debug) UnitDoneLine("locale.pp");
}
