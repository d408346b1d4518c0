// Lookups along the adventure (factions, plot elements, personas, arch
// enemies and allies) and the identifiers, lancemates and keyword search.
#include <gtest/gtest.h>

#include "core/base/rnd.h"
#include "rules/social.h"
#include "script/story/factions.h"
#include "script/story/identifiers.h"
#include "script/engine/zsmessage.h"
#include "script/story/plotelements.h"
#include "tests/script/scriptkit.h"

namespace {

using scriptkit::ScriptTest;
using vrennkit::Part;

// Checks the searches that start from the adventure and walk its scenes, stories and plots:
// factions, personas, plot elements, arch enemies and allies, new ids, lancemates and keywords. A
// plot names an element's kind in ELEMENTn and keeps its id in Stat[n], and the lookups join the
// two to find the real character, scene or item. The helpers build such plots and characters with
// ids inside the fixture's adventure. Order matters in several tests, because the first match wins
// or because a counter keeps its value between calls.
class Adventure : public ScriptTest {
protected:
  // The stats fill Stat[1], Stat[2] and so on in list order, whatever the element numbers are.
  // Element 2 with id 12 therefore needs {0, 12}.
  VrennPtr Plot(VrennPtr holder, std::initializer_list<std::pair<int, const char*>> elements,
                std::initializer_list<int16_t> stats) {
    VrennPtr p = Part(nullptr, VG_PLOT, 0, 0, 0);
    for (auto [n, d] : elements) SetSAtt(p->SA, "ELEMENT" + std::to_string(n) + " <" + d + ">");
    int i = 1;
    for (int16_t s : stats) p->Stat[i++] = s;
    InsertInvCom(holder, p);
    return p;
  }
  VrennPtr Character(VrennPtr parent, int32_t cid) {
    VrennPtr c = Part(parent, VG_CHARACTER, 0, 0, 0);
    SetNAtt(c->NA, NAG_PERSONAL, NAS_CID, cid);
    return c;
  }
};

TEST_F(Adventure, Factions) {
  VrennPtr story = Part(nullptr, VG_STORY, 0, 0, 0);
  InsertInvCom(adv, story);
  VrennPtr deep = Part(nullptr, VG_FACTION, 6, 0, 0);
  InsertInvCom(story, deep);
  EXPECT_EQ(SeekFaction(scene, 6), deep);  // found though not in the root's inventory
  EXPECT_EQ(GetFactionID(deep), 6);
  VrennPtr c = Character(scene, 1);
  SetNAtt(c->NA, NAG_PERSONAL, NAS_FACTIONID, 6);
  EXPECT_EQ(GetFactionID(c), 6);
  EXPECT_FALSE(FactionIsInactive(deep));
  SetSAtt(deep->SA, "TYPE <Military inactive>");
  EXPECT_TRUE(FactionIsInactive(deep));
  // Scores belong to the faction that holds the opinion: this is what 6 thinks of 2. A faction
  // rates itself at the bonus, while id 0 or an id no faction has gives 0.
  SetNAtt(deep->NA, NAG_FACTIONSCORE, 2, -30);
  EXPECT_EQ(FactionScore(scene, 6, 2), -30);
  EXPECT_EQ(FactionScore(scene, 6, 6), SAME_FACTION_BONUS);
  EXPECT_EQ(FactionScore(scene, 0, 6), 0);
  EXPECT_EQ(FactionScore(scene, 9, 2), 0);
}

TEST_F(Adventure, PersonaPlotsInAdventureOrder) {
  VrennPtr first = Plot(adv, {{1, "Character"}}, {12});
  Plot(adv, {{2, "character"}}, {0, 12});
  EXPECT_EQ(FindPersonaPlot(scene, 12), first);
  // The kind is matched by its first letter, ignoring case, so 'c' finds "Character". The result
  // is the element number, with 0 for no match.
  EXPECT_EQ(PlotElementID(first, 'c', 12), 1);
  EXPECT_EQ(PlotElementID(first, 'S', 12), 0);
  EXPECT_EQ(FindPersonaPlot(scene, 13), nullptr);
  // Stories are searched through as they come, before later plots.
  DisposeVrenn(adv->InvCom);
  // The story goes in before the later plot, so its inner plot is reached first although both hold
  // character 12.
  VrennPtr story = Part(nullptr, VG_STORY, 0, 0, 0);
  InsertInvCom(adv, story);
  VrennPtr inner = Plot(story, {{3, "Character"}}, {0, 0, 12});
  Plot(adv, {{1, "Character"}}, {12});
  EXPECT_EQ(FindPersonaPlot(scene, 12), inner);
  // A story needs the persona of its element.
  SetSAtt(story->SA, "ELEMENT4 <Character>");
  story->Stat[4] = 12;
  EXPECT_EQ(FindPersonaStory(scene, 12), nullptr);
  // The persona's S is the element number, 4, not the character id 12; Stat[4] links the two.
  VrennPtr persona = Part(story, VG_PERSONA, 4, 0, 0);
  EXPECT_EQ(FindPersonaStory(scene, 12), story);
  EXPECT_EQ(FindMetaPersona(story, 4), persona);
}

TEST_F(Adventure, SeekPersona) {
  VrennPtr plot = Plot(adv, {{2, "Character"}}, {0, 30});
  // A persona inside a plot is found in two steps: character 30 is element 2 of the plot, and the
  // persona with S 2 speaks for that element.
  VrennPtr meta = Part(plot, VG_PERSONA, 2, 0, 0);
  EXPECT_EQ(SeekPersona(gb, 30), meta);
  VrennPtr local = Part(scene, VG_PERSONA, 31, 0, 0);
  EXPECT_EQ(SeekPersona(gb, 31), local);
  // A persona S of 1..8 elsewhere is an element number, not a character id.
  VrennPtr other = Part(nullptr, VG_PLOT, 0, 0, 0);
  InsertInvCom(adv, other);
  Part(other, VG_PERSONA, 5, 0, 0);
  EXPECT_EQ(SeekPersona(gb, 5), nullptr);
  // 23 lies above the element numbers, so here S is read as a character id.
  VrennPtr far = Part(other, VG_PERSONA, 23, 0, 0);
  EXPECT_EQ(SeekPersona(gb, 23), far);
  // 65559 is 65536 + 23, so an id cut down to 16 bits would wrongly match the persona above.
  EXPECT_EQ(SeekPersona(gb, 65559), nullptr);  // no S holds it
}

TEST_F(Adventure, PlotElements) {
  VrennPtr npc = Character(scene, 40);
  SetSAtt(npc->SA, "NAME <Ama>");
  VrennPtr item = Part(scene, VG_SWAG, 0, 0, 0);
  SetNAtt(item->NA, NAG_NARRATIVE, NAS_NID, 8);
  // Elements 4 and 5 have a kind but id 0, element 6 has a kind that is not known, 7 is not
  // defined and 9 is out of range. The lookups of 5, 6, 7 and 9 must give null.
  VrennPtr plot = Plot(adv, {{1, "Character"}, {2, "Scene"}, {3, "Item"}, {4, "Faction"}, {5, "Character"}, {6, "Xylophone"}},
                       {40, 1, 8, 0, 0, 0});
  EXPECT_EQ(SeekPlotElement(adv, plot, 1, gb), npc);
  EXPECT_EQ(SeekPlotElement(adv, plot, 2, gb), scene);
  EXPECT_EQ(SeekPlotElement(adv, plot, 2, nullptr), scene);
  EXPECT_EQ(SeekPlotElement(adv, plot, 3, gb), item);
  EXPECT_EQ(SeekPlotElement(adv, plot, 5, gb), nullptr);  // unbound: id 0 names no one
  EXPECT_EQ(SeekPlotElement(adv, plot, 6, gb), nullptr);
  EXPECT_EQ(SeekPlotElement(adv, plot, 7, gb), nullptr);
  EXPECT_EQ(SeekPlotElement(adv, plot, 9, gb), nullptr);
  EXPECT_EQ(ElementName(adv, plot, 1, gb), "Ama");
  // The name tells the failures apart: no such element, an element that leads to nobody, and no
  // plot at all.
  EXPECT_EQ(ElementName(adv, plot, 7, gb), "***NOT DEFINED***");
  EXPECT_EQ(ElementName(adv, plot, 5, gb), "***ERROR***");
  EXPECT_EQ(ElementName(adv, nullptr, 1, gb), "***VG_DisposeVrenn***");
  EXPECT_EQ(ElementLocation(adv, plot, 1, gb), 1);
  // A character that now stands on the board is found there.
  DelinkVrenn(scene->SubCom, npc);
  // The character was taken out of the scene's list first, since one node can't be linked into two
  // lists.
  AppendVrenn(gb->Meks, npc);
  EXPECT_EQ(SeekPlotElement(adv, plot, 1, gb), npc);
  EXPECT_TRUE(PlotUsedHere(plot, gb));
  VrennPtr elsewhere = Plot(adv, {{1, "Scene"}, {2, "Character"}}, {2, 99});
  EXPECT_FALSE(PlotUsedHere(elsewhere, gb));
  EXPECT_FALSE(PlotUsedHere(plot, nullptr));
  // \ELEMENT of a script inside the plot names it.
  VrennPtr persona = Part(plot, VG_PERSONA, 1, 0, 0);
  // The persona's place inside the plot tells the script which plot's element 1 is meant. The
  // blank before the full stop is closed up in the result.
  SetSAtt(persona->SA, "msg1 <Find \\ELEMENT 1 .>");
  EXPECT_EQ(ScriptMessage("msg1", gb, persona), "Find Ama.");
}

TEST_F(Adventure, ArchEnemiesAndAllies) {
  VrennPtr pcfac = Part(nullptr, VG_FACTION, 1, 0, 0);
  InsertInvCom(adv, pcfac);
  VrennPtr foe = Part(nullptr, VG_FACTION, 2, 0, 0);
  InsertInvCom(adv, foe);
  // The PC's faction is kept on the adventure itself. Faction 2 scores faction 1 at -5, and a
  // score below 0 is enough to make its members arch enemies.
  SetNAtt(adv->NA, NAG_PERSONAL, NAS_FACTIONID, 1);
  SetNAtt(foe->NA, NAG_FACTIONSCORE, 1, -5);
  VrennPtr grunt = Character(scene, 3);
  SetNAtt(grunt->NA, NAG_PERSONAL, NAS_FACTIONID, 2);
  EXPECT_TRUE(IsArchEnemy(adv, grunt));
  EXPECT_FALSE(IsArchAlly(adv, grunt));
  EXPECT_FALSE(IsArchEnemy(nullptr, grunt));  // without the adventure only the relationship counts
  VrennPtr friendly = Character(scene, 4);
  SetNAtt(friendly->NA, NAG_PERSONAL, NAS_FACTIONID, 1);
  EXPECT_TRUE(IsArchAlly(adv, friendly));  // the PC's own faction
  // No faction on either side: only the NPC's own relationship decides.
  SetNAtt(adv->NA, NAG_PERSONAL, NAS_FACTIONID, 0);
  VrennPtr loner = Character(scene, 5);
  EXPECT_FALSE(IsArchEnemy(adv, loner));
  // Index 0 stands for the PC, so this tie works with no faction on either side.
  SetNAtt(loner->NA, NAG_RELATIONSHIP, 0, NAV_ARCHENEMY);
  EXPECT_TRUE(IsArchEnemy(adv, loner));
  std::string d = XNPCDesc(adv, loner);
  EXPECT_NE(d.find(" ARCHENEMY"), std::string::npos) << d;
  EXPECT_EQ(d.substr(d.size() - 7), " NOPLOT") << d;
  SetNAtt(loner->NA, NAG_RELATIONSHIP, 0, NAV_LOVER);
  // The new plot holds character 5, the loner, which turns the last word of the description from
  // NOPLOT to YESPLOT.
  Plot(adv, {{1, "Character"}}, {5});
  d = XNPCDesc(adv, loner);
  EXPECT_NE(d.find(" LOVER"), std::string::npos) << d;
  EXPECT_EQ(d.substr(d.size() - 8), " YESPLOT") << d;
}

TEST_F(Adventure, NewIdentifiers) {
  EXPECT_EQ(NewNID(gb, adv), 2);  // an empty adventure starts at 2
  EXPECT_EQ(NewNID(gb, adv), 3);
  EXPECT_EQ(NAttValue(adv->NA, NAG_NARRATIVE, NAS_MAXNID), 3);
  // Counter 0: rebuilt from the adventure and the board.
  SetNAtt(adv->NA, NAG_NARRATIVE, NAS_MAXNID, 0);
  // With the counter at 0 the highest id in use is looked up: 17 in the scene, 20 on the board, so
  // the next is 21. Leaving out the board would hand out 18.
  VrennPtr item = Part(scene, VG_SWAG, 0, 0, 0);
  SetNAtt(item->NA, NAG_NARRATIVE, NAS_NID, 17);
  VrennPtr carried = OnBoard("Carrier", 1);
  SetNAtt(carried->NA, NAG_NARRATIVE, NAS_NID, 20);
  EXPECT_EQ(NewNID(gb, adv), 21);
  // The character ids: the highest 17, a persona 23: 24, stored.
  Character(scene, 17);
  Part(scene, VG_PERSONA, 23, 0, 0);
  // Persona numbers count as well as characters' own ids, or 18 would be given out while personas
  // up to 23 exist. The second call goes on from the stored 24.
  EXPECT_EQ(NewCID(gb, adv), 24);
  EXPECT_EQ(NAttValue(adv->NA, NAG_NARRATIVE, NAS_MAXCID), 24);
  EXPECT_EQ(NewCID(gb, adv), 25);
  EXPECT_EQ(NewNID(gb, nullptr), 0);
  SetNAtt(adv->NA, NAG_NARRATIVE, NAS_MAXNID, 2147483647);
  EXPECT_EQ(NewNID(gb, adv), 2147483647);  // held at the top, never negative
}

TEST_F(Adventure, LancematesPresent) {
  VrennPtr pilot1 = OnBoard("Mate", NAV_LANCEMATETEAM);
  SetNAtt(pilot1->NA, NAG_PERSONAL, NAS_CID, 8);
  // A lancemate with a character id counts 2.
  EXPECT_EQ(LancematesPresent(gb), 2);
  VrennPtr dog = OnBoard("Dog", NAV_LANCEMATETEAM);
  EXPECT_EQ(LancematesPresent(gb), 3);  // a pet without an id counts 1
  OnBoard("Enemy", 2);
  VrennPtr gone = OnBoard("Gone", NAV_LANCEMATETEAM);
  SetNAtt(gone->NA, NAG_PERSONAL, NAS_CID, 9);
  // The kind is changed just for this count and put back afterwards; a lancemate marked for
  // disposal takes no place.
  gone->G = VG_DISPOSEVRENN;
  EXPECT_EQ(LancematesPresent(gb), 3);
  gone->G = VG_CHARACTER;
  (void)dog;
  EXPECT_EQ(LancematesPresent(nullptr), 0);
}

TEST_F(Adventure, FindNPCByKeyword) {
  VrennPtr smith = OnBoard("Smith", 2);
  SetSAtt(smith->SA, "JOB <Blacksmith>");
  VrennPtr clerk = OnBoard("Clerk", 2);
  SetSAtt(clerk->SA, "JOB <Clerk>");
  SetNAtt(clerk->NA, NAG_PERSONAL, NAS_CID, 50);
  VrennPtr persona = Part(scene, VG_PERSONA, 50, 0, 0);
  SetSAtt(persona->SA, "KEYWORDS <Mechanic Smith>");
  {
    // Both characters match "smith", so the pick is made from 2, and the scripted 1 takes the
    // second, the clerk.
    ScriptedRandom pick({1});
    EXPECT_EQ(FindNPCByKeyword(gb, "smith"), clerk);  // the persona's keywords count
    EXPECT_EQ(pick.Ranges(), (std::vector<int32_t>{2}));
  }
  EXPECT_EQ(FindNPCByKeyword(gb, "mechanic"), clerk);
  EXPECT_EQ(FindNPCByKeyword(gb, "pilot"), nullptr);
}

}  // namespace
