/*
 * Answers questions about who belongs to what in the adventure tree and on the board. A plot binds
 * its elements by pairs: Stat[n] holds an id, and the ELEMENTn attribute says by its first letter
 * what kind of thing that id names. The searches for plots, stories and personas rest on
 * PlotElementID, which reads those pairs. SeekPlotElement goes the other way, from an element to
 * its vrenn. The arch-enemy and arch-ally tests combine an NPC's own relationship with the
 * standing of its faction, and XNPCDesc turns the results into words.
 */
#include "script/story/factions.h"

#include "core/base/texutil.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/vrennutil.h"

namespace {

std::string ElementDesc(VrennPtr Plot, int32_t N) {
  return UpCase(SAttValue(Plot->SA, "ELEMENT" + std::to_string(N)));
}

char ElementKind(VrennPtr Plot, int32_t N) {
  std::string d = ElementDesc(Plot, N);
  return d.empty() ? '\0' : d[0];
}

int32_t Relationship(VrennPtr p) { return NAttValue(p->NA, NAG_RELATIONSHIP, 0); }

// Id 0 is refused because a vrenn without a narrative id reads as 0 and would match.
VrennPtr SeekNID(VrennPtr list, int32_t NID) {
  return NID == 0 ? nullptr : SeekVrennByIDTag(list, NAG_NARRATIVE, NAS_NID, NID);
}

}  // namespace

int32_t GetFactionID(VrennPtr Part) {
  if (!VrennIsLive(Part)) return 0;
  if (Part->G == VG_FACTION) return Part->S;
  return NAttValue(Part->NA, NAG_PERSONAL, NAS_FACTIONID);
}

bool FactionIsInactive(VrennPtr Fac) {
  return VrennIsLive(Fac) && kinds::ContainsNoCase(SAttValue(Fac->SA, "TYPE"), "INACTIVE");
}

VrennPtr SeekVrennByCID(VrennPtr LList, int32_t CID) {
  if (CID == 0) return nullptr;
  return SeekVrennByIDTag(LList, NAG_PERSONAL, NAS_CID, CID);
}

int16_t PlotElementID(VrennPtr Plot, char Code, int32_t ID) {
  if (!VrennIsLive(Plot)) return 0;
  int16_t found = 0;
  const unsigned char code = UpCase(static_cast<unsigned char>(Code));
  for (int i = 1; i <= NumVrennStats; ++i) {
    // Both halves of the pair must agree, since one number can be a scene id in one element and a
    // character id in another. With Stat[2] = 5 as S and Stat[4] = 5 as C, Code 'C' gives 4.
    if (Plot->Stat[i] != ID) continue;
    std::string d = ElementDesc(Plot, i);
    DeleteWhiteSpace(d);
    if (!d.empty() && static_cast<unsigned char>(d[0]) == code) found = static_cast<int16_t>(i);
  }
  return found;
}

VrennPtr FindMetaPersona(VrennPtr Source, int32_t N) {
  if (!VrennIsLive(Source)) return nullptr;
  VrennPtr found = nullptr;
  for (VrennPtr p = Source->SubCom; p != nullptr; p = p->Next) {
    if (VrennIsLive(p) && p->G == VG_PERSONA && p->S == N) found = p;
  }
  return found;
}

// Goes through the sibling list in order and returns the first match, looking inside stories and
// factions as it meets them. A story of the wanted kind is tested itself before its inventory is
// searched. Other vrenns are not entered, so a plot nested in a plot is not found.
VrennPtr SeekPlotAlongPath(VrennPtr Part, char Code, int32_t ID, int16_t SeekType, bool NeedsPersona) {
  for (VrennPtr p = Part; p != nullptr; p = p->Next) {
    if (!VrennIsLive(p)) continue;
    if (p->G == SeekType) {
      int16_t e = PlotElementID(p, Code, ID);
      if (e != 0) {
        if (!NeedsPersona || FindMetaPersona(p, e) != nullptr) return p;
        continue;  // it has the element but not its persona: not taken, not searched
      }
    }
    if (p->G == VG_STORY || p->G == VG_FACTION) {
      VrennPtr hit = SeekPlotAlongPath(p->InvCom, Code, ID, SeekType, NeedsPersona);
      if (hit != nullptr) return hit;
    }
  }
  return nullptr;
}

