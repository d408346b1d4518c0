// Personality compatibility and new character ids.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/base/program.h"
#include "core/model/chartables.h"
#include "rules/locale.h"
#include "rules/social.h"
#include "tests/model/modeltest.h"

namespace {

// Adds nothing to the shared fixture, which counts every vrenn, so each test must dispose of the
// trees it builds.
class SocialTest : public modeltest::VrennTest {};

// Builds a parentless character that the caller must dispose of. A trait number t is stored under
// slot -t, so {3, 47} sets slot -3 to 47.
VrennPtr Person(std::initializer_list<std::pair<int, int32_t>> traits) {
  VrennPtr pc = NewVrenn(nullptr);
  pc->G = VG_CHARACTER;
  for (auto [t, level] : traits) SetNAtt(pc->NA, NAG_CHARDESCRIPTION, static_cast<int16_t>(-t), level);
  return pc;
}

TEST_F(SocialTest, PersonalityCompatabilityByTrait) {
  struct Case {
    const char* what;
    int trait;
    int32_t a, b;
    int16_t score;
  };
  // Most scores are a tenth of the PC's level, truncated toward zero: 47 gives 4 and -19 gives -1.
  // Agreement ignores the NPC's strength, so 47 against 1 still scores 4. Opposite signs cost a
  // flat 5, but only when both levels pass 10 in size: 30 against -11 costs 5, 30 against -10
  // nothing. A PC at -40 on trait 1 loses half the level, 20, whatever the NPC is like.
  const Case cases[] = {
      {"villainous PC loses whatever the NPC", 1, -40, 0, -20},
      {"villainous PC against a villain", 1, -40, -40, -20},
      {"heroic -10 is judged as any trait", 1, -10, -20, 1},
      {"heroes agree", 1, 35, 20, 3},
      {"fame helps", 6, 55, 0, 5},
      {"infamy hurts, truncated", 6, -19, 80, -1},
      {"same sign", 3, 47, 1, 4},
      {"same sign, negative", 4, -47, -90, 4},
      {"opposite and strong", 5, 30, -11, -5},
      {"opposite, one weak", 5, 30, -10, 0},
      {"NPC indifferent", 2, 80, 0, 0},
      {"PC indifferent", 7, 0, 80, 0},
  };
  for (const Case& c : cases) {
    VrennPtr pc = Person({{c.trait, c.a}});
    VrennPtr npc = Person({{c.trait, c.b}});
    EXPECT_EQ(PersonalityCompatability(pc, npc), c.score) << c.what;
    DisposeVrenn(pc);
    DisposeVrenn(npc);
  }
  // The traits add up.
  VrennPtr pc = Person({{1, 20}, {2, 30}, {3, 40}, {6, 100}});
  VrennPtr npc = Person({{1, 5}, {2, -50}, {3, 10}});
  // Trait 6 adds 100 / 10 = 10 although the NPC has no level for it; the total is 11.
  EXPECT_EQ(PersonalityCompatability(pc, npc), 2 - 5 + 4 + 10);
  EXPECT_EQ(PersonalityCompatability(nullptr, npc), 0);
  EXPECT_EQ(PersonalityCompatability(pc, nullptr), 0);
  // The mark is only borrowed for one check and undone below, because a marked NPC would score 0
  // in the range check too.
  npc->G = VG_DISPOSEVRENN;
  EXPECT_EQ(PersonalityCompatability(pc, npc), 0);
  npc->G = VG_CHARACTER;
  // Stored levels far out of range do not wrap the score.
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_RENOWNED, INT_MAX);
  // A tenth of INT_MAX is over 214 million, so the sum must be clamped to the int16_t maximum.
  EXPECT_EQ(PersonalityCompatability(pc, npc), 32767);
  DisposeVrenn(pc);
  DisposeVrenn(npc);
}

VrennPtr Adventure() {
  VrennPtr adv = NewVrenn(nullptr);
  adv->G = VG_ADVENTURE;
  return adv;
}

// The parent's tree takes ownership; the returned pointer is only for further setup.
VrennPtr Add(VrennPtr parent, int16_t g, int16_t s, bool inventory = false) {
  VrennPtr v = NewVrenn(nullptr);
  v->G = g;
  v->S = s;
  if (inventory) InsertInvCom(parent, v);
  else InsertSubCom(parent, v);
  return v;
}

