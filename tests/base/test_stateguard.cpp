/*
 * Checks two scope guards for global state. SavedState copies a variable and writes the copy back
 * when it goes out of scope; ResetState calls a given function on entry and again on exit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/checkedindex.h"
#include "core/base/program.h"
#include "tests/support/stateguard.h"

namespace {

// A unit's record as the coming units keep theirs.
struct SampleState {
  std::vector<std::string> names;
  int turn = 0;
};
SampleState g_sample;
int g_resets = 0;
// Counts its calls, so a test can tell a reset on entry from one on exit.
void ResetSample() {
  g_sample = SampleState{};
  ++g_resets;
}

TEST(StateGuard, SavedStatePutsTheRecordBackAndNests) {
  g_sample = {{"first"}, 3};
  {
    testsupport::SavedState keep(g_sample);
    g_sample.names.push_back("second");
    g_sample.turn = 9;
    {
      testsupport::SavedState inner(g_sample);
      g_sample = SampleState{};
    }
    // The inner guard restores the 9 it found, not the 3 kept by the outer one.
    EXPECT_EQ(g_sample.turn, 9);
    EXPECT_EQ(keep.saved().turn, 3);
  }
  EXPECT_EQ(g_sample.names, std::vector<std::string>{"first"});
  EXPECT_EQ(g_sample.turn, 3);

  const bool debug = Build_Debug;
  {
    testsupport::SavedState keep(Build_Debug);
    Build_Debug = !debug;
  }
  EXPECT_EQ(Build_Debug, debug);
}

TEST(StateGuard, ResetStateResetsOnEntryAndExit) {
  g_sample = {{"left over"}, 5};
  g_resets = 0;
  {
    testsupport::ResetState fresh(&ResetSample);
    EXPECT_TRUE(g_sample.names.empty());
    EXPECT_EQ(g_resets, 1);
    g_sample.turn = 7;
  }
  // The 7 written inside the block is gone, which needs the second reset.
  EXPECT_EQ(g_sample.turn, 0);
  EXPECT_EQ(g_resets, 2);

  // A real unit's reset: the stray-index reports start over for the test.
  {
    testsupport::ResetState fresh(&checked::ResetReports);
    const int table[2] = {1, 2};
    const int neutral = 0;
    // 5 is outside the two-entry table, so one report is counted; the exit reset must clear it.
    checked::At(table, 5, 1, "a guarded table", neutral);
    EXPECT_EQ(checked::OutOfRangeCount(), 1);
  }
  EXPECT_EQ(checked::OutOfRangeCount(), 0);
}

}  // namespace
