#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/i18nmsg.h"
#include "core/base/vrenns_base.h"
#include "tests/base/log_capture.h"
#include "tests/support/testsupport.h"

using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// A working directory with the three message files as given (an empty text
// leaves that file out).
class I18nFiles {
public:
  I18nFiles(const std::string& settings, const std::string& names, const std::string& messages) {
    std::filesystem::create_directory(tmp_.File("GameData"));
    if (!settings.empty()) WriteFile(tmp_.File("GameData/I18N_settings.txt"), settings);
    if (!names.empty()) WriteFile(tmp_.File("GameData/I18N_name.txt"), names);
    if (!messages.empty()) WriteFile(tmp_.File("GameData/I18N_messages.txt"), messages);
    tmp_.ChangeInto();
    InitI18nMsg();
  }
  ~I18nFiles() {
    DoneI18nMsg();
    I18N_UseOriginalName = false;
  }

private:
  TempDir tmp_;
};

const char* const kMessages =
    "header line, never an entry\n"
    "UI4QM_BVTYPENAME1 <Off>\n"
    "\n"
    "ui4qm_Empty <>\n"
    "Skill_Mecha_Gunnery <the skill message>\n"
    "TimeFormat <#1 hours>\n"
    "TimeFormat <second entry loses>\n";

const char* const kNames =
    "names\n"
    "Skill_Mecha_Gunnery <Mecha Gunnery (local)>\n"
    "_Mecha_Gunnery <Gunnery (local)>\n"
    "_Pilot <Pilot (local)>\n";

const char* const kSettings =
    "settings\n"
    "SYSTEM_ENCODING <UTF-8>\n";

}  // namespace

TEST(I18nLabels, ConcatenateAndDeconcatenate) {
  EXPECT_EQ(ConcatenateLabel("ui4qm", "BVTypeName1"), "ui4qm_BVTypeName1");
  EXPECT_EQ(ConcatenateLabel("Skill", "Mecha Gunnery"), "Skill_Mecha_Gunnery");
  EXPECT_EQ(ConcatenateLabel("", "Mecha Gunnery"), "_Mecha_Gunnery");
  EXPECT_EQ(ConcatenateLabel("Two Words", "x"), "Two_Words_x");
  EXPECT_EQ(DeconcatenateLabel("Mecha_Gunnery"), "Mecha Gunnery");
}

// The labels are made in one kept text: each is made whole, whatever the
// one before it was, and a lookup after a longer or shorter one finds its
// own entry.
TEST(I18nLabels, EachLabelIsMadeAfresh) {
  EXPECT_EQ(ConcatenateLabel("A Long Category Name", "with words"), "A_Long_Category_Name_with_words");
  EXPECT_EQ(ConcatenateLabel("", "z"), "_z");
  EXPECT_EQ(ConcatenateLabel("c", ""), "c_");
  I18nFiles files(kSettings, kNames, kMessages);
  LogCapture log;
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(I18N_Name("Skill", "Mecha Gunnery"), "Mecha Gunnery (local)");
    EXPECT_EQ(I18N_Name_WithDefault("Pilot", "d"), "Pilot (local)");
    EXPECT_EQ(I18N_Name_WithDefault("Pilo", "d"), "d");
    EXPECT_EQ(I18N_Name_WithDefault("Mecha Gunnery", "d"), "Gunnery (local)");
    EXPECT_EQ(I18N_MsgString("ui4qm", "BVTypeName1"), "Off");
    EXPECT_EQ(I18N_Name("Pilot"), "Pilot (local)");
  }
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(I18N_Name("No Such"), "No Such");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "I18N_Name: \"_No_Such\" not found.");
}

