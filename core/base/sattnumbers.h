// Numbered entries added to a list that only grows at its end (the attack
// history): the numbers AddSAtt would give, kept beside the list so that an
// addition does not read every entry before it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/base/vrenns_base.h"

// What is known of one list: its first and last node, the largest number
// after each upper-cased label, and the count of freed nodes when that was
// taken. It is read again from the list when the list is not the one it
// describes any more (another head, something appended behind the last
// node, a node freed anywhere); an entry changed in place is not seen, so
// whoever changes one calls ForgetSAttNumbering.
struct SAttNumbering {
  SAttPtr head = nullptr;
  SAttPtr tail = nullptr;
  int64_t freed = -1;
  std::map<std::string, int64_t, std::less<>> largest;
};

// AddSAtt(list, label, value), with the same key, text and place in the
// list; the numbering is used and brought up to date. Labels and lists it
// cannot read with certainty are left to AddSAtt itself.
SAttPtr AddNumberedSAtt(SAttPtr& list, SAttNumbering& numbering, std::string_view label, std::string_view value);

// Makes the next addition read the list again.
void ForgetSAttNumbering(SAttNumbering& numbering);
