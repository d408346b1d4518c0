// Encounter scenes and faction commands, and the teams, arch enemies and
// arch allies that go into them, in the whole game.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "rules/ability.h"
#include "script/engine/zshooks.h"
#include "script/social/chat.h"
#include "script/story/factions.h"
#include "script/story/teams.h"
#include "script/story/zs_dynamic.h"
#include "tests/script/story/storyfiles.h"

namespace {

using storyfiles::StoryFileTest;
using vrennkit::Part;

// Counts the calls of the mecha menu hook. SetUp puts it back to 0, so a test reads only the calls
// made by its own commands.
int g_mecha_menus = 0;
// Takes the place of the real menu and ignores both arguments, so a test can learn that a mecha
// was asked for without any input from a player.
void CountMechaMenu(GameBoardPtr, VrennPtr) { ++g_mecha_menus; }
// The hook keys the tests read back, each with its own key as its text.
void StoreKeyTexts() {
  // The list grows to 21 keys: these 3, then 3 prefixes times 5 numbers, then 3 numbered ally
  // messages. A key added to the hook generators needs an entry here before a test can read it
  // back as its own name.
  std::vector<std::string> keys = {"EHook_Greeting", "EHook_R_1", "AHOOK_Greeting"};
  for (const char* k : {"EHOOK_P_1_", "EHOOK_P_2_", "EHOOK_P_3_"})
    for (int i = 1; i <= 5; ++i) keys.push_back(k + std::to_string(i));
  for (int i = 1; i <= 3; ++i) keys.push_back("AHOOK_MSG1_" + std::to_string(i));
  // Set, not stored: the shipped texts of these keys give way.
  for (const std::string& k : keys) SetSAtt(Chat_Msg_List, k + " <[" + k + "]>");
}

// Runs script commands from a prop in the adventure, with one hook replaced and known chat texts.
// The hooks are state shared by the whole process, so each test saves them and puts them back.
class Encounters : public StoryFileTest {
protected:
  // The base set-up comes first because the prop needs its adventure. Only one hook is filled in
  // h, yet a test further down still expects ChooseTeam and its fellows in place, so
  // SetScriptHooks has to leave alone the hooks that h doesn't name.
  void SetUp() override {
    StoryFileTest::SetUp();
    saved_ = GetScriptHooks();
    ScriptHooks h;
    h.SelectMechaForPC = &CountMechaMenu;
    SetScriptHooks(h);
    g_mecha_menus = 0;
    StoreKeyTexts();
    src = Holder(VG_PROP, adv, {"NAME <Signpost>"});
  }
  // Clearing comes before restoring: if the saved set had no mecha menu, setting it alone would
  // leave the counter installed for later tests.
  void TearDown() override {
    ClearScriptHooks();
    SetScriptHooks(saved_);
    StoryFileTest::TearDown();
  }
  // Makes a character with a mecha design to its name, which InsertNPCIntoDynamicScene uses when
  // the scene's scale allows a mecha. The holder may be null; the character then belongs to the
  // test until it is inserted somewhere.
  VrennPtr Pilot(VrennPtr holder, int32_t cid) {
    VrennPtr c = NPC(holder, cid, "Pilot");
    SetSAtt(c->SA, "MECHA <Battroids.txt>");
    ExpandCharacter(c);
    return c;
  }
  // Counts direct children only, and only those whose G is VG_TEAM, since an encounter's SubCom
  // can hold personas as well.
  static int Teams(VrennPtr scene_v) {
    int n = 0;
    for (VrennPtr t = scene_v->SubCom; t != nullptr; t = t->Next)
      if (t->G == VG_TEAM) ++n;
    return n;
  }
  ScriptHooks saved_;
  VrennPtr src = nullptr;
};

// The encounter takes its S and its faction from the current scene, and the command then asks the
// game to leave that scene with return code 0.
TEST_F(Encounters, NewDBuildsAnEncounterAndEndsTheScene) {
  SetNAtt(scene->NA, NAG_PERSONAL, NAS_FACTIONID, 3);
  int32_t t0 = gb->ComTime;
  Run("NEWD 0", src);
  VrennPtr enc = SCRIPT_DynamicEncounter;
  ASSERT_NE(enc, nullptr);
  EXPECT_EQ(enc->G, VG_SCENE);
  EXPECT_EQ(enc->V, 0);
  EXPECT_EQ(enc->S, scene->S);
  EXPECT_EQ(enc->Stat[STAT_MAPGENERATOR], 1);
  EXPECT_EQ(NAttValue(enc->NA, NAG_PERSONAL, NAS_FACTIONID), 3);
  EXPECT_TRUE(gb->QuitTheGame);
  EXPECT_EQ(gb->ReturnCode, 0);
  EXPECT_GE(gb->ComTime - t0, 1805);
  ASSERT_EQ(Teams(enc), 2);
  VrennPtr t1 = LocateTeam(enc, 1);
  VrennPtr t2 = LocateTeam(enc, 2);
  ASSERT_NE(t1, nullptr);
  ASSERT_NE(t2, nullptr);
  // Enmity is asked in both directions, because a relation set on one team alone would pass a
  // single check.
  EXPECT_TRUE(AreEnemies(enc, 1, 2));
  EXPECT_TRUE(AreEnemies(enc, 2, 1));
  EXPECT_EQ(NAttValue(t1->NA, NAG_PARALOCATION, 0), 10);
  EXPECT_EQ(NAttValue(t2->NA, NAG_PARALOCATION, 0), 40);
  EXPECT_EQ(NAttValue(t2->NA, NAG_PARALOCATION, 1), 25);
  EXPECT_EQ(g_mecha_menus, 0);  // scale 0: no mecha needed
}

// The counterpart of the scale 0 case above, where the menu must not be called. Here a player
// character and a mecha stand on the board first, and the test asks for at least one call, not an
// exact number.
TEST_F(Encounters, NewDOfMechaScaleAsksForAMecha) {
  AddCharacter("Hero", NAV_DEFPLAYERTEAM, 5, 5);
  AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 8, 8);
  Run("NEWD 2", src);
  EXPECT_EQ(SCRIPT_DynamicEncounter->V, 2);
  EXPECT_GE(g_mecha_menus, 1);
}

