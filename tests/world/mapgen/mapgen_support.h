// Shared helpers of the map generator tests: building scenes and features,
// swapping the parameter list, and questions about a finished board.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/vrenns_base.h"
#include "core/model/vrenns.h"
#include "rules/locale.h"
#include "tests/support/testsupport.h"
#include "world/mapgen/randmaps.h"

namespace mapgen_test {

// Puts a parameter list of its own in place of the loaded one for the
// lifetime of the object.
class ParamList {
public:
  explicit ParamList(std::initializer_list<std::string> lines) {
    saved_ = Standard_Param_List;
    Standard_Param_List = nullptr;
    for (const std::string& l : lines) StoreSAtt(Standard_Param_List, l);
  }
  // The shipped "GameData\randmaps.txt".
  static SAttPtr Shipped() {
    return LoadStringList(testsupport::DataPath("GameData/randmaps.txt"));
  }
  explicit ParamList(SAttPtr list) {
    saved_ = Standard_Param_List;
    Standard_Param_List = list;
  }
  ~ParamList() {
    DisposeSAtt(Standard_Param_List);
    Standard_Param_List = saved_;
  }
  ParamList(const ParamList&) = delete;
  ParamList& operator=(const ParamList&) = delete;

private:
  SAttPtr saved_;
};

inline VrennPtr NewScene(int style) {
  VrennPtr s = NewVrenn(nullptr);
  s->G = VG_SCENE;
  s->Stat[STAT_MAPGENERATOR] = static_cast<int16_t>(style);
  return s;
}

inline VrennPtr AddFeature(VrennPtr parent, int style, int x, int y, int w, int h) {
  VrennPtr f = NewVrenn(nullptr);
  f->G = VG_MAPFEATURE;
  f->S = static_cast<int16_t>(style);
  f->Stat[STAT_XPOS] = static_cast<int16_t>(x);
  f->Stat[STAT_YPOS] = static_cast<int16_t>(y);
  f->Stat[STAT_MFWIDTH] = static_cast<int16_t>(w);
  f->Stat[STAT_MFHEIGHT] = static_cast<int16_t>(h);
  if (parent != nullptr) InsertSubCom(parent, f);
  return f;
}

inline bool AllLegal(GameBoardPtr GB) {
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y)
      if (!IsLegalTerrain(GB->Map(x, y).Terr)) return false;
  return true;
}

inline int CountTerrain(GameBoardPtr GB, int terr) {
  int n = 0;
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y)
      if (GB->Map(x, y).Terr == terr) ++n;
  return n;
}

inline bool Impassable(int terr) { return TerrMan(terr).Pass < -99; }

struct Rect {
  int X, Y, W, H;
  bool operator==(const Rect&) const = default;
};

inline std::vector<Rect> CellsOf(SAttPtr cells) {
  std::vector<Rect> out;
  for (SAttPtr c = cells; c != nullptr; c = c->Next) {
    Rect r{};
    if (std::sscanf(c->Info.c_str(), "%d %d %d %d", &r.X, &r.Y, &r.W, &r.H) == 4) out.push_back(r);
  }
  return out;
}

inline std::vector<VrennPtr> DoorsOf(VrennPtr scene) {
  std::vector<VrennPtr> out;
  for (VrennPtr d = scene ? scene->InvCom : nullptr; d != nullptr; d = d->Next)
    if (d->G == VG_METATERRAIN && d->S == 1) out.push_back(d);
  return out;
}

inline int DoorX(VrennPtr d) { return NAttValue(d->NA, NAG_LOCATION, NAS_X); }
inline int DoorY(VrennPtr d) { return NAttValue(d->NA, NAG_LOCATION, NAS_Y); }

// Checks that no vrenn or attribute made during the test outlives it, and
// collects the log lines written meanwhile (the allocation trace of the
// debug configuration is switched off for the test).
inline std::vector<std::string>* g_log = nullptr;
inline void CaptureLog(const std::string& line) {
  if (g_log != nullptr) g_log->push_back(line);
}

class LeakFree : public ::testing::Test {
protected:
  void SetUp() override {
    trace_ = Debug_MemoryLeak;
    Debug_MemoryLeak = false;
    g_log = &log_;
    SetLogLineProc(&CaptureLog);
    vrenns_ = NumLiveVrennAllocations();
    natts_ = NumLiveNAttAllocations();
    satts_ = NumLiveSAttAllocations();
  }
  void TearDown() override {
    SetLogLineProc(nullptr);
    g_log = nullptr;
    Debug_MemoryLeak = trace_;
    EXPECT_EQ(NumLiveVrennAllocations(), vrenns_) << "vrenns leaked";
    EXPECT_EQ(NumLiveNAttAllocations(), natts_) << "numeric attributes leaked";
    EXPECT_EQ(NumLiveSAttAllocations(), satts_) << "string attributes leaked";
  }
  // Log lines written since SetUp that begin with prefix; clears them.
  int TakeLogLines(const std::string& prefix) {
    int n = 0;
    for (const std::string& l : log_) n += l.rfind(prefix, 0) == 0;
    log_.clear();
    return n;
  }

  // The log lines since SetUp but the debug trace; clears them.
  std::vector<std::string> TakeMessages() {
    std::vector<std::string> out;
    for (const std::string& l : log_)
      if (l.rfind("DEBUG: ", 0) != 0 && l.rfind("MEMORY_TRACE: ", 0) != 0) out.push_back(l);
    log_.clear();
    return out;
  }

private:
  bool trace_ = false;
  int64_t vrenns_ = 0, natts_ = 0, satts_ = 0;
  std::vector<std::string> log_;
};

}  // namespace mapgen_test
