/*
 * Exercises the vrenn model at its edges: attribute lists, the linking of vrenns into sibling and
 * child lists, marks and purges, cloning, and the registry that clears watched pointers when their
 * target goes. Tests build small trees on a Forest, whose head is the variable that the list
 * routines change by reference. They then compare whole chains by address and attribute lists by
 * value. What the model logs is read back from lines_ or through LinesStarting, so a refusal or a
 * cleared pointer is checked both by its effect and by its message.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/model/vrenns.h"
#include "tests/model/modeltest.h"

using modeltest::AddInv;
using modeltest::AddSub;
using modeltest::Forest;
using modeltest::VrennTest;

namespace {

// The fields of a numeric attribute node without its link, so that a list can be compared with a
// literal table through the defaulted equality.
struct NA {
  int16_t G, S;
  int32_t V;
  bool operator==(const NA&) const = default;
};

// Copies the fields in list order, so the result stays usable after the list is changed or freed.
// A nil list gives an empty vector.
std::vector<NA> Nodes(NAttPtr list) {
  std::vector<NA> out;
  for (NAttPtr n = list; n; n = n->Next) out.push_back({n->G, n->S, n->V});
  return out;
}

// A removed node stays in its list with all three fields overwritten, until a purge frees it.
constexpr NA kRemoved{NAG_DISPOSENA, NAS_DISPOSENA, -32768};

// Follows Next only, so children are not included, and the comparison is by address: a copy with
// equal fields would not pass.
std::vector<VrennPtr> Chain(VrennPtr list) {
  std::vector<VrennPtr> out;
  for (VrennPtr v = list; v; v = v->Next) out.push_back(v);
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Numeric attributes.

TEST_F(VrennTest, SetAndAddNAttCases) {
  // Both operations work on attribute (2, 3), and the other entries in a starting list are there
  // to show that neighbours are left alone.
  enum Op { Set, Add };
  struct Case {
    const char* what;
    std::vector<NA> start;  // in list order
    Op op;
    int32_t value;
    std::vector<NA> after;
    // What NAttValue gives afterwards. It reads the last match while Set and Add change the first,
    // so for duplicates 1 and 10 an Add of 1 changes the first to 2 and the read still gives 10.
    int32_t reads;
    // True just for setting 0 where there is no such attribute. Adding 0 in the same place still
    // creates a node, which is marked removed at once.
    bool returns_nil;
  } cases[] = {
      {"set on a missing attribute prepends", {{1, 1, 5}}, Set, 7, {{2, 3, 7}, {1, 1, 5}}, 7, false},
      {"set overwrites the first", {{2, 3, 1}}, Set, 9, {{2, 3, 9}}, 9, false},
      {"set 0 marks removed", {{2, 3, 4}}, Set, 0, {kRemoved}, 0, false},
      {"set 0 on a missing attribute creates nothing", {}, Set, 0, {}, 0, true},
      {"add saturates at V_MAX", {{2, 3, V_MAX}}, Add, 1, {{2, 3, V_MAX}}, V_MAX, false},
      {"add saturates at V_MIN", {{2, 3, V_MIN}}, Add, -1, {{2, 3, V_MIN}}, V_MIN, false},
      {"add reaching 0 marks removed", {{2, 3, 5}}, Add, -5, {kRemoved}, 0, false},
      {"add on a missing attribute prepends", {{1, 1, 1}}, Add, 4, {{2, 3, 4}, {1, 1, 1}}, 4, false},
      {"add 0 on a missing attribute creates a removed node", {}, Add, 0, {kRemoved}, 0, false},
      {"add acts on the first of duplicates", {{2, 3, 1}, {2, 3, 10}}, Add, 1, {{2, 3, 2}, {2, 3, 10}}, 10, false},
  };
  for (const Case& c : cases) {
    NAttPtr list = nullptr;
    // CreateNAtt puts the new node in front, so the table is walked backwards to get a list in
    // table order.
    for (auto it = c.start.rbegin(); it != c.start.rend(); ++it) {
      NAttPtr n = CreateNAtt(list);
      n->G = it->G;
      n->S = it->S;
      n->V = it->V;
    }
    // The head goes in by reference, since a missing attribute is put in front and becomes the new
    // head.
    NAttPtr r = c.op == Set ? SetNAtt(list, 2, 3, c.value) : AddNAtt(list, 2, 3, c.value);
    EXPECT_EQ(r == nullptr, c.returns_nil) << c.what;
    EXPECT_EQ(Nodes(list), c.after) << c.what;
    EXPECT_EQ(NAttValue(list, 2, 3), c.reads) << c.what;
    DisposeNAtt(list);
    EXPECT_EQ(list, nullptr);
  }
}

TEST_F(VrennTest, FirstMatchAgainstLastMatchLookups) {
  NAttPtr list = nullptr;
  SetNAtt(list, 5, 0, 1);
  // SetNAtt would have overwritten the existing (5, 0), so the duplicate has to be made by hand.
  NAttPtr second = CreateNAtt(list);  // a duplicate in front, built by other means
  second->G = 5;
  second->S = 0;
  second->V = 2;
  EXPECT_EQ(FindNAtt(list, 5, 0), second);  // first in list order
  EXPECT_EQ(NAttValue(list, 5, 0), 1);      // value of the last
  EXPECT_EQ(FindNAtt(list, 5, 1), nullptr);
  EXPECT_EQ(NAttValue(nullptr, 5, 0), 0);
  DisposeNAtt(list);
}

TEST_F(VrennTest, PurgeNAttFreesMarkedNodesAndKeepsOrder) {
  NAttPtr list = nullptr;
  SetNAtt(list, 1, 1, 1);
  SetNAtt(list, 1, 2, 2);
  SetNAtt(list, 1, 3, 3);
  RemoveNAtt(list, FindNAtt(list, 1, 2));
  PurgeNAtt(list);
  // Each new attribute went in front, so the list was 3, 2, 1 before the middle one was taken out,
  // and 3, 1 remain in that order.
  EXPECT_EQ(Nodes(list), (std::vector<NA>{{1, 3, 3}, {1, 1, 1}}));
  DisposeNAtt(list);
}

TEST_F(VrennTest, StripNAttReachesTheTreeButNotSiblings) {
  Forest f;
  VrennPtr a = f.Add();
  VrennPtr sib = f.Add();
  VrennPtr inv = AddInv(a);
  VrennPtr inv2 = AddInv(a);
  VrennPtr sub = AddSub(inv);
  for (VrennPtr v : {a, sib, inv, inv2, sub}) {
    // Group 9 is the one to be stripped; group 8 is the control that must survive in the same
    // lists.
    SetNAtt(v->NA, 9, 1, 5);
    SetNAtt(v->NA, 8, 1, 5);
  }
  StripNAtt(a, 9);
  for (VrennPtr v : {a, inv, inv2, sub}) {
    EXPECT_EQ(NAttValue(v->NA, 9, 1), 0);
    EXPECT_EQ(NAttValue(v->NA, 8, 1), 5);
  }
  EXPECT_EQ(NAttValue(sib->NA, 9, 1), 5);
  // Reading 0 does not tell whether a node is gone. After the purge only the group 8 node may be
  // left in each stripped vrenn.
  Purge_Att(f.head);
  for (VrennPtr v : {a, inv, inv2, sub}) EXPECT_EQ(Nodes(v->NA).size(), 1u);
}

TEST_F(VrennTest, VrennSAttValueOnNil) {
  EXPECT_EQ(VrennSAttValue(nullptr, "NAME"), "");
  Forest f;
  VrennPtr v = f.Add();
  SetSAtt(v->SA, "NAME <Kestrel>");
  // The name is matched without regard to case, and the value is the text between the angle
  // brackets.
  EXPECT_EQ(VrennSAttValue(v, "name"), "Kestrel");
}

// ---------------------------------------------------------------------------
// Lists and trees.

TEST_F(VrennTest, NewVrennIsBlankWithItsParent) {
  Forest f;
  VrennPtr p = f.Add(VG_MECHA);
  // The argument only sets Parent. Until an insert puts it in a list, the new vrenn cannot be
  // reached from p and belongs to the caller.
  VrennPtr v = NewVrenn(p);
  EXPECT_EQ(v->Parent, p);
  EXPECT_EQ(v->G, 0);
  for (int i = 1; i <= NumVrennStats; ++i) EXPECT_EQ(v->Stat[i], 0);
  EXPECT_EQ(v->SA, nullptr);
  EXPECT_EQ(v->Next, nullptr);
  EXPECT_EQ(p->SubCom, nullptr);  // linked nowhere
  // A Parent that is already set does not count as being linked, so this insert is accepted.
  InsertSubCom(p, v);
  EXPECT_EQ(p->SubCom, v);
}

TEST_F(VrennTest, StatsOutsideOneToEightReadZeroAndWriteNowhere) {
  Forest f;
  VrennPtr v = f.Add();
  v->Stat[0] = 5;
  v->Stat[9] = 5;
  EXPECT_EQ(v->Stat[0], 0);
  EXPECT_EQ(v->Stat[9], 0);
  // Shows that the two stray writes did not land in a neighbouring stat either.
  for (int i = 1; i <= NumVrennStats; ++i) EXPECT_EQ(v->Stat[i], 0);
  v->Stat[8] = 3;
  EXPECT_EQ(v->Stat[8], 3);
}

TEST_F(VrennTest, DisposeAndRemoveSiblings) {
  {
    Forest f;
    f.Add();
    f.Add();
    f.Add();
    // Disposing the head frees the whole sibling list, here three vrenns, and clears the variable
    // passed in.
    DisposeVrenn(f.head);
    EXPECT_EQ(f.head, nullptr);
  }
  Forest f;
  VrennPtr a = f.Add(1), b = f.Add(2), c = f.Add(3);
  // The children give RemoveVrenn something to free along with b.
  AddSub(b);
  AddInv(b);
  // Unlike DisposeVrenn, this frees one vrenn of the list and joins its neighbours. Removing a
  // next covers the other case, where the head itself has to move on to c.
  RemoveVrenn(f.head, b);
  EXPECT_EQ(Chain(f.head), (std::vector<VrennPtr>{a, c}));
  RemoveVrenn(f.head, a);
  EXPECT_EQ(Chain(f.head), (std::vector<VrennPtr>{c}));

  // A top-level list has no parent to repair, so the tail of one is freed
  // through the link that holds it, never through a copy of the pointer.
  Forest g;
  VrennPtr x = g.Add();
  g.Add();
  g.Add();
  DisposeVrenn(x->Next);
  EXPECT_EQ(Chain(g.head), (std::vector<VrennPtr>{x}));
}

TEST_F(VrennTest, UnlinkingAMissingMemberIsLoggedAndHarmless) {
  Forest f, other;
  VrennPtr a = f.Add();
  VrennPtr stray = other.Add();
  RemoveVrenn(f.head, stray);
  DelinkVrenn(f.head, stray);
  RemoveVrenn(f.head, nullptr);
  DelinkVrenn(f.head, nullptr);
  EXPECT_EQ(Chain(f.head), (std::vector<VrennPtr>{a}));
  EXPECT_EQ(Chain(other.head), (std::vector<VrennPtr>{stray}));
  // Two lines for each routine: one for the vrenn of another list, one for nil.
  EXPECT_EQ(LinesStarting("ERROR- RemoveVrenn asked to remove a link that doesnt exist.").size(), 2u);
  EXPECT_EQ(LinesStarting("ERROR- DelinkVrenn asked to remove a link that doesnt exist.").size(), 2u);
}

TEST_F(VrennTest, DelinkThenInsertMovesAVrenn) {
  Forest f;
  VrennPtr a = f.Add(), b = f.Add();
  VrennPtr part = AddSub(a);
  VrennPtr after = AddSub(a);
  // Takes the vrenn out without freeing it and clears Parent and Next. From here until the insert
  // below, no list holds it; without this step the insert would be refused as a double link.
  DelinkVrenn(a->SubCom, part);
  EXPECT_EQ(part->Parent, nullptr);
  EXPECT_EQ(part->Next, nullptr);
  EXPECT_EQ(Chain(a->SubCom), (std::vector<VrennPtr>{after}));
  InsertInvCom(b, part);
  EXPECT_EQ(part->Parent, b);
  EXPECT_TRUE(IsInvCom(part));
  EXPECT_FALSE(IsSubCom(part));
}

TEST_F(VrennTest, InsertSetsParentOfTheWholeChain) {
  Forest f, loose;
  VrennPtr p = f.Add();
  VrennPtr x = loose.Add(), y = loose.Add();
  VrennPtr chain = loose.head;
  loose.head = nullptr;  // the chain now belongs to p
  // Passing the first of a chain inserts everything behind it too, so Parent must be set on y as
  // well as on x.
  InsertSubCom(p, chain);
  EXPECT_EQ(x->Parent, p);
  EXPECT_EQ(y->Parent, p);
  EXPECT_EQ(Chain(p->SubCom), (std::vector<VrennPtr>{x, y}));
}

// Misuses that would tie the tree into a loop or link one vrenn into two
// lists are refused with an error line and leave the tree as it was.
TEST_F(VrennTest, LoopsAndDoubleLinksAreRefused) {
  Forest f;
  VrennPtr a = f.Add(), b = f.Add();
  VrennPtr child = AddSub(a);
  VrennPtr grandchild = AddSub(child);

  InsertSubCom(child, a);  // an ancestor under its own descendant
  InsertInvCom(grandchild, grandchild);
  // The child has to be delinked from a before it can move; otherwise two lists would hold it and
  // both would free it.
  InsertSubCom(b, child);  // still linked under a
  // Here b is the tail, so linking it behind itself would make a list without an end. The next
  // call tries the same with the head.
  AppendVrenn(f.head, b);  // already in the list
  AppendVrenn(f.head, a);

  EXPECT_EQ(Chain(f.head), (std::vector<VrennPtr>{a, b}));
  EXPECT_EQ(Chain(a->SubCom), (std::vector<VrennPtr>{child}));
  EXPECT_EQ(child->Parent, a);
  EXPECT_EQ(b->SubCom, nullptr);
  EXPECT_EQ(grandchild->InvCom, nullptr);
  // One line for each of the five refused calls above.
  EXPECT_EQ(LinesStarting("ERROR- ").size(), 5u);
}

// Disposing a copied pointer into the middle of a child list frees that
// vrenn and those behind it, and the list stays sound: the link to them is
// cut. (The one sure way to free one vrenn of a list is RemoveVrenn.)
TEST_F(VrennTest, DisposingIntoTheMiddleOfAChildListCutsTheLink) {
  Forest f;
  VrennPtr p = f.Add();
  VrennPtr first = AddSub(p);
  AddSub(p);
  AddSub(p);
  VrennPtr middle = first->Next;
  // Given a copy rather than first->Next itself, the routine has to find the link that holds the
  // vrenn through its Parent.
  DisposeVrenn(middle);
  EXPECT_EQ(middle, nullptr);
  EXPECT_EQ(Chain(p->SubCom), (std::vector<VrennPtr>{first}));

  VrennPtr inv_head = AddInv(p);
  VrennPtr copy = inv_head;
  // The same with the first of a list: no sibling points to it, so it is the parent's InvCom that
  // must be cleared.
  DisposeVrenn(copy);
  EXPECT_EQ(p->InvCom, nullptr);
}

TEST_F(VrennTest, LiveCountsPicksAndMembershipSkipMarkedVrenns) {
  Forest f;
  VrennPtr a = f.Add(), b = f.Add(), c = f.Add();
  Mark_VG_DisposeVrenn(b);
  EXPECT_EQ(NumSiblingVrenns(f.head), 2);
  EXPECT_EQ(RetrieveVrennSib(f.head, 1), a);
  // Positions count from 1 and pass over marked vrenns, so 2 gives c although it is third in the
  // chain. Positions 0 and 3 are out of range and give nil.
  EXPECT_EQ(RetrieveVrennSib(f.head, 2), c);
  EXPECT_EQ(RetrieveVrennSib(f.head, 3), nullptr);
  EXPECT_EQ(RetrieveVrennSib(f.head, 0), nullptr);
  std::set<VrennPtr> seen;
  // Enough draws to make a slip show: were b picked a third of the time, one picker would miss it
  // in 100 draws with a chance of only (2/3)^100.
  for (int i = 0; i < 100; ++i) {
    seen.insert(SelectRandomVrenn(f.head));
    seen.insert(SelectRndXVrenn(f.head));
  }
  EXPECT_EQ(seen.count(b), 0u);
  EXPECT_EQ(seen.count(nullptr), 0u);
  EXPECT_FALSE(IsFoundAlongTrack(f.head, b));
  EXPECT_TRUE(IsFoundAlongTrack(f.head, c));
  // Marks the given vrenn and the siblings behind it, which leaves nothing live to pick.
  Mark_VG_DisposeVrenn_WithNext(f.head);
  EXPECT_EQ(SelectRandomVrenn(f.head), nullptr);
  EXPECT_EQ(NumSiblingVrenns(nullptr), 0);
  // The second mark is not absent to these queries.
  Forest g;
  VrennPtr n = g.Add();
  Mark_VG_AbsolutelyNothing(n);
  EXPECT_EQ(NumSiblingVrenns(g.head), 1);
}

TEST_F(VrennTest, FindRootAndSubOrInvMembership) {
  Forest f;
  VrennPtr root = f.Add();
  VrennPtr module = AddSub(root);
  VrennPtr gun = AddInv(module);
  EXPECT_EQ(FindRoot(gun), root);
  EXPECT_EQ(FindRoot(root), root);
  EXPECT_EQ(FindRoot(nullptr), nullptr);
  EXPECT_TRUE(IsSubCom(module));
  EXPECT_TRUE(IsInvCom(gun));
  EXPECT_FALSE(IsSubCom(gun));
  EXPECT_FALSE(IsSubCom(root));
  module->G = VG_DISPOSEVRENN;
  EXPECT_FALSE(IsSubCom(module));
  root->G = VG_DISPOSEVRENN;
  // With the top marked there is no root: the search does not settle for a vrenn lower down.
  EXPECT_EQ(FindRoot(gun), nullptr);
}

TEST_F(VrennTest, RescaleReachesEverythingBelowButNotSiblings) {
  Forest f;
  VrennPtr a = f.Add(), sib = f.Add();
  VrennPtr sub = AddSub(a);
  VrennPtr inv = AddInv(sub);
  // The chain below a goes through SubCom and then InvCom, so both kinds of child list have to be
  // followed.
  Rescale(a, 2);
  EXPECT_EQ(a->Scale, 2);
  EXPECT_EQ(sub->Scale, 2);
  EXPECT_EQ(inv->Scale, 2);
  EXPECT_EQ(sib->Scale, 0);
}

TEST_F(VrennTest, CloneCopiesOneVrennWithItsTrees) {
  Forest f;
  VrennPtr a = f.Add(VG_MECHA, 1, 2);
  f.Add(VG_MECHA);  // a sibling that must not be copied
  a->Scale = 2;
  a->Stat[3] = 7;
  SetSAtt(a->SA, "NAME <Kestrel>");
  // StoreSAtt adds the line as it stands, without looking for an entry of the same name. That is
  // how the list gets a duplicate and lines that are not of the form name <value>.
  StoreSAtt(a->SA, "plain line");
  StoreSAtt(a->SA, "name <Kestrel II>");  // a later duplicate wins in the copy
  StoreSAtt(a->SA, "@");
  // The source list ends up as 2, 1, since each new attribute goes in front. The copy is expected
  // as 1, 2.
  SetNAtt(a->NA, 1, 1, 10);
  SetNAtt(a->NA, 1, 2, 20);
  VrennPtr sub = AddSub(a, VG_MODULE);
  AddSub(sub, VG_WEAPON);
  AddInv(a, VG_EXARMOR);

  VrennPtr c = CloneVrenn(a);
  ASSERT_NE(c, nullptr);
  // The copy stands alone, although a has a sibling, and is the caller's to free.
  EXPECT_EQ(c->Parent, nullptr);
  EXPECT_EQ(c->Next, nullptr);
  EXPECT_EQ(c->G, VG_MECHA);
  EXPECT_EQ(c->V, 2);
  EXPECT_EQ(c->Scale, 2);
  EXPECT_EQ(c->Stat[3], 7);
  ASSERT_NE(c->SA, nullptr);
  EXPECT_EQ(c->SA->Info, "name <Kestrel II>");
  // The lines without a name and value in brackets are not copied, and the two names, which differ
  // only in case, become one entry.
  EXPECT_EQ(c->SA->Next, nullptr);
  // The numeric attributes come back in reverse order.
  EXPECT_EQ(Nodes(c->NA), (std::vector<NA>{{1, 1, 10}, {1, 2, 20}}));
  ASSERT_NE(c->SubCom, nullptr);
  EXPECT_EQ(c->SubCom->Parent, c);
  EXPECT_EQ(c->SubCom->G, VG_MODULE);
  ASSERT_NE(c->SubCom->SubCom, nullptr);
  EXPECT_EQ(c->SubCom->SubCom->Parent, c->SubCom);
  ASSERT_NE(c->InvCom, nullptr);
  EXPECT_EQ(c->InvCom->Parent, c);
  EXPECT_NE(c->SubCom, a->SubCom);
  DisposeVrenn(c);
  EXPECT_EQ(CloneVrenn(nullptr), nullptr);
}

TEST_F(VrennTest, MarkAndPurge) {
  Forest f;
  VrennPtr a = f.Add(), b = f.Add(), c = f.Add();
  VrennPtr bsub = AddSub(b);
  VrennPtr keep_child = AddSub(a);
  VrennPtr gone_child = AddInv(a);
  SetSAtt(c->SA, "NAME <x>");
  // An empty value removes a string attribute as a value of 0 removes a numeric one. The entries
  // are left for the purge below to clear from c, a survivor.
  SetSAtt(c->SA, "NAME <>");
  SetNAtt(c->NA, 1, 1, 5);
  SetNAtt(c->NA, 1, 1, 0);
  Mark_VG_DisposeVrenn(b);
  EXPECT_EQ(b->G, VG_DISPOSEVRENN);
  EXPECT_EQ(bsub->G, VG_DISPOSEVRENN);
  EXPECT_NE(a->G, VG_DISPOSEVRENN);
  EXPECT_NE(c->G, VG_DISPOSEVRENN);
  // This one sits below a vrenn that stays, so the purge has to look inside survivors too.
  Mark_VG_DisposeVrenn(gone_child);
  Purge_VG_DisposeVrenn(f.head);
  EXPECT_EQ(Chain(f.head), (std::vector<VrennPtr>{a, c}));
  EXPECT_EQ(Chain(a->SubCom), (std::vector<VrennPtr>{keep_child}));
  EXPECT_EQ(a->InvCom, nullptr);
  EXPECT_EQ(c->SA, nullptr);  // the survivors' removed attributes are gone
  EXPECT_EQ(c->NA, nullptr);
}

TEST_F(VrennTest, PurgeAbsolutelyNothingFreesMarkedChildrenOfSurvivors) {
  Forest f;
  VrennPtr a = f.Add(), b = f.Add();
  VrennPtr child = AddSub(a);
  VrennPtr nothing = AddSub(a);
  AddInv(nothing);
  Mark_VG_AbsolutelyNothing(nothing);
  Mark_VG_AbsolutelyNothing(b);
  SetSAtt(a->SA, "K <v>");
  SetSAtt(a->SA, "K <>");
  Purge_VG_AbsolutelyNothing(f.head);
  EXPECT_EQ(Chain(f.head), (std::vector<VrennPtr>{a}));
  EXPECT_EQ(Chain(a->SubCom), (std::vector<VrennPtr>{child}));
  EXPECT_NE(a->SA, nullptr);  // this purge leaves attributes alone
}

// ---------------------------------------------------------------------------
// The registry sees every allocation and release.

TEST_F(VrennTest, RegisteredPointersAreClearedWhenTheirVrennGoes) {
  Build_Debug = true;
  SmartPointer<Vrenn> pc, grabbed, other;
  Attach_SmartPointer("PC: VrennPtr", &pc);
  Attach_SmartPointer("Grabbed_Vrenn: VrennPtr", &grabbed);
  Attach_SmartPointer("Other: VrennPtr", &other);
  Forest f;
  VrennPtr a = f.Add(), b = f.Add();
  VrennPtr gun = AddInv(a);
  pc = a;
  grabbed = gun;
  other = b;
  // The reports end in the address, so its text is taken while both vrenns are still alive.
  std::string ahex = PointerHex(a), ghex = PointerHex(gun);
  // Freeing a takes the gun in its inventory with it, so two watched pointers are cleared while
  // the one on b stays.
  RemoveVrenn(f.head, a);
  EXPECT_EQ(pc.get(), nullptr);
  EXPECT_EQ(grabbed.get(), nullptr);
  EXPECT_EQ(other.get(), b);
  EXPECT_EQ(LinesStarting("WARNING: "),
            (std::vector<std::string>{"WARNING: DisposeVrenn() (PC: VrennPtr) is purged. :" + ahex,
                                      "WARNING: DisposeVrenn() (Grabbed_Vrenn: VrennPtr) is purged. :" + ghex}));

  // Marking reports a warning, the purge of the mark an error.
  lines_.clear();
  other = b;
  // Marking clears the watched pointer at once, although b is still in the list and not yet freed.
  Mark_VG_DisposeVrenn(b);
  EXPECT_EQ(other.get(), nullptr);
  // Pointed at b again, so that the purge finds a holder to report.
  other = b;
  Purge_VG_DisposeVrenn(f.head);
  EXPECT_EQ(other.get(), nullptr);
  std::string bhex = PointerHex(b);
  EXPECT_EQ(lines_, (std::vector<std::string>{"WARNING: Mark_VG_DisposeVrenn() (Other: VrennPtr) is purged. :" + bhex,
                                              "ERROR: Purge_VG_DisposeVrenn() (Other: VrennPtr) is purged. :" + bhex}));
  // The registry was given the addresses of these local variables, so they are detached before
  // they go out of scope.
  Detach_SmartPointer(&pc);
  Detach_SmartPointer(&grabbed);
  Detach_SmartPointer(&other);
}

TEST_F(VrennTest, TheReportSwitchesSilenceOnlyTheDebugConfiguration) {
  SmartPointer<Vrenn> held;
  Attach_SmartPointer("Held: VrennPtr", &held);
  bool saved = Debug_DoNot_Nil_Grabbed_Vrenn_When_DisposeVrenn;
  Debug_DoNot_Nil_Grabbed_Vrenn_When_DisposeVrenn = true;
  for (bool debug : {true, false}) {
    Build_Debug = debug;
    Forest f;
    VrennPtr v = f.Add();
    held = v;
    DisposeVrenn(f.head);
    // In the debug configuration the switch keeps the (now stale) value.
    EXPECT_EQ(held.get() == nullptr, !debug);
    // Drops the stale address, so that the next round starts from nil.
    held = nullptr;
  }
  Debug_DoNot_Nil_Grabbed_Vrenn_When_DisposeVrenn = saved;
  Detach_SmartPointer(&held);
}

TEST_F(VrennTest, SAttAndNAttReleasesClearHoldersWithErrors) {
  // Holders are cleared and reported here even outside the debug configuration.
  Build_Debug = false;
  SmartPointer<SAtt> history;
  Attach_SmartPointer("ATTACK_History: SAttPtr", &history);
  SAttPtr list = nullptr;
  StoreSAtt(list, "line");
  history = list;
  DisposeSAtt(list);
  EXPECT_EQ(history.get(), nullptr);
  EXPECT_EQ(LinesStarting("ERROR: DisposeSAtt() Dispose (ATTACK_History: SAttPtr) is purged. :").size(), 1u);
  Detach_SmartPointer(&history);
}

// A registered list head handed to a routine that takes the head by
// reference is emptied by that routine before anything is freed, so no
// report names it; a new head it stores is watched again.
TEST_F(VrennTest, RegisteredListHeadsWorkWithHeadRoutines) {
  Build_Debug = true;
  SmartPointer<Vrenn> list;
  Attach_SmartPointer("Standard_Equipment_List: VrennPtr", &list);
  VrennPtr a = NewVrenn(nullptr);
  // Var() gives the plain pointer inside, which the head routines need by reference.
  AppendVrenn(list.Var(), a);
  EXPECT_EQ(list.get(), a);
  AddVrenn(list.Var(), nullptr);
  EXPECT_EQ(NumSiblingVrenns(list), 2);
  DisposeVrenn(list.Var());
  EXPECT_EQ(list.get(), nullptr);
  // DisposeVrenn emptied the variable through the reference, so no watched holder was left to
  // report.
  EXPECT_TRUE(LinesStarting("WARNING: ").empty());

  VrennPtr b = NewVrenn(nullptr);
  AppendVrenn(list.Var(), b);
  VrennPtr copy = list;  // freed through a copy, the variable is cleared by the report
  DisposeVrenn(copy);
  EXPECT_EQ(list.get(), nullptr);
  EXPECT_EQ(LinesStarting("WARNING: DisposeVrenn() (Standard_Equipment_List: VrennPtr) is purged. :").size(), 1u);
  Detach_SmartPointer(&list);
}