// V must be 0, from the second command, and Next must be null, so the first encounter isn't left
// chained behind it. The clock runs for both: at least 3610.
TEST_F(Encounters, TwoNewDLeaveTheSecondAndRunTheClockTwice) {
  int32_t t0 = gb->ComTime;
  Run("NEWD 1 NEWD 0", src);
  ASSERT_NE(SCRIPT_DynamicEncounter, nullptr);
  EXPECT_EQ(SCRIPT_DynamicEncounter->V, 0);
  EXPECT_EQ(SCRIPT_DynamicEncounter->Next, nullptr);
  EXPECT_GE(gb->ComTime - t0, 2 * 1805);
}

TEST_F(Encounters, LoadDTakesOnlyAScene) {
  Series("ENC_ambush.txt", "%% ambush\nSCENE 0 1\nName <Ambush>\n");
  Series("ENC_bad.txt", "%% not a scene\nPROP 1\nName <Rock>\n");
  SetSAtt(src->SA, "good <ENC_ambush.txt>");
  SetSAtt(src->SA, "bad <ENC_bad.txt>");
  SetSAtt(src->SA, "far <..\\ENC_ambush.txt>");
  // NEWD goes first so that there is an encounter to lose. A refused LOADD must leave none at all,
  // not the earlier one.
  Run("NEWD 0 LOADD bad", src);
  EXPECT_EQ(SCRIPT_DynamicEncounter, nullptr);
  Run("LOADD good", src);
  ASSERT_NE(SCRIPT_DynamicEncounter, nullptr);
  EXPECT_EQ(VrennName(SCRIPT_DynamicEncounter), "Ambush");
  EXPECT_EQ(SCRIPT_DynamicEncounter->S, scene->S);
  // This names the very file that loaded a moment ago, but through a parent directory. The path
  // alone gets it refused, and the encounter from the good load is gone too.
  Run("LOADD far", src);
  EXPECT_EQ(SCRIPT_DynamicEncounter, nullptr);
  EXPECT_TRUE(DialogSaid("is not a plain file name"));
}

