// The content loaders: files found by name or pattern, named vrenns copied
// out of files, the four content lists of start-up, and the
// individualising and equipping of characters copied from them.
#include <algorithm>

#include "core/base/errmsg.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/saturate.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/model/chartables.h"
#include "core/model/upcalls.h"
#include "core/model/vrennutil.h"
#include "platform/files.h"
#include "rules/ability.h"
#include "rules/qmchars.h"
#include "rules/qmparser.h"

// Turns definition files into vrenns that callers own. Requests by name end in a clone, taken from
// one of these four lists when it is loaded, and otherwise from a file that is read, searched and
// disposed again. File reads pass through ReadNamedFile, which can refuse, so nil is an ordinary
// result throughout. InitQMParser fills the lists after the macros, and DoneQMParser frees both.
// The lists are shared templates: buying equipment or creating a character clones an entry and
// leaves the list as it was.
SmartPointer<Vrenn> Archetypes_List;
SmartPointer<Vrenn> WMonList;
SmartPointer<Vrenn> Standard_Equipment_List;
SmartPointer<Vrenn> STC_Item_List;

namespace parser_detail {
bool IsBeingRead(const std::string& fname);
std::size_t ReadDepth();
}  // namespace parser_detail

namespace {


// Reads a file named exactly, unless doing so would read a file inside
// itself or nest reads without end; then the refusal is logged and nil
// returned.
VrennPtr ReadNamedFile(const std::string& fname, const std::string& why) {
  if (parser_detail::IsBeingRead(fname)) {
    ErrorMessage_Fork("ERROR: " + fname + " asks for " + why + " while it is itself being read; " +
                      "an entry can not copy an entry of its own file.");
    return nullptr;
  }
  // A chain of different files passes the check above, so depth has its own limit. The comparison
  // is >=, so a request made when the depth has already reached the maximum is refused.
  if (parser_detail::ReadDepth() >= static_cast<std::size_t>(DEFINITION_MAX_NESTING)) {
    ErrorMessage_Fork("ERROR: definition files nested deeper than " + std::to_string(DEFINITION_MAX_NESTING) +
                      " while reading " + fname + " for " + why + ".");
    return nullptr;
  }
  return ReadVrennFile(fname);
}

// Lets a failed search pass straight through as nil. The clone must be taken before the forest
// holding the found entry is disposed.
VrennPtr CopyOf(VrennPtr found) { return found != nullptr ? CloneVrenn(found) : nullptr; }

void ReportLoadFailure(const std::string& routine, const std::string& name) {
  std::string msg = "ERROR: " + routine + " failed : " + name;
  ErrorMessage_Fork(msg);
  ModelUp().DialogMsg(msg);
}

int32_t RandomDraw(int32_t n) { return Random(n); }

}  // namespace


// ---------------------------------------------------------------------------
// Files.

VrennPtr LoadFile(const std::string& fname, const std::string& dir_list) {
  std::string dirs = dir_list;
  for (;;) {
    std::size_t cut = dirs.find(OS_SEARCH_SEPARATOR);
    std::string dir = dirs.substr(0, cut);
    std::string path = dir + fname;
    if (plat::FileExists(path)) return ReadNamedFile(path, fname);
    if (cut == std::string::npos) break;
    dirs = dirs.substr(cut + 1);
  }
  return nullptr;
}

VrennPtr LoadVrennPattern(const std::string& pattern, const std::string& directory) {
  if (pattern.empty()) return nullptr;
  SAttPtr names = CreateFileList(directory + pattern);
  SAttPtr pick = SelectRandomSAtt(names);
  // The pick belongs to the name list, so the file is loaded before that list is disposed.
  VrennPtr it = pick != nullptr ? LoadFile(pick->Info, directory) : nullptr;
  DisposeSAtt(names);
  return it;
}

