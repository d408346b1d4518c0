// Where a thing stands, its team, how it moves, its clock's times and its
// damage state, as the board reads them (from the nodes remembered beside
// its list), against what its attribute list says, after every kind of
// change a list goes through.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boardkit.h"
#include "core/base/textlines.h"
#include "core/model/vrennsave.h"
#include "rules/damage.h"
#include "rules/locale_internal.h"

using namespace boardkit;

namespace {

// The last node of the slot, in list order: the one NAttValue reads.
NAttPtr LastOf(VrennPtr v, int16_t g, int16_t s) {
  // The walk never stops at a match, so a later node overwrites an earlier one; with no node of
  // the slot the result is null. The removal steps below pass the result straight to RemoveNAtt,
  // so they need the slot to be present.
  NAttPtr last = nullptr;
  for (NAttPtr n = v->NA; n; n = n->Next)
    if (n->G == g && n->S == s) last = n;
  return last;
}

// A node put in front by hand, as the reader of a save or a duplicate
// would leave it; SetNAtt never makes a second node of a slot.
void Prepend(VrennPtr v, int16_t g, int16_t s, int32_t value) {
  NAttPtr n = CreateNAtt(v->NA);
  n->G = g;
  n->S = s;
  n->V = value;
}

// The reference for the sightings, read by a plain walk. Order and duplicates are kept, and a node
// of this group with another value, such as the 7 set in a step below, is left out.
std::vector<int16_t> MarksWalked(VrennPtr v) {
  std::vector<int16_t> out;
  for (NAttPtr n = v->NA; n; n = n->Next)
    if (n->G == NAG_VISIBILITY && n->V == NAV_SPOTTED) out.push_back(n->S);
  return out;
}

std::vector<int16_t> MarksRemembered(VrennPtr v) {
  std::vector<int16_t> out;
  // The callback answers false for each mark so that the search goes on to the next one and the
  // whole set is gathered, not just the first.
  locale_detail::AnySpottedMark(v, [&](int16_t s) {
    out.push_back(s);
    return false;
  });
  return out;
}

// The wanted values come from v's own list, so v must be a vrenn that holds its place itself; a
// part takes its place from its master and would not match. The step's name goes into each
// message, as the same checks run after every change.
void ExpectPlace(VrennPtr v, const std::string& step) {
  const int32_t x = NAttValue(v->NA, NAG_LOCATION, NAS_X);
  const int32_t y = NAttValue(v->NA, NAG_LOCATION, NAS_Y);
  const int32_t team = NAttValue(v->NA, NAG_LOCATION, NAS_TEAM);
  // Twice: the first read may fill the memo, the second reads from it; the
  // team read first and last, as it is checked on its own.
  for (int i = 0; i < 2; ++i) {
    if (i == 0) {
      EXPECT_EQ(locale_detail::TeamOf(v), team) << step;
    }
    const Point p = VrennCurrentLocation(v);
    EXPECT_EQ(p.X, x) << step;
    EXPECT_EQ(p.Y, y) << step;
    // With X or Y removed the coordinate reads as 0, and squares count from 1, so both forms must
    // then say off the map.
    EXPECT_EQ(OnTheMap(v), OnTheMap(x, y)) << step;
    EXPECT_EQ(locale_detail::PosX(v), x) << step;
    EXPECT_EQ(MarksRemembered(v), MarksWalked(v)) << step;
    EXPECT_EQ(locale_detail::MoveModeOf(v), NAttValue(v->NA, NAG_ACTION, NAS_MOVEMODE)) << step;
    EXPECT_EQ(locale_detail::MoveActionOf(v), NAttValue(v->NA, NAG_ACTION, NAS_MOVEACTION)) << step;
    EXPECT_EQ(locale_detail::FacingOf(v), NAttValue(v->NA, NAG_LOCATION, NAS_D)) << step;
    // Starting from -1 shows up a reader that leaves its output untouched, even where the wanted
    // value is 0.
    int32_t eta = -1, call = -1;
    ActionTimesOf(v, eta, call);
    EXPECT_EQ(eta, NAttValue(v->NA, NAG_ACTION, NAS_MOVEETA)) << step;
    EXPECT_EQ(call, NAttValue(v->NA, NAG_ACTION, NAS_CALLTIME)) << step;
    int32_t damage = -1, material = -1, vitality = -1;
    DamageAttributesOf(v, damage, material, vitality);
    EXPECT_EQ(damage, NAttValue(v->NA, NAG_DAMAGE, NAS_STRUCDAMAGE)) << step;
    EXPECT_EQ(material, NAttValue(v->NA, NAG_VRENNOPS, NAS_MATERIAL)) << step;
    EXPECT_EQ(vitality, NAttValue(v->NA, NAG_SKILL, NAS_VITALITYSKILL)) << step;
    if (i == 1) {
      EXPECT_EQ(locale_detail::TeamOf(v), team) << step;
    }
  }
}

std::string Saved(VrennPtr v) {
  std::string text;
  StringTextOut out(text);
  EXPECT_TRUE(WriteCVrenns(out, v));
  return text;
}

// The steps share one character and run in order, each starting from the list the one before left,
// so none can be moved or dropped without changing what later ones test. The check after each step
// also leaves the memo filled, so the next change always meets remembered nodes that it may have
// made stale.
TEST(Place, FollowsEveryChangeOfTheList) {
  VrennPtr v = Character();
  VrennPtr other = Character();
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"nothing yet", [] {}},
      {"placed", [&] { Place(v, 3, 4); }},
      {"on a team", [&] { SetTeam(v, 2); }},
      {"the team changed in place", [&] { SetTeam(v, 5); }},
      {"moved in place", [&] { SetNAtt(v->NA, NAG_LOCATION, NAS_X, 7); }},
      {"stepped by AddNAtt", [&] { AddNAtt(v->NA, NAG_LOCATION, NAS_Y, 2); }},
      {"other attributes in front", [&] {
         // These slots are new, so their nodes go in front and push the place's nodes further down
         // without touching their values.
         SetNAtt(v->NA, NAG_ACTION, NAS_MOVEMODE, 1);
         SetNAtt(v->NA, NAG_ACTION, NAS_MOVEACTION, 2);
         SetNAtt(v->NA, NAG_SKILL, 5, 3);
       }},
      {"X removed", [&] { SetNAtt(v->NA, NAG_LOCATION, NAS_X, 0); }},
      {"turned", [&] { SetNAtt(v->NA, NAG_LOCATION, NAS_D, 3); }},
      {"turned in place", [&] { SetNAtt(v->NA, NAG_LOCATION, NAS_D, 7); }},
      {"a duplicate facing in front does not count", [&] { Prepend(v, NAG_LOCATION, NAS_D, 5); }},
      {"the last facing removed: the one in front counts", [&] { RemoveNAtt(v->NA, LastOf(v, NAG_LOCATION, NAS_D)); }},
      {"turned to the first direction", [&] { SetNAtt(v->NA, NAG_LOCATION, NAS_D, 0); }},
      {"spotted by two teams", [&] {
         SetNAtt(v->NA, NAG_VISIBILITY, 1, NAV_SPOTTED);
         SetNAtt(v->NA, NAG_VISIBILITY, 2, NAV_SPOTTED);
       }},
      {"a mark that is not a sighting", [&] { SetNAtt(v->NA, NAG_VISIBILITY, 3, 7); }},
      {"that mark becomes a sighting in place", [&] { SetNAtt(v->NA, NAG_VISIBILITY, 3, NAV_SPOTTED); }},
      {"the middle mark removed", [&] { SetNAtt(v->NA, NAG_VISIBILITY, 2, 0); }},
      {"more marks than the memo holds", [&] {
         // Marks 1 and 3 are left from the steps before, so these four make six.
         for (int16_t t = 4; t <= 7; ++t) SetNAtt(v->NA, NAG_VISIBILITY, t, NAV_SPOTTED);
       }},
      {"the marks stripped", [&] { StripNAtt(v, NAG_VISIBILITY); }},
      {"one mark again", [&] { SetNAtt(v->NA, NAG_VISIBILITY, 2, NAV_SPOTTED); }},
      {"another move mode, the action stopped", [&] {
         // The mode's node is kept and goes from 1 to 3, while setting the action to 0 takes its
         // node away.
         SetNAtt(v->NA, NAG_ACTION, NAS_MOVEMODE, 3);
         SetNAtt(v->NA, NAG_ACTION, NAS_MOVEACTION, 0);
       }},
      {"the clock's times and the damage state set", [&] {
         SetNAtt(v->NA, NAG_ACTION, NAS_MOVEETA, 120);
         SetNAtt(v->NA, NAG_ACTION, NAS_CALLTIME, 95);
         SetNAtt(v->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 4);
         SetNAtt(v->NA, NAG_VRENNOPS, NAS_MATERIAL, NAV_MEAT);
         SetNAtt(v->NA, NAG_SKILL, NAS_VITALITYSKILL, 2);
       }},
      {"the times and the damage changed in place", [&] {
         // The time goes from 120 to 121, the call time from 95 to 102 and the damage from 4 to 7;
         // the next step then adds -7 to reach nothing.
         SetNAtt(v->NA, NAG_ACTION, NAS_MOVEETA, 121);
         AddNAtt(v->NA, NAG_ACTION, NAS_CALLTIME, 7);
         AddNAtt(v->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 3);
       }},
      {"the damage healed to nothing by AddNAtt",
       [&] { AddNAtt(v->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, -NAttValue(v->NA, NAG_DAMAGE, NAS_STRUCDAMAGE)); }},
      {"damage again, a new node in front", [&] { SetNAtt(v->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 9); }},
      {"a duplicate damage and Vitality in front do not count", [&] {
         // The last node of a slot counts, so damage stays 9 and Vitality 2. Once the 9 is removed
         // in the next step, the 500 counts.
         Prepend(v, NAG_DAMAGE, NAS_STRUCDAMAGE, 500);
         Prepend(v, NAG_SKILL, NAS_VITALITYSKILL, 6);
       }},
      {"the last damage removed: the one in front counts",
       [&] { RemoveNAtt(v->NA, LastOf(v, NAG_DAMAGE, NAS_STRUCDAMAGE)); }},
      {"the call time and the material removed", [&] {
         SetNAtt(v->NA, NAG_ACTION, NAS_CALLTIME, 0);
         SetNAtt(v->NA, NAG_VRENNOPS, NAS_MATERIAL, 0);
       }},
      {"the damage stripped", [&] { StripNAtt(v, NAG_DAMAGE); }},
      {"the team removed", [&] { SetTeam(v, 0); }},
      {"a team again, a duplicate in front", [&] {
         // The team must still read 3, as the 8 stands in front of it.
         SetTeam(v, 3);
         Prepend(v, NAG_LOCATION, NAS_TEAM, 8);
       }},
      {"X back, a new node in front", [&] { SetNAtt(v->NA, NAG_LOCATION, NAS_X, 12); }},
      {"a duplicate in front does not count", [&] { Prepend(v, NAG_LOCATION, NAS_X, 40); }},
      {"the last duplicate removed: the one in front counts",
       [&] { RemoveNAtt(v->NA, LastOf(v, NAG_LOCATION, NAS_X)); }},
      {"Y set to zero by AddNAtt", [&] { AddNAtt(v->NA, NAG_LOCATION, NAS_Y, -NAttValue(v->NA, NAG_LOCATION, NAS_Y)); }},
      {"purged", [&] { PurgeNAtt(v->NA); }},
      {"Y again", [&] { SetNAtt(v->NA, NAG_LOCATION, NAS_Y, 9); }},
      {"stripped", [&] { StripNAtt(v, NAG_LOCATION); }},
      {"placed after the strip", [&] {
         Place(v, 20, 21);
         SetTeam(v, 4);
       }},
      {"purged after the strip", [&] { Purge_Att(v); }},
      {"duplicates, then the list turned round", [&] {
         Prepend(v, NAG_LOCATION, NAS_X, 33);
         Prepend(v, NAG_LOCATION, NAS_Y, 34);
         // This check fills the memo in the old order. Turning the list makes the front node of a
         // doubled slot its last, so the value that counts changes though no node was added or
         // removed.
         ExpectPlace(v, "before the turn");
         RestoreNAttFileOrder(v);
       }},
      {"the list freed", [&] { DisposeNAtt(v->NA); }},
      {"a new list, its nodes maybe where the old ones were", [&] {
         // Freed memory may be handed out again, so an equal address does not prove that a
         // remembered node is still the same one.
         Place(v, 5, 6);
         SetNAtt(v->NA, NAG_SKILL, 1, 1);
       }},
      {"the list given to another vrenn", [&] {
         // The other's memo is filled for its old list first, because the list then changes hands
         // by plain assignment, with no list call to announce it.
         ExpectPlace(other, "the other before");
         other->NA = v->NA;
         // Only one vrenn may hold the list, as both are disposed of at the end. The loop then
         // checks v with no list, where everything reads 0.
         v->NA = nullptr;
         ExpectPlace(other, "the other after");
       }},
      {"the other's list given back", [&] {
         v->NA = other->NA;
         other->NA = nullptr;
         ExpectPlace(other, "the other emptied");
       }},
      {"a save written and read over the same nodes", [&] {
         Prepend(v, NAG_LOCATION, NAS_X, 44);  // a duplicate the reader keeps
         const std::string text = Saved(v);
         // The order of the nodes decides which duplicate is last, so X may differ between the two
         // readings. Each result is checked against its own list, not against v.
         for (bool file_order : {false, true}) {
           StringTextIn in(text);
           VrennPtr back = file_order ? ReadCVrennsInFileOrder(in) : ReadCVrenns(in);
           // A failed ASSERT leaves only this lambda; the loop over the steps goes on.
           ASSERT_NE(back, nullptr);
           ExpectPlace(back, file_order ? "read in file order" : "read");
           // The check above has filled the memo of what was read, so the copy is made from a
           // vrenn with remembered nodes.
           VrennPtr copy = CloneVrenn(back);
           ExpectPlace(copy, "a copy of what was read");
           DisposeVrenn(copy);
           DisposeVrenn(back);
         }
       }},
  };
  for (const Step& s : steps) {
    // Only v is checked here; steps that involve another vrenn check that one themselves.
    s.change();
    ExpectPlace(v, s.name);
  }
  DisposeVrenn(other);
  DisposeVrenn(v);
}

