// Collects the log lines written while it lives (tests of this directory).
#pragma once

#include <string>
#include <vector>

#include "core/base/errmsg.h"

class LogCapture {
public:
  LogCapture() {
    Lines().clear();
    SetLogLineProc(&Keep);
  }
  ~LogCapture() { SetLogLineProc(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return Lines(); }
  void clear() { Lines().clear(); }
  // The lines other than the trace of the debug configuration (the units'
  // start and end lines and the memory trace).
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const std::string& l : Lines()) {
      if (l.rfind("DEBUG: ", 0) != 0 && l.rfind("MEMORY_TRACE: ", 0) != 0) out.push_back(l);
    }
    return out;
  }
  bool Has(const std::string& line) const {
    for (const std::string& l : Lines()) {
      if (l == line) return true;
    }
    return false;
  }

private:
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static void Keep(const std::string& line) { Lines().push_back(line); }
};
