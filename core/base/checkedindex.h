// One rule for an index that may lie outside its table.
//
// The game's tables are numbered from 1 (stats 1..8, the map 1..50, the key
// map 1..72) or from other bases, and many indexes come from data: a
// definition file, a save, a configuration line, a script. Such an index is
// never trusted. Every accessor that takes one follows the same rule:
//   - inside the range it reaches the element;
//   - outside, it reads the table's neutral value (zero, an empty entry, the
//     first terrain) and a write lands in a scratch value that is thrown
//     away; the first stray index of each table is reported in the log;
//   - it never throws and never stops the program.
// A new table numbered from data uses IndexedTable, or checked::At and
// checked::Ref over its own array, and so follows the rule too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace checked {

// Logs "ERROR: index I of TABLE is outside FIRST..LAST; ..." the first time
// that table meets a stray index; later ones are only counted.
void ReportOutOfRange(const char* table, std::int64_t index, std::int64_t first, std::int64_t last);

// How many stray indexes were met since the last reset, and the reset
// itself (which also forgets which tables have reported). For tests: a test
// that wants to see its own report resets first.
std::int64_t OutOfRangeCount();
void ResetReports();

// Element i of a table numbered first.. and stored in items; a stray i
// reads neutral.
template <typename Items, typename T>
const T& At(const Items& items, std::int64_t i, std::int64_t first, const char* table, const T& neutral) {
  const std::int64_t n = static_cast<std::int64_t>(std::size(items));
  if (i >= first && i - first < n) return items[static_cast<std::size_t>(i - first)];
  ReportOutOfRange(table, i, first, first + n - 1);
  return neutral;
}

// The same for writing: a stray i gets scratch, set to neutral first, so
// that what is written there is lost and what is read there is neutral.
template <typename Items, typename T>
T& Ref(Items& items, std::int64_t i, std::int64_t first, const char* table, T& scratch, const T& neutral) {
  const std::int64_t n = static_cast<std::int64_t>(std::size(items));
  if (i >= first && i - first < n) return items[static_cast<std::size_t>(i - first)];
  ReportOutOfRange(table, i, first, first + n - 1);
  scratch = neutral;
  return scratch;
}

}  // namespace checked

// A table indexed from First to Last, as the game's tables are numbered; a
// stray index follows the rule above, its neutral value being T{}.
template <typename T, int First, int Last>
struct IndexedTable {
  static_assert(Last >= First);
  std::array<T, Last - First + 1> items{};

  static constexpr int first() { return First; }
  static constexpr int last() { return Last; }
  static constexpr bool InRange(int i) { return i >= First && i <= Last; }
  T& operator[](int i) { return checked::Ref(items, i, First, "a table", scratch_, neutral_); }
  const T& operator[](int i) const { return checked::At(items, i, First, "a table", neutral_); }

private:
  static inline T scratch_{};
  static inline const T neutral_{};
};
