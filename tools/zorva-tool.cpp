// zorva-tool: small commands for content writers and for tests, run from
// the command line. Each command is one entry of the table below; a new
// command is a function and a line in the table.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/rnd.h"
#include "core/base/textlines.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/upcalls.h"
#include "core/model/vrenns.h"
#include "core/model/vrennsave.h"
#include "rules/locale.h"
#include "rules/qmparser.h"
#include "script/engine/zorvascript.h"
#include "tools/tool_check.h"
#include "tools/tool_defs.h"
#include "world/mapgen/randmaps.h"

namespace {

using Args = std::vector<std::string>;

// Exit codes: 0 done, 1 the input is bad or cannot be read, 2 the command
// line is wrong.
constexpr int kOk = 0;
constexpr int kBadInput = 1;
constexpr int kUsage = 2;

struct Command {
  const char* name;
  const char* args;  // shown in the help
  const char* help;
  int (*run)(const Args& args);
};

int Help(const Args& args);

// Reads FILE as save text and writes the list of vrenns back to standard
// output. A damaged file gives its error lines on standard error.
int RoundTrip(const Args& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "zorva-tool: roundtrip takes one FILE\n");
    return kUsage;
  }
  std::FILE* f = std::fopen(args[0].c_str(), "rb");
  if (!f) {
    std::fprintf(stderr, "zorva-tool: can not open %s: %s\n", args[0].c_str(), std::strerror(errno));
    return kBadInput;
  }
  bool ok = false;
  VrennPtr list = ReadCVrenns(f, &ok);
  std::fclose(f);
  if (!ok) return kBadInput;
  FileTextOut out(stdout);
  bool written = WriteCVrenns(out, list);
  DisposeVrenn(list);
  if (!written || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "zorva-tool: can not write the output\n");
    return kBadInput;
  }
  return kOk;
}

// The first vrenn of the definition FILE, read with the parser's macro
// words of the data directory, alone (the rest of the file is freed); nil
// when the file holds none. Opened tells whether the file could be read at
// all; when not, the reason is on standard error.
VrennPtr ReadFirstDefinition(const std::string& path, bool& opened) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  opened = f != nullptr;
  if (!f) {
    std::fprintf(stderr, "zorva-tool: can not open %s: %s\n", path.c_str(), std::strerror(errno));
    return nullptr;
  }
  Parser_Macros = LoadStringList(PARSER_MACRO_FILE);
  VrennPtr list = ReadVrenn(f, path);
  std::fclose(f);
  DisposeSAtt(Parser_Macros);
  if (list == nullptr) return nullptr;
  VrennPtr rest = list->Next;
  list->Next = nullptr;
  DisposeVrenn(rest);
  return list;
}

// Error lines logged so far (the tool's log goes to standard error).
int g_error_lines = 0;

// 50 lines of 50 two-digit terrain codes; false when the output fails.
bool PrintTerrain(const Location& map) {
  for (int y = 1; y <= YMAX; ++y)
    for (int x = 1; x <= XMAX; ++x) std::printf(x < XMAX ? "%02d " : "%02d\n", map(x, y).Terr);
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "zorva-tool: can not write the output\n");
    return false;
  }
  return true;
}

int PrintMapFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    std::fprintf(stderr, "zorva-tool: can not open %s: %s\n", path.c_str(), std::strerror(errno));
    return kBadInput;
  }
  Location map;
  std::string why;
  const bool ok = ReadMap(f, map, &why, false);
  std::fclose(f);
  if (!ok) {
    std::fprintf(stderr, "zorva-tool: %s is a map file that can not be read: %s\n", path.c_str(), why.c_str());
    return kBadInput;
  }
  return PrintTerrain(map) ? kOk : kBadInput;
}

// Builds the board of the scene that is the first vrenn of the definition
// FILE with the random map generator and prints its terrain: 50 lines of
// 50 two-digit codes. Run in the data directory, which holds the macro
// words, the map parameters and the fixed maps. SEED seeds the general
// generator; without it the generator starts where the game's does.
int Map(const Args& args) {
  if (args.empty() || args.size() > 2) {
    std::fprintf(stderr, "zorva-tool: map takes FILE and an optional SEED\n");
    return kUsage;
  }
  uint32_t seed = 0;
  const bool seeded = args.size() == 2;
  if (seeded) {
    const std::string& s = args[1];
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (s.empty() || s[0] < '0' || s[0] > '9' || *end != '\0' || errno != 0 || v > 0xFFFFFFFFull) {
      std::fprintf(stderr, "zorva-tool: SEED must be a number from 0 to 4294967295\n");
      return kUsage;
    }
    seed = static_cast<uint32_t>(v);
  }
  // A fixed map file (what the map editor saves into Series) is printed as
  // it stands; one that does not read is named with its fault, not read
  // again as a definition file line by line.
  if (toolcheck::IsFixedMapFile(args[0])) return PrintMapFile(args[0]);
  bool opened = false;
  VrennPtr list = ReadFirstDefinition(args[0], opened);
  if (!opened) return kBadInput;
  if (list == nullptr || list->G != VG_SCENE) {
    std::fprintf(stderr, "zorva-tool: the first vrenn of %s is not a scene\n", args[0].c_str());
    DisposeVrenn(list);
    return kBadInput;
  }
  // The board owns the scene. The generator's door signs are localised
  // messages.
  InitI18nMsg();
  InitRandMaps();
  if (seeded) SeedRandomGenerator(seed);
  // A fixed map the scene names that cannot be used leaves the board open
  // ground and says so in an error line: the tool then fails.
  const int errors_before = g_error_lines;
  GameBoardPtr GB = RandomMap(list);
  if (GB == nullptr) {
    DisposeVrenn(list);
    DoneRandMaps();
    DoneI18nMsg();
    return kBadInput;
  }
  const int result = PrintTerrain(GB->Map) ? kOk : kBadInput;
  DisposeMap(GB);
  DoneRandMaps();
  DoneI18nMsg();
  if (result != kOk) return result;
  return g_error_lines > errors_before ? kBadInput : kOk;
}

