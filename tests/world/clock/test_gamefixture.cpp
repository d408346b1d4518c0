// The game-level fixture itself: the copied data, the scripted player's
// answers and the watchdogs that stop a game that no longer advances.
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/base/errmsg.h"
#include "core/model/vrennutil.h"
#include "frontend/common/rpgmenu.h"
#include "frontend/frontend.h"
#include "frontend/text/screen.h"
#include "rules/ability.h"
#include "rules/qmparser.h"
#include "tests/support/gamefixture.h"
#include "world/clock/clock.h"

namespace {

// Tests the game fixture itself: the copy of the data it runs in, the scripted player and the
// watchdogs. Steps queued on the player are used up in order whenever the game asks for a menu
// choice, a key or a text. If no step fits, or one of the limits is passed, the fixture throws
// Stop, which unwinds out of the game code. StopOf catches it and hands back the message, which
// the tests search for the reason.
class FixtureTest : public gamefixture::GameTest {
protected:
  // A three-item menu in the main menu zone, selected once.
  // (Freed on the way out even when the script stops the selection.)
  static std::int32_t AskMenu(bool letters = false) {
    struct Owned {
      RPGMenu* m = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
      ~Owned() { DisposeRPGMenu(m); }
    } menu;
    AddRPGMenuItem(menu.m, "Advance", 1);
    AddRPGMenuItem(menu.m, "Hold the ford", 2);
    AddRPGMenuItem(menu.m, "Retreat", 3);
    if (letters) AlphaKeyMenu(menu.m);
    return SelectMenu(menu.m);
  }
  // The message of the Stop the call ends with; empty when none.
  template <typename F>
  static std::string StopOf(F fn) {
    // Only Stop is caught; any other exception goes on and fails the test.
    try {
      fn();
    } catch (const gamefixture::Stop& s) {
      return s.what();
    }
    return "";
  }
};

TEST_F(FixtureTest, RunsInACopyOfTheShippedData) {
  namespace fs = std::filesystem;
  EXPECT_TRUE(fs::exists("GameData/messages.txt"));
  EXPECT_TRUE(fs::is_directory("SaveGame"));
  // The copy starts without saved games, so nothing from another run can be loaded.
  EXPECT_TRUE(fs::is_empty("SaveGame"));
  EXPECT_EQ(DataFile("zorva.cfg"), (fs::current_path() / "zorva.cfg").string());
  VrennPtr smoke = LoadNewSTC("SMOKE-1");
  ASSERT_NE(smoke, nullptr);
  // The loaded copy is not on any board, so the test has to free it.
  DisposeVrenn(smoke);
  EXPECT_FALSE(MsgString("TIMESTRING").empty());
}

TEST_F(FixtureTest, BoardHasTheTwoSidesAndShippedMecha) {
  VrennPtr mek = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 10, 12, "Ilsa Varn");
  ASSERT_NE(mek, nullptr);
  EXPECT_EQ(VrennCurrentLocation(mek).X, 10);
  EXPECT_EQ(VrennCurrentLocation(mek).Y, 12);
  EXPECT_EQ(PilotName(mek), "Ilsa Varn");
  VrennPtr foe = AddCharacter("Bandit", NAV_DEFENEMYTEAM, 20, 20);
  ASSERT_NE(foe, nullptr);
  EXPECT_TRUE(AreEnemies(gb, mek, foe));
  // The pilot and the weapons sit inside the mecha and not beside it, so the board list counts two
  // entries: the mecha and the bandit.
  EXPECT_EQ(NumSiblingVrenns(gb->Meks), 2);
}

TEST_F(FixtureTest, AnswersMenusByTextAndByValue) {
  // One step answers one menu. A part of the text is enough, so "ford" finds "Hold the ford" and
  // returns 2. Cancel returns -1, and in the lettered menu the key "a" picks the first item.
  player.Choose("Retreat").ChooseValue(2).Choose("ford").Cancel().Choose("Retreat").Keys("a");
  EXPECT_EQ(AskMenu(), 3);
  EXPECT_EQ(AskMenu(), 2);
  EXPECT_EQ(AskMenu(), 2);
  EXPECT_EQ(AskMenu(), -1);
  EXPECT_EQ(AskMenu(true), 3) << "the letter keys in front are no part of the text";
  EXPECT_EQ(AskMenu(true), 1) << "a letter key is pressed as it stands";
  // Every step used leaves one entry, six for the six menus.
  ASSERT_EQ(player.Transcript().size(), 6u);
  EXPECT_NE(player.Transcript()[0].find("choose \"Retreat\""), std::string::npos);
}

TEST_F(FixtureTest, PressesKeyMapCommandsByName) {
  // Press looks the command up in the key map, so the test names no key, while Keys sends each
  // character as written, capitals included.
  player.Press("Attack").Press("Wait").Press("Dir-North").Keys("Qx");
  EXPECT_EQ(RPGKey(), 'a');
  EXPECT_EQ(RPGKey(), '5');
  EXPECT_EQ(RPGKey(), '8');  // the keypad digit of the text programs
  EXPECT_EQ(RPGKey(), 'Q');
  EXPECT_EQ(RPGKey(), 'x');
  // A command name the key map does not know stops the test at once, before any key is sent.
  EXPECT_NE(StopOf([] { gamefixture::Player::CommandKey("Fly Away"); }), "");
}

