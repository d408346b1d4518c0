// Entries of the tables of upward procedures: an unset one says so once in
// the log and gives the neutral result; a set one is called.
#include <gtest/gtest.h>

#include <string>

#include "core/base/upcall.h"
#include "tests/base/log_capture.h"

namespace {

// One entry for each kind of result: a number, a pointer, a string and none. The quoted name is
// the one the warning prints.
struct Table {
  Upcall<int(int, int)> Sum{"Sum"};
  Upcall<const char*(int)> Name{"Name"};
  Upcall<std::string(const std::string&)> Echo{"Echo"};
  Upcall<void(int)> Note{"Note"};
};

int g_noted = 0;
int Add(int a, int b) { return a + b; }
const char* Seven(int) { return "seven"; }
std::string Twice(const std::string& s) { return s + s; }
void Keep(int n) { g_noted = n; }

TEST(Upcall, AnUnsetEntryLogsOnceAndGivesTheNeutralResult) {
  LogCapture log;
  Table t;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t.Sum(2, 3), 0);
    EXPECT_EQ(t.Name(7), nullptr);
    EXPECT_EQ(t.Echo("ab"), "");
    t.Note(5);
  }
  EXPECT_FALSE(t.Sum.IsSet());
  const std::vector<std::string> expect = {
      "WARNING: the upward call Sum is not wired up; it does nothing.",
      "WARNING: the upward call Name is not wired up; it does nothing.",
      "WARNING: the upward call Echo is not wired up; it does nothing.",
      "WARNING: the upward call Note is not wired up; it does nothing.",
  };
  // Three rounds over four entries make twelve calls but only four warnings, in the order of the
  // first calls. IsSet adds none.
  EXPECT_EQ(log.Messages(), expect);
}

TEST(Upcall, ASetEntryIsCalledWithItsArguments) {
  LogCapture log;
  Table t;
  t.Sum = &Add;
  t.Name = &Seven;
  t.Echo = &Twice;
  t.Note = &Keep;
  EXPECT_TRUE(t.Sum.IsSet());
  EXPECT_EQ(t.Sum.Get(), &Add);
  EXPECT_EQ(t.Sum(2, 3), 5);
  EXPECT_STREQ(t.Name(7), "seven");
  EXPECT_EQ(t.Echo("ab"), "abab");
  // Cleared first, so that the 5 checked below can only come from this call.
  g_noted = 0;
  t.Note(5);
  EXPECT_EQ(g_noted, 5);
  EXPECT_TRUE(log.Messages().empty());
  // Emptied again, it is neutral again.
  t.Sum = nullptr;
  EXPECT_EQ(t.Sum(2, 3), 0);
  // Sum was set during its earlier call and so had not warned yet; the call after emptying gives
  // its first warning.
  EXPECT_EQ(log.Messages().size(), 1u);
}

TEST(Upcall, AGuardPutsTheTableBack) {
  Table t;
  t.Sum = &Add;
  {
    // The guard restores the whole table at the end of the scope: Sum gets Add back, and Note, set
    // only inside, is unset again.
    UpcallGuard<Table> keep(t);
    t.Sum = nullptr;
    t.Note = &Keep;
  }
  EXPECT_EQ(t.Sum.Get(), &Add);
  EXPECT_FALSE(t.Note.IsSet());
}

}  // namespace
