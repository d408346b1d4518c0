// The campaign file: what is written, that reading and writing again gives
// the same bytes, and that a damaged file (cut at any line, bytes flipped,
// the particular faults) gives one clear message and nothing half-built.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/program.h"
#include "core/model/treenumber.h"
#include "core/model/vrenns.h"
#include "game/campaign/campaignfile.h"
#include "tests/game/campaign/campaign_support.h"
#include "tests/support/stateguard.h"

namespace {

using campaign_test::CampaignTest;

// Line ends are dropped, and a final newline adds no empty entry: "a\nb\n" gives "a" and "b".
// Putting a newline after every entry therefore restores text that ended in one.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// The counters are read by the member initialisers, so merely creating a Live takes a snapshot.
// Comparing a fresh Live{} with an earlier one shows whether anything allocated in between is
// still held, or too much was freed.
struct Live {
  int64_t vrenns = NumLiveVrennAllocations();
  int64_t satts = NumLiveSAttAllocations();
  int64_t natts = NumLiveNAttAllocations();
  bool operator==(const Live& o) const { return vrenns == o.vrenns && satts == o.satts && natts == o.natts; }
};

class CampaignFile : public CampaignTest {};

TEST_F(CampaignFile, WriteReadWriteGivesTheSameBytesAndTheSameCampaign) {
  BuildCampaign();
  const std::string first = Written(camp);
  std::vector<std::string> lines = Lines(first);
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ(lines[0], "4000") << "the board clock";
  EXPECT_EQ(lines[1], "2") << "the board scale";
  EXPECT_EQ(lines[2], MAP_RECORD_HEADER);

  std::string why;
  CampaignPtr back = Read(first, &why);
  ASSERT_NE(back, nullptr) << why;
  // The text is compared first, then the campaign itself, because equal text alone would not show
  // a value that reading put in the wrong place.
  EXPECT_EQ(Written(back), first);
  EXPECT_EQ(back->ComTime, 4000);
  EXPECT_EQ(back->GB->ComTime, 4000);
  EXPECT_EQ(back->GB->Scale, 2);
  // The two campaigns are separate trees, so the scenes are compared by their number within the
  // adventure, not by pointer.
  EXPECT_EQ(FindVrennIndex(back->Source, back->GB->Scene), FindVrennIndex(camp->Source, camp->GB->Scene));
  EXPECT_EQ(SAttValue(back->GB->Scene->SA, "NAME"), "Ashfall Ridge");
  EXPECT_EQ(Terrain(back->GB->Map), Terrain(camp->GB->Map));
  EXPECT_EQ(Text(back->GB->Meks), Text(camp->GB->Meks));
  EXPECT_EQ(Text(back->Source), Text(camp->Source));
  std::vector<std::string> names;
  // Both lists are walked in step, and the check inside the loop stops the test if the one read
  // back is longer.
  FrozenLocationPtr mine = camp->Maps;
  for (FrozenLocationPtr f = back->Maps; f != nullptr; f = f->Next, mine = mine->Next) {
    ASSERT_NE(mine, nullptr);
    names.push_back(f->Name);
    EXPECT_EQ(Terrain(f->Map), Terrain(mine->Map)) << f->Name;
  }
  // BuildCampaign freezes Old Quarry first, yet Kessel Town leads the list. A reader that put each
  // map at the head as it came would turn this order round.
  EXPECT_EQ(names, (std::vector<std::string>{"Kessel Town", "Old Quarry"})) << "in the order written";
  DisposeCampaign(back);
}

TEST_F(CampaignFile, TheThreeProgramsReadTheSameFileAlike) {
  BuildCampaign();
  const std::string text = Written(camp);
  // Program_Kind is global, so the guard puts it back for the tests that follow.
  testsupport::SavedState<ProgramKind> kind(Program_Kind);
  for (ProgramKind k : {ProgramKind::Graphical, ProgramKind::TextWindow, ProgramKind::Console}) {
    Program_Kind = k;
    CampaignPtr c = Read(text);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Written(c), text) << static_cast<int>(k);
    DisposeCampaign(c);
  }
}