TEST(Place, NothingHasNoTimesAndNoDamage) {
  int32_t eta = -1, call = -1, damage = -1, material = -1, vitality = -1;
  // With no vrenn the outputs must be written as 0, not left at -1.
  ActionTimesOf(nullptr, eta, call);
  DamageAttributesOf(nullptr, damage, material, vitality);
  EXPECT_EQ(eta, 0);
  EXPECT_EQ(call, 0);
  EXPECT_EQ(damage, 0);
  EXPECT_EQ(material, 0);
  EXPECT_EQ(vitality, 0);
}

TEST(Place, APartStandsWhereItsMasterStands) {
  Board b;
  Mecha m = MakeMecha(GS_BATTROID);
  Place(m.mek, 8, 9);
  OnBoard(b, m.mek);
  EXPECT_EQ(VrennCurrentLocation(m.body).X, 8);
  // Only the master's list changes, from Y 9 to 11. The part must follow, and the board must find
  // the mecha on the new square and nothing on the old one.
  SetNAtt(m.mek->NA, NAG_LOCATION, NAS_Y, 11);
  EXPECT_EQ(VrennCurrentLocation(m.body).Y, 11);
  EXPECT_EQ(FindBlockerXYZ(b, 8, 11, -10), m.mek);
  EXPECT_EQ(FindBlockerXYZ(b, 8, 9, -10), nullptr);
  // A part's own list says nothing of where it stands.
  SetNAtt(m.body->NA, NAG_LOCATION, NAS_X, 30);
  EXPECT_EQ(VrennCurrentLocation(m.body).X, 8);
}

#ifdef ZORVA_DEBUG
// A node linked in behind the remembered one without NAttLayoutChanged is
// the one change the memo cannot see: the debug build stops at the read.
TEST(PlaceDeathTest, AChangeBehindTheMemosBackStopsTheDebugBuild) {
  VrennPtr v = Character();
  Place(v, 3, 4);
  // This read fills the memo with X's node; without it the read in the lambda would be the first
  // and would have nothing remembered to contradict.
  ASSERT_EQ(VrennCurrentLocation(v).X, 3);
  auto behind = [v] {
    NAttPtr last = LastOf(v, NAG_LOCATION, NAS_X);
    // The new node follows the one that counted, so the list now says 9 while the memo still holds
    // 3.
    last->Next = new NAtt{NAG_LOCATION, NAS_X, 9, last->Next};
    VrennCurrentLocation(v);
  };
  // The death test runs the lambda in a child process, so the list here stays as it was and can be
  // disposed of normally.
  EXPECT_DEATH(behind(), "");
  DisposeVrenn(v);
}
#endif

}  // namespace