// What the script showed, printed as it comes.
void PrintSaid(const std::string& msg) { std::printf("said: %s\n", msg.c_str()); }

// Runs the script stored under LABEL on the first vrenn of the definition
// FILE, headless, on a fresh board: a scene becomes the board's scene,
// anything else stands on the board. Prints every console line the script
// showed ("said: "), then the triggers left queued ("trigger: ") and the
// exit the script asked for ("return: " and the code, or "return: none").
// Run in the data directory, which holds the macro files.
int Script(const Args& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "zorva-tool: script takes FILE and LABEL\n");
    return kUsage;
  }
  bool opened = false;
  VrennPtr list = ReadFirstDefinition(args[0], opened);
  if (!opened) return kBadInput;
  if (list == nullptr) {
    std::fprintf(stderr, "zorva-tool: %s holds no vrenn\n", args[0].c_str());
    return kBadInput;
  }
  Debug_TraceMacro = false;  // the word-by-word trace is for the game's own log
  // The interpreter reads the lancemate persona, a definition file, as it
  // starts; the game has the parser's macro words loaded by then.
  Parser_Macros = LoadStringList(PARSER_MACRO_FILE);
  InitZorvaScript();
  DisposeSAtt(Parser_Macros);
  std::string script = ZS_GetString(list, args[1]);
  if (script.empty()) {
    std::fprintf(stderr, "zorva-tool: the first vrenn of %s has no script under %s\n", args[0].c_str(),
                 args[1].c_str());
    DoneZorvaScript();
    DisposeVrenn(list);
    return kBadInput;
  }
  GameBoardPtr GB = NewMap();
  if (list->G == VG_SCENE) {
    GB->Scene = list;  // the board owns it now
  } else {
    AppendVrenn(GB->Meks, list);
  }
  SetZSSayListener(&PrintSaid);
  std::string trigger = args[1];
  InvokeEvent(script, GB, list, trigger);
  SetZSSayListener(nullptr);
  for (SAttPtr t = GB->Trig; t != nullptr; t = t->Next) std::printf("trigger: %s\n", t->Info.c_str());
  if (GB->QuitTheGame) {
    std::printf("return: %d\n", GB->ReturnCode);
  } else {
    std::printf("return: none\n");
  }
  Grabbed_Vrenn = nullptr;
  DisposeMap(GB);
  DoneZorvaScript();
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "zorva-tool: can not write the output\n");
    return kBadInput;
  }
  return kOk;
}

const Command kCommands[] = {
    {"help", "", "lists the commands", &Help},
    {"roundtrip", "FILE", "reads FILE as save text and writes it back to standard output", &RoundTrip},
    {"map", "FILE [SEED]", "prints the terrain of the random map of the scene in FILE (run in data)", &Map},
    {"check", "[--pending FILE]", "in the data directory: loads the shipped content and its scripts, prints every problem", &tooldefs::Check},
    {"designs", "FILE...", "a header line, then one line per vrenn of definition files: name, kind, mass, value, legality",
     &tooldefs::Designs},
    {"savetext", "FILE", "reads a definition file and writes it as save text", &tooldefs::SaveText},
    {"script", "FILE LABEL", "runs the script LABEL of the first vrenn in FILE on a board (run in data)", &Script},
};

int Help(const Args& /*args*/) {
  std::printf("usage: zorva-tool COMMAND [ARGUMENTS]\ncommands:\n");
  for (const Command& c : kCommands) {
    std::string use = std::string(c.name) + (*c.args ? std::string(" ") + c.args : std::string());
    std::printf("  %-20s %s\n", use.c_str(), c.help);
  }
  return kOk;
}

// Log lines are the tool's error messages; standard output is for results.
void ToStderr(const std::string& line) {
  if (line.rfind("ERROR", 0) == 0) ++g_error_lines;
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace

int main(int argc, char** argv) {
  SetLogLineProc(&ToStderr);
  // The tool has no dialog: the log line on standard error is the message.
  ModelUp().DialogMsg = [](const std::string&) {};
  Debug_MemoryLeak = false;  // the memory trace is for the game's own log
  if (argc < 2) {
    Help({});
    return kUsage;
  }
  Args args(argv + 2, argv + argc);
  for (const Command& c : kCommands)
    if (std::strcmp(argv[1], c.name) == 0) return c.run(args);
  std::fprintf(stderr, "zorva-tool: unknown command \"%s\"; \"zorva-tool help\" lists them\n", argv[1]);
  return kUsage;
}
