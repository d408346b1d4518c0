// The field HQ: everything of the player's side on the board that is not
// the player character (lancemates, pets and robots, the player's mecha and
// loose equipment), each with the menu that manages it. Companions that
// cannot talk train themselves and may grow into a bigger creature of
// their kind; robots may be taken apart for spare parts.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "rules/locale.h"

// Menu values of the companion menu.
inline constexpr std::int32_t FHQ_EQUIP = 1;
inline constexpr std::int32_t FHQ_TRAIN = 2;
inline constexpr std::int32_t FHQ_DISMISS = 3;
inline constexpr std::int32_t FHQ_SELECTMECHA = 4;
inline constexpr std::int32_t FHQ_RENAME = 5;
inline constexpr std::int32_t FHQ_REJOIN = 6;
inline constexpr std::int32_t FHQ_DISASSEMBLE = 7;
inline constexpr std::int32_t FHQ_PARTEDITOR = 8;

// The most a part's value may be.
inline constexpr std::int32_t MAX_SPAREPARTS_VALUE = 32767;

// The key-map command; afterwards the tactical screen is redrawn.
void PCFieldHQ(GameBoardPtr GB, VrennPtr PC);
// The list loop.
void FieldHQ(GameBoardPtr GB, VrennPtr PC);
// The list of the field HQ as it stands (values: positions in the board's
// list), sorted unless the configuration says not, "EXIT" last.
RPGMenu* CreateFieldHQMenu(GameBoardPtr GB);
std::string LancemateMenuName(VrennPtr M);
// The companion's menu as it is offered.
RPGMenu* CreateLancemateMenu(GameBoardPtr GB, VrennPtr LM);
void FHQ_ThisLancemateWasSelected(GameBoardPtr GB, VrennPtr PC, VrennPtr LM);

void FHQ_Rename(GameBoardPtr GB, VrennPtr LM);
void FHQ_Rejoin(GameBoardPtr GB, VrennPtr PC, VrennPtr LM);
void FHQ_Disassemble(GameBoardPtr GB, VrennPtr PC, VrennPtr LM);
// The value of the spare parts of a robot of that mass: 5 x mass, at most
// MAX_SPAREPARTS_VALUE.
std::int32_t SparePartsValue(std::int64_t Mass);

// Self-training of a companion without character id; when it evolves, LM
// becomes the new vrenn (the old one is freed).
void AutoTraining(GameBoardPtr GB, VrennPtr& LM);

void InitLancemates();
void DoneLancemates();
