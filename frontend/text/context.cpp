/*
 * Turns key codes into game commands, puts messages into screen zones, keeps and scrolls the
 * dialogue history, pages through long lists and edits a line of typed text. Output is measured or
 * wrapped in terminal cells, not bytes, and then goes through WriteMBCharStr, which converts it
 * when the terminal needs another form. Game keys pass through RPGKey, while the line editor reads
 * raw keys so that it can gather multibyte characters byte by byte. Two lists are shared state:
 * the message strings, loaded by InitContext before any prompt is looked up, and the console
 * history, which DialogMsg fills and RedrawConsole draws. DoneContext releases both.
 */
#include "frontend/text/context.h"

#include <algorithm>

#include "core/base/errmsg.h"
#include "core/base/iconv.h"
#include "core/base/texutil.h"
#include "core/base/program.h"
#include "core/base/startup.h"
#include "core/base/ui4qm.h"
#include "frontend/text/congfx.h"
#include "frontend/text/screen.h"
#include "frontend/text/textenc.h"
#include "frontend/text/waits.h"

SmartPointer<SAtt> Text_Messages;
// Oldest line first: DialogMsg stores new lines through this list and drops old ones from its
// head.
SAttPtr Console_History = nullptr;

namespace {


// Decides in GetStringFromUser between the built-in line editor and a whole line read by
// crt::W32GetLine.
bool IsConsole() { return Program_Kind == ProgramKind::Console; }

unsigned char Key(int kmc) { return KeyMap[kmc].KCode; }

void WriteAt(int x, int y, const std::string& s) {
  crt::GotoXY(x, y);
  WriteMBCharStr(s, 0);
}

}  // namespace


void WriteMBCharStr(const std::string& text, int /*width*/) {
  // Most texts pass unchanged, and are not copied to be written.
  if (textenc::ShownAsItIs(text, WCLEN)) {
    crt::ConWrite(text);
  } else {
    crt::ConWrite(textenc::ToTerminal(text, WCLEN));
  }
}

// Walks whole characters and stops before one that would pass cell n or whose bytes run past the
// end of the text. With n = 4 and "a" followed by two characters of two bytes and two cells each,
// the count goes 1, 3, and the next would make 5, so 3 bytes are returned.
std::size_t MBCharTrimedLength(const std::string& text, int n) {
  std::size_t i = 0;
  int cells = 0;
  while (i < text.size() && cells < n) {
    int k = textenc::SysByteClass(static_cast<unsigned char>(text[i]));
    if (k >= 1) {
      const int w = textenc::SysCharCells(text, i, k);
      if (cells + w > n || i + static_cast<std::size_t>(std::max(k, 1)) > text.size()) break;
      cells += w;
      i += static_cast<std::size_t>(std::max(k, 1));
    } else {
      ++cells;
      ++i;
    }
  }
  return i;
}

// ---- keys ------------------------------------------------------------------

unsigned char RPGKey() {
  // A first byte of 0 announces a second one that names the key, and one of those codes is
  // followed by a third. All of them must be read here, or the rest would be taken for separate
  // keys.
  unsigned char k = crt::ReadKey();
  if (Build_Debug) {
    // The raw key for the debug log (not over the screen).
    static const char hex[] = "0123456789ABCDEF";
    // Two hex digits, high half first: 27 is logged as 1B.
    ErrorMessage_Fork(std::string{hex[k >> 4], hex[k & 15]});
  }
  if (k == 0) {
    unsigned char s = crt::ReadKey();
    switch (s) {
      case 28: return ' ';
      case 41: return 27;
      case 53: return '/';
      // Movement codes are answered with the key the player's KeyMap binds to that direction, so
      // callers compare with the map and need not know these codes.
      case 71: return Key(KMC_NORTHWEST);
      case 72: return Key(KMC_NORTH);
      case 73: return Key(KMC_NORTHEAST);
      case 75: return Key(KMC_WEST);
      case 76:
      case 95: return '5';
      case 77: return Key(KMC_EAST);
      case 79:
      case 90: return Key(KMC_SOUTHWEST);
      case 80: return Key(KMC_SOUTH);
      case 81: return Key(KMC_SOUTHEAST);
      case 82: return '0';
      case 83: return '.';
      case 91: return crt::ReadKey() == 27 ? Key(KMC_NORTHWEST) : 0;
      case 134:
        if (Cheat_Display) Cheat_Display_SW = !Cheat_Display_SW;
        return 0;
      default: return 0;
    }
  }
  // Backspace counts as Escape, and below both line-end codes count as a space. A caller that
  // needs to tell these apart must use crt::ReadKey, as GetStringFromUser does.
  if (k == 8) return 27;
  if (k == 10 || k == 13) return ' ';
  return k;
}

