/*
 * Allocates, links, copies, marks and frees vrenns and their numeric attributes. Nodes come from
 * two pools and return through FreeVrennNode and FreeNAttNode, which overwrite them first. Removal
 * often runs in two phases: a mark is written into the kind or group code while the node stays
 * linked, and a later purge unlinks and frees it. Child lists are owned by their vrenn, so
 * disposing one frees everything below it. To move a vrenn, delink it first and then insert it,
 * because the insert routines refuse one still linked under its parent.
 */
#include "core/model/vrenns.h"

#include <cstdint>
#include <new>

#include "core/base/errmsg.h"
#include "core/base/nodepool.h"
#include "core/base/program.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/rnd.h"
#include "core/base/startup.h"

namespace {

int64_t g_live_vrenns = 0;
int64_t g_live_natts = 0;

// Freed nodes keep the freed values written into them until they are
// taken again.
static_assert(alignof(Vrenn) <= NodePool::kAlign && alignof(NAtt) <= NodePool::kAlign);
// Constant-initialised, so a vrenn made during another unit's static initialisation already finds
// a working pool.
constinit NodePool g_vrenn_pool(sizeof(Vrenn));
constinit NodePool g_natt_pool(sizeof(NAtt));

// Lies below both removal marks, so a freed node also tests as marked.
constexpr int16_t kFreedNumber = static_cast<int16_t>(sat::kI16Min);
template <class T>
T* AllOnes() {
  // Not nil, so a loop that follows a freed link does not take it for the end of a list.
  return reinterpret_cast<T*>(~static_cast<std::uintptr_t>(0));
}

inline bool Marked(const Vrenn* v) { return VrennIsMarked(v); }

// The switches that silence a report exist only in the debug
// configuration; the others always report.
inline bool Skip(bool debug_switch) { return Build_Debug && debug_switch; }

// ---------------------------------------------------------------------------
// NAtt nodes.

NAttPtr NewNAttNode() {
  NAttPtr n = new (g_natt_pool.Take()) NAtt{0, 0, 0, nullptr};
  ++g_live_natts;
  CheckAndNil_Pointer("CreateNAtt() New", n, true);
  Trace_MemoryLeak("CreateNAtt() New", n);
  return n;
}

void FreeNAttNode(NAttPtr n, std::string_view label) {
  // A PlaceMemo compares only head and epoch; without this step it would go on reading an inner
  // node after its release.
  NAttLayoutChanged();
  CheckAndNil_Pointer(label, n, true);
  Trace_MemoryLeak(label, n);
  n->G = kFreedNumber;
  n->S = kFreedNumber;
  n->V = kFreedNumber;
  n->Next = AllOnes<NAtt>();
  g_natt_pool.Give(n);
  --g_live_natts;
}

// Next is kept, so a loop standing on the node can go on. FindNAtt no longer matches the old group
// and slot, so setting that attribute again before the purge creates a new node.
inline void MarkNAttRemoved(NAttPtr n) {
  n->G = NAG_DISPOSENA;
  n->S = NAS_DISPOSENA;
  n->V = -32768;
}

NAttPtr PrependNAtt(NAttPtr& list, int16_t G, int16_t S, int32_t V) {
  NAttPtr n = CreateNAtt(list);
  n->G = G;
  n->S = S;
  n->V = V;
  return n;
}

// ---------------------------------------------------------------------------
// Vrenn nodes.

void FreeVrennNode(VrennPtr v) {
  Trace_MemoryLeak("DisposeVrenn() Dispose", v);
  v->G = v->S = v->V = v->Scale = kFreedNumber;
  for (int i = 1; i <= NumVrennStats; ++i) v->Stat[i] = kFreedNumber;
  v->SA = AllOnes<SAtt>();
  v->NA = AllOnes<NAtt>();
  v->Next = v->SubCom = v->InvCom = v->Parent = AllOnes<Vrenn>();
  // The memo is separate memory owned by this vrenn, not part of the pool node. A vrenn that never
  // had one holds nil, which delete accepts.
  delete v->Place;
  v->Place = nullptr;
  g_vrenn_pool.Give(v);
  --g_live_vrenns;
}

// Disposes the chain from v on, with all subtrees.
void DisposeChain(VrennPtr v) {
  while (v) {
    if (!Skip(Debug_DoNot_Nil_Grabbed_Vrenn_When_DisposeVrenn)) CheckAndNil_Pointer("DisposeVrenn()", v, false);
    // Read now, because FreeVrennNode overwrites Next.
    VrennPtr next = v->Next;
    DisposeSAtt(v->SA);
    DisposeNAtt(v->NA);
    VrennPtr sub = v->SubCom;
    // Detached before the descent, so v never links to children that are already freed. Recursion
    // follows the tree's depth only; siblings are handled by the loop.
    v->SubCom = nullptr;
    DisposeChain(sub);
    VrennPtr inv = v->InvCom;
    v->InvCom = nullptr;
    DisposeChain(inv);
    FreeVrennNode(v);
    v = next;
  }
}

// Finds the link (head variable or a Next field) that points at member.
VrennPtr* FindLink(VrennPtr& list, VrennPtr member) {
  // Returning the link instead of the node lets callers unlink the head and an inner member by the
  // same assignment, with no previous node to track.
  for (VrennPtr* link = &list; *link; link = &(*link)->Next)
    if (*link == member) return link;
  return nullptr;
}

// A member handed over for disposal may still hang in its parent's list
// behind a sibling (the caller passed a copy of a pointer into the middle
// of the list). Cut it off there, so that no list keeps a link to freed
// memory.
void CutFromParent(VrennPtr head) {
  VrennPtr p = head->Parent;
  if (!p) return;
  // With a SubCom list A, B, C and a copied pointer to B, A's Next becomes nil and B and C are
  // disposed. If the caller passed the real link, DisposeVrenn has already cleared it and nothing
  // is found here.
  for (VrennPtr* list : {&p->SubCom, &p->InvCom}) {
    if (VrennPtr* link = FindLink(*list, head)) {
      *link = nullptr;
      return;
    }
  }
}

bool InChain(VrennPtr list, VrennPtr v) {
  for (; list; list = list->Next)
    if (list == v) return true;
  return false;
}

void AppendChecked(VrennPtr& list, VrennPtr it, const char* who) {
  if (!it) return;
  // One walk serves both to find the end and to look for a duplicate, so each append costs the
  // length of the list.
  VrennPtr* link = &list;
  while (*link) {
    if (*link == it) {
      ErrorMessage_Fork(std::string("ERROR- ") + who + " asked to add a vrenn that is already in the list.");
      return;
    }
    link = &(*link)->Next;
  }
  *link = it;
}

// Checks that the members may hang under parent: none of them is still
// linked into its own parent's lists, and none is parent or one of its
// ancestors (which would make the tree a loop).
bool CanInsert(VrennPtr parent, VrennPtr member, const char* who) {
  // The siblings behind member come along, so each is compared with parent and all its ancestors.
  // Putting a mecha into its own cockpit is refused because the climb from the cockpit reaches the
  // mecha.
  for (VrennPtr m = member; m; m = m->Next) {
    for (VrennPtr a = parent; a; a = a->Parent) {
      if (a == m) {
        ErrorMessage_Fork(std::string("ERROR- ") + who + " asked to put a vrenn inside itself.");
        return false;
      }
    }
  }
  // A Parent alone is no obstacle, since NewVrenn sets it before the vrenn hangs in any list; the
  // old parent's lists are searched instead.
  VrennPtr old = member->Parent;
  if (old && (InChain(old->SubCom, member) || InChain(old->InvCom, member))) {
    ErrorMessage_Fork(std::string("ERROR- ") + who + " asked to insert a vrenn that is still linked; delink it first.");
    return false;
  }
  return true;
}

void InsertInto(VrennPtr parent, VrennPtr& list, VrennPtr member, const char* who) {
  if (!parent || !member) return;
  if (!CanInsert(parent, member, who)) return;
  // Done only after the checks, because CanInsert needs the old Parent and a refused member must
  // keep its own.
  for (VrennPtr m = member; m; m = m->Next) m->Parent = parent;
  AppendChecked(list, member, who);
}

void StripChain(VrennPtr list, int16_t G) {
  for (VrennPtr v = list; v; v = v->Next) StripNAtt(v, G);
}

// Appends a copy of each vrenn of src to *dst under owner, with tails kept
// so that wide lists copy in linear time.
void CopyInto(VrennPtr src, VrennPtr& dst, VrennPtr owner);

void CopyFields(VrennPtr src, VrennPtr dst) {
  dst->G = src->G;
  dst->S = src->S;
  dst->V = src->V;
  dst->Scale = src->Scale;
  dst->Stat = src->Stat;
  // SetNAtt drops zero values and lets a repeated group and slot end with its last value, as
  // NAttValue would read it. Each new node goes in front, so A, B, C is copied as C, B, A.
  for (NAttPtr n = src->NA; n; n = n->Next) SetNAtt(dst->NA, n->G, n->S, n->V);
  dst->SA = CloneSAtt(src->SA);
}

void CopyInto(VrennPtr src, VrennPtr& dst, VrennPtr owner) {
  // Appending 1,000 copies through AppendVrenn would take 499,500 steps along the list; the tail
  // makes each append one step.
  VrennPtr tail = LastVrenn(dst);
  for (VrennPtr s = src; s; s = s->Next) {
    VrennPtr c = NewVrenn(owner);
    if (tail)
      tail->Next = c;
    else
      dst = c;
    tail = c;
    CopyFields(s, c);
    CopyInto(s->SubCom, c->SubCom, c);
    CopyInto(s->InvCom, c->InvCom, c);
  }
}

// The mark replaces the kind, which cannot be recovered, and also any earlier mark, so the last
// one written decides which purge frees the vrenn.
void MarkChain(VrennPtr list, int16_t mark, bool report) {
  for (VrennPtr v = list; v; v = v->Next) {
    if (report && !Skip(Debug_DoNot_Nil_Grabbed_Vrenn_When_Mark_VG_DisposeVrenn))
      CheckAndNil_Pointer("Mark_VG_DisposeVrenn()", v, false);
    v->G = mark;
    MarkChain(v->SubCom, mark, report);
    MarkChain(v->InvCom, mark, report);
  }
}

// Unlinks *link's vrenn and disposes it alone.
void RemoveAt(VrennPtr* link) {
  VrennPtr v = *link;
  *link = v->Next;
  // DisposeChain frees every sibling it can reach, so without this cut the rest of the list would
  // go too.
  v->Next = nullptr;
  DisposeChain(v);
}

}  // namespace