// Points grow faster than the value: from 100 to 250 is 2.5 times the input but 5 times the
// points, 60 to 300. Sums kept in 32 bits would overflow for large values, so INT32_MAX must come
// out as INT32_MAX. Small and negative values are held at 1.
TEST_F(Encounters, MonsterPointsAreWorkedOutWide) {
  struct Case {
    int32_t v;
    int32_t points;
  } cases[] = {{3, 1}, {-40, 1}, {5, 1}, {100, 60}, {250, 300}, {INT32_MAX, INT32_MAX}};
  for (const Case& c : cases) EXPECT_EQ(MonsterPoints(c.v), c.points) << c.v;
  // The source is null here, so the command has to work from the literal words in the script
  // without reading anything from a source.
  Run("NEWD 0 TMSTOCKD 2 100 animal", nullptr);
  ASSERT_NE(SCRIPT_DynamicEncounter, nullptr);
  // Without this check the loop below would pass on an empty list and prove nothing.
  EXPECT_NE(SCRIPT_DynamicEncounter->InvCom, nullptr);
  for (VrennPtr m = SCRIPT_DynamicEncounter->InvCom; m != nullptr; m = m->Next)
    EXPECT_EQ(NAttValue(m->NA, NAG_LOCATION, NAS_TEAM), 2);
}

TEST_F(Encounters, StockingAndForces) {
  Run("TSTOCKD 2 500", src);  // no encounter yet: nothing
  Run("NEWD 0 TSTOCKD 2 400000", src);
  ASSERT_NE(SCRIPT_DynamicEncounter, nullptr);
  EXPECT_NE(SCRIPT_DynamicEncounter->InvCom, nullptr);
  // Things on the board are counted before and after, because the test relies on growth and not on
  // a fixed number of mecha.
  int before = 0;
  for (VrennPtr m = gb->Meks; m != nullptr; m = m->Next) ++before;
  Run("WMECHA 5 2000000", src);
  int after = 0;
  for (VrennPtr m = gb->Meks; m != nullptr; m = m->Next) {
    ++after;
    // Other kinds of things on the board are passed over. The team check can cover every mecha
    // because this test puts none there itself.
    if (m->G == VG_MECHA) {
      EXPECT_EQ(NAttValue(m->NA, NAG_LOCATION, NAS_TEAM), 5);
      EXPECT_TRUE(OnTheMap(m));
    }
  }
  EXPECT_GT(after, before);
}

