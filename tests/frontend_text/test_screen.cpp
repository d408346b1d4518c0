#include <gtest/gtest.h>

#include <utility>

#include "frontend/text/congfx.h"
#include "tests/frontend_text/textsupport.h"

using texttest::ScreenTest;

namespace {

// A write into a small clip window; the rows it leaves and the cursor.
struct WriteCase {
  const char* name;
  int x1, y1, x2, y2;    // clip window, 1-based absolute
  int gx, gy;            // cursor before, relative
  std::string text;
  bool writeln;
  std::vector<std::string> rows;  // rows y1.. of the window, columns x1..x2
  int wx, wy;            // cursor after, relative
};

class WriteTable : public ScreenTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteTable, Cells) {
  const WriteCase& c = GetParam();
  crt::Window(c.x1, c.y1, c.x2, c.y2);
  crt::ClrScr();
  crt::GotoXY(c.gx, c.gy);
  if (c.writeln)
    crt::W32Writeln(c.text);
  else
    crt::W32Write(c.text);
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    std::string got = Row(c.y1 + static_cast<int>(i));
    EXPECT_EQ(got, c.rows[i]) << "row " << i + 1;
  }
  EXPECT_EQ(crt::WhereX(), c.wx);
  EXPECT_EQ(crt::WhereY(), c.wy);
}

const std::string kWide = "\xE6\x97\xA5";  // one CJK character, 3 bytes, two cells

INSTANTIATE_TEST_SUITE_P(
    Screen, WriteTable,
    ::testing::Values(
        // "abc" two cells before the right edge: "ab", then "c" on the next row.
        WriteCase{"wrap", 1, 1, 5, 3, 4, 1, "abc", false, {"   ab", "c"}, 2, 2},
        // Ending exactly at the edge leaves the cursor at the next row's start.
        WriteCase{"exact", 1, 1, 5, 3, 1, 1, "abcde", false, {"abcde", ""}, 1, 2},
        // Past the end of the bottom row: the bottom row is written over.
        WriteCase{"bottom", 1, 1, 5, 2, 4, 2, "abcd", false, {"", "cd ab"}, 3, 2},
        // Writeln on the bottom row scrolls the window and clears the new row.
        WriteCase{"scroll", 1, 1, 5, 2, 1, 2, "xy", true, {"xy", ""}, 1, 2},
        // A wide character that would start on the last column moves down.
        WriteCase{"wide-edge", 1, 1, 5, 2, 5, 1, kWide, false, {"", kWide}, 3, 2},
        WriteCase{"wide", 1, 1, 5, 2, 1, 1, "a" + kWide + "b", false, {"a" + kWide + "b"}, 5, 1},
        // An incomplete character at the end: everything before it is written.
        WriteCase{"incomplete", 1, 1, 5, 2, 1, 1, "ab\xE6\x97", false, {"ab"}, 3, 1},
        // A control byte is stored as a cell, not obeyed.
        WriteCase{"control", 1, 1, 5, 2, 1, 1, "a\nb", false, {"a\nb"}, 4, 1},
        // A window one cell wide has no room for a wide character: left out.
        WriteCase{"wide-narrow", 3, 1, 3, 2, 1, 1, "a" + kWide + "b", false, {"  a", "  b"}, 1, 2},
        // Clip: nothing is written outside the window.
        WriteCase{"clip", 3, 2, 4, 3, 1, 1, "wxyz!", false, {"  wx", "  !z"}, 2, 2}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == '-') ch = '_';
      return n;
    });

TEST_F(ScreenTest, WideCharacterTakesTwoCells) {
  crt::W32Write(kWide);
  EXPECT_EQ(std::string(crt::CellAt(0, 0).b, 3), kWide);
  EXPECT_EQ(crt::CellAt(1, 0).b[0], 0);
  EXPECT_EQ(crt::CursorX(), 2);
}

