// The game-level test fixture: the whole game started as the text programs
// start it, on a headless screen, with a scripted player at the keyboard.
//
//   class MyTest : public gamefixture::GameTest {};
//   TEST_F(MyTest, Attack) {
//     VrennPtr mek = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 10, 10);
//     player.Press("Attack").Choose("Warden Rifle").Keys(" ").Cancel();
//     Play([&] { /* any game routine that asks the player */ });
//     EXPECT_TRUE(DialogSaid("hits"));   // Play failed the test on a stop
//   }
//
// Per test: a temporary directory holding a copy of the shipped data/
// (GameData, Design, Series, Image, doc, zorva.cfg, ...) and an empty
// SaveGame, made the working directory; the start-up units of the text
// programs started in their order (content lists loaded from the copy), with
// a headless screen in place of the window; `gb`, a fresh board (open ground,
// all tiles seen, clock 0) with a scene (`scene`, VG_SCENE 1) holding team 1
// (the player) and team 2 (its enemy). TearDown frees the board, stops the
// units in reverse and removes the directory.
//
// The scripted player (`player`) answers, in order, each time the game waits
// for input: Choose(text) / ChooseValue(v) at a menu (the item whose text is
// `text`, or the only item containing it; letter-key prefixes "a) " ignored),
// Press("Attack") a key-map command by its name in zorva.cfg (also "Wait" =
// "Stop"), Keys(raw) raw keys, Type(text) a line of text and Enter at a text
// prompt, Cancel() Escape, More() a blank at a "more" wait. A step that does
// not fit the question asked, or a question when no step is left, stops the
// game with a gamefixture::Stop naming the wait (menu items, prompt, last
// dialog lines and the screen); it never hangs. Steps left unused at the end
// of the test fail it too.
//
// Watchdogs: the game clock of gb, of every board given to Watch() and of
// every board AdvanceGameClock moves may advance at most ClockLimit game
// seconds (default one week); a run of
// StallLimit key polls with neither the clock nor the script moving, or
// WallLimit seconds of wall time without progress (default 30), stops the
// game the same way. A thread ends the process with a message if the game
// stops making progress without even polling (WallLimit + 15 s).
//
// Play(fn) runs fn and turns a Stop into a test failure, returning false;
// outside Play a Stop fails the test as an uncaught exception. Helpers:
// AddMecha (a shipped design with a pilot, deployed), AddCharacter, Screen(),
// Row(n), Dialog() (the console history), DialogSaid(part), LogLines(),
// LogSaid(part), DataFile(name).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/model/vrenns.h"
#include "rules/locale.h"
#include "tests/support/testsupport.h"

namespace gamefixture {

// Why the game was stopped: the script had no answer, the answer did not fit
// the question, or a watchdog fired. what() names the wait.
struct Stop : std::runtime_error {
  explicit Stop(const std::string& why) : std::runtime_error(why) {}
};

class Player {
public:
  Player& Choose(const std::string& item_text);
  Player& ChooseValue(std::int32_t value);
  Player& Press(const std::string& command);
  Player& Keys(const std::string& raw);
  Player& Type(const std::string& text);
  Player& Cancel();
  Player& More();

  std::size_t Left() const { return steps_.size(); }
  // The steps not yet used, described.
  std::vector<std::string> Unused() const;
  // Each answer given, as "<wait> -> <step>", in order.
  const std::vector<std::string>& Transcript() const { return transcript_; }
  // The key-map code of a command name; throws Stop for an unknown name.
  static unsigned char CommandKey(const std::string& command);

  enum class Kind { Menu, MenuValue, Keys, Text, Cancel, More };
  struct Step {
    Kind kind;
    std::string text;
    std::int32_t value = 0;
    std::string label;  // how Describe names it, when not by kind
    std::string Describe() const;
  };

private:
  friend class ScriptedPresenter;
  std::deque<Step> steps_;
  std::vector<std::string> transcript_;
};

class GameTest : public ::testing::Test {
public:
  GameTest();
  ~GameTest() override;

protected:
  void SetUp() override;
  void TearDown() override;

  // Runs fn; a Stop becomes a test failure (with the wait it names) and the
  // result is false.
  bool Play(const std::function<void()>& fn);
  // Puts another board (one the game made) under the clock watchdog.
  void Watch(GameBoardPtr board);
  // The board goes where the fixture cannot follow (the game will free
  // it): from now on its clock is read only when the clock moves it.
  void Unwatch(GameBoardPtr board);

  // A copy of the shipped design of that name (from Design/*.txt) with a
  // random pilot of the given skill rank, deployed on the board at (x, y)
  // for the team. nullptr (and a test failure) when no design has the name.
  VrennPtr AddMecha(const std::string& design, std::int32_t team, int x, int y,
                    const std::string& pilot_name = "", int skill_rank = 5);
  // A character with the standard body, on foot at (x, y) for the team.
  VrennPtr AddCharacter(const std::string& name, std::int32_t team, int x, int y);

  // The screen rows (1-based, trailing blanks removed) and all of them.
  static std::string Row(int row);
  static std::string Screen();
  // The dialog console's kept lines, oldest first.
  static std::vector<std::string> Dialog();
  static bool DialogSaid(const std::string& part);
  // The log lines written during the test (from debug.log in the debug
  // configuration, caught on their way out in the others).
  std::vector<std::string> LogLines() const;
  bool LogSaid(const std::string& part) const;
  // A path inside the test's copy of data/.
  std::string DataFile(const std::string& name) const { return dir_.File(name); }

  GameBoardPtr gb = nullptr;
  VrennPtr scene = nullptr;
  Player player;

  std::int32_t ClockLimit = 7 * 86400;
  long StallLimit = 200000;
  double WallLimit = 30.0;

private:
  friend class ScriptedPresenter;
  testsupport::TempDir dir_;
  std::unique_ptr<class ScriptedPresenter> presenter_;
  bool started_ = false;
  bool saved_leak_trace_ = false;
  long log_start_ = 0;  // where debug.log stood when the test began
};

// The fixture under way; nullptr outside a test.
GameTest* CurrentGameTest();
// Tells the watchdogs that a second of game time passed on the board (the
// fixture installs it as the game clock's watch, SetClockWatch).
void ClockTick(GameBoardPtr board);

}  // namespace gamefixture
