/*
 * Turns vrenn trees into menu lines, finds the next usable weapon and reorders sibling lists. The
 * tree builders hand WalkVrennTree a lambda that filters each step and appends a line valued by
 * the step's tree number, so leaving a line out does not shift the others. Returning true from the
 * lambda ends the walk, false carries on. CockpitBarrier and PlaceTracker remember ancestors by
 * depth and so depend on pre-order steps. The sibling editor works on list positions instead:
 * BuildSiblingMenu numbers the members, SwapMenu_NoParent resolves the pick and SwapParts relinks
 * the list through the caller's head.
 */
#include "game/inventory/menuvrenn.h"

#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/ui4qm.h"
#include "core/model/qmswag.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/damage.h"
#include "rules/effects_checks.h"

namespace {

std::string Indent(int32_t levels) {
  std::string s;
  for (int32_t i = 0; i < levels; ++i) s += "   ";
  return s;
}

const char* Marker(const TreeStep& s) { return s.InInventory ? INVSTR : SUBSTR; }

std::string ShownName(VrennPtr v, bool DebugMode = false) {
  return Cheat_EqpMenu_ShowFullVrennName ? FullVrennName(v, DebugMode) : VrennName(v, DebugMode);
}

// Remembers, for each depth of the walk, whether the vrenn last met there
// lies below a cockpit: below its sub-components (the pilot and what the
// pilot holds) or, with WholeTree, anywhere in it. The walk is pre-order,
// so the entry one level up is always the parent's.
class CockpitBarrier {
public:
  explicit CockpitBarrier(bool WholeTree = false) : whole_(WholeTree) {}
  // Call once per step, in walk order; true when the step lies inside.
  bool Enter(const TreeStep& s) {
    // Entry 0 stands for the master and stays false. Deeper entries may be left over from an
    // earlier branch, but pre-order rewrites a level before any child reads it.
    if (static_cast<std::size_t>(s.Depth) >= inside_.size()) inside_.resize(s.Depth + 1, false);
    const VrennPtr parent = s.Part->Parent;
    const bool below = s.Depth > 0 && inside_[s.Depth - 1];
    // The cockpit itself is not inside, only what hangs below it. With a cockpit at depth 2, its
    // pilot at depth 3 is caught here, and the pilot's weapon at depth 4 inherits the mark from
    // entry 3.
    const bool cockpit = parent != nullptr && parent->G == VG_COCKPIT && (whole_ || !s.InInventory);
    inside_[s.Depth] = below || cockpit;
    return inside_[s.Depth];
  }

private:
  bool whole_;
  std::vector<bool> inside_ = std::vector<bool>(1, false);
};

// "[parent] name" when the parent is a master, else "name [parent]", with
// the item's master in front of the parent when that master hangs in
// something itself (a pilot in a cockpit, a mecha in a unit).
std::string WithParent(VrennPtr Item, const std::string& text) {
  VrennPtr parent = Item->Parent;
  if (parent == nullptr) return text;
  if (IsMasterVrenn(parent)) return "[" + VrennName(parent) + "] " + text;
  std::string where;
  VrennPtr master = FindMaster(Item);
  // A sword in the hand of a pilot seated in a cockpit reads "Sword [Pilot:Hand]"; for a master
  // that hangs in nothing the "Pilot:" part is left out.
  if (master != nullptr && master->Parent != nullptr) where = VrennName(master) + ":";
  return text + " [" + where + VrennName(parent) + "]";
}

// The information lines below the places a slot or sub-component menu
// offers: vrenns that are not places themselves, indented from the place
// they lie in, valued by that place when they are its direct children.
struct PlaceTracker {
  struct Place {
    int32_t depth;
    int32_t number;
  };
  std::vector<Place> stack;
  // Drops the places the walk has left; the nearest remaining one holds s.
  const Place* Holder(const TreeStep& s) {
    while (!stack.empty() && stack.back().depth >= s.Depth) stack.pop_back();
    // The pointer goes stale at the next push onto the stack; PlaceLines reads it only in the
    // branch that pushes nothing.
    return stack.empty() ? nullptr : &stack.back();
  }
};

// Shared by the slot and the install menu: is_place decides which parts are offered, text names
// them, and check is passed through to both. Parts that fail is_place appear only with show_sub,
// and only below a place already listed.
void PlaceLines(RPGMenu* menu, VrennPtr Master, bool with_master, bool show_sub,
                bool show_invstr, bool show_parent,
                bool (*is_place)(VrennPtr part, VrennPtr item, bool check), VrennPtr Item,
                bool check, std::string (*text)(VrennPtr part, bool check)) {
  PlaceTracker places;
  if (with_master && is_place(Master, Item, check)) {
    std::string t = text(Master, check);
    if (show_parent) t = WithParent(Master, t);
    AddRPGMenuItem(menu, t, 0, FormatDescString(Master));
    // Depth 0 and number 0 make the master the holder of its direct children, so their information
    // lines carry value 0 and pick the master.
    places.stack.push_back({0, 0});
  }
  WalkVrennTree(Master, false, [&](const TreeStep& s) {
    const PlaceTracker::Place* holder = places.Holder(s);
    if (is_place(s.Part, Item, check)) {
      std::string t = (show_invstr ? std::string(Marker(s)) : std::string()) + text(s.Part, check);
      if (show_parent) t = WithParent(s.Part, t);
      AddRPGMenuItem(menu, t, s.Number, FormatDescString(s.Part));
      places.stack.push_back({s.Depth, s.Number});
    } else if (show_sub && holder != nullptr) {
      const int32_t levels = s.Depth - holder->depth;
      // For a place at depth 2 with number 7, a thing at depth 3 gets value 7, so choosing it
      // chooses the place. A thing at depth 4 gets -2, which is no tree number.
      const int32_t value = levels == 1 ? holder->number : -2;
      // The NUL has to be built by count: a string made from the literal "\0" would stop at the
      // NUL and be empty.
      AddRPGMenuItem(menu,
                     std::string(1, '\0') + Indent(levels) + Marker(s) +
                         InventoryItemText(s.Part, false),
                     value, FormatDescString(s.Part));
    }
    return false;
  });
}

// The unused third parameter keeps the signature PlaceLines expects of is_place.
bool IsActiveSlot(VrennPtr part, VrennPtr item, bool) {
  return IsLegalSlot(part, item) && PartActive(part);
}
std::string SlotText(VrennPtr part, bool) { return VrennName(part); }

bool IsInstallPlace(VrennPtr part, VrennPtr item, bool check) {
  return check ? CanBeInstalled(part, item) : IsLegalSubCom(part, item);
}
std::string InstallText(VrennPtr part, bool check) {
  // With the check on, a part with 3 of 10 complexity used reads "Name (3/10)".
  if (!check) return VrennName(part);
  return VrennName(part) + " (" + std::to_string(SubComComplexity(part)) + "/" +
         std::to_string(ComponentComplexity(part)) + ")";
}

}  // namespace

