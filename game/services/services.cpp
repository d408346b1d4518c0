// The common core of the services: the display context, money, the price
// rules, buying and selling one item, the ware list, the sale counter and
// the daily stock of a shop.
#include "game/services/services.h"

#include <cmath>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/treenumber.h"
#include "core/model/vrennutil.h"
#include "game/inventory/menuvrenn.h"
#include "game/player/pcaction.h"
#include "game/player/pccommands.h"
#include "game/services/services_internal.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/damage_desc.h"
#include "rules/items.h"
#include "rules/qmparser.h"
#include "script/engine/zshooks.h"

using sat::i64;

// Turns a shopkeeper's seed and the board's clock into a day's wares, prices them against the
// customer's Shopping skill, and runs the menus that move items and credits. CreateWaresList
// builds the stock, BrowseWares lists it and passes a chosen line to PurchaseVrenn, while
// SellStuff walks an inventory and passes its items to SellVrenn. Both dialogues wait in Select,
// whose redraw callback takes no arguments and so reads the shared SERV_ variables. These must be
// set with SetServiceContext before a menu opens, and SERV_Info is switched to the item under
// discussion and back.
SmartPointer<GameBoard> SERV_GB;
SmartPointer<Vrenn> SERV_PC;
SmartPointer<Vrenn> SERV_NPC;
SmartPointer<Vrenn> SERV_Info;
// These three are plain pointers, unlike the four above, so nothing resets them when the menu or
// the wares are freed. ClearMenuInfo has to run before that happens.
RPGMenu* SERV_Menu = nullptr;
VrennPtr SERV_MenuLGBN = nullptr;
VrennPtr SERV_MenuRGS = nullptr;

namespace services {

std::string Num(i64 v) { return std::to_string(v); }

// Picks one of n numbered texts: with key BUYREPLY and n = 4 the message looked up is BUYREPLY1 to
// BUYREPLY4, so each number up to n needs an entry.
std::string Variant(const std::string& key, int n) {
  const int32_t d = Random(n) + 1;
  return MsgString(key + std::to_string(d));
}

std::string I18NVariant(const std::string& section, const std::string& key, int n) {
  const int32_t d = Random(n) + 1;
  return I18N_MsgString(section, key + std::to_string(d));
}

RPGMenu* InteractMenu() { return CreateRPGMenu(MenuItem, MenuSelect, ZONE_INTERACTMENU); }

void ShowInfoAndCash() {
  if (VrennIsLive(SERV_Info)) DisplayVrennInfo(SERV_Info, SERV_GB);
  if (VrennIsLive(SERV_PC)) CMessage("$" + Num(Credits(SERV_PC)), ZONE_CLOCK, InfoHiLight);
}

// The panel and the money are drawn once before the wait; from then on ServiceRedraw repaints them
// from the SERV_ variables, so these must be right before the call.
int32_t Select(RPGMenu* menu) {
  ShowInfoAndCash();
  return SelectMenu(menu, &ServiceRedraw);
}

int32_t TeamOfV(VrennPtr v) { return NAttValue(v->NA, NAG_LOCATION, NAS_TEAM); }

// Works on a copy of the words, which ExtractWord shortens from the front, and returns one number
// per word in their order, duplicates included.
std::vector<int32_t> WordValues(const std::string& words) {
  std::vector<int32_t> out;
  std::string s = words;
  while (!s.empty()) {
    std::string w = ExtractWord(s);
    // Erasing one character guarantees progress; without it a string that yields no word would
    // keep the loop running forever.
    if (w.empty()) {
      // Whatever ended no word (a blank the reader left) is passed over.
      s.erase(0, 1);
      continue;
    }
    out.push_back(ExtractValue(w));
  }
  return out;
}

// Call this right before Select and ClearMenuInfo right after it. With the cheat off nothing is
// stored, and ServiceRedraw falls back to SERV_Info.
void WithMenuInfo(RPGMenu* menu, VrennPtr lgbn, VrennPtr rgs) {
  if (!Cheat_DisplayVrennInfo) return;
  SERV_Menu = menu;
  SERV_MenuLGBN = lgbn;
  SERV_MenuRGS = rgs;
}

void ClearMenuInfo() {
  SERV_Menu = nullptr;
  SERV_MenuLGBN = nullptr;
  SERV_MenuRGS = nullptr;
}

}  // namespace services

using namespace services;

// ---- the display context -------------------------------------------------------

