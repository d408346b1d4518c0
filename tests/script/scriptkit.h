// Shared fixture of the script engine tests: the interpreter started with
// empty macro lists, a small adventure (root, one permanent scene) on a
// board, builders for characters on the board, and the message console read
// back as whole messages. Every vrenn and attribute node made in a test is
// checked to be freed again.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/locale.h"
#include "script/engine/grabvrenn.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zscommands.h"
#include "script/engine/zshooks.h"
#include "script/engine/zsvalue.h"
#include "tests/model/modeltest.h"
#include "tests/support/vrennkit.h"

namespace scriptkit {

using vrennkit::Part;

// What the script engine showed in the console during the test.
inline std::vector<std::string> g_said;
inline void Hear(const std::string& msg) { g_said.push_back(msg); }

class ScriptTest : public modeltest::VrennTest {
protected:
  void SetUp() override {
    VrennTest::SetUp();
    InitZorvaScript();
    g_said.clear();
    SetZSSayListener(&Hear);
    gb = NewMap();
    adv = Part(nullptr, VG_ADVENTURE, 0, 0, 0);
    SetSAtt(adv->SA, "NAME <Test Adventure>");
    scene = Part(adv, VG_SCENE, 1, 0, 2);
    SetSAtt(scene->SA, "NAME <Square>");
    gb->Scene = scene;
  }
  void TearDown() override {
    IntMenu = nullptr;
    I_PC = nullptr;
    I_NPC = nullptr;
    Grabbed_Vrenn = nullptr;
    if (gb != nullptr) gb->Scene = nullptr;  // the scene belongs to the adventure
    DisposeMap(gb);
    DisposeVrenn(adv);
    DoneZorvaScript();
    SetZSSayListener(nullptr);
    g_said.clear();
    DisposeSAtt(Console_History);
    VrennTest::TearDown();
  }

  // A character with a body, put on the board's list (on the map at x, y
  // when x > 0) on the team.
  VrennPtr OnBoard(const std::string& name, int32_t team, int x = 5, int y = 5) {
    VrennPtr c = Part(nullptr, VG_CHARACTER, 0, 0, 0);
    for (int i = 1; i <= 8; ++i) c->Stat[i] = 10;
    SetSAtt(c->SA, "NAME <" + name + ">");
    ExpandCharacter(c);
    SetNAtt(c->NA, NAG_LOCATION, NAS_TEAM, team);
    if (x > 0) {
      SetNAtt(c->NA, NAG_LOCATION, NAS_X, x);
      SetNAtt(c->NA, NAG_LOCATION, NAS_Y, y);
    }
    AppendVrenn(gb->Meks, c);
    return c;
  }

  // A vrenn holding the given attribute lines, hung in the adventure's
  // inventory (plots, factions, stories) or nowhere.
  VrennPtr Holder(int16_t g, std::initializer_list<const char*> lines, VrennPtr parent_inv = nullptr) {
    VrennPtr v = Part(nullptr, g, 0, 0, 0);
    for (const char* l : lines) SetSAtt(v->SA, l);
    if (parent_inv != nullptr) InsertInvCom(parent_inv, v);
    return v;
  }

  // Runs a script; returns the trigger as the script left it.
  std::string Run(const std::string& script, VrennPtr source = nullptr, std::string trigger = "T") {
    InvokeEvent(script, gb, source, trigger);
    return trigger;
  }

  int32_t Value(const std::string& expr, VrennPtr source = nullptr, GameBoardPtr board = nullptr) {
    std::string e = expr;
    return ScriptValue(e, board, source);
  }

  static void Macro(const std::string& line) { StoreSAtt(SCRIPT_Macros.Var(), line); }
  static void ValueMacro(const std::string& line) { StoreSAtt(Value_Macros.Var(), line); }

  // The console lines of the script engine, oldest first.
  static std::vector<std::string> Said() { return g_said; }
  static void ClearSaid() { g_said.clear(); }

  GameBoardPtr gb = nullptr;
  VrennPtr adv = nullptr;
  VrennPtr scene = nullptr;
};

}  // namespace scriptkit
