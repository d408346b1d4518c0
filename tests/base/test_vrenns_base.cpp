/*
 * Exercises the SAtt lists, linked nodes that each hold one line of text, mostly of the form LABEL
 * <value>: parsing, lookup, editing, counting, random picks, and loading from and saving to files.
 * The tests build their lists through List, which frees the nodes when it goes out of scope. The
 * SAttTest fixture compares the number of live nodes before and after a test, so a lost node fails
 * the test that lost it. Tests that touch files first change into a temporary directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/base/iconv.h"
#include "core/base/program.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/vrenns_base.h"
#include "platform/files.h"
#include "tests/support/testsupport.h"

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Builds a list from lines stored verbatim and frees it at the end.
struct List {
  // Tests pass this to functions that may change which node comes first. Assigning to it frees
  // nothing, so the result of a load goes into a List that is still empty.
  SAttPtr head = nullptr;
  List() = default;
  List(std::initializer_list<const char*> lines) {
    for (const char* l : lines) StoreSAtt(head, l);
  }
  ~List() { DisposeSAtt(head); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (SAttPtr n = head; n; n = n->Next) out.push_back(n->Info);
    return out;
  }
};

// SetUp notes the number of live nodes and TearDown expects it again. Lists are locals of the test
// body and are gone before TearDown runs; a List kept as a fixture member would still hold its
// nodes then and count as a leak.
class SAttTest : public ::testing::Test {
protected:
  void SetUp() override {
    trace_ = Debug_MemoryLeak;
    Debug_MemoryLeak = false;
    live_ = NumLiveSAttAllocations();
  }
  void TearDown() override {
    Debug_MemoryLeak = trace_;
    EXPECT_EQ(NumLiveSAttAllocations(), live_) << "SAtt nodes leaked";
  }
  bool trace_ = false;
  int64_t live_ = 0;
};

using StringLines = std::vector<std::string>;

}  // namespace

TEST_F(SAttTest, RetrieveAStringTakesTheTextBetweenTheFirstBrackets) {
  struct Case {
    const char* line;
    const char* value;
  } cases[] = {
      {"KEY <a>b>", "a"},  {"KEY <abc", "abc"}, {"KEY abc", ""},     {"KEY >x<y>", ""},
      {"KEY <>", ""},      {"<v>", "v"},        {"K <a<b>", "a<b"}, {"", ""},
  };
  // The value runs from the first < to the next >, or to the end of the line when nothing closes
  // it, so "KEY <abc" gives abc. In "KEY >x<y>" a > stands before the <, and the result is empty.
  for (const Case& c : cases) EXPECT_EQ(RetrieveAString(c.line), c.value) << c.line;
}

TEST_F(SAttTest, LabelsMatchIgnoresBlanksAndCaseBeforeTheBracket) {
  struct Case {
    const char* info;
    const char* label;
    bool match;
  } cases[] = {
      {"name <x>", "NAME", true},    {"NAME<x>", "NAME", true},    {"NA ME <x>", "NAME", true},
      {"\tNAME\t<x>", "NAME", true}, {"NAMES <x>", "NAME", false}, {"NAME", "NAME", false},
      {"NAME x", "NAME", false},     {"", "NAME", false},          {"NAME <x>", "", false},
      {"NAM <x>", "NAME", false},    {"NAME <x>", "N AME", true},  {"@", "NAME", false},
  };
  // Blanks and tabs are dropped on both sides, then the whole labels must be equal: "NA ME <x>"
  // matches NAME, while NAMES and NAM do not. An entry without a < matches nothing, and neither
  // does an empty label.
  for (const Case& c : cases) EXPECT_EQ(LabelsMatch(c.info, c.label), c.match) << c.info << " / " << c.label;
}

TEST_F(SAttTest, FindSAttTakesTheFirstMatchInListOrder) {
  List l{"JOB <pilot>", "name <first>", "NAME <second>"};
  EXPECT_EQ(FindSAtt(l.head, "name"), l.head->Next);
  EXPECT_EQ(SAttValue(l.head, "Name"), "first");
  EXPECT_EQ(SAttValue(l.head, "missing"), "");
  EXPECT_EQ(FindSAtt(nullptr, "NAME"), nullptr);
}

// FindSAttInLongList passes over an entry by its first byte alone when it
// can; for every label it must still find what FindSAtt finds:
// blanks and tabs before or inside either side, either case, a label of
// blanks alone, labels near and past the longest entry.
TEST_F(SAttTest, FindSAttInLongListFindsWhatFindSAttFinds) {
  // Entries are cut at SATT_MAX_LEN; a label longer than that matches none.
  const std::string long_label(240, 'Q');
  const std::string longer_label(300, 'Q');
  // The entry is 240 + 7 = 247 bytes long, under the 255 at which lines are cut, so its closing
  // bracket survives.
  const std::string long_entry = long_label + " <long>";
  List l{"", "@", "% comment <c>", "name <lower>", " NAME <blank first>", "\tjob\t<tab>", "N A M E <spread>",
         "Names <other>", "<empty label>", "  <blank label>", "_mecha_gunnery <skill>", "1 <digit>",
         "NAME", "x<y>", long_entry.c_str()};
  const std::vector<std::string> labels = {"NAME", "name", "N AME", "\tNAME", "JOB", "job ", "NAMES", "NAM",
                                           " ", "\t", "_Mecha_Gunnery", "_MECHA_GUNNERY", "1", "X", "x",
                                           "<", "%", "@", "missing", long_label, long_label + "Q", longer_label};
  for (const std::string& label : labels) {
    // The reference is a plain walk that takes the first entry LabelsMatch accepts. Both finders
    // are held to it, so a wrong shortcut in the long-list search cannot hide behind the same
    // mistake in FindSAtt.
    SAttPtr want = nullptr;
    for (SAttPtr n = l.head; n != nullptr && want == nullptr; n = n->Next)
      if (LabelsMatch(n->Info, label)) want = n;
    EXPECT_EQ(FindSAtt(l.head, label), want) << "label \"" << label << "\"";
    EXPECT_EQ(FindSAttInLongList(l.head, label), want) << "label \"" << label << "\"";
    EXPECT_EQ(SAttValueInLongList(l.head, label), SAttValue(l.head, label)) << "label \"" << label << "\"";
    // Where a label gives a key, equal keys are exactly a match.
    std::string lk, ek;
    // Some labels have no key, such as an empty one or one with a bracket in it; for these only
    // the searches above are compared.
    if (!LabelKey(label, lk)) continue;
    for (SAttPtr n = l.head; n != nullptr; n = n->Next) {
      // An entry without a bracket has no key. The result is tested before ek is used, because ek
      // may still hold the key of an earlier entry.
      const bool keyed = EntryLabelKey(n->Info, ek) && ek == lk;
      EXPECT_EQ(keyed, LabelsMatch(n->Info, label)) << "entry \"" << n->Info << "\", label \"" << label << "\"";
    }
  }
  std::string key;
  EXPECT_FALSE(LabelKey("", key));
  EXPECT_FALSE(LabelKey("N<", key));
  EXPECT_FALSE(EntryLabelKey("NAME", key));
  EXPECT_EQ(SAttValueInLongList(l.head, "mecha_gunnery"), "");
  EXPECT_EQ(SAttValueInLongList(l.head, "_Mecha_Gunnery"), "skill");
  EXPECT_EQ(SAttValueInLongList(l.head, "job"), "tab");
  // A label of blanks alone shrinks to nothing and matches the first entry with nothing before its
  // bracket, here "<empty label>". A label that is empty from the start finds nothing, as the last
  // check shows.
  EXPECT_EQ(SAttValueInLongList(l.head, " "), "empty label");
  EXPECT_EQ(SAttValueInLongList(l.head, long_label), "long");
  EXPECT_EQ(FindSAttInLongList(l.head, longer_label), nullptr);
  EXPECT_EQ(FindSAttInLongList(nullptr, "NAME"), nullptr);
  EXPECT_EQ(FindSAttInLongList(l.head, ""), nullptr);
}

TEST_F(SAttTest, SetSAttStoresReplacesAndRemoves) {
  struct Case {
    const char* what;
    StringLines start;
    const char* line;
    StringLines after;
    // Counts live entries, not nodes: after a removal the list still has "@" and "A <1>", but the
    // count is 1.
    int16_t live;
  } cases[] = {
      {"new label is appended", {"A <1>"}, "NAME <x>", {"A <1>", "NAME <x>"}, 2},
      {"existing entry keeps its place", {"NAME <x>", "A <1>"}, "name <y>", {"name <y>", "A <1>"}, 2},
      {"empty value marks removed", {"NAME <x>", "A <1>"}, "NAME <>", {"@", "A <1>"}, 1},
      {"empty value on a missing label stores nothing", {"A <1>"}, "NAME <>", {"A <1>"}, 1},
      {"a word running into its bracket is its own label", {"KEY <a>"}, "KEY<v>", {"KEY <a>", "KEY<v>"}, 2},
      {"only the first of duplicates is replaced", {"K <1>", "K <2>"}, "K <3>", {"K <3>", "K <2>"}, 2},
  };
  for (const Case& c : cases) {
    List l;
    for (const std::string& s : c.start) StoreSAtt(l.head, s);
    SetSAtt(l.head, c.line);
    EXPECT_EQ(l.Lines(), c.after) << c.what;
    EXPECT_EQ(NumSAtts(l.head), c.live) << c.what;
  }
}

TEST_F(SAttTest, SetSAttReturnsTheNodeTouched) {
  List l{"NAME <x>"};
  EXPECT_EQ(SetSAtt(l.head, "NAME <y>"), l.head);
  EXPECT_EQ(SetSAtt(l.head, "OTHER <>"), nullptr);
  // An empty value only marks the node, which stays in the list and is returned. PurgeSAtt then
  // frees it, and since it was the only node the head becomes null.
  SAttPtr removed = SetSAtt(l.head, "NAME <>");
  EXPECT_EQ(removed, l.head);
  EXPECT_EQ(SAttValue(l.head, "NAME"), "");
  PurgeSAtt(l.head);
  EXPECT_EQ(l.head, nullptr);
}

TEST_F(SAttTest, AddSAttNumbersAfterTheLargestInUse) {
  // The stored number is the largest one found plus one. "$10" is read as hexadecimal 16, so 17
  // follows. In "RUMOR9<a>" no blank ends the number, so it reads 0 and RUMOR3 decides, giving 4.
  // 2147483647 is the largest 32-bit value and is used again, not exceeded; 2147483648 does not
  // fit, reads 0 and gives 1.
  struct Case {
    StringLines start;
    const char* label;
    const char* stored;
  } cases[] = {
      {{"RUMOR1 <a>", "RUMOR7 <b>"}, "RUMOR", "RUMOR8 <new>"},
      {{}, "RUMOR", "RUMOR1 <new>"},
      {{}, "rumor", "RUMOR1 <new>"},
      {{"@", "rumor3 <x>"}, "Rumor", "RUMOR4 <new>"},
      {{"RUMORX <a>", "OTHER9 <b>"}, "RUMOR", "RUMOR1 <new>"},  // a non-number after the label reads 0
      // Shapes the in-place reader leaves to the word reader, and the edges
      // of the ones it reads itself.
      {{"  RUMOR5 <a>", "\tRUMOR2 <b>"}, "RUMOR", "RUMOR6 <new>"},
      {{"RUMOR$10 <a>"}, "RUMOR", "RUMOR17 <new>"},
      {{"RUMOR9<a>", "RUMOR3 <b>"}, "RUMOR", "RUMOR4 <new>"},
      {{"RUMOR0012 <a>"}, "RUMOR", "RUMOR13 <new>"},
      {{"RUMOR2147483647 <a>"}, "RUMOR", "RUMOR2147483647 <new>"},
      {{"RUMOR2147483648 <a>", "RUMOR99999999999 <b>"}, "RUMOR", "RUMOR1 <new>"},
      {{"RUM <a>", "RUMORS5 <b>"}, "RUMOR", "RUMOR1 <new>"},
      {{"ANIM_3_4 <a>", "ANIM_3_10 <b>", "ANIM_4_1 <c>"}, "ANIM_3_", "ANIM_3_11 <new>"},
  };
  for (const Case& c : cases) {
    List l;
    for (const std::string& s : c.start) StoreSAtt(l.head, s);
    SAttPtr n = AddSAtt(l.head, c.label, "new");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Info, c.stored);
    EXPECT_EQ(LastSAtt(l.head), n);
  }
}

TEST_F(SAttTest, RemovalMarksHideEntriesUntilPurged) {
  List l{"A <1>", "", "@", "@late", "B <2>"};
  // Of the five nodes only "A <1>" and "B <2>" are live: an empty text and a text beginning with @
  // do not count. RetrieveSAtt numbers the live ones from 1, so 0 and 3 both give null.
  EXPECT_EQ(NumSAtts(l.head), 2);
  EXPECT_EQ(RetrieveSAtt(l.head, 0), nullptr);
  EXPECT_EQ(RetrieveSAtt(l.head, 1)->Info, "A <1>");
  EXPECT_EQ(RetrieveSAtt(l.head, 2)->Info, "B <2>");
  EXPECT_EQ(RetrieveSAtt(l.head, 3), nullptr);
  // This only turns the text into "@". The node stays linked until PurgeSAtt, which then has two
  // marks to free, this one and the third node.
  RemoveSAtt(l.head, l.head);
  EXPECT_EQ(NumSAtts(l.head), 1);
  PurgeSAtt(l.head);
  // Only texts that are exactly "@" are freed; the order of the rest stays.
  EXPECT_EQ(l.Lines(), (StringLines{"", "@late", "B <2>"}));
}

TEST_F(SAttTest, RandomPicksSeeOnlyLiveEntries) {
  List only_mark{"@"};
  // When no entry is live the pick is the head itself, mark and all; null comes back only for an
  // empty list. A caller therefore has to check the text as well as the pointer.
  EXPECT_EQ(SelectRandomSAtt(only_mark.head), only_mark.head);
  EXPECT_EQ(SelectRndXSAtt(only_mark.head), only_mark.head);
  EXPECT_EQ(SelectRandomSAtt(nullptr), nullptr);
  List l{"@", "A <1>", "", "B <2>"};
  // Two of the four nodes are live, so a picker that ignored the marks would hit a dead one about
  // every second time and could hardly pass fifty rounds.
  for (int i = 0; i < 50; ++i) {
    SAttPtr a = SelectRandomSAtt(l.head);
    SAttPtr b = SelectRndXSAtt(l.head);
    EXPECT_TRUE(SAttIsLive(a));
    EXPECT_TRUE(SAttIsLive(b));
  }
}

TEST_F(SAttTest, SAttValueToIntReadsDecimalAndNeverStops) {
  List l{"A <12>", "B <-7>", "C <abc>", "D <99999>", "E <-99999>", "F <>", "G < 5 >"};
  struct Case {
    const char* label;
    int16_t value;
  } cases[] = {{"A", 12}, {"B", -7}, {"C", 0}, {"D", 32767}, {"E", -32768}, {"F", 0}, {"G", 5}, {"H", 0}};
  // Values outside 16 bits stop at the ends, so 99999 gives 32767 and -99999 gives -32768. Text,
  // an empty value and a missing label all give 0, so 0 does not show that an entry exists.
  for (const Case& c : cases) EXPECT_EQ(SAttValueToInt(l.head, c.label), c.value) << c.label;
}

TEST_F(SAttTest, HeadMatchesAreCaseInsensitiveAndCountEveryNode) {
  List l{"msg_a <1>", "MSG_B <2>", "other", "Msg_c"};
  // The head is compared with the start of the whole line, so "Msg_c" counts although it has no
  // bracket. FindHeadMatch numbers the matches from 1, which makes 0 and 4 miss.
  EXPECT_EQ(NumHeadMatches("MSG_", l.head), 3);
  EXPECT_EQ(FindHeadMatch("msg_", l.head, 2)->Info, "MSG_B <2>");
  EXPECT_EQ(FindHeadMatch("msg_", l.head, 4), nullptr);
  EXPECT_EQ(FindHeadMatch("msg_", l.head, 0), nullptr);
}

TEST_F(SAttTest, DisposeSAttEmptiesTheHeadFirst) {
  SmartPointer<SAtt> held;
  Attach_SmartPointer("held: SAttPtr", &held);
  List l{"A <1>", "B <2>"};
  // held is attached, so freeing its node sets it to null instead of leaving it pointing at freed
  // memory. It is detached at the end, before the local variable goes away.
  held = l.head->Next;
  DisposeSAtt(l.head);
  EXPECT_EQ(l.head, nullptr);
  EXPECT_EQ(held.get(), nullptr);
  Detach_SmartPointer(&held);
}

TEST_F(SAttTest, LongLinesAreCutTo255Bytes) {
  List l;
  StoreSAtt(l.head, std::string(300, 'x'));
  EXPECT_EQ(l.head->Info.size(), 255u);
}

// ---------------------------------------------------------------------------
// String-list files.

TEST_F(SAttTest, StringListRoundTripDropsEmptyEntriesAndKeepsMarks) {
  TempDir tmp;
  tmp.ChangeInto();
  List l{"first", "", "@", "KEY <value>"};
  ASSERT_TRUE(SaveStringList("list.txt", l.head));
  // The header takes up the first line, which LoadStringList skips. The empty entry is written as
  // a blank line and dropped only when the file is read back.
  EXPECT_EQ(ReadFile("list.txt"), "%%% File saved by SaveStringList %%%\nfirst\n\n@\nKEY <value>\n");
  List back;
  // The case differs from the saved name on purpose: the file must be found on a case-sensitive
  // file system too.
  back.head = LoadStringList("LIST.TXT");
  EXPECT_EQ(back.Lines(), (StringLines{"first", "@", "KEY <value>"}));
}

TEST_F(SAttTest, LoadStringListSkipsTheHeaderAndReadsCrlf) {
  TempDir tmp;
  tmp.ChangeInto();
  struct Case {
    const char* what;
    std::string text;
    StringLines lines;
  } cases[] = {
      {"LF", "header\nA\nB\n", {"A", "B"}},
      {"CRLF", "header\r\nA\r\n\r\nB\r\n", {"A", "B"}},
      {"no final newline", "header\nA\nB", {"A", "B"}},
      {"a real first line is lost", "A\nB\n", {"B"}},
      // The cut at the short-string length falls inside a run of
      // carriage returns: the entry still ends in text.
      {"cut inside carriage returns", "header\n" + std::string(250, 'x') + std::string(20, '\r') + "y\n",
       {std::string(250, 'x')}},
      {"only carriage returns past the cut", "header\n" + std::string(300, '\r') + "z\nC\n", {"C"}},
  };
  // In the first cut case 250 x and 20 carriage returns are cut at 255 bytes, which leaves five
  // carriage returns to strip. In the second the cut leaves carriage returns alone, so the entry
  // is empty and dropped, and only C remains.
  for (const Case& c : cases) {
    WriteFile("f.txt", c.text);
    List l;
    l.head = LoadStringList("f.txt");
    EXPECT_EQ(l.Lines(), c.lines) << c.what;
  }
  WriteFile("h.txt", "only the header\n");
  // A file with nothing after its header gives null, just as a missing file does, so callers
  // cannot tell the two apart.
  EXPECT_EQ(LoadStringList("h.txt"), nullptr);
  EXPECT_EQ(LoadStringList("missing.txt"), nullptr);
}

TEST_F(SAttTest, LoadStringListCutsLongLinesWithoutSplittingACharacter) {
  TempDir tmp;
  tmp.ChangeInto();
  // 254 ASCII bytes and then a two-byte UTF-8 character: a cut at 255
  // would split it, so the line keeps 254 bytes.
  std::string line = std::string(254, 'a') + "\xC3\xA9" + std::string(44, 'b');
  ENC_TYPE saved = SEnc;
  SEnc = UTF8;
  WriteFile("long.txt", "header\n" + line + "\n");
  List l;
  l.head = LoadStringList("long.txt");
  // Restored before the ASSERT, which leaves the test when it fails and would otherwise leave the
  // global encoding at UTF8 for later tests.
  SEnc = saved;
  ASSERT_NE(l.head, nullptr);
  EXPECT_EQ(l.head->Info, std::string(254, 'a'));
}

TEST_F(SAttTest, FailedSaveKeepsTheOldFile) {
  TempDir tmp;
  tmp.ChangeInto();
  WriteFile("list.txt", "old\n");
  List l{"new"};
  {
    // The disk fills up while the list is written.
    testsupport::FullDisk full;
    EXPECT_FALSE(SaveStringList("list.txt", l.head));
  }
  // The new list goes to a temporary file first, so a failed write leaves the old content whole.
  // The check stands outside the block, where the simulated full disk has ended.
  EXPECT_EQ(ReadFile("list.txt"), "old\n");
  EXPECT_TRUE(plat::ListFiles("list.txt.*").empty()) << "the temporary file is gone";
  EXPECT_FALSE(SaveStringList("no_such_dir\\list.txt", l.head));
}

TEST_F(SAttTest, CreateFileListIsCaseInsensitiveAndSorted) {
  TempDir tmp;
  tmp.ChangeInto();
  ASSERT_TRUE(plat::MakeDirectory("SaveGame"));
  for (const char* f : {"SaveGame/rpgBeta.txt", "SaveGame/RPGalpha.txt", "SaveGame/CHAx.txt", "SaveGame/RPGz.dat"})
    WriteFile(f, "x\n");
  List l;
  l.head = CreateFileList("savegame\\RPG*.txt");
  // The pattern uses another case and a backslash and still finds SaveGame. RPGz.dat fails on its
  // extension and CHAx.txt on its beginning, and names are stored without their directory.
  EXPECT_EQ(l.Lines(), (StringLines{"RPGalpha.txt", "rpgBeta.txt"}));
  ExpandFileList(l.head, "SaveGame\\CHA*.txt");
  // The new name is added behind the ones already there and the whole list is not sorted again, or
  // CHAx.txt would come first.
  EXPECT_EQ(l.Lines(), (StringLines{"RPGalpha.txt", "rpgBeta.txt", "CHAx.txt"}));
  List none;
  none.head = CreateFileList("SaveGame\\PHONE*.txt");
  EXPECT_EQ(none.head, nullptr);
}