// A label whose first letter begins no key of the list's index finds
// nothing without its whole key being looked up; every answer is the one
// the walk of the list gives, and a list changed since it was indexed is
// walked.
TEST(I18nMsg, ALabelNoKeyBeginsLikeFindsNothing) {
  I18nFiles files(kSettings, "names\nSkill_Mecha_Gunnery <Mecha Gunnery (local)>\n", kMessages);
  LogCapture log;
  struct Case {
    std::string got;
    bool names;         // looked up in the name list, else the messages
    std::string label;  // as the lookup makes it
    const char* fallback;
  };
  const Case cases[] = {
      {I18N_Name_WithDefault("Tin Can", "Tin Can"), true, "_Tin_Can", "Tin Can"},
      {I18N_Name_WithDefault("Skill Mecha Gunnery", "d"), true, "_Skill_Mecha_Gunnery", "d"},
      {I18N_Name("Skill", "Mecha Gunnery"), true, "Skill_Mecha_Gunnery", ""},
      {I18N_Name("skill", "Mecha Gunnery"), true, "skill_Mecha_Gunnery", ""},
      {I18N_Name("Skill", "Pistols"), true, "Skill_Pistols", "Pistols"},
      {I18N_Name("Tab\tName"), true, "_Tab\tName", "Tab\tName"},
      {I18N_MsgString("  ui4qm_BVTypeName1"), false, "  ui4qm_BVTypeName1", ""},
      {I18N_MsgString("Zebra"), false, "Zebra", "Zebra"},
      {I18N_MsgString("<odd"), false, "<odd", "<odd"},
  };
  for (const Case& c : cases) {
    const std::string walked = SAttValueInLongList(c.names ? I18N_Name_SAtt : I18N_Messages_SAtt, c.label);
    EXPECT_EQ(c.got, walked.empty() ? std::string(c.fallback) : walked) << c.label;
    EXPECT_EQ(walked.empty(), *c.fallback != 0) << c.label;
  }
  SetSAtt(I18N_Name_SAtt, "_Tin_Can <Tin (local)>");
  EXPECT_EQ(I18N_Name_WithDefault("Tin Can", "Tin Can"), "Tin (local)");
}

TEST(I18nMsg, MissingMessageFileGivesTheKeyAndTheExactLogLine) {
  I18nFiles files("", "", "");
  LogCapture log;
  EXPECT_EQ(I18N_MsgString("ui4qm", "BVTypeName1"), "BVTypeName1");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "I18N_MsgString: \"ui4qm:BVTypeName1\" not found.");

  log.clear();
  EXPECT_EQ(I18N_MsgString("Talk Menu", "Say Hello"), "Say Hello");
  EXPECT_EQ(log.lines().at(0), "I18N_MsgString: \"Talk Menu:Say Hello\" not found.");
}