int64_t NumLiveVrennAllocations() { return g_live_vrenns; }
int64_t NumLiveNAttAllocations() { return g_live_natts; }

std::string VrennSAttValue(const Vrenn* v, std::string_view label) {
  return v ? SAttValue(v->SA, label) : std::string();
}

// ---------------------------------------------------------------------------
// Numeric attributes.

NAttPtr CreateNAtt(NAttPtr& list) {
  NAttPtr n = NewNAttNode();
  n->Next = list;
  list = n;
  return n;
}

// Gives the first match where NAttValue reads the last. They agree while a list holds one node per
// group and slot, which SetNAtt and AddNAtt preserve by searching here before they create one.
NAttPtr FindNAtt(NAttPtr list, int16_t G, int16_t S) {
  for (NAttPtr n = list; n; n = n->Next)
    if (n->G == G && n->S == S) return n;
  return nullptr;
}

NAttPtr SetNAtt(NAttPtr& list, int16_t G, int16_t S, int32_t V) {
  NAttPtr n = FindNAtt(list, G, S);
  if (!n) {
    // A missing attribute already reads as 0, so no node is spent on it.
    if (V == 0) return nullptr;
    return PrependNAtt(list, G, S, V);
  }
  if (V == 0)
    MarkNAttRemoved(n);
  else
    n->V = V;
  return n;
}