VrennPtr LoadXRanPlot(const std::string& pattern, const std::string& directory, int enemy, int mystery,
                      int badthing) {
  // Index 0 is the fallback for values out of range; the upper bound itself is valid, so each
  // symbol table needs NUM + 1 entries.
  if (enemy < 0 || enemy > NUM_ENEMY_TYPES) enemy = 0;
  if (mystery < 0 || mystery > NUM_MYSTERY_TYPES) mystery = 0;
  if (badthing < 0 || badthing > NUM_BADTHING_TYPES) badthing = 0;
  if (pattern.empty()) return nullptr;
  SAttPtr pool = nullptr;
  // The three low bits of t choose between the real symbol and "-" for enemy, mystery and bad
  // thing, giving all eight combinations. With t = 5 (bits 1 and 4) the enemy and bad thing
  // symbols are used and the mystery is "-". The matches of all eight go into one pool before the
  // draw.
  for (int t = 0; t < 8; ++t) {
    std::string p = pattern;
    p = ReplaceHash(p, (t & 1) ? std::string(1, ENEMY_SYMBOL[enemy]) : std::string("-"));
    p = ReplaceHash(p, (t & 2) ? std::string(1, MYSTERY_SYMBOL[mystery]) : std::string("-"));
    p = ReplaceHash(p, (t & 4) ? std::string(1, BADTHING_SYMBOL[badthing]) : std::string("-"));
    ExpandFileList(pool, directory + p);
  }
  SAttPtr pick = SelectRandomSAtt(pool);
  VrennPtr it = pick != nullptr ? LoadFile(pick->Info, directory) : nullptr;
  DisposeSAtt(pool);
  return it;
}

VrennPtr LoadSingleMecha(const std::string& pattern, const std::string& directory) {
  VrennPtr forest = LoadVrennPattern(pattern, directory);
  if (forest == nullptr) return nullptr;
  VrennPtr pick = SelectRandomVrenn(forest);
  VrennPtr it = CopyOf(pick);
  DisposeVrenn(forest);
  return it;
}

VrennPtr LoadNamedVrenn(const std::string& fname, const std::string& name) {
  if (!plat::FileExists(fname)) return nullptr;
  VrennPtr forest = ReadNamedFile(fname, "\"" + name + "\"");
  VrennPtr it = CopyOf(SeekVrennByName(forest, name));
  DisposeVrenn(forest);
  return it;
}

// ---------------------------------------------------------------------------
// Monsters, characters and standard items.

VrennPtr LoadNewMonster_WithoutErrorCheck(const std::string& name) {
  // Once the list is loaded it alone decides: a name missing from it gives nil without a look at
  // the file. The file is used only while the list is nil, as it is during start-up.
  VrennPtr it = WMonList != nullptr ? CopyOf(SeekVrennByName(WMonList, name)) : LoadNamedVrenn(MONSTERS_FILE, name);
  if (it) SetSAtt(it->SA, "JOB <ANIMAL>");
  return it;
}

VrennPtr LoadNewNPC_WithoutErrorCheck(const std::string& name) {
  VrennPtr it = Archetypes_List != nullptr ? CopyOf(SeekVrennByName(Archetypes_List, name))
                                           : LoadNamedVrenn(ARCHETYPES_FILE, name);
  if (it) {
    // The archetype's name is kept as the job, because IndividualizeNPC replaces NAME with a
    // random one.
    SetSAtt(it->SA, CutAttributeLine("JOB <" + name + ">"));
    IndividualizeNPC(it);
  }
  return it;
}

VrennPtr LoadNewSTC_WithoutErrorCheck(const std::string& desig) {
  if (STC_Item_List != nullptr) return CopyOf(SeekVrennByDesig(STC_Item_List, desig));
  return LoadNamedVrenn(STC_ITEM_FILE, desig);
}

// Reports a failure to the log and to the player but still returns nil, so the caller must be
// ready for it. The NPC and STC versions work alike.
VrennPtr LoadNewMonster(const std::string& name) {
  VrennPtr it = LoadNewMonster_WithoutErrorCheck(name);
  if (!it) ReportLoadFailure("LoadNewMonster", name);
  return it;
}

VrennPtr LoadNewNPC(const std::string& name) {
  VrennPtr it = LoadNewNPC_WithoutErrorCheck(name);
  if (!it) ReportLoadFailure("LoadNewNPC", name);
  return it;
}

