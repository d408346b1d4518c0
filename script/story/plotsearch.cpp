/*
 * Picks and records what a numbered element of a plot stands for. FindElement takes the first
 * letter of the description as the kind and hands the other words to a search over characters,
 * scenes or factions, or deploys a prefab. The searches split the words into plain and relative
 * ones, test the candidates in list order and draw one with Random. A successful bind leaves an id
 * in Stat and the vrenn in Fast_Seek_Element, which the relative tests of later elements read. So
 * an element must be bound before those that refer to it.
 */
#include "script/story/plotsearch.h"

#include <vector>

#include "core/base/errmsg.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/vrennutil.h"
#include "script/engine/zorvascript.h"
#include "rules/social.h"
#include "script/engine/zscmdutil.h"
#include "script/story/factions.h"
#include "script/story/identifiers.h"
#include "script/story/plotelements.h"
#include "script/story/teams.h"

SmartPointer<Vrenn> Fast_Seek_Element[NumVrennStats + 1];

VrennPtr FastSeekElement(int32_t N) {
  if (N < 1 || N > NumVrennStats) return nullptr;
  return Fast_Seek_Element[N];
}

// Without this call between two bindings, a relative test could compare a candidate with a vrenn
// that the previous plot had bound under the same number.
void ClearFastSeekElements() {
  for (int i = 0; i <= NumVrennStats; ++i) Fast_Seek_Element[i] = nullptr;
}

namespace {

std::string ElementKey(int32_t N) { return "ELEMENT" + std::to_string(N); }

int32_t TeamOf(const Vrenn* v) { return NAttValue(v->NA, NAG_LOCATION, NAS_TEAM); }

bool IsDebugPlot(VrennPtr Plot, bool Debug) { return Debug || VrennName(Plot) == "DEBUG"; }

// The plain and relative halves of a description.
struct Criteria {
  std::string plain;
  std::string relative;
  bool all_places = false;  // "!G"
};

// FilterElementDescription rewrites its argument, so the whole text is first copied into plain,
// which then keeps just the plain words. For "PILOT !N 2 !G" the result is plain " PILOT",
// relative " !N 2 !G" and all_places true.
Criteria Split(const std::string& Desc) {
  Criteria c;
  c.plain = Desc;
  c.relative = FilterElementDescription(c.plain);
  std::string r = c.relative;
  while (!r.empty()) {
    std::string w = UpCase(ExtractWord(r));
    if (w.empty()) break;
    if (w == "!G") c.all_places = true;
  }
  return c;
}

bool HasWord(const std::string& Desc, const std::string& Word) {
  std::string r = Desc;
  while (true) {
    std::string w = ExtractWord(r);
    if (w.empty()) return false;
    if (EqualsNoCase(w, Word)) return true;
  }
}

// ---------------------------------------------------------------------------
// The character walk: the adventure's inventory tree (with "!G"), its
// sub-component tree, then the board's list, each vrenn's inventory before
// its sub-components; a marked vrenn is passed over with all it holds.
// Every candidate is collected in that order (up to the want-th, when one
// is wanted), so that a count and a pick see the same set.

struct NPCWalk {
  VrennPtr adv;
  VrennPtr plot;
  GameBoardPtr gb;
  const Criteria& crit;
  int32_t want;  // 0: all of them
  std::vector<VrennPtr> found;