// The scene goes from faction 8 to faction 4, and each character shows one outcome: moved to a
// town of its own faction, left alone, or marked for disposal when no home is found.
TEST_F(Encounters, SceneChangesHandsAndDisplacedCharactersMove) {
  VrennPtr home3 = Scene(2, "Town");
  SetNAtt(home3->NA, NAG_PERSONAL, NAS_FACTIONID, 3);
  // A scene without a faction that is no town. Lost must not be sent here, which shows that being
  // unowned isn't enough to serve as a home.
  Scene(5, "Wilderness");
  VrennPtr local = AddCharacter("Local", NAV_DEFENEMYTEAM, 6, 6);
  SetNAtt(local->NA, NAG_PERSONAL, NAS_FACTIONID, 3);
  VrennPtr nobody = AddCharacter("Drifter", NAV_DEFENEMYTEAM, 7, 7);
  VrennPtr mate = AddCharacter("Mate", NAV_LANCEMATETEAM, 8, 8);
  SetNAtt(mate->NA, NAG_PERSONAL, NAS_FACTIONID, 3);
  VrennPtr lost = AddCharacter("Lost", NAV_DEFENEMYTEAM, 9, 9);
  SetNAtt(lost->NA, NAG_PERSONAL, NAS_FACTIONID, 8);  // no town of faction 8, no free town
  // This is the only scene of faction 8, and the command gives it to faction 4. Lost therefore has
  // no town left by the time a home is looked for.
  SetNAtt(scene->NA, NAG_PERSONAL, NAS_FACTIONID, 8);  // the board's own town is taken
  Run("SETSCENEFACTION 1 4", src);
  EXPECT_EQ(NAttValue(scene->NA, NAG_PERSONAL, NAS_FACTIONID), 4);
  EXPECT_EQ(local->Parent, home3);
  EXPECT_FALSE(IsFoundAlongTrack(gb->Meks, local));
  EXPECT_FALSE(OnTheMap(local));
  // Team numbers belong to a scene, so the number Local carried on the old board means nothing in
  // the new town. It must now name a team that exists there.
  EXPECT_NE(LocateTeam(home3, NAttValue(local->NA, NAG_LOCATION, NAS_TEAM)), nullptr);
  EXPECT_TRUE(IsFoundAlongTrack(gb->Meks, nobody));  // faction 0 stays
  EXPECT_TRUE(IsFoundAlongTrack(gb->Meks, mate));    // lancemates stay
  // No home anywhere: marked where it stands, freed at the next purge.
  EXPECT_EQ(lost->G, VG_DISPOSEVRENN);
  EXPECT_TRUE(IsFoundAlongTrack(gb->Meks, lost) || lost->Parent == nullptr);
  // The new garrison: three pilots of faction 4 waiting in the adventure.
  int garrison = 0;
  // The adventure's InvCom also holds other things, such as the prop, so only characters are
  // counted. The three must be the only characters there for the final count to hold.
  for (VrennPtr p = adv->InvCom; p != nullptr; p = p->Next) {
    if (p->G != VG_CHARACTER) continue;
    ++garrison;
    EXPECT_EQ(NAttValue(p->NA, NAG_PERSONAL, NAS_FACTIONID), 4);
    EXPECT_NE(NAttValue(p->NA, NAG_PERSONAL, NAS_CID), 0);
    // The text is the number of the scene given to the command, 1, which ties the waiting pilots
    // to the scene that changed hands.
    EXPECT_EQ(SAttValue(p->SA, "LOCATIONS"), "1");
    EXPECT_EQ(SAttValue(p->SA, "TEAMDATA"), "ally sd");
  }
  EXPECT_EQ(garrison, 3);
  // Lost was only marked, so it may still be on the board's list; the purge takes it out before
  // the fixture is torn down.
  Purge_VG_DisposeVrenn(gb->Meks);
}

TEST_F(Encounters, DeleteFactionTwice) {
  VrennPtr fac = Holder(VG_FACTION, adv, {"NAME <Guild>", "TYPE <Merchant>"});
  fac->S = 6;
  VrennPtr member = NPC(scene, 30, "Clerk", 6);
  VrennPtr other = NPC(scene, 31, "Clerk", 7);
  SetNAtt(scene->NA, NAG_PERSONAL, NAS_FACTIONID, 6);
  Run("DELETEFACTION 6 DELETEFACTION 6", src);
  // INACTIVE must stand there once. The second command may not add the word again, just as it may
  // not lower the member's score from -30 to -60.
  EXPECT_EQ(SAttValue(fac->SA, "TYPE"), "Merchant INACTIVE");
  EXPECT_EQ(NAttValue(member->NA, NAG_PERSONAL, NAS_FACTIONID), 0);
  EXPECT_EQ(NAttValue(other->NA, NAG_PERSONAL, NAS_FACTIONID), 7);
  EXPECT_EQ(NAttValue(scene->NA, NAG_PERSONAL, NAS_FACTIONID), 0);
  EXPECT_EQ(NAttValue(member->NA, NAG_CHARDESCRIPTION, -6), -30);  // once: it had left the first time
  EXPECT_EQ(NAttValue(other->NA, NAG_CHARDESCRIPTION, -6), 0);
  // "No faction" is not a faction to dissolve.
  Run("DELETEFACTION 0", src);
  EXPECT_EQ(NAttValue(other->NA, NAG_CHARDESCRIPTION, -6), 0);
}

