// links: zorva_script zorva_frontend_text
//
// Runs arbitrary scripts, macros and messages on a small adventure: a root
// with a scene, a plot and a faction, and a board with the PC and two
// characters. The input is cut at newlines into the main script, three
// scripts stored under the labels A, B and C (also triggers), a command
// macro, a value macro and a message with its condition. The first byte
// chooses whether the texts are taken as they are or spelled from script
// words. Every run must return, leave the interpreter at rest (no nesting,
// an empty value stack), and free everything it made once the board is
// cleared.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "fuzz/fuzzsupport.h"
#include "rules/ability.h"
#include "rules/locale.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zscommands.h"
#include "script/engine/zsmessage.h"
#include "script/engine/zstriggers.h"
#include "tests/support/vrennkit.h"

namespace {

using vrennkit::Part;

void Quiet(const std::string&) {}

const char* const kWords[] = {
    "GOTO", "A", "B", "C", "ELSE", "IF=", "IF#", "IFG", "EXIT", "RETURN", "BLOCK", "ACCEPT", "PRINT",
    "M", "X", "X5", "?", "!", "GRABSOURCE", "GRABPC", "GRABNPC", "GRABPLOT", "GRABFACTION", "GRABSCENE",
    "GRABLOCAL", "GRABITEM", "GRABADVENTURE", "GNATT", "GSTAT", "-", "*", "D6", "D", "THREAT", "REWARD",
    "WMTHREAT", "NEXTDAY", "COMTIME", "?M1", "T1", "@1", "0", "1", "2", "9", "40", "-3", "70000",
    "2147483647", "\\VAL", "\\PC", "\\PERSONA", "\\FACRANK", "\\ELEMENT", "$", ",", "FUZZQUEUE",
    "FUZZDELETE", "FACMEM", "ESCENE", "MAPTILE", "RANGE", "SCENEID", "PCSKILLVAL", "SKROLL",
};

// Queues the next word as a trigger.
void ProcessFuzzQueue(ScriptRun& R) { SetTrigger(R.GB, ExtractWord(R.Event)); }

// Marks the grabbed vrenn for disposal when it is a thing (not a scene,
// plot or the like), as the real command does; the source may go too.
void ProcessFuzzDelete(ScriptRun& R) {
  VrennPtr g = Grabbed_Vrenn;
  if (g == nullptr || g->G < 0) return;
  Mark_VG_DisposeVrenn(g);
  if (g == R.Source) R.Source = nullptr;
}

void Setup() {
  SetLogLineProc(&Quiet);
  Debug_MemoryLeak = false;
  InitZorvaScript();
  RegisterScriptCommand("FUZZQUEUE", &ProcessFuzzQueue);
  RegisterScriptCommand("FUZZDELETE", &ProcessFuzzDelete);
}

VrennPtr Person(const std::string& name, int32_t team, int x, int32_t cid, int32_t uid) {
  VrennPtr c = Part(nullptr, VG_CHARACTER, 0, 0, 0);
  for (int i = 1; i <= 8; ++i) c->Stat[i] = 10;
  SetSAtt(c->SA, "NAME <" + name + ">");
  ExpandCharacter(c);
  SetNAtt(c->NA, NAG_LOCATION, NAS_TEAM, team);
  SetNAtt(c->NA, NAG_LOCATION, NAS_X, x);
  SetNAtt(c->NA, NAG_LOCATION, NAS_Y, 5);
  SetNAtt(c->NA, NAG_PERSONAL, NAS_CID, cid);
  SetNAtt(c->NA, NAG_EPISODEDATA, NAS_UID, uid);
  return c;
}

// An attribute line that cannot break: no angle brackets in the value.
std::string Line(const std::string& key, std::string value) {
  for (char& c : value)
    if (c == '<' || c == '>') c = ' ';
  return CutAttributeLine(key + " <" + value + ">");
}

std::vector<std::string> Texts(const uint8_t* data, size_t size) {
  std::vector<std::string> texts(1);
  bool spell = size > 0 && (data[0] & 1);
  std::vector<std::vector<uint8_t>> parts(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == '\n' && parts.size() < 7) {
      parts.emplace_back();
      continue;
    }
    parts.back().push_back(data[i]);
  }
  texts.clear();
  for (const auto& p : parts) {
    texts.push_back(spell ? fuzzsupport::SpellWords(kWords, p.data(), p.size())
                          : CutShortString(std::string(p.begin(), p.end())));
  }
  texts.resize(7);
  return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    Setup();
    ready = true;
  }
  const fuzzsupport::LiveCounts start;
  ResetRandomGenerator();
  std::vector<std::string> t = Texts(data, size);

  VrennPtr adv = Part(nullptr, VG_ADVENTURE, 0, 0, 0);
  VrennPtr scene = Part(adv, VG_SCENE, 1, 0, 2);
  VrennPtr plot = Part(nullptr, VG_PLOT, 0, 0, 0);
  InsertInvCom(adv, plot);
  SetSAtt(plot->SA, "ELEMENT1 <Character>");
  plot->Stat[1] = 40;
  VrennPtr fac = Part(nullptr, VG_FACTION, 3, 0, 0);
  InsertInvCom(adv, fac);
  GameBoardPtr gb = NewMap();
  gb->Scene = scene;
  AppendVrenn(gb->Meks, Person("Hero", NAV_DEFPLAYERTEAM, 5, 0, 1));
  AppendVrenn(gb->Meks, Person("Ama", 2, 7, 40, 2));
  AppendVrenn(gb->Meks, Person("Bo", -3, 9, 41, 3));
  VrennPtr src = Part(nullptr, VG_PROP, 0, 0, 0);
  AppendVrenn(gb->Meks, src);
  const char* labels[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    SetSAtt(src->SA, Line(labels[i], t[1 + i]));
    SetSAtt(plot->SA, Line(labels[i], t[1 + i]));
    SetSAtt(scene->SA, Line(labels[i], t[3 - i]));
  }
  StoreSAtt(SCRIPT_Macros.Var(), Line("M", t[4]));
  StoreSAtt(Value_Macros.Var(), Line("X", t[5]));
  SetSAtt(src->SA, Line("msg1", t[6]));
  SetSAtt(src->SA, Line("Cmsg1", t[1]));

  std::string trig = "null";
  InvokeEvent(t[0], gb, src, trig);
  if (NestLevel_Of_InvokeEvent != 0 || Old_Grabbed_Vrenn_StackLevel != 0) std::abort();
  std::string m = ScriptMessage("msg1", gb, src);
  FormatMessageString(m, gb, src);
  SetTrigger(gb, "A");
  SetTrigger(gb, "B");
  for (int call = 0; call < 3 && gb->Trig != nullptr; ++call) HandleTriggers(gb);
  if (NestLevel_Of_InvokeEvent != 0 || Old_Grabbed_Vrenn_StackLevel != 0) std::abort();

  // Clear up as the play loop would: purge what was marked, then free all.
  Grabbed_Vrenn = nullptr;
  Purge_VG_DisposeVrenn(gb->Meks);
  Purge_VG_AbsolutelyNothing(adv);
  gb->Scene = nullptr;
  DisposeMap(gb);
  DisposeVrenn(adv);
  DisposeSAtt(SCRIPT_Macros.Var());
  DisposeSAtt(Value_Macros.Var());
  Dispose_Script_DynamicEncounter();
  DisposeSAtt(Console_History);
  fuzzsupport::AbortOnLeak(start);
  return 0;
}
