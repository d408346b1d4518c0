// The vrenn: the one record everything in the game world is made of, a
// node of a tree with kind codes, a scale, eight stats, string and numeric
// attributes, sub-components and an inventory. This unit holds the record,
// the numeric attributes and every operation on lists and trees of vrenns.
//
// Vrenns and attribute nodes are plain structs, allocated and freed only
// through the routines here: every allocation and release is reported to
// the pointer registry, and freed nodes are overwritten first so that a
// stale pointer shows itself at once. Their memory comes from node pools
// (core/base/nodepool.h), so that a save of a million vrenns is read and
// freed without the general allocator's cost per node.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/checkedindex.h"
#include "core/base/saturate.h"
#include "core/base/vrenns_base.h"

// ---------------------------------------------------------------------------
// Kind codes: the values of a vrenn's G.

inline constexpr int16_t VG_DISPOSEVRENN = -32767;  // marked for purging
inline constexpr int16_t VG_STORY = -10;
inline constexpr int16_t VG_PLOT = -9;
inline constexpr int16_t VG_MAPFEATURE = -8;
inline constexpr int16_t VG_ADVENTURE = -7;
inline constexpr int16_t VG_FACTION = -6;
inline constexpr int16_t VG_PERSONA = -5;
inline constexpr int16_t VG_TEAM = -4;
inline constexpr int16_t VG_SCENE = -3;
inline constexpr int16_t VG_UNIT = -2;
inline constexpr int16_t VG_ABSOLUTELYNOTHING = -1;  // also the second purge mark
inline constexpr int16_t VG_MECHA = 0;
inline constexpr int16_t VG_MODULE = 1;
inline constexpr int16_t VG_CHARACTER = 2;
inline constexpr int16_t VG_COCKPIT = 3;
inline constexpr int16_t VG_WEAPON = 4;
inline constexpr int16_t VG_AMMO = 5;
inline constexpr int16_t VG_MOVESYS = 6;
inline constexpr int16_t VG_HOLDER = 7;
inline constexpr int16_t VG_SENSOR = 8;
inline constexpr int16_t VG_SUPPORT = 9;
inline constexpr int16_t VG_SHIELD = 10;
inline constexpr int16_t VG_EXARMOR = 11;
inline constexpr int16_t VG_SWAG = 12;
inline constexpr int16_t VG_PROP = 13;
inline constexpr int16_t VG_ELECTRONICS = 14;
inline constexpr int16_t VG_METATERRAIN = 15;
inline constexpr int16_t VG_USABLE = 16;
inline constexpr int16_t VG_REPAIRFUEL = 17;
inline constexpr int16_t VG_CONSUMABLE = 18;
inline constexpr int16_t VG_MODIFIER = 19;
inline constexpr int16_t VG_WEAPONADDON = 20;

// ---------------------------------------------------------------------------
// Numeric-attribute groups (NAtt.G) and the slots declared with the record.

inline constexpr int16_t NAG_DISPOSENA = -32767;  // removal mark
inline constexpr int16_t NAS_DISPOSENA = -32767;
inline constexpr int16_t NAG_PARALOCATION = -6;
inline constexpr int16_t NAG_VISIBILITY = -5;
inline constexpr int16_t NAG_EPISODEDATA = -4;
inline constexpr int16_t NAG_WEAPONMODIFIER = -3;
inline constexpr int16_t NAG_ACTION = -2;
inline constexpr int16_t NAG_LOCATION = -1;
inline constexpr int16_t NAG_SIDEREACTION = -1;  // same group number as NAG_LOCATION
inline constexpr int16_t NAG_SCRIPTVAR = 0;
inline constexpr int16_t NAG_SKILL = 1;
inline constexpr int16_t NAG_VRENNOPS = 2;
inline constexpr int16_t NAG_CHARDESCRIPTION = 3;
inline constexpr int16_t NAG_EXPERIENCE = 4;
inline constexpr int16_t NAG_PERSONAL = 5;
inline constexpr int16_t NAG_REACTIONSCORE = 6;
inline constexpr int16_t NAG_NARRATIVE = 7;
inline constexpr int16_t NAG_FACTIONSCORE = 8;
inline constexpr int16_t NAG_CONDITION = 9;
inline constexpr int16_t NAG_RELATIONSHIP = 10;
inline constexpr int16_t NAG_STATIMPROVEMENTLEVEL = 11;
inline constexpr int16_t NAG_DAMAGE = 12;
inline constexpr int16_t NAG_DISPLAY = 13;
inline constexpr int16_t NAG_STATUSEFFECT = 14;
inline constexpr int16_t NAG_PREFRENCES = 15;
inline constexpr int16_t NAG_TALENT = 16;
inline constexpr int16_t NAG_SCENEDATA = 17;

