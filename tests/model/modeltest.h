// Shared fixture of the vrenn model tests: quiet memory trace, captured log
// lines, and a check that every vrenn and attribute node made in the test
// was freed again.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/textlines.h"
#include "core/model/vrennsave.h"
#include "core/model/vrenns.h"

namespace modeltest {

// The save text of a forest, written in memory.
inline std::string Write(VrennPtr forest) {
  std::string out;
  StringTextOut o(out);
  EXPECT_TRUE(WriteCVrenns(o, forest));
  return out;
}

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

// A description of a tree with everything the save text keeps. Numeric
// attributes in their order, or sorted, so that trees can be compared
// whatever that order.
inline void DescribeTree(VrennPtr list, int depth, bool sort_numbers, std::string& out) {
  for (VrennPtr v = list; v; v = v->Next) {
    out += std::string(depth * 2, ' ') + std::to_string(v->G) + "/" + std::to_string(v->S) + "/" +
           std::to_string(v->V) + " scale " + std::to_string(v->Scale) + " stats";
    for (int i = 1; i <= NumVrennStats; ++i) out += " " + std::to_string(v->Stat[i]);
    std::vector<std::string> na;
    for (NAttPtr n = v->NA; n; n = n->Next)
      na.push_back(std::to_string(n->G) + ":" + std::to_string(n->S) + "=" + std::to_string(n->V));
    if (sort_numbers) std::sort(na.begin(), na.end());
    for (const std::string& s : na) out += " " + s;
    for (SAttPtr a = v->SA; a; a = a->Next) out += " [" + a->Info + "]";
    out += "\n";
    if (v->InvCom) {
      out += std::string(depth * 2, ' ') + " inv:\n";
      DescribeTree(v->InvCom, depth + 1, sort_numbers, out);
    }
    if (v->SubCom) {
      out += std::string(depth * 2, ' ') + " sub:\n";
      DescribeTree(v->SubCom, depth + 1, sort_numbers, out);
    }
  }
}

inline std::string DescribeTree(VrennPtr list, bool sort_numbers) {
  std::string out;
  DescribeTree(list, 0, sort_numbers, out);
  return out;
}

}  // namespace modeltest
