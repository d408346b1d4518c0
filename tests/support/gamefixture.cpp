/*
 * Runs game code on a headless text screen and answers its questions from a list of steps the test
 * wrote beforehand. SetUp builds a working directory, the presenter, the units and a board; game
 * code run under Play then reaches ScriptedPresenter::Poll whenever it waits for a key, and Poll
 * turns the next Player step into key codes. Anything that goes wrong there throws Stop, which
 * Play turns into a test failure, while a guard thread watches for a game that no longer polls.
 * The plain function hooks find the running test through file-level pointers, so these serve one
 * test at a time, set in SetUp and cleared in TearDown.
 */
#include "tests/support/gamefixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <span>
#include <thread>

#include "core/base/errmsg.h"
#include "core/base/iconv.h"
#include "core/base/program.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/startup.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/vrennutil.h"
#include "frontend/common/rpgmenu.h"
#include "frontend/frontend.h"
#include "frontend/text/context.h"
#include "frontend/text/screen.h"
#include "frontend/text/textenc.h"
#include "frontend/text/textprograms.h"
#include "frontend/text/waits.h"
#include "game/coreunits.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/movement.h"
#include "rules/qmchars.h"
#include "rules/qmparser.h"
#include "world/clock/clock.h"

namespace gamefixture {

namespace {

using Clock = std::chrono::steady_clock;

GameTest* g_current = nullptr;
// Filled by the log hook while a test runs and emptied in SetUp, so lines of an earlier test do
// not show up in LogLines.
std::vector<std::string> g_log;
void CatchLogLine(const std::string& line) { g_log.push_back(line); }
// Not an owner: the test's presenter_ holds the object. InitHeadlessScreen and ClockTick take no
// test argument, so they reach the presenter through this pointer.
ScriptedPresenter* g_presenter = nullptr;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// The item text without the "a) " prefix the letter keys put in front.
std::string WithoutLetterKey(const std::string& s) {
  // The length is tested first so that both indexed characters exist. "a) Chat" becomes "Chat";
  // the character before the bracket is not checked.
  if (s.size() >= 3 && s[1] == ')' && s[2] == ' ') return s.substr(3);
  return s;
}

std::string LastDialogLines(int n) {
  std::vector<std::string> lines;
  for (SAttPtr a = Console_History; a != nullptr; a = a->Next)
    if (SAttIsLive(a)) lines.push_back(a->Info);
  std::string out;
  // With fewer than n lines the difference is negative and is raised to 0, so all are shown. Six
  // lines and n of 4 start at index 2.
  int from = std::max<int>(0, static_cast<int>(lines.size()) - n);
  for (std::size_t i = static_cast<std::size_t>(from); i < lines.size(); ++i) out += "\n    " + lines[i];
  return out.empty() ? " (none)" : out;
}

std::string ScreenDump() {
  std::string out;
  // A Stop can be described when no screen is open, so this is asked before any row is read.
  if (!crt::ScreenOpen()) return " (screen closed)";
  for (int r = 0; r < crt::MaxRow(); ++r) {
    std::string s = crt::RowText(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    out += "\n  |" + s;
  }
  return out;
}

}  // namespace

// ---- the script ------------------------------------------------------------

Player& Player::Choose(const std::string& item_text) {
  steps_.push_back(Step{Kind::Menu, item_text, 0, ""});
  return *this;
}
Player& Player::ChooseValue(std::int32_t value) {
  steps_.push_back(Step{Kind::MenuValue, "", value, ""});
  return *this;
}
Player& Player::Press(const std::string& command) {
  // The key is looked up while the script is being written, so an unknown command throws Stop from
  // this call and not later at the wait. The label keeps the command's name for messages, where
  // the bare key code would say little.
  steps_.push_back(Step{Kind::Keys, std::string(1, static_cast<char>(CommandKey(command))), 0,
                        "press " + Quote(command)});
  return *this;
}
Player& Player::Keys(const std::string& raw) {
  steps_.push_back(Step{Kind::Keys, raw, 0, ""});
  return *this;
}
Player& Player::Type(const std::string& text) {
  steps_.push_back(Step{Kind::Text, text, 0, ""});
  return *this;
}
Player& Player::Cancel() {
  steps_.push_back(Step{Kind::Cancel, "", 0, ""});
  return *this;
}
Player& Player::More() {
  steps_.push_back(Step{Kind::More, "", 0, ""});
  return *this;
}

// Command names are compared without regard to ASCII case, but aliases must match exactly. An
// alias is resolved by calling this again with the command it stands for, so the key still comes
// from KeyMap. Both tables are read from index 1.
unsigned char Player::CommandKey(const std::string& command) {
  std::string name = command == "Wait" ? "Stop" : command;
  std::string up = name;
  for (char& c : up)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (int i = 1; i <= NUMMAPPEDKEYS; ++i) {
    std::string n = KeyMap[i].CmdName;
    for (char& c : n)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (n == up) return KeyMap[i].KCode;
  }
  for (int i = 1; i <= KEYMAPALIASMAX; ++i) {
    if (KeyMapAlias[i].CmdAlias == name) return CommandKey(KeyMapAlias[i].CmdName);
  }
  throw Stop("the script presses " + Quote(command) + ", which is no key-map command");
}

// Poll removes each step as it takes it, so what is left here is what the game did not ask for.
// TearDown reports these as a failure.
std::vector<std::string> Player::Unused() const {
  std::vector<std::string> out;
  for (const Step& s : steps_) out.push_back(s.Describe());
  return out;
}

std::string Player::Step::Describe() const {
  if (!label.empty()) return label;
  switch (kind) {
    case Kind::Menu: return "choose " + Quote(text);
    case Kind::MenuValue: return "choose the item of value " + std::to_string(value);
    case Kind::Keys: return "keys " + Quote(text);
    case Kind::Text: return "type " + Quote(text);
    case Kind::Cancel: return "cancel";
    case Kind::More: return "more";
  }
  return "?";
}

// ---- the presenter: answers from the script, watches for progress ---------

class ScriptedPresenter : public crt::Presenter {
public:
  explicit ScriptedPresenter(GameTest* test, Player* player) : test_(test), player_(player) {
    // The progress time starts at zero, so it must be stamped before the guard thread runs, or the
    // first look would find an enormous idle time. The test name is also complete by then, since
    // the guard reads it.
    Progress();
    test_name_ = ::testing::UnitTest::GetInstance()->current_test_info()
                     ? std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                           "." + ::testing::UnitTest::GetInstance()->current_test_info()->name()
                     : std::string("?");
    guard_ = std::thread([this] { Guard(); });
  }
  ~ScriptedPresenter() override {
    {
      // The flag is set under the mutex the guard holds while it tests it. The join must follow
      // before the members go away, because the guard uses the mutex, the condition variable and
      // the strings until it returns.
      std::lock_guard<std::mutex> lock(mu_);
      quit_ = true;
    }
    cv_.notify_all();
    if (guard_.joinable()) guard_.join();
  }