void SetServiceContext(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC) {
  // The customer is also the first SERV_Info, so a redraw before any item is chosen shows the
  // customer.
  SERV_GB = GB;
  SERV_PC = PC;
  SERV_NPC = NPC;
  SERV_Info = PC;
}

// Paints from back to front: the board first, then the conversation frame and header, then the
// panel, the money and the chat line on top.
void ServiceRedraw() {
  if (!VrennIsLive(SERV_NPC) || !VrennIsLive(SERV_PC)) return;
  if (SERV_GB != nullptr) QuickCombatDisplay(SERV_GB);
  SetupInteractDisplay(TeamColor(SERV_GB, SERV_NPC));
  DisplayInteractStatus(SERV_GB, SERV_NPC, ChatReact(), ChatEndurance());
  bool shown = false;
  if (SERV_Menu != nullptr) {
    RPGMenuItem* it = RPMLocateByPosition(SERV_Menu, SERV_Menu->SelectItem);
    // Lines with a negative value, such as an exit or a part that is listed only for information,
    // stand for no selectable item and leave the panel alone.
    if (it != nullptr && it->Value >= 0) {
      // The value is read in one of two ways: as a tree number below SERV_MenuLGBN when that is
      // set, otherwise as a position in the sibling list SERV_MenuRGS.
      VrennPtr v = SERV_MenuLGBN != nullptr ? LocateVrennByNumber(SERV_MenuLGBN, it->Value)
                                            : RetrieveVrennSib(SERV_MenuRGS, it->Value);
      if (VrennIsLive(v)) DisplayVrennInfo(v, SERV_GB);
    }
    // Set even when the highlighted line has no item, so that while a menu is attached the text in
    // ZONE_MENU is not written over; BrowseWares has its menu descriptions there.
    shown = true;
  }
  if (!shown && VrennIsLive(SERV_Info)) {
    DisplayVrennInfo(SERV_Info, SERV_GB);
    NFCMessage(FormatDescString(SERV_Info), ZONE_MENU, MenuItem);
  }
  CMessage("$" + Num(Credits(SERV_PC)), ZONE_CLOCK, InfoHiLight);
  GameMsg(ChatMessage(), ZONE_INTERACTMSG, InfoHiLight);
}

// ---- money ---------------------------------------------------------------------

int64_t Credits(VrennPtr PC) {
  if (!VrennIsLive(PC)) return 0;
  return NAttValue(PC->NA, NAG_EXPERIENCE, NAS_CREDITS);
}

void AddCredits(VrennPtr PC, int64_t Delta) {
  if (!VrennIsLive(PC) || Delta == 0) return;
  // The sum is formed in 64 bits and only then clamped to 32, so a balance near the top stays at
  // the maximum instead of turning negative. No lower limit of zero is applied: a caller that
  // charges money must compare with Credits first, as PurchaseVrenn does.
  SetNAtt(PC->NA, NAG_EXPERIENCE, NAS_CREDITS, sat::Sat32(sat::SatAdd(Credits(PC), Delta)));
}

// A script hook, when installed, decides alone and its result is returned unclamped. The stored
// score is only the fallback, and an NPC with character id 0 counts as neutral.
int32_t ServiceReaction(VrennPtr Scene, VrennPtr PC, VrennPtr NPC) {
  if (!VrennIsLive(PC) || !VrennIsLive(NPC)) return 0;
  if (auto f = GetScriptHooks().ReactionScore) return f(Scene, PC, NPC);
  const int32_t cid = NAttValue(NPC->NA, NAG_PERSONAL, NAS_CID);
  if (cid == 0) return 0;
  return static_cast<int32_t>(sat::Clamp(NAttValue(PC->NA, NAG_REACTIONSCORE, sat::Sat16(cid)), -100, 100));
}

void AddRelation(VrennPtr PC, VrennPtr NPC, int32_t Delta) {
  if (!VrennIsLive(PC) || !VrennIsLive(NPC) || Delta == 0) return;
  const int32_t cid = NAttValue(NPC->NA, NAG_PERSONAL, NAS_CID);
  // The id becomes a 16-bit attribute key. One outside that range is passed over, since a narrowed
  // id could land on another character's score.
  if (cid == 0 || cid < sat::kI16Min || cid > sat::kI16Max) return;
  AddNAtt(PC->NA, NAG_REACTIONSCORE, static_cast<int16_t>(cid), Delta);
}

// ---- prices ----------------------------------------------------------------------