// ENCOUNTER takes two numbers and the label of the hook words. The order of the two additions
// matters, because each one puts its chat in front of the Start script.
TEST_F(Encounters, EncounterBringsTheAllyFirstThenTheEnemy) {
  VrennPtr pc = AddCharacter("Hero", NAV_DEFPLAYERTEAM, 5, 5);
  VrennPtr town = Scene(2, "Town");
  VrennPtr friendly = Pilot(town, 40);
  SetNAtt(friendly->NA, NAG_RELATIONSHIP, 0, NAV_ARCHALLY);
  VrennPtr foe = Pilot(town, 41);
  SetSAtt(src->SA, "why <+PCRA>");
  Run("NEWD 0 ENCOUNTER 100 100 why", src);
  VrennPtr enc = SCRIPT_DynamicEncounter;
  ASSERT_NE(enc, nullptr);
  // The ally gets a team of its own, -1, and isn't put on the player's team 1; the check on
  // AreAllies below ties the two together.
  EXPECT_EQ(NAttValue(friendly->NA, NAG_LOCATION, NAS_TEAM), -1);
  EXPECT_EQ(NAttValue(foe->NA, NAG_LOCATION, NAS_TEAM), 2);
  EXPECT_EQ(NAttValue(foe->NA, NAG_RELATIONSHIP, 0), NAV_ARCHENEMY);
  // Home is kept as the number of the scene the pilot was taken from, here town 2.
  EXPECT_EQ(NAttValue(friendly->NA, NAG_PARALOCATION, NAS_ORIGINALHOME), 2);
  // The ally's persona came first; the enemy's chat was put in front last.
  VrennPtr first = nullptr;
  VrennPtr second = nullptr;
  // The first persona found is kept and a later one goes into second. With more than two personas,
  // second would hold the last one.
  for (VrennPtr p = enc->SubCom; p != nullptr; p = p->Next) {
    if (p->G != VG_PERSONA) continue;
    (first == nullptr ? first : second) = p;
  }
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->S, 40);
  EXPECT_EQ(second->S, 41);
  // Traced: the ally gives "ForceChat 40 ", then "ForceChat 41 " goes in front. The numbers are
  // the CIDs, which the personas carry as S.
  EXPECT_EQ(SAttValue(enc->SA, "Start"), "ForceChat 41 ForceChat 40 ");
  EXPECT_TRUE(AreAllies(enc, 1, -1));
  (void)pc;
  // Both left town.
  EXPECT_EQ(town->InvCom, nullptr);
}

// A command that can't act must still take its arguments from the script. If 100, 100 and why were
// left behind, they would be read as commands before PRINT 1 was reached.
TEST_F(Encounters, EncounterNeedsItsParts) {
  Pilot(scene, 40);
  Run("ENCOUNTER 100 100 why PRINT 1", src);  // no encounter scene: nothing, nothing cut
  SetSAtt(src->SA, "msg1 <went on>");
  Run("ENCOUNTER 100 100 why PRINT 1", src);
  EXPECT_TRUE(DialogSaid("went on"));
}

// The engine's own placement words reach the team rules through the hooks
// the start-up set.
TEST_F(Encounters, MoveVGAndDynaVGPlaceByTeamWords) {
  EXPECT_EQ(GetScriptHooks().ChooseTeam, &ChooseTeam);
  EXPECT_EQ(GetScriptHooks().TeamDescription, &TeamDescription);
  EXPECT_EQ(GetScriptHooks().InsertNPCIntoDynamicScene, &InsertNPCIntoDynamicScene);
  VrennPtr town = Scene(2, "Town");
  VrennPtr guard = NPC(scene, 33, "Guard");
  SetSAtt(guard->SA, "TEAMDATA <enemy pass>");
  Run("GRABNPC 33 MOVEVG 2", src);
  ASSERT_EQ(guard->Parent, town);
  // The team is looked up in the town by the number the guard now carries, so this also fails if
  // the guard kept a number from the old scene.
  VrennPtr team = LocateTeam(town, NAttValue(guard->NA, NAG_LOCATION, NAS_TEAM));
  ASSERT_NE(team, nullptr);
  EXPECT_EQ(team->Stat[1], NAV_PASSIVE);
  EXPECT_TRUE(AreEnemies(town, team->S, 1));
  Run("NEWD 0 GRABNPC 33 DYNAVG 2", src);
  ASSERT_NE(SCRIPT_DynamicEncounter, nullptr);
  EXPECT_EQ(guard->Parent, SCRIPT_DynamicEncounter);
  EXPECT_EQ(NAttValue(guard->NA, NAG_LOCATION, NAS_TEAM), 2);
  // The leading space and the capitals are the form TeamDescription gives, so the words were
  // written afresh and aren't the "enemy pass" set above.
  EXPECT_EQ(SAttValue(guard->SA, "TEAMDATA"), " enemy PASS");
}