  // A character without a CID is left out: 0 in a Stat slot means unbound, so it could not be
  // recorded.
  bool Candidate(VrennPtr x) const {
    return x->G == VG_CHARACTER && NAttValue(x->NA, NAG_PERSONAL, NAS_CID) != 0 &&
           NPCMatchesDesc(adv, plot, x, crit.plain, crit.relative, gb);
  }
  // True once the wanted one is found.
  bool Walk(VrennPtr list) {
    for (VrennPtr p = list; p != nullptr; p = p->Next) {
      if (!VrennIsLive(p)) continue;
      if (Candidate(p)) {
        found.push_back(p);
        if (want > 0 && static_cast<int32_t>(found.size()) == want) return true;
      }
      // Passing true up through the levels ends the whole walk at once. If it went on, found could
      // grow past want, and FindFreeNPC, which compares the size with Num, would return nil.
      if (Walk(p->InvCom) || Walk(p->SubCom)) return true;
    }
    return false;
  }
  void Run() {
    VrennPtr root = FindRoot(adv);
    if (root == nullptr) return;
    if (crit.all_places && Walk(root->InvCom)) return;
    if (Walk(root->SubCom)) return;
    if (gb != nullptr) Walk(gb->Meks);
  }
};

VrennPtr LiveRoot(VrennPtr Adventure) {
  VrennPtr root = FindRoot(Adventure);
  return VrennIsLive(root) ? root : nullptr;
}

// Scenes are the adventure's direct parts, matched by SceneDesc; factions
// stand in its inventory, matched by their TYPE. Count mode (Num 0) counts
// every match into Count; otherwise the Num-th match is returned.
VrennPtr NthOfPool(int16_t Kind, VrennPtr Adventure, VrennPtr Plot, GameBoardPtr GB, const std::string& Desc,
                   int32_t Num, int32_t& Count) {
  Count = 0;
  VrennPtr root = LiveRoot(Adventure);
  if (root == nullptr) return nullptr;
  Criteria c = Split(Desc);
  VrennPtr list = Kind == VG_SCENE ? root->SubCom : root->InvCom;
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (!VrennIsLive(p) || p->G != Kind) continue;
    std::string desc = Kind == VG_SCENE ? SceneDesc(p) : FactionDesc(p);
    if (!PartMatchesCriteria(desc, c.plain) || !PartMatchesRelativeCriteria(root, Plot, p, GB, c.relative)) continue;
    ++Count;
    if (Num > 0 && Count == Num) return p;
  }
  return nullptr;
}