int32_t ShopDifficulty(VrennPtr PC, VrennPtr NPC) {
  i64 d = 10;
  if (VrennIsLive(NPC) && NPC->G == VG_CHARACTER) {
    d = NPC->Stat[STAT_EGO];
    // With ego 12, a reaction of 50 gives 12 - 10 = 2 and a reaction of -50 gives 12 + 25 = 37, so
    // ill will costs more than good will saves. The result may drop below zero.
    const i64 r = ServiceReaction(nullptr, PC, NPC);
    if (r > 0)
      d -= r / 5;
    else if (r < 0)
      d += (-r) / 2;
  }
  return sat::Sat32(d);
}

int32_t ScalePrice(VrennPtr PC, VrennPtr NPC, int64_t Price) {
  if (VrennIsLive(PC)) {
    const i64 s = SkillValue(PC, SKILL_SHOPPING);
    const i64 d = ShopDifficulty(PC, NPC);
    if (s > d) {
      // Skill 18 against difficulty 10 takes off 16 percent, so 1000 becomes 840. From 25 points
      // above the difficulty the cap of 50 holds.
      const i64 discount = std::min<i64>(2 * (s - d), 50);
      Price = sat::SatMul(Price, 100 - discount) / 100;
    }
  }
  // Integer division can bring a cheap item to 0, and a worthless one starts there; both still
  // cost 1.
  if (Price <= 0) Price = 1;
  return sat::Sat32(Price);
}

int32_t PurchasePrice(VrennPtr PC, VrennPtr NPC, VrennPtr Item) {
  return ScalePrice(PC, NPC, VrennValue(Item));
}

int32_t ShoppingXPFor(VrennPtr Part) {
  i64 v = VrennIsLive(Part) ? VrennValue(Part) : 1;
  // The logarithm needs a positive argument, so worthless or nil parts count as 1 and give ln(1) +
  // 1 = 1 point. A value of 1000 gives ln 6.9, rounded to 7, plus 1 = 8.
  if (v < 1) v = 1;
  // Rounded to the nearest, halves away from zero (std::lround).
  return static_cast<int32_t>(std::lround(std::log(static_cast<double>(v)))) + 1;
}

void ShoppingXP(VrennPtr PC, VrennPtr Part) {
  if (!VrennIsLive(PC)) return;
  if (DoleSkillExperience(PC, SKILL_SHOPPING, ShoppingXPFor(Part))) {
    DialogMsg(MsgString("SHOPPING_SkillAdvance"));
  }
}

// Starts from BaseVrennValue, whereas PurchasePrice starts from VrennValue. With base 1000, skill
// 15 and difficulty 10 the rate is 5 + 20 = 25 percent, which pays 250; the same item destroyed
// counts as 333 and pays 83.
int32_t SellingPrice(VrennPtr PC, VrennPtr NPC, VrennPtr Part) {
  if (!VrennIsLive(Part)) return 0;
  i64 price = BaseVrennValue(Part);
  if (Destroyed(Part)) price /= 3;
  i64 s = static_cast<i64>(SkillValue(PC, SKILL_SHOPPING)) - ShopDifficulty(PC, NPC);
  s = sat::Clamp(s, 0, 40);
  price = sat::SatMul(price, s + 20) / 100;
  price = sat::Clamp(price, 1, sat::kI32Max);
  // With this option the offer stays at least one credit below what the same shop would charge,
  // which rules out buying and reselling at a profit. An item that costs 1 then brings 0.
  if (Cheat_Enable_Limit_SellingPrice) {
    const i64 buy = PurchasePrice(PC, NPC, Part);
    if (price >= buy) price = std::max<i64>(buy - 1, 0);
  }
  return sat::Sat32(price);
}

bool IsStolen(VrennPtr Part) {
  return VrennIsLive(Part) && AStringHasBString(SAttValue(Part->SA, "TYPE"), "STOLEN");
}

// Marking twice changes nothing, because IsStolen is asked first.
void MarkStolen(VrennPtr Part) {
  if (!VrennIsLive(Part) || IsStolen(Part)) return;
  // The mark must survive the cut of a long line: the old words give way
  // to it, cut on a character boundary.
  const std::size_t room = SATT_MAX_LEN - std::string("TYPE < STOLEN>").size();
  const std::string kept = CutShortString(SAttValue(Part->SA, "TYPE"), room);
  SetSAtt(Part->SA, "TYPE <" + (kept.empty() ? std::string("STOLEN") : kept + " STOLEN") + ">");
}

