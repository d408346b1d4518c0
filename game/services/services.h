// What a shopkeeper or a service character offers the player during a
// conversation: the shop with its wares and its sale counter, repairs and
// reloads, the cyberware clinic, the mecha service, schools and express
// delivery. The player character (PC) deals with a non-player character
// (NPC); money is the PC's credits (NAG_EXPERIENCE / NAS_CREDITS).
//
// Money: every price, cost and sum is formed in 64 bits and saturates
// (core/base/saturate.h); what reaches the 32-bit credits attribute is
// clamped there, so no bill of many items and no price of a huge design can
// wrap into a gift.
//
// Every entry point does nothing for a nil PC or NPC, or one marked for
// disposal.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/pseudosmartpointer.h"
#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "rules/locale.h"

// The largest stock of a shop, and the price of one point of damage.
inline constexpr int MAXSHOPITEMS = 21;
inline constexpr std::int64_t CREDSPERDP = 1;

// Skills the services look at.
inline constexpr int SKILL_MECHAREPAIR = 15;
inline constexpr int SKILL_MEDICINE = 16;
inline constexpr int SKILL_FIRSTAID = 20;
inline constexpr int SKILL_SHOPPING = 21;
inline constexpr int SKILL_GENERALREPAIR = 23;
inline constexpr int SKILL_CYBERTECH = 24;

// ---- the display context -----------------------------------------------------
// What ServiceRedraw shows behind every menu of the services: the board,
// customer and shopkeeper, and the vrenn whose panel stands beside them (the
// PC, or the ware being bought or sold). The four pointers are registered
// with the pointer registry, so a vrenn freed meanwhile leaves them nil.
// SERV_Menu (with SERV_MenuLGBN, the master of its tree numbers, or
// SERV_MenuRGS, the list of its positions) makes the panel follow the
// highlighted line; it is set only with Cheat_DisplayVrennInfo, around one
// selection.
extern SmartPointer<GameBoard> SERV_GB;
extern SmartPointer<Vrenn> SERV_PC;
extern SmartPointer<Vrenn> SERV_NPC;
extern SmartPointer<Vrenn> SERV_Info;
extern RPGMenu* SERV_Menu;
extern VrennPtr SERV_MenuLGBN;
extern VrennPtr SERV_MenuRGS;

// Sets the board, customer and shopkeeper; the panel shows the PC.
void SetServiceContext(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC);
// The map, the conversation frame and header, the panel, the PC's money
// and the shopkeeper's line (graphical program).
void ServiceRedraw();

// ---- money -------------------------------------------------------------------

// The PC's credits.
std::int64_t Credits(VrennPtr PC);
// Adds a (possibly negative) sum to the PC's credits, saturating at the
// ends of the attribute.
void AddCredits(VrennPtr PC, std::int64_t Delta);

// How the NPC feels about the PC (-100..100), through the social rules of
// the script engine; the PC's stored relation with the NPC while those
// are not there.
std::int32_t ServiceReaction(VrennPtr Scene, VrennPtr PC, VrennPtr NPC);
// The stored relation of the PC with the NPC changes by Delta (nothing for
// an NPC without character id).
void AddRelation(VrennPtr PC, VrennPtr NPC, std::int32_t Delta);

// ---- prices, buying, selling ---------------------------------------------------

// The difficulty of haggling with NPC: 10, or for a character its ego,
// lowered by a fifth of a good reaction and raised by half of a bad one.
std::int32_t ShopDifficulty(VrennPtr PC, VrennPtr NPC);
// The price after the PC's Shopping discount: two percent per point above
// the difficulty, at most half; never below 1.
std::int32_t ScalePrice(VrennPtr PC, VrennPtr NPC, std::int64_t Price);
std::int32_t PurchasePrice(VrennPtr PC, VrennPtr NPC, VrennPtr Item);
// The Shopping experience of one deal: ln(value) rounded to the nearest
// whole number (halves away from zero), plus 1.
std::int32_t ShoppingXPFor(VrennPtr Part);
void ShoppingXP(VrennPtr PC, VrennPtr Part);
// What the NPC pays for Part: 20 % to 60 % of its base value by the PC's
// Shopping against the difficulty, a third of that for destroyed goods.
std::int32_t SellingPrice(VrennPtr PC, VrennPtr NPC, VrennPtr Part);
// Part's "TYPE" names it stolen.
bool IsStolen(VrennPtr Part);
// Adds " STOLEN" to Part's "TYPE" unless it is there already; the line is
// cut at 255 bytes on a character boundary.
void MarkStolen(VrennPtr Part);