NAttPtr AddNAtt(NAttPtr& list, int16_t G, int16_t S, int32_t delta) {
  NAttPtr n = FindNAtt(list, G, S);
  if (n) {
    // Summed in 64 bits because two 32-bit values can overflow: V_MAX - 5 plus 10 gives V_MAX + 5
    // here and is then held at V_MAX.
    int64_t sum = static_cast<int64_t>(n->V) + delta;
    if (sum > V_MAX) sum = V_MAX;
    if (sum < V_MIN) sum = V_MIN;
    n->V = static_cast<int32_t>(sum);
  } else {
    n = PrependNAtt(list, G, S, delta);
  }
  if (n->V == 0) MarkNAttRemoved(n);
  return n;
}

void RemoveNAtt(NAttPtr& /*list*/, NAttPtr node) {
  if (node) MarkNAttRemoved(node);
}

void PurgeNAtt(NAttPtr& list) {
  NAttPtr* link = &list;
  while (*link) {
    NAttPtr n = *link;
    if (n->G <= NAG_DISPOSENA) {
      *link = n->Next;
      FreeNAttNode(n, "PurgeNAtt() Dispose");
    } else {
      // The link advances only past a survivor; after a removal it already holds the successor,
      // which must be tested too.
      link = &n->Next;
    }
  }
}