std::int16_t DirKey() {
  crt::WaitScope wait(crt::WaitKind::Key, nullptr, "direction");
  unsigned char k = RPGKey();
  // The position in this table is the result, so the order must stay as it is. Directions are
  // tested before Enter and cancel, and therefore win if a key is bound to both.
  const int dirs[8] = {KMC_EAST, KMC_SOUTHEAST, KMC_SOUTH, KMC_SOUTHWEST,
                       KMC_WEST, KMC_NORTHWEST, KMC_NORTH, KMC_NORTHEAST};
  for (int d = 0; d < 8; ++d)
    if (k == Key(dirs[d])) return static_cast<std::int16_t>(d);
  if (k == Key(KMC_ENTER) || k == Key(KMC_ENTER2) || k == ' ') return 8;
  if (k == 27 || k == Key(KMC_QUITGAME) || k == Key(KMC_EJECT)) return -1;
  return 8;
}

// ---- messages --------------------------------------------------------------

void CMessage(const std::string& msg, ZoneId zone, FrontColor color) {
  ZoneRect r = ZoneOf(zone);
  // Centres the text by its width in cells. A zone from column 1 to 80 and a text of 10 cells give
  // 40 - 5 + 1 = 36, so it fills columns 36 to 45. A text too wide for this starts at column 1 at
  // the earliest.
  int x = std::max(1, (r.x1 + r.x2) / 2 - textenc::Width(msg) / 2 + 1);
  int y = std::max(1, (r.y1 + r.y2) / 2);
  ClrZone(zone);
  MaxClipZone();
  crt::TextColor(PaletteIndex(color));
  WriteAt(x, y, msg);
}

