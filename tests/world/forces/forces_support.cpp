#include "tests/world/forces/forces_support.h"

#include "core/base/errmsg.h"
#include "core/model/chartables.h"
#include "rules/qmparser.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"

namespace forces_test {

namespace {

std::vector<std::string>* g_log = nullptr;
void Capture(const std::string& line) {
  if (g_log != nullptr) g_log->push_back(line);
}
std::vector<std::string> g_lines;

std::string Checked(VrennPtr parent, VrennPtr list, const char* where) {
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (!VrennIsLive(p)) continue;
    if (std::string(where) == "sub" && !IsLegalSubCom(parent, p))
      return VrennName(p) + " may not be built into " + VrennName(parent);
    std::string why = Checked(p, p->SubCom, "sub");
    if (why.empty()) why = Checked(p, p->InvCom, "inv");
    if (!why.empty()) return why;
  }
  return "";
}

}  // namespace

void ForcesTest::SetUp() {
  GameTest::SetUp();
  // The debug configuration writes the log to a file; the test reads what
  // the units say instead.
  log_file_ = FP_Ready;
  FP_Ready = false;
  g_lines.clear();
  g_log = &g_lines;
  SetLogLineProc(&Capture);
}

void ForcesTest::TearDown() {
  SetLogLineProc(nullptr);
  g_log = nullptr;
  FP_Ready = log_file_;
  GameTest::TearDown();
}

int ForcesTest::TakeLogLines(const std::string& prefix) {
  int n = 0;
  for (const std::string& l : g_lines) n += l.rfind(prefix, 0) == 0;
  g_lines.clear();
  return n;
}

MonsterList::MonsterList(const std::vector<MonsterSpec>& specs) : saved_(WMonList) {
  VrennPtr list = nullptr;
  for (const MonsterSpec& s : specs) {
    VrennPtr m = NewVrenn(nullptr);
    m->G = VG_CHARACTER;
    InitChar(m);
    for (int i = 1; i <= 8; ++i) m->Stat[i] = 10;
    m->V = static_cast<int16_t>(s.threat);
    m->Scale = static_cast<int16_t>(s.scale);
    SetSAtt(m->SA, "NAME <" + s.name + ">");
    SetSAtt(m->SA, "TYPE <" + s.type + ">");
    ExpandCharacter(m);
    AppendVrenn(list, m);
  }
  WMonList = list;  // the loaded list is kept in saved_
}

MonsterList::~MonsterList() {
  VrennPtr mine = WMonList;
  WMonList = saved_;
  DisposeVrenn(mine);
}

std::string WhyIllegal(VrennPtr model) {
  if (!VrennIsLive(model)) return "not a live vrenn";
  if (model->G == VG_MECHA) {
    std::vector<std::string> faults = MechaDesignFaults(model);
    if (!faults.empty()) return faults.front();
    if (LocatePilot(model) == nullptr) return "no pilot in the cockpit";
  }
  return Checked(model, model->SubCom, "sub") + Checked(model, model->InvCom, "inv");
}

std::string WhyNotFree(GameBoardPtr GB, VrennPtr model) {
  Point p = VrennCurrentLocation(model);
  std::string at = VrennName(model) + " at " + std::to_string(p.X) + "," + std::to_string(p.Y);
  if (!OnTheMap(p.X, p.Y)) return at + " is off the map";
  if (IsObstacle(GB, model, GB->Map(p.X, p.Y).Terr)) return at + " stands on terrain it cannot enter";
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (m == model || !VrennIsLive(m) || !IsMasterVrenn(m) || !VrennOperational(m)) continue;
    if (m->Scale < GB->Scale || model->Scale < GB->Scale) continue;
    Point q = VrennCurrentLocation(m);
    if (q.X == p.X && q.Y == p.Y) return at + " shares its square with " + VrennName(m);
  }
  return "";
}

std::vector<VrennPtr> Members(VrennPtr list) {
  std::vector<VrennPtr> out;
  for (VrennPtr m = list; m != nullptr; m = m->Next)
    if (VrennIsLive(m)) out.push_back(m);
  return out;
}

}  // namespace forces_test
