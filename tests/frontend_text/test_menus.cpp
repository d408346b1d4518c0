/*
 * Drives the text menus with scripted keys and checks them against the headless screen and the
 * menu's own fields. A test builds an RPGMenu, queues its keys and then runs SelectMenu, which
 * reads keys until one of them ends the menu, so the keys have to be queued first. Where the
 * drawing itself is wanted, DisplayMenu is called with no keys at all. Global options change the
 * layout, the letters given out and the keys accepted, and so must be set before the menu is
 * drawn, lettered or filled. The file menus work on real files in a temporary directory.
 */
#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/frontend_text/textsupport.h"
#include "tests/support/testsupport.h"

namespace {

class Menus : public texttest::FrontEndTest {
protected:
  // The value of each item equals its position, so a result of 11 means "item 11". Ten rows from
  // row 3 make a box over rows 3 to 12.
  RPGMenu* Make(int n, int rows = 10) {
    RPGMenu* m = CreateRPGMenu(MenuItem, MenuSelect, 10, 3, 30, 3 + rows - 1);
    for (int i = 1; i <= n; ++i) AddRPGMenuItem(m, "item " + std::to_string(i), i);
    return m;
  }
  // The item texts on the box's rows.
  std::vector<std::string> Shown(const RPGMenu* m) {
    // Blank rows at the end are dropped, so a last page with two items compares equal to a list of
    // two.
    std::vector<std::string> rows;
    for (int y = m->Y1; y <= m->Y2; ++y) rows.push_back(Cut(y, m->X1, m->X2));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }
};

TEST_F(Menus, OpensWithSelectionOnFirstRowOrCentred) {
  RPGMenu* m = Make(12);
  m->SelectItem = 11;
  // Keeps the menu on the screen after SelectMenu returns, so that Shown can still read it.
  m->Mode = RPMNOCLEANUP;
  presenter.Type(" ");
  EXPECT_EQ(SelectMenu(m), 11);
  EXPECT_EQ(Shown(m), (std::vector<std::string>{"item 11", "item 12"}));
  // A top item of 0 asks for the selection to be centred: 11 less half of the ten rows gives 6.
  m->TopItem = 0;
  presenter.Type(" ");
  SelectMenu(m);
  EXPECT_EQ(m->TopItem, 6);
  EXPECT_EQ(Shown(m).front(), "item 6");
  DisposeRPGMenu(m);
  EXPECT_EQ(m, nullptr);
}

// Twelve items in ten rows: the last full page starts at 12 - 10 + 1 = 3, which is the top after
// wrapping upwards. "3" moves a whole page, to 11, and "9" comes back; "1" moves the selection and
// the top item together by one.
TEST_F(Menus, KeysMoveAndWrap) {
  struct {
    const char* keys;
    std::int32_t result;
    int top;
  } cases[] = {
      {"2 ", 2, 1},     {"22 ", 3, 1},   {"8 ", 12, 3},  // up from the first wraps to the last page
      {"82 ", 1, 1},    {"3 ", 11, 11}, {"39 ", 1, 1},
      {"1 ", 2, 2},     {"\x1b", -1, 1},
  };
  for (const auto& c : cases) {
    RPGMenu* m = Make(12);
    presenter.Type(c.keys);
    EXPECT_EQ(SelectMenu(m), c.result) << c.keys;
    EXPECT_EQ(m->TopItem, c.top) << c.keys;
    DisposeRPGMenu(m);
  }
}

TEST_F(Menus, SelectedRowHighlightedWhileRunning) {
  RPGMenu* m = Make(3);
  // Setting Active by hand makes DisplayMenu draw the highlight without a key being read.
  m->Active = true;
  m->SelectItem = 2;
  DisplayMenu(m);
  EXPECT_EQ(crt::CellAt(9, 3).fg, PAL_MenuSelect);  // row 2 of the box, column 10
  EXPECT_EQ(crt::CellAt(9, 2).fg, PAL_MenuItem);
  DisposeRPGMenu(m);
}

TEST_F(Menus, EmptyMenuReturnsMinusOne) {
  RPGMenu* m = Make(0);
  EXPECT_EQ(SelectMenu(m), -1);
  EXPECT_EQ(presenter.pending(), 0u);
  DisposeRPGMenu(m);
}

TEST_F(Menus, HotKeysAndNoCancel) {
  RPGMenu* m = Make(3);
  AddRPGMenuKey(m, 'x', 7);
  AddRPGMenuKey(m, 'x', 9);  // the one added first wins
  // Escape needs this entry in the last step: with cancelling off it is looked up as "Q", and 42
  // is the value found.
  AddRPGMenuKey(m, 'Q', 42);
  presenter.Type("x");
  EXPECT_EQ(SelectMenu(m), 7);
  m->Mode = RPMNOCANCEL;
  presenter.Type("\x1b");  // Escape becomes "Q" here
  EXPECT_EQ(SelectMenu(m), 42);
  DisposeRPGMenu(m);
}

TEST_F(Menus, PageIndicatorAndScrollBar) {
  Show_MenuPage = true;
  RPGMenu* m = Make(25);
  DisplayMenu(m);
  // The page indicator takes the last of the ten rows, which leaves nine for items: row 11 holds
  // item 9 and row 12 the indicator.
  EXPECT_EQ(Cut(3 + 8, 10, 30), "item 9");
  EXPECT_EQ(Cut(3 + 9, 10, 30), "(1-9/25)");
  DisposeRPGMenu(m);
  Show_MenuPage = false;
  Show_MenuScrollBar = true;
  m = CreateRPGMenu(MenuItem, MenuSelect, 1, 3, 30, 12);
  // The texts are 40 characters long, wider than the box, so the scroll bar's column is seen to be
  // kept free of them. The letter comes from i % 26, so item 1 is all "b".
  for (int i = 1; i <= 25; ++i) AddRPGMenuItem(m, std::string(40, 'a' + i % 26), i);
  DisplayMenu(m);
  EXPECT_EQ(Cut(3, 1, 30), std::string(29, 'b'));  // 29 cells of text
  EXPECT_EQ(Cut(12, 30, 30), "*");                  // more below
  EXPECT_EQ(Cut(4, 30, 30), "-");                   // the position mark
  DisposeRPGMenu(m);
  Show_MenuScrollBar = false;
}

TEST_F(Menus, DescriptionShownForSelection) {
  RPGMenu* m = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  AttachMenuDesc(m, ZONE_INFO);
  AddRPGMenuItem(m, "first", 1, "the first one");
  AddRPGMenuItem(m, "second", 2, "the second one");
  presenter.Type("2 ");
  EXPECT_EQ(SelectMenu(m), 2);
  DisposeRPGMenu(m);
  RPGMenu* n = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  AttachMenuDesc(n, ZONE_INFO);
  AddRPGMenuItem(n, "first", 1, "the first one");
  // Drawn but not run, so the description of the first item is still in the information zone,
  // columns 50 to 79, when it is read.
  n->Active = true;
  DisplayMenu(n);
  EXPECT_EQ(Cut(1, 50, 79), "the first one");
  DisposeRPGMenu(n);
}

TEST_F(Menus, SortsAndRemoves) {
  RPGMenu* m = Make(0);
  AddRPGMenuItem(m, "cherry", 3);
  AddRPGMenuItem(m, "apple", 1);
  // A leading zero byte marks a sub-item, which has to stay behind the item it follows: 11 remains
  // after 1 in the sort that knows of sub-items.
  AddRPGMenuItem(m, std::string(1, '\0') + "apple pie", 11);
  AddRPGMenuItem(m, "Banana", 2);
  // Gives the items' values, not their texts, in list order.
  auto texts = [&]() {
    std::vector<std::int32_t> v;
    for (RPGMenuItem* it = m->FirstItem; it; it = it->Next) v.push_back(it->Value);
    return v;
  };
  RPMSortAlpha_WithSubItem(m);  // bytes: capitals first, sub-items kept behind
  EXPECT_EQ(texts(), (std::vector<std::int32_t>{2, 1, 11, 3}));
  RPGMenuItem* pie = RPMLocateByPosition(m, 3);
  RemoveRPGMenuItem(m, pie);
  EXPECT_EQ(pie, nullptr);
  RPMSortAlpha(m);  // case ignored
  EXPECT_EQ(texts(), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(m->NumItem, 3);
  // It lives on the stack, so the removal must look for an item in the list before it deletes
  // anything.
  RPGMenuItem stranger;
  RPGMenuItem* p = &stranger;
  RemoveRPGMenuItem(m, p);  // not in the menu: reported, nothing changes
  EXPECT_EQ(m->NumItem, 3);
  ClearMenu(m);
  EXPECT_EQ(m->NumItem, 0);
  DisposeRPGMenu(m);
}

TEST_F(Menus, SetItemByValueAndPosition) {
  RPGMenu* m = Make(30);
  EXPECT_NE(SetItemByValue(m, 25), nullptr);
  EXPECT_EQ(m->SelectItem, 25);
  // The top moves to the start of the page that holds the item: with ten rows, 25 is on the page
  // from 21 to 30. An unknown value gives null and moves nothing, and position 0 is raised to 1.
  EXPECT_EQ(m->TopItem, 21);
  EXPECT_EQ(SetItemByValue(m, 99), nullptr);
  EXPECT_EQ(m->SelectItem, 25);
  SetItemByPosition(m, 0);
  EXPECT_EQ(m->SelectItem, 1);
  EXPECT_EQ(m->TopItem, 1);
  DisposeRPGMenu(m);
}

// Letters run a to z, then A to Z, so item 27 gets "A" and item 53 is the first without one. Its
// "*" is only a mark and must not work as a key.
TEST_F(Menus, AlphaKeys) {
  RPGMenu* m = Make(60);
  AlphaKeyMenu(m);
  EXPECT_EQ(RPMLocateByPosition(m, 1)->Msg, "a) item 1");
  EXPECT_EQ(RPMLocateByPosition(m, 26)->Msg, "z) item 26");
  EXPECT_EQ(RPMLocateByPosition(m, 27)->Msg, "A) item 27");
  EXPECT_EQ(RPMLocateByPosition(m, 53)->Msg, "*) item 53");
  std::int32_t v = 0;
  EXPECT_TRUE(MenuKeyValue(m, 'A', &v));
  EXPECT_EQ(v, 27);
  EXPECT_FALSE(MenuKeyValue(m, '*', &v));
  DisposeRPGMenu(m);

  KeyBind_RogueMove = true;
  m = Make(10);
  AddRPGMenuItem(m, std::string(1, '\0') + "info", -2);
  AlphaKeyMenu(m);
  std::string keys;
  for (RPGMenuItem* it = m->FirstItem; it; it = it->Next) keys += it->Msg[0];
  // With these movement keys on, b, h, j, k, l and n are passed over. The sub-item uses up no
  // letter and is indented instead, hence the blank at the end.
  EXPECT_EQ(keys, "acdefgimop ");
  EXPECT_EQ(RPMLocateByPosition(m, 11)->Msg, "   info");
  DisposeRPGMenu(m);
  KeyBind_RogueMove = false;

  KeyMap[KMC_MENULEFT].KCode = 'e';  // a menu command bound to "e" takes it away
  m = Make(6);
  AlphaKeyMenu(m);
  // Without "e" the letters run a, b, c, d, f, so the fifth item gets "f".
  EXPECT_EQ(RPMLocateByPosition(m, 5)->Msg, "f) item 5");
  DisposeRPGMenu(m);
}

}  // namespace

namespace {

class FileMenus : public texttest::FrontEndTest {};

TEST_F(FileMenus, BuildAndSelect) {
  testsupport::TempDir dir;
  // The paths below are relative, so the test has to move into the temporary directory before it
  // makes SaveGame.
  dir.ChangeInto();
  plat::MakeDirectory("SaveGame");
  for (const char* n : {"RPG-Bob.txt", "RPG-Al.txt", "CHA-x.txt"})
    testsupport::WriteFile(dir.File(std::string("SaveGame/") + n), "x\n");
  RPGMenu* m = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  EXPECT_EQ(BuildFileMenu(m, "SaveGame\\RPG*.txt"), 3);
  // The names come out sorted, although Bob's file was written first, so "2 " below picks Bob.
  EXPECT_EQ(RPMLocateByPosition(m, 1)->Msg, "RPG-Al.txt");
  presenter.Type("2 ");
  EXPECT_EQ(SelectFile(m), "RPG-Bob.txt");
  Cheat_Restore_AddMenuKey = true;
  RPGMenu* k = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  BuildFileMenu(k, "SaveGame\\RPG*.txt", 10);
  presenter.Type("b");
  EXPECT_EQ(SelectFile(k), "RPG-Bob.txt");  // the bare name, not "b) ..."
  presenter.Type("\x1b");
  EXPECT_EQ(SelectFile(k), "");
  DisposeRPGMenu(k);
  DisposeRPGMenu(m);
}

}  // namespace