// Greedy filling: words join the line while they fit, and the one that does not starts the next
// line. With width 10, "the quick fox" grows to "the quick" (9 cells), takes a blank (10), then
// refuses "fox" (13), giving "the quick " and "fox". The fit is tested when a word joins a line,
// not when it starts one, so an overlong word is kept whole.
std::vector<std::string> WrapMessage(const std::string& message, int width) {
  std::vector<std::string> lines;
  std::string msg = message;
  textenc::DeleteWhiteSpace(msg);
  bool blank = false, mb = false, prev_mb = false;
  std::string line = textenc::ExtractWord(msg, &blank, &mb);
  // The line's width is kept as words join it, rather than measured again
  // with each word it is tried with.
  textenc::TextWidth lw = textenc::MeasureWidth(line);
  const textenc::TextWidth space = textenc::MeasureWidth(" ");
  auto widthWith = [&](const std::string& tail, const textenc::TextWidth& tw) {
    // The two widths are added only while lw.whole holds and the sum stays below INT16_MAX;
    // otherwise the joined text is measured afresh.
    const bool sums = lw.whole && int64_t{lw.width} + tw.width < INT16_MAX;
    return sums ? lw.width + tw.width : textenc::Width(line + tail);
  };
  auto append = [&](const std::string& tail, const textenc::TextWidth& tw) {
    const bool sums = lw.whole && int64_t{lw.width} + tw.width < INT16_MAX;
    // The tail must be in the line before the next statement, whose fallback measures the complete
    // line.
    line += tail;
    lw = sums ? textenc::TextWidth{lw.width + tw.width, tw.whole} : textenc::MeasureWidth(line);
  };
  // A multibyte run joins the word after it unless the message had a blank.
  prev_mb = mb;
  while (!line.empty()) {
    std::string next;
    // A line that already ends in a carriage return (its first word did)
    // takes nothing more.
    while (line.back() != '\r') {
      next = textenc::ExtractWord(msg, &blank, &mb);
      if (next.empty()) break;
      if (!prev_mb && !mb) blank = true;
      prev_mb = mb;
      if (blank && widthWith(" ", space) <= width) append(" ", space);
      const textenc::TextWidth nw = textenc::MeasureWidth(next);
      if (widthWith(next, nw) <= width) {
        append(next, nw);
        next.clear();
        if (line.back() == '\r') break;
      } else {
        break;  // full: the word starts the next line
      }
    }
    if (!line.empty() && line.back() == '\r') {
      // The carriage return has done its work by ending the line, and a blank takes its place so
      // that it is not written out. If no word was left over, the next one is fetched here; an
      // empty line would end the outer loop with text still unread.
      line.back() = ' ';
      if (next.empty()) {
        next = textenc::ExtractWord(msg, &blank, &mb);
        prev_mb = mb;
      }
    }
    lines.push_back(line);
    line = next;
    // lw must describe the current line, since the sums above start from it.
    lw = textenc::MeasureWidth(line);
  }
  return lines;
}

void GameMsg(const std::string& msg, int x1, int y1, int x2, int y2, std::uint8_t color) {
  crt::TextColor(color);
  crt::TextBackground(PAL_StdBlack);
  crt::Window(x1, y1, x2, y2);
  crt::ClrScr();
  // The box has x2 - x1 + 1 columns and the text is wrapped to one less, which leaves the last
  // column free.
  std::vector<std::string> lines = WrapMessage(msg, x2 - x1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    WriteMBCharStr(lines[i], x2 - x1);
    // No line break after the last line, as in a full box it could scroll the first line away.
    if (i + 1 < lines.size()) crt::ConWriteln();
  }
  MaxClipZone();
}

void GameMsg(const std::string& msg, ZoneId zone, FrontColor color) {
  ZoneRect r = ZoneOf(zone);
  GameMsg(msg, r.x1, r.y1, r.x2, r.y2, PaletteIndex(color));
}

namespace {

// RedrawConsole of a history of n live lines.
void RedrawConsoleOf(int n) {
  ZoneRect r = ZoneOf(ZONE_DIALOG);
  const int w = r.x2 - r.x1;
  // Starts one row above the zone because each line is preceded by its line break, so none follows
  // the last.
  crt::GotoXY(r.x1, r.y1 - 1);
  crt::TextColor(2);
  int first = n - ScreenRows + r.y1;
  if (first < 1) first = 1;
  // The lines shown are the last ones kept: found once, then followed.
  SAttPtr line = RetrieveSAtt(Console_History, first);
  for (int i = first; i <= n; ++i) {
    crt::ConWriteln();
    if (line == nullptr) continue;
    WriteMBCharStr(line->Info, w);
    do {
      // Entries that are not live are stepped over, as they are not part of the count n.
      line = line->Next;
    } while (line != nullptr && !SAttIsLive(line));
  }
}

}  // namespace

void RedrawConsole() { RedrawConsoleOf(NumSAtts(Console_History)); }

