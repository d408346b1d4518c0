// Shared fixture of the vrenn model tests: quiet memory trace, captured log
// lines, and a check that every vrenn and attribute node made in the test
// was freed again.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/pseudosmartpointer.h"
#include "core/model/vrenns.h"

namespace modeltest {

inline std::vector<std::string>* g_lines = nullptr;
inline void Capture(const std::string& line) {
  if (g_lines) g_lines->push_back(line);
}

class VrennTest : public ::testing::Test {
protected:
  void SetUp() override {
    debug_ = Build_Debug;
    trace_ = Debug_MemoryLeak;
    Debug_MemoryLeak = false;
    g_lines = &lines_;
    SetLogLineProc(&Capture);
    vrenns_ = NumLiveVrennAllocations();
    natts_ = NumLiveNAttAllocations();
    satts_ = NumLiveSAttAllocations();
  }
  void TearDown() override {
    SetLogLineProc(nullptr);
    g_lines = nullptr;
    Build_Debug = debug_;
    Debug_MemoryLeak = trace_;
    EXPECT_EQ(NumLiveVrennAllocations(), vrenns_) << "vrenns leaked";
    EXPECT_EQ(NumLiveNAttAllocations(), natts_) << "NAtt nodes leaked";
    EXPECT_EQ(NumLiveSAttAllocations(), satts_) << "SAtt nodes leaked";
  }

  // Log lines that begin with prefix.
  std::vector<std::string> LinesStarting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : lines_)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  std::vector<std::string> lines_;

private:
  bool debug_ = false;
  bool trace_ = false;
  int64_t vrenns_ = 0, natts_ = 0, satts_ = 0;
};

// A forest head freed at the end of the scope.
struct Forest {
  VrennPtr head = nullptr;
  ~Forest() { DisposeVrenn(head); }
  VrennPtr Add(int16_t g = 0, int16_t s = 0, int16_t v = 0) {
    VrennPtr n = AddVrenn(head, nullptr);
    n->G = g;
    n->S = s;
    n->V = v;
    return n;
  }
};

inline VrennPtr AddSub(VrennPtr parent, int16_t g = 0, int16_t s = 0, int16_t v = 0) {
  VrennPtr n = NewVrenn(nullptr);
  n->G = g;
  n->S = s;
  n->V = v;
  InsertSubCom(parent, n);
  return n;
}

inline VrennPtr AddInv(VrennPtr parent, int16_t g = 0, int16_t s = 0, int16_t v = 0) {
  VrennPtr n = NewVrenn(nullptr);
  n->G = g;
  n->S = s;
  n->V = v;
  InsertInvCom(parent, n);
  return n;
}

}  // namespace modeltest
