#include "core/base/checkedindex.h"

#include <string>
#include <vector>

#include "core/base/errmsg.h"

namespace checked {

namespace {

// The tables that have reported, named with their range so that two tables
// that share a name but not a size report apart. The game runs on one
// thread; the list stays as short as the number of tables.
struct Reports {
  std::vector<std::string> tables;
  std::int64_t count = 0;
};

Reports& State() {
  static Reports r;
  return r;
}

}  // namespace

void ReportOutOfRange(const char* table, std::int64_t index, std::int64_t first, std::int64_t last) {
  Reports& r = State();
  ++r.count;
  const std::string range = std::to_string(first) + ".." + std::to_string(last);
  const std::string key = std::string(table) + " " + range;
  for (const std::string& t : r.tables)
    if (t == key) return;
  r.tables.push_back(key);
  ErrorMessage_Fork("ERROR: index " + std::to_string(index) + " of " + table + " is outside " + range +
                    "; the neutral value is used (further stray indexes of it are not reported).");
}

std::int64_t OutOfRangeCount() { return State().count; }

void ResetReports() { State() = Reports{}; }

}  // namespace checked