TEST_F(CampaignFile, WithoutFrozenMapsTheEndLineFollowsTheBoardsVrenns) {
  BuildCampaign();
  DisposeFrozenLocation(camp->Maps);
  std::string board;
  StringTextOut w(board);
  // The board's vrenns are written alone with the same writer, which gives the exact text to look
  // for in the whole file and so the place where it ends.
  WriteCVrenns(w, camp->GB->Meks);
  const std::string text = Written(camp);
  const std::size_t at = text.find(board);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(text.substr(at + board.size(), 3), "-1\n");
  CampaignPtr c = Read(text);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Maps, nullptr);
  DisposeCampaign(c);
}

TEST_F(CampaignFile, ABoardWhoseSceneIsNotInTheAdventureIsNotWritten) {
  BuildCampaign();
  VrennPtr loose = BattleScene(9, "Nowhere");
  VrennPtr real = camp->GB->Scene;
  camp->GB->Scene = loose;
  std::string out, why;
  StringTextOut w(out);
  EXPECT_FALSE(WriteCampaign(camp, w, &why));
  EXPECT_NE(why.find("not a part of the adventure"), std::string::npos) << why;
  // The real scene goes back before the loose one is freed; otherwise the campaign would be left
  // pointing at freed memory when the fixture disposes of it.
  camp->GB->Scene = real;
  DisposeVrenn(loose);
}

TEST_F(CampaignFile, CutAtEveryLineTheReadFailsWithAMessageAndLeavesNothing) {
  BuildCampaign();
  const std::string text = Written(camp);
  // Taken after the campaign is built, so its own allocations are in both snapshots and only what
  // the reads leave behind can make a difference.
  const Live before;
  std::size_t cut = 0;
  int cuts = 0;
  while ((cut = text.find('\n', cut)) != std::string::npos) {
    // Stepping past the newline keeps it in the part that is read and lets the next search move
    // on. For "a\nb\n" the cuts are 2 and 4, and 4 is the whole text, which is not a damaged file.
    ++cut;
    if (cut == text.size()) break;  // the whole file
    std::string why;
    CampaignPtr c = Read(text.substr(0, cut), &why);
    EXPECT_EQ(c, nullptr) << "cut after byte " << cut;
    EXPECT_FALSE(why.empty());
    DisposeCampaign(c);
    ++cuts;
  }
  // This guards against a loop that ran over next to nothing and so proved nothing.
  EXPECT_GT(cuts, 100);
  EXPECT_TRUE(Live{} == before) << "everything read was freed";
  // An empty file too.
  std::string why;
  EXPECT_EQ(Read("", &why), nullptr);
  EXPECT_NE(why.find("the board clock"), std::string::npos) << why;
}

TEST_F(CampaignFile, FlippedBytesGiveTheCampaignOrTheMessage) {
  BuildCampaign();
  const std::string text = Written(camp);
  const Live before;
  int refused = 0, read = 0;
  for (uint32_t seed = 0; seed < 1000; ++seed) {
    // Every round has its own generator, so the seed in a failure message is enough to rebuild
    // that one damaged text.
    std::mt19937 rng(seed);
    std::string bad = text;
    const int flips = 1 + static_cast<int>(rng() % 4);
    // Each flip turns a single bit of one byte. Two flips may hit the same bit and cancel out,
    // which leaves the text whole; such a round counts as read.
    for (int i = 0; i < flips; ++i) bad[rng() % bad.size()] ^= static_cast<char>(1u << (rng() % 8));
    std::string why;
    CampaignPtr c = Read(bad, &why);
    if (c == nullptr) {
      EXPECT_FALSE(why.empty()) << seed;
      ++refused;
      continue;
    }
    ++read;
    // What was accepted is a whole campaign: it is written and read again.
    ASSERT_NE(c->GB, nullptr);
    ASSERT_NE(c->GB->Scene, nullptr);
    EXPECT_EQ(c->GB->Scene->G, VG_SCENE);
    // This text need not equal the damaged one. It only has to be readable, which shows that a
    // changed value that was accepted can also be saved.
    const std::string again = Written(c);
    CampaignPtr c2 = Read(again);
    EXPECT_NE(c2, nullptr) << seed;
    DisposeCampaign(c2);
    DisposeCampaign(c);
  }
  // Both counts must be above zero, or one of the two branches was never tested.
  EXPECT_GT(refused, 0);
  EXPECT_GT(read, 0);
  EXPECT_TRUE(Live{} == before);
}