void BuildVrennMenu(RPGMenu* menu, VrennPtr Master, int16_t G) {
  if (menu == nullptr || !VrennIsLive(Master)) return;
  if (Master->G == G) AddRPGMenuItem(menu, VrennName(Master), 0, FormatDescString(Master));
  CockpitBarrier cockpit(true);
  WalkVrennTree(Master, false, [&](const TreeStep& s) {
    // Enter must see every step, even of kinds that are not listed, or the parts below would read
    // a wrong parent entry. Returning false skips just this line; true would end the whole menu at
    // the first pilot.
    if (cockpit.Enter(s)) return false;
    if (s.Part->G == G) {
      AddRPGMenuItem(menu, std::to_string(s.Number) + ":" + VrennName(s.Part), s.Number,
                     FormatDescString(s.Part));
    }
    return false;
  });
}

void BuildVrennMenu(RPGMenu* menu, VrennPtr Master, bool DebugMode) {
  if (menu == nullptr || Master == nullptr) return;
  if (!DebugMode && !VrennIsLive(Master)) return;
  int32_t live = 0;  // live vrenns walked so far, over all the masters
  int32_t all = 0;   // every vrenn walked so far: the debug number
  // One character in each debug line, a space for ordinary vrenns, so the names of one depth stay
  // aligned whatever their state.
  auto state = [](VrennPtr v) {
    if (v->G == -32768) return std::string("*");
    if (v->G == VG_DISPOSEVRENN) return std::string("D");
    if (v->G == VG_ABSOLUTELYNOTHING) return std::string("A");
    return std::string(" ");
  };
  auto line = [&](VrennPtr v, int32_t depth, const std::string& marker, int32_t number) {
    std::string t;
    if (DebugMode) {
      // With 3 live and 5 vrenns in all walked before it, an ordinary sub-component at depth 1
      // starts "3:5:", then three spaces of indent, the state space and ">". Both counts are
      // printed before this vrenn is added to them.
      t = std::to_string(live) + ":" + std::to_string(all) + ":" + Indent(depth) + state(v) +
          marker + ShownName(v, true);
    } else {
      t = Indent(depth) + marker + ShownName(v);
    }
    AddRPGMenuItem(menu, t, number, FormatDescString(v));
  };
  for (VrennPtr m = Master; m != nullptr; m = DebugMode ? m->Next : nullptr) {
    // Numbers run on across masters in debug mode: if the first master's tree held 5 vrenns (0 to
    // 4), the second master gets 5 and its step number 1 becomes 6.
    const int32_t base = all;
    if (DebugMode || m->G != VG_ABSOLUTELYNOTHING) line(m, 0, "", DebugMode ? base : 0);
    if (VrennIsLive(m)) ++live;
    ++all;
    if (!DebugMode && !VrennIsLive(m)) break;
    CockpitBarrier cockpit;
    WalkVrennTree(m, DebugMode, [&](const TreeStep& s) {
      const bool hidden = Cheat_EnableCockpitBarrier && cockpit.Enter(s);
      if (!hidden && (DebugMode || s.Part->G != VG_ABSOLUTELYNOTHING)) {
        line(s.Part, s.Depth, Marker(s), DebugMode ? base + s.Number : s.Number);
      }
      // Counted outside the condition above, so hidden vrenns still move the counts on and the
      // next master's base stays right.
      if (VrennIsLive(s.Part)) ++live;
      ++all;
      return false;
    });
  }
}

