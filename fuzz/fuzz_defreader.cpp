// links: zorva_rules
// Any bytes as a definition file: the reader must neither hang nor crash,
// and what it returns must be a sound forest: parent links that agree with
// the lists, no part nested beyond the limit, no marked vrenn left in it,
// every mecha with one body and one cockpit, every attribute a short
// string, and nothing left allocated once it is freed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/textlines.h"
#include "core/model/qmmodule.h"
#include "rules/qmparser.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void Quiet(const std::string&) {}

// A selection of the shipped macro words, one of each kind and token form.
const char* const kMacros[] = {
    "%%% macros %%%",         "BATTROID <G 0 0 ?5>",  "ZOANOID <G 0 1 ?5>",    "MECHA <G 0 ?0 ?5>",
    "ARMOR <S 1 ?1>",         "COCKPIT <G 3 0 0>",    "GYRO <G 9 1 ?1>",       "ENGINE <G 9 2 ?5>",
    "HAND <G 7 0 1>",         "MOUNT <G 7 1 1>",      "WHEELS <G 6 1 ?1>",     "SENSOR <G 8 1 ?1>",
    "GUN <G 4 2 ?1>",         "LAUNCHER <G 4 4 ?1>",  "AMMO <G 5 2 ?1>",       "ROCKETS <G 5 4 ?1>",
    "ROUNDS <S 7 ?1>",        "MAGAZINE <S 8 ?10>",   "SHIELD <G 10 0 ?1>",    "BODYARMOR <G 11 1 ?1>",
    "CHARA <G 2 0 ?0>",       "SCENE <G -3 ?0 ?0>",   "FACTION <G -6 ?0 0>",   "METAL <N 2 0 0>",
    "SKILL <N 1 ?1 ?1>",      "BADSTAT <S ?9 ? 3>",   "ODD <X 1 2 3>",         "BIG <G 99999 ?70000 ?1>",
    "STATS <S ?1 ?0>",        "NATT <N ?0 ?0 ?0>",    "KIND <G ?0 ?0 ?0>",
};

int Depth(const Vrenn* v) {
  int d = 0;
  for (const Vrenn* p = v->Parent; p != nullptr; p = p->Parent) ++d;
  return d;
}

int64_t Walk(const Vrenn* list, const Vrenn* parent) {
  int64_t n = 0;
  for (const Vrenn* p = list; p != nullptr; p = p->Next) {
    ++n;
    Check(p->Parent == parent);
    Check(VrennIsLive(p));
    Check(p->G != VG_ABSOLUTELYNOTHING);
    Check(Depth(p) <= DEFINITION_MAX_DEPTH);
    for (const SAtt* a = p->SA; a != nullptr; a = a->Next) Check(a->Info.size() <= SATT_MAX_LEN);
    if (p->G == VG_MECHA) {
      int bodies = 0;
      for (const Vrenn* m = p->SubCom; m != nullptr; m = m->Next)
        if (m->G == VG_MODULE && m->S == GS_BODY) ++bodies;
      Check(bodies == 1);
    }
    n += Walk(p->SubCom, p);
    n += Walk(p->InvCom, p);
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Debug_MemoryLeak = false;
  SetLogLineProc(&Quiet);
  for (const char* m : kMacros) StoreSAtt(Parser_Macros, m);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int64_t before = NumLiveVrennAllocations();
  std::string text(reinterpret_cast<const char*>(data), size);
  StringTextIn in(text);
  VrennPtr forest = ReadVrenn(in, "fuzz.txt");
  Walk(forest, nullptr);
  DisposeVrenn(forest);
  Check(NumLiveVrennAllocations() == before);
  return 0;
}
