/*
 * Three commands load content definitions, judge them and print the outcome. Each installs a log
 * procedure, starts the content units, reads vrenn lists, frees them and stops the units, in that
 * order. The check gathers error and warning lines in one vector through a file-wide pointer, adds
 * its own findings on designs, images and job names to the same vector, and prints them at the
 * end. The other two commands send log lines to standard error, so that standard output holds only
 * the table or the save text.
 */
#include "tools/tool_defs.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/qmcpit.h"
#include "core/model/qmguard.h"
#include "core/model/qmholder.h"
#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"
#include "core/model/qmmovers.h"
#include "core/model/qmprop.h"
#include "core/model/qmsensor.h"
#include "core/model/qmsupport.h"
#include "core/model/qmswag.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennsave.h"
#include "core/model/vrennutil.h"
#include "platform/files.h"
#include "rules/qmparser.h"
#include "script/engine/zorvascript.h"
#include "tools/tool_check.h"

namespace tooldefs {
namespace {

// main returns these values as the exit status, so they must agree with the codes of the command
// table's other commands.
constexpr int kOk = 0;
constexpr int kBad = 1;
constexpr int kUsage = 2;

// File-wide because a log procedure gets only the line and can carry no state. It points at a
// local of Check and must be null again before that returns.
std::vector<std::string>* g_capture = nullptr;

// Written by size and not as a format, so a percent sign in a message stays plain text.
void ToStderr(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

// The unit lines of the debug configuration are for the game's log.
void Quiet(const std::string& line) {
  if (line.rfind("DEBUG:", 0) != 0) ToStderr(line);
}

// Lines with other prefixes are dropped. Check also calls this directly, so its own findings need
// the "ERROR:" prefix to be counted.
void Capture(const std::string& line) {
  if (g_capture && (line.rfind("ERROR:", 0) == 0 || line.rfind("WARNING:", 0) == 0)) g_capture->push_back(line);
}

// The units the content needs, in the game's start-up order, without the
// data directory check (so "designs" also works on files elsewhere).
void StartContentUnits() {
  InitPseudoSmartPointer();
  InitI18nMsg();
  InitTexutil();
  InitRnd();
  InitVrenns();
  InitUI4QM();
  InitVrennUtil();
  InitQMMecha();
  InitQMMovers();
  InitQMModule();
  InitQMSupport();
  InitQMCpit();
  InitQMHolder();
  InitQMGuard();
  InitQMSensor();
  InitQMSwag();
  InitQMProp();
  InitQMWeapon();
  InitRpgdice();
  InitQMParser();
}

// The exact reverse of the start-up order, so each unit stops while the ones started before it are
// still up. A unit added above needs its place here too.
void StopContentUnits() {
  DoneQMParser();
  DoneRpgdice();
  DoneQMWeapon();
  DoneQMProp();
  DoneQMSwag();
  DoneQMSensor();
  DoneQMGuard();
  DoneQMHolder();
  DoneQMCpit();
  DoneQMSupport();
  DoneQMModule();
  DoneQMMovers();
  DoneQMMecha();
  DoneVrennUtil();
  DoneUI4QM();
  DoneVrenns();
  DoneRnd();
  DoneTexutil();
  DoneI18nMsg();
  DonePseudoSmartPointer();
}

// Sets ok to false on failure but never to true, so one flag can serve a whole run of files. A
// file that opens but holds no vrenn gives an empty list and leaves ok alone. The caller frees the
// list.
VrennPtr ReadArgFile(const std::string& name, bool& ok) {
  std::FILE* f = plat::OpenFile(name, "rb");
  if (f == nullptr) {
    std::fprintf(stderr, "zorva-tool: can not open %s\n", name.c_str());
    ok = false;
    return nullptr;
  }
  VrennPtr list = ReadVrenn(f, name);
  std::fclose(f);
  return list;
}

}  // namespace

// What the data names and the data directory must hold: the sprite sheets
// and portraits in Image, and the shown names of jobs in the name file.
// One problem line for each thing missing, naming where it was named.
struct NamedThings {
  std::vector<std::string>* out;
  std::vector<std::string> seen;  // each missing thing reported once per place