// ---------------------------------------------------------------------------
// Teams.

TEST_F(Encounters, TeamWordsMakeAndFindTeams) {
  VrennPtr s = Scene(2, "Town");
  // Team 1 is made first, so CreateTeam has a number to avoid, and so the searches below have a
  // team 1 they must pass over.
  VrennPtr ours = Part(s, VG_TEAM, 1, 0, 0);
  VrennPtr t = CreateTeam(s, "enemy PASS");
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->S, 1);
  EXPECT_EQ(t->Stat[1], NAV_PASSIVE);
  EXPECT_TRUE(AreEnemies(s, t->S, 1));
  EXPECT_EQ(TeamDescription(s, t), " enemy PASS");
  // Team 1 is never the match, though its words would fit.
  ours->Stat[1] = NAV_PASSIVE;
  EXPECT_EQ(FindMatchingTeam(s, "PASS"), t);
  // Empty words ask for nothing, so any team but number 1 fits, and t is the one there.
  EXPECT_EQ(FindMatchingTeam(s, ""), t);
  EXPECT_EQ(FindMatchingTeam(s, "ALLY"), nullptr);
  // The words SD alone don't make a monster team. A Stat[2] above 0, here 30, adds wmon to the
  // description, and a search for wmon then passes over t.
  VrennPtr monsters = CreateTeam(s, "SD");
  monsters->Stat[2] = 30;
  EXPECT_EQ(TeamDescription(s, monsters), " SD wmon");
  EXPECT_EQ(FindMatchingTeam(s, "wmon"), monsters);
  // ChooseTeam: the character's words find a team or make one.
  VrennPtr c = NPC(s, 50, "Guard");
  // The words differ from those t was made with only in their case, so the guard must join t and
  // no second team may be made.
  SetSAtt(c->SA, "TEAMDATA <Enemy pass>");
  ChooseTeam(c, s);
  EXPECT_EQ(NAttValue(c->NA, NAG_LOCATION, NAS_TEAM), t->S);
  SetSAtt(c->SA, "TEAMDATA <ally run>");
  ChooseTeam(c, s);
  VrennPtr made = LocateTeam(s, NAttValue(c->NA, NAG_LOCATION, NAS_TEAM));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Stat[1], NAV_RUNAWAY);
  EXPECT_TRUE(AreAllies(s, made->S, 1));
  // An order out of the table reads as no order.
  made->Stat[1] = 99;
  EXPECT_EQ(TeamDescription(s, made), " ally ");
}