void BuildVrennMenu(RPGMenu* menu, VrennPtr Master) { BuildVrennMenu(menu, Master, false); }

void BuildEquipmentMenu(RPGMenu* menu, VrennPtr Master) {
  if (menu == nullptr || !VrennIsLive(Master)) return;
  // Depth of the equipped item the walk is below, per depth; -1: none.
  std::vector<int32_t> item_at(1, -1);
  CockpitBarrier cockpit;
  WalkVrennTree(Master, false, [&](const TreeStep& s) {
    if (static_cast<std::size_t>(s.Depth) >= item_at.size()) item_at.resize(s.Depth + 1, -1);
    const bool hidden = cockpit.Enter(s);
    const bool equipped = s.InInventory && s.Part->Parent != Master;
    // Index 0 is the lowest read, since the walk reports the master's own children as depth 1 and
    // the master itself is not a step.
    const int32_t above = item_at[s.Depth - 1];
    // Stored before the early returns below, so the parts under a skipped step still find the
    // right ancestor. An equipped item at depth 3 records 3; its sub-component at depth 4 then
    // sees above = 3 and is indented one level.
    item_at[s.Depth] = equipped ? s.Depth : above;
    if (s.Part->G == VG_ABSOLUTELYNOTHING) return false;
    // The pilot's things are the pilot's: with sub-items shown, nothing
    // below a cockpit's sub-components is listed.
    if (Cheat_EqpMenu_ShowSubItem && Cheat_EnableCockpitBarrier && hidden) return false;
    if (equipped) {
      std::string t = Cheat_EqpMenu_ShowFullVrennName ? FullVrennName(s.Part) : VrennName(s.Part);
      AddRPGMenuItem(menu, WithParent(s.Part, t), s.Number, FormatDescString(s.Part));
    } else if (Cheat_EqpMenu_ShowSubItem && above >= 0) {
      AddRPGMenuItem(menu, Indent(s.Depth - above) + SUBSTR + VrennName(s.Part), s.Number,
                     FormatDescString(s.Part));
    }
    return false;
  });
}