TEST_F(ScreenTest, ClearsKeepCursorWindowHomes) {
  crt::TextBackground(crt::BLUE);
  crt::Window(10, 5, 20, 8);
  EXPECT_EQ(crt::CursorX(), 9);
  EXPECT_EQ(crt::CursorY(), 4);
  crt::GotoXY(3, 2);
  crt::ClrScr();
  EXPECT_EQ(crt::WhereX(), 3);
  EXPECT_EQ(crt::WhereY(), 2);
  EXPECT_EQ(crt::CellAt(9, 4).bg, crt::BLUE);
  EXPECT_EQ(crt::CellAt(20, 4).bg, 0);  // outside the window
  crt::W32Write("abc");
  crt::GotoXY(4, 2);
  crt::ClrEol();
  EXPECT_EQ(Row(6), std::string(11, ' ') + "a");
}

TEST_F(ScreenTest, GotoXYClampsIntoWindow) {
  crt::Window(10, 5, 20, 8);
  const int cases[][4] = {{0, 0, 1, 1}, {300, 300, 11, 4}, {5, 0, 5, 1}, {0, 9, 1, 4}};
  for (const auto& c : cases) {
    crt::GotoXY(c[0], c[1]);
    EXPECT_EQ(crt::WhereX(), c[2]) << c[0] << "," << c[1];
    EXPECT_EQ(crt::WhereY(), c[3]) << c[0] << "," << c[1];
  }
}

TEST_F(ScreenTest, WindowCornersSwappedAndClamped) {
  crt::Window(90, 30, 70, 20);
  crt::GotoXY(255, 255);
  EXPECT_EQ(crt::CursorX(), 79);
  EXPECT_EQ(crt::CursorY(), 24);
  crt::GotoXY(1, 1);
  EXPECT_EQ(crt::CursorX(), 69);
  EXPECT_EQ(crt::CursorY(), 19);
}

TEST_F(ScreenTest, KeyRingHoldsSixtyThree) {
  for (int i = 0; i < 70; ++i) crt::KeyBufPut(static_cast<unsigned char>('0' + i % 10));
  int n = 0;
  while (crt::KeyBufGet() >= 0) ++n;
  EXPECT_EQ(n, 63);
}

TEST_F(ScreenTest, CharacterQueuedWholeOrNotAtAll) {
  for (int i = 0; i < 61; ++i) crt::KeyBufPut('a');
  EXPECT_FALSE(crt::KeyBufPutSeq(kWide));  // 3 bytes, 2 places left
  EXPECT_TRUE(crt::KeyBufPutSeq("xy"));
  int n = 0, last = 0;
  for (int k; (k = crt::KeyBufGet()) >= 0; last = k) ++n;
  EXPECT_EQ(n, 63);
  EXPECT_EQ(last, 'y');
}

TEST_F(ScreenTest, WindowKeyRemapping) {
  const int cases[][2] = {{3, 27}, {5, '8'}, {8, '['}, {10, '-'}, {11, '='},
                          {12, ']'}, {24, '2'}, {13, 13}, {'a', 'a'}};
  for (const auto& c : cases)
    EXPECT_EQ(crt::RemapWindowKey(static_cast<unsigned char>(c[0])), c[1]) << c[0];
  crt::SetRemapKeys(true);
  presenter.Type("\b");
  EXPECT_EQ(crt::ReadKey(), '[');
  presenter.Type("\b");
  EXPECT_EQ(crt::ReadKeyOrig(), 8);
}

TEST_F(ScreenTest, NormVideoResets) {
  crt::Window(5, 5, 10, 10);
  crt::TextColor(12);
  crt::NormVideo();
  EXPECT_EQ(crt::CurrFgC(), 7);
  EXPECT_EQ(crt::CurrBgC(), 0);
  crt::GotoXY(80, 25);
  EXPECT_EQ(crt::CursorX(), 79);
}

TEST_F(ScreenTest, NothingDrawnWhileClosed) {
  crt::CloseScreen();
  crt::W32Write("abc");
  crt::ClrScr();
  EXPECT_EQ(crt::RowText(0), "");
  crt::OpenScreen(80, 25);
}

// Line input: each case types keys after the initial text and expects the
// returned line.
struct LineCase {
  const char* name;
  bool euc;
  std::string initial, keys, result;
};