// ---- buying --------------------------------------------------------------------------

void PurchaseVrenn(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, VrennPtr Part) {
  if (!VrennIsLive(PC) || !VrennIsLive(NPC) || !VrennIsLive(Part)) return;
  // The cost is fixed here for the whole dialogue, so the menu line, the prompt, the check and the
  // charge agree.
  const i64 cost = PurchasePrice(PC, NPC, Part);
  const std::string name = VrennName(Part);
  RPGMenu* menu = InteractMenu();
  AddRPGMenuItem(menu, ReplaceHash(I18N_MsgString("PurchaseVrenn", "Buy It"), name, Num(cost)), 1);
  if (Part->G == VG_MECHA) {
    AddRPGMenuItem(menu, I18N_MsgString("PurchaseVrenn", "View Tech Stats"), 3);
    // The transformation entry is offered only for a mecha whose attribute is above zero; other
    // wares never get the values 3 and 4.
    if (SAttValueToInt(Part->SA, "TRANSFORMABLE") > 0) {
      AddRPGMenuItem(menu, ReplaceHash(I18N_MsgString("BACKPACK", "Transformation"), name), 4);
    }
  }
  if (Part->SubCom != nullptr || Part->InvCom != nullptr) {
    AddRPGMenuItem(menu, MsgString("SERVICES_BrowseParts"), 2);
  }
  AddRPGMenuItem(menu, I18N_MsgString("PurchaseVrenn", "Search Again"), -1);
  SetChatMessage(ReplaceHash(I18NVariant("PurchaseVrenn", "BuyPROMPT", 4), name, Num(cost)));
  int32_t n;
  do {
    // The panel shows the ware during the wait and returns to the customer before the choice is
    // handled. It is set again on each pass because the loop comes back after a look at the ware.
    SERV_Info = Part;
    n = Select(menu);
    SERV_Info = PC;
    if (n == 1) {
      if (Credits(PC) < cost) {
        DialogMsg(ReplaceHash(I18N_MsgString("PurchaseVrenn", "Not enough money"), name));
        SetChatMessage(Variant("BUYNOCASH", 4));
      } else {
        // The customer receives a clone and the ware stays in the list, so the same line can be
        // bought again during the visit.
        VrennPtr copy = CloneVrenn(Part);
        GivePartToPC(GB, copy, PC);
        AddCredits(PC, -cost);
        SetChatMessage(Variant("BUYREPLY", 4));
        DialogMsg(ReplaceHash(I18N_MsgString("PurchaseVrenn", "Purchased"), name));
        ShoppingXP(PC, copy);
      }
    } else if (n == 2) {
      PlayerCommands().PartBrowser(Part);
    } else if (n == 3) {
      SetChatMessage(MechaDescription(Part));
    } else if (n == 4) {
      UserTransformation(GB, Part, true);
    } else {
      SetChatMessage(Variant("BUYCANCEL", 4));
    }
  } while (n == 2 || n == 3 || n == 4);
  // Only the viewing choices 2, 3 and 4 repeat the dialogue. A purchase, a lack of money and a
  // cancel all end it and leave their chat line for the next menu.
  DisposeRPGMenu(menu);
}

// ---- selling ----------------------------------------------------------------------------