// NAG_VRENNOPS: physical properties.
inline constexpr int16_t NAS_MATERIAL = 0;
inline constexpr int16_t NAV_METAL = 0;
inline constexpr int16_t NAV_MEAT = 1;
inline constexpr int16_t NAV_BIOTECH = 2;
inline constexpr int16_t NUMMATERIAL = 2;  // the highest material code
inline constexpr int16_t NAS_MASSADJUST = 1;
inline constexpr int16_t NAS_DOMINATIONTARGET = 2;
inline constexpr int16_t NAS_EVOLVEAT = 3;
inline constexpr int16_t NAS_FUDGE = 4;

// Whether a material heals by itself, indexed by material 0..NUMMATERIAL.
inline constexpr bool Mat_Regenerate[NUMMATERIAL + 1] = {false, true, true};
// Checked lookup for a material code that comes from data: false outside
// the table.
inline bool MaterialRegenerates(int32_t material) {
  return material >= 0 && material <= NUMMATERIAL && Mat_Regenerate[material];
}

// NAG_NARRATIVE.
inline constexpr int16_t NAS_NID = 0;
inline constexpr int16_t NAS_MAXCID = 3;
inline constexpr int16_t NAS_MAXNID = 4;
inline constexpr int16_t NAS_XRMYSTERY = 10;
inline constexpr int16_t NAS_XRENEMY = 11;
inline constexpr int16_t NAS_XRBADTHING = 12;
inline constexpr int16_t NAS_LOCKEDDOORCHANCE = 101;
inline constexpr int16_t NAS_SECRETDOORCHANCE = 102;
inline constexpr int16_t NAS_VICTIMSRECOVERED = 201;

// NAG_DISPLAY.
inline constexpr int16_t NAS_PRIMARYFRAME = 0;

// NAG_PREFRENCES.
inline constexpr int16_t NAS_DEFATOP = 0;

// Limits of a numeric attribute's value.
inline constexpr int32_t V_MAX = static_cast<int32_t>(sat::kI32Max);
inline constexpr int32_t V_MIN = static_cast<int32_t>(sat::kI32Min);

// ---------------------------------------------------------------------------
// Records.

struct NAtt {
  int16_t G;  // group (NAG_ code)
  int16_t S;  // slot within the group
  int32_t V;  // value
  NAtt* Next;
};
using NAttPtr = NAtt*;

// Counts the changes to attribute lists that a reader who remembers nodes
// of a list cannot see from the list's head: a node freed (its memory may
// come back as another node), nodes moved to another list, put in a new
// order or linked in behind the head. Every routine that does one of these
// calls NAttLayoutChanged; what else changes a list (a value written, a
// node marked removed, a node put in front) leaves the epoch alone.
inline uint64_t g_natt_layout_epoch = 1;
inline uint64_t NAttLayoutEpoch() { return g_natt_layout_epoch; }
inline void NAttLayoutChanged() { ++g_natt_layout_epoch; }