  void Present(int, int, int, int) override {}
  void Sleep(int) override {}

  // Keys of a step already begun go out first, one per poll, and a key the buffer refuses stays at
  // the front for the next poll. Only a poll with a negative timeout, a wait without end, takes a
  // new step from the script.
  bool Poll(int timeout_ms) override {
    CheckWatchdogs();
    if (!pending_.empty()) {
      if (crt::KeyBufPut(pending_.front())) pending_.pop_front();
      Progress();
      return true;
    }
    // Progress sets the counter back to zero, so only looks in an unbroken run count: with a
    // StallLimit of 1000 the 1001st throws.
    if (timeout_ms >= 0) {
      // A look without waiting finds nothing: the script only answers
      // questions, it never types ahead.
      if (++idle_polls_ > test_->StallLimit)
        throw Stop("no progress: " + std::to_string(test_->StallLimit) +
                   " key polls without the clock or the script moving" + DescribeWait());
      return true;
    }
    crt::WaitInfo w = crt::CurrentWait();
    // Noted before the script is asked, so that the guard's message names this wait even if
    // nothing after it completes.
    SetLastWait(WaitName(w));
    if (player_->steps_.empty()) throw Stop("the script ran out" + DescribeWait());
    // Copied, because removing the front step would leave a reference dangling. The transcript
    // line is written before the answer is tried, so a step that does not fit the wait is recorded
    // too.
    Player::Step step = player_->steps_.front();
    player_->steps_.pop_front();
    player_->transcript_.push_back(WaitName(w) + " -> " + step.Describe());
    Answer(w, step);
    Progress();
    // The first key is handed over in this same poll, since the game is blocked on it. The rest of
    // the step follows in later polls.
    if (!pending_.empty()) {
      if (crt::KeyBufPut(pending_.front())) pending_.pop_front();
    }
    return true;
  }