TEST_F(FixtureTest, TypesAtATextPrompt) {
  // An empty answer is a step like any other and differs from having no step left.
  player.Type("Kestrel").Type("");
  EXPECT_EQ(GetStringFromUser("Callsign?"), "Kestrel");
  EXPECT_EQ(GetStringFromUser("Callsign?"), "");
}

TEST_F(FixtureTest, ARunOutScriptNamesTheWait) {
  DialogMsg("Raiders close in from the east.");
  // Nothing is queued, so the first menu stops the game. The message names the items on offer with
  // their values and repeats the recent dialog, to show where the script fell short.
  std::string why = StopOf([] { AskMenu(); });
  EXPECT_NE(why.find("the script ran out"), std::string::npos) << why;
  EXPECT_NE(why.find("\"Hold the ford\" (value 2)"), std::string::npos) << why;
  EXPECT_NE(why.find("Raiders close in"), std::string::npos) << why;

  why = StopOf([] { GetStringFromUser("Callsign?"); });
  EXPECT_NE(why.find("the text prompt \"Callsign?\""), std::string::npos) << why;
}

TEST_F(FixtureTest, AStepThatDoesNotFitStopsTheGame) {
  player.Type("Kestrel");
  std::string why = StopOf([] { AskMenu(); });
  EXPECT_NE(why.find("type \"Kestrel\" (a text prompt)"), std::string::npos) << why;
  // The second message is about this new step, so the text step that did not fit has already been
  // used up.
  player.Choose("Charge");
  why = StopOf([] { AskMenu(); });
  EXPECT_NE(why.find("no such item"), std::string::npos) << why;
}

TEST_F(FixtureTest, StopsALoopThatOnlyPollsTheKeyboard) {
  // Lowered to keep the test short. The loop below has no exit of its own, so only the Stop thrown
  // from the key poll can end it.
  StallLimit = 1000;
  std::string why = StopOf([] {
    for (;;) crt::KeyPressed();
  });
  EXPECT_NE(why.find("no progress: 1000 key polls"), std::string::npos) << why;
}

TEST_F(FixtureTest, StopsAGameWhoseClockRunsAway) {
  ClockLimit = 600;
  // The clock is pushed by hand to one second past the limit, and the next key poll notices it.
  gb->ComTime += 601;
  std::string why = StopOf([] { crt::KeyPressed(); });
  EXPECT_NE(why.find("the game clock ran 601 s"), std::string::npos) << why;
}

TEST_F(FixtureTest, StopsAGameThatMakesNoProgressInWallTime) {
  WallLimit = 0.05;
  // Sleeps for at least 80 ms against a limit of 50 ms, so the poll that follows is sure to be
  // late.
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  std::string why = StopOf([] { crt::KeyPressed(); });
  EXPECT_NE(why.find("of wall time"), std::string::npos) << why;
}

}  // namespace

namespace {

class FixtureClockTest : public gamefixture::GameTest {};

TEST_F(FixtureClockTest, StopsAGameClockThatRunsPastItsLimit) {
  ClockLimit = 3600;
  std::string why;
  try {
    // No key is polled here; the clock itself is watched on every tick. Second 3600 is still
    // allowed and 3601 stops the game, so the remaining 3599 seconds never run.
    QuickTime(gb, 7200);
  } catch (const gamefixture::Stop& s) {
    why = s.what();
  }
  EXPECT_NE(why.find("the game clock ran 3601 s"), std::string::npos) << why;
  EXPECT_EQ(gb->ComTime, 3601);
}

TEST_F(FixtureClockTest, WatchesABoardTheGameMadeItself) {
  ClockLimit = 100;
  GameBoardPtr other = NewMap();
  // The limit counts from the time at which a board starts and not from zero: 5000 plus 101 gives
  // the 5101 expected below.
  other->ComTime = 5000;
  std::string why;
  try {
    QuickTime(other, 500);
  } catch (const gamefixture::Stop& s) {
    why = s.what();
  }
  EXPECT_EQ(other->ComTime, 5101);
  EXPECT_NE(why.find("the game clock ran 101 s"), std::string::npos) << why;
  // The fixture did not make this board, so the test frees it, which works because the Stop was
  // caught above.
  DisposeMap(other);
}

}  // namespace

namespace {

class FixtureLogTest : public gamefixture::GameTest {};

TEST_F(FixtureLogTest, CatchesTheTestsLogLines) {
  // Asked once before the line is written, so that the later match can only come from this test's
  // own call.
  EXPECT_FALSE(LogSaid("NOTICE: the ford is held"));
  ErrorMessage_Fork("NOTICE: the ford is held");
  EXPECT_TRUE(LogSaid("NOTICE: the ford is held"));
}

}  // namespace
