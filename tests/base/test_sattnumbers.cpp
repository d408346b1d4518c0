/*
 * Checks that AddNumberedSAtt, which carries an SAttNumbering from call to call, builds the same
 * list as AddSAtt. Two lists start alike and receive the same changes, and their complete texts
 * are compared after each addition. Appending, purging and rebuilding a list need no notice to the
 * numbering, but after entries are rewritten in place the test calls ForgetSAttNumbering.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/sattnumbers.h"
#include "core/base/vrenns_base.h"

namespace {

// Copies the entries in list order; a null list gives an empty vector. Comparing these shows
// differences in order as well as in text.
std::vector<std::string> Texts(SAttPtr list) {
  std::vector<std::string> out;
  for (SAttPtr n = list; n != nullptr; n = n->Next) out.push_back(n->Info);
  return out;
}

// Starts from null and lets StoreSAtt update the head. The caller owns the nodes and has to free
// them with DisposeSAtt.
SAttPtr Build(const std::vector<std::string>& lines) {
  SAttPtr list = nullptr;
  for (const std::string& l : lines) StoreSAtt(list, l);
  return list;
}

struct Add {
  std::string label, value;
};

// The same additions made through AddSAtt and through the kept numbering
// leave the same entries in the same order, whatever the list held.
TEST(SAttNumbering, GivesTheKeysAddSAttGives) {
  // The labels are chosen to be confused: they differ only in case, or one is the start of
  // another, as ANIM_ is of ANIM_0_. Empty values and a value beginning with a bracket are mixed
  // in.
  const std::vector<Add> adds = {{"ANIM_0_", "1 2 3"},    {"ANNOUNCE_0_", "Vesk fires."}, {"anim_0_", "4 5 6"},
                                 {"ANIM_1_", "x"},        {"ANIM_", "whole"},            {"ANIM_0_", ""},
                                 {"ANIM_0_", ">late"},    {"LABEL2", "ends in a digit"}, {"A B_", "blank"},
                                 {"ANIM_0_", "after all"}};
  const std::vector<std::vector<std::string>> starts = {
      {},
      {"ANIM_0_1 <a>", "ANIM_0_2 <b>", "ANNOUNCE_0_1 <c>"},
      {"anim_0_7 <lower>", "@", "", "ANIM_0_12 <d>"},
      {"@ANIM_0_40 <removed>", "ANIM_0_3 <e>"},
      {" ANIM_0_5 <blank first>"},
      {"ANIM_0_ 7 <blank inside>"},
      {"ANIM_0_9X <letter after>"},
      {"ANIM_0_3<no blank>"},
      {"ANIM_0_0000000004 <long number>"},
      {"ANIM_0_12345678901 <too long>"},
      {"ANIM_1_2_3 <runs on>"},
      {"NAME <plain>", "ANIM_0_8 <f>"},
  };
  for (const auto& start : starts) {
    SAttPtr plain = Build(start);
    SAttPtr kept = Build(start);
    // A numbering belongs to one list, so each starting list gets a new one.
    SAttNumbering numbering;
    for (const Add& a : adds) {
      SAttPtr p = AddSAtt(plain, a.label, a.value);
      SAttPtr k = AddNumberedSAtt(kept, numbering, a.label, a.value);
      // A null result is allowed, but both ways must then return null.
      EXPECT_EQ(p == nullptr, k == nullptr) << a.label << " on " << start.size() << " lines";
      ASSERT_EQ(Texts(plain), Texts(kept)) << a.label << " after " << (start.empty() ? "nothing" : start[0]);
    }
    DisposeSAtt(plain);
    DisposeSAtt(kept);
  }
}

// Changes made beside it: an entry appended, the list freed and built
// again, an entry marked removed (told), a node purged.
TEST(SAttNumbering, FollowsChangesMadeBesideIt) {
  SAttPtr plain = nullptr;
  SAttPtr kept = nullptr;
  SAttNumbering numbering;
  // The assertion leaves only this lambda, so the test goes on after a mismatch.
  auto both = [&](const std::string& label, const std::string& value) {
    AddSAtt(plain, label, value);
    AddNumberedSAtt(kept, numbering, label, value);
    ASSERT_EQ(Texts(plain), Texts(kept)) << label << " " << value;
  };
  both("ANIM_0_", "one");
  both("ANIM_0_", "two");
  StoreSAtt(plain, "ANIM_0_9 <stored>");
  StoreSAtt(kept, "ANIM_0_9 <stored>");
  both("ANIM_0_", "after the stored one");
  // Rewrites entries in place, which changes neither the length nor the nodes of the list. The
  // blank in the search text keeps ANIM_0_9 from matching a longer number such as ANIM_0_90.
  for (SAttPtr* list : {&plain, &kept})
    for (SAttPtr n = *list; n != nullptr; n = n->Next)
      if (n->Info.rfind("ANIM_0_10 ", 0) == 0 || n->Info.rfind("ANIM_0_9 ", 0) == 0) n->Info = "@";
  ForgetSAttNumbering(numbering);
  both("ANIM_0_", "after the played ones");
  PurgeSAtt(plain);
  PurgeSAtt(kept);
  both("ANIM_0_", "after the purge");
  DisposeSAtt(plain);
  DisposeSAtt(kept);
  // The numbering still comes from the freed list and must not carry its old position into the new
  // one.
  both("ANIM_0_", "on a new list");
  StoreSAtt(plain, "ANIM_0_30 <x>");
  StoreSAtt(kept, "ANIM_0_30 <x>");
  both("ANIM_0_", "last");
  DisposeSAtt(plain);
  DisposeSAtt(kept);
}

}  // namespace