  [[noreturn]] void InputEnded() override { throw Stop("input ended" + DescribeWait()); }

  // A second of game time passed on some board. A board the clock moves
  // comes under the watch from where its clock stood (a new board at the
  // address of a freed one starts again). Only here, where the board has
  // just been moved and so is alive, is its clock read: a board the game
  // freed since stays in the list with the clock it last showed. The
  // fixture's board and those given to Watch are read at every poll too.
  void ClockMoved(GameBoardPtr board) {
    if (board != nullptr) {
      bool known = false;
      for (Watched& w : boards_) {
        if (w.board != board) continue;
        known = true;
        // A clock behind the recorded start means the address now belongs to another board. One
        // second is taken off to count the tick just reported: a start of 5000 and a clock of 1
        // give a new start of 0 and one second passed.
        if (board->ComTime < w.start) w.start = board->ComTime - 1;
        w.last = board->ComTime;
        CheckClock(w);
      }
      // Boards found this way are not marked as given, so later polls check the stored clock and
      // do not read through the pointer, which may be stale by then.
      if (!known) boards_.push_back({board, board->ComTime - 1, board->ComTime, false});
    }
    CheckWall();
    Progress();
  }

  void CheckWatchdogs() {
    for (Watched& w : boards_) {
      if (w.given) w.last = w.board->ComTime;
      CheckClock(w);
    }
    CheckWall();
  }

  // A board already in the list keeps its entry, so watching it again does not move its start
  // forward or stretch the limit. Null is ignored.
  void WatchBoard(GameBoardPtr board) {
    if (board == nullptr) return;
    for (const Watched& w : boards_)
      if (w.board == board) return;
    boards_.push_back({board, board->ComTime, board->ComTime, true});
  }
  void ForgetBoards() { boards_.clear(); }
  // The entry stays with its last clock; only the reading at every poll ends. Call it before the
  // board is freed, or the next poll reads freed memory.
  void UnwatchBoard(GameBoardPtr board) {
    for (Watched& w : boards_)
      if (w.board == board) w.given = false;
  }

  static std::string DescribeWait() {
    crt::WaitInfo w = crt::CurrentWait();
    std::string out = "\n  while the game waits at: " + WaitName(w);
    if (w.Kind == crt::WaitKind::Menu && w.Menu != nullptr) {
      // Items are counted from 1 because SelectItem is compared with the same count, here and in
      // Answer.
      int i = 1;
      for (RPGMenuItem* it = w.Menu->FirstItem; it != nullptr; it = it->Next, ++i) {
        out += "\n    " + std::string(i == w.Menu->SelectItem ? "> " : "  ") + Quote(it->Msg) +
               " (value " + std::to_string(it->Value) + ")";
      }
    }
    out += "\n  last dialog lines:" + LastDialogLines(4);
    out += "\n  screen:" + ScreenDump();
    return out;
  }

private:
  static std::string WaitName(const crt::WaitInfo& w) {
    switch (w.Kind) {
      case crt::WaitKind::Menu: {
        int n = w.Menu ? w.Menu->NumItem : 0;
        std::string first = w.Menu && w.Menu->FirstItem ? w.Menu->FirstItem->Msg : "";
        return "a menu of " + std::to_string(n) + " items (first " + Quote(first) + ")";
      }
      case crt::WaitKind::Text: return "the text prompt " + Quote(w.Prompt);
      case crt::WaitKind::More: return "a \"more\" wait " + Quote(w.Prompt);
      case crt::WaitKind::Key:
        return w.Prompt.empty() ? std::string("a key wait") : "a key wait for the " + w.Prompt;
    }
    return "?";
  }

