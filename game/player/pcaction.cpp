#include "game/player/pcaction.h"

#include "core/base/errmsg.h"
#include "core/base/ui4qm.h"
#include "rules/boardplay.h"

SmartPointer<Vrenn> PCACTIONRD_PC;
SmartPointer<GameBoard> PCACTIONRD_GB;
RPGMenu* PCACTIONRD_MENU = nullptr;
SmartPointer<Vrenn> PCACTIONRD_MENUMEK;

void PCActionRedraw() {
  GameBoardPtr gb = PCACTIONRD_GB;
  if (gb != nullptr && FrontendRedrawsMap()) DisplayMap(gb);
  if (gb != nullptr) UpdateCombatDisplay(gb);
  VrennPtr show = PCACTIONRD_PC;
  if (PCACTIONRD_MENU != nullptr) {
    show = nullptr;
    RPGMenuItem* it = RPMFindByPosition(PCACTIONRD_MENU, PCACTIONRD_MENU->SelectItem);
    if (it != nullptr && it->Value >= 0) show = RetrieveVrennSib(PCACTIONRD_MENUMEK, it->Value);
  }
  if (VrennIsLive(show)) DisplayVrennInfo(show, gb);
}

FrontColor TeamMenuColor(GameBoardPtr GB, VrennPtr Mek) {
  switch (TeamRelationOf(GB, Mek)) {
    case TeamRelation::None: return NeutralGrey;
    case TeamRelation::Inactive: return DarkGrey;
    case TeamRelation::Player: return PlayerBlue;
    case TeamRelation::Enemy: return EnemyRed;
    case TeamRelation::Ally: return AllyPurple;
    case TeamRelation::Neutral: break;
  }
  return NeutralBrown;
}

void InitPCAction() {
  PCACTIONRD_PC = nullptr;
  PCACTIONRD_GB = nullptr;
  PCACTIONRD_MENU = nullptr;
  PCACTIONRD_MENUMEK = nullptr;
  Attach_SmartPointer("PCACTIONRD_PC: VrennPtr", &PCACTIONRD_PC);
  Attach_SmartPointer("PCACTIONRD_GB: GameBoardPtr", &PCACTIONRD_GB);
  Attach_SmartPointer("PCACTIONRD_MENUMEK: VrennPtr", &PCACTIONRD_MENUMEK);
}

void DonePCAction() {
  PCACTIONRD_MENU = nullptr;
}
