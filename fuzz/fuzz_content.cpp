// links: zorva_rules
// The content loaders, which find and read further files: the input is
// split at NUL bytes into the archetype, monster and STC lists and a
// design file; the lists are read as at start-up and the loaders then
// look up, copy and draw from them by names the input also holds. Every
// run ends, and everything loaded is freed again.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/rnd.h"
#include "core/model/vrenns.h"
#include "fuzz/fuzzsupport.h"
#include "rules/qmparser.h"

namespace {
const char* const kFiles[] = {"Series/ANPCdefault.txt", "Series/WMONdefault.txt", "Series/STCdefault.txt",
                              "Design/MEKfuzz.txt"};
void Quiet(const std::string&) {}

// The first "Name <...>" value of the text, to look things up by.
std::string FirstName(const std::string& text) {
  std::size_t p = text.find("Name <");
  if (p == std::string::npos) p = text.find("name <");
  if (p == std::string::npos) return "x";
  p += 6;
  std::size_t e = text.find('>', p);
  return text.substr(p, e == std::string::npos ? 40 : std::min<std::size_t>(e - p, 40));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::EnterScratchDir("content");
  if (::mkdir("Series", 0777) != 0 || ::mkdir("Design", 0777) != 0) std::abort();
  // A few macro words of each kind, kept for the whole run.
  for (const char* m : {"BATTROID <G 0 0 ?5>", "MECHA <G 0 ?0 ?5>", "ARMOR <S 1 ?1>", "COCKPIT <G 3 0 0>",
                        "GUN <G 4 2 ?1>", "CHARA <G 2 0 ?0>", "SCENE <G -3 ?0 ?0>", "SKILL <N 1 ?1 ?1>",
                        "STATS <S ?1 ?0>", "MONSTERKIND <G 2 1 ?0>"})
    StoreSAtt(Parser_Macros, m);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetLogLineProc(&Quiet);
  Debug_MemoryLeak = false;
  const fuzzsupport::LiveCounts live;
  SeedRandomGenerator(size > 0 ? data[0] : 0);

  std::vector<std::string> parts(4);
  std::size_t k = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && k < 3) {
      ++k;
      continue;
    }
    parts[k].push_back(static_cast<char>(data[i]));
  }
  for (std::size_t i = 0; i < 4; ++i) {
    std::FILE* f = std::fopen(kFiles[i], "wb");
    if (!f) return 0;
    std::fwrite(parts[i].data(), 1, parts[i].size(), f);
    std::fclose(f);
  }

  LoadArchetypes();
  VrennPtr got[] = {
      LoadNewNPC_WithoutErrorCheck(FirstName(parts[0])),
      LoadNewMonster_WithoutErrorCheck(FirstName(parts[1])),
      LoadNewSTC_WithoutErrorCheck(FirstName(parts[2])),
      LoadFile("MEKfuzz.txt", "Series\\;Design\\"),
      LoadVrennPattern("MEK*.txt", "Design\\"),
      LoadSingleMecha("MEK*.txt", "Design\\"),
      LoadNamedVrenn("Design\\MEKfuzz.txt", FirstName(parts[3])),
      LoadXRanPlot("*default.txt", "Series\\", size > 1 ? data[1] % 4 : 0, size > 2 ? data[2] % 7 : 0,
                   size > 3 ? data[3] % 8 : 0),
  };
  for (VrennPtr& v : got) DisposeVrenn(v);
  DisposeVrenn(Archetypes_List.Var());
  DisposeVrenn(WMonList.Var());
  DisposeVrenn(Standard_Equipment_List.Var());
  DisposeVrenn(STC_Item_List.Var());
  fuzzsupport::AbortOnLeak(live);
  return 0;
}