  void Answer(const crt::WaitInfo& w, const Player::Step& step) {
    // Throws on every call, and the code below counts on that: past the first check the menu
    // pointer is known not to be null.
    auto misfit = [&](const std::string& wanted) {
      throw Stop("the script wants to " + step.Describe() + " (" + wanted + ")" + DescribeWait());
    };
    switch (step.kind) {
      case Player::Kind::Menu:
      case Player::Kind::MenuValue: {
        if (w.Kind != crt::WaitKind::Menu || w.Menu == nullptr) misfit("a menu");
        int target = FindItem(w.Menu, step);
        if (target == 0) misfit("no such item in the menu");
        // The selection is walked to the item with the menu keys of the current key map, then
        // confirmed with a space. From item 2 to item 5 the difference is 3, giving three downs;
        // from 5 to 2 it is -3, giving three ups.
        int delta = target - w.Menu->SelectItem;
        unsigned char down = KeyMap[KMC_MENUDOWN].KCode, up = KeyMap[KMC_MENUUP].KCode;
        for (; delta > 0; --delta) pending_.push_back(down);
        for (; delta < 0; ++delta) pending_.push_back(up);
        pending_.push_back(' ');
        break;
      }
      // Raw keys, like Cancel, fit every kind of wait, so a script can use them where the other
      // steps would be refused.
      case Player::Kind::Keys:
        for (char c : step.text) pending_.push_back(static_cast<unsigned char>(c));
        break;
      case Player::Kind::Text:
        if (w.Kind != crt::WaitKind::Text) misfit("a text prompt");
        for (char c : step.text) pending_.push_back(static_cast<unsigned char>(c));
        // Enter closes the prompt, so the step's text should not contain it.
        pending_.push_back(13);
        break;
      case Player::Kind::Cancel: pending_.push_back(27); break;
      case Player::Kind::More:
        if (w.Kind != crt::WaitKind::More && w.Kind != crt::WaitKind::Key) misfit("a \"more\" or key wait");
        pending_.push_back(' ');
        break;
    }
  }

  // Returns a position counted from 1, or 0 for no usable match. An exact text wins wherever it
  // stands; a partial one counts only if it is unique. With "Chat later" and "Chat", the text
  // "Chat" gives 2, "later" gives 1, and "hat" gives 0 because two items contain it. By value, the
  // first item that has it is taken.
  static int FindItem(RPGMenu* m, const Player::Step& step) {
    int i = 1, contains = 0, hits = 0;
    for (RPGMenuItem* it = m->FirstItem; it != nullptr; it = it->Next, ++i) {
      if (step.kind == Player::Kind::MenuValue) {
        if (it->Value == step.value) return i;
        continue;
      }
      if (it->Msg == step.text || WithoutLetterKey(it->Msg) == step.text) return i;
      if (!step.text.empty() && it->Msg.find(step.text) != std::string::npos) {
        contains = i;
        ++hits;
      }
    }
    return hits == 1 ? contains : 0;
  }

  struct Watched {
    GameBoardPtr board;
    std::int32_t start;  // the clock when the watch began
    std::int32_t last;   // the clock the board showed when last moved
    bool given;          // the fixture's board or one given to Watch: alive
                         // while the test runs, so read at every poll
  };