std::string InventoryItemText(VrennPtr Item, bool Suffixes) {
  if (!VrennIsLive(Item)) return "";
  std::string t = FullVrennName(Item);
  switch (Item->G) {
    case VG_WEAPON:
      t += "  (DC:" + std::to_string(ScaleDC(Item->V, Item->Scale)) + ")";
      break;
    case VG_EXARMOR:
    case VG_SHIELD:
      t += "  [AC:" + std::to_string(VrennMaxArmor(Item)) + "]";
      break;
    case VG_AMMO: {
      const int64_t cap = Item->Stat[STAT_AMMOPRESENT];
      // The vrenn stores its capacity and the rounds spent, so what is left is derived: capacity
      // 20 with 5 spent reads "(15/20a)".
      const int64_t left = cap - NAttValue(Item->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT);
      t += "  (" + std::to_string(left) + "/" + std::to_string(cap) + "a)";
      break;
    }
    case VG_CONSUMABLE:
      t += "  (" + std::to_string(Item->Stat[STAT_FOODQUANTITY]) + ")";
      break;
    default:
      break;
  }
  // The marks are independent and can pile up on one line.
  if (Suffixes) {
    if (DisallowSelling(Item)) t += I18N_MsgString("BuildInventoryMenu", "CannotBeSold");
    if (DisallowDropping(Item)) t += I18N_MsgString("BuildInventoryMenu", "CannotBeDropped");
    if (DisallowTransfering(Item)) t += I18N_MsgString("BuildInventoryMenu", "CannotBeTransfered");
  }
  return t;
}

void BuildInventoryMenu(RPGMenu* menu, VrennPtr Master, bool ShowSub) {
  if (menu == nullptr || !VrennIsLive(Master)) return;
  WalkVrennTree(Master, false, [&](const TreeStep& s) {
    if (s.Depth == 1) {
      if (s.InInventory) {
        AddRPGMenuItem(menu, InventoryItemText(s.Part), s.Number, FormatDescString(s.Part));
        return false;
      }
      // The master's sub-components come after its whole inventory.
      return true;
    }
    // Unlike the information lines of PlaceLines, these carry their own tree number, so picking
    // one picks the sub-item itself.
    if (ShowSub && s.Part->G != VG_ABSOLUTELYNOTHING) {
      AddRPGMenuItem(menu,
                     std::string(1, '\0') + Indent(s.Depth - 1) + Marker(s) +
                         InventoryItemText(s.Part),
                     s.Number, FormatDescString(s.Part));
    }
    return false;
  });
}

void BuildSlotMenu(RPGMenu* menu, VrennPtr Master, VrennPtr Item) {
  if (menu == nullptr || !VrennIsLive(Master)) return;
  PlaceLines(menu, Master, false, Cheat_EquipItem_ShowSubItem, Cheat_EquipItem_ShowInvStr,
             Cheat_EquipItem_ShowParentItem, &IsActiveSlot, Item, false, &SlotText);
}

void BuildSubMenu(RPGMenu* menu, VrennPtr Master, VrennPtr Item, bool DoMultiplicityCheck,
                  bool ShowSub) {
  if (menu == nullptr || !VrennIsLive(Master)) return;
  PlaceLines(menu, Master, true, ShowSub, Cheat_InstallMisc_ShowInvStr,
             Cheat_InstallMisc_ShowParentItem, &IsInstallPlace, Item, DoMultiplicityCheck,
             &InstallText);
}

// A single walk collects two candidates, the first usable weapon of the tree and the first one
// behind Weapon. With A, B and C usable, B leads to C, and C finds nothing behind it and wraps to
// A. A Weapon that is not in the tree also leads to the first.
VrennPtr FindNextWeapon(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, int16_t MinRange) {
  if (!VrennIsLive(Master)) return nullptr;
  // A weapon that is no longer live counts as none, so the search starts at the top and the
  // fallback at the end yields nil.
  if (!VrennIsLive(Weapon)) Weapon = nullptr;
  VrennPtr first = nullptr;
  VrennPtr after = nullptr;
  bool passed = Weapon == nullptr;
  WalkVrennTree(Master, false, [&](const TreeStep& s) {
    // Either range is enough: a weapon whose own range falls short still qualifies when throwing
    // it reaches MinRange.
    const bool usable = ReadyToFire(GB, Master, s.Part) &&
                        (MinRange <= 0 || WeaponRange(GB, s.Part) >= MinRange ||
                         ThrowingRange(GB, Master, s.Part) >= MinRange);
    if (usable) {
      if (first == nullptr) first = s.Part;
      if (passed && after == nullptr) after = s.Part;
    }
    // Set after the test above, so Weapon cannot become its own successor; it can still come back
    // as the first usable one.
    if (s.Part == Weapon) passed = true;
    return after != nullptr && first != nullptr;
  });
  if (after != nullptr) return after;
  if (first != nullptr) return first;
  return Cheat_FindNextWeapon ? Weapon : nullptr;
}

