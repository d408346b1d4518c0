/*
 * Builds throwaway monster lists and answers questions about models with a string that is empty
 * when nothing is wrong, so a test compares it with "" and a failure prints the reason. WhyIllegal
 * judges the top of a model, then hands its contents to the recursive Checked; WhyNotFree looks
 * only at the square it stands on. MonsterList swaps the global WMonList, so nested ones must end
 * in reverse order of creation.
 */
#include "tests/world/forces/forces_support.h"

#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/qmparser.h"

namespace forces_test {

namespace {

// Sub-components must be allowed where they are built in; what is carried
// is looked into but may be anything.
std::string Checked(VrennPtr parent, VrennPtr list, bool built_in) {
  // Depth first, stopping at the first fault. A carried item skips the parent test, but its own
  // sub-components are still tested against it; a vrenn that is not live is skipped with all it
  // holds.
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (!VrennIsLive(p)) continue;
    if (built_in && !IsLegalSubCom(parent, p)) return VrennName(p) + " may not be built into " + VrennName(parent);
    std::string why = Checked(p, p->SubCom, true);
    if (why.empty()) why = Checked(p, p->InvCom, false);
    if (!why.empty()) return why;
  }
  return "";
}

}  // namespace

// Every new line counts as taken, matching or not, so a later call with another prefix cannot find
// lines this one passed over.
int ForcesTest::TakeLogLines(const std::string& prefix) {
  std::vector<std::string> lines = LogLines();
  int n = 0;
  for (std::size_t i = taken_; i < lines.size(); ++i) n += lines[i].rfind(prefix, 0) == 0;
  taken_ = lines.size();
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
  // The global is put back before the disposal, so it never points at freed vrenns.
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
  return Checked(model, model->SubCom, true) + Checked(model, model->InvCom, false);
}

std::string WhyNotFree(GameBoardPtr GB, VrennPtr model) {
  Point p = VrennCurrentLocation(model);
  std::string at = VrennName(model) + " at " + std::to_string(p.X) + "," + std::to_string(p.Y);
  // Must come before the terrain test, which reads the map at these coordinates.
  if (!OnTheMap(p.X, p.Y)) return at + " is off the map";
  if (IsObstacle(GB, model, GB->Map(p.X, p.Y).Terr)) return at + " stands on terrain it cannot enter";
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (m == model || !VrennIsLive(m) || !IsMasterVrenn(m) || !VrennOperational(m)) continue;
    // Sharing is allowed as soon as either of the two is below the board's scale.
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