void DialogMsg(const std::string& message) {
  if (Build_Debug && Debug_TraceMacro) ErrorMessage_Fork("TRACE: DialogMSG() \"" + message + "\"");
  std::string msg = message;
  textenc::DeleteWhiteSpace(msg);
  msg = "> " + msg;
  ZoneRect r = ZoneOf(ZONE_DIALOG);
  // The lines kept are counted once, then as they come and go.
  int kept = NumSAtts(Console_History);
  for (const std::string& line : WrapMessage(msg, r.x2 - r.x1)) {
    if (line.empty()) continue;
    // The oldest line goes when the history is full.
    while (kept >= CONSOLE_HISTORY_LENGTH && Console_History != nullptr) {
      SAttPtr old = Console_History;
      // Entries that are not live were never in the count, so removing one must not lower it.
      if (SAttIsLive(old)) --kept;
      Console_History = old->Next;
      // Cut off from the list first, so that disposing of this entry does not take the rest of the
      // history with it.
      old->Next = nullptr;
      SAttPtr one = old;
      DisposeSAtt(one);
    }
    if (SAttIsLive(StoreSAtt(Console_History, line))) ++kept;
  }
  // The history is already updated at this point, so messages sent before the screen opens appear
  // at the next redraw.
  if (!crt::ScreenOpen()) return;
  ClrZone(ZONE_DIALOG);
  MaxClipZone();
  crt::TextColor(PAL_InfoGreen);
  crt::TextBackground(PAL_StdBlack);
  // The history's live lines were counted as they came and went.
  if (kept < INT16_MAX) {
    RedrawConsoleOf(kept);
  } else {
    RedrawConsole();
  }
}

void SetupHQDisplay() {
  crt::ClrScr();
  RedrawConsole();
}

std::string MsgString(const std::string& key) { return SAttValue(Text_Messages, key); }

int MoreHighFirstLine(SAtt* list) {
  int n = NumSAtts(list);
  if (n == 0) return 0;
  return std::max(1, n - (ScreenRows - 3));
}

// Shows the list from line `first` on, either as a scrolling menu whose choice is ignored or with
// the key loop below. The prompt on the bottom row is written once and stays, since show() stops
// above it.
void MoreText(SAtt* list, int first) {
  crt::WaitScope wait(crt::WaitKind::More, nullptr, MsgString("MORETEXT_Prompt"));
  crt::ClrScr();
  crt::TextColor(10);
  crt::TextBackground(0);
  WriteAt(1, ScreenRows, MsgString("MORETEXT_Prompt"));
  if (Show_MenuScrollBar) {
    RPGMenu* menu = CreateRPGMenu(PaletteColor(7), PaletteColor(2), ZONE_MORETEXT);
    for (SAtt* a = list; a; a = a->Next)
      if (SAttIsLive(a)) AddRPGMenuItem(menu, a->Info, -1);
    SetItemByPosition(menu, first);
    // Puts the requested line at the top of the menu's view.
    menu->TopItem = menu->SelectItem;
    SelectMenu(menu);
    DisposeRPGMenu(menu);
    crt::ClrScr();
    return;
  }
  crt::TextColor(7);
  auto show = [&]() {
    if (first <= 0) first = 1;
    else first = std::min(first, std::max(1, MoreHighFirstLine(list)));
    crt::GotoXY(1, 1);
    int n = first;
    while (crt::WhereY() < ScreenRows - 1) {
      crt::ClrEol();
      SAttPtr line = RetrieveSAtt(list, n);
      if (line) {
        // Cut to fit the row, because a line running on to the next row would upset the row count
        // that ends this loop.
        WriteMBCharStr(line->Info.substr(0, MBCharTrimedLength(line->Info, ScreenColumns - 2)), 0);
        ++n;
      }
      crt::ConWriteln();
    }
  };
  show();
  for (;;) {
    unsigned char k = RPGKey();
    if (k == Key(KMC_MENUUP)) k = '8';
    else if (k == Key(KMC_MENUDOWN)) k = '2';
    else if (k == Key(KMC_PAGEUP) || k == Key(KMC_SCROLLUP)) k = '9';
    else if (k == Key(KMC_PAGEDOWN) || k == Key(KMC_SCROLLDOWN)) k = '3';
    if (k == 27 || k == 'Q') break;
    if (k == '2') ++first;
    else if (k == '8') --first;
    else if (k == '9') first -= ScreenRows;
    else if (k == '3') first += ScreenRows;
    else continue;
    show();
  }
  crt::ClrScr();
}

