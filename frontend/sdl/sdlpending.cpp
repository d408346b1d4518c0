#include "frontend/sdl/sdlpending.h"

#include <cstdio>

#include "platform/files.h"

namespace sdlpending {

namespace {
KeyMapDesc g_keymap[NUMMAPPEDKEYS + 1];
KeyMapDesc g_dummy_key;
FontSearchNameDesc g_big[MAXFONTSEARCHNAMENUM + 1], g_small[MAXFONTSEARCHNAMENUM + 1];
FontSearchNameDesc g_dummy_font;
std::string g_dirs[MAXFONTSEARCHDIRNUM + 1];
std::string g_dummy_dir;

const unsigned char kDefaultKeys[NUMMAPPEDKEYS + 1] = {
    0,   '=', '+', '[', ']', '5', RPK_LEFT, RPK_DOWNLEFT, RPK_DOWN, RPK_UPLEFT, RPK_DOWNRIGHT,
    RPK_UP, RPK_UPRIGHT, RPK_RIGHT, '.', 'l', 'A', 'Q', 't', 'h', '.', '/', 'R', ',', 'i', 'e',
    '>', 'B', 'L', 'a', 'M', 'u', 'm', 'X', '<', 'C', 'F', 's', 'E', 'Z', 'V', 'H', 'S', 'T',
    '>', '-', ';', 'r', 'b', '0', 'P', '!', '@', '#', '5', '[', ']', '-', '=', RPK_UP,
    RPK_DOWN, RPK_LEFT, RPK_RIGHT, RPK_UPRIGHT, RPK_DOWNRIGHT, RPK_UPLEFT, RPK_DOWNLEFT, '/',
    '@', '\\', '*', '*', '~'};
}  // namespace

KeyMapDesc& KeyMap(int kmc) {
  if (kmc < 1 || kmc > NUMMAPPEDKEYS) return g_dummy_key;
  return g_keymap[kmc];
}


FontSearchNameDesc& FontSearchName_Big(int i) {
  return (i >= 1 && i <= MAXFONTSEARCHNAMENUM) ? g_big[i] : g_dummy_font;
}
FontSearchNameDesc& FontSearchName_Small(int i) {
  return (i >= 1 && i <= MAXFONTSEARCHNAMENUM) ? g_small[i] : g_dummy_font;
}
std::string& FontSearchDir(int i) {
  return (i >= 1 && i <= MAXFONTSEARCHDIRNUM) ? g_dirs[i] : g_dummy_dir;
}

bool SDL_Mini, DoFullScreen, FrameSkip, SDL_NoTimeEvent, SkipAnim, Cheat_Display,
    Cheat_Display_SW, UseAdvancedColoring, SDL_AAFont, SDL_AAFont_Shaded, SDL_Show_MenuScrollBar,
    Show_MenuScrollBar, Show_MenuPage, Mouse_Active, SelectMenu_Scroll_By_Edge, Debug_TraceMacro,
    Cheat_Restore_AddMenuKey, Terminal_BidiRTL, KeyBind_RogueMove;
bool SelectMenu_UpDown_By_MouseWheel_UD, SelectMenu_UpDown_By_MouseWheel_UD_Reverse,
    SelectMenu_UpDown_By_MouseWheel_LR, SelectMenu_UpDown_By_MouseWheel_LR_Reverse,
    SelectMenu_Scroll_By_MouseWheel_UD, SelectMenu_Scroll_By_MouseWheel_UD_Reverse,
    SelectMenu_Scroll_By_MouseWheel_LR, SelectMenu_Scroll_By_MouseWheel_LR_Reverse,
    SelectMenu_ScrollPage_By_MouseWheel_UD, SelectMenu_ScrollPage_By_MouseWheel_UD_Reverse,
    SelectMenu_ScrollPage_By_MouseWheel_LR, SelectMenu_ScrollPage_By_MouseWheel_LR_Reverse;
int16_t ScreenSize_Width, ScreenSize_Height, ScreenPos_X, ScreenPos_Y, FontSize_Big,
    FontSize_Small, FrameInterval, KeySamplingInterval, SleepGranularity, DrawWallMode, Pad_Left,
    Pad_Top, SDL_ScrollBar_Size;
uint8_t Alpha_Level;
std::string ProhibitationHead, ProhibitationTrail;

namespace {
struct AutoDefaults {
  AutoDefaults() { ResetPendingDefaults(); }
};
}  // namespace

void ResetPendingDefaults() {
  for (int i = 1; i <= NUMMAPPEDKEYS; ++i) g_keymap[i].KCode = kDefaultKeys[i];
  const char* files_big[] = {"", "", "", "meiryo.ttc", "msgothic.ttc", "msmincho.ttc", "VeraBd.ttf"};
  const char* files_small[] = {"", "", "", "meiryo.ttc", "msgothic.ttc", "msmincho.ttc",
                               "VeraMoBd.ttf"};
  const int16_t size_big[] = {0, 15, 14, 15, 15, 15, 14};
  const int16_t size_small[] = {0, 13, 11, 13, 13, 13, 11};
  for (int i = 1; i <= MAXFONTSEARCHNAMENUM; ++i) {
    g_big[i] = FontSearchNameDesc{files_big[i], 0, size_big[i]};
    g_small[i] = FontSearchNameDesc{files_small[i], 0, size_small[i]};
  }
  g_dirs[1] = "";
  g_dirs[2] = "Image";
  g_dirs[3] = "";
  g_dirs[4] = "/usr/share/fonts/truetype/ttf-bitstream-vera";
  g_dirs[5] = "/usr/share/fonts/truetype";
  g_dirs[6] = "/usr/local/share/fonts";
  SDL_Mini = DoFullScreen = SDL_NoTimeEvent = SkipAnim = Cheat_Display = Cheat_Display_SW = false;
  FrameSkip = true;
  UseAdvancedColoring = SDL_AAFont = SDL_AAFont_Shaded = SDL_Show_MenuScrollBar = false;
  Show_MenuScrollBar = Show_MenuPage = Debug_TraceMacro = Cheat_Restore_AddMenuKey = false;
  Terminal_BidiRTL = KeyBind_RogueMove = false;
  Mouse_Active = SelectMenu_Scroll_By_Edge = true;
  SelectMenu_UpDown_By_MouseWheel_UD = SelectMenu_UpDown_By_MouseWheel_UD_Reverse = false;
  SelectMenu_UpDown_By_MouseWheel_LR = SelectMenu_UpDown_By_MouseWheel_LR_Reverse = false;
  SelectMenu_Scroll_By_MouseWheel_UD = true;
  SelectMenu_Scroll_By_MouseWheel_UD_Reverse = false;
  SelectMenu_Scroll_By_MouseWheel_LR = SelectMenu_Scroll_By_MouseWheel_LR_Reverse = false;
  SelectMenu_ScrollPage_By_MouseWheel_UD = SelectMenu_ScrollPage_By_MouseWheel_UD_Reverse = false;
  SelectMenu_ScrollPage_By_MouseWheel_LR = true;
  SelectMenu_ScrollPage_By_MouseWheel_LR_Reverse = false;
  ScreenSize_Width = ScreenSize_Height = 0;
  ScreenPos_X = ScreenPos_Y = -1;
  FontSize_Big = FontSize_Small = 0;
  FrameInterval = 33;
  KeySamplingInterval = 11;
  SleepGranularity = 0;
  DrawWallMode = 1;
  Pad_Left = Pad_Top = 0;
  SDL_ScrollBar_Size = 12;
  Alpha_Level = 135;
  ProhibitationHead = "! ) , . > ? ] }";
  ProhibitationTrail = "( < [ {";
}

namespace {
AutoDefaults g_auto_defaults;
}

std::string I18N_MsgString(const std::string&, const std::string& key) { return key; }
std::string I18N_Settings(const std::string&, const std::string& def) { return def; }

int LengthMBChar(unsigned char c) {
  if (c < 0x80) return 0;
  if (c < 0xC0) return 1;
  if (c < 0xE0) return 2;
  if (c < 0xF0) return 3;
  if (c < 0xF8) return 4;
  return 1;
}
bool IsMBCharLeadByte(unsigned char c) { return LengthMBChar(c) >= 2; }

bool DeleteWhiteSpace(std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  s.erase(0, i);
  return i > 0;
}
std::string ExtractWord(std::string& s) {
  bool a, b;
  return ExtractWord(s, a, b);
}
std::string ExtractWord(std::string& s, bool& space_deleted, bool& word_is_i18n) {
  space_deleted = DeleteWhiteSpace(s);
  word_is_i18n = false;
  if (s.empty()) return "";
  unsigned char c = static_cast<unsigned char>(s[0]);
  if (IsMBCharLeadByte(c)) {
    std::size_t n = static_cast<std::size_t>(LengthMBChar(c));
    if (n > s.size()) n = s.size();
    word_is_i18n = true;
    std::string w = s.substr(0, n);
    s.erase(0, n);
    return w;
  }
  std::size_t i = 0;
  while (i < s.size() && s[i] != ' ' && s[i] != '\t' &&
         !IsMBCharLeadByte(static_cast<unsigned char>(s[i])))
    ++i;
  std::string w = s.substr(0, i);
  s.erase(0, i);
  return w;
}
int32_t ExtractValue(std::string& s) {
  std::string w = ExtractWord(s);
  if (w.empty()) return 0;
  std::size_t i = 0;
  bool neg = false;
  if (w[0] == '-') {
    neg = true;
    i = 1;
  }
  long long v = 0;
  if (i >= w.size()) return 0;
  for (; i < w.size(); ++i) {
    if (w[i] < '0' || w[i] > '9') return 0;
    v = v * 10 + (w[i] - '0');
    if (v > 2147483647LL) v = 2147483647LL;
  }
  return static_cast<int32_t>(neg ? -v : v);
}
std::string TailMBChar(const std::string& s) {
  if (s.empty()) return "";
  std::size_t i = s.size() - 1;
  while (i > 0 && LengthMBChar(static_cast<unsigned char>(s[i])) == 1) --i;
  return s.substr(i);
}
std::string TextDecode(const std::string& s) { return s; }
bool TextISO646_AllowableCheck(unsigned char c) {
  return c >= 0x20 && c <= 0x7E && c != '%' && c != '<' && c != '>';
}
std::string CutShortString(const std::string& s) {
  if (s.size() <= 255) return s;
  std::size_t n = 255;
  while (n > 0 && LengthMBChar(static_cast<unsigned char>(s[n])) == 1) --n;
  return s.substr(0, n);
}

std::u16string Conv_ToUni16(const std::string& s) {
  std::u16string out;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    int n = LengthMBChar(c);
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

using namespace sdlpending;

SAttPtr StoreSAtt(SAttPtr& list, const std::string& line) {
  SAttPtr n = new SAtt{line, nullptr};
  if (!list) {
    list = n;
  } else {
    SAttPtr t = list;
    while (t->Next) t = t->Next;
    t->Next = n;
  }
  return n;
}
void RemoveSAtt(SAttPtr&, SAttPtr node) {
  if (node) node->Info = "@";
}
void PurgeSAtt(SAttPtr& list) {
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
void DisposeSAtt(SAttPtr& list) {
  SAttPtr n = list;
  list = nullptr;
  while (n) {
    SAttPtr next = n->Next;
    delete n;
    n = next;
  }
}
int16_t NumSAtts(SAttPtr list) {
  int16_t n = 0;
  for (; list; list = list->Next)
    if (list->Info != "@") ++n;
  return n;
}
SAttPtr RetrieveSAtt(SAttPtr list, int n) {
  if (n <= 0) return nullptr;
  for (; list; list = list->Next)
    if (list->Info != "@" && --n == 0) return list;
  return nullptr;
}
std::string SAttValue(SAttPtr list, const std::string& label) {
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
SAttPtr LoadStringList(const std::string& name) {
  std::FILE* f = plat::OpenFile(name, "rb");
  if (!f) return nullptr;
  SAttPtr list = nullptr;
  std::string line;
  bool first = true;
  int c;
  auto flush = [&]() {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!first && !line.empty()) StoreSAtt(list, CutShortString(line));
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