bool SellVrenn(VrennPtr& LList, VrennPtr& Part, VrennPtr PC, VrennPtr NPC, bool AlwaysYes) {
  if (!VrennIsLive(PC) || !VrennIsLive(NPC) || !VrennIsLive(Part)) return false;
  // Only a character shopkeeper minds stolen goods; any other kind of NPC goes straight on to the
  // offer.
  const bool stolen = IsStolen(Part) && NPC->G == VG_CHARACTER;
  if (stolen) {
    i64 w = NAttValue(NPC->NA, NAG_CHARDESCRIPTION, NAS_LAWFUL);
    const i64 heroic = NAttValue(NPC->NA, NAG_CHARDESCRIPTION, NAS_HEROIC);
    // Heroism can only add to lawfulness, since a negative value is ignored. Lawful -30 with
    // heroic 20 gives -10 and the NPC still deals; lawful -10 with heroic 20 gives 10 and the NPC
    // refuses.
    if (heroic > 0) w += heroic;
    if (w >= 0) {
      SetChatMessage(MsgString("SERVICES_StolenResponse"));
      DialogMsg(MsgString("SERVICES_StolenDesc"));
      const int32_t cid = NAttValue(NPC->NA, NAG_PERSONAL, NAS_CID);
      const i64 rel = cid != 0 ? NAttValue(PC->NA, NAG_REACTIONSCORE, sat::Sat16(cid)) : 0;
      // Once the stored relation is below -20 the refusal remains but the penalties stop, so
      // repeated offers cannot drive it down without end.
      if (rel >= -20) {
        AddReputation(PC, 2, -1);
        const int32_t r = Random(200);
        // A stricter NPC makes the second loss likelier: w = 40 hits in 40 of 200 draws, and w = 0
        // never does.
        if (r < w) AddReputation(PC, 6, -1);
        const int32_t drop = Random(6);
        // Random(6) yields 0 to 5, so the relation falls by 1 to 6.
        AddRelation(PC, NPC, -(1 + drop));
      }
      return false;
    }
  }
  const i64 price = SellingPrice(PC, NPC, Part);
  const std::string name = VrennName(Part);
  RPGMenu* menu = InteractMenu();
  bool offered = false;
  // In either blocked case the reason itself is a menu line with the value -1, so choosing it
  // cancels like the last line does.
  if (CheckAlongPath_DisallowSelling(Part)) {
    AddRPGMenuItem(menu, I18N_MsgString("SellVrenn", "YouCannotSellIt"), -1);
  } else if (IsMasterVrenn(Part) && !SAttValue(Part->SA, "PILOT").empty()) {
    AddRPGMenuItem(menu, I18N_MsgString("SellVrenn", "ItHasAPilotAssigned"), -1);
  } else {
    AddRPGMenuItem(menu, ReplaceHash(I18N_MsgString("SellVrenn", "Sell it"), name, Num(price)), 1);
    offered = true;
  }
  AddRPGMenuItem(menu, I18N_MsgString("SellVrenn", "Maybe later"), -1);
  SetChatMessage(ReplaceHash(I18NVariant("SellVrenn", "SELLPROMPT", 4), name, Num(price)));
  SERV_Info = Part;
  int32_t n;
  // Without a prompt the answer is yes only if the sale line was really offered, so selling
  // everything still skips forbidden items and mecha with a pilot.
  if (AlwaysYes)
    n = offered ? 1 : -1;
  else
    n = Select(menu);
  SERV_Info = PC;
  DisposeRPGMenu(menu);
  if (n != 1) {
    SetChatMessage(Variant("SELLCANCEL", 4));
    return false;
  }
  AddCredits(PC, price);
  SetChatMessage(Variant("SELLREPLY", 4));
  DialogMsg(ReplaceHash(I18N_MsgString("SellVrenn", "Sold"), name, Num(price)));
  // The experience and the messages come before RemoveVrenn, because Part is freed there and its
  // value could not be read afterwards.
  ShoppingXP(PC, Part);
  if (stolen) AddReputation(PC, 2, -5);
  RemoveVrenn(LList, Part);
  Part = nullptr;
  return true;
}

// ---- the ware list and the sale counter --------------------------------------------------

namespace {

// A ware's line: its name, then its price in the column of the prices.
std::string WareLine(VrennPtr PC, VrennPtr NPC, VrennPtr ware) {
  std::string text = InventoryItemText(ware, false);
  if (ware->G != VG_MECHA && ware->Scale > 0) text += "(SF" + Num(ware->Scale) + ")";
  return PriceMenuLine(ZONE_INTERACTMENU, text, Num(PurchasePrice(PC, NPC, ware)));
}

void AddContextLines(RPGMenu* menu, VrennPtr ware) {
  const bool mecha = ware->G == VG_MECHA;
  // Parts of a mecha have their own switch, so a mecha adds no lines here when only the general
  // option is on.
  if (mecha && !Cheat_BuyStuff_Mecha_ShowSubItem) return;
  WalkVrennTree(ware, false, [&](const TreeStep& s) {
    if (s.Part->G == VG_ABSOLUTELYNOTHING) return false;
    // The line starts with a real zero character, which needs this constructor; a literal "\0"
    // would convert to an empty string.
    std::string t(1, '\0');
    t += std::string(3 * static_cast<std::size_t>(s.Depth), ' ');
    t += s.InInventory ? INVSTR : SUBSTR;
    t += InventoryItemText(s.Part, false);
    // The value -2 marks a line that is shown only for information: BrowseWares answers it with a
    // refusal, and ServiceRedraw skips it because it is negative.
    AddRPGMenuItem(menu, t, -2, FormatDescString(s.Part));
    return false;
  });
}

}  // namespace

