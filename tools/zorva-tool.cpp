// zorva-tool: small commands for content writers and for tests, run from
// the command line. Each command is one entry of the table below; a new
// command is a function and a line in the table.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/textlines.h"
#include "core/model/vrennsave.h"
#include "core/model/vrenns.h"

// TEMPORARY: the name lookups the kind rules call, for as long as the
// message unit has not landed. They are weak, so the real ones win as soon
// as they are linked; delete this block then.
__attribute__((weak)) std::string I18N_Name(const std::string&, const std::string& MsgLabel) { return MsgLabel; }
__attribute__((weak)) std::string I18N_Name(const std::string& MsgLabel) { return MsgLabel; }
__attribute__((weak)) std::string I18N_Name_WithDefault(const std::string&, const std::string& DefaultMsg) {
  return DefaultMsg;
}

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

const Command kCommands[] = {
    {"help", "", "lists the commands", &Help},
    {"roundtrip", "FILE", "reads FILE as save text and writes it back to standard output", &RoundTrip},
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
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace

int main(int argc, char** argv) {
  SetLogLineProc(&ToStderr);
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
