/*
 * Starts and stops the units, keeping the started ones on a stack so that they finish in reverse
 * order.
 */
#include "core/base/startup.h"

#include <cstdlib>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/program.h"

namespace {
std::vector<const UnitEntry*> g_started;
}

void StartUnits(const UnitEntry* units, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    // Recorded before init runs, so a unit whose own init halts the program is finalised too.
    g_started.push_back(&units[i]);
    if (units[i].init) units[i].init();
  }
}

void StopUnits() {
  while (!g_started.empty()) {
    const UnitEntry* u = g_started.back();
    // Popped before done runs, so a nested StopUnits does not finalise the unit twice.
    g_started.pop_back();
    if (u->done) u->done();
  }
}

void HaltProgram(int code) {
  StopUnits();
  std::exit(code);
}

void UnitStartLine(const std::string& file) {
  if (Build_Debug) ErrorMessage_Fork("DEBUG: " + file);
}

void UnitDoneLine(const std::string& file) {
  if (Build_Debug) ErrorMessage_Fork("DEBUG: " + file + "(finalization)");
}
