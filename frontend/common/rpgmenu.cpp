/*
 * Builds, searches, sorts and frees a menu's two singly linked lists, its items and its hot keys.
 * The menu owns the nodes, and NumItem is kept beside the item list by the routines that add,
 * remove or clear. Sorting only relinks existing nodes, so item pointers held elsewhere stay
 * valid, but positions may then mean other items. Lettering comes last: AlphaKeyMenu writes the
 * letters into the texts and replaces the NUL marks that group sorting depends on.
 */
#include "frontend/common/rpgmenu.h"

#include <vector>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/texutil.h"

namespace {

void Trace(const char* what) {
  if (Build_Debug) ErrorMessage_Fork(what);
}

std::string Short(const std::string& s) { return CutShortString(s); }

RPGMenuItem* NewItem(const std::string& msg, std::int32_t value, const std::string& desc) {
  auto* it = new RPGMenuItem;
  it->Msg = Short(msg);
  it->Value = value;
  it->Desc = Short(desc);
  return it;
}

// Changes ASCII letters only; the bytes of other characters pass through unchanged.
std::string Upper(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// Byte order, a text that is a prefix of the other first.
bool Less(const std::string& a, const std::string& b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Plain char may be signed, which would put bytes above 127 before the ASCII letters.
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// NumItem is not touched, so the vector must hold exactly the items already in the menu.
void Relink(RPGMenu* menu, const std::vector<RPGMenuItem*>& items) {
  menu->FirstItem = nullptr;
  // The tail is the address of the link to fill next, so the first item needs no special case and
  // an empty vector leaves FirstItem null.
  RPGMenuItem** tail = &menu->FirstItem;
  for (RPGMenuItem* it : items) {
    *tail = it;
    tail = &it->Next;
  }
  *tail = nullptr;
}

}  // namespace

RPGMenu* NewRPGMenuRecord(FrontColor item_color, FrontColor select_color) {
  auto* m = new RPGMenu;
  m->ItemColor = item_color;
  m->SelColor = select_color;
  m->DTexColor = item_color;
  Trace("CreateRPGMenu() New");
  return m;
}

RPGMenuItem* AddRPGMenuItem(RPGMenu* menu, const std::string& msg, std::int32_t value,
                            const std::string& desc) {
  if (!menu) return nullptr;
  RPGMenuItem* it = NewItem(msg, value, desc);
  RPGMenuItem** tail = &menu->FirstItem;
  while (*tail) tail = &(*tail)->Next;
  *tail = it;
  // The count stops at 32767 instead of overflowing its 16 bits.
  if (menu->NumItem < INT16_MAX) ++menu->NumItem;
  Trace("AddRPGMenuItem() New");
  return it;
}

static RPGMenuItem* PushFront(RPGMenu* menu, const std::string& msg, std::int32_t value,
                              const std::string& desc, const char* trace) {
  if (!menu) return nullptr;
  RPGMenuItem* it = NewItem(msg, value, desc);
  it->Next = menu->FirstItem;
  menu->FirstItem = it;
  if (menu->NumItem < INT16_MAX) ++menu->NumItem;
  Trace(trace);
  return it;
}

RPGMenuItem* AddRPGMenuItem_Top(RPGMenu* menu, const std::string& msg, std::int32_t value,
                                const std::string& desc) {
  return PushFront(menu, msg, value, desc, "AddRPGMenuItem_Top() New");
}

RPGMenuItem* PushRPGMenuItemFront(RPGMenu* menu, const std::string& msg, std::int32_t value,
                                  const std::string& desc) {
  return PushFront(menu, msg, value, desc, "PushRPGMenuItemFront() New");
}

void AddRPGMenuKey(RPGMenu* menu, unsigned char key, std::int16_t value) {
  if (!menu) return;
  auto* k = new RPGMenuKey;
  k->K = key;
  k->Value = value;
  k->Next = menu->FirstKey;
  menu->FirstKey = k;
  Trace("AddRPGMenuKey() New");
}

bool MenuKeyValue(const RPGMenu* menu, unsigned char key, std::int32_t* value) {
  if (!menu) return false;
  // Keys are pushed at the front, so the first-added match is the last one
  // met in the list.
  bool found = false;
  for (const RPGMenuKey* k = menu->FirstKey; k; k = k->Next) {
    if (k->K == key) {
      found = true;
      // A null value pointer lets a caller merely test for the key; without a match the target
      // keeps its old content.
      if (value) *value = k->Value;
    }
  }
  return found;
}

void RemoveRPGMenuItem(RPGMenu* menu, RPGMenuItem*& item) {
  if (!menu || !item) return;
  // Walking the links instead of the items lets the first item be unlinked like any other.
  RPGMenuItem** link = &menu->FirstItem;
  while (*link && *link != item) link = &(*link)->Next;
  if (!*link) {
    ErrorMessage("ERROR- RemoveLink asked to remove a link that doesnt exist.");
    return;
  }
  *link = item->Next;
  delete item;
  item = nullptr;
  if (menu->NumItem > 0) --menu->NumItem;
  Trace("RemoveRPGMenuItem() Dispose");
}

void ClearMenu(RPGMenu* menu) {
  if (!menu) return;
  RPGMenuItem* it = menu->FirstItem;
  while (it) {
    // The successor must be read before the item holding it is freed.
    RPGMenuItem* next = it->Next;
    delete it;
    Trace("DisposeRPGMenuItem() Dispose");
    it = next;
  }
  menu->FirstItem = nullptr;
  menu->NumItem = 0;
  menu->SelectItem = 1;
  menu->TopItem = 1;
}

bool DisposeRPGMenuRecord(RPGMenu*& menu) {
  if (!menu) {
    ErrorMessage("ERROR: Tovin is a Doofus. DisposeRPGMenu has been passed a null pointer.");
    return false;
  }
  // This frees the items but leaves the hot keys, which the loop below must free before the record
  // goes.
  ClearMenu(menu);
  RPGMenuKey* k = menu->FirstKey;
  while (k) {
    RPGMenuKey* next = k->Next;
    delete k;
    k = next;
  }
  delete menu;
  menu = nullptr;
  Trace("DisposeRPGMenu() Dispose");
  return true;
}

RPGMenuItem* RPMFindByPosition(RPGMenu* menu, int n) {
  if (!menu || n > menu->NumItem || !menu->FirstItem) return nullptr;
  RPGMenuItem* it = menu->FirstItem;
  // Counting starts at 2 because the first item is already in hand: n = 3 takes two steps, n = 1
  // or less none.
  for (int i = 2; i <= n && it->Next; ++i) it = it->Next;
  return it;
}

int RPMItemNumber(const RPGMenu* menu, const RPGMenuItem* item) {
  if (!menu || !item) return 0;
  int n = 1;
  for (const RPGMenuItem* it = menu->FirstItem; it; it = it->Next, ++n)
    if (it == item) return n;
  return 0;
}

void RPMSortAlpha(RPGMenu* menu) {
  if (!menu) return;
  std::vector<RPGMenuItem*> sorted;
  for (RPGMenuItem* it = menu->FirstItem; it; it = it->Next) {
    std::string key = Upper(it->Msg);
    auto pos = sorted.end();
    // Insert after every item that is not greater, so equal texts keep order.
    for (auto p = sorted.begin(); p != sorted.end(); ++p) {
      // The test is strictly less, so "beta", "Alpha", "alpha" become "Alpha", "alpha", "beta".
      if (Less(key, Upper((*p)->Msg))) {
        pos = p;
        break;
      }
    }
    sorted.insert(pos, it);
  }
  Relink(menu, sorted);
}

void RPMSortAlpha_WithSubItem(RPGMenu* menu) {
  if (!menu) return;
  std::vector<std::vector<RPGMenuItem*>> groups;
  for (RPGMenuItem* it = menu->FirstItem; it; it = it->Next) {
    bool sub = !it->Msg.empty() && it->Msg[0] == '\0';
    // A NUL-led line with no item before it starts a group of its own, so it is not lost.
    if (sub && !groups.empty())
      groups.back().push_back(it);
    else
      groups.push_back({it});
  }
  std::vector<std::vector<RPGMenuItem*>> sorted;
  for (auto& g : groups) {
    auto pos = sorted.end();
    for (auto p = sorted.begin(); p != sorted.end(); ++p) {
      // Case is not folded here, unlike in RPMSortAlpha: "Zed" comes before "apple".
      if (Less(g.front()->Msg, p->front()->Msg)) {
        pos = p;
        break;
      }
    }
    sorted.insert(pos, std::move(g));
  }
  std::vector<RPGMenuItem*> flat;
  for (auto& g : sorted) flat.insert(flat.end(), g.begin(), g.end());
  Relink(menu, flat);
}

namespace {

// Key-map commands whose keys never become menu letters.
const int kMenuKeyTable[] = {KMC_NORTHWEST, KMC_SOUTHEAST, KMC_SOUTHWEST, KMC_NORTHEAST,
                             KMC_NORTH,     KMC_EAST,      KMC_WEST,      KMC_SOUTH,
                             KMC_MENUUP,    KMC_MENUDOWN,  KMC_MENULEFT,  KMC_MENURIGHT,
                             KMC_PAGEUP,    KMC_PAGEDOWN,  KMC_SCROLLUP,  KMC_SCROLLDOWN,
                             KMC_BUTTONWUP, KMC_BUTTONWDOWN, KMC_BUTTONWLEFT, KMC_BUTTONWRIGHT};

bool Reserved(unsigned char c) {
  for (int kmc : kMenuKeyTable)
    if (KeyMap[kmc].KCode == c) return true;
  return false;
}

// Gives the next letter that is not a movement key, so h becomes i, but j, k and l all become m.
// Capitals pass unchanged.
unsigned char RogueSkip(unsigned char c) {
  switch (c) {
    case 'b': return 'c';
    case 'h': return 'i';
    case 'j':
    case 'k':
    case 'l': return 'm';
    case 'n': return 'o';
    case 'u': return 'v';
    case 'y': return 'z';
    default: return c;
  }
}

// The first usable key from c on (c itself included).
unsigned char Usable(unsigned char c) {
  // Ends because the candidates only move forward, from z to A and from Z to '*', which is
  // accepted unchecked. With roguelike keys on, j becomes m; if the key map reserves m, the next
  // try is n, which becomes o.
  for (;;) {
    if (c == '*') return c;
    if (KeyBind_RogueMove) {
      unsigned char r = RogueSkip(c);
      if (r != c) {
        c = r;
        continue;
      }
    }
    if (!Reserved(c)) return c;
    if (c == 'z') c = 'A';
    else if (c == 'Z') c = '*';
    else ++c;
  }
}

}  // namespace

void AlphaKeyMenu(RPGMenu* menu) {
  if (!menu) return;
  unsigned char key = Usable('a');
  for (RPGMenuItem* it = menu->FirstItem; it; it = it->Next) {
    if (!it->Msg.empty() && it->Msg[0] == '\0') {
      // Three blanks take the place of the NUL, matching the width of "a) " so the texts line up.
      it->Msg = Short("   " + it->Msg.substr(1));
      continue;
    }
    it->Msg = Short(std::string(1, static_cast<char>(key)) + ") " + it->Msg);
    // Once the letters run out, key stays '*' for the remaining items.
    if (key == '*') continue;
    // The key record holds 16 bits, so a value must fit in them to come back unchanged from
    // MenuKeyValue.
    AddRPGMenuKey(menu, key, static_cast<std::int16_t>(it->Value));
    if (key == 'z') key = 'A';
    else if (key == 'Z') key = '*';
    else ++key;
    key = Usable(key);
  }
}