TEST_F(Encounters, TooLargeAMechaStaysBehind) {
  VrennPtr town = Scene(2, "Town");
  for (int16_t scale : {0, 2}) {
    VrennPtr enc = Part(nullptr, VG_SCENE, 0, scale, 0);
    VrennPtr c = Pilot(town, 60 + scale);
    // Delinking has to come before inserting: it takes the pilot out of the town and notes home 2,
    // and an insert refuses a character that still has a parent.
    DelinkNPCForEncounter(c);
    EXPECT_EQ(c->Parent, nullptr);
    EXPECT_EQ(NAttValue(c->NA, NAG_PARALOCATION, NAS_ORIGINALHOME), 2);
    InsertNPCIntoDynamicScene(c, enc, 2);
    ASSERT_NE(enc->InvCom, nullptr);
    if (scale == 0) {
      EXPECT_EQ(enc->InvCom, c);  // on foot
      EXPECT_EQ(enc->InvCom->Next, nullptr);
    } else {
      EXPECT_EQ(enc->InvCom->G, VG_MECHA);
      // The pilot sits in some part inside the mecha, so the test climbs to the top of that tree
      // before comparing.
      EXPECT_EQ(FindMaster(c->Parent), enc->InvCom);
      EXPECT_EQ(NAttValue(enc->InvCom->NA, NAG_LOCATION, NAS_TEAM), 2);
    }
    EXPECT_EQ(NAttValue(c->NA, NAG_LOCATION, NAS_TEAM), 2);
    // The encounter has no parent, so the test owns it and must free it; the pilot and any mecha
    // go with it.
    DisposeVrenn(enc);
  }
  // A design name that leaves the Design directory is not read.
  VrennPtr enc = Part(nullptr, VG_SCENE, 0, 2, 0);
  VrennPtr c = Pilot(nullptr, 70);
  SetSAtt(c->SA, "MECHA <..\\Series\\ANPCdefault.txt>");
  InsertNPCIntoDynamicScene(c, enc, 2);
  // Scale 2 would allow a mecha, but the refused design name leaves none, so the pilot comes in on
  // foot and isn't lost.
  EXPECT_EQ(enc->InvCom, c);
  EXPECT_TRUE(LogSaid("is not a plain file name"));
  // One still in its home is not taken in as well.
  VrennPtr linked = Pilot(town, 77);
  InsertNPCIntoDynamicScene(linked, enc, 2);
  EXPECT_EQ(linked->Parent, town);
  EXPECT_EQ(enc->InvCom->Next, nullptr);
  DisposeVrenn(enc);
}

TEST_F(Encounters, ArchEnemyKeepsOrGainsTheMark) {
  VrennPtr pc = AddCharacter("Hero", NAV_DEFPLAYERTEAM, 5, 5);
  VrennPtr town = Scene(2, "Town");
  VrennPtr marked = Pilot(town, 80);
  SetNAtt(marked->NA, NAG_RELATIONSHIP, 0, NAV_ARCHENEMY);
  VrennPtr enc = Part(nullptr, VG_SCENE, 0, 0, 0);
  AddArchEnemyToScene(adv, enc, pc, "ARCHENEMY");
  EXPECT_EQ(marked->Parent, enc);
  EXPECT_EQ(NAttValue(marked->NA, NAG_RELATIONSHIP, 0), NAV_ARCHENEMY);
  // The search word picks who is brought in, and whoever comes in this way becomes the arch enemy.
  // The lover's earlier mark is overwritten, not kept beside it.
  VrennPtr lover = Pilot(town, 81);
  SetNAtt(lover->NA, NAG_RELATIONSHIP, 0, NAV_LOVER);
  AddArchEnemyToScene(adv, enc, pc, "LOVER");
  EXPECT_EQ(lover->Parent, enc);
  EXPECT_EQ(NAttValue(lover->NA, NAG_RELATIONSHIP, 0), NAV_ARCHENEMY);
  // Nobody fits: nothing changes.
  AddArchEnemyToScene(adv, enc, pc, "NOSUCHWORD");
  EXPECT_EQ(SAttValue(enc->SA, "Start"), "ForceChat 81 ForceChat 80 ");
  DisposeVrenn(enc);
}