void BuildSiblingMenu(RPGMenu* menu, VrennPtr First, VrennPtr Item) {
  if (menu == nullptr) return;
  int32_t n = 0;
  for (VrennPtr v = First; v != nullptr; v = v->Next) {
    // Skipped before the count, so a marked vrenn takes no number. SwapMenu_NoParent hands these
    // numbers to RetrieveVrennSib, and the two ways of counting have to agree.
    if (!VrennIsLive(v)) continue;
    ++n;
    AddRPGMenuItem(menu, (v == Item ? "< " : "   ") + VrennName(v), n, FormatDescString(v));
  }
}

// List is a reference because the head itself changes when either part stands first. Vrenns are
// relinked, not copied, so pointers to them stay valid.
void SwapParts(VrennPtr& List, VrennPtr A, VrennPtr B) {
  if (List == nullptr || !VrennIsLive(A) || !VrennIsLive(B) || A == B) return;
  // The link that points at each of them: the list head or a Next field.
  VrennPtr* link1 = nullptr;
  VrennPtr* link2 = nullptr;
  for (VrennPtr* at = &List; *at != nullptr; at = &(*at)->Next) {
    if (*at != A && *at != B) continue;
    // link1 belongs to whichever of the two comes first in the list, which need not be A; the
    // neighbour case below relies on that order.
    if (link1 == nullptr) {
      link1 = at;
    } else {
      link2 = at;
      break;
    }
  }
  // One of the two is not in this list; nothing has been changed yet.
  if (link1 == nullptr || link2 == nullptr) return;
  VrennPtr p1 = *link1;
  VrennPtr p2 = *link2;
  // Neighbours need their own case because link2 is then P1's own Next field. The general exchange
  // would set P2's Next to P2 itself and the list would loop.
  if (p1->Next == p2) {
    // Neighbours: P1's link goes to P2, P2 to P1, P1 to what followed P2.
    p1->Next = p2->Next;
    p2->Next = p1;
    *link1 = p2;
    return;
  }
  // Both followers are read before any link is written. Exchanging A and C in A, B, C, D makes the
  // head C, B's link A, C's link B and A's link D, giving C, B, A, D.
  VrennPtr after1 = p1->Next;
  VrennPtr after2 = p2->Next;
  *link1 = p2;
  *link2 = p1;
  p2->Next = after1;
  p1->Next = after2;
}

// Part starts out held, so the first pick of another member already swaps. After a swap nothing is
// held and the next pick takes hold of a new one. One menu serves every round: it is cleared and
// refilled, and the cursor is carried over by position.
bool SwapMenu_NoParent(VrennPtr& List, ZoneId Zone, VrennPtr Part) {
  if (List == nullptr || Part == nullptr || NumSiblingVrenns(List) < 2) return false;
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, Zone);
  VrennPtr held = Part;
  bool swapped = false;
  int16_t select = 1;
  int16_t top = 1;
  for (;;) {
    BuildSiblingMenu(menu, List, held);
    AddRPGMenuItem(menu, I18N_MsgString("BACKPACK_SwapMenu", swapped ? "Exit" : "Cancel"), -1);
    menu->SelectItem = select;
    menu->TopItem = top;
    const int32_t n = SelectMenu(menu);
    if (n == -1) break;
    select = menu->SelectItem;
    top = menu->TopItem;
    VrennPtr chosen = n >= 1 ? RetrieveVrennSib(List, n) : nullptr;
    if (chosen != nullptr) {
      if (held != nullptr) {
        if (held != chosen) {
          // List may get a new head here, which the next BuildSiblingMenu call starts from.
          SwapParts(List, held, chosen);
          swapped = true;
        }
        held = nullptr;
      } else {
        held = chosen;
      }
    }
    ClearMenu(menu);
  }
  DisposeRPGMenu(menu);
  return swapped;
}

bool SwapMenu(ZoneId Zone, VrennPtr Part) {
  if (Part == nullptr || Part->Parent == nullptr) return false;
  VrennPtr parent = Part->Parent;
  for (VrennPtr v = parent->InvCom; v != nullptr; v = v->Next) {
    // The parent's own field is passed, so a new first member is stored in the parent. A local
    // copy of the pointer would leave the parent pointing into the middle of the list.
    if (v == Part) return SwapMenu_NoParent(parent->InvCom, Zone, Part);
  }
  // Part has a parent but is not in its inventory, so it must be one of the sub-components.
  return SwapMenu_NoParent(parent->SubCom, Zone, Part);
}
