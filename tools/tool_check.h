// The content checker of zorva-tool check: the scripts, plots and scenes
// of the shipped data, read as the game reads them and walked word by word
// without running anything.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/base/errmsg.h"

namespace toolcheck {

// Run in the data directory after the content units and the script
// interpreter have started (the interpreter's table of command words is
// what a script may use). Appends one "ERROR: file:line: what" line per
// problem to Problems and one note per thing worth knowing to Notes.
//
// Pending holds command words that other work will add to the interpreter
// soon: a script may use them without a problem (each use is a note), and
// a pending word the interpreter already knows is a problem, so that the
// list is pruned as the words arrive.
// Restore is the log procedure to put back after the quiet second reading
// of each file.
void CheckContent(const std::set<std::string>& Pending, std::vector<std::string>& Problems,
                  std::vector<std::string>& Notes, LogLineProc Restore);

// The pending words of a file: one word a line, "%" lines and blank lines
// skipped, upper-cased. False when the file cannot be read.
bool ReadPendingWords(const std::string& Path, std::set<std::string>& Words);

// A fixed map file (what the map editor saves into Series) begins with the
// location record's title line; it is no definition file.
bool IsFixedMapFile(const std::string& Path);

}  // namespace toolcheck
