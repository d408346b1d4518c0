// The explicit start-up list of a program. Every unit with start-up work has
// an Init and a Done routine; each program lists its units in the order they
// must start, and they are finalised in reverse. Nothing relies on static
// constructors, whose order C++ does not fix across files.
#pragma once

#include <cstddef>
#include <string>

struct UnitEntry {
  const char* name;  // for messages only
  void (*init)();    // may be null
  void (*done)();    // may be null
};

// Starts the units in order. A unit that halts the program (HaltProgram)
// leaves the ones already started to be finalised.
void StartUnits(const UnitEntry* units, std::size_t count);

// Finalises every started unit in reverse order. Safe to call twice.
void StopUnits();

// Stops the program: finalises the started units, then exits with code.
[[noreturn]] void HaltProgram(int code);

// The debug configuration's unit lines: "DEBUG: " + file at start and the
// same followed by "(finalization)" at shut-down.
void UnitStartLine(const std::string& file);
void UnitDoneLine(const std::string& file);
