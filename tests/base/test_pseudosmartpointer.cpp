/*
 * Checks the registry that watches SmartPointer variables: Attach_SmartPointer enters a variable
 * under a name, and CheckAndNil_Pointer clears the registered variables that hold a given address
 * and returns whether it found one. The fixture routes log lines into lines_, so tests can compare
 * the reports word for word. Build_Debug and Debug_MemoryLeak are global switches that decide
 * which lines appear, so tests that depend on them set them first and TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/pseudosmartpointer.h"

namespace {

std::vector<std::string>* g_lines = nullptr;
// Writes through g_lines without a null check, so it may be the log hook only while the fixture
// has g_lines pointing at its own vector.
void Capture(const std::string& line) { g_lines->push_back(line); }

struct Thing {
  int x;
};

// Captures log lines and restores the configuration afterwards.
class RegistryTest : public ::testing::Test {
protected:
  void SetUp() override {
    debug_ = Build_Debug;
    trace_ = Debug_MemoryLeak;
    // Trace lines would land in lines_ and upset the exact comparisons; tests that want them
    // switch this on themselves.
    Debug_MemoryLeak = false;
    g_lines = &lines_;
    SetLogLineProc(&Capture);
  }
  void TearDown() override {
    // The hook goes before g_lines is cleared, the reverse of SetUp, so that no log line reaches
    // Capture with a null pointer.
    SetLogLineProc(nullptr);
    g_lines = nullptr;
    Build_Debug = debug_;
    Debug_MemoryLeak = trace_;
  }
  std::vector<std::string> lines_;
  bool debug_ = false;
  bool trace_ = false;
};

}  // namespace

TEST_F(RegistryTest, EveryHolderIsClearedAndReportedNewestFirst) {
  Build_Debug = true;
  Thing t{1}, other{2};
  SmartPointer<Thing> a, b, c, untouched;
  Attach_SmartPointer("A_Var: ThingPtr", &a);
  Attach_SmartPointer("B_Var: ThingPtr", &b);
  Attach_SmartPointer("C_Var: ThingPtr", &c);
  Attach_SmartPointer("Nil_Var: ThingPtr", &untouched);
  a = &t;
  b = &other;
  c = &t;
  // A and C hold &t, B holds another address and Nil_Var holds null. Only the two matches are
  // cleared, and C, attached after A, is reported first.
  EXPECT_TRUE(CheckAndNil_Pointer("DisposeVrenn()", &t, false));
  EXPECT_EQ(a.get(), nullptr);
  EXPECT_EQ(c.get(), nullptr);
  EXPECT_EQ(b.get(), &other);
  EXPECT_EQ(untouched.get(), nullptr);
  std::string hex = PointerHex(&t);
  EXPECT_EQ(lines_, (std::vector<std::string>{"WARNING: DisposeVrenn() (C_Var: ThingPtr) is purged. :" + hex,
                                              "WARNING: DisposeVrenn() (A_Var: ThingPtr) is purged. :" + hex}));
  // The first call left no registered variable with this address, so repeating it finds nothing.
  EXPECT_FALSE(CheckAndNil_Pointer("DisposeVrenn()", &t, false));
}

// With report set the line is an ERROR in either configuration; without it, a WARNING that appears
// only when Build_Debug is on. The variable is cleared in every case, even when nothing is logged.
TEST_F(RegistryTest, ReportKindsAndConfigurations) {
  struct Case {
    bool debug;
    bool report;
    const char* msg;
    const char* line;  // nullptr: no line
  } cases[] = {
      {true, true, "NewVrenn()", "ERROR: NewVrenn() (V: ThingPtr) is purged. :"},
      {false, true, "NewVrenn()", "ERROR: NewVrenn() (V: ThingPtr) is purged. :"},
      {true, false, "DisposeVrenn()", "WARNING: DisposeVrenn() (V: ThingPtr) is purged. :"},
      {false, false, "DisposeVrenn()", nullptr},
      {true, true, "", nullptr},  // an empty message clears silently
  };
  for (const Case& c : cases) {
    lines_.clear();
    Build_Debug = c.debug;
    Thing t{0};
    SmartPointer<Thing> v;
    Attach_SmartPointer("V: ThingPtr", &v);
    v = &t;
    EXPECT_TRUE(CheckAndNil_Pointer(c.msg, &t, c.report));
    EXPECT_EQ(v.get(), nullptr);
    if (c.line) {
      EXPECT_EQ(lines_, std::vector<std::string>{c.line + PointerHex(&t)}) << c.msg;
    } else {
      EXPECT_TRUE(lines_.empty()) << c.msg;
    }
  }
}

TEST_F(RegistryTest, NilAndUnheldAddressesDoNothing) {
  SmartPointer<Thing> v;
  Attach_SmartPointer("V: ThingPtr", &v);
  Thing t{0};
  // The variable itself is null here, so a plain comparison would match; a null address must still
  // count as not found.
  EXPECT_FALSE(CheckAndNil_Pointer("x", nullptr, true));
  EXPECT_FALSE(CheckAndNil_Pointer("x", &t, true));
  EXPECT_TRUE(lines_.empty());
}

TEST_F(RegistryTest, ReassignedVariablesAreFollowed) {
  Thing t1{1}, t2{2};
  SmartPointer<Thing> v;
  v = &t1;  // held before registration
  Attach_SmartPointer("V: ThingPtr", &v);
  v = &t2;
  // The value held at registration is no longer current: once v moves on to t2, t1 has no holder
  // and v must stay untouched.
  EXPECT_FALSE(CheckAndNil_Pointer("x", &t1, true));
  EXPECT_EQ(v.get(), &t2);
  v = nullptr;
  EXPECT_FALSE(CheckAndNil_Pointer("x", &t2, true));
  v = &t1;
  EXPECT_TRUE(CheckAndNil_Pointer("", &t1, true));
  EXPECT_EQ(v.get(), nullptr);
}

TEST_F(RegistryTest, VariablesHandedByReferenceStayWatched) {
  Build_Debug = true;
  Thing t1{1}, t2{2};
  SmartPointer<Thing> v;
  Attach_SmartPointer("V: ThingPtr", &v);
  v = &t1;
  {
    // Writes through raw bypass the assignment of SmartPointer, so the registry has to find the
    // current value without being told of each change. The inner block ends the life of ref before
    // the last check.
    auto ref = v.Var();
    Thing*& raw = ref;
    // A routine that empties its head before freeing finds no holder.
    raw = nullptr;
    EXPECT_FALSE(CheckAndNil_Pointer("DisposeVrenn()", &t1, false));
    // One that stores a new head which is then freed is still caught.
    raw = &t2;
    EXPECT_TRUE(CheckAndNil_Pointer("", &t2, true));
    EXPECT_EQ(raw, nullptr);
    // Stored while ref is alive but looked up after it is gone, so the value must remain visible
    // through v.
    raw = &t2;
  }
  // The first check found no holder and the second had an empty message, so neither logged.
  EXPECT_TRUE(lines_.empty());
  EXPECT_TRUE(CheckAndNil_Pointer("", &t2, true));
  EXPECT_EQ(v.get(), nullptr);
}

TEST_F(RegistryTest, MemoryTraceOnlyInTheDebugConfiguration) {
  Thing t{0};
  Debug_MemoryLeak = true;
  Build_Debug = false;
  // Both switches are needed: of the three calls, made with trace only, with both and with debug
  // only, just the middle one logs.
  Trace_MemoryLeak("NewVrenn() New", &t);
  EXPECT_TRUE(lines_.empty());
  Build_Debug = true;
  Trace_MemoryLeak("NewVrenn() New", &t);
  Debug_MemoryLeak = false;
  Trace_MemoryLeak("NewVrenn() New", &t);
  EXPECT_EQ(lines_, std::vector<std::string>{"MEMORY_TRACE: NewVrenn() New :" + PointerHex(&t)});
}

TEST_F(RegistryTest, PointerHexIsSixteenUpperCaseDigits) {
  EXPECT_EQ(PointerHex(nullptr), "0000000000000000");
  // Eight hex digits are padded with eight zeros in front.
  EXPECT_EQ(PointerHex(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(0xABCDEF12u))), "00000000ABCDEF12");
}

TEST_F(RegistryTest, DetachAndPurgeForgetEntries) {
  // Counts are compared with this starting value, so entries registered elsewhere do not matter.
  int before = NumSmartPointers();
  Thing t{0};
  SmartPointer<Thing> v;
  Attach_SmartPointer("V: ThingPtr", &v);
  Attach_SmartPointer("V again: ThingPtr", &v);  // a variable is registered once
  EXPECT_EQ(NumSmartPointers(), before + 1);
  Detach_SmartPointer(&v);
  EXPECT_EQ(NumSmartPointers(), before);
  v = &t;
  // A detached variable is no longer searched, although it still holds &t.
  EXPECT_FALSE(CheckAndNil_Pointer("", &t, true));
  EXPECT_EQ(v.get(), &t);

  // Shut-down frees every entry; the variables keep their values and work
  // on as plain pointers.
  SmartPointer<Thing> w;
  Attach_SmartPointer("W: ThingPtr", &w);
  w = &t;
  // Switched on just before Purge, so that its trace line is logged without lines from the steps
  // above.
  Build_Debug = true;
  Debug_MemoryLeak = true;
  Purge();
  EXPECT_EQ(NumSmartPointers(), 0);
  EXPECT_FALSE(w.IsRegistered());
  EXPECT_EQ(w.get(), &t);
  EXPECT_FALSE(CheckAndNil_Pointer("", &t, true));
  // W is the one entry this test left registered, hence one line. The assertion also protects the
  // index below.
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_EQ(lines_[0].rfind("MEMORY_TRACE: Purge() Dispose :", 0), 0u);
}