VrennPtr FindPersonaPlot(VrennPtr Adventure, int32_t CID) {
  // Any vrenn of the tree will do as Adventure, since the search starts from its root. A tree
  // whose root is not an adventure gives nil.
  VrennPtr root = FindRoot(Adventure);
  if (root == nullptr || root->G != VG_ADVENTURE) return nullptr;
  return SeekPlotAlongPath(root->InvCom, 'C', CID, VG_PLOT, false);
}

VrennPtr FindPersonaStory(VrennPtr Adventure, int32_t CID) {
  VrennPtr root = FindRoot(Adventure);
  if (root == nullptr || root->G != VG_ADVENTURE) return nullptr;
  // Unlike a plot, a story counts only if it has a persona for the character's element.
  return SeekPlotAlongPath(root->InvCom, 'C', CID, VG_STORY, true);
}

VrennPtr SeekPlotElement(VrennPtr Adventure, VrennPtr Plot, int32_t N, GameBoardPtr GB) {
  if (!VrennIsLive(Plot)) return nullptr;
  if (N < 1 || N > NumVrennStats) return nullptr;
  std::string d = ElementDesc(Plot, N);
  if (d.empty()) return nullptr;
  VrennPtr root = FindRoot(Adventure);
  const int32_t id = Plot->Stat[N];
  switch (d[0]) {
    case 'C': {
      VrennPtr it = SeekVrennByCID(root, id);
      // The board keeps its vrenns in a list of its own, so someone standing on it may not be
      // found under the root.
      if (it == nullptr && GB != nullptr) it = SeekVrennByCID(GB->Meks, id);
      return it;
    }
    case 'S':
      if (GB != nullptr) return FindActualScene(GB, id);
      return root ? SeekVrenn(root, VG_SCENE, id) : nullptr;
    case 'F':
      return root ? SeekVrenn(root, VG_FACTION, id) : nullptr;
    case 'I': {
      VrennPtr it = SeekNID(root, id);
      if (it == nullptr && GB != nullptr) it = SeekNID(GB->Meks, id);
      return it;
    }
    default:
      return nullptr;
  }
}

