// The save text of vrenn trees: characters, units and the vrenn parts of
// campaigns are stored as lines of text. A forest is the records of its
// vrenns in list order followed by a line "-1"; one record is
//   0 G S V Scale
//   Stats i v i v ...      (only the stats that differ from the kind's default)
//   0 group slot value     (one line per numeric attribute, in list order)
//   -1
//   KEY <value>            (each string attribute that has a "<")
//   Z
//   the forest of its InvCom list
//   the forest of its SubCom list
#pragma once

#include <cstdio>

#include "core/base/textlines.h"
#include "core/model/vrenns.h"

// Trees deeper than this are refused by the reader; real ones are far
// shallower.
inline constexpr int SAVE_TEXT_MAX_DEPTH = 100;

// Purges the removed attributes of the whole forest, then writes it. False
// when a write failed.
bool WriteCVrenns(TextOut& out, VrennPtr forest);
bool WriteCVrenns(std::FILE* f, VrennPtr forest);

// Reads one forest (its vrenns have no parent) and returns its first vrenn;
// nil for an empty forest ("-1" alone). A stats pair whose index is not
// 1..8 is skipped with its value, and so is a line whose first number is
// neither 0 nor -1. A damaged text (the end of the file inside a record or
// before the forest's "-1", a number that does not parse or does not fit
// its field, a tree deeper than SAVE_TEXT_MAX_DEPTH) logs an "ERROR: " line
// naming the line, frees everything read and gives nil; *ok (when given)
// tells the two nils apart.
VrennPtr ReadCVrenns(TextIn& in, bool* ok = nullptr);
VrennPtr ReadCVrenns(std::FILE* f, bool* ok = nullptr);

// ReadCVrenns followed by RestoreNAttFileOrder, in one pass.
VrennPtr ReadCVrennsInFileOrder(TextIn& in, bool* ok = nullptr);

// ReadCVrenns gives each vrenn's numeric attributes in reverse file order
// (callers rely on that); this turns every list of the forest, and of the
// trees below it, round again, so that a tree read and written again gives
// the very lines it was read from. The walk keeps its own stack.
void RestoreNAttFileOrder(VrennPtr forest);
