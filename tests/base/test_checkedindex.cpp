/*
 * Checks tables that answer a stray index with a neutral value. Entries are set through the index
 * operator, then stray positions are read and written, while a log capture and a stray counter
 * show what was reported. The count and the report marks outlive a table, so the test resets them
 * at both ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/checkedindex.h"
#include "tests/base/log_capture.h"

namespace {

struct Entry {
  std::string name;
  int value = 0;
};

TEST(CheckedIndex, StrayIndexesReadTheNeutralValueAndReportOncePerTable) {
  checked::ResetReports();
  LogCapture log;
  IndexedTable<Entry, 1, 3> table;
  table[1] = {"one", 1};
  table[3] = {"three", 3};
  EXPECT_EQ(table[3].name, "three");
  EXPECT_TRUE(log.lines().empty());

  for (int stray : {0, 4, -40000}) {
    EXPECT_TRUE(table[stray].name.empty()) << stray;
    const IndexedTable<Entry, 1, 3>& read = table;
    EXPECT_EQ(read[stray].value, 0) << stray;
  }
  // A write through a stray index lands nowhere: the next stray read is
  // neutral again, and the real entries are untouched.
  table[9] = {"lost", 9};
  EXPECT_TRUE(table[9].name.empty());
  EXPECT_EQ(table[1].name, "one");
  // Three stray indexes read through both the non-const and the const table make six, the write to
  // 9 and the read after it make eight.
  EXPECT_EQ(checked::OutOfRangeCount(), 8);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0],
            "ERROR: index 0 of a table is outside 1..3; the neutral value is used (further stray indexes of it are "
            "not reported).");

  // Another table reports its own first stray index.
  int plain[5] = {10, 20, 30, 40, 50};
  const int neutral = -1;
  EXPECT_EQ(checked::At(plain, 0, 0, "the plain table", neutral), 10);
  EXPECT_EQ(checked::At(plain, 5, 0, "the plain table", neutral), -1);
  int scratch = 0;
  checked::Ref(plain, 7, 0, "the plain table", scratch, neutral) = 99;
  EXPECT_EQ(plain[4], 50);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[1].rfind("ERROR: index 5 of the plain table is outside 0..4;", 0), 0u) << log.lines()[1];
  checked::ResetReports();
}

}  // namespace