TEST_F(CampaignFile, EachKindOfDamageIsNamed) {
  BuildCampaign();
  const std::vector<std::string> lines = Lines(Written(camp));
  auto join = [](const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v) s += l + "\n";
    return s;
  };
  // Where the scene number and the frozen-map groups stand.
  std::size_t scene_line = 0;
  // The search starts after the clock, the scale and the map header, and uses the "***" inside the
  // map record as its landmark.
  for (std::size_t i = 3; i < lines.size(); ++i) {
    if (lines[i] == "***") {
      scene_line = i + 1;
      while (scene_line < lines.size()) {
        // the visibility runs end with the square count reached; find the
        // line after the map record: the first vrenn record "0 G S V Scale"
        if (lines[scene_line].find(' ') != std::string::npos) break;
        ++scene_line;
      }
      --scene_line;  // the line before the first record
      break;
    }
  }
  ASSERT_GT(scene_line, 0u);
  // The place was found by the look of the lines, so it is checked against the real scene number
  // before any case relies on it.
  ASSERT_EQ(lines[scene_line], std::to_string(FindVrennIndex(camp->Source, camp->GB->Scene)));
  struct Case {
    const char* name;
    std::vector<std::string> text;
    const char* says;
  };
  std::vector<Case> cases;
  // Each case gets its own copy with one line replaced, so the message can only come from that
  // fault.
  auto with = [&](std::size_t at, const std::string& line) {
    std::vector<std::string> v = lines;
    v[at] = line;
    return v;
  };
  cases.push_back({"negative clock", with(0, "-5"), "the board clock"});
  // The text starts with a digit on purpose: a parser that stops at the first bad character would
  // accept it as 4.
  cases.push_back({"clock not a number", with(0, "4x00"), "the board clock"});
  cases.push_back({"scale too big", with(1, "40000"), "the board scale"});
  cases.push_back({"bad map header count", with(5, "banana"), "the board map"});
  cases.push_back({"scene number 0", with(scene_line, "0"), "the scene number"});
  cases.push_back({"scene number -1", with(scene_line, "-1"), "the scene number"});
  // 999 is a well-formed number, so it passes the check that refuses 0 and -1 and fails only when
  // the scene is looked up.
  cases.push_back({"scene number past the adventure", with(scene_line, "999"), "names no scene"});
  {
    // The frozen-map list never ends: the adventure and its "-1" are cut.
    std::vector<std::string> v = lines;
    std::size_t end_of_maps = 0;
    // Other lines may also be "-1", so the one wanted is recognised by the adventure's record
    // right after it. The loop has no break and keeps the last match.
    for (std::size_t i = scene_line; i < v.size(); ++i)
      if (v[i] == "-1" && i + 1 < v.size() && v[i + 1].rfind("0 -7 ", 0) == 0) end_of_maps = i;
    ASSERT_GT(end_of_maps, 0u);
    // The resize drops the "-1" itself along with the adventure, so the reader meets the end of
    // the text where another map or the end mark is due.
    v.resize(end_of_maps);
    cases.push_back({"frozen maps do not end", v, "the end of the frozen maps"});
  }
  {
    std::vector<std::string> v = lines;
    v.push_back("stray words");
    cases.push_back({"after the adventure", v, "goes on after the adventure"});
  }
  const Live before;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    CampaignPtr got = Read(join(c.text), &why);
    EXPECT_EQ(got, nullptr);
    DisposeCampaign(got);
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
  EXPECT_TRUE(Live{} == before);
  // Blank lines after the adventure are harmless.
  std::vector<std::string> v = lines;
  v.push_back("");
  CampaignPtr ok = Read(join(v));
  EXPECT_NE(ok, nullptr);
  DisposeCampaign(ok);
}

}  // namespace
