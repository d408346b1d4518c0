// Error reports and the log. Every part of the game reports problems and
// traces through these two routines.
#pragma once

#include <cstdio>
#include <string>

extern const char* const LOGFILE;  // "debug.log"
extern bool FP_Ready;              // the log file is open

// One log line, exactly as given (callers carry their own "ERROR: " etc.).
void ErrorMessage_Fork(const std::string& msg);

// The log line, and in the windowed programs a modal box titled "ERROR".
void ErrorMessage(const std::string& msg);

// Start-up and shut-down of the unit: in the debug configuration they open
// "debug.log" for appending and close it again.
void InitErrmsg();
void DoneErrmsg();

// Where log lines go when the log file is not in use. The console program's
// front-end points this elsewhere while the terminal is the game's screen;
// nullptr restores the default.
using LogLineProc = void (*)(const std::string& line);
void SetLogLineProc(LogLineProc proc);
