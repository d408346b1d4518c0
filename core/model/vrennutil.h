// Questions every rule asks of a vrenn whatever its kind: is it a master,
// which master and module does it belong to, what can it take before it
// breaks, what is it called, what does it weigh, what may it hold, where
// is the best part of a kind inside it, and what is it worth. Each answer
// dispatches on the kind code to the rules of that kind.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"

inline constexpr const char* TAG_DISALLOWSELLING = "DisallowSelling";
inline constexpr const char* TAG_DISALLOWDROPPING = "DisallowDropping";
inline constexpr const char* TAG_DISALLOWTRANSFERING = "DisallowTransfering";
constexpr int STORAGE_ARMOR_BONUS = 2;

// Kinds, masters, scale and damage capacity.
bool DisallowSelling(const Vrenn* part);
bool DisallowDropping(const Vrenn* part);
bool DisallowTransfering(const Vrenn* part);
void InitVrenn(Vrenn* part);
std::int16_t MasterSize(const Vrenn* part);
std::int16_t ModifiersSkillBonus(const Vrenn* pc, int skill);
std::int16_t CharaSkillRank(const Vrenn* pc, int skill);
bool InGoodModule(const Vrenn* part);
std::int16_t ScaleDP(std::int16_t dp, std::int16_t scale, std::int16_t material);
std::int16_t UnscaledMaxDamage(const Vrenn* part);
std::int16_t VrennMaxDamage(const Vrenn* part);
std::int16_t VrennMaxArmor(const Vrenn* part);
std::int16_t VrennDepth(const Vrenn* part);

// Names, descriptions and character stats.
std::string VrennName(const Vrenn* part, bool debug_mode = false);
std::string FullVrennName(const Vrenn* part, bool debug_mode = false);
std::string FormatDescString(const Vrenn* part);
std::int16_t CStat(const Vrenn* pc, int stat);

// Mass, encumbrance and complexity.
constexpr int GMMODE_ADDALL = 0;
constexpr int GMMODE_INTRINSIC = 1;
constexpr int GMMODE_EQUIPMENT = 2;
constexpr std::int32_t MASS_MAX = V_MAX;
constexpr std::int32_t MASS_MIN = V_MIN;
std::int32_t ComponentMass(const Vrenn* part);
std::int32_t TrackMass(const Vrenn* list, int scale, int mode, bool add_this);
std::int32_t VrennMass(const Vrenn* master);
std::int32_t IntrinsicMass(const Vrenn* master);
std::int32_t EquipmentMass(const Vrenn* master);
std::string MakeMassString(std::int32_t mass, int scale);
std::string MassString(const Vrenn* part);
std::int16_t ComponentComplexity(const Vrenn* part);
std::int16_t SubComComplexity(const Vrenn* part);
std::int32_t VrennEncumberance(const Vrenn* part);
std::int16_t EncumberanceLevel(const Vrenn* part);

// Legality of parts and installation.
bool IsLegalSlot(const Vrenn* slot, const Vrenn* equip);
bool IsLegalSubCom(const Vrenn* part, const Vrenn* equip);
std::int16_t MaximumInstancesAllowed(const Vrenn* slot, int g, int s);
std::int16_t NumberOfMatches(const Vrenn* parent, const Vrenn* exclude, int g, int s);
bool MultiplicityCheck(const Vrenn* slot, const Vrenn* item);
bool CanBeInstalled(const Vrenn* part, const Vrenn* equip);
void CheckVrennRange(Vrenn* part);
void CheckVrennInv(Vrenn* part);
void CheckVrennSubs(Vrenn* part);
Vrenn* EquipVrenn(Vrenn* slot, Vrenn* part);
bool CheckAlongPath_DisallowSelling(const Vrenn* part);
bool CheckAlongPath_DisallowDropping(const Vrenn* part);
bool CheckAlongPath_DisallowTransfering(const Vrenn* part);

// Seeking vrenns in trees.
Vrenn* SeekVrenn(const Vrenn* master, int g, int s, bool check_inv = true, bool cockpit_barrier = true);
Vrenn* SeekCurrentLevelVrenn(Vrenn* list, int g, int s);
Vrenn* SeekVrennByName(Vrenn* list, const std::string& name);
Vrenn* SeekVrennByDesig(Vrenn* list, const std::string& desig);
Vrenn* SeekVrennByIDTag(Vrenn* list, int g, int s, std::int32_t v);
Vrenn* SeekVrennByG(Vrenn* list, int g);
std::int32_t MaxIDTag(const Vrenn* list, int g, int s);

// The debug configuration's "found several" reports that the player should
// see go to the front-end's dialog (core/model/upcalls.h) besides the log.

// Value of vrenns.
std::int16_t BaseMVTVScore(const Vrenn* mek);
std::int16_t ManeuverCost(const Vrenn* mek, bool bonus);
std::int16_t TargetingCost(const Vrenn* mek, bool bonus);
std::int64_t ComponentValue(const Vrenn* part);
std::int64_t TrackValue(const Vrenn* list);
std::int64_t BaseVrennValue(const Vrenn* part);
std::int32_t VrennValue(const Vrenn* part);

void InitVrennUtil();
void DoneVrennUtil();
