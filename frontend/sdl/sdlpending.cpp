#include "frontend/sdl/sdlpending.h"

#include <cstdio>

#include "core/base/i18nmsg.h"
#include "core/base/vrenns_base.h"
#include "platform/files.h"

namespace sdlpending {

bool Terminal_BidiRTL = false;

std::u16string Conv_ToUni16(const std::string& s) {
  std::u16string out;
  if (SEnc != UTF8) {
    for (char ch : s) {
      unsigned char c = static_cast<unsigned char>(ch);
      out.push_back(SEnc == SINGLEBYTE || c < 0x80 ? char16_t(c) : u'?');
    }
    return out;
  }
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    int n = LengthMBChar(c, UTF8);
    if (n >= 2 && i + static_cast<std::size_t>(n) <= s.size()) {
      cp = c & (0xFF >> (n + 1));
      for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      i += static_cast<std::size_t>(n);
    } else {
      if (n) cp = '?';
      ++i;
    }
    if (cp > 0xFFFF) cp = '?';
    out.push_back(static_cast<char16_t>(cp));
  }
  return out;
}
std::string Conv_BidiRTL(const std::string& s) { return s; }

}  // namespace sdlpending

// Replaceable stand-ins: weak, so the foundation's own definitions win as
// soon as they are linked.
#define ZORVA_STANDIN __attribute__((weak))

ZORVA_STANDIN std::string I18N_MsgString(const std::string&, const std::string& key) { return key; }
ZORVA_STANDIN std::string I18N_Settings(const std::string&, const std::string& def) { return def; }

ZORVA_STANDIN SAttPtr StoreSAtt(SAttPtr& list, std::string_view line) {
  SAttPtr n = new SAtt{CutShortString(std::string(line)), nullptr};
  if (!list) {
    list = n;
  } else {
    SAttPtr t = list;
    while (t->Next) t = t->Next;
    t->Next = n;
  }
  return n;
}
ZORVA_STANDIN void RemoveSAtt(SAttPtr&, SAttPtr node) {
  if (node) node->Info.assign(1, '@');
}
ZORVA_STANDIN void PurgeSAtt(SAttPtr& list) {
  SAttPtr* p = &list;
  while (*p) {
    if ((*p)->Info == "@") {
      SAttPtr dead = *p;
      *p = dead->Next;
      delete dead;
    } else {
      p = &(*p)->Next;
    }
  }
}
ZORVA_STANDIN void DisposeSAtt(SAttPtr& list) {
  SAttPtr n = list;
  list = nullptr;
  while (n) {
    SAttPtr next = n->Next;
    delete n;
    n = next;
  }
}
ZORVA_STANDIN int16_t NumSAtts(SAttPtr list) {
  int16_t n = 0;
  for (; list; list = list->Next)
    if (list->Info != "@") ++n;
  return n;
}
ZORVA_STANDIN SAttPtr RetrieveSAtt(SAttPtr list, int32_t n) {
  if (n <= 0) return nullptr;
  for (; list; list = list->Next)
    if (list->Info != "@" && --n == 0) return list;
  return nullptr;
}
ZORVA_STANDIN std::string SAttValue(SAttPtr list, std::string_view label) {
  for (; list; list = list->Next) {
    const std::string& s = list->Info;
    std::size_t sp = s.find(' ');
    std::string l = s.substr(0, sp);
    if (l.size() != label.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < l.size() && same; ++i) {
      unsigned char a = static_cast<unsigned char>(l[i]), b = static_cast<unsigned char>(label[i]);
      if (a >= 'a' && a <= 'z') a -= 32;
      if (b >= 'a' && b <= 'z') b -= 32;
      same = a == b;
    }
    if (!same) continue;
    std::size_t lt = s.find('<'), gt = s.find('>', lt == std::string::npos ? 0 : lt);
    if (lt == std::string::npos || gt == std::string::npos) return "";
    return s.substr(lt + 1, gt - lt - 1);
  }
  return "";
}
ZORVA_STANDIN SAttPtr LoadStringList(const std::string& name) {
  std::FILE* f = plat::OpenFile(name, "rb");
  if (!f) return nullptr;
  SAttPtr list = nullptr;
  std::string line;
  bool first = true;
  int c;
  auto flush = [&]() {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!first && !line.empty()) StoreSAtt(list, line);
    first = false;
    line.clear();
  };
  while ((c = std::fgetc(f)) != EOF) {
    if (c == '\n')
      flush();
    else
      line.push_back(static_cast<char>(c));
  }
  if (!line.empty()) flush();
  std::fclose(f);
  return list;
}