  void CheckClock(const Watched& w) {
    // Widened to 64 bits before subtracting, so that distant clocks cannot overflow. Reaching the
    // limit exactly is still allowed.
    std::int64_t passed = static_cast<std::int64_t>(w.last) - w.start;
    if (passed > test_->ClockLimit)
      throw Stop("the game clock ran " + std::to_string(passed) + " s, past the limit of " +
                 std::to_string(test_->ClockLimit) + " s" + DescribeWait());
  }

  // Runs on the game's own thread, from polls and clock ticks, which is why it may throw where
  // Guard cannot.
  void CheckWall() {
    double idle = std::chrono::duration<double>(Clock::now() - LastProgress()).count();
    if (idle > test_->WallLimit)
      throw Stop("no progress for " + std::to_string(static_cast<int>(idle)) + " s of wall time" + DescribeWait());
  }

  void Progress() {
    idle_polls_ = 0;
    // The guard thread reads this time without the mutex, so it is atomic. Relaxed order is enough
    // because no other data is published through it; the poll counter stays on the game's thread.
    last_progress_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
  }
  Clock::time_point LastProgress() const {
    return Clock::time_point(Clock::duration(last_progress_.load(std::memory_order_relaxed)));
  }

  void SetLastWait(const std::string& s) {
    std::lock_guard<std::mutex> lock(mu_);
    last_wait_ = s;
  }

  // The last resort: the game stopped even polling. Nothing can be thrown
  // into the game from here, so the process ends with a message.
  void Guard() {
    std::unique_lock<std::mutex> lock(mu_);
    while (!quit_) {
      // The wait releases the mutex while it sleeps, so SetLastWait and the destructor can get in.
      // Awake, the guard holds it and can read the last wait's text.
      cv_.wait_for(lock, std::chrono::milliseconds(250));
      if (quit_) break;
      double idle = std::chrono::duration<double>(Clock::now() - LastProgress()).count();
      // The extra 15 seconds give CheckWall the first chance, which fails one test and lets the
      // others run. With a WallLimit of 60, a game still polling is stopped after 60 seconds, and
      // a silent one ends the process after 75.
      if (idle > test_->WallLimit + 15.0) {
        std::fprintf(stderr, "\nWATCHDOG: %s made no progress for %d s of wall time and no longer polls for"
                             " input; last wait: %s\n",
                     test_name_.c_str(), static_cast<int>(idle), last_wait_.c_str());
        // _Exit runs no destructors and need not flush streams, so the message is pushed out
        // first.
        std::fflush(stderr);
        std::_Exit(1);
      }
    }
  }