TEST(I18nMsg, LookupForms) {
  I18nFiles files(kSettings, kNames, kMessages);
  LogCapture log;
  struct Case {
    std::string got;
    const char* want;
  };
  const Case cases[] = {
      // Labels match without regard to case.
      {I18N_MsgString("ui4qm", "BVTypeName1"), "Off"},
      {I18N_MsgString("UI4QM", "bvtypename1"), "Off"},
      // Blanks of the key become '_'.
      {I18N_MsgString("Skill", "Mecha Gunnery"), "the skill message"},
      {I18N_MsgString("ui4qm", "BVTypeName1", true), "Off"},
      // The full-label form; the first of two entries wins.
      {I18N_MsgString("TimeFormat"), "#1 hours"},
      {I18N_MsgString("timeformat"), "#1 hours"},
      {I18N_Name("Skill", "Mecha Gunnery"), "Mecha Gunnery (local)"},
      {I18N_Name("Skill", "Mecha Gunnery", true), "Mecha Gunnery (local)"},
      {I18N_Name("Mecha_Gunnery"), "Gunnery (local)"},
      {I18N_Name("Mecha Gunnery"), "Gunnery (local)"},
      {I18N_Name_WithDefault("Pilot", "default"), "Pilot (local)"},
      {I18N_Settings("system_encoding", "x"), "UTF-8"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_TRUE(log.lines().empty());
}

TEST(I18nMsg, MissesGiveTheirFallbacksAndLogLines) {
  I18nFiles files(kSettings, kNames, kMessages);
  LogCapture log;
  struct Case {
    std::string got;
    const char* want;
    const char* line;  // nullptr: no log line
  };
  const Case cases[] = {
      // An empty value counts as missing.
      {I18N_MsgString("ui4qm", "Empty"), "Empty", "I18N_MsgString: \"ui4qm:Empty\" not found."},
      {I18N_MsgString("NoSuchLabel"), "NoSuchLabel", "I18N_MsgString: \"NoSuchLabel\" not found."},
      {I18N_MsgString("ui4qm", "Missing", false), "Missing", nullptr},
      {I18N_Name("Job", "Sky Pirate"), "Sky Pirate", "I18N_Name: \"Job:Sky Pirate\" not found."},
      {I18N_Name("Job", "Sky Pirate", false), "Sky Pirate", nullptr},
      {I18N_Name("Sky_Pirate"), "Sky Pirate", "I18N_Name: \"_Sky_Pirate\" not found."},
      {I18N_Name_WithDefault("Sky Pirate", "Sky Pirate!"), "Sky Pirate!", nullptr},
      {I18N_Settings("NO_SUCH_SETTING", "dflt"), "dflt", "I18N_Settings: \"NO_SUCH_SETTING\" not found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(c.got, c.want);
  }
  std::vector<std::string> want_lines;
  for (const Case& c : cases) {
    if (c.line) want_lines.push_back(c.line);
  }
  EXPECT_EQ(log.lines(), want_lines);
}

TEST(I18nMsg, OriginalNamesSkipTheNameListSilently) {
  I18nFiles files(kSettings, kNames, kMessages);
  I18N_UseOriginalName = true;
  LogCapture log;
  EXPECT_EQ(I18N_Name("Mecha_Gunnery"), "Mecha Gunnery");
  EXPECT_EQ(I18N_Name("Skill", "Mecha Gunnery"), "Mecha Gunnery");
  EXPECT_EQ(I18N_Name_WithDefault("Pilot", "Pilot"), "Pilot");
  // Messages are not names: they are still translated.
  EXPECT_EQ(I18N_MsgString("ui4qm", "BVTypeName1"), "Off");
  EXPECT_TRUE(log.lines().empty());
}

TEST(I18nMsg, OverlongLabelIsCutBeforeTheLookup) {
  // Blanks before the '<' do not count in a label, so the cut label of 240
  // letters and fifteen blanks finds the entry of 240 letters.
  const std::string letters(240, 'K');
  I18nFiles files("", "", "h\n" + letters + " <found>\n");
  LogCapture log;
  EXPECT_EQ(I18N_MsgString(letters + std::string(15, ' ') + std::string(45, 'X')), "found");
  EXPECT_EQ(I18N_MsgString(letters + "X"), letters + "X");
}

// The lists as loaded answer from an index; every answer must be the walk's,
// for labels in any case and spacing, entries that repeat a label, an empty
// text, a label with '<', and after each kind of change to a list (each
// change made to a freshly loaded list, whose index is still trusted).
TEST(I18nMsg, IndexedListsAnswerAsTheirWalkThroughEveryChange) {
  const std::string names =
      "names\n"
      "_Pilot <Pilot (local)>\n"
      "  _Two  Words <spaced>\n"
      "_two_words <later, loses>\n"
      "_Blank <>\n"
      "_Blank <later, loses too>\n"
      "_no bracket\n"
      "@\n"
      "_a<b <odd>\n"
      "_Last <last>\n";
  auto walk = [](const std::string& label) {
    std::string v = SAttValueInLongList(I18N_Name_SAtt, ConcatenateLabel("", label));
    return v.empty() ? std::string("-") : v;
  };
  auto check = [&](const std::string& when) {
    for (const char* label : {"Pilot", "PILOT", "pilot ", "Two Words", "TWO\tWORDS", "TwoWords", "Blank",
                              "no bracket", "a<b", "a", "Last", "Missing", "Newcomer", "Late"})
      EXPECT_EQ(I18N_Name_WithDefault(label, "-"), walk(label)) << when << ": " << label;
  };
  {
    I18nFiles files("", names, "");
    check("as loaded");
    // Blanks inside a label do not count; the '_' a blank becomes does.
    EXPECT_EQ(I18N_Name_WithDefault("TwoWords", "-"), "spaced");
    EXPECT_EQ(I18N_Name_WithDefault("two words", "-"), "later, loses");
    EXPECT_EQ(I18N_Name_WithDefault("Blank", "-"), "-");
  }
  struct Change {
    const char* what;
    void (*make)();
    const char* label;
    const char* want;
  };
  const Change changes[] = {
      {"a value set in place", [] { SetSAtt(I18N_Name_SAtt, "_Pilot <changed>"); }, "Pilot", "changed"},
      {"an entry removed", [] { RemoveSAtt(I18N_Name_SAtt, FindSAtt(I18N_Name_SAtt, "_Pilot")); }, "Pilot", "-"},
      {"an entry added through a copy of the head",
       [] {
         SAttPtr copy = I18N_Name_SAtt;
         StoreSAtt(copy, "_Newcomer <new>");
       },
       "Newcomer", "new"},
      {"another list put in the variable",
       [] {
         SAttPtr other = nullptr;
         StoreSAtt(other, "_Pilot <other list>");
         std::swap(other, I18N_Name_SAtt);
         DisposeSAtt(other);
       },
       "Pilot", "other list"},
      {"the list freed through a copy and made again",
       [] {
         SAttPtr copy = I18N_Name_SAtt;
         DisposeSAtt(copy);
         I18N_Name_SAtt = nullptr;
         SAttPtr fresh = nullptr;
         StoreSAtt(fresh, "_Late <late>");
         I18N_Name_SAtt = fresh;
       },
       "Late", "late"},
  };
  for (const Change& c : changes) {
    I18nFiles files("", names, "");
    c.make();
    EXPECT_EQ(I18N_Name_WithDefault(c.label, "-"), c.want) << c.what;
    check(c.what);
  }
}