// ---- text entry ------------------------------------------------------------

bool IsMBCharTrailByte(unsigned char b, ENC_TYPE encoding) {
  switch (encoding) {
    case EUCJP:
    case EUCKR:
    case EUCCN:
    case EUCTW: return b >= 0xA1 && b <= 0xFE;
    case UTF8: return b >= 0x80 && b <= 0xBF;
    case SJIS:
    // These ranges take in ASCII letters, so a byte such as 0x41 is a trail byte only if a lead
    // byte came before it. EditMBCharStr therefore asks only while state is above 0.
    case CP932: return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
    default: return false;
  }
}

// `state` is the number of trail bytes still due and `work` holds the bytes gathered so far; the
// caller must keep both between calls. A three-byte lead sets state to 2 and returns 255, the
// first trail byte makes it 1 and returns 255 again, and the second makes it 0 and adds the
// character to `base`. With key 0, `add_str` is appended whole or not at all.
unsigned char EditMBCharStr(std::string& base, int max_len, int max_width, unsigned char key,
                            const char* add_str, std::int8_t& state, std::string& work) {
  if (base.empty() && state == 0) work.clear();
  if (key == 0 && !add_str) return 0;
  if (key == 0) {
    std::string add(add_str);
    if (static_cast<int>(base.size() + add.size()) <= max_len && base.size() + add.size() <= 255 &&
        textenc::Width(base) + textenc::Width(add) <= max_width)
      base += add;
    state = 0;
    work.clear();
    return 0;
  }
  const ENC_TYPE enc = TEnc;
  if (state == 0) {
    // Single-byte encodings have no lead bytes, so there no key starts a sequence.
    int lead = enc == SINGLEBYTE || enc == ENC_UNKNOWN ? 0 : crt::ByteClass(key);
    if (key == 8) {
      // Removes the whole last character, however many bytes it has.
      base.resize(base.size() - textenc::TailCharLen(base));
    } else if (key == 21) {
      base.clear();
    } else if (TextISO646_AllowableCheck(key)) {
      if (static_cast<int>(base.size()) < max_len && base.size() < 255 &&
          textenc::Width(base) < max_width)
        base += static_cast<char>(key);
    } else if (lead >= 2) {
      int n = lead;
      // Two cells are reserved for the character, as its real width is not known until its trail
      // bytes arrive.
      if (static_cast<int>(base.size()) + n <= max_len && textenc::Width(base) + 2 <= max_width)
        work = std::string(1, static_cast<char>(key));
      else
        work.clear();  // it will not fit: read to its end and dropped
      state = static_cast<std::int8_t>(n - 1);
      return 255;
    } else {
      state = 0;
      work.clear();
      return key;
    }
    state = 0;
    work.clear();
    return 0;
  }
  if (IsMBCharTrailByte(key, enc)) {
    // An empty `work` marks a character that was refused. Its trail bytes are still counted down,
    // so that they are not taken for typed keys.
    if (!work.empty()) work += static_cast<char>(key);
    --state;
    if (state > 0) return 255;
    if (!work.empty()) {
      // The conversion can change the number of bytes, so the length is tested again on the
      // result.
      std::string ch = textenc::FromTerminal(work);
      // Never more than a short string, never half a character.
      if (base.size() + ch.size() <= 255) base += ch;
    }
    state = 0;
    work.clear();
    return 0;
  }
  // A broken sequence: the partial character and the key are dropped.
  state = 0;
  work.clear();
  return 0;
}