  GameTest* test_;
  Player* player_;
  std::deque<unsigned char> pending_;
  std::vector<Watched> boards_;
  long idle_polls_ = 0;
  std::atomic<Clock::rep> last_progress_{0};
  std::string test_name_;
  // Guards quit_ and last_wait_, the two members both threads touch that are not atomic.
  std::mutex mu_;
  std::condition_variable cv_;
  bool quit_ = false;
  std::string last_wait_ = "none yet";
  std::thread guard_;
};

// ---- start-up --------------------------------------------------------------

namespace {

void InitHeadlessScreen() {
  UnitStartLine("headless screen");
  textenc::UseTerminalEncoding();
  crt::SetRemapKeys(false);
  // Takes the pointer as it stands, so SetUp must create the presenter before it starts the units.
  crt::SetPresenter(g_presenter);
}
void DoneHeadlessScreen() {
  UnitDoneLine("headless screen");
  crt::SetPresenter(nullptr);
}

// Where the text programs install their terminal or window.
const UnitEntry kHeadlessUnits[] = {
    {"headless", InitHeadlessScreen, DoneHeadlessScreen},
};

// Each test works on its own copy, so saves and logs it writes do not reach the shipped data. The
// save directory is made even when the data has none.
void CopyData(const std::string& to) {
  namespace fs = std::filesystem;
  fs::copy(ZORVA_DATA_DIR, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::create_directories(fs::path(to) / "SaveGame");
}

}  // namespace

GameTest* CurrentGameTest() { return g_current; }

GameTest::GameTest() = default;
GameTest::~GameTest() = default;

void GameTest::SetUp() {
  CopyData(dir_.path());
  dir_.ChangeInto();
  g_current = this;
  presenter_ = std::make_unique<ScriptedPresenter>(this, &player);
  g_presenter = presenter_.get();
  // Remembered before the units start and the trace is switched off below, so that TearDown can
  // put the earlier setting back.
  saved_leak_trace_ = Debug_MemoryLeak;
  Program_Kind = ProgramKind::TextWindow;
  ResetUI4QMDefaults();
  // Set before the first unit starts, so TearDown stops the units even when SetUp breaks off
  // halfway.
  started_ = true;
  // The headless entry comes after the core units and before the text screen ones, so the
  // presenter is already installed when those start.
  for (std::span<const UnitEntry> units :
       {kCoreUnits, std::span<const UnitEntry>(kHeadlessUnits), kTextScreenUnits, kRulesUnits, kTextDisplayUnits})
    StartUnits(units.data(), units.size());
  // Thousands of vrenns come and go in a game test; their trace lines would
  // only slow the debug build down.
  Debug_MemoryLeak = false;
  g_log.clear();
  SetLogLineProc(CatchLogLine);
  std::error_code ec;
  // Marks where start-up's own log lines end, so LogLines returns only later ones. A missing file
  // sets the error code, and the mark becomes 0.
  log_start_ = static_cast<long>(std::filesystem::file_size("debug.log", ec));
  if (ec) log_start_ = 0;
  crt::KeyBufClear();
  IsMenuActive = false;  // a test stopped inside a menu leaves it set
  gb = NewMap();
  ASSERT_NE(gb, nullptr);
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) gb->Map(x, y).Visible = true;
  scene = NewVrenn(nullptr);
  scene->G = VG_SCENE;
  scene->S = 1;
  SetSAtt(scene->SA, "NAME <Test Field>");
  // Each team carries its own reaction to the other, so the enmity is written twice, once from
  // either side.
  for (std::int32_t t : {NAV_DEFPLAYERTEAM, NAV_DEFENEMYTEAM}) {
    VrennPtr team = NewVrenn(nullptr);
    team->G = VG_TEAM;
    team->S = static_cast<std::int16_t>(t);
    std::int32_t other = t == NAV_DEFPLAYERTEAM ? NAV_DEFENEMYTEAM : NAV_DEFPLAYERTEAM;
    SetNAtt(team->NA, NAG_SIDEREACTION, static_cast<std::int16_t>(other), NAV_AREENEMIES);
    InsertSubCom(scene, team);
  }
  gb->Scene = scene;
  presenter_->WatchBoard(gb);
  SetClockWatch(ClockTick);
}

// The order matters. The clock hook and the board list go before the board is freed, so nothing
// reads it afterwards. The units stop while the presenter still exists, because stopping the
// headless entry takes it off the screen; only then is it destroyed, which also joins the guard
// thread.
void GameTest::TearDown() {
  if (player.Left() > 0) {
    std::string left;
    for (const std::string& s : player.Unused()) left += "\n    " + s;
    ADD_FAILURE() << player.Left() << " script steps were never asked for:" << left;
  }
  SetClockWatch(nullptr);
  if (presenter_) presenter_->ForgetBoards();
  DisposeMap(gb);
  scene = nullptr;
  if (started_) StopUnits();
  SetLogLineProc(nullptr);
  Debug_MemoryLeak = saved_leak_trace_;
  Program_Kind = ProgramKind::Console;
  ResetUI4QMDefaults();
  g_presenter = nullptr;
  presenter_.reset();
  g_current = nullptr;
}

// Stop unwinds the game from wherever it was waiting, so after false the game's state may be half
// changed. Other exceptions pass through to the test framework.
bool GameTest::Play(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const Stop& stop) {
    ADD_FAILURE() << stop.what();
    return false;
  }
  return true;
}

void GameTest::Watch(GameBoardPtr board) { presenter_->WatchBoard(board); }
void GameTest::Unwatch(GameBoardPtr board) { presenter_->UnwatchBoard(board); }

void ClockTick(GameBoardPtr board) {
  // The pointer is null outside SetUp and TearDown, and a tick then does nothing.
  if (g_presenter != nullptr) g_presenter->ClockMoved(board);
}

VrennPtr GameTest::AddMecha(const std::string& design, std::int32_t team, int x, int y,
                            const std::string& pilot_name, int skill_rank) {
  VrennPtr mek = nullptr;
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir_.File("Design"))) files.push_back(e.path().string());
  // Directory order is unspecified; sorting makes the same file win on every machine when two
  // files hold a design of this name.
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) {
    mek = LoadNamedVrenn(f, design);
    if (mek != nullptr) break;
  }
  // The first vrenn found by name decides. If it is not a mecha the search does not go on to later
  // files, and the test fails as for a missing design.
  if (mek == nullptr || mek->G != VG_MECHA) {
    ADD_FAILURE() << "no mecha design named " << Quote(design) << " in Design/";
    DisposeVrenn(mek);
    return nullptr;
  }
  VrennPtr pilot = RandomPilot(80, skill_rank);
  if (!pilot_name.empty()) SetSAtt(pilot->SA, "NAME <" + pilot_name + ">");
  SetNAtt(mek->NA, NAG_LOCATION, NAS_X, x);
  SetNAtt(mek->NA, NAG_LOCATION, NAS_Y, y);
  DeployMek(gb, mek, pilot, team);
  return mek;
}

