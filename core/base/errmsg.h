// Error reports and the log. Every part of the game reports problems and
// traces through these two routines.
#pragma once

#include <cstdio>
#include <string>

extern const char* const LOGFILE;  // "debug.log"
extern bool FP_Ready;              // the log file is open

// The text as a log line shows it: control bytes (0-31 and 127), which a
// terminal would obey, become "\x" and two hex digits (ESC is "\x1B");
// every other byte is kept, so multibyte text passes unchanged.
std::string EscapeLogText(const std::string& msg);

// One log line, as given (callers carry their own "ERROR: " etc.) but for
// its control bytes, which are escaped: log lines quote data files, and
// whatever the log is shown on must not take orders from them.
void ErrorMessage_Fork(const std::string& msg);

// The log line, then the program stops at once (std::abort, so that a
// debugger or a death test sees where). For the debug build's checks that
// a remembered answer still is what a fresh reading gives: a mismatch is
// a fault of the code, and going on would spread it.
[[noreturn]] void FatalMessage(const std::string& msg);

// The log line, and in the windowed programs a modal box titled "ERROR"
// (with the same escaped text).
void ErrorMessage(const std::string& msg);

// Start-up and shut-down of the unit: in the debug configuration they open
// "debug.log" for appending and close it again.
void InitErrmsg();
// The working directory has changed (the data directory was found
// elsewhere): the debug build's log follows it. A log this run made is
// moved whole, so nothing is left where the program was started.
void RelocateLogFile(const std::string& old_dir);
void DoneErrmsg();

// A broken file must not bury the log (a corrupt definition file once gave
// hundreds of thousands of lines): while a reader holds a FileProblemCap
// for a file, only the first FILE_PROBLEM_LIMIT problems reported for it
// through FileProblemMessage are logged, and the cap's end logs one line
// "NOTICE: <file>: <n> more problems skipped." when there were more.
// Caps nest (a file read while another is read has its own).
inline constexpr long FILE_PROBLEM_LIMIT = 30;

class FileProblemCap {
public:
  explicit FileProblemCap(std::string file);
  ~FileProblemCap();
  FileProblemCap(const FileProblemCap&) = delete;
  FileProblemCap& operator=(const FileProblemCap&) = delete;

  long Reported() const { return reported_; }
  long Skipped() const { return skipped_; }

private:
  friend void FileProblemMessage(const std::string& file, const std::string& line);
  std::string file_;
  long reported_ = 0;
  long skipped_ = 0;
  FileProblemCap* outer_;
};

// ErrorMessage_Fork of the line, counted against the innermost cap held for
// the file; without one the line is always logged.
void FileProblemMessage(const std::string& file, const std::string& line);

// Where log lines go when the log file is not in use. The console program's
// front-end points this elsewhere while the terminal is the game's screen;
// nullptr restores the default.
using LogLineProc = void (*)(const std::string& line);
void SetLogLineProc(LogLineProc proc);
