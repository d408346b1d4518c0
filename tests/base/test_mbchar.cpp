/*
 * Checks how single bytes are classed in each encoding, and that the functions which walk text by
 * those classes move on and stay inside the string. Calls without an encoding argument use the
 * global SEnc, so the tests set it through EncodingGuard, which puts the old value back at the end
 * of its scope. Tables and short strings pin exact results first; then WalkEverything runs the
 * walkers over broken and cut-off input, where only general rules can be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/iconv.h"
#include "core/base/texutil.h"

namespace {

struct EncodingGuard {
  // Member initializers run before the constructor body, so this takes the old value before SEnc
  // is overwritten.
  ENC_TYPE saved = SEnc;
  explicit EncodingGuard(ENC_TYPE e) { SEnc = e; }
  ~EncodingGuard() { SEnc = saved; }
};

// The loops below cover just these values, so an encoding left out here goes unchecked by them.
const ENC_TYPE kAllEncodings[] = {ENC_UNKNOWN, SINGLEBYTE, EUCJP, EUCKR, EUCCN,
                                  EUCTW,       UTF8,       SJIS,  CP932};

}  // namespace

// Holds only while other tests that ran earlier in the process have put SEnc and TEnc back.
TEST(MBChar, DefaultEncodingsAreSingleByte) {
  EXPECT_EQ(SEnc, SINGLEBYTE);
  EXPECT_EQ(TEnc, SINGLEBYTE);
  EXPECT_EQ(static_cast<int>(ENC_UNKNOWN), 0);
  EXPECT_EQ(static_cast<int>(CP932), 8);
}

TEST(MBChar, LengthClassAtTheRangeEdges) {
  struct Case {
    ENC_TYPE enc;
    unsigned char c;
    int len;
    bool lead;
  };
  // Length and lead flag are separate answers: in EUCKR 0x8E has length 0 and is still a lead
  // byte, while in SJIS 0x40 has length 1 and is none. Neither may be derived from the other. SJIS
  // and CP932 part at 0xF0, which has length 1 in the first and 2 in the second.
  const Case cases[] = {
      {SINGLEBYTE, 0xB0, 0, false}, {ENC_UNKNOWN, 0xB0, 0, false},
      {EUCJP, 0xA0, 0, false},      {EUCJP, 0xA1, 2, true},   {EUCJP, 0xFE, 2, true},
      {EUCJP, 0xFF, 0, false},      {EUCJP, 0x8E, 2, true},   {EUCJP, 0x8F, 3, true},
      {EUCJP, 0x41, 0, false},      {EUCJP, 0x8D, 0, false},
      {EUCKR, 0x8E, 0, true},       {EUCKR, 0x8F, 0, true},   {EUCKR, 0xB0, 2, true},
      {EUCCN, 0x8E, 0, true},       {EUCCN, 0x8F, 0, true},   {EUCCN, 0xFE, 2, true},
      {EUCTW, 0x8E, 4, true},       {EUCTW, 0x8F, 0, true},   {EUCTW, 0xC0, 2, true},
      {UTF8, 0x7F, 0, false},       {UTF8, 0x80, 1, false},   {UTF8, 0xBF, 1, false},
      {UTF8, 0xC0, 2, true},        {UTF8, 0xDF, 2, true},    {UTF8, 0xE0, 3, true},
      {UTF8, 0xEF, 3, true},        {UTF8, 0xF0, 4, true},    {UTF8, 0xF7, 4, true},
      {UTF8, 0xF8, 0, false},       {UTF8, 0xFF, 0, false},
      {SJIS, 0x3F, 0, false},       {SJIS, 0x40, 1, false},   {SJIS, 0x7E, 1, false},
      {SJIS, 0x7F, 0, false},       {SJIS, 0x80, 1, false},   {SJIS, 0x81, 2, true},
      {SJIS, 0x9F, 2, true},        {SJIS, 0xA0, 1, false},   {SJIS, 0xE0, 2, true},
      {SJIS, 0xEF, 2, true},        {SJIS, 0xF0, 1, false},   {SJIS, 0xFC, 1, false},
      {SJIS, 0xFD, 0, false},
      {CP932, 0xF0, 2, true},       {CP932, 0xFC, 2, true},   {CP932, 0xFD, 0, false},
      {CP932, 0x41, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "enc " << c.enc << " byte " << int(c.c));
    EXPECT_EQ(LengthMBChar(c.c, c.enc), c.len);
    EXPECT_EQ(IsMBCharLeadByte(c.c, c.enc), c.lead);
    // Set only after the calls with an explicit encoding, so those had to follow their argument
    // and not the global.
    EncodingGuard enc(c.enc);
    EXPECT_EQ(LengthMBChar(c.c), c.len);
    EXPECT_EQ(IsMBCharLeadByte(c.c), c.lead);
  }
}

TEST(MBChar, BidiRTLCountsEveryHighByte) {
  for (ENC_TYPE e : kAllEncodings) {
    for (int c = 0; c < 256; ++c) {
      const unsigned char b = static_cast<unsigned char>(c);
      const int n = LengthMBChar(b, e);
      // Only a high byte of length 0 is raised to 1. In EUCKR 0x8F goes from 0 to 1, while 0x41
      // stays 0 and 0xB0 stays 2.
      const int expected = (n == 0 && c >= 0x80) ? 1 : n;
      ASSERT_EQ(LengthMBChar_BidiRTL(b, e), expected) << e << " " << c;
    }
  }
  EXPECT_EQ(LengthMBChar_BidiRTL(0x80, SINGLEBYTE), 1);
  EXPECT_EQ(LengthMBChar_BidiRTL(0x7F, SINGLEBYTE), 0);
  EXPECT_EQ(LengthMBChar_BidiRTL(0x8F, EUCKR), 1);
}

TEST(MBChar, WidthHeadAndTail) {
  EncodingGuard enc(EUCJP);
  // Two characters of two columns and one of one column make 5.
  EXPECT_EQ(WidthMBCharStr("\xB0\xA1\xB0\xA2" "A"), 5);
  EXPECT_EQ(WidthMBCharStr(""), 0);
  EXPECT_EQ(WidthMBCharStr("\xA1"), 2);  // a lone trail byte counts two columns
  EXPECT_EQ(HeadMBChar("\xB0\xA1" "b"), "\xB0\xA1");
  // The character should have two bytes, but only the one present is returned.
  EXPECT_EQ(HeadMBChar("\xB0"), "\xB0");
  EXPECT_EQ(HeadMBChar("ab"), "a");
  EXPECT_EQ(HeadMBChar(""), "");
  EXPECT_EQ(TailMBChar("ab\xB0"), "\xB0");  // a lone lead byte at the end
  EXPECT_EQ(TailMBChar("a\xB0\xA1"), "\xB0\xA1");
  EXPECT_EQ(TailMBChar("\x8F\xA1\xA1"), "\x8F\xA1\xA1");
  EXPECT_EQ(TailMBChar("ab"), "b");
  EXPECT_EQ(TailMBChar(""), "");
  // The argument overrides the EUCJP in SEnc, so the last byte alone is the tail.
  EXPECT_EQ(TailMBChar("a\xB0\xA1", SINGLEBYTE), "\xA1");
  // Plain assignment is enough here, as the guard still holds the value from before the test.
  SEnc = SJIS;
  EXPECT_EQ(WidthMBCharStr("A"), 2);  // 0x41 is of trail class in Shift-JIS
  EXPECT_EQ(WidthMBCharStr("7"), 1);
  EXPECT_EQ(WidthMBCharStr("\x82\xA0" "7"), 3);
  SEnc = SINGLEBYTE;
  EXPECT_EQ(WidthMBCharStr("\xB0\xA1"), 2);
  // 40000 columns do not fit the 16-bit result, so it stops at 32767 instead of wrapping round.
  EXPECT_EQ(WidthMBCharStr(std::string(40000, 'x')), INT16_MAX);
}

namespace {

// Runs every walker of the unit over s in the current system encoding and
// checks that each one moves on and stays inside the string.
void WalkEverything(const std::string& s) {
  // White space is removed first, so each word must hold at least one byte. More words than s has
  // bytes would mean that the walk stands still, and the counter ends it.
  std::string t = s;
  std::size_t guard = 0;
  while (!t.empty()) {
    DeleteWhiteSpace(t);
    if (t.empty()) break;
    const std::string before = t;
    const std::string w = ExtractWord(t);
    ASSERT_FALSE(w.empty());
    ASSERT_EQ(w + t, before);  // nothing lost, nothing invented
    ASSERT_LE(++guard, s.size());
  }
  t = s;
  guard = 0;
  // This form may drop white space on its own, so the pieces need not add up to the input; only
  // shrinking is checked.
  bool space = false, i18n = false;
  while (!t.empty()) {
    const std::size_t before = t.size();
    const std::string w = ExtractWord(t, space, i18n);
    if (t.empty() && w.empty()) break;  // only white space was left
    ASSERT_FALSE(w.empty());
    ASSERT_LT(t.size(), before);
    ASSERT_LE(++guard, s.size());
  }
  t = s;
  guard = 0;
  while (!t.empty()) {
    const std::size_t before = t.size();
    DeleteFirstChar(t);
    ASSERT_LT(t.size(), before);
    ASSERT_LE(++guard, s.size());
  }
  const std::string head = HeadMBChar(s);
  const std::string tail = TailMBChar(s);
  ASSERT_EQ(s.empty(), head.empty());
  ASSERT_EQ(s.substr(0, head.size()), head);
  ASSERT_LE(tail.size(), s.size());
  ASSERT_EQ(s.substr(s.size() - tail.size()), tail);
  // A byte counts at most two columns, a bound that a lone trail byte reaches.
  ASSERT_LE(WidthMBCharStr(s), 2 * static_cast<int>(s.size()));
  // A cut may come out shorter than the limit, but it must be a prefix of s at each limit from 0
  // to the full length.
  for (std::size_t limit = 0; limit <= s.size(); ++limit) {
    const std::string cut = CutShortString(s, limit);
    ASSERT_LE(cut.size(), limit);
    ASSERT_EQ(s.substr(0, cut.size()), cut);
  }
  // The result is not looked at; the call only has to return for any bytes.
  ReplaceHash(s, "a", "b", "c", "d");
}

}  // namespace

TEST(MBChar, WalkersAdvanceOverAnyBytes) {
  // Every byte, alone and in the positions that end words and characters.
  for (ENC_TYPE e : kAllEncodings) {
    EncodingGuard enc(e);
    for (int a = 0; a < 256; ++a) {
      const char ca = static_cast<char>(a);
      SCOPED_TRACE(testing::Message() << "enc " << e << " byte " << a);
      for (const std::string& s :
           {std::string(1, ca), std::string(1, ca) + "A", "A" + std::string(1, ca),
            std::string(1, ca) + " x", std::string(3, ca), " " + std::string(1, ca)}) {
        WalkEverything(s);
        // A failed ASSERT leaves only WalkEverything, so the test must ask and stop itself, or one
        // fault would be reported for each later string.
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST(MBChar, WalkersAdvanceOverEveryBytePair) {
  for (ENC_TYPE e : {EUCJP, EUCKR, EUCTW, UTF8, SJIS}) {
    EncodingGuard enc(e);
    for (int a = 0x80; a < 256; ++a) {
      // Steps of 3 keep the run short and still reach both ends, 0 and 255.
      for (int b = 0; b < 256; b += 3) {
        std::string s;
        // Appending single bytes keeps a NUL for b inside the string. The closing copy of a puts a
        // possible lead byte at the very end, with no trail byte after it.
        s += static_cast<char>(a);
        s += static_cast<char>(b);
        s += static_cast<char>(a);
        SCOPED_TRACE(testing::Message() << "enc " << e << " bytes " << a << " " << b);
        WalkEverything(s);
        if (HasFatalFailure()) return;
      }
    }
  }
}