VrennPtr GameTest::AddCharacter(const std::string& name, std::int32_t team, int x, int y) {
  VrennPtr pc = RandomSoldier(80, 5);
  SetSAtt(pc->SA, "NAME <" + name + ">");
  SetNAtt(pc->NA, NAG_LOCATION, NAS_X, x);
  SetNAtt(pc->NA, NAG_LOCATION, NAS_Y, y);
  SetNAtt(pc->NA, NAG_LOCATION, NAS_TEAM, team);
  DeployMek(gb, pc, true);
  return pc;
}

// Rows count from 1 here and from 0 in crt, so Row(1) is the top line. Trailing blanks are cut to
// keep comparisons short.
std::string GameTest::Row(int row) {
  std::string s = crt::RowText(row - 1);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string GameTest::Screen() {
  std::string out;
  for (int r = 1; r <= crt::MaxRow(); ++r) out += Row(r) + "\n";
  return out;
}

std::vector<std::string> GameTest::Dialog() {
  std::vector<std::string> lines;
  for (SAttPtr a = Console_History; a != nullptr; a = a->Next)
    if (SAttIsLive(a)) lines.push_back(a->Info);
  return lines;
}

std::vector<std::string> GameTest::LogLines() const {
  std::vector<std::string> lines;
  std::string text = testsupport::ReadFile("debug.log");
  // Only text past the mark counts; a file no longer than the mark gives no lines.
  if (static_cast<long>(text.size()) > log_start_) text = text.substr(static_cast<std::size_t>(log_start_));
  else text.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // A last line without a newline is still kept, while a closing newline adds no empty line:
    // "a\nb" and "a\nb\n" both give two.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  // Hooked lines follow the file's lines whatever their order in time, so positions in the result
  // do not tell which came first across the two sources.
  lines.insert(lines.end(), g_log.begin(), g_log.end());
  return lines;
}

bool GameTest::LogSaid(const std::string& part) const {
  for (const std::string& l : LogLines())
    if (l.find(part) != std::string::npos) return true;
  return false;
}

bool GameTest::DialogSaid(const std::string& part) {
  for (const std::string& l : Dialog())
    if (l.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace gamefixture