std::string GetStringFromUser(const std::string& prompt, RedrawProcedureType,
                              const std::string& initial) {
  crt::WaitScope wait(crt::WaitKind::Text, nullptr, prompt);
  ZoneRect z = ZoneOf(ZONE_TEXTINPUT);
  DrawZoneBorder(z.x1 - 1, z.y1 - 1, z.x2 + 1, z.y2 + 1, 11);
  ClrZone(ZONE_TEXTINPUT);
  crt::TextColor(PAL_InfoGreen);
  // Written before ClipZone, while positions still count from the corner of the screen; after it,
  // (1, 1) is the corner of the input zone.
  WriteAt(std::max(1, (z.x1 + z.x2) / 2 - textenc::Width(prompt) / 2 + 1), z.y2, prompt);
  crt::TextColor(PAL_InfoHiLight);
  crt::CursorOn();
  ClipZone(ZONE_TEXTINPUT);
  const int m = std::min(z.x2 - z.x1, 127);
  std::string text = initial.substr(0, MBCharTrimedLength(initial, m));
  crt::GotoXY(1, 1);
  crt::ClrEol();
  if (!IsConsole()) {
    std::string line = crt::W32GetLine(textenc::ToTerminal(text, WCLEN));
    text = textenc::FromTerminal(line);
  } else {
    WriteMBCharStr(text, m);
    std::int8_t state = 0;
    std::string work;
    for (;;) {
      // The column after the text, counted in cells from 1, which differs from the byte length for
      // multibyte text.
      crt::GotoXY(textenc::Width(text) + 1, 1);
      unsigned char r;
      do {
        unsigned char k = crt::ReadKey();
        if (k == 0) {
          unsigned char s = crt::ReadKey();
          // Unlike RPGKey, this gives fixed characters rather than the player's bindings, so the
          // number pad types digits whatever the KeyMap says.
          switch (s) {
            case 28: k = 10; break;
            case 41: k = 27; break;
            case 53: k = '/'; break;
            case 71: k = '7'; break;
            case 72: k = '8'; break;
            case 73: k = '9'; break;
            case 75: k = '4'; break;
            case 76: case 95: k = '5'; break;
            case 77: k = '6'; break;
            case 79: case 90: k = '1'; break;
            case 80: k = '2'; break;
            case 81: k = '3'; break;
            case 82: k = '0'; break;
            case 83: k = '.'; break;
            case 91: k = crt::ReadKey() == 27 ? '7' : 0; break;
            default: k = 0; break;
          }
          if (k == 0) {
            // `continue` jumps to the loop's test, where 0 is not 255: the inner loop ends, the
            // unchanged text is redrawn and the next key is awaited.
            r = 0;
            continue;
          }
        }
        // While 255 comes back nothing is redrawn, so a half-received character is never shown.
        r = EditMBCharStr(text, 127, m, k, nullptr, state, work);
      } while (r == 255);
      crt::GotoXY(1, 1);
      crt::ClrEol();
      // Escape returns an empty string, which the caller cannot tell from an empty line ended with
      // Enter.
      if (r == 27) text.clear();
      WriteMBCharStr(text, m);
      if (r == 10 || r == 13 || r == 27) break;
    }
  }
  crt::CursorOff();
  ClrZone(ZONE_MAP);
  MaxClipZone();
  return text;
}

// ---- start-up --------------------------------------------------------------

void InitContext() {
  UnitStartLine("context.pp");
  Text_Messages = LoadStringList(STANDARD_MESSAGE_FILE);
  Attach_SmartPointer("Text_Messages: SAttPtr", &Text_Messages);
  Console_History = nullptr;
}

void RequireTextMessages() {
  if (Text_Messages.Var()) return;
  ErrorMessage("Standard_Message_File was not found.");
  HaltProgram(1);
}

// MsgString and the dialogue routines read these lists, so this belongs after their last use.
void DoneContext() {
  UnitDoneLine("context.pp");
  DisposeSAtt(Text_Messages.Var());
  DisposeSAtt(Console_History);
}
