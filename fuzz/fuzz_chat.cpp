// links: zorva_script zorva_frontend_text
//
// The chat filler on arbitrary text: the message and the word lists come
// from the input (cut at newlines: the message, then threats, nouns,
// adjectives and phrases, each list one line, its words split at "|"),
// the speaker's gender, age and traits from its first bytes. Threats that
// name themselves, tokens cut off at the end and broken multibyte
// characters must all give a line of at most 255 bytes, without a NUL
// byte or a leading blank, and return.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrenns.h"
#include "script/social/chat.h"

namespace {

void Quiet(const std::string&) {}

SAttPtr ListOf(const std::string& line) {
  SAttPtr list = nullptr;
  std::string word;
  for (char c : line + "|") {
    if (c != '|') {
      word += c;
      continue;
    }
    StoreSAtt(list, word);
    word.clear();
  }
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  SetLogLineProc(&Quiet);
  std::vector<std::string> lines(1);
  for (size_t i = 4; i < size; ++i) {
    if (data[i] == '\n' && lines.size() < 5) lines.emplace_back();
    else lines.back() += static_cast<char>(data[i]);
  }
  lines.resize(5);
  SAttPtr* lists[] = {&Threat_List, &Noun_List, &Adjective_List, &Phrase_List};
  for (int i = 0; i < 4; ++i) *lists[i] = ListOf(lines[i + 1]);

  VrennPtr npc = NewVrenn(nullptr);
  npc->G = VG_CHARACTER;
  SetNAtt(npc->NA, NAG_CHARDESCRIPTION, NAS_GENDER, data[0] % 3);
  SetNAtt(npc->NA, NAG_CHARDESCRIPTION, NAS_DAGE, static_cast<int8_t>(data[1]));
  SetNAtt(npc->NA, NAG_CHARDESCRIPTION, static_cast<int16_t>(-(data[2] % 7 + 1)), static_cast<int8_t>(data[3]));

  const std::string filled = FormatChatStringByGender(lines[0], npc);
  // A word on its own is the list's text as it stands; only the lines
  // made of them are held to the rules.
  PersonalizeGenderTraits(lines[0].empty() ? 'A' : lines[0][0], npc);
  for (const std::string& out : {filled, IdleChatter(npc)}) {
    if (out.size() > 255 || out.find('\0') != std::string::npos) {
      std::fprintf(stderr, "bad chat line of %zu bytes\n", out.size());
      std::abort();
    }
  }
  if (!filled.empty() && filled[0] == ' ') std::abort();

  DisposeVrenn(npc);
  for (SAttPtr* l : lists) DisposeSAtt(*l);
  if (NumLiveVrennAllocations() != 0 || NumLiveSAttAllocations() != 0) {
    std::fprintf(stderr, "the run left vrenns or attributes behind\n");
    std::abort();
  }
  return 0;
}