void BrowseWares(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, VrennPtr Wares) {
  if (!VrennIsLive(PC) || !VrennIsLive(NPC)) return;
  RPGMenu* menu = InteractMenu();
  AttachMenuDesc(menu, ZONE_MENU);
  int32_t pos = 0;
  for (VrennPtr w = Wares; w != nullptr; w = w->Next) {
    if (!VrennIsLive(w)) continue;
    ++pos;
    AddRPGMenuItem(menu, WareLine(PC, NPC, w), pos, FormatDescString(w));
    if (Cheat_BuyStuff_ShowSubItem || (w->G == VG_MECHA && Cheat_BuyStuff_Mecha_ShowSubItem)) {
      AddContextLines(menu, w);
    }
  }
  if (Cheat_BuyStuff_Sort) RPMSortAlpha_WithSubItem(menu);
  if (Cheat_BuyStuff_ShowSubItem || Cheat_BuyStuff_Mecha_ShowSubItem) AlphaKeyMenu(menu);
  // An empty stock ends the visit before any menu is shown.
  if (menu->NumItem == 0) {
    DisposeRPGMenu(menu);
    return;
  }
  menu->Mode = RPMNOCLEANUP;
  for (;;) {
    SERV_Info = PC;
    // Attached only for this one wait, so that inside PurchaseVrenn the panel follows SERV_Info,
    // the ware being bought, and not the highlighted line.
    WithMenuInfo(menu, nullptr, Wares);
    const int32_t n = Select(menu);
    ClearMenuInfo();
    if (n == -1) break;
    if (n < -1) {
      DialogMsg(I18N_MsgString("BrowseWares", "You can not buy only it"));
    } else {
      PurchaseVrenn(GB, PC, NPC, RetrieveVrennSib(Wares, n));
    }
  }
  DisposeRPGMenu(menu);
}

void SellStuff(GameBoardPtr GB, VrennPtr PCInv, VrennPtr PCChar, VrennPtr NPC) {
  (void)GB;
  if (!VrennIsLive(PCInv) || !VrennIsLive(PCChar) || !VrennIsLive(NPC)) return;
  int16_t top = 1, sel = 1;
  // The menu is built anew on each pass, because a sale removes an item and shifts the numbers
  // that the lines carry.
  for (;;) {
    RPGMenu* menu = InteractMenu();
    menu->Mode = RPMNOCLEANUP;
    AttachMenuDesc(menu, ZONE_MENU);
    BuildInventoryMenu(menu, PCInv, Cheat_SellStuff_ShowSubItem);
    if (Cheat_SellStuff_Sort) RPMSortAlpha_WithSubItem(menu);
    if (Cheat_SellStuff_ShowSubItem) AlphaKeyMenu(menu);
    // Tested before the exit line is added, so NumItem counts inventory lines only and the offer
    // to sell all needs at least two of them.
    if (menu->NumItem > 1) AddRPGMenuItem_Top(menu, I18N_MsgString("SellStuff", "SellAll"), -2);
    AddRPGMenuItem(menu, MsgString("SERVICES_Exit"), -1);
    if (Cheat_SellStuff_KeepPosition) {
      // The position saved from the last menu is put back, so after a sale the highlight stays
      // near the item sold instead of jumping to the top.
      menu->TopItem = top;
      SetItemByPosition(menu, sel);
    }
    const int32_t n = Select(menu);
    top = menu->TopItem;
    sel = menu->SelectItem;
    RPGMenuItem* hi = RPMLocateByPosition(menu, menu->SelectItem);
    // A line that begins with a blank or a zero character is a part listed beneath its item. This
    // is read before DisposeRPGMenu, which frees the line.
    const bool context_line = hi != nullptr && !hi->Msg.empty() && (hi->Msg[0] == ' ' || hi->Msg[0] == '\0');
    DisposeRPGMenu(menu);
    if (n == -1) break;
    if (n >= 0) {
      if (context_line) {
        DialogMsg(I18N_MsgString("SellStuff", "You can not sell only it"));
        continue;
      }
      VrennPtr part = LocateVrennByNumber(PCInv, n);
      // The master itself and anything without a parent cannot be sold, as the sale needs the
      // parent's inventory list to remove the item from.
      if (!VrennIsLive(part) || part == PCInv || part->Parent == nullptr) continue;
      SellVrenn(part->Parent->InvCom, part, PCChar, NPC, false);
    } else if (n == -2) {
      VrennPtr it = PCInv->InvCom;
      while (it != nullptr) {
        // The successor is taken first, because a sale frees the current item. Refused items
        // simply stay in the list.
        VrennPtr next = it->Next;
        if (VrennIsLive(it)) SellVrenn(PCInv->InvCom, it, PCChar, NPC, true);
        it = next;
      }
    } else {
      DialogMsg(I18N_MsgString("SellStuff", "You can not sell only it"));
    }
  }
}