void DisposeNAtt(NAttPtr& list) {
  NAttPtr n = list;
  list = nullptr;
  while (n) {
    NAttPtr next = n->Next;
    FreeNAttNode(n, "DisposeNAtt() Dispose");
    n = next;
  }
}

void StripNAtt(VrennPtr part, int16_t G) {
  if (!part) return;
  for (NAttPtr n = part->NA; n; n = n->Next)
    if (n->G == G) MarkNAttRemoved(n);
  StripChain(part->InvCom, G);
  StripChain(part->SubCom, G);
}

// Frees attributes only; vrenns stay in place even when marked.
void Purge_Att(VrennPtr list) {
  for (VrennPtr v = list; v; v = v->Next) {
    PurgeSAtt(v->SA);
    PurgeNAtt(v->NA);
    Purge_Att(v->SubCom);
    Purge_Att(v->InvCom);
  }
}

// ---------------------------------------------------------------------------
// Trees.

VrennPtr NewVrenn(VrennPtr parent) {
  // Memory taken again from the pool still holds the freed values; the empty braces clear every
  // field, Place included.
  VrennPtr v = new (g_vrenn_pool.Take()) Vrenn{};
  v->Parent = parent;
  ++g_live_vrenns;
  if (!Skip(Debug_DoNot_Nil_Grabbed_Vrenn_When_NewVrenn)) CheckAndNil_Pointer("NewVrenn()", v, true);
  Trace_MemoryLeak("NewVrenn() New", v);
  return v;
}

VrennPtr LastVrenn(VrennPtr list) {
  if (!list) return nullptr;
  while (list->Next) list = list->Next;
  return list;
}

void AppendVrenn(VrennPtr& list, VrennPtr it) { AppendChecked(list, it, "AppendVrenn"); }

VrennPtr AddVrenn(VrennPtr& list, VrennPtr parent) {
  // Nothing ties list to parent here, so pass one of that parent's own lists, or IsSubCom and
  // IsInvCom will not find the new vrenn.
  VrennPtr v = NewVrenn(parent);
  AppendChecked(list, v, "AddVrenn");
  return v;
}

void InsertSubCom(VrennPtr parent, VrennPtr member) {
  // Tested before the call because taking its SubCom as a reference already needs a parent.
  if (parent) InsertInto(parent, parent->SubCom, member, "InsertSubCom");
}

void InsertInvCom(VrennPtr parent, VrennPtr member) {
  if (parent) InsertInto(parent, parent->InvCom, member, "InsertInvCom");
}

