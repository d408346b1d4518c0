// The game board unit: the terrain table, the direction steps, and the
// map record that writes a board's terrain and visibility as text.
#include "rules/locale.h"

#include <cstdio>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/textlines.h"
#include "rules/locale_internal.h"

using namespace locale_detail;

// ---------------------------------------------------------------------------
// The terrain table.

namespace {
constexpr bool Y = true;
constexpr bool N = false;
}  // namespace

// The rows are positional, and their count must match NUMTERR: a missing row would leave a
// zero-filled entry at the end, an extra one does not compile. A name does not identify a row.
// "Hill" stands three times, with 1, 2 and 3 as the second number after the flags, so code that
// looks a terrain up by name cannot tell these apart.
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

// Indexed from 0, with one label more than NUMAITYPES. If the constant grows without a new label,
// the last pointers are null.
const char* const AI_Type_Label[NUMAITYPES + 1] = {"SD", "GO", "EDGE", "PASS", "RUN", "FOL"};

// Each entry is an eighth of a turn on from the one before, so the step opposite to d is at (d +
// 4) % 8: entry 1 is {1, 1} and entry 5 is {-1, -1}.
const DirStep AngDir[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
// The first eight entries must stay equal to AngDir; the ninth is the step that stays in place.
const DirStep DirKeyAngDir[9] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1}, {-1, 0},
                                 {-1, -1}, {0, -1}, {1, -1}, {0, 0}};

// ---------------------------------------------------------------------------
// Map records.

void NextPoint(Point& P) {
  // Squares are walked row by row, with X running from 1 to XMAX. Nothing stops the walk at the
  // last square: from (XMAX, YMAX) it goes to (1, YMAX + 1), and that Y is what ends the loops in
  // WriteMap.
  P.X = static_cast<int16_t>(P.X + 1);
  if (P.X > XMAX) {
    P.X = 1;
    P.Y = static_cast<int16_t>(P.Y + 1);
  }
}

namespace {

bool PutNumber(TextOut& f, long n) { return f.WriteLine(std::to_string(n)); }

// One line without its end-of-line bytes; false at the end of the input. A
// line longer than any record line is kept only in name: it cannot be a
// number and is refused by the caller.
bool GetLine(TextIn& f, std::string& line) {
  if (!f.ReadLine(line)) return false;
  // A line of 64 characters is still kept as it is. The replacement starts with a bracket, so
  // ParseCount refuses it, and it keeps the error message that quotes the line short.
  if (line.size() > 64) line = "(an overlong line)";
  return true;
}

// A plain decimal number, perhaps with a sign and surrounding blanks;
// nothing else on the line.
bool ParseCount(const std::string& line, long& out) {
  // The text left to read is the half-open range from i to j. For " -12 " the blanks leave i = 1
  // and j = 4, the sign moves i to 2, and the digits give 12, returned as -12.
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
  // A sign alone is refused. The limit of nine digits, leading zeros included, keeps v at
  // 999999999 or less, which fits a 32-bit long, so the loop needs no overflow test.
  if (i == j || j - i > 9) return false;
  long v = 0;
  for (std::size_t k = i; k < j; ++k) {
    unsigned char c = static_cast<unsigned char>(line[k]);
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // out is written only on success; after a refusal the caller's value stands.
  out = neg ? -v : v;
  return true;
}

}  // namespace

bool WriteMap(const Location& Map, TextOut& F) {
  // The record is the header, the width and the height, then pairs of run length and terrain code,
  // a line of stars, and run lengths alone for the visibility. Once a write fails, ok stops the
  // later writes, though the walk over the board still goes to its end.
  bool ok = F.WriteLine(MAP_RECORD_HEADER) && PutNumber(F, XMAX) && PutNumber(F, YMAX);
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
  // The loop writes a run only when the code changes, so the last run is still pending here.
  ok = ok && PutNumber(F, count) && PutNumber(F, t) && F.WriteLine("***");
  p = Point{1, 1, 0};
  // Only lengths are written, so reader and writer must agree that the first run is unseen. If the
  // first squares are seen, seen, unseen, the lines start with 0 and then 2.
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

bool WriteMap(const Location& Map, std::FILE* F) {
  if (F == nullptr) return false;
  FileTextOut out(F);
  return WriteMap(Map, out);
}

bool ReadMap(TextIn& F, Location& Map, std::string* Error, bool Log) {
  // The old contents go first. After a failure the map holds default squares plus the runs read so
  // far, so the caller must not take it for the board it had before.
  Map = Location{};
  // Returns false so that each refusal below is a single return. The text in Error carries the
  // "ERROR: ReadMap: " prefix only when the message was also logged.
  auto fail = [&](const std::string& why) {
    const std::string err = "ERROR: ReadMap: " + why;
    if (Log) ErrorMessage_Fork(err);
    if (Error) *Error = Log ? err : why;
    return false;
  };
  std::string line;
  // These are the header, the width and the height. They are stepped over without comparing their
  // text; the size used below comes from XMAX and YMAX.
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
    if (count <= 0) continue;  // a run of no squares sets nothing, whatever its code
    if (!ValidTerrain(static_cast<int>(terr)) || terr != static_cast<int>(terr))
      return fail("terrain code " + std::to_string(terr) + " is not in the table");
    // This test must come before the loop that stores: it keeps done below total, and with it both
    // indices inside Cells.
    if (count > total - done) return fail("a terrain run goes past the last square");
    for (long k = 0; k < count; ++k, ++done) {
      // done numbers the squares from 0 in the order of NextPoint, while Cells counts from 0 in
      // both directions. When done equals XMAX the indices are [0][1], which is square (1, 2).
      Map.Cells[done % XMAX][done / XMAX].Terr = static_cast<int16_t>(terr);
    }
  }
  // Steps over the separator line; its text is not compared.
  if (!GetLine(F, line)) return fail("the record ends before its visibility");
  done = 0;
  bool v = false;
  // A run of no squares (the first one is 0 when square (1, 1) was seen)
  // sets nothing but still switches between unseen and seen. Every run
  // takes a line, so a record of such runs ends with the file.
  while (done < total) {
    long count = 0;
    if (!GetLine(F, line)) return fail("the record ends inside its visibility runs");
    if (!ParseCount(line, count)) return fail("a visibility count is not a number: \"" + line + "\"");
    if (count > total - done) return fail("a visibility run goes past the last square");
    // A count of 0 or less stores nothing here, yet the switch of v after the loop still happens.
    for (long k = 0; k < count; ++k, ++done) {
      Map.Cells[done % XMAX][done / XMAX].Visible = v;
    }
    v = !v;
  }
  // Emptied on success, so a string used again does not keep an older message.
  if (Error) Error->clear();
  return true;
}

bool ReadMap(std::FILE* F, Location& Map, std::string* Error, bool Log) {
  if (F == nullptr) {
    // Leaves the same state as a failure in the reader below: a default map and a message with the
    // prefix only when logged.
    Map = Location{};
    const std::string why = "no file";
    if (Log) ErrorMessage_Fork("ERROR: ReadMap: " + why);
    if (Error) *Error = Log ? "ERROR: ReadMap: " + why : why;
    return false;
  }
  FileTextIn in(F);
  return ReadMap(in, Map, Error, Log);
}