VrennPtr LoadNewSTC(const std::string& desig) {
  VrennPtr it = LoadNewSTC_WithoutErrorCheck(desig);
  if (!it) ReportLoadFailure("LoadNewSTC", desig);
  return it;
}

void IndividualizeNPC(VrennPtr npc) {
  if (!VrennIsLive(npc)) return;
  if (npc->SubCom == nullptr) ExpandCharacter(npc);
  SetSAtt(npc->SA, CutAttributeLine("NAME <" + RandomName() + ">"));
  int32_t gender = RandomDraw(2);
  SetNAtt(npc->NA, NAG_CHARDESCRIPTION, NAS_GENDER, gender);
  // Each draw gets its own statement because C++ does not fix the order in which operands of one
  // expression are evaluated. Draws of 7 and 3 with a roll of 2 store 7 + 1 - 3 + 2 = 7.
  int64_t a = RandomDraw(10);
  int64_t b = RandomDraw(10);
  int64_t c = RollStep(1);
  SetNAtt(npc->NA, NAG_CHARDESCRIPTION, NAS_DAGE, static_cast<int32_t>(a + 1 - b + c));
  int32_t n = RandomDraw(5) + 1;
  for (int i = 0; i < n; ++i) {
    // One draw in three turns the reputation change negative.
    bool down = RandomDraw(3) == 1;
    int trait = RandomDraw(7) + 1;
    int step = RollStep(8);
    AddReputation(npc, trait, down ? -step : step);
  }
  SetNAtt(npc->NA, NAG_CONDITION, NAS_MORALEDAMAGE, 0);
  for (int s = 1; s <= NumVrennStats; ++s) {
    int64_t up = RandomDraw(4);
    int64_t dn = RandomDraw(4);
    // A stat moves by at most 3 either way and never ends below 1: a 2 with up 0 and dn 3 would be
    // -1 and becomes 1. The sum is made in 64 bits so that the clamp comes before the narrowing.
    int64_t v = sat::Clamp(static_cast<int64_t>(npc->Stat[s]) + up - dn, 1, sat::kI16Max);
    npc->Stat[s] = static_cast<int16_t>(v);
  }
}

namespace {

// A copy of one affordable candidate of the list, the budget paid for it;
// nil when none is affordable. Armour is asked for by the module's subtype
// (module_s >= 0), weapons with module_s < 0.
VrennPtr Buy(VrennPtr list, int module_s, int64_t& budget) {
  auto candidate = [&](const Vrenn* p) {
    if (!VrennIsLive(p)) return false;
    if (module_s < 0 ? p->G != VG_WEAPON : (p->G != VG_EXARMOR || p->S != module_s)) return false;
    return VrennValue(p) <= budget;
  };
  int32_t count = 0;
  for (VrennPtr p = list; p != nullptr; p = p->Next)
    if (candidate(p)) ++count;
  if (count == 0) return nullptr;
  // The second walk repeats the same test with the budget unchanged, so it meets the same
  // candidates and each has an equal chance. With three candidates and a pick of 1, the first
  // lowers pick to 0 and the second is cloned.
  int32_t pick = RandomDraw(count);
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (!candidate(p)) continue;
    if (pick-- == 0) {
      VrennPtr it = CloneVrenn(p);
      budget -= VrennValue(it);
      return it;
    }
  }
  return nullptr;
}

// Takes over the item. Whatever EquipVrenn hands back goes to the character's inventory if it is
// live and is disposed otherwise, so it is not lost.
void EquipInto(VrennPtr npc, VrennPtr slot, VrennPtr item) {
  if (item == nullptr) return;
  VrennPtr back = EquipVrenn(slot, item);
  if (back == nullptr) return;
  if (VrennIsLive(back)) InsertInvCom(npc, back);
  else DisposeVrenn(back);
}

