/*
 * Checks how terminal input bytes become game keys, how screen cells become terminal output, and
 * how window key events become key strings. The decoding table feeds byte strings straight to
 * conkeys::Decode and compares both the keys and the number of bytes consumed. The presenter tests
 * go through the crt layer's shared state: Feed fills the key buffer that KeyBufGet drains, and
 * Render turns the current cells into escape sequences. Earlier Feed and Render calls affect later
 * ones, so the order of calls within those tests matters.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "frontend/text/conkeys.h"
#include "frontend/text/conscreen.h"
#include "tests/frontend_text/textsupport.h"

namespace {

// Builds an extended key: a zero byte followed by the scan code. Both bytes belong to one entry in
// the key list, but KeyBufGet later returns them one at a time.
std::string S(unsigned char scan) { return std::string(1, '\0') + static_cast<char>(scan); }

struct KeyCase {
  const char* name;
  // A std::string rather than a C string, because input may contain a zero byte; such a case must
  // pass its length explicitly, as nul_dropped does.
  std::string bytes;
  bool more;  // more bytes may still come
  std::vector<std::string> keys;
  // Counts dropped bytes as well as those that gave keys, but not a waiting tail: "a" followed by
  // an unfinished sequence uses 1 when more may come.
  std::size_t used;
};

class DecodeTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DecodeTable, Keys) {
  const KeyCase& c = GetParam();
  std::vector<std::string> keys;
  // The third argument selects UTF-8 input, so every row of the table is decoded that way;
  // single-byte input has its own test.
  EXPECT_EQ(conkeys::Decode(c.bytes, c.more, true, &keys), c.used);
  EXPECT_EQ(keys, c.keys);
}

using namespace conkeys;

// Literals such as "\xC3\xA9" "a" are split on purpose: a hex escape takes in every hex digit
// after it, so a joined "a" would become part of the escape. The lambda turns each row's name into
// a test name, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Console, DecodeTable,
    ::testing::Values(
        KeyCase{"up", "\x1b[A", false, {S(SC_UP)}, 3},
        KeyCase{"down", "\x1b[B", false, {S(SC_DOWN)}, 3},
        KeyCase{"right_ss3", "\x1bOC", false, {S(SC_RIGHT)}, 3},
        KeyCase{"left", "\x1b[D", false, {S(SC_LEFT)}, 3},
        KeyCase{"home_end", "\x1b[H\x1b[4~", false, {S(SC_HOME), S(SC_END)}, 7},
        KeyCase{"pages", "\x1b[5~\x1b[6~", false, {S(SC_PGUP), S(SC_PGDN)}, 8},
        KeyCase{"ins_del", "\x1b[2~\x1b[3~", false, {S(SC_INS), S(SC_DEL)}, 8},
        KeyCase{"keypad5", "\x1b[E", false, {S(SC_CENTER)}, 3},
        KeyCase{"f1_ss3", "\x1bOP", false, {S(SC_F1)}, 3},
        KeyCase{"f5", "\x1b[15~", false, {S(SC_F1 + 4)}, 5},
        KeyCase{"f10", "\x1b[21~", false, {S(SC_F1 + 9)}, 5},
        KeyCase{"f11_f12", "\x1b[23~\x1b[24~", false, {S(SC_F11), S(SC_F12)}, 10},
        KeyCase{"modified_up", "\x1b[1;5A", false, {S(SC_UP)}, 6},
        KeyCase{"ctrl_c", "\x03", false, {"\x03"}, 1},
        KeyCase{"del_is_backspace", "\x7f", false, {"\b"}, 1},
        KeyCase{"nul_dropped", std::string("\0H", 2), false, {"H"}, 2},
        KeyCase{"enter", "\r", false, {"\r"}, 1},
        // A lone ESC after a pause is the Escape key; while bytes may still
        // come it waits.
        KeyCase{"lone_esc", "\x1b", false, {"\x1b"}, 1},
        KeyCase{"esc_waits", "\x1b", true, {}, 0},
        KeyCase{"csi_waits", "a\x1b[1", true, {"a"}, 1},
        // Unknown sequences are consumed whole and give nothing.
        KeyCase{"unknown_csi", "\x1b[99~x", false, {"x"}, 6},
        KeyCase{"unknown_final", "\x1b[200zq", false, {"q"}, 7},
        KeyCase{"mouse_report", "\x1b[<0;10;5Mk", false, {"k"}, 11},
        // The old mouse report, ESC [ M and three bytes, gives no keys: its
        // first byte is a blank for the left button.
        KeyCase{"x10_mouse_report", "\x1b[M !!k", false, {"k"}, 7},
        KeyCase{"x10_mouse_waits", "\x1b[M !", true, {}, 0},
        KeyCase{"x10_mouse_cut_short", "\x1b[M !", false, {}, 5},
        KeyCase{"unfinished_dropped", "\x1b[12", false, {}, 4},
        KeyCase{"esc_then_key", "\x1bx", false, {"\x1b", "x"}, 2},
        // UTF-8: whole characters only.
        KeyCase{"utf8", "\xC3\xA9" "a", false, {"\xC3\xA9", "a"}, 3},
        KeyCase{"utf8_waits", "\xE6\x97", true, {}, 0},
        KeyCase{"utf8_broken", "\xE6\x97" "a", false, {"a"}, 3},
        KeyCase{"stray_trail", "\x97" "b", false, {"b"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// In UTF-8 the byte E9 would open a three-byte character; with the UTF-8 flag off it is a complete
// key by itself.
TEST(Decode, SingleByteTerminalPassesHighBytes) {
  std::vector<std::string> keys;
  conkeys::Decode("\xE9", false, false, &keys);
  EXPECT_EQ(keys, std::vector<std::string>{"\xE9"});
}

class Glyphs : public texttest::ScreenTest {};

// The copy has no bound of its own, so the string must fit the cell's byte array; the longest used
// here is three bytes.
crt::Cell Make(const std::string& bytes) {
  crt::Cell c;
  std::copy(bytes.begin(), bytes.end(), c.b);
  return c;
}

TEST_F(Glyphs, NothingRawReachesTheTerminal) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  struct {
    std::string cell, shown;
  } cases[] = {
      {"a", "a"},
      {" ", " "},
      {std::string(1, '\0'), " "},
      {"\x1b", "?"},
      {"\n", "?"},
      {"\x7f", "?"},
      {"\x97", "?"},                    // a stray trail byte
      {"\xE6\x97\xA5", "\xE6\x97\xA5"},  // two columns: as it is
      {"\xC3\xA9", "\xC3\xA9"},         // one column: one cell
      {"\xCC\x81", "? "},               // a combining mark: not shown alone
      {"\xE6\x97" "a", "? "},           // broken
      {"\xC2\x9B", "? "},               // a C1 control in disguise
      {"\xE0\x80\x80", "? "},           // overlong
  };
  // A refused multibyte cell is expected as "? " where it covers two cells, so the rest of the row
  // keeps its columns.
  for (const auto& c : cases) EXPECT_EQ(conscreen::CellGlyph(Make(c.cell), true, true), c.shown) << c.cell;
}

// The first flag says whether the terminal takes UTF-8, the second whether the game's text is
// UTF-8. Plain ASCII passes when they differ, while other characters become a question mark padded
// to the cells they covered.
TEST_F(Glyphs, EncodingsThatDifferShowQuestionMarks) {
  EXPECT_EQ(conscreen::CellGlyph(Make("\xC3\xA9"), false, true), "?");   // its one cell
  EXPECT_EQ(conscreen::CellGlyph(Make("\xE6\x97\xA5"), false, true), "? ");  // its two
  EXPECT_EQ(conscreen::CellGlyph(Make("x"), false, true), "x");
  crt::SetByteClass(nullptr);
  EXPECT_EQ(conscreen::CellGlyph(Make("\xE9"), true, false), "?");  // a Latin-1 byte on UTF-8
  EXPECT_EQ(conscreen::CellGlyph(Make("\xE9"), false, false), "\xE9");  // single-byte on its own
  EXPECT_EQ(conscreen::CellGlyph(Make("\x85"), false, false), "?");     // a C1 control
  conscreen::TerminalPresenter p(true, false);
  p.Feed("\xC3\xA9" "a", false);  // the game cannot hold the character: not typed
  EXPECT_EQ(crt::KeyBufGet(), 'a');
  EXPECT_EQ(crt::KeyBufGet(), -1);
}

TEST_F(Glyphs, RepaintsOnlyChangedCellsInColour) {
  conscreen::TerminalPresenter p(true, true);
  p.Render(0, 0, 79, 24);  // the first picture is everything
  crt::GotoXY(3, 2);
  crt::TextColor(crt::LIGHTCYAN);
  crt::TextBackground(crt::BLUE);
  crt::W32Write("hi");
  // Only the difference from the previous Render is returned, which is why the full picture had to
  // be taken first.
  std::string out = p.Render(0, 0, 79, 24);
  // GotoXY takes column then row, but the escape sequence puts the row first, so (3, 2) becomes
  // 2;3. The leading 0 resets attributes, 96 is bright cyan text and 44 a blue background.
  EXPECT_NE(out.find("\x1b[2;3H\x1b[0;96;44mhi\x1b[0m"), std::string::npos) << out;
  std::string again = p.Render(0, 0, 79, 24);
  EXPECT_EQ(again.find("hi"), std::string::npos);
}

TEST_F(Glyphs, FeedQueuesDecodedKeys) {
  conscreen::TerminalPresenter p(true, true);
  p.Feed("\x1b[A\x1b", true);
  EXPECT_EQ(crt::KeyBufGet(), 0);
  EXPECT_EQ(crt::KeyBufGet(), SC_UP);
  EXPECT_EQ(crt::KeyBufGet(), -1);  // the ESC waits for what follows
  // No new bytes, but the false flag says nothing more is coming, so the ESC held from the
  // previous Feed is released as the Escape key, 27.
  p.Feed("", false);
  EXPECT_EQ(crt::KeyBufGet(), 27);
}

}  // namespace

#include "frontend/text/winkeys.h"

namespace {

// Here the navigation keys give the digits of the numeric keypad instead of scan codes, so PAGEUP
// gives "9" with or without a keypad. Function keys still use the zero-byte form.
TEST(WindowKeys, Table) {
  using namespace winkeys;
  const std::string kF5 = std::string(1, '\0') + static_cast<char>(127);
  const std::string kF12 = std::string(1, '\0') + static_cast<char>(134);
  struct Row {
    Key key;
    bool numlock;
    // The character's code point, or 0 when the event carries no text; OTHER with 0 gives an empty
    // string.
    unsigned int cp;
    // Chooses the output encoding: 0xE9 gives two bytes in UTF-8 and one otherwise. 0x65E5 has no
    // single-byte form and gives nothing, as does the surrogate 0xD800 even in UTF-8.
    bool utf8;
    std::string out;
  };
  const Row rows[] = {
      {PAGEUP, false, 0, true, "9"},   {PAGEDOWN, false, 0, true, "3"},  {END, false, 0, true, "1"},
      {HOME, false, 0, true, "7"},     {LEFT, false, 0, true, "4"},      {UP, false, 0, true, "8"},
      {RIGHT, false, 0, true, "6"},    {DOWN, false, 0, true, "2"},      {INSERT, false, 0, true, ","},
      {DELETE, false, 0, true, "\x1b"}, {CLEAR, false, 0, true, "5"},    {KP5, false, 0, true, "5"},
      {KP8, false, 0, true, "8"},      {KP_PERIOD, false, 0, true, "\x1b"}, {KP8, true, '8', true, "8"},
      {F5, false, 0, true, kF5},       {F12, false, 0, true, kF12},
      {OTHER, false, 3, true, "\x03"},  // Ctrl-C; the window's reader makes it Escape
      {OTHER, false, 13, true, "\r"},  {OTHER, false, 8, true, "\b"},   {OTHER, false, 27, true, "\x1b"},
      {OTHER, false, 'a', true, "a"},  {OTHER, false, 0xE9, true, "\xC3\xA9"},
      {OTHER, false, 0x65E5, true, "\xE6\x97\xA5"}, {OTHER, false, 0xE9, false, "\xE9"},
      {OTHER, false, 0x65E5, false, ""}, {OTHER, false, 0xD800, true, ""}, {OTHER, false, 0, true, ""},
  };
  for (const Row& r : rows)
    EXPECT_EQ(Translate(r.key, r.numlock, r.cp, r.utf8), r.out) << r.key << " " << r.cp;
}

}  // namespace