bool PlotUsedHere(VrennPtr Plot, GameBoardPtr GB) {
  if (!VrennIsLive(Plot) || GB == nullptr) return false;
  for (int i = 1; i <= NumVrennStats; ++i) {
    const int32_t id = Plot->Stat[i];
    // Only characters, scenes and items can be present on a board; a bound faction never makes the
    // plot count as used here.
    switch (ElementKind(Plot, i)) {
      case 'C':
        if (SeekVrennByCID(GB->Meks, id) != nullptr) return true;
        break;
      case 'S':
        if (VrennIsLive(GB->Scene) && GB->Scene->S == id) return true;
        break;
      case 'I':
        if (SeekNID(GB->Meks, id) != nullptr) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

VrennPtr SeekPersona(GameBoardPtr GB, int32_t CID) {
  if (GB == nullptr || GB->Scene == nullptr) return nullptr;
  VrennPtr adv = FindRoot(GB->Scene);
  // The first plot that holds the character settles the matter: if that plot has no persona for
  // the element, the result is nil and neither stories nor the scene are tried.
  if (VrennPtr plot = FindPersonaPlot(adv, CID)) return FindMetaPersona(plot, PlotElementID(plot, 'C', CID));
  if (VrennPtr story = FindPersonaStory(adv, CID)) return FindMetaPersona(story, PlotElementID(story, 'C', CID));
  if (CID != kinds::Sat16(CID)) return nullptr;  // no persona's S can hold it
  if (VrennPtr p = SeekVrenn(GB->Scene, VG_PERSONA, CID)) return p;
  // Personas inside plots and stories carry their element number, 1 to 8, in S. A search of the
  // whole adventure for such a small id could return one of those, so it is made only above 8.
  if (CID > 8 && adv != nullptr) return SeekVrenn(adv, VG_PERSONA, CID);
  return nullptr;
}

int32_t FactionScore(VrennPtr Scene, int32_t F0, int32_t F1) {
  // This test comes before the one for equal factions, so two characters without a faction do not
  // get the bonus for sharing one.
  if (F0 == 0 || F1 == 0) return 0;
  if (F0 == F1) return SAME_FACTION_BONUS;
  if (F1 != kinds::Sat16(F1)) return 0;  // no score slot names it
  VrennPtr fac = SeekFaction(Scene, F0);
  // The score is F0's opinion of F1, kept on F0 in the slot numbered F1. The opposite direction is
  // a separate entry.
  return fac ? NAttValue(fac->NA, NAG_FACTIONSCORE, static_cast<int16_t>(F1)) : 0;
}

namespace {
// The shared test of IsArchEnemy (sign -1) and IsArchAlly (sign +1).
bool IsArch(VrennPtr Adv, VrennPtr NPC, int32_t sign) {
  // Three grounds are tried in turn: the NPC's own relationship, its faction's score towards the
  // faction id kept on the adventure root, and the relationship stored on the faction itself.
  // Without an adventure only the first can apply.
  if (!VrennIsLive(NPC)) return false;
  if (Relationship(NPC) == sign) return true;
  if (Adv == nullptr) return false;
  int32_t f = GetFactionID(NPC);
  VrennPtr root = FindRoot(Adv);
  int32_t p = root ? NAttValue(root->NA, NAG_PERSONAL, NAS_FACTIONID) : 0;
  int32_t score = FactionScore(Adv, f, p);
  if (sign < 0 ? score < 0 : score > 0) return true;
  VrennPtr fac = SeekFaction(Adv, f);
  if (fac == nullptr) return false;
  // The ally test takes any positive value on a faction, but on the NPC itself only NAV_ARCHALLY.
  // A faction with value 3 makes its members allies, while an NPC's own 3 (lover) does not.
  return sign < 0 ? Relationship(fac) == NAV_ARCHENEMY : Relationship(fac) > 0;
}
}  // namespace

bool IsArchEnemy(VrennPtr Adv, VrennPtr NPC) { return IsArch(Adv, NPC, NAV_ARCHENEMY); }
bool IsArchAlly(VrennPtr Adv, VrennPtr NPC) { return IsArch(Adv, NPC, NAV_ARCHALLY); }

std::string XNPCDesc(VrennPtr Adv, VrennPtr NPC) {
  if (!VrennIsLive(NPC)) return "";
  std::string d = NPCTraitDesc(NPC);
  // ARCHENEMY and ARCHALLY can both appear: an NPC whose own relationship is 1 but whose faction
  // scores -5 passes both tests. Each word brings its own leading blank to keep it apart from the
  // text before.
  if (IsArchEnemy(Adv, NPC)) d += " ARCHENEMY";
  int32_t rel = Relationship(NPC);
  if (rel == NAV_LOVER) d += " LOVER";
  if (rel == NAV_FAMILY) d += " FAMILY";
  if (IsArchAlly(Adv, NPC)) d += " ARCHALLY";
  int32_t cid = NAttValue(NPC->NA, NAG_PERSONAL, NAS_CID);
  // Only plots decide this word; a character held by a story alone still reads NOPLOT.
  d += FindPersonaPlot(Adv, cid) != nullptr ? " YESPLOT" : " NOPLOT";
  return d;
}