void DelinkVrenn(VrennPtr& list, VrennPtr member) {
  if (!member) {
    ErrorMessage_Fork("ERROR- DelinkVrenn asked to remove a link that doesnt exist.");
    return;
  }
  if (VrennPtr* link = FindLink(list, member)) {
    *link = member->Next;
    // Inserting or appending takes along whatever follows a member, so a Next left in place would
    // drag the rest of the old list with it.
    member->Next = nullptr;
  } else {
    ErrorMessage_Fork("ERROR- DelinkVrenn asked to remove a link that doesnt exist.");
  }
  member->Parent = nullptr;
}

void RemoveVrenn(VrennPtr& list, VrennPtr member) {
  // Searches this list only, not the subtrees, so the caller must pass the list that directly
  // holds member.
  VrennPtr* link = member ? FindLink(list, member) : nullptr;
  if (!link) {
    ErrorMessage_Fork("ERROR- RemoveVrenn asked to remove a link that doesnt exist.");
    return;
  }
  RemoveAt(link);
}

void DisposeVrenn(VrennPtr& list) {
  // The argument may be a field of a kept vrenn, so it is cleared before anything is freed and
  // never points at a released node.
  VrennPtr head = list;
  list = nullptr;
  if (!head) return;
  CutFromParent(head);
  DisposeChain(head);
}

int16_t NumSiblingVrenns(VrennPtr list) {
  // Counted in 32 bits and held at 32767, so the narrowing cast cannot turn a long list negative.
  int32_t n = 0;
  for (VrennPtr v = list; v; v = v->Next)
    if (!Marked(v) && n < INT16_MAX) ++n;
  return static_cast<int16_t>(n);
}

VrennPtr RetrieveVrennSib(VrennPtr list, int32_t n) {
  if (n <= 0) return nullptr;
  // Marked vrenns do not use up a position: in live A, marked B, live C, n = 2 gives C.
  for (VrennPtr v = list; v; v = v->Next)
    if (!Marked(v) && --n == 0) return v;
  return nullptr;
}

VrennPtr SelectRandomVrenn(VrennPtr list) {
  // The count skips marked vrenns just as RetrieveVrennSib does; if the two differed, some draws
  // would find nothing.
  int16_t n = NumSiblingVrenns(list);
  if (n <= 0) return nullptr;
  int32_t r = Random(n);
  return RetrieveVrennSib(list, r + 1);
}

VrennPtr SelectRndXVrenn(VrennPtr list) {
  int16_t n = NumSiblingVrenns(list);
  if (n <= 0) return nullptr;
  int32_t r = RndX(static_cast<uint16_t>(n));
  return RetrieveVrennSib(list, r + 1);
}

VrennPtr FindRoot(VrennPtr part) {
  if (!part) return nullptr;
  while (part->Parent) part = part->Parent;
  // Only the top's mark counts; a marked part under a live top still gets its root.
  return Marked(part) ? nullptr : part;
}

// Marking overwrites G, so a marked master is no longer recognised and the climb passes it.
Vrenn* FindMaster(Vrenn* part) {
  while (part != nullptr && !IsMasterVrenn(part)) part = part->Parent;
  return part;
}
// The cast lets both overloads share one climb, which writes nothing.
const Vrenn* FindMaster(const Vrenn* part) { return FindMaster(const_cast<Vrenn*>(part)); }

Vrenn* FindModule(Vrenn* part) {
  while (part != nullptr && part->G != VG_MODULE) part = part->Parent;
  return part;
}
const Vrenn* FindModule(const Vrenn* part) { return FindModule(const_cast<Vrenn*>(part)); }

bool IsFoundAlongTrack(VrennPtr track, VrennPtr part) {
  if (!part) return false;
  // The address is compared before anything is read through it, so a part that is not in the track
  // is never dereferenced here.
  for (VrennPtr v = track; v; v = v->Next)
    if (v == part) return !Marked(v);
  return false;
}

bool IsSubCom(VrennPtr part) { return part && part->Parent && IsFoundAlongTrack(part->Parent->SubCom, part); }

bool IsInvCom(VrennPtr part) { return part && part->Parent && IsFoundAlongTrack(part->Parent->InvCom, part); }

