#include "core/base/pseudosmartpointer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/startup.h"

namespace psp {

struct Entry {
  void* var;           // the registered variable
  const VarOps* ops;   // how to read and clear it
  std::string label;   // "Grabbed_Vrenn: VrennPtr"
  uint64_t seq;        // registration order; reports name the newest first
  const void* held;    // what the index files it under (nil: not filed)
  int open_refs;       // references handed out by SmartPointer::Var
};

}  // namespace psp

namespace {

using psp::Entry;

// The registry lives on the heap and is never destroyed by a static
// destructor, so variables that go away at exit can still detach safely.
struct Registry {
  std::vector<Entry*> entries;  // in registration order
  uint64_t next_seq = 0;
  // Held address -> the entries whose variable holds it.
  std::unordered_multimap<const void*, Entry*> index;
  // A quick filter in front of the index: how many filed addresses fall in
  // each bucket. Almost every report is for an address nobody holds, and
  // this answers it with one load.
  std::array<uint32_t, 4096> filter{};
  // Variables whose reference is out (SmartPointer::Var); checked by value.
  std::vector<Entry*> open;
};

Registry* g_reg = nullptr;

Registry& Reg() {
  if (!g_reg) g_reg = new Registry();
  return *g_reg;
}

inline std::size_t Bucket(const void* p) {
  auto u = reinterpret_cast<std::uintptr_t>(p);
  return static_cast<std::size_t>((u >> 4) ^ (u >> 16)) & 4095u;
}

void File(Registry& r, Entry* e, const void* p) {
  e->held = p;
  if (!p) return;
  r.index.emplace(p, e);
  ++r.filter[Bucket(p)];
}

void Unfile(Registry& r, Entry* e) {
  const void* p = e->held;
  e->held = nullptr;
  if (!p) return;
  auto range = r.index.equal_range(p);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second == e) {
      r.index.erase(it);
      --r.filter[Bucket(p)];
      return;
    }
  }
}

void Report(std::string_view msg, const Entry* e, const void* p, bool report) {
  if (msg.empty()) return;
  if (!report && !Build_Debug) return;
  std::string line = report ? "ERROR: " : "WARNING: ";
  line.append(msg);
  line += " (";
  line += e->label;
  line += ") is purged. :";
  line += PointerHex(p);
  ErrorMessage_Fork(line);
}

}  // namespace

namespace psp {

Entry* Attach(std::string_view label, void* var, const VarOps* ops) {
  Registry& r = Reg();
  auto* e = new Entry{var, ops, std::string(label.substr(0, 255)), r.next_seq++, nullptr, 0};
  Trace_MemoryLeak("Attach_SmartPointer() New", e);
  r.entries.push_back(e);
  File(r, e, ops->get(var));
  return e;
}

void Detach(Entry* e) {
  Registry& r = Reg();
  Unfile(r, e);
  r.open.erase(std::remove(r.open.begin(), r.open.end(), e), r.open.end());
  r.entries.erase(std::remove(r.entries.begin(), r.entries.end(), e), r.entries.end());
  delete e;
}

void Moved(Entry* e, const void* /*old_p*/, const void* new_p) {
  Registry& r = Reg();
  if (e->open_refs > 0) return;  // filed again when the reference closes
  Unfile(r, e);
  File(r, e, new_p);
}

void OpenRef(Entry* e) {
  Registry& r = Reg();
  if (e->open_refs++ == 0) {
    Unfile(r, e);
    r.open.push_back(e);
  }
}

void CloseRef(Entry* e, const void* /*old_p*/) {
  Registry& r = Reg();
  if (--e->open_refs > 0) return;
  r.open.erase(std::remove(r.open.begin(), r.open.end(), e), r.open.end());
  File(r, e, e->ops->get(e->var));
}

}  // namespace psp

std::string PointerHex(const void* p) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llX",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
  return std::string(buf, 16);
}

bool CheckAndNil_Pointer(std::string_view msg, const void* p, bool report) {
  if (!p || !g_reg) return false;
  Registry& r = *g_reg;
  std::vector<Entry*> holders;
  if (r.filter[Bucket(p)] != 0) {
    auto range = r.index.equal_range(p);
    for (auto it = range.first; it != range.second; ++it) holders.push_back(it->second);
  }
  for (Entry* e : r.open)
    if (e->ops->get(e->var) == p) holders.push_back(e);
  if (holders.empty()) return false;
  // The registry is walked newest registration first.
  std::sort(holders.begin(), holders.end(), [](const Entry* a, const Entry* b) { return a->seq > b->seq; });
  for (Entry* e : holders) {
    Report(msg, e, p, report);
    if (e->open_refs == 0) Unfile(r, e);
    e->ops->clear(e->var);
  }
  return true;
}

void Trace_MemoryLeak(std::string_view msg, const void* p) {
  if (!Build_Debug || !Debug_MemoryLeak) return;
  std::string line = "MEMORY_TRACE: ";
  line.append(msg);
  line += " :";
  line += PointerHex(p);
  ErrorMessage_Fork(line);
}

void Purge() {
  if (!g_reg) return;
  Registry* r = g_reg;
  g_reg = nullptr;
  for (Entry* e : r->entries) {
    Trace_MemoryLeak("Purge() Dispose", e);
    e->ops->forget(e->var);
    delete e;
  }
  delete r;
}

int NumSmartPointers() { return g_reg ? static_cast<int>(g_reg->entries.size()) : 0; }

void InitPseudoSmartPointer() {
  UnitStartLine("pseudosmartpointer.pp");
  Purge();  // Top := nil
}

void DonePseudoSmartPointer() {
  UnitDoneLine("pseudosmartpointer.pp");
  Purge();
}