// Where a vrenn stands, its team and how it moves, as the board's searches
// last read them from its list (rules/locale_teams.cpp keeps it): the
// list's head then, the last node of each slot (nil when there was none),
// its visibility nodes in list order (marks; numMarks -1 when there were
// more than fit) and the layout epoch. A memo with epoch 0 was never
// filled. The loop's clock (the move and call times), a character's damage
// check (its damage, material and Vitality rank) and the facing a move
// steps along are read from it too. Every read tests the head and the
// epoch: they share the first cache line with the slots read most (a spot
// search reads X and Y of every thing on the board, the loop both times of
// every master every second).
struct alignas(64) PlaceMemo {
  static constexpr int kMarks = 3;
  const NAtt* head = nullptr;
  uint64_t epoch = 0;
  const NAtt* x = nullptr;
  const NAtt* y = nullptr;
  const NAtt* team = nullptr;
  const NAtt* moveMode = nullptr;
  const NAtt* moveEta = nullptr;
  const NAtt* callTime = nullptr;
  const NAtt* moveAction = nullptr;
  const NAtt* damage = nullptr;
  const NAtt* material = nullptr;
  const NAtt* vitality = nullptr;
  const NAtt* facing = nullptr;
  const NAtt* marks[kMarks] = {nullptr, nullptr, nullptr};
  int8_t numMarks = 0;
};

inline constexpr int NumVrennStats = 8;

// The eight stats, indexed 1..NumVrennStats. An index outside that range
// reads 0 and writes nowhere, and the first one is reported; a reader that
// means to skip such an index tests InRange first.
struct VrennStats {
  int16_t v[NumVrennStats];

  static constexpr bool InRange(int i) { return i >= 1 && i <= NumVrennStats; }
  // A stat number from data outside 1..8 reads 0 and writes nowhere
  // (core/base/checkedindex.h).
  int16_t operator[](int i) const {
    if (InRange(i)) return v[i - 1];
    return checked::At(v, i, 1, "the stats", kNeutral);
  }
  int16_t& operator[](int i) {
    if (InRange(i)) return v[i - 1];
    return checked::Ref(v, i, 1, "the stats", sink_, kNeutral);
  }

private:
  static constexpr int16_t kNeutral = 0;
  static inline int16_t sink_ = 0;
};

struct Vrenn {
  int16_t G;      // kind code; VG_DISPOSEVRENN marks it for purging
  int16_t S;      // subtype within the kind
  int16_t V;      // value or size, as the kind says
  int16_t Scale;  // size class: 0 a person, mecha at 2
  VrennStats Stat;
  SAttPtr SA;     // string attributes
  NAttPtr NA;     // numeric attributes
  Vrenn* Next;    // next sibling in the list that holds this one
  Vrenn* SubCom;  // parts built into it
  Vrenn* InvCom;  // things it carries or has mounted
  Vrenn* Parent;  // the vrenn whose SubCom or InvCom list holds it; nil at the top
  // Kept beside NA by the board's position readers; not part of the record
  // (never copied or saved). Made on the first such read and freed with the
  // vrenn: only things that stand on a board have one, so the parts and
  // items of a large save stay small.
  mutable PlaceMemo* Place;
};
using VrennPtr = Vrenn*;

// A kind at or below VG_DISPOSEVRENN marks a vrenn waiting to be purged
// (the lowest kind is a freed one).
inline bool VrennIsMarked(const Vrenn* v) { return v->G <= VG_DISPOSEVRENN; }
// A vrenn is live when it is not nil and not marked for disposal.
inline bool VrennIsLive(const Vrenn* v) { return v != nullptr && !VrennIsMarked(v); }

// ---------------------------------------------------------------------------
// String attributes of a vrenn.

// SAttValue on the vrenn's SA; empty when the vrenn is nil.
std::string VrennSAttValue(const Vrenn* v, std::string_view label);

// ---------------------------------------------------------------------------
// Numeric attributes. "var list" arguments are list heads the operation may
// change.

