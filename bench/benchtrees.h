// Vrenn trees for the save-text benchmarks, built without the game's
// content: a forest of mecha-like trees, and one parent holding a long
// sub-component or inventory list. Header only.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"

namespace benchtrees {

// A forest of mecha-like trees: a body with modules, each holding a few
// parts, every vrenn with a name and some numeric attributes.
inline VrennPtr MechaForest(int total) {
  VrennPtr forest = nullptr, last = nullptr;
  int made = 0;
  while (made < total) {
    VrennPtr mek = NewVrenn(nullptr);
    mek->G = VG_MECHA;
    mek->V = 5;
    mek->Scale = 2;
    SetSAtt(mek->SA, "NAME <Bench Walker>");
    SetSAtt(mek->SA, "SDL_SPRITE <walker.png>");
    SetNAtt(mek->NA, NAG_LOCATION, 1, 10);
    SetNAtt(mek->NA, NAG_LOCATION, 2, 20);
    if (last)
      AppendVrenn(last->Next, mek);
    else
      forest = mek;
    last = mek;
    ++made;
    for (int m = 0; m < 7 && made < total; ++m) {
      VrennPtr module = NewVrenn(nullptr);
      module->G = VG_MODULE;
      module->S = static_cast<int16_t>(m % 4 + 1);
      module->V = 5;
      module->Stat[1] = 3;
      SetSAtt(module->SA, "NAME <Module>");
      InsertSubCom(mek, module);
      ++made;
      for (int p = 0; p < 6 && made < total; ++p) {
        VrennPtr part = NewVrenn(nullptr);
        part->G = p % 2 ? VG_SENSOR : VG_EXARMOR;
        part->S = 1;
        part->V = static_cast<int16_t>(p + 1);
        part->Stat[1] = static_cast<int16_t>(p);
        SetSAtt(part->SA, "NAME <Part>");
        SetNAtt(part->NA, NAG_DAMAGE, 1, p);
        if (p % 2)
          InsertInvCom(module, part);
        else
          InsertSubCom(module, part);
        ++made;
      }
    }
  }
  return forest;
}

// One parent with n entries in one list (sub-components or inventory):
// kinds and sizes vary along it, as a long campaign's store room would.
inline VrennPtr LongList(int n, bool sub) {
  VrennPtr top = NewVrenn(nullptr);
  top->G = sub ? VG_MECHA : VG_CHARACTER;
  top->V = 5;
  SetSAtt(top->SA, "NAME <Store Room>");
  VrennPtr tail = nullptr;
  for (int i = 0; i < n; ++i) {
    static const int16_t kKinds[] = {VG_MODULE, VG_WEAPON, VG_SENSOR, VG_EXARMOR, VG_SWAG, VG_AMMO, VG_HOLDER};
    VrennPtr v = NewVrenn(top);
    v->G = kKinds[i % 7];
    v->S = static_cast<int16_t>(i % 5);
    v->V = static_cast<int16_t>(i % 10 + 1);
    v->Stat[1] = static_cast<int16_t>(i % 3);
    SetSAtt(v->SA, "NAME <Item " + std::to_string(i % 1000) + ">");
    SetNAtt(v->NA, NAG_DAMAGE, 1, i % 4);
    SetNAtt(v->NA, NAG_LOCATION, 1, i % 50 + 1);
    if (tail)
      tail->Next = v;
    else if (sub)
      top->SubCom = v;
    else
      top->InvCom = v;
    tail = v;
  }
  return top;
}

}  // namespace benchtrees