void Rescale(VrennPtr part, int16_t scale) {
  if (!part) return;
  part->Scale = scale;
  for (VrennPtr v = part->SubCom; v; v = v->Next) Rescale(v, scale);
  for (VrennPtr v = part->InvCom; v; v = v->Next) Rescale(v, scale);
}

SAttPtr CloneSAtt(SAttPtr list) {
  SAttPtr out = nullptr;
  for (SAttPtr n = list; n; n = n->Next) SetSAtt(out, n->Info);
  return out;
}

VrennPtr CloneVrenn(VrennPtr part) {
  if (!part) return nullptr;
  VrennPtr c = NewVrenn(nullptr);
  // G is copied as it stands, so the clone of a marked vrenn is marked too. CopyInto takes whole
  // sibling lists and is therefore used only for the children.
  CopyFields(part, c);
  CopyInto(part->SubCom, c->SubCom, c);
  CopyInto(part->InvCom, c->InvCom, c);
  return c;
}

void Mark_VG_DisposeVrenn(VrennPtr part) {
  if (!part) return;
  if (!Skip(Debug_DoNot_Nil_Grabbed_Vrenn_When_Mark_VG_DisposeVrenn))
    CheckAndNil_Pointer("Mark_VG_DisposeVrenn()", part, false);
  // Written here rather than by MarkChain, which would go on to part's siblings.
  part->G = VG_DISPOSEVRENN;
  MarkChain(part->SubCom, VG_DISPOSEVRENN, true);
  MarkChain(part->InvCom, VG_DISPOSEVRENN, true);
}

void Mark_VG_DisposeVrenn_WithNext(VrennPtr list) { MarkChain(list, VG_DISPOSEVRENN, true); }

void Purge_VG_DisposeVrenn(VrennPtr& list) {
  VrennPtr* link = &list;
  while (*link) {
    VrennPtr v = *link;
    // Both child lists are purged whatever v's own mark, since a survivor can hold marked
    // children.
    Purge_VG_DisposeVrenn(v->SubCom);
    Purge_VG_DisposeVrenn(v->InvCom);
    if (Marked(v)) {
      if (!Skip(Debug_DoNot_Nil_Grabbed_Vrenn_When_Purge_VG_DisposeVrenn))
        CheckAndNil_Pointer("Purge_VG_DisposeVrenn()", v, true);
      // Frees all that is still below v, so an unmarked vrenn inserted there after the marking
      // goes with it.
      RemoveAt(link);  // *link is now the successor
    } else {
      PurgeSAtt(v->SA);
      PurgeNAtt(v->NA);
      link = &v->Next;
    }
  }
}

void Mark_VG_AbsolutelyNothing(VrennPtr part) {
  if (!part) return;
  // This mark lies above VG_DISPOSEVRENN, so VrennIsLive still holds and the sibling counts
  // include the vrenn until its purge.
  part->G = VG_ABSOLUTELYNOTHING;
  MarkChain(part->SubCom, VG_ABSOLUTELYNOTHING, false);
  MarkChain(part->InvCom, VG_ABSOLUTELYNOTHING, false);
}

void Purge_VG_AbsolutelyNothing(VrennPtr& list) {
  VrennPtr* link = &list;
  while (*link) {
    VrennPtr v = *link;
    Purge_VG_AbsolutelyNothing(v->SubCom);
    Purge_VG_AbsolutelyNothing(v->InvCom);
    // Tested for equality, because kinds below -1, such as VG_UNIT at -2, are in use and a range
    // test would free them.
    if (v->G == VG_ABSOLUTELYNOTHING) {
      if (!Skip(Debug_DoNot_Nil_Grabbed_Vrenn_When_Purge_VG_AbsolutelyNothing))
        CheckAndNil_Pointer("Purge_VG_AbsolutelyNothing()", v, false);
      RemoveAt(link);
    } else {
      // Survivors keep their removed attributes here; Purge_Att or Purge_VG_DisposeVrenn frees
      // those.
      link = &v->Next;
    }
  }
}

void InitVrenns() { UnitStartLine("vrenns.pp"); }

void DoneVrenns() { UnitDoneLine("vrenns.pp"); }