TEST_F(SocialTest, NewCIDCountsOnFromTheAdventuresCounter) {
  VrennPtr adv = Adventure();
  SetNAtt(adv->NA, NAG_NARRATIVE, NAS_MAXCID, 41);
  EXPECT_EQ(NewCID(nullptr, adv), 42);
  EXPECT_EQ(NewCID(nullptr, adv), 43);
  EXPECT_EQ(NAttValue(adv->NA, NAG_NARRATIVE, NAS_MAXCID), 43);
  // The counter never wraps to a negative id.
  SetNAtt(adv->NA, NAG_NARRATIVE, NAS_MAXCID, INT_MAX);
  EXPECT_EQ(NewCID(nullptr, adv), INT_MAX);
  DisposeVrenn(adv);
}

TEST_F(SocialTest, NewCIDRebuildsItsCounterFromTheIdsInUse) {
  {
    // Nothing in use: the smallest maximum is 1, so the first id is 2.
    VrennPtr adv = Adventure();
    EXPECT_EQ(NewCID(nullptr, adv), 2);
    DisposeVrenn(adv);
  }
  // A zero in on_board or persona means that source is not created at all.
  struct Case {
    const char* what;
    int32_t in_adventure, on_board, persona;
    int32_t next;
  };
  // With no counter stored, the highest id found anywhere wins: 17, 30 and 55 give 55, so the next
  // id is 56.
  const Case cases[] = {
      {"a character in a scene", 17, 0, 0, 18},
      {"a character on the board", 17, 30, 0, 31},
      {"a persona", 17, 30, 55, 56},
  };
  for (const Case& c : cases) {
    VrennPtr adv = Adventure();
    VrennPtr scene = Add(adv, VG_SCENE, 1);
    VrennPtr npc = Add(scene, VG_CHARACTER, 0, true);
    SetNAtt(npc->NA, NAG_PERSONAL, NAS_CID, c.in_adventure);
    // A persona carries its id in S, while a character keeps it in the NAS_CID attribute.
    if (c.persona != 0) Add(adv, VG_PERSONA, static_cast<int16_t>(c.persona), true);
    // A marked persona does not count.
    VrennPtr gone = Add(adv, VG_PERSONA, 900, true);
    // If it were counted, its 900 would turn every expected id into 901.
    gone->G = VG_DISPOSEVRENN;
    GameBoardPtr gb = NewMap();
    if (c.on_board != 0) {
      VrennPtr there = NewVrenn(nullptr);
      there->G = VG_CHARACTER;
      SetNAtt(there->NA, NAG_PERSONAL, NAS_CID, c.on_board);
      AppendVrenn(gb->Meks, there);
    }
    EXPECT_EQ(NewCID(gb, adv), c.next) << c.what;
    EXPECT_EQ(NAttValue(adv->NA, NAG_NARRATIVE, NAS_MAXCID), c.next) << c.what;
    DisposeMap(gb);
    DisposeVrenn(adv);
  }
}

TEST_F(SocialTest, NewCIDReportsAMissingOrMarkedAdventure) {
  EXPECT_EQ(NewCID(nullptr, nullptr), 0);
  EXPECT_EQ(LinesStarting("ERROR: NewCID(): Adventure is NIL.").size(), 1u);
  VrennPtr adv = Adventure();
  adv->G = VG_DISPOSEVRENN;
  // Unlike a null adventure, which yields 0, a marked one is reported but still gets an id.
  EXPECT_EQ(NewCID(nullptr, adv), 2);
  EXPECT_EQ(LinesStarting("ERROR: NewCID(): Adventure is VG_DisposeVrenn.").size(), 1u);
  DisposeVrenn(adv);
}

TEST_F(SocialTest, NewCIDTracesInTheDebugConfiguration) {
  VrennPtr adv = Adventure();
  Build_Debug = true;
  NewCID(nullptr, adv);
  NewCID(nullptr, adv);
  // The flag is global, so it is cleared for the silent third call and for later tests.
  Build_Debug = false;
  NewCID(nullptr, adv);
  EXPECT_EQ(LinesStarting("NewCID: ").size(), 2u);
  DisposeVrenn(adv);
}

}  // namespace
