/*
 * Lets the player choose pictures and colours for a vrenn and stores each choice as a string
 * attribute on that vrenn. Portrait and sprite share one path: a file menu is built from a pattern
 * picked by gender, and the chosen name is written under the attribute's key. Colours take two
 * menus, first a slot and then a named colour from a list loaded on first use, whose numbers are
 * merged into a nine-number value. InitAppearance hooks the portrait and colour choosers into the
 * call tables; DoneAppearance unhooks them and frees the list.
 */
#include "game/inventory/appearance.h"

#include <sstream>
#include <vector>

#include "core/base/program.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "game/player/charview.h"
#include "game/player/pccommands.h"

namespace {

SAttPtr Colour_List = nullptr;

SAttPtr ColourList() {
  if (Colour_List == nullptr) Colour_List = LoadStringList("GameData\\sdl_colors.txt");
  return Colour_List;
}

bool Female(VrennPtr v) { return NAttValue(v->NA, NAG_CHARDESCRIPTION, NAS_GENDER) == NAV_FEMALE; }

// The numbers of a text, as many as there are (anything not a number ends
// the list).
std::vector<long> Numbers(const std::string& S) {
  std::istringstream in(S);
  std::vector<long> out;
  long n = 0;
  while (in >> n) out.push_back(n);
  return out;
}

std::string Between(const std::string& S) {
  const std::size_t a = S.find('<');
  // The search for '>' starts at the '<', so a stray '>' earlier in the text cannot make the
  // length below negative.
  const std::size_t b = S.find('>', a == std::string::npos ? 0 : a);
  if (a == std::string::npos || b == std::string::npos) return "";
  return S.substr(a + 1, b - a - 1);
}

// A file menu of the images of the pattern, the current one highlighted
// and centred; the chosen name stored under Key.
void ChooseImage(VrennPtr V, const std::string& Female_Pattern, const std::string& Male_Pattern, const char* Key,
                 RedrawProcedureType Redraw) {
  if (!VrennIsLive(V)) return;
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  BuildFileMenu(menu, Female(V) ? Female_Pattern : Male_Pattern);
  AddRPGMenuItem(menu, MsgString("EXIT"), -1);
  const std::string current = SAttValue(V->SA, Key);
  int16_t at = 1;
  // Positions count from 1. The walk stops on the last entry at the latest, so EXIT is highlighted
  // when the current image is not in the menu.
  for (RPGMenuItem* it = menu->FirstItem; it != nullptr && it->Next != nullptr && it->Msg != current; it = it->Next) ++at;
  menu->SelectItem = at;
  menu->TopItem = -1;
  const std::string answer = SelectFile(menu, Redraw);
  if (!answer.empty()) SetSAtt(V->SA, std::string(Key) + " <" + answer + ">");
  DisposeRPGMenu(menu);
}

}  // namespace

std::string SetColorTriple(const std::string& Old, int Slot, const std::string& Colour) {
  const std::vector<long> old = Numbers(Old);
  const std::vector<long> chosen = Numbers(Colour);
  // Slots 1 to 3 and 4 to 6 share the same three triples: slot 5 gives (4 % 3 + 3) % 3 = 1, the
  // numbers at indexes 3 to 5. The added 3 keeps a slot below 1 from giving a negative triple.
  const int target = ((Slot - 1) % 3 + 3) % 3;
  std::string out;
  for (int t = 0; t < 3; ++t) {
    for (int k = 0; k < 3; ++k) {
      const std::size_t i = static_cast<std::size_t>(t * 3 + k);
      long n = 0;
      if (t == target) {
        n = static_cast<std::size_t>(k) < chosen.size() ? chosen[k] : 0;
      } else {
        n = i < old.size() ? old[i] : 0;
      }
      out += " " + std::to_string(n);
    }
  }
  return out;
}

RPGMenu* BuildColorMenu(SAttPtr Colours, int Slot) {
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  int32_t n = 0;
  for (SAttPtr c = Colours; c != nullptr; c = c->Next) {
    // Counted before the filter, so the value stays the entry's place in the whole list, which
    // SelectColors needs to find it again after the menu is sorted.
    ++n;
    const std::string& t = c->Info;
    // The first six characters are one flag for each slot and the name follows them, so an entry
    // of six characters or fewer has no name to show.
    if (t.size() <= 6 || Slot < 1 || Slot > 6 || t[static_cast<std::size_t>(Slot - 1)] != '+') continue;
    std::string name = t.substr(6);
    const std::size_t open = name.find('<');
    if (open != std::string::npos) name = name.substr(0, open);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    AddRPGMenuItem(menu, name, n);
  }
  RPMSortAlpha(menu);
  return menu;
}

void SelectPortrait(VrennPtr PC) { ChooseImage(PC, "Image\\por_f_*.*", "Image\\por_m_*.*", "SDL_PORTRAIT", nullptr); }

void SelectSprite(VrennPtr M, RedrawProcedureType Redraw) {
  ChooseImage(M, "Image\\cha_f_*.*", "Image\\cha_m_*.*", "SDL_SPRITE", Redraw);
}

void SelectColors(VrennPtr M, RedrawProcedureType Redraw) {
  if (!VrennIsLive(M)) return;
  RPGMenu* slots = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  // Characters are offered slots 1 to 3, other vrenns 4 to 6. Both ranges write the same three
  // triples and differ only in the flag that filters the colours.
  const int first = M->G == VG_CHARACTER ? 1 : 4;
  for (int s = first; s < first + 3; ++s) AddRPGMenuItem(slots, MsgString("EDITCOLOR_" + std::to_string(s)), s);
  AddRPGMenuItem(slots, MsgString("EXIT"), -1);
  for (;;) {
    const int32_t s = SelectMenu(slots, Redraw);
    if (s == -1) break;
    if (s < 0) continue;
    RPGMenu* colours = BuildColorMenu(ColourList(), s);
    // A menu without colours is not opened; it counts as cancelled and leads back to the slots.
    const int32_t c = colours->NumItem > 0 ? SelectMenu(colours, Redraw) : -1;
    DisposeRPGMenu(colours);
    if (c <= 0) continue;
    SAttPtr entry = RetrieveSAtt(ColourList(), c);
    if (entry == nullptr) continue;
    const std::string value = SetColorTriple(SAttValue(M->SA, "SDL_COLORS"), s, Between(entry->Info));
    SetSAtt(M->SA, "SDL_COLORS <" + value + ">");
  }
  DisposeRPGMenu(slots);
}

void InitAppearance() {
  Colour_List = nullptr;
  PlayerCommands().SelectPortrait = &SelectPortrait;
  CharViewCalls().SelectColors = &SelectColors;
}

void DoneAppearance() {
  PlayerCommands().SelectPortrait = nullptr;
  CharViewCalls().SelectColors = nullptr;
  DisposeSAtt(Colour_List);
}