// Allocates a node and puts it in front of the list (it becomes the head);
// the caller sets its fields.
NAttPtr CreateNAtt(NAttPtr& list);

// The first node with that group and slot; nil when none.
NAttPtr FindNAtt(NAttPtr list, int16_t G, int16_t S);

// The value of the LAST node in list order with that group and slot; 0 when
// none. Defined here: it is the game's most frequent call, many of its lists
// are empty, and the call itself cost as much as a short walk.
inline int32_t NAttValue(NAttPtr list, int16_t G, int16_t S) {
  int32_t v = 0;
  for (NAttPtr n = list; n; n = n->Next)
    if (n->G == G && n->S == S) v = n->V;
  return v;
}
// Two slots of one group read in one walk of the list (each as NAttValue
// reads it): a position's X and Y are asked for together all the time.
inline void NAttValuePair(NAttPtr list, int16_t G, int16_t S1, int16_t S2, int32_t& V1, int32_t& V2) {
  V1 = 0;
  V2 = 0;
  for (NAttPtr n = list; n; n = n->Next) {
    if (n->G != G) continue;
    if (n->S == S1) V1 = n->V;
    if (n->S == S2) V2 = n->V;
  }
}

// Sets one value: a missing attribute with V <> 0 is created in front; V = 0
// marks an existing one removed. Returns the node; nil when none was found
// and V = 0.
NAttPtr SetNAtt(NAttPtr& list, int16_t G, int16_t S, int32_t V);

// Adds delta, saturating at V_MIN..V_MAX; a result of 0 marks the node
// removed (adding 0 to a missing attribute creates a node and marks it).
NAttPtr AddNAtt(NAttPtr& list, int16_t G, int16_t S, int32_t delta);

// Writes the removal mark into the node.
void RemoveNAtt(NAttPtr& list, NAttPtr node);

// Unlinks and frees every node with G < -32766, keeping the order of the
// others.
void PurgeNAtt(NAttPtr& list);

// Frees the whole list; the head is nil first.
void DisposeNAtt(NAttPtr& list);

// Marks removed every numeric attribute of group G of the vrenn, then of
// every vrenn of its InvCom and then its SubCom trees (the vrenn's own
// siblings excluded).
void StripNAtt(VrennPtr part, int16_t G);

// PurgeSAtt and PurgeNAtt on every vrenn of the list and of every tree
// below them.
void Purge_Att(VrennPtr list);

// ---------------------------------------------------------------------------
// Trees.

// Report switches of the debug configuration: when one is on, the routine
// named does not report to the pointer registry. The configuration file
// sets them; the other configurations ignore them. They are defined with
// the other option variables in core/base/ui4qm.cpp.
extern bool Debug_DoNot_Nil_Grabbed_Vrenn_When_NewVrenn;
extern bool Debug_DoNot_Nil_Grabbed_Vrenn_When_DisposeVrenn;
extern bool Debug_DoNot_Nil_Grabbed_Vrenn_When_Mark_VG_DisposeVrenn;
extern bool Debug_DoNot_Nil_Grabbed_Vrenn_When_Purge_VG_DisposeVrenn;
extern bool Debug_DoNot_Nil_Grabbed_Vrenn_When_Purge_VG_AbsolutelyNothing;

// A vrenn with every number 0 and every link nil except Parent := parent;
// linked into no list, not initialised for its kind (that is InitVrenn).
VrennPtr NewVrenn(VrennPtr parent);

VrennPtr LastVrenn(VrennPtr list);

// Puts it (with any siblings already behind it) at the end of the list;
// Parent links are not touched. Appending a vrenn that is already in the
// list is refused with an error line (it would make a loop).
void AppendVrenn(VrennPtr& list, VrennPtr it);

// NewVrenn(parent) appended at the end of the list.
VrennPtr AddVrenn(VrennPtr& list, VrennPtr parent);

