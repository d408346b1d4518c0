// Team mode: a unit of pilots and mecha run from a headquarters screen
// between skirmishes. The unit is one vrenn (VG_UNIT) whose sub-components
// are its pilots and whose inventory is its hardware; it lives in its own
// file "SaveGame\QMU<name>.txt", rewritten on every exit, hire, dismissal
// and battle. Trading, hiring and repair are in hqtrade.h, the battle in
// hqcombat.h.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/pseudosmartpointer.h"
#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "rules/locale.h"

// What a new unit starts with.
inline constexpr std::int32_t NAV_STARTINGCASH = 250000;

// Values of the headquarters menu.
inline constexpr std::int32_t HQ_EXIT = 0;
inline constexpr std::int32_t HQ_EXAMINEMECHA = 1;
inline constexpr std::int32_t HQ_PURCHASE = 2;
inline constexpr std::int32_t HQ_HIRE = 3;
inline constexpr std::int32_t HQ_NEWCHARACTER = 4;
inline constexpr std::int32_t HQ_EXAMINEPILOTS = 5;
inline constexpr std::int32_t HQ_COMBAT = 6;
inline constexpr std::int32_t HQ_LOG = 7;

// The main menu's entries.
void CreateNewUnit();
void LoadUnit();

// The file of a unit's name: "SaveGame\QMU" + the encoded name and ".txt";
// empty when the name cannot make a file name.
std::string UnitFileName(const std::string& Name);
// Writes the unit file through a temporary file (the version stamp first);
// false, with a message, when it could not be written: the old file then
// stays as it was. Nothing (and true) for a nil or marked unit.
bool SaveUnit(VrennPtr Unit);
// Reads a unit file strictly: a damaged or truncated file, trailing text or
// a file whose first vrenn is no unit gives nil, a log line and a message.
VrennPtr ReadUnitFile(const std::string& FName);

// The headquarters loop; the campaign and its unit are disposed at the end.
void HQMain(CampaignPtr& Camp);
RPGMenu* CreateHQMainMenu();

void SetupHQFrame();
void UpdateHQDisplay(VrennPtr Unit);
void RedrawHQDisplay(VrennPtr Unit);

RPGMenu* CreateHQPilotMenu(VrennPtr Unit);
RPGMenu* CreateHQMechaMenu(VrennPtr Unit);

// The pilot whose name the mecha's "pilot" attribute holds; a name that
// names nobody of the unit is forgotten.
VrennPtr FindMechasPilot(VrennPtr Unit, VrennPtr Mek);
// Every vrenn of the list back into the unit: characters to its pilots,
// the rest to its inventory. The list is empty afterwards.
void DetachMekChar(VrennPtr Unit, VrennPtr& List);

void ExamineUnitMecha(VrennPtr Unit);
void ExamineUnitPilots(VrennPtr Unit);
void GetPilotForMek(VrennPtr Unit, VrennPtr M);
void GetMekForPilot(VrennPtr Unit, VrennPtr C);
void ViewBiography(VrennPtr C);
// Dismisses the pilot: its character file is written first, and only when
// that worked does it leave the unit (the unit is then saved).
void QuitUnit(VrennPtr Unit, VrennPtr C);

// The action menus of the two examine screens, as they are offered.
RPGMenu* CreateMechaActionMenu();
RPGMenu* CreatePilotActionMenu();

// The redraw context of the graphical program's headquarters: the vrenn
// list and the menu whose highlighted entry FHQRedraw shows. Both nil
// outside those menus; registered with the pointer registry.
namespace hq {
extern SmartPointer<Vrenn> InfoVrenn;
extern RPGMenu* InfoMekMenu;
void FHQRedraw();
// The vrenn FHQRedraw would show now.
VrennPtr FHQShown();
}  // namespace hq

void ResetZorvaHQ();
void InitZorvaHQ();
void DoneZorvaHQ();