// ---- stock -------------------------------------------------------------------------------

int64_t StockDay(GameBoardPtr GB, VrennPtr NPC) {
  if (!VrennIsLive(NPC)) return 0;
  const i64 clock = GB != nullptr ? GB->ComTime : 0;
  // With an offset of 3600 the day number steps from 0 to 1 at clock 82800, since 82800 + 3600 =
  // 86400. Different offsets keep the shops from restocking at the same moment.
  return (clock + NAttValue(NPC->NA, NAG_PERSONAL, NAS_RESTOCKTIME)) / 86400;
}

namespace {

// The kind numbers of a ware string.
bool StuffHasKind(const std::string& Stuff, int g) {
  for (int32_t v : WordValues(Stuff))
    if (v == g) return true;
  return false;
}

// Wares must own the item alone: its old sibling and parent links are overwritten here, so pass a
// fresh clone and not something still in another list.
void PutFront(VrennPtr& Wares, VrennPtr it) {
  it->Next = Wares;
  it->Parent = nullptr;
  Wares = it;
}

// A design file read for the stock; a missing one gives nothing and one
// log line, so the shop simply offers less.
VrennPtr ReadStockFile(const char* name) {
  VrennPtr list = ReadVrennFile(name);
  if (list == nullptr) ErrorMessage_Fork(std::string("NOTICE: shop stock without ") + name);
  return list;
}

}  // namespace

// True means the item is left out: it is nil, its kind is not among the numbers of Stuff, or the
// shopkeeper's Shopping roll fell short of its rarity.
bool NotGoodWares(VrennPtr I, VrennPtr NPC, const std::string& Stuff) {
  if (!VrennIsLive(I) || !VrennIsLive(NPC)) return true;
  if (!StuffHasKind(Stuff, I->G)) return true;
  i64 v = VrennValue(I);
  // Each scale step divides the value by 5 first, so large gear is not rare merely for its size. A
  // value of 1000 at scale 0 halves 9 times until it is at most 2, giving rarity 9; at scale 2 it
  // starts from 40 and gives 4.
  for (int i = 0; i < I->Scale && v > 2; ++i) v /= 5;
  int rarity = 0;
  while (v > 2) {
    v /= 2;
    ++rarity;
  }
  return RollStepRndX(SkillValue(NPC, SKILL_SHOPPING)) < rarity;
}

// Walks Part's siblings and everything below them. CreateWaresList passes the same list twice,
// which works because Part is a copy of the old head and new ammunition goes in front of it, where
// this walk never comes.
void AddAmmo(VrennPtr& Wares, VrennPtr Part) {
  for (VrennPtr p = Part; p != nullptr; p = p->Next) {
    if (!VrennIsLive(p)) continue;
    if (p->G == VG_WEAPON) {
      // Drawn for each live weapon before NeedAmmo is asked, so the sequence of draws does not
      // depend on that answer.
      const uint16_t r = RndX(3);
      if (r == 1 && NeedAmmo(p)) {
        for (VrennPtr a = p->SubCom; a != nullptr; a = a->Next) {
          if (VrennIsLive(a) && a->G == VG_AMMO) PutFront(Wares, CloneVrenn(a));
        }
      }
    }
    AddAmmo(Wares, p->SubCom);
    AddAmmo(Wares, p->InvCom);
  }
}

