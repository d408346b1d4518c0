// Attribute, placement and creation commands on a small adventure: what
// they change, and that no script can lose a vrenn, delete the player or
// break an attribute line.
#include <gtest/gtest.h>

#include "core/base/vrenns_base.h"
#include "core/model/vrennutil.h"
#include "frontend/common/rpgmenu.h"
#include "tests/script/scriptkit.h"

namespace {

using scriptkit::ScriptTest;
using vrennkit::Part;

class Attributes : public ScriptTest {
protected:
  void SetUp() override {
    ScriptTest::SetUp();
    src = Holder(VG_PROP, {"NAME <Terminal>", "word <open sesame>", "first <PRINT 1>"});
  }
  void TearDown() override {
    DisposeVrenn(src);
    ScriptTest::TearDown();
  }
  // Runs the script with g grabbed first.
  void RunOn(VrennPtr g, const std::string& script, VrennPtr source = nullptr) {
    Grabbed_Vrenn = g;
    Run(script, source == nullptr ? src : source);
  }
  VrennPtr src = nullptr;
};

TEST_F(Attributes, StatsAndNumericAttributes) {
  VrennPtr c = OnBoard("Aster", NAV_DEFPLAYERTEAM);
  struct Case {
    const char* script;
    int stat;
    int16_t expect;
  } cases[] = {
      {"GSETSTAT 9 5", 1, 10},        // no ninth stat: nothing changes
      {"GSETSTAT 0 5", 1, 10},
      {"GADDSTAT 1 -3", 1, 7},
      {"GSETSTAT 2 70000", 2, 32767},  // held, not wrapped
      {"GADDSTAT 3 -70000", 3, -32768},
  };
  for (const Case& cs : cases) {
    RunOn(c, cs.script);
    EXPECT_EQ(c->Stat[cs.stat], cs.expect) << cs.script;
  }
  for (int i = 4; i <= 8; ++i) EXPECT_EQ(c->Stat[i], 10);

  RunOn(c, "GSETNATT 5 3 40 GADDNATT 5 3 2 GADDNATT 5 4 -1");
  EXPECT_EQ(NAttValue(c->NA, 5, 3), 42);
  EXPECT_EQ(NAttValue(c->NA, 5, 4), -1);
  RunOn(c, "GSETNATT 5 3 0");
  EXPECT_EQ(FindNAtt(c->NA, 5, 3), nullptr);
  RunOn(c, "GSETNATT 70005 3 9 PRINT 1", src);  // no such group: refused, the script goes on
  EXPECT_EQ(NAttValue(c->NA, 5, 3), 0);
  // Without a grab the arguments are still cut.
  ClearSaid();
  SetSAtt(src->SA, "msg1 <still here>");
  RunOn(nullptr, "GSETSTAT 1 2 GADDNATT 1 2 3 PRINT 1");
  EXPECT_EQ(Said(), std::vector<std::string>{"still here"});
}

TEST_F(Attributes, StringAttributesStayWellFormed) {
  VrennPtr c = OnBoard("Aster", NAV_DEFPLAYERTEAM);
  RunOn(c, "GSETSATT PASSWORD word");
  EXPECT_EQ(SAttValue(c->SA, "PASSWORD"), "open sesame");
  RunOn(c, "GSETSATT PASSWORD nothing");  // an empty text removes it
  EXPECT_EQ(SAttValue(c->SA, "PASSWORD"), "");
  Grabbed_Vrenn = c;
  Run("GSETSATT MOTTO plain", nullptr);  // no source: the word itself
  EXPECT_EQ(SAttValue(c->SA, "MOTTO"), "plain");
  // Keys and values that would break the line are refused.
  int before = NumSAtts(c->SA);
  for (const char* bad : {"GSETSATT A<B plain", "GSETSATT NAME>X plain", "GSETSATT MOTTO a>b", "GSETSATT MOTTO a<b"}) {
    Grabbed_Vrenn = c;
    Run(bad, nullptr);
    EXPECT_EQ(NumSAtts(c->SA), before) << bad;
    EXPECT_EQ(SAttValue(c->SA, "MOTTO"), "plain") << bad;
    EXPECT_EQ(SAttValue(c->SA, "NAME"), "Aster") << bad;
  }
}

TEST_F(Attributes, ComposeAddsBehindAndIsCapped) {
  Run("COMPOSE FIRST 0 word", src);  // no FIRST0 yet
  EXPECT_EQ(SAttValue(src->SA, "FIRST0"), "open sesame");
  Run("COMPOSE FIR 0 word", src);
  SetSAtt(src->SA, "FIRST <PRINT 1>");
  Run("COMPOSE FIRS 0 word COMPOSE FIRST 0 first", src);
  // A second FIRST0 stands behind the first and is not reached.
  EXPECT_EQ(SAttValue(src->SA, "FIRST0"), "open sesame");
  EXPECT_EQ(NumHeadMatches("FIRST0", src->SA), 2);
  // A text that grows the line past 255 bytes is cut before its closing
  // bracket, on a character boundary.
  std::string longer(250, 'x');
  longer += "\xc3\xa9\xc3\xa9\xc3\xa9";  // three two-byte characters
  SetSAtt(src->SA, "long <" + longer + ">");
  Run("COMPOSE GROWN 12345 long", src);
  SAttPtr grown = FindSAtt(src->SA, "GROWN12345");
  ASSERT_NE(grown, nullptr);
  EXPECT_LE(grown->Info.size(), 255u);
  EXPECT_EQ(grown->Info.back(), '>');
  std::string v = SAttValue(src->SA, "GROWN12345");
  EXPECT_EQ(v.substr(0, 20), std::string(20, 'x'));
  EXPECT_NE(static_cast<unsigned char>(v.back()), 0xc3u) << "a character cut in half";
}

TEST_F(Attributes, DeleteRefusesAbstractKindsAndThePlayer) {
  VrennPtr pc = OnBoard("Aster", NAV_DEFPLAYERTEAM);
  RunOn(scene, "DELETEVG");
  EXPECT_EQ(scene->G, VG_SCENE);
  RunOn(pc, "DELETEVG");
  EXPECT_EQ(pc->G, VG_CHARACTER);
  EXPECT_FALSE(Said().empty());
  // The mecha the player sits in goes with the player: refused too.
  VrennPtr mek = Part(nullptr, VG_MECHA, 0, 0, 2);
  SetNAtt(mek->NA, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
  VrennPtr cpit = Part(mek, VG_COCKPIT, 0, 0, 2);
  DelinkVrenn(gb->Meks, pc);
  InsertSubCom(cpit, pc);
  AppendVrenn(gb->Meks, mek);
  RunOn(mek, "DELETEVG");
  EXPECT_EQ(mek->G, VG_MECHA);
  RunOn(pc, "DELETEVG");
  EXPECT_EQ(pc->G, VG_CHARACTER);
}

TEST_F(Attributes, DeletingTheConversationPartnerEndsTheTalk) {
  OnBoard("Aster", NAV_DEFPLAYERTEAM);
  VrennPtr npc = OnBoard("Mirel", 0);
  IntMenu = NewRPGMenuRecord(MenuItem, MenuSelect);
  AddRPGMenuItem(IntMenu, "Goodbye", -1);
  I_NPC = npc;
  SetSAtt(src->SA, "msg1 <after>");
  RunOn(npc, "DELETEVG PRINT 1");
  EXPECT_EQ(Said(), std::vector<std::string>{"after"});  // the current script runs on
  EXPECT_EQ(IntMenu->NumItem, 0);
  EXPECT_EQ(I_NPC.get(), nullptr);
  EXPECT_EQ(Grabbed_Vrenn.get(), nullptr);
  EXPECT_EQ(npc->G, VG_DISPOSEVRENN);
  RPGMenu* m = IntMenu;
  IntMenu = nullptr;
  DisposeRPGMenuRecord(m);
}

TEST_F(Attributes, MoveFindsItsDestinationFirst) {
  VrennPtr crate = OnBoard("Crate", 0, 4, 4);
  crate->G = VG_PROP;
  SetNAtt(crate->NA, NAG_DAMAGE, 1, 3);
  // MOVEVG 0: into the adventure's inventory, where it waits without a scene.
  RunOn(crate, "MOVEVG 0");
  EXPECT_EQ(crate->Parent, adv);
  EXPECT_TRUE(IsInvCom(crate));
  EXPECT_FALSE(IsFoundAlongTrack(gb->Meks, crate));
  EXPECT_EQ(NAttValue(crate->NA, NAG_LOCATION, NAS_X), 0);
  EXPECT_EQ(NAttValue(crate->NA, NAG_DAMAGE, 1), 0);
  EXPECT_EQ(SAttValue(crate->SA, "TEAMDATA"), "PASS");
  // To a scene that does not exist: it stays where it is.
  ClearSaid();
  RunOn(crate, "MOVEVG 99");
  EXPECT_EQ(crate->Parent, adv);
  EXPECT_TRUE(IsInvCom(crate));
  EXPECT_EQ(Said().size(), 1u);
  // To a scene that exists.
  RunOn(crate, "MOVEVG 1");
  EXPECT_EQ(crate->Parent, scene);
  EXPECT_EQ(NAttValue(crate->NA, NAG_PARALOCATION, NAS_ORIGINALHOME), 0);
  // Abstract kinds never move.
  VrennPtr plot = Holder(VG_PLOT, {}, adv);
  RunOn(plot, "MOVEVG 1");
  EXPECT_EQ(plot->Parent, adv);
}

TEST_F(Attributes, DeployInATemporarySceneRemembersTheHome) {
  VrennPtr guard = Part(nullptr, VG_CHARACTER, 0, 0, 0);
  SetSAtt(guard->SA, "NAME <Guard>");
  ExpandCharacter(guard);
  InsertInvCom(scene, guard);
  VrennPtr temp = Part(nullptr, VG_SCENE, 7, 0, 2);
  InsertInvCom(adv, temp);
  gb->Scene = temp;
  RunOn(guard, "DEPLOYVG 2");
  EXPECT_TRUE(IsFoundAlongTrack(gb->Meks, guard));
  EXPECT_EQ(NAttValue(guard->NA, NAG_PARALOCATION, NAS_ORIGINALHOME), 1);
  EXPECT_EQ(NAttValue(guard->NA, NAG_LOCATION, NAS_TEAM), 2);
  EXPECT_TRUE(OnTheMap(guard));
  EXPECT_EQ(SAttValue(guard->SA, "TEAMDATA"), "PASS");
  gb->Scene = scene;
}

TEST_F(Attributes, GiveGoesToThePlayer) {
  VrennPtr pc = OnBoard("Aster", NAV_DEFPLAYERTEAM);
  VrennPtr item = Part(nullptr, VG_SWAG, 0, 0, 0);
  SetSAtt(item->SA, "NAME <Seal>");
  SetNAtt(item->NA, NAG_NARRATIVE, NAS_NID, 4);
  SetNAtt(item->NA, NAG_LOCATION, NAS_X, 3);
  SetNAtt(item->NA, NAG_LOCATION, NAS_Y, 3);
  AppendVrenn(gb->Meks, item);
  RunOn(item, "GIVEVG");
  EXPECT_EQ(item->Parent, pc);
  EXPECT_TRUE(IsInvCom(item));
  EXPECT_EQ(NAttValue(item->NA, NAG_LOCATION, NAS_X), 0);
  EXPECT_EQ(SAttValue(gb->Trig, "GET4"), "");  // queued as a line of its own
  EXPECT_EQ(NumHeadMatches("GET4", gb->Trig), 1);
  // The PC itself, and what the PC sits in, are not given.
  RunOn(pc, "GIVEVG");
  EXPECT_TRUE(IsFoundAlongTrack(gb->Meks, pc));
}

TEST_F(Attributes, TransformSwapsOnlyTheVariantsItHas) {
  VrennPtr mek = Part(nullptr, VG_MECHA, 0, 0, 2);
  for (const char* l : {"NAME <Heron>", "NAME2 <Heron Jet>", "SDL_SPRITE <heron.png>", "SDL_SPRITE2 <heronjet.png>",
                        "ROGUECHAR <H>", "CALIBER <light>"})
    SetSAtt(mek->SA, l);
  SetNAtt(mek->NA, NAG_DISPLAY, 2, 5);
  Run("TRANSFORM 2", mek);
  EXPECT_EQ(SAttValue(mek->SA, "NAME"), "Heron Jet");
  EXPECT_EQ(SAttValue(mek->SA, "SDL_SPRITE"), "heronjet.png");
  EXPECT_EQ(SAttValue(mek->SA, "ROGUECHAR"), "H");
  EXPECT_EQ(SAttValue(mek->SA, "CALIBER"), "light");
  EXPECT_EQ(NAttValue(mek->NA, NAG_DISPLAY, NAS_PRIMARYFRAME), 5);
  DisposeVrenn(mek);
}

TEST_F(Attributes, DynaVGWithoutAnEncounterSaysSo) {
  VrennPtr c = OnBoard("Aster", 2);
  RunOn(c, "DYNAVG 3");
  std::vector<std::string> said = Said();
  ASSERT_EQ(said.size(), 5u);
  EXPECT_EQ(said[0].rfind("ERROR: SCRIPT_DynamicEncounter is NIL, at DynaVG. ", 0), 0u) << said[0];
  EXPECT_EQ(said[4], "TID is 3.");
  EXPECT_TRUE(IsFoundAlongTrack(gb->Meks, c));
  ClearSaid();
  RunOn(nullptr, "DYNAVG 3");
  EXPECT_EQ(Said()[0].rfind("ERROR: Grabbed_Vrenn is NIL, SCRIPT_DynamicEncounter is NIL, ", 0), 0u);
}

TEST_F(Attributes, NoHostileFileNameReachesTheDisk) {
  VrennPtr pc = OnBoard("Aster", NAV_DEFPLAYERTEAM);
  (void)pc;
  const char* hostile[] = {
      "../Design/*.txt", "..\\..\\etc\\passwd", "/etc/passwd", "Series/ADV_x.txt", "C:boot.ini",
      "a\x01.txt",       "..",                  "x<y.txt",     "sub\\*.txt",
  };
  for (const char* name : hostile) {
    ClearSaid();
    SetSAtt(src->SA, std::string("file <") + name + ">");
    int before = NumSiblingVrenns(gb->Meks);
    Run("MECHAPRIZE file", src);
    EXPECT_EQ(NumSiblingVrenns(gb->Meks), before) << name;
    ASSERT_EQ(Said().size(), 1u) << name;
    EXPECT_NE(Said()[0].find("not a plain file name"), std::string::npos) << name;
  }
}

}  // namespace