TEST_F(Encounters, HookWordsGiveThePrompts) {
  VrennPtr pc = AddCharacter("Hero", NAV_DEFPLAYERTEAM, 5, 5);
  VrennPtr npc = Pilot(scene, 90);
  // There is one prompt for the plain greeting and one more for each word, whatever its case. The
  // AddChat calls run from the highest number down, so two words give AddChat 3 and then AddChat
  // 2.
  struct Case {
    const char* words;
    int prompts;
    const char* greeting;
  } cases[] = {{"", 1, "[EHook_Greeting]"},
               {"+PCRA", 2, "[EHook_Greeting] AddChat 2"},
               {"+ECRA +pcra", 3, "[EHook_Greeting] AddChat 3 AddChat 2"}};
  for (const Case& c : cases) {
    VrennPtr p = GenerateEnemyHook(scene, pc, npc, c.words);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->G, VG_PERSONA);
    EXPECT_EQ(p->S, 90);
    int prompts = 0;
    for (const char* k : {"prompt1", "prompt2", "prompt3"})
      if (!SAttValue(p->SA, k).empty()) ++prompts;
    EXPECT_EQ(prompts, c.prompts) << c.words;
    EXPECT_EQ(SAttValue(p->SA, "greeting"), c.greeting);
    EXPECT_EQ(SAttValue(p->SA, "result1"), "[EHook_R_1]");
    // Only the head is compared, because the number that ends the key may differ from run to run.
    EXPECT_TRUE(HeadMatchesString("[EHOOK_P_1_", SAttValue(p->SA, "prompt1")));
    EXPECT_GE(NAttValue(p->NA, NAG_SCRIPTVAR, 999), 10);
    // The second variable is derived from the first: 10 in 999 gives 500 in 1000.
    EXPECT_EQ(NAttValue(p->NA, NAG_SCRIPTVAR, 1000), 50 * NAttValue(p->NA, NAG_SCRIPTVAR, 999));
    DisposeVrenn(p);
  }
  VrennPtr a = GenerateAllyHook(scene, pc, npc);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(SAttValue(a->SA, "greeting"), "[AHOOK_Greeting]");
  EXPECT_TRUE(HeadMatchesString("[AHOOK_MSG1_", SAttValue(a->SA, "Msg1")));
  DisposeVrenn(a);
  EXPECT_EQ(GenerateEnemyHook(scene, nullptr, npc, ""), nullptr);
}

// The alliance needs a team 1 to be recorded on. With none in the scene, the call must make it
// first and then set the alliance both ways.
TEST_F(Encounters, ArchAllyWithoutAPlayerTeamGetsOne) {
  VrennPtr pc = AddCharacter("Hero", NAV_DEFPLAYERTEAM, 5, 5);
  VrennPtr town = Scene(2, "Town");
  VrennPtr friendly = Pilot(town, 40);
  SetNAtt(friendly->NA, NAG_RELATIONSHIP, 0, NAV_ARCHALLY);
  VrennPtr enc = Part(nullptr, VG_SCENE, 0, 0, 0);  // no teams at all
  AddArchAllyToScene(adv, enc, pc);
  VrennPtr ours = LocateTeam(enc, 1);
  ASSERT_NE(ours, nullptr);
  EXPECT_TRUE(AreAllies(enc, 1, -1));
  EXPECT_TRUE(AreAllies(enc, -1, 1));
  EXPECT_EQ(friendly->Parent, enc);
  DisposeVrenn(enc);
}

TEST_F(Encounters, SkillCheaterLiftsWhereThePCIsBetter) {
  VrennPtr pc = AddCharacter("Hero", NAV_DEFPLAYERTEAM, 5, 5);
  VrennPtr npc = NPC(nullptr, 95, "Pilot");
  ExpandCharacter(npc);
  // Skills 1 to 9 are made equal and the stats below are levelled too, so skill 10 is the only
  // place where the player is better, 8 against 2.
  for (int16_t sk = 1; sk <= 9; ++sk) {
    SetNAtt(pc->NA, NAG_SKILL, sk, 0);
    SetNAtt(npc->NA, NAG_SKILL, sk, 0);
  }
  SetNAtt(pc->NA, NAG_SKILL, 10, 8);
  SetNAtt(npc->NA, NAG_SKILL, 10, 2);
  for (int i = 1; i <= 8; ++i) {
    pc->Stat[i] = 10;
    npc->Stat[i] = 10;
  }
  ASSERT_GT(SkillValue(pc, 10), SkillValue(npc, 10));
  // The random draw decides the lift, which is the draw plus 1: draws of 0, 1 and 2 take the skill
  // from 2 to 3, 4 and 5. It is set back to 2 each time because the last pass raised it.
  for (int32_t draw : {0, 1, 2}) {
    SetNAtt(npc->NA, NAG_SKILL, 10, 2);
    ScriptedRandom script({draw});
    SkillCheater(pc, npc);
    EXPECT_EQ(NAttValue(npc->NA, NAG_SKILL, 10), 2 + draw + 1);
    // The first range asked for must be 3, which keeps the draw within 0 to 2.
    EXPECT_EQ(script.Ranges().front(), 3);
  }
  DisposeVrenn(npc);
}

}  // namespace
