#include <gtest/gtest.h>

#include "frontend/text/textenc.h"
#include "tests/frontend_text/textsupport.h"

namespace {

class Messages : public texttest::FrontEndTest {};

TEST_F(Messages, WrapTable) {
  struct {
    std::string msg;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"one two three", 8, {"one two ", "three"}},
      {"   lead blanks go", 20, {"lead blanks go"}},
      {"end\r next", 20, {"end ", "next"}},          // a carriage return breaks the line
      {"averyveryverylongword x", 8, {"averyveryverylongword", "x"}},
      {"\xE6\x97\xA5\xE6\x9C\xAC" "abc", 20, {"\xE6\x97\xA5\xE6\x9C\xAC" "abc"}},  // no blank added
      {"", 8, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapMessage(c.msg, c.width), c.lines) << c.msg;
}

// In UTF-8 a character takes the columns the terminal gives it: an accented
// letter one cell, a CJK character two; the double-byte encodings keep two.
TEST_F(Messages, CharactersTakeTheirDisplayWidth) {
  const std::string e = "\xC3\xA9", ri = "\xE6\x97\xA5", comb = "\xCC\x81";
  struct {
    std::string text;
    int width;
  } widths[] = {{"7" + e + "~", 3}, {ri + ri, 4}, {e + ri + "a", 4}, {comb, 2}, {"\xC3", 2}};
  for (const auto& w : widths) EXPECT_EQ(textenc::Width(w.text), w.width) << w.text;

  crt::GotoXY(1, 1);
  crt::ConWrite("7" + e + "~" + ri + "x");
  EXPECT_EQ(Row(1), "7" + e + "~" + ri + "x");
  EXPECT_EQ(std::string(crt::CellAt(1, 0).b), e) << "the accented letter in the second cell";
  EXPECT_EQ(crt::CellAt(2, 0).b[0], '~') << "and the tilde right after it";
  EXPECT_EQ(crt::CellAt(4, 0).b[0], 0) << "the wide character's second half";
  EXPECT_EQ(crt::CellAt(5, 0).b[0], 'x');
  EXPECT_EQ(crt::CursorX(), 6);

  // Wrapping counts the same cells: six accented letters fit in six.
  EXPECT_EQ(WrapMessage(e + e + e + " " + e + e + e, 7), (std::vector<std::string>{e + e + e + " " + e + e + e}));
  EXPECT_EQ(WrapMessage(ri + ri + " " + ri + ri, 7), (std::vector<std::string>{ri + ri + " " + ri, ri}));

  // A double-byte terminal encoding keeps two cells a character.
  TEnc = EUCJP;
  EXPECT_EQ(textenc::Width("7" + e + "~"), 4);
  EXPECT_EQ(crt::CharSpan("\xC6\xFC", 2), 2);
  TEnc = UTF8;
}

TEST_F(Messages, GameMsgInBox) {
  GameMsg("one two three", 5, 5, 13, 8, 14);
  EXPECT_EQ(Cut(5, 5, 13), "one two");
  EXPECT_EQ(Cut(6, 5, 13), "three");
  EXPECT_EQ(crt::CellAt(4, 4).fg, 14);
}

TEST_F(Messages, CMessageCentred) {
  CMessage("hello", ZONE_INFO, InfoHiLight);  // zone 50..79 x 1..10
  EXPECT_EQ(Cut(5, 1, 80), std::string(62, ' ') + "hello");
  EXPECT_EQ(crt::CellAt(62, 4).fg, PAL_InfoHiLight);
}

TEST_F(Messages, DialogConsoleShowsLastLines) {
  DialogMsg("first");
  DialogMsg("  second");
  EXPECT_EQ(Row(21), "> first");
  EXPECT_EQ(Row(22), "> second");
  EXPECT_EQ(Row(23), "");
  for (int i = 3; i <= 7; ++i) DialogMsg("line " + std::to_string(i));
  EXPECT_EQ(Row(20), "");  // the row above the zone stays empty
  EXPECT_EQ(Row(21), "> line 3");
  EXPECT_EQ(Row(25), "> line 7");
  EXPECT_EQ(crt::CellAt(0, 24).fg, 2);
}

TEST_F(Messages, HistoryKeepsTwoHundredForty) {
  for (int i = 1; i <= 241; ++i) DialogMsg("m" + std::to_string(i));
  EXPECT_EQ(NumSAtts(Console_History), 240);
  EXPECT_EQ(RetrieveSAtt(Console_History, 1)->Info, "> m2");
  EXPECT_EQ(RetrieveSAtt(Console_History, 240)->Info, "> m241");
}

// Lines taken out of the history (marked "@") neither count nor show: the
// history keeps 240 live ones and the console the last of them.
TEST_F(Messages, HistoryCountsAndShowsOnlyLiveLines) {
  for (int i = 1; i <= 230; ++i) DialogMsg("m" + std::to_string(i));
  RetrieveSAtt(Console_History, 1)->Info = "@";
  RetrieveSAtt(Console_History, 228)->Info = "@";  // "> m229": shown until now
  DialogMsg("n1");
  EXPECT_EQ(Row(21), "> m226");
  EXPECT_EQ(Row(22), "> m227");
  EXPECT_EQ(Row(23), "> m228");
  EXPECT_EQ(Row(24), "> m230");
  EXPECT_EQ(Row(25), "> n1");
  for (int i = 2; i <= 14; ++i) DialogMsg("n" + std::to_string(i));
  EXPECT_EQ(NumSAtts(Console_History), 240);
  EXPECT_EQ(RetrieveSAtt(Console_History, 1)->Info, "> m4");
  EXPECT_EQ(Row(25), "> n14");
}

// The console a message leaves is the console drawn afresh from the
// history: with dead lines in it, and as the history fills and its oldest
// lines go.
TEST_F(Messages, AMessageLeavesTheConsoleARedrawShows) {
  auto screen = [] {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(Row(row));
    rows.push_back(std::to_string(crt::CursorX()) + "," + std::to_string(crt::CursorY()));
    return rows;
  };
  for (int i = 1; i <= 250; ++i) {
    if (i == 100) RetrieveSAtt(Console_History, 97)->Info = "@";  // a line taken out
    DialogMsg(i % 7 == 0 ? "a longer line that the console wraps onto two of its rows, it is " +
                               std::string(static_cast<std::size_t>(i % 3 + 1) * 10, 'x') + " number " +
                               std::to_string(i)
                         : "m" + std::to_string(i));
    if (i % 50 != 0 && i < 245) continue;
    const std::vector<std::string> after = screen();
    ClrZone(ZONE_DIALOG);
    MaxClipZone();
    crt::TextColor(PAL_InfoGreen);
    crt::TextBackground(PAL_StdBlack);
    RedrawConsole();
    EXPECT_EQ(after, screen()) << i;
  }
}

// A message's lines follow the history's last node, live or taken out,
// and a wrapped line that reads as taken out ("@" first) neither counts
// nor shows; the console is what a redraw of the history shows.
TEST_F(Messages, AMessageFollowsTheLastNodeOfTheHistory) {
  auto lines = [] {
    std::vector<std::string> out;
    for (SAttPtr a = Console_History; a != nullptr; a = a->Next) out.push_back(a->Info);
    return out;
  };
  auto redrawn = [] {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(Row(row));
    ClrZone(ZONE_DIALOG);
    MaxClipZone();
    crt::TextColor(PAL_InfoGreen);
    crt::TextBackground(PAL_StdBlack);
    RedrawConsole();
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(rows[static_cast<std::size_t>(row - 1)], Row(row)) << row;
  };
  DialogMsg("a");
  RetrieveSAtt(Console_History, 1)->Info = "@";
  DialogMsg("b");
  EXPECT_EQ(lines(), (std::vector<std::string>{"@", "> b"}));
  redrawn();
  const std::string wide(76, 'w');  // the console's whole width with "> "
  DialogMsg(wide + " @tail");
  ASSERT_EQ(lines().size(), 4u);
  EXPECT_EQ(lines().back(), "@tail");
  EXPECT_EQ(NumSAtts(Console_History), 2);
  redrawn();
  for (int i = 1; i <= 260; ++i) {
    DialogMsg(i % 5 == 0 ? wide + " @gone" + std::to_string(i) : "m" + std::to_string(i));
    if (i % 40 == 0) RetrieveSAtt(Console_History, NumSAtts(Console_History))->Info = "@";
  }
  // The last line, taken out, still made room for itself in a full history.
  EXPECT_EQ(NumSAtts(Console_History), 239);
  EXPECT_EQ(lines().back(), "@gone260");
  redrawn();
}

TEST_F(Messages, LongDialogMessageWraps) {
  std::string word(30, 'w');
  DialogMsg(word + " " + word + " " + word);
  EXPECT_EQ(NumSAtts(Console_History), 2);
  EXPECT_EQ(RetrieveSAtt(Console_History, 1)->Info, "> " + word + " " + word + " ");
}

TEST_F(Messages, MoreTextPages) {
  SAttPtr list = nullptr;
  for (int i = 1; i <= 10; ++i) StoreSAtt(list, "line " + std::to_string(i));
  EXPECT_EQ(MoreHighFirstLine(list), 1);
  presenter.Type("3");
  presenter.Type("\x1b");
  MoreText(list, 1);
  DisposeSAtt(list);
  for (int i = 1; i <= 40; ++i) StoreSAtt(list, "line " + std::to_string(i));
  EXPECT_EQ(MoreHighFirstLine(list), 18);
  DisposeSAtt(list);
  EXPECT_EQ(MoreHighFirstLine(nullptr), 0);
}

TEST_F(Messages, MoreTextShowsPage) {
  SAttPtr list = nullptr;
  for (int i = 1; i <= 40; ++i) StoreSAtt(list, "line " + std::to_string(i));
  // Stop the pager while it shows the second page: the script runs out.
  presenter.Type("2");
  EXPECT_THROW(MoreText(list, 1), crt::InputExhausted);
  EXPECT_EQ(Row(1), "line 2");
  EXPECT_EQ(Row(23), "line 24");
  EXPECT_EQ(Row(24), "");
  DisposeSAtt(list);
}

// Text entry in both programs: the window's line input and the console's
// line editor.
struct EntryCase {
  const char* name;
  bool console;
  bool euc;
  std::string initial, keys, result;
};

class Entry : public texttest::FrontEndTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(Entry, Types) {
  const EntryCase& c = GetParam();
  if (c.console) Program_Kind = ProgramKind::Console;
  if (c.euc) SEnc = TEnc = EUCJP;
  presenter.Type(c.keys);
  EXPECT_EQ(GetStringFromUser("Name?", nullptr, c.initial), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Text, Entry,
    ::testing::Values(
        EntryCase{"win_typed", false, false, "", "Bob\r", "Bob"},
        EntryCase{"win_escape", false, false, "x", "y\x1b", ""},
        EntryCase{"win_refused", false, false, "", "a%b<c>d\r", "abcd"},
        EntryCase{"win_utf8_bs", false, false, "", "a\xC3\xA9\b\r", "a"},
        EntryCase{"win_euc_bs", false, true, "", "a\xA4\xA2\xA4\xA4\b\r", "a\xA4\xA2"},
        EntryCase{"con_typed", true, false, "", "Bob\r", "Bob"},
        EntryCase{"con_escape", true, false, "x", "y\x1b", ""},
        EntryCase{"con_refused", true, false, "", "a%b<c>d\r", "abcd"},
        EntryCase{"con_utf8", true, false, "", "\xE6\x97\xA5" "x\r", "\xE6\x97\xA5" "x"},
        EntryCase{"con_utf8_bs", true, false, "", "a\xE6\x97\xA5\b\r", "a"},
        EntryCase{"con_euc_bs", true, true, "", "a\xA4\xA2\xA4\xA4\b\r", "a\xA4\xA2"},
        EntryCase{"con_keypad_digits", true, false, "", std::string("\0H\0P", 4) + "\r", "82"},
        // The initial text is cut to the field (31 cells) on whole characters.
        EntryCase{"initial_cut", true, false, std::string(30, 'x') + "\xE6\x97\xA5", "\r",
                  std::string(30, 'x')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Messages, EntryBoxAndPrompt) {
  presenter.Type("hi");
  EXPECT_THROW(GetStringFromUser("Name?"), crt::InputExhausted);
  ZoneRect z = ZoneOf(ZONE_TEXTINPUT);  // 9,10 .. 40,13
  EXPECT_EQ(Cut(z.y1 - 1, z.x1 - 1, z.x2 + 1), "+" + std::string(32, '-') + "+");
  EXPECT_EQ(Cut(z.y2, z.x1, z.x2), std::string(14, ' ') + "Name?");
  EXPECT_EQ(Cut(z.y1, z.x1, z.x2), "hi_");
}

// The console line editor, one key at a time.
TEST(EditMBCharStr, Table) {
  SEnc = TEnc = UTF8;
  textenc::UseTerminalEncoding();
  struct Step {
    unsigned char key;
    unsigned char result;
    const char* text;
  };
  struct Case {
    const char* name;
    int max_len, max_width;
    std::vector<Step> steps;
  } cases[] = {
      {"plain", 10, 10, {{'a', 0, "a"}, {'%', '%', "a"}, {'<', '<', "a"}, {'>', '>', "a"}, {13, 13, "a"}}},
      {"backspace_empty", 10, 10, {{8, 0, ""}}},
      {"ctrl_u", 10, 10, {{'a', 0, "a"}, {'b', 0, "ab"}, {21, 0, ""}}},
      {"utf8", 10, 10, {{0xE6, 255, ""}, {0x97, 255, ""}, {0xA5, 0, "\xE6\x97\xA5"}, {8, 0, ""}}},
      // Two cells needed, one left: read to its end and dropped.
      {"no_room", 10, 3, {{'a', 0, "a"}, {'b', 0, "ab"}, {0xC3, 255, "ab"}, {0xA9, 0, "ab"}}},
      // Backspace in the middle of a character drops it and deletes nothing.
      {"broken", 10, 10, {{'a', 0, "a"}, {0xE6, 255, "a"}, {8, 0, "a"}, {'b', 0, "ab"}}},
      {"full", 2, 10, {{'a', 0, "a"}, {'b', 0, "ab"}, {'c', 0, "ab"}}},
  };
  for (const Case& c : cases) {
    std::string text;
    std::int8_t state = 0;
    std::string work;
    for (const Step& s : c.steps) {
      EXPECT_EQ(EditMBCharStr(text, c.max_len, c.max_width, s.key, nullptr, state, work), s.result)
          << c.name << " key " << int(s.key);
      EXPECT_EQ(text, s.text) << c.name << " key " << int(s.key);
    }
  }
  // Pasted text: whole or not at all.
  std::string text = "ab";
  std::int8_t state = 0;
  std::string work;
  EXPECT_EQ(EditMBCharStr(text, 4, 10, 0, "cd", state, work), 0);
  EXPECT_EQ(text, "abcd");
  EditMBCharStr(text, 4, 10, 0, "e", state, work);
  EXPECT_EQ(text, "abcd");
  // Never beyond a short string.
  text = std::string(254, 'x');
  EditMBCharStr(text, 300, 300, 0xC3, nullptr, state, work);
  EditMBCharStr(text, 300, 300, 0xA9, nullptr, state, work);
  EXPECT_EQ(text.size(), 254u);
  crt::SetByteClass(nullptr, nullptr);
  SEnc = TEnc = SINGLEBYTE;
}

TEST(EditMBCharStr, SingleByteTerminal) {
  SEnc = TEnc = SINGLEBYTE;
  std::string text;
  std::int8_t state = 0;
  std::string work;
  EXPECT_EQ(EditMBCharStr(text, 10, 10, 0xE9, nullptr, state, work), 0xE9);
  EXPECT_EQ(EditMBCharStr(text, 10, 10, 'q', nullptr, state, work), 0);
  EXPECT_EQ(text, "q");
}

TEST(TrailBytes, Table) {
  struct {
    ENC_TYPE enc;
    unsigned char b;
    bool trail;
  } cases[] = {{SINGLEBYTE, 0xA1, false}, {EUCJP, 0xA1, true}, {EUCJP, 0xFF, false},
               {UTF8, 0x80, true},        {UTF8, 0xC0, false},  {SJIS, 0x40, true},
               {CP932, 0xFC, true},       {CP932, 0x7F, false}, {ENC_UNKNOWN, 0x80, false}};
  for (const auto& c : cases) EXPECT_EQ(IsMBCharTrailByte(c.b, c.enc), c.trail) << c.enc << " " << int(c.b);
}

// Keys as the game reads them, in the console program.
class Keys : public texttest::FrontEndTest {};

TEST_F(Keys, ConsoleRPGKeyTable) {
  Program_Kind = ProgramKind::Console;
  ResetUI4QMDefaults();
  auto S = [](int scan) { return std::string(1, '\0') + static_cast<char>(scan); };
  struct {
    std::string in;
    unsigned char out;
  } cases[] = {
      {S(72), '8'}, {S(80), '2'}, {S(75), '4'}, {S(77), '6'}, {S(71), '7'}, {S(73), '9'},
      {S(79), '1'}, {S(81), '3'}, {S(76), '5'}, {S(82), '0'}, {S(83), '.'}, {S(28), ' '},
      {S(41), 27},  {S(53), '/'}, {S(59), 0},   {S(91) + "\x1b", '7'},   {S(91) + "x", 0},
      {"\b", 27},   {"\r", ' '},  {"\n", ' '},  {"\x03", 3},  {"a", 'a'},
  };
  for (const auto& c : cases) {
    presenter.Type(c.in);
    EXPECT_EQ(RPGKey(), c.out) << int(static_cast<unsigned char>(c.in.back()));
  }
  Cheat_Display = true;
  presenter.Type(S(134));
  EXPECT_EQ(RPGKey(), 0);
  EXPECT_TRUE(Cheat_Display_SW);
}

TEST_F(Keys, DirKey) {
  struct {
    std::string in;
    int dir;
  } cases[] = {{"6", 0}, {"3", 1}, {"2", 2}, {"1", 3}, {"4", 4}, {"7", 5}, {"8", 6}, {"9", 7},
               {" ", 8}, {">", 8}, {"x", 8}, {"\x1b", -1}, {"Q", -1}, {"E", -1}};
  for (const auto& c : cases) {
    presenter.Type(c.in);
    EXPECT_EQ(DirKey(), c.dir) << c.in;
  }
}

TEST_F(Keys, WindowArrowsMoveMenus) {
  // The window delivers its cursor keys as digits; F5 as 0 and 127.
  crt::SetRemapKeys(true);
  presenter.Type(std::string("\0\x7f", 2));
  EXPECT_EQ(RPGKey(), 0);
  presenter.Type("\x03");
  EXPECT_EQ(RPGKey(), 27);  // Ctrl-C is Escape in the window
}

}  // namespace

namespace {

class Borders : public texttest::FrontEndTest {};

TEST_F(Borders, MapBorderAndBoxes) {
  DrawMapBorder(false, false, false, false);  // the box one cell outside 2..48 x 2..19
  EXPECT_EQ(Row(1), "+" + std::string(47, '-') + "+");
  EXPECT_EQ(Row(10), "|" + std::string(47, ' ') + "|");
  EXPECT_EQ(Row(20), "+" + std::string(47, '-') + "+");
  EXPECT_EQ(crt::CellAt(0, 0).fg, 3);
  ClrScreen();
  DrawMapBorder(true, true, true, true);  // scroll marks at the middles
  EXPECT_EQ(Cut(1, 23, 27), "+++++");
  EXPECT_EQ(Cut(20, 23, 27), "+++++");
  for (int y = 9; y <= 12; ++y) {
    EXPECT_EQ(Cut(y, 1, 1), "+") << y;
    EXPECT_EQ(Cut(y, 49, 49), "+") << y;
  }
  ClrScreen();
  SetupYesNoDisplay();  // zone 26 is 11..43 x 4..16; the menu 12..42 x 14..15
  EXPECT_EQ(Cut(4, 11, 43), "+" + std::string(31, '-') + "+");
  EXPECT_EQ(Cut(13, 12, 42), std::string(31, '~'));
  EXPECT_EQ(crt::CellAt(10, 3).fg, 9);
  ClrZone(ZONE_YESNOTOTAL);
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(crt::CursorX(), 10);  // left at the zone's top-left cell
  EXPECT_EQ(crt::CursorY(), 3);
}

}  // namespace