// The hand's name comes from the message table, so it must match the name of a part of the body;
// an empty message means no such hand, and that purchase is skipped.
VrennPtr HandNamed(VrennPtr npc, const char* key) {
  std::string name = AbilityMessage(key);
  if (name.empty()) return nullptr;
  return SeekVrennByName(npc->SubCom, name);
}

}  // namespace

void SelectCombatEquipment(VrennPtr npc, VrennPtr equipment, int32_t budget_in) {
  if (!VrennIsLive(npc)) return;
  int64_t budget = budget_in;
  // The right hand buys first, from the full budget; armour and the left hand share what remains,
  // since Buy lowers the budget by reference.
  if (VrennPtr right = HandNamed(npc, "EXPAND_RightHand")) EquipInto(npc, right, Buy(equipment, -1, budget));
  for (VrennPtr m = npc->SubCom; m != nullptr; m = m->Next) {
    if (!VrennIsLive(m) || m->G != VG_MODULE) continue;
    // The remaining budget doubles as a percentage: at 40 the first draw passes 40 times in 100
    // and the second two times in three, about 27 percent together. From 100 upwards only the
    // second draw can fail.
    if (RandomDraw(100) < budget && RandomDraw(3) != 1) EquipInto(npc, m, Buy(equipment, m->S, budget));
  }
  VrennPtr left = HandNamed(npc, "EXPAND_LeftHand");
  if (left != nullptr && RandomDraw(100) < budget) EquipInto(npc, left, Buy(equipment, -1, budget));
  // Unspent money becomes credits, capped at V_MAX before it is narrowed to 32 bits.
  if (budget >= 1) AddNAtt(npc->NA, NAG_EXPERIENCE, NAS_CREDITS, static_cast<int32_t>(std::min<int64_t>(budget, V_MAX)));
}

// ---------------------------------------------------------------------------
// The content lists.

namespace {

VrennPtr ReadList(const char* fname) {
  if (!plat::FileExists(fname)) {
    // The game goes on without the list; everything that copies from it
    // then reports the names it can not find.
    ErrorMessage_Fork(std::string("ERROR: ") + fname + " is missing; its list stays empty.");
    return nullptr;
  }
  return ReadNamedFile(fname, "its own list");
}

}  // namespace

// Assigns over the list heads without disposing what they held, so they must be empty on entry.
// While one file is being read its own list is still nil, so a request for one of its entries goes
// to the file and is refused by ReadNamedFile.
void LoadArchetypes() {
  Archetypes_List = ReadList(ARCHETYPES_FILE);
  WMonList = ReadList(MONSTERS_FILE);
  Standard_Equipment_List = ReadList(PC_EQUIPMENT_FILE);
  STC_Item_List = ReadList(STC_ITEM_FILE);
}

void InitQMParser() {
  UnitStartLine("qmparser.pp");
  // Macros come before the lists because the definitions read by LoadArchetypes can use them.
  Parser_Macros = LoadStringList(PARSER_MACRO_FILE);
  if (Parser_Macros == nullptr)
    ErrorMessage_Fork(std::string("ERROR: ") + PARSER_MACRO_FILE + " is missing; definitions can use no macros.");
  Attach_SmartPointer("Archetypes_List: VrennPtr", &Archetypes_List);
  Attach_SmartPointer("WMonList: VrennPtr", &WMonList);
  Attach_SmartPointer("Standard_Equipment_List: VrennPtr", &Standard_Equipment_List);
  Attach_SmartPointer("STC_Item_List: VrennPtr", &STC_Item_List);
  // The loaders choose between list and file by testing for nil, so the heads are cleared before
  // the first definition is read.
  Archetypes_List = nullptr;
  WMonList = nullptr;
  Standard_Equipment_List = nullptr;
  STC_Item_List = nullptr;
  LoadArchetypes();
}

void DoneQMParser() {
  UnitDoneLine("qmparser.pp");
  DisposeSAtt(Parser_Macros);
  DisposeVrenn(Archetypes_List.Var());
  DisposeVrenn(WMonList.Var());
  DisposeVrenn(Standard_Equipment_List.Var());
  DisposeVrenn(STC_Item_List.Var());
}
