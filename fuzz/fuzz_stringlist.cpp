// links: zorva_rules
// The string-list files (messages, the I18N files, key-map texts, the
// meta-terrain scripts, the macro files, randmaps, ability, damage,
// effects, sdl_colors) with arbitrary contents: every entry read is one
// line of at most a short string, a list written back reads back the same,
// and used as the parser's macros it still gives a tree that can be freed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/textlines.h"
#include "core/base/vrenns_base.h"
#include "core/model/vrenns.h"
#include "fuzz/fuzzsupport.h"
#include "rules/qmparser.h"

namespace {
void Quiet(const std::string&) {}
void Check(bool ok) {
  if (!ok) std::abort();
}

std::vector<std::string> Lines(SAttPtr list) {
  std::vector<std::string> out;
  for (SAttPtr n = list; n; n = n->Next) out.push_back(n->Info);
  return out;
}

// The first word of each entry, the way the parser and the lookups name
// an entry.
std::string Label(const std::string& info) {
  std::size_t end = info.find_first_of(" <");
  return info.substr(0, end == std::string::npos ? info.size() : end);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::EnterScratchDir("stringlist");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetLogLineProc(&Quiet);
  Debug_MemoryLeak = false;
  const fuzzsupport::LiveCounts live;
  std::FILE* f = std::fopen("list.txt", "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  SAttPtr list = LoadStringList("list.txt");
  for (SAttPtr n = list; n; n = n->Next) {
    Check(!n->Info.empty() && n->Info.size() <= SATT_MAX_LEN);
    Check(n->Info.find('\n') == std::string::npos && n->Info.back() != '\r');
  }
  // Entries with a carriage return inside are refused by the writer;
  // everything else comes back as it went.
  bool has_cr = false;
  for (SAttPtr n = list; n; n = n->Next) has_cr = has_cr || n->Info.find('\r') != std::string::npos;
  Check(SaveStringList("back.txt", list) == !has_cr);
  if (!has_cr) {
    SAttPtr back = LoadStringList("back.txt");
    Check(Lines(back) == Lines(list));
    DisposeSAtt(back);
  }

  // The list in the places the game puts such lists: the message list
  // looked up by its own labels, and the parser's macros expanded by a
  // definition that names each of them.
  SAttPtr saved_msgs = I18N_Messages_SAtt;
  I18N_Messages_SAtt = list;
  std::string definition;
  int named = 0;
  for (SAttPtr n = list; n && named < 8; n = n->Next, ++named) {
    const std::string label = Label(n->Info);
    I18N_MsgString(label);
    definition += "Mecha\n" + label + " 1 2 3\n";
  }
  I18N_Messages_SAtt = saved_msgs;
  SAttPtr saved_macros = Parser_Macros;
  Parser_Macros = list;
  StringTextIn in(definition);
  VrennPtr tree = ReadVrenn(in, "list.txt");
  DisposeVrenn(tree);
  Parser_Macros = saved_macros;
  DisposeSAtt(list);
  fuzzsupport::AbortOnLeak(live);
  return 0;
}