class GetLineTable : public ScreenTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(GetLineTable, Edits) {
  const LineCase& c = GetParam();
  if (c.euc) crt::SetByteClass(texttest::EucClass, texttest::EucTrail);
  crt::Window(1, 1, 20, 3);
  presenter.Type(c.keys);
  EXPECT_EQ(crt::W32GetLine(c.initial), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Screen, GetLineTable,
    ::testing::Values(
        LineCase{"typed", false, "", "abc\r", "abc"},
        LineCase{"initial", false, "ab", "c\n", "abc"},
        LineCase{"escape", false, "ab", "cd\x1b", ""},
        LineCase{"ctrl_u", false, "abc", "\x15x\r", "x"},
        LineCase{"refused", false, "", "a%<>\x01\x7f" "b\r", "ab"},
        LineCase{"utf8_backspace", false, "a\xC3\xA9", "\b\r", "a"},
        LineCase{"utf8_typed", false, "", "\xE6\x97\xA5" "a\r", "\xE6\x97\xA5" "a"},
        LineCase{"utf8_broken", false, "", "\xE6" "a" "b\r", "b"},
        LineCase{"euc_backspace", true, "x\xA4\xA2", "\b\r", "x"},
        LineCase{"euc_typed", true, "", "\xA4\xA2\r", "\xA4\xA2"},
        // 19 cells to the edge less the caret: 18 bytes fit, a wide
        // character needing the 18th and 19th is dropped whole.
        LineCase{"full", false, "", "12345678901234567" "\xC3\xA9" "x\r", "12345678901234567x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, GetLineShowsCaret) {
  crt::Window(1, 1, 20, 3);
  presenter.Type("hi\r");
  crt::W32GetLine("");
  EXPECT_EQ(Row(1), "hi_");
}

}  // namespace

namespace {

// The presenter that keeps the rectangle of the last present.
struct RectPresenter : crt::HeadlessPresenter {
  void Present(int x1, int y1, int x2, int y2) override { rect = {x1, y1, x2, y2}; }
  std::vector<int> rect;
};

struct ByteWrite {
  std::vector<std::vector<std::string>> cells;
  int cx = 0, cy = 0;
  std::vector<int> rect;
  bool operator==(const ByteWrite&) const = default;
};

// What a write left: the changes presented, every cell with its colours,
// the cursor.
ByteWrite Captured(RectPresenter& p) {
  p.rect.clear();
  crt::Flush();
  ByteWrite w;
  for (int r = 0; r < crt::MaxRow(); ++r) {
    w.cells.emplace_back();
    for (int c = 0; c < crt::MaxCol(); ++c) {
      const crt::Cell& cell = crt::CellAt(c, r);
      w.cells.back().push_back(std::string(cell.b, sizeof cell.b) + char('a' + cell.fg) + char('a' + cell.bg));
    }
  }
  w.cx = crt::CursorX();
  w.cy = crt::CursorY();
  w.rect = p.rect;
  return w;
}

// A cleared screen of cols x rows shown by p, with a clip window from (2, 2)
// to (x2, y2) cleared in colours of its own and nothing left to present.
void FreshScreen(RectPresenter& p, int cols, int rows, int x2, int y2) {
  crt::SetPresenter(&p);
  crt::OpenScreen(cols, rows);
  crt::Window(2, 2, x2, y2);
  crt::TextColor(3);
  crt::TextBackground(5);
  crt::ClrScr();
  crt::Flush();
}

// One byte written into a window of the screen at a cursor, by the whole
// writer or by the one-byte one.
ByteWrite WriteOneByte(RectPresenter& p, unsigned char b, int gx, int gy, bool one) {
  FreshScreen(p, 6, 4, 4, 3);
  crt::TextColor(12);
  crt::TextBackground(1);
  crt::GotoXY(gx, gy);
  if (one) {
    crt::W32WriteByte(b);
  } else {
    crt::W32Write(std::string(1, static_cast<char>(b)));
  }
  return Captured(p);
}

}  // namespace

// The map's one-byte writer leaves what the whole writer leaves: cells,
// colours, cursor and the rectangle presented, at the window's edges and
// for a byte that would start a multibyte character.
TEST_F(ScreenTest, OneByteWriteIsTheWriteOfOneByteText) {
  struct Case {
    unsigned char b;
    int gx, gy;
  } cases[] = {{'x', 1, 1}, {'#', 2, 1}, {'.', 3, 1}, {'@', 3, 2}, {' ', 1, 2}, {0xE6, 2, 2}, {0xA3, 3, 2}};
  RectPresenter p;
  for (bool euc : {false, true}) {
    for (const Case& c : cases) {
      crt::SetByteClass(euc ? texttest::EucClass : texttest::Utf8Class, euc ? texttest::EucTrail : nullptr);
      const ByteWrite whole = WriteOneByte(p, c.b, c.gx, c.gy, false);
      const ByteWrite one = WriteOneByte(p, c.b, c.gx, c.gy, true);
      EXPECT_TRUE(whole == one) << int(c.b) << " at " << c.gx << "," << c.gy << (euc ? " EUC" : " UTF-8");
      EXPECT_EQ(whole.rect, one.rect) << int(c.b) << " at " << c.gx << "," << c.gy;
    }
  }
  crt::SetPresenter(&presenter);
  crt::OpenScreen(80, 25);
}

namespace {

// One cell put by the map's cell writer, or by the cursor and the one-byte
// writer, into a window of the screen; the cursor and colours are set
// before and read after.
ByteWrite PutOneCell(RectPresenter& p, unsigned char b, int gx, int gy, bool put, bool& wrote) {
  FreshScreen(p, 6, 4, 4, 3);
  crt::GotoXY(2, 1);
  crt::TextColor(6);
  crt::TextBackground(2);
  wrote = true;
  if (put) {
    wrote = crt::PutCell(gx, gy, b, 12 | 16, 1);
  } else {
    crt::GotoXY(gx, gy);
    crt::TextColor(12 | 16);
    crt::TextBackground(1);
    crt::W32WriteByte(b);
  }
  return Captured(p);
}

}  // namespace

// The map's cell writer leaves the cells and the rectangle presented as the
// cursor and the one-byte writer do, in every cell of a window (its right
// edge and bottom row included), and leaves the cursor and the colours
// alone; outside the window it writes nothing and says so.
TEST_F(ScreenTest, PutCellIsTheOneByteWriteThere) {
  RectPresenter p;
  crt::SetByteClass(texttest::Utf8Class, nullptr);
  for (int gy = 1; gy <= 2; ++gy) {
    for (int gx = 1; gx <= 3; ++gx) {
      for (unsigned char b : {'x', ' ', '#'}) {
        bool wrote = false;
        const ByteWrite put = PutOneCell(p, b, gx, gy, true, wrote);
        const ByteWrite walk = PutOneCell(p, b, gx, gy, false, wrote);
        EXPECT_TRUE(wrote) << gx << "," << gy;
        EXPECT_EQ(put.cells, walk.cells) << gx << "," << gy;
        EXPECT_EQ(put.rect, walk.rect) << gx << "," << gy;
        EXPECT_EQ(crt::CurrFgC(), 12) << "the walk's colours";
        const ByteWrite again = PutOneCell(p, b, gx, gy, true, wrote);
        EXPECT_EQ(crt::CurrFgC(), 6) << "the colours before the put";
        EXPECT_EQ(crt::CurrBgC(), 2);
        EXPECT_EQ(again.cx, 2) << "the cursor before the put";
        EXPECT_EQ(again.cy, 1);
      }
    }
  }
  const std::pair<int, int> outside[] = {{0, 1}, {1, 0}, {4, 1}, {1, 3}};
  for (auto [gx, gy] : outside) {
    bool wrote = true;
    const ByteWrite put = PutOneCell(p, 'x', gx, gy, true, wrote);
    EXPECT_FALSE(wrote) << gx << "," << gy;
    for (const auto& row : put.cells)
      for (const std::string& c : row) EXPECT_NE(c[0], 'x') << gx << "," << gy;
  }
  crt::CloseScreen();
  EXPECT_FALSE(crt::PutCell(1, 1, 'x', 7, 0));
  crt::SetPresenter(&presenter);
  crt::OpenScreen(80, 25);
}

namespace {

// A zone's border mark by mark, each with the cursor and the whole writer:
// the corners, the marks along the top and bottom, those down the sides.
void BorderMarkByMark(int x1, int y1, int x2, int y2, std::uint8_t color) {
  struct Mark {
    int x, y;
    const char* s;
  };
  std::vector<Mark> marks = {{x1, y1, "+"}, {x2, y1, "+"}, {x1, y2, "+"}, {x2, y2, "+"}};
  for (int x = x1 + 1; x < x2; ++x) marks.insert(marks.end(), {{x, y1, "-"}, {x, y2, "-"}});
  for (int y = y1 + 1; y < y2; ++y) marks.insert(marks.end(), {{x1, y, "|"}, {x2, y, "|"}});
  crt::TextColor(color);
  crt::TextBackground(0);
  for (const Mark& m : marks) {
    crt::GotoXY(m.x, m.y);
    crt::W32Write(m.s);
  }
}

ByteWrite Border(RectPresenter& p, const int (&r)[4], bool marks) {
  FreshScreen(p, 12, 8, 10, 7);
  if (marks) {
    BorderMarkByMark(r[0], r[1], r[2], r[3], 11);
  } else {
    DrawZoneBorder(r[0], r[1], r[2], r[3], 11);
  }
  return Captured(p);
}

}  // namespace

// A zone's border, its marks put straight into the cells, leaves the cells,
// the cursor, the colours and the rectangle presented as its marks written
// one by one: inside the clip window, on its right edge and bottom row,
// reaching past it (where the cursor is held inside), one cell thin or
// turned round.
TEST_F(ScreenTest, ABorderIsItsMarksOneByOne) {
  RectPresenter p;
  const int rects[][4] = {{2, 2, 6, 5}, {1, 1, 9, 6}, {3, 1, 9, 6},  {5, 2, 5, 5}, {2, 4, 8, 4}, {2, 2, 3, 3},
                          {6, 5, 2, 2}, {4, 3, 12, 9}, {0, 0, 4, 4}, {1, 1, 2, 6}, {2, 2, 6, 9}, {2, 1, 4, 3}};
  for (const auto& r : rects) {
    const ByteWrite put = Border(p, r, false);
    const std::uint8_t fg = crt::CurrFgC(), bg = crt::CurrBgC();
    const ByteWrite marks = Border(p, r, true);
    EXPECT_EQ(put.cells, marks.cells) << r[0] << "," << r[1] << " " << r[2] << "," << r[3];
    EXPECT_EQ(put.rect, marks.rect) << r[0] << "," << r[1] << " " << r[2] << "," << r[3];
    EXPECT_EQ(put.cx, marks.cx) << r[0] << "," << r[1] << " " << r[2] << "," << r[3];
    EXPECT_EQ(put.cy, marks.cy) << r[0] << "," << r[1] << " " << r[2] << "," << r[3];
    EXPECT_EQ(fg, crt::CurrFgC());
    EXPECT_EQ(bg, crt::CurrBgC());
  }
  crt::SetPresenter(&presenter);
  crt::OpenScreen(80, 25);
}

namespace {

// A column of cells put at once, or cell by cell with the cursor and the
// one-byte writer.
ByteWrite PutColumnOf(RectPresenter& p, int gx, int gy, int n, bool put, bool& wrote) {
  FreshScreen(p, 6, 5, 4, 4);
  const unsigned char b[] = {'a', 'b', 'c', 'd'};
  const std::uint8_t fg[] = {9, 10, 11, 12};
  wrote = true;
  if (put) {
    wrote = crt::PutColumn(gx, gy, b, fg, n, 4);
  } else {
    for (int i = 0; i < n; ++i) {
      crt::GotoXY(gx, gy + i);
      crt::TextColor(fg[i]);
      crt::TextBackground(4);
      crt::W32WriteByte(b[i]);
    }
  }
  return Captured(p);
}

}  // namespace

// A row put at once leaves the cells and the rectangle its cells written
// one by one leave, out to the window's right edge on any row; one that
// does not fit the window, or has no cells, writes nothing.
TEST_F(ScreenTest, PutRowIsItsCellsOneByOne) {
  RectPresenter p;
  const unsigned char b[] = {'a', 'b', 'c', 'd'};
  struct Case {
    int gx, gy, n;
  } fits[] = {{1, 1, 3}, {2, 2, 2}, {1, 3, 3}, {3, 3, 1}, {2, 1, 1}};
  for (const Case& c : fits) {
    FreshScreen(p, 6, 5, 4, 4);
    EXPECT_TRUE(crt::PutRow(c.gx, c.gy, b, c.n, 9, 4)) << c.gx << "," << c.gy << " x" << c.n;
    const ByteWrite put = Captured(p);
    FreshScreen(p, 6, 5, 4, 4);
    for (int i = 0; i < c.n; ++i) {
      crt::GotoXY(c.gx + i, c.gy);
      crt::TextColor(9);
      crt::TextBackground(4);
      crt::W32WriteByte(b[i]);
    }
    const ByteWrite walk = Captured(p);
    EXPECT_EQ(put.cells, walk.cells) << c.gx << "," << c.gy << " x" << c.n;
    EXPECT_EQ(put.rect, walk.rect) << c.gx << "," << c.gy << " x" << c.n;
  }
  const Case misfits[] = {{1, 1, 4}, {3, 2, 2}, {1, 4, 1}, {0, 1, 1}, {1, 0, 2}, {1, 1, 0}};
  for (const Case& c : misfits) {
    FreshScreen(p, 6, 5, 4, 4);
    EXPECT_FALSE(crt::PutRow(c.gx, c.gy, b, c.n, 9, 4)) << c.gx << "," << c.gy << " x" << c.n;
    EXPECT_TRUE(Captured(p).rect.empty()) << c.gx << "," << c.gy << " x" << c.n;
  }
  crt::SetPresenter(&presenter);
  crt::OpenScreen(80, 25);
}

// A column put at once leaves the cells and the rectangle its cells written
// one by one leave, down to the window's bottom row and on its right edge;
// one that does not fit the window, or has no cells, writes nothing.
TEST_F(ScreenTest, PutColumnIsItsCellsOneByOne) {
  RectPresenter p;
  struct Case {
    int gx, gy, n;
  } fits[] = {{1, 1, 3}, {2, 2, 2}, {3, 1, 3}, {3, 1, 2}, {3, 3, 1}, {1, 2, 1}};
  for (const Case& c : fits) {
    bool wrote = false;
    const ByteWrite put = PutColumnOf(p, c.gx, c.gy, c.n, true, wrote);
    EXPECT_TRUE(wrote) << c.gx << "," << c.gy << " x" << c.n;
    const ByteWrite walk = PutColumnOf(p, c.gx, c.gy, c.n, false, wrote);
    EXPECT_EQ(put.cells, walk.cells) << c.gx << "," << c.gy << " x" << c.n;
    EXPECT_EQ(put.rect, walk.rect) << c.gx << "," << c.gy << " x" << c.n;
  }
  const Case misfits[] = {{1, 1, 4}, {2, 3, 2}, {4, 1, 1}, {0, 1, 1}, {1, 0, 2}, {1, 1, 0}};
  for (const Case& c : misfits) {
    bool wrote = true;
    const ByteWrite put = PutColumnOf(p, c.gx, c.gy, c.n, true, wrote);
    EXPECT_FALSE(wrote) << c.gx << "," << c.gy << " x" << c.n;
    EXPECT_TRUE(put.rect.empty()) << c.gx << "," << c.gy << " x" << c.n;
  }
  crt::SetPresenter(&presenter);
  crt::OpenScreen(80, 25);
}

namespace {
// A byte class with a lead byte below 0x80, as no encoding of the game has.
int LeadQ(unsigned char b) { return b == 'Q' ? 2 : 0; }
}  // namespace

// The writers take plain ASCII bytes as they are only while the byte class
// procedure makes none of them a lead byte: one that does is asked.
TEST_F(ScreenTest, AnAsciiLeadByteIsStillALeadByte) {
  crt::SetByteClass(LeadQ);
  crt::W32Write("xQab");
  EXPECT_EQ(crt::CellAt(1, 0).b[0], 'Q');
  EXPECT_EQ(crt::CellAt(1, 0).b[1], 'a');
  EXPECT_EQ(crt::CellAt(2, 0).b[0], 0) << "the second half of a two-cell character";
  EXPECT_EQ(crt::CellAt(3, 0).b[0], 'b');
  crt::GotoXY(1, 2);
  crt::W32WriteByte('Q');  // a lead byte alone: dropped, as the whole writer drops it
  EXPECT_NE(crt::CellAt(0, 1).b[0], 'Q');
  crt::SetByteClass(texttest::Utf8Class);
  crt::GotoXY(1, 3);
  crt::W32Write("xQab");
  EXPECT_EQ(Row(3), "xQab");
  EXPECT_EQ(crt::CellAt(1, 2).b[1], 0);
  EXPECT_EQ(crt::CellAt(2, 2).b[0], 'a');
}

namespace {
// A text written into a window of the screen at a cursor, whole or a
// character at a time (as the byte class cuts it).
ByteWrite WriteText(RectPresenter& p, const std::string& text, int gx, int gy, bool whole) {
  FreshScreen(p, 9, 5, 7, 4);
  crt::TextColor(11);
  crt::TextBackground(4);
  crt::GotoXY(gx, gy);
  if (whole) {
    crt::W32Write(text);
  } else {
    for (std::size_t i = 0; i < text.size();) {
      const int k = crt::ByteClass(static_cast<unsigned char>(text[i]));
      const std::size_t len = k >= 2 ? static_cast<std::size_t>(k) : 1;
      crt::W32Write(text.substr(i, len));
      i += len;
    }
  }
  return Captured(p);
}
}  // namespace

// A text of plain bytes, multibyte characters and other bytes, written
// whole, leaves what its characters written one by one leave: the cells,
// the cursor and the rectangle presented, where it runs past the window's
// right edge and its bottom row, whichever bytes the encoding makes plain.
TEST_F(ScreenTest, ATextIsItsCharactersOneByOne) {
  RectPresenter p;
  const std::string texts[] = {"abcdefghijklmnopqrstuvwxyz0123456789", "ab\xC3\xA9" "cdefgh\xE6\x97\xA5ijklmnop",
                               "x\xA3y\xB1\xB2zzzzzzzzzz", "QaQbcdefgQhij", "short"};
  struct Place {
    int gx, gy;
  } places[] = {{1, 1}, {4, 2}, {6, 3}, {2, 3}};
  crt::ByteClassProc classes[] = {texttest::Utf8Class, texttest::EucClass, LeadQ, nullptr};
  for (crt::ByteClassProc cls : classes) {
    for (const std::string& text : texts) {
      for (const Place& at : places) {
        crt::SetByteClass(cls, cls == texttest::EucClass ? texttest::EucTrail : nullptr);
        const ByteWrite whole = WriteText(p, text, at.gx, at.gy, true);
        const ByteWrite apart = WriteText(p, text, at.gx, at.gy, false);
        EXPECT_EQ(whole.cells, apart.cells) << text << " at " << at.gx << "," << at.gy;
        EXPECT_EQ(whole.cx, apart.cx) << text << " at " << at.gx << "," << at.gy;
        EXPECT_EQ(whole.cy, apart.cy) << text << " at " << at.gx << "," << at.gy;
        EXPECT_EQ(whole.rect, apart.rect) << text << " at " << at.gx << "," << at.gy;
      }
    }
  }
  crt::SetByteClass(texttest::Utf8Class);
  crt::SetPresenter(&presenter);
  crt::OpenScreen(80, 25);
}