  void Report(const std::string& where, const std::string& what) {
    std::string line = "ERROR: " + where + ": " + what;
    // Whole lines are compared, place included: two vrenns of one name in one file lacking the
    // same sprite give one line, while vrenns of different names give one each.
    for (const std::string& l : seen)
      if (l == line) return;
    seen.push_back(line);
    out->push_back(line);
  }
  void Image(const std::string& where, const std::string& attr, const std::string& name) {
    // An empty name means there is no image to look for.
    if (name.empty()) return;
    if (!plat::FileExists(std::string("Image\\") + name))
      Report(where, attr + " \"" + name + "\" is not in Image");
  }
  void Attributes(const std::string& where, SAttPtr sa) {
    Image(where, "SDL_SPRITE", SAttValue(sa, "SDL_SPRITE"));
    Image(where, "SDL_PORTRAIT", SAttValue(sa, "SDL_PORTRAIT"));
    std::string job = SAttValue(sa, "JOB");
    if (!job.empty() && SAttValue(I18N_Name_SAtt, ConcatenateLabel("Jobs", job)).empty())
      Report(where, "the job \"" + job + "\" has no name in " + std::string(I18N_NAME_FILE));
  }
  // Siblings by the loop, sub-components and inventory by recursion. The place is handed down
  // unchanged, so a line names the file and the vrenn itself, not its parents.
  void Tree(const std::string& where, const Vrenn* list) {
    for (const Vrenn* v = list; v != nullptr; v = v->Next) {
      Attributes(where + ": \"" + VrennName(v) + "\"", v->SA);
      Tree(where, v->SubCom);
      Tree(where, v->InvCom);
    }
  }
};

int Check(const Args& args) {
  std::set<std::string> pending;
  if (args.size() == 2 && args[0] == "--pending") {
    if (!toolcheck::ReadPendingWords(args[1], pending)) {
      std::fprintf(stderr, "zorva-tool: can not read the pending words in %s\n", args[1].c_str());
      return kBad;
    }
  } else if (!args.empty()) {
    std::fprintf(stderr, "zorva-tool: check takes no arguments but --pending FILE\n");
    return kUsage;
  }
  // Tested before anything is started, so these returns have nothing to undo.
  for (const char* dir : {"Design", "Series", "GameData"}) {
    if (!plat::DirectoryExists(dir)) {
      std::fprintf(stderr, "zorva-tool: no %s directory here; run check in the data directory\n", dir);
      return kBad;
    }
  }
  std::vector<std::string> lines;
  // Capturing begins before the units start, so that problems logged while they load count as
  // well.
  g_capture = &lines;
  SetLogLineProc(&Capture);
  StartContentUnits();
  int designs = 0;
  for (const std::string& file : plat::ListFiles(std::string(DESIGN_DIRECTORY) + DEFAULT_SEARCH_PATTERN)) {
    std::string name = DESIGN_DIRECTORY + file;
    VrennPtr list = ReadVrennFile(name);
    for (VrennPtr v = list; v != nullptr; v = v->Next) {
      // Only top-level mecha are counted and tested for design faults; the Tree call below still
      // looks at vrenns of every kind.
      if (v->G != VG_MECHA) continue;
      ++designs;
      for (const std::string& fault : MechaDesignFaults(v))
        Capture("ERROR: " + name + ": mecha \"" + VrennName(v) + "\": " + fault);
    }
    NamedThings{&lines, {}}.Tree(name, list);
    DisposeVrenn(list);
  }
  NamedThings named{&lines, {}};
  named.Tree("the archetypes", Archetypes_List);
  named.Tree("the monsters", WMonList);
  named.Tree("the standard equipment", Standard_Equipment_List);
  named.Tree("the standard items", STC_Item_List);
  for (int type = 1; type <= 14; ++type)
    named.Attributes("meta-terrain type " + std::to_string(type), META_TERRAIN_SCRIPTS(type));
  // The definition files of Series as the game reads them (their own
  // problem lines), then their scripts, plots and scenes.
  for (const std::string& file : plat::ListFiles("Series\\*.txt")) {
    std::string name = std::string("Series\\") + file;
    // Upper-cased first, so the file is skipped however its name is written on disk.
    if (toolcheck::IsFixedMapFile(name) || UpCase(file) == "RCJOBS.TXT") continue;
    VrennPtr list = ReadVrennFile(name);
    NamedThings{&lines, {}}.Tree(name, list);
    DisposeVrenn(list);
  }
  std::vector<std::string> notes;
  InitZorvaScript();
  // Capture is passed as the procedure to put back, so problems logged after a quiet reading still
  // reach the vector.
  toolcheck::CheckContent(pending, lines, notes, &Capture);
  DoneZorvaScript();
  StopContentUnits();
  // Only after the units have stopped, so that lines logged during shutdown are captured too.
  SetLogLineProc(&ToStderr);
  g_capture = nullptr;
  for (const std::string& l : lines) std::printf("%s\n", l.c_str());
  for (const std::string& l : notes) std::printf("%s\n", l.c_str());
  std::printf("%d mecha designs; %zu problems\n", designs, lines.size());
  // Warnings count as problems, notes do not: two warnings and five notes print "2 problems" and
  // return 1, while notes alone return 0.
  return lines.empty() ? kOk : kBad;
}

int Designs(const Args& args) {
  if (args.empty()) {
    std::fprintf(stderr, "zorva-tool: designs takes one or more FILEs\n");
    return kUsage;
  }
  SetLogLineProc(&Quiet);
  StartContentUnits();
  bool ok = true;
  std::printf("name\tkind\tmass\tvalue\tlegality\n");
  for (const std::string& name : args) {
    // One log per file, made before the reading so that it can be asked about the vrenns
    // afterwards.
    ParserProblemLog problems;
    VrennPtr list = ReadArgFile(name, ok);
    for (VrennPtr v = list; v != nullptr; v = v->Next) {
      // Two tests: a vrenn the parser had to repair is illegal whatever its kind, and a mecha must
      // also be free of design faults.
      bool legal = !problems.Repaired(v) && (v->G != VG_MECHA || MechaDesignFaults(v).empty());
      std::printf("%s\t%s\t%s\t%d\t%s\n", VrennName(v).c_str(), KindLabel(v).c_str(), MassString(v).c_str(),
                  VrennValue(v), legal ? "legal" : "illegal");
    }
    DisposeVrenn(list);
  }
  StopContentUnits();
  // An unreadable file adds no rows and does not stop the files after it; it only turns the result
  // to 1.
  return ok ? kOk : kBad;
}

int SaveText(const Args& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "zorva-tool: savetext takes one FILE\n");
    return kUsage;
  }
  SetLogLineProc(&Quiet);
  StartContentUnits();
  bool ok = true;
  VrennPtr list = ReadArgFile(args[0], ok);
  if (ok) {
    FileTextOut out(stdout);
    // Standard output is buffered, so a failed write may show only at the flush; both results are
    // tested.
    if (!WriteCVrenns(out, list) || std::fflush(stdout) != 0) {
      std::fprintf(stderr, "zorva-tool: can not write the output\n");
      ok = false;
    }
  }
  DisposeVrenn(list);
  StopContentUnits();
  return ok ? kOk : kBad;
}

}  // namespace tooldefs
