// Permanent injuries and the cyberware that makes up for them.
#include <array>
#include <string>

#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/model/qmmodule.h"
#include "core/model/vrenns.h"
#include "rules/damage.h"

namespace {

// Gives a character a random lasting injury as a status effect, and lifts such an effect again
// when cyberware for the same slot is fitted. One table pairs each effect number with a slot name,
// and both directions walk it by the same index, counted from 1.
struct PermInjury {
  int16_t Effect;  // status effect
  const char* Slot;
};

constexpr std::array<PermInjury, NUM_PERM_INJURIES> Injuries = {{
    {21, "EYES"},
    {22, "SPINE"},
    {23, "MUSCULATURE"},
    {24, "SKELETON"},
    {25, "HEART"},
}};

bool InTable(int i) { return i >= 1 && i <= NUM_PERM_INJURIES; }

std::string SlotOf(const Vrenn* part) { return UpCase(VrennSAttValue(part, SATT_CYBERSLOT)); }

}  // namespace

// Index 1 reads element 0; an index outside the table gives 0 here and an empty slot name below.
int16_t PERM_INJURY_LIST(int i) { return InTable(i) ? Injuries[static_cast<std::size_t>(i - 1)].Effect : 0; }

const char* PERM_INJURY_SLOT(int i) { return InTable(i) ? Injuries[static_cast<std::size_t>(i - 1)].Slot : ""; }

void ApplyPerminantInjury(VrennPtr PC) {
  if (!VrennIsLive(PC)) return;
  const int i = Random(NUM_PERM_INJURIES) + 1;
  SetNAtt(PC->NA, NAG_STATUSEFFECT, PERM_INJURY_LIST(i), -1);
  const std::string slot = PERM_INJURY_SLOT(i);
  for (VrennPtr s = PC->SubCom; s != nullptr;) {
    // The link is read first, because s may be gone after RemoveVrenn.
    VrennPtr next = s->Next;
    if (VrennIsLive(s) && SlotOf(s) == slot) RemoveVrenn(PC->SubCom, s);
    s = next;
  }
}

void ApplyCyberware(VrennPtr PC, VrennPtr Cyber) {
  if (!VrennIsLive(PC) || !VrennIsLive(Cyber)) return;
  // SlotOf puts the name in upper case, so it matches the table's spelling.
  const std::string slot = SlotOf(Cyber);
  for (int i = 1; i <= NUM_PERM_INJURIES; ++i) {
    if (slot == PERM_INJURY_SLOT(i)) SetNAtt(PC->NA, NAG_STATUSEFFECT, PERM_INJURY_LIST(i), 0);
  }
}