// An id that must go into a 16-bit element slot.
bool StoreId(VrennPtr Plot, int32_t N, int32_t Id) {
  // Sat16 clamps to the 16-bit range, so a changed value means overflow: 40000 becomes 32767,
  // differs, and is refused. A clamped id could name a different vrenn.
  if (Id != kinds::Sat16(Id)) {
    ErrorMessage_Fork("ERROR: FindElement(): id " + BStr(Id) + " of element " + BStr(N) + " of \"" +
                      VrennName(Plot) + "\" does not fit its slot.");
    return false;
  }
  Plot->Stat[N] = static_cast<int16_t>(Id);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Criteria.

std::string FilterElementDescription(std::string& IDesc) {
  std::string rest = IDesc;
  std::string plain;
  std::string relative;
  while (true) {
    std::string w = ExtractWord(rest);
    if (w.empty()) break;
    if (w[0] == '!') {
      relative += " " + w;
      unsigned char second = w.size() > 1 ? UpCase(static_cast<unsigned char>(w[1])) : 0;
      // Words in !G and !L stand alone; any other "!" word takes the next word along as its
      // argument. Otherwise the 2 of "!N 2" would end up among the plain words and have to occur
      // in the candidate's text.
      if (second != 'G' && second != 'L') {
        std::string arg = ExtractWord(rest);
        if (!arg.empty()) relative += " " + arg;
      }
    } else {
      plain += " " + w;
    }
  }
  IDesc = plain;
  return relative;
}

// Enmity is read from the side of Part's faction: its score towards the element's faction must be
// below 0. Members of one faction are never enemies, and a faction that cannot be found gives
// false. The element's faction id serves as an attribute index, so it must fit 16 bits.
bool PWAreEnemies(VrennPtr Adv, VrennPtr Part, int32_t N) {
  int32_t a = GetFactionID(FastSeekElement(N));
  int32_t b = GetFactionID(Part);
  if (a == b) return false;
  VrennPtr f = SeekFaction(Adv, b);
  return f != nullptr && ZS_Fits16(a) && NAttValue(f->NA, NAG_FACTIONSCORE, static_cast<int16_t>(a)) < 0;
}

// Sharing a faction already counts as alliance, so !X also rejects fellow members. A score of
// exactly 0 is neither: such a candidate passes !X and fails !E.
bool PWAreAllies(VrennPtr Adv, VrennPtr Part, int32_t N) {
  int32_t a = GetFactionID(FastSeekElement(N));
  int32_t b = GetFactionID(Part);
  if (a == b) return true;
  VrennPtr f = SeekFaction(Adv, b);
  return f != nullptr && ZS_Fits16(a) && NAttValue(f->NA, NAG_FACTIONSCORE, static_cast<int16_t>(a)) > 0;
}

bool PartMatchesRelativeCriteria(VrennPtr Adv, VrennPtr Plot, VrennPtr Part, GameBoardPtr GB,
                                 const std::string& Desc) {
  if (!VrennIsLive(Part)) return false;
  const bool on_lancemate_team = TeamOf(Part) == NAV_LANCEMATETEAM;
  // The lancemate rule is settled before the other tests and holds even for an empty description:
  // a lancemate fails unless the word is present, and with the word everybody else fails.
  if (HasWord(Desc, "!LANCEMATE")) {
    if (Part->G != VG_CHARACTER || !on_lancemate_team) return false;
  } else if (on_lancemate_team) {
    return false;
  }
  std::string rest = Desc;
  while (true) {
    std::string w = ExtractWord(rest);
    if (w.empty()) break;
    if (w[0] != '!') continue;
    unsigned char letter = w.size() > 1 ? UpCase(static_cast<unsigned char>(w[1])) : 0;
    if (letter == 'G' || letter == 'L') continue;
    if (letter != 'N' && letter != 'F' && letter != 'M' && letter != 'C' && letter != 'X' && letter != 'E') {
      continue;  // an unknown test changes nothing
    }
    int32_t arg = ExtractValue(rest);
    // The faction id is given directly and no element is involved, so this test stands before the
    // check for a plot and works in encounter searches too.
    if (letter == 'M') {
      if (GetFactionID(Part) != arg) return false;
      continue;
    }
    // The tests against other elements need the plot they belong to.
    if (Plot == nullptr) continue;
    VrennPtr e = FastSeekElement(arg);
    if (arg < 1 || arg > NumVrennStats) return false;  // names no element
    bool ok = true;
    switch (letter) {
      // An element that is still unbound fails both !N and !F; being somewhere else than nothing
      // does not count as another scene.
      case 'N': ok = e != nullptr && FindVrennScene(Part, GB) == FindVrennScene(e, GB); break;
      case 'F': ok = e != nullptr && FindVrennScene(Part, GB) != FindVrennScene(e, GB); break;
      case 'C': ok = GetFactionID(Part) == GetFactionID(e); break;
      case 'X': ok = !PWAreAllies(Adv, Part, arg); break;
      case 'E': ok = PWAreEnemies(Adv, Part, arg); break;
      default: break;
    }
    if (!ok) return false;
  }
  return true;
}

// The tests are all questions without side effects; the cheap ones go
// before the descriptor text, which asks every plot whether it holds the
// character.
bool NPCMatchesDesc(VrennPtr Adv, VrennPtr Plot, VrennPtr NPC, const std::string& IDesc,
                    const std::string& RDesc, GameBoardPtr GB) {
  if (!VrennIsLive(NPC)) return false;
  if (EqualsNoCase(SAttValue(NPC->SA, "JOB"), "ANIMAL")) return false;
  if (!PartMatchesRelativeCriteria(Adv, Plot, NPC, GB, RDesc)) return false;
  return PartMatchesCriteria(XNPCDesc(Adv, NPC), IDesc);
}

// ---------------------------------------------------------------------------
// Searches.

int32_t NumFreeNPC(VrennPtr Adv, VrennPtr Plot, const std::string& Desc, GameBoardPtr GB) {
  if (LiveRoot(Adv) == nullptr) return 0;
  Criteria c = Split(Desc);
  NPCWalk walk{Adv, Plot, GB, c, 0, {}};
  walk.Run();
  return static_cast<int32_t>(walk.found.size());
}

VrennPtr FindFreeNPC(VrennPtr Adventure, VrennPtr Plot, const std::string& Desc, int32_t Num, GameBoardPtr GB) {
  if (LiveRoot(Adventure) == nullptr || Num <= 0) return nullptr;
  Criteria c = Split(Desc);
  NPCWalk walk{Adventure, Plot, GB, c, Num, {}};
  walk.Run();
  // When fewer than Num candidates exist, the list is shorter and its last entry must not be taken
  // for the Num-th.
  return static_cast<int32_t>(walk.found.size()) == Num ? walk.found.back() : nullptr;
}

// One walk serves both the count and the pick: the candidates are the same
// set in the same order, and the one draw is the same Random(k).
VrennPtr CharacterSearch(VrennPtr Adv, VrennPtr Plot, const std::string& Desc, GameBoardPtr GB) {
  if (LiveRoot(Adv) == nullptr) return nullptr;
  Criteria c = Split(Desc);
  NPCWalk walk{Adv, Plot, GB, c, 0, {}};
  walk.Run();
  int32_t k = static_cast<int32_t>(walk.found.size());
  if (k <= 0) return nullptr;
  int32_t pick = Random(k);
  return walk.found[static_cast<std::size_t>(pick)];
}

int32_t NumFreeScene(VrennPtr Adventure, VrennPtr Plot, GameBoardPtr GB, const std::string& Desc) {
  int32_t n = 0;
  NthOfPool(VG_SCENE, Adventure, Plot, GB, Desc, 0, n);
  return n;
}

VrennPtr FindFreeScene(VrennPtr Adventure, VrennPtr Plot, GameBoardPtr GB, const std::string& Desc, int32_t Num) {
  int32_t n = 0;
  return Num > 0 ? NthOfPool(VG_SCENE, Adventure, Plot, GB, Desc, Num, n) : nullptr;
}

// Counts first, then walks the same list again to the drawn position. Random(k) gives 0 to k-1
// while FindFreeScene counts from 1: with k = 3, a draw of 2 fetches the third match.
VrennPtr SearchForScene(VrennPtr Adventure, VrennPtr Plot, GameBoardPtr GB, const std::string& Desc) {
  int32_t k = NumFreeScene(Adventure, Plot, GB, Desc);
  if (k <= 0) return nullptr;
  int32_t pick = Random(k);
  return FindFreeScene(Adventure, Plot, GB, Desc, pick + 1);
}

std::string FactionDesc(VrennPtr Fac) {
  if (!VrennIsLive(Fac)) return "";
  return SAttValue(Fac->SA, "TYPE");
}

int32_t NumFreeFaction(VrennPtr Adventure, VrennPtr Plot, GameBoardPtr GB, const std::string& Desc) {
  int32_t n = 0;
  NthOfPool(VG_FACTION, Adventure, Plot, GB, Desc, 0, n);
  return n;
}

VrennPtr FindFreeFaction(VrennPtr Adventure, VrennPtr Plot, GameBoardPtr GB, const std::string& Desc,
                         int32_t Num) {
  int32_t n = 0;
  return Num > 0 ? NthOfPool(VG_FACTION, Adventure, Plot, GB, Desc, Num, n) : nullptr;
}

// ---------------------------------------------------------------------------
// Prefabs.

VrennPtr DeploySceneElement(GameBoardPtr GB, VrennPtr Adventure, VrennPtr Plot, int32_t N) {
  if (!VrennIsLive(Plot) || N < 1 || N > NumVrennStats) return nullptr;
  VrennPtr e = nullptr;
  // An empty ELEMENT attribute marks a prefab as unused. The chosen one is labelled below, so
  // successive calls take the plot's prefabs in inventory order.
  for (VrennPtr p = Plot->InvCom; p != nullptr && e == nullptr; p = p->Next) {
    if (VrennIsLive(p) && SAttValue(p->SA, "ELEMENT").empty()) e = p;
  }
  if (e == nullptr) return nullptr;

  const bool is_character = e->G == VG_CHARACTER;
  int32_t id = 0;
  if (is_character) {
    id = NewCID(GB, FindRoot(Adventure));
    SetNAtt(e->NA, NAG_PERSONAL, NAS_CID, id);
  } else {
    id = NewNID(GB, FindRoot(Adventure));
    SetNAtt(e->NA, NAG_NARRATIVE, NAS_NID, id);
  }
  const std::string kind = is_character ? "C Prefab" : "I Prefab";
  // Overwrites the description that asked for a prefab with one that tells which sort of id
  // Stat[N] holds, a CID or an NID: a character deployed as element 3 leaves "ELEMENT3 <C Prefab>"
  // on the plot.
  SetSAtt(Plot->SA, ElementKey(N) + " <" + kind + ">");
  SetSAtt(e->SA, "ELEMENT <" + kind + ">");
  if (!StoreId(Plot, N, id)) return nullptr;

  std::string place = SAttValue(e->SA, "PLACE");
  if (place.empty()) return e;
  std::string rest = place;
  // PLACE starts with the number of the receiving element and may go on with team words: "2 enemy"
  // for element 3 gives n = 2 and leaves "enemy" for TEAMDATA below.
  int32_t n = ExtractValue(rest);
  if (n <= 0 || n >= N) {
    // Only an element bound before this one can take it in. It stays in the
    // plot, which still owns it, rather than hang in no tree at all.
    ErrorMessage_Fork("WARNING: DeploySceneElement(): PLACE <" + place + "> of element " + BStr(N) + " of \"" +
                      VrennName(Plot) + "\" names no earlier element; it stays in the plot.");
    return e;
  }
  VrennPtr t = SeekPlotElement(Adventure, Plot, n, nullptr);
  // From here on e is in no list, so each way out must either insert it somewhere or dispose of
  // it.
  DelinkVrenn(Plot->InvCom, e);
  if (t == nullptr) {
    DisposeVrenn(e);
    return nullptr;
  }
  if (t->G != VG_SCENE && IsLegalSlot(t, e)) {
    InsertInvCom(t, e);
    return e;
  }
  // Starting the climb at t covers two cases: a scene ends it at once, and an element that cannot
  // hold e passes it on to the scene around it.
  VrennPtr scene = t;
  while (scene != nullptr && scene->G != VG_SCENE) scene = scene->Parent;
  if (!VrennIsLive(scene)) {
    DisposeVrenn(e);
    return nullptr;
  }
  InsertInvCom(scene, e);
  if (is_character) {
    DeleteWhiteSpace(rest);
    SetSAtt(e->SA, CutAttributeLine("TEAMDATA <" + rest + ">"));
    ChooseTeam(e, scene);
  }
  return e;
}

// ---------------------------------------------------------------------------
// One element.

bool FindElement(VrennPtr Adventure, VrennPtr Plot, int32_t N, GameBoardPtr GB, bool Debug) {
  if (!VrennIsLive(Adventure) || !VrennIsLive(Plot)) return false;
  if (N < 1 || N > NumVrennStats) {
    ErrorMessage_Fork("ERROR: FindElement(): element " + BStr(N) + " is outside 1..8.");
    return false;
  }
  const bool debug = IsDebugPlot(Plot, Debug);
  std::string d = UpCase(SAttValue(Plot->SA, ElementKey(N)));
  DeleteWhiteSpace(d);
  // An element without a description succeeds and leaves Stat and the table untouched.
  if (d.empty()) return true;
  std::string first = ExtractWord(d);
  std::string criteria = d;
  // Just the first letter decides: "ELEMENT2 <Character pilot !N 1>" is of kind C, with "PILOT !N
  // 1" left as criteria, the text having been upcased above.
  const char kind = first.empty() ? '\0' : first[0];
  bool found = false;
  VrennPtr x = nullptr;
  switch (kind) {
    case 'C': {
      // A plot never takes a character that another plot already holds; a
      // story may.
      if (Plot->G == VG_PLOT) criteria = "NOPLOT " + criteria;
      x = CharacterSearch(Adventure, Plot, criteria, GB);
      // The table entry is set only after the id was stored, so later elements are not compared
      // with a character the plot could not record.
      if (x != nullptr && StoreId(Plot, N, NAttValue(x->NA, NAG_PERSONAL, NAS_CID))) {
        Fast_Seek_Element[N] = x;
        found = true;
      }
      break;
    }
    case 'S':
      x = SearchForScene(Adventure, Plot, GB, criteria);
      if (x != nullptr) {
        Plot->Stat[N] = x->S;
        Fast_Seek_Element[N] = x;
        found = true;
      }
      break;
    case 'F': {
      int32_t k = NumFreeFaction(Adventure, Plot, GB, criteria);
      if (k > 0) {
        int32_t pick = Random(k);
        x = FindFreeFaction(Adventure, Plot, GB, criteria, pick + 1);
        Fast_Seek_Element[N] = x;
        if (x != nullptr) {
          Plot->Stat[N] = x->S;
          found = true;
        }
      }
      break;
    }
    case 'P':
      // DeploySceneElement writes the id into Stat itself, so only the table entry is left to set;
      // a failure puts nil there.
      x = DeploySceneElement(GB, Adventure, Plot, N);
      Fast_Seek_Element[N] = x;
      found = x != nullptr;
      break;
    default:
      if (debug) ZS_Say("PLOT ERROR: Unknown Element Kind \"" + first + "\"");
      break;
  }
  if (debug) {
    if (!found) {
      ZS_Say("PLOT ERROR: " + BStr(N) + " Element Not Found!");
    } else {
      ZS_Say("PLOT ELEMENT " + BStr(N) + ": " + BStr(Plot->Stat[N]) + " " + VrennName(x));
    }
  }
  return found;
}