// Appends the member (and the siblings behind it) to the parent's SubCom /
// InvCom list and sets their Parent to parent.
void InsertSubCom(VrennPtr parent, VrennPtr member);
void InsertInvCom(VrennPtr parent, VrennPtr member);

// Unlinks the member without freeing it; its Next and Parent become nil.
// A member not in the list is logged and the list is left unchanged.
void DelinkVrenn(VrennPtr& list, VrennPtr member);

// Unlinks the member and disposes it with its whole subtree. The caller's
// pointer to it must not be used again. A member not in the list is
// logged and nothing is freed.
void RemoveVrenn(VrennPtr& list, VrennPtr member);

// Disposes the whole sibling list from the head given, with every subtree
// and attribute list; the head becomes nil. To free one vrenn inside a
// list use RemoveVrenn. When the head given still hangs in its parent's
// SubCom or InvCom list (a copy of a pointer into that list was passed),
// the parent's link to it is cut, so the parent keeps no link to freed
// memory; the head's Parent must therefore not name a freed vrenn. A
// top-level list has no parent to repair: free its tail through the link
// that holds it (DisposeVrenn(last_kept->Next)), never through a copy.
void DisposeVrenn(VrennPtr& list);

int16_t NumSiblingVrenns(VrennPtr list);               // live siblings
VrennPtr RetrieveVrennSib(VrennPtr list, int32_t n);   // n-th live, from 1
VrennPtr SelectRandomVrenn(VrennPtr list);             // nil when none is live
VrennPtr SelectRndXVrenn(VrennPtr list);

// The top of the tree that holds part; nil when part is nil or the top is
// marked for disposal.
VrennPtr FindRoot(VrennPtr part);

// Masters are the things that act on their own: mecha, characters and
// props. FindMaster climbs from part (itself included) to the first master,
// FindModule to the first module; nil when there is none. They stand here,
// beside FindRoot, so that the rules of each kind can ask them without the
// kind dispatch above them.
inline bool IsMasterVrenn(const Vrenn* part) {
  return part != nullptr && (part->G == VG_MECHA || part->G == VG_CHARACTER || part->G == VG_PROP);
}
Vrenn* FindMaster(Vrenn* part);
const Vrenn* FindMaster(const Vrenn* part);
Vrenn* FindModule(Vrenn* part);
const Vrenn* FindModule(const Vrenn* part);

bool IsFoundAlongTrack(VrennPtr track, VrennPtr part);  // live member of the list
bool IsSubCom(VrennPtr part);  // live member of its parent's SubCom list
bool IsInvCom(VrennPtr part);  // live member of its parent's InvCom list

// Sets Scale of part and of everything below it (not its siblings).
void Rescale(VrennPtr part, int16_t scale);

// A new list built by SetSAtt of each entry in order.
SAttPtr CloneSAtt(SAttPtr list);

// A deep copy of ONE vrenn with its SubCom and InvCom trees; the copy has
// Parent nil and Next nil. nil for nil.
VrennPtr CloneVrenn(VrennPtr part);

// Marks part and everything below it for disposal (G := VG_DISPOSEVRENN);
// its siblings are not marked.
void Mark_VG_DisposeVrenn(VrennPtr part);
// Marks every vrenn of the list and everything below them.
void Mark_VG_DisposeVrenn_WithNext(VrennPtr list);
// Frees every marked vrenn of the forest (children first) and purges the
// removed attributes of every survivor.
void Purge_VG_DisposeVrenn(VrennPtr& list);

// The second, independent mark: G := VG_ABSOLUTELYNOTHING on part and
// everything below it; its purge frees every vrenn of the forest with G = -1.
void Mark_VG_AbsolutelyNothing(VrennPtr part);
void Purge_VG_AbsolutelyNothing(VrennPtr& list);

// Vrenns and NAtt nodes allocated and not yet freed (leak checks and tests).
int64_t NumLiveVrennAllocations();
int64_t NumLiveNAttAllocations();

void InitVrenns();
void DoneVrenns();