// The buy dialogue for one ware: at most one copy is bought.
void PurchaseVrenn(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, VrennPtr Part);
// The sale dialogue for Part of the list LList; true when sold (Part is
// then removed from LList, freed, and set to nil).
bool SellVrenn(VrennPtr& LList, VrennPtr& Part, VrennPtr PC, VrennPtr NPC, bool AlwaysYes);
// The ware list; buying goes through PurchaseVrenn.
void BrowseWares(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, VrennPtr Wares);
// The sale menu of PCInv's inventory (the PC, or one of the PC's mecha);
// money and reputation go to PCChar.
void SellStuff(GameBoardPtr GB, VrennPtr PCInv, VrennPtr PCChar, VrennPtr NPC);

// ---- stock ---------------------------------------------------------------------

// Today's stock of the NPC's shop for the ware string Stuff (kind numbers,
// and "MECHA", "MEXTRA"); the caller frees it. The same all day: the
// reproducible generator is seeded from the NPC's own seed and the day,
// which turns at the NPC's own restock offset.
VrennPtr CreateWaresList(GameBoardPtr GB, VrennPtr NPC, const std::string& Stuff);
bool NotGoodWares(VrennPtr I, VrennPtr NPC, const std::string& Stuff);
void AddAmmo(VrennPtr& Wares, VrennPtr Part);
void AddSomeMeks(VrennPtr& Wares);
void AddMekExtras(VrennPtr& Wares);
// The day number of the NPC's stock at the board's clock.
std::int64_t StockDay(GameBoardPtr GB, VrennPtr NPC);

// ---- repair and reload -----------------------------------------------------------

std::int32_t RepairMasterCost(VrennPtr Master, int Skill);
std::int32_t RepairAllCost(GameBoardPtr GB, int Skill);
void DoRepairMaster(GameBoardPtr GB, VrennPtr Master, VrennPtr Repairer, int Skill);
void DoRepairAll(GameBoardPtr GB, VrennPtr NPC, int Skill);
void RepairAllFrontEnd(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, int Skill);
void RepairOneFrontEnd(GameBoardPtr GB, VrennPtr Part, VrennPtr PC, VrennPtr NPC, int Skill);
std::int32_t ReloadMagazineCost(VrennPtr Mag);
std::int32_t ReloadMasterCost(VrennPtr M);
void DoReloadMaster(VrennPtr M);
std::int32_t ReloadCharsCost(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC);
void DoReloadChars(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC);
std::int32_t ReloadMechaCost(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC);
void DoReloadMecha(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC);

// ---- cyberware -------------------------------------------------------------------

// The clinic: pick an implant the PC carries, the body part, pay, and the
// operation.
void InstallCyberware(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC);
// The clinic's fee: twice the experience cost of the NPC's next Cybertech
// rank.
std::int64_t CyberwareFee(VrennPtr NPC);
// Every live sub-component of Slot whose "CYBERSLOT" is Item's goes.
void ClearCyberSlot(VrennPtr Slot, VrennPtr Item);
// The trauma roll of an installation: lowers Item's burden and gives the
// result digit 1..3 of the surgeon's line.
int ReduceTrauma(VrennPtr PC, VrennPtr NPC, VrennPtr Item);
// The burden after the PC's pragmatic trait: a pragmatic mind keeps
// (400 - P) / 400 of it, a spiritual one adds half of |P|. Then the roll: a roll sum above the burden
// takes the difference off once more, down to 1. The digit: 3 when 1 is
// left, 2 when less than half, 1 otherwise.
std::int64_t TraumaAfterTrait(std::int64_t V, std::int64_t Pragmatic);
int TraumaAfterRoll(std::int64_t& V, std::int64_t Sum);

// ---- the shop, the mecha service, schools, express delivery -----------------------

// The shop's menu for this pass, its entries in their fixed order.
RPGMenu* CreateShopMenu(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, const std::string& Stuff, VrennPtr Wares);
void OpenShop(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, const std::string& Stuff);
void OpenSchool(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, const std::string& Stuff);
void ExpressDelivery(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC);
void BrowseMecha(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC);
std::int16_t ThisMechaWasSelected(GameBoardPtr GB, int MekNum, VrennPtr PC, VrennPtr NPC);
RPGMenu* CreateMechaMenu(GameBoardPtr GB);
void FillExpressMenu(GameBoardPtr GB, RPGMenu* RPM);
std::int32_t DeliveryCost(VrennPtr Mek);

// The lesson sizes in experience points (i in 1..40; others give 0), and
// what one point costs.
inline constexpr int NUM_XPSTEP = 40;
std::int32_t XPSTEP(int i);
inline constexpr std::int64_t COSTFACTOR = 250;
inline constexpr int KNOWLEDGE_FIRST_BONUS = 14;
inline constexpr int KNOWLEDGE_FIRST_PENALTY = 8;
// The experience a lesson of Size points gives at that reaction and
// Knowledge.
std::int32_t LessonXP(std::int32_t Size, std::int32_t Reaction, int Knowledge);

void InitServices();
void DoneServices();
// The debug word DEBUGSHOP of the typed script line (servicedebug.cpp);
// started after the script engine, whose table it joins.
void InitServiceDebug();
void DoneServiceDebug();