void AddSomeMeks(VrennPtr& Wares) {
  SAttPtr files = CreateFileList("Design\\*.txt");
  // Each pass removes one file from the list, so the loop ends and each design file is read at
  // most once. A file adds at most one mecha, and the order of the draws sets the order of the
  // wares.
  while (NumSAtts(files) > 0) {
    SAttPtr f = SelectRndXSAtt(files);
    if (f == nullptr) break;
    // The name is copied before RemoveSAtt frees the entry that holds it.
    const std::string name = f->Info;
    RemoveSAtt(files, f);
    VrennPtr forest = ReadVrennFile("Design\\" + name);
    // The design is drawn with the shop's own generator too, so the same
    // day shows the same mecha.
    VrennPtr pick = SelectRndXVrenn(forest);
    if (VrennIsLive(pick) && pick->G == VG_MECHA) {
      VrennPtr copy = CloneVrenn(pick);
      PutFront(Wares, copy);
    }
    DisposeVrenn(forest);
  }
  DisposeSAtt(files);
}

void AddMekExtras(VrennPtr& Wares) {
  VrennPtr list = ReadStockFile(MEK_EQUIPMENT_FILE);
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (!VrennIsLive(p)) continue;
    if (RndX(7) == 1) PutFront(Wares, CloneVrenn(p));
  }
  DisposeVrenn(list);
}

VrennPtr CreateWaresList(GameBoardPtr GB, VrennPtr NPC, const std::string& Stuff) {
  if (!VrennIsLive(NPC)) return nullptr;
  // Both values at 0 mean that this shop has never been stocked. The offset drawn below is at
  // least 1, so the test fails from then on even if the seed came out as 0, and the shop keeps its
  // seed.
  if (NAttValue(NPC->NA, NAG_PERSONAL, NAS_RANDSEED) == 0 &&
      NAttValue(NPC->NA, NAG_PERSONAL, NAS_RESTOCKTIME) == 0) {
    // The seed ranges over 0 .. 2^31 - 1; a 32-bit bound could not say so.
    const int64_t seed = RandomWide(int64_t{1} << 31);
    SetNAtt(NPC->NA, NAG_PERSONAL, NAS_RANDSEED, static_cast<int32_t>(seed));
    const int32_t offset = 1 + Random(86400);
    SetNAtt(NPC->NA, NAG_PERSONAL, NAS_RESTOCKTIME, offset);
  }
  const i64 day = StockDay(GB, NPC);
  const i64 seed = NAttValue(NPC->NA, NAG_PERSONAL, NAS_RANDSEED);
  // Brings the sum into 0 to 2^31 - 1 for negative values too: -5 becomes 2147483643. The seeding
  // must come before the steps below, as they all draw from this generator; an added, dropped or
  // reordered draw changes the stock of each day.
  Set_RndX(static_cast<uint32_t>(((day + seed) % (i64{1} << 31) + (i64{1} << 31)) % (i64{1} << 31)));
  VrennPtr wares = ReadStockFile(PC_EQUIPMENT_FILE);
  AddAmmo(wares, wares);
  if (AStringHasBString(Stuff, "MECHA")) AddSomeMeks(wares);
  if (AStringHasBString(Stuff, "MEXTRA")) AddMekExtras(wares);
  // The filter runs after all additions, so ammunition and mecha must pass the same kind and
  // rarity test as the basic equipment.
  VrennPtr w = wares;
  while (w != nullptr) {
    VrennPtr next = w->Next;
    if (VrennIsLive(w) && NotGoodWares(w, NPC, Stuff)) RemoveVrenn(wares, w);
    w = next;
  }
  // Surplus items are dropped by random draw and not from the end, because additions go to the
  // front and a plain cut would favour them.
  while (NumSiblingVrenns(wares) > MAXSHOPITEMS) {
    VrennPtr pick = SelectRndXVrenn(wares);
    if (pick == nullptr) break;
    RemoveVrenn(wares, pick);
  }
  return wares;
}

// ---- start-up ------------------------------------------------------------------------------

void InitServices() {
  // The pointers are set to nil before they are handed to the registry, which keeps their
  // addresses; they therefore have to be objects that live as long as the program.
  SERV_GB = nullptr;
  SERV_PC = nullptr;
  SERV_NPC = nullptr;
  SERV_Info = nullptr;
  ClearMenuInfo();
  Attach_SmartPointer("SERV_GB: GameBoardPtr", &SERV_GB);
  Attach_SmartPointer("SERV_PC: VrennPtr", &SERV_PC);
  Attach_SmartPointer("SERV_NPC: VrennPtr", &SERV_NPC);
  Attach_SmartPointer("SERV_Info: VrennPtr", &SERV_Info);
}

void DoneServices() {
  ClearMenuInfo();
  SERV_GB = nullptr;
  SERV_PC = nullptr;
  SERV_NPC = nullptr;
  SERV_Info = nullptr;
}
