/*
 * Checks the text helpers: taking words and values off the front of a line, matching, placeholder
 * replacement, file-name escapes and cutting to 255 bytes. Many of them depend on the global
 * encoding SEnc, which decides how many bytes make one character, so tests that need a certain
 * encoding hold an EncodingGuard. The Extract functions shorten the string they are given, so
 * tests pass a copy and often check what is left as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/iconv.h"
#include "core/base/program.h"
#include "core/base/texutil.h"

using namespace std::string_literals;

namespace {

// Sets the system encoding for one test and restores it afterwards.
struct EncodingGuard {
  // Initialized before the constructor body changes SEnc. Tests may assign SEnc again later; the
  // destructor still returns to this first value.
  ENC_TYPE saved = SEnc;
  explicit EncodingGuard(ENC_TYPE e) { SEnc = e; }
  ~EncodingGuard() { SEnc = saved; }
};

// Two EUC-JP characters.
const std::string kJa1 = "\xB0\xA1";
// Both characters take two bytes, which the length checks further down rely on: 127 of them fill
// 254 bytes.
const std::string kJa2 = "\xB0\xA2";

}  // namespace

// Leading blanks and tabs are dropped, and the blank that ends a word stays in the rest. A word
// also ends where single-byte and multibyte characters meet, so the same bytes split differently
// by encoding: the accented word stays whole as SINGLEBYTE but stops after "caf" as UTF8.
TEST(ExtractWord, PlainForm) {
  struct Case {
    ENC_TYPE enc;
    std::string line, word, rest;
  };
  const Case cases[] = {
      {SINGLEBYTE, "NAME Hello", "NAME", " Hello"},
      {SINGLEBYTE, "   ", "", ""},
      {SINGLEBYTE, "", "", ""},
      {SINGLEBYTE, "a\tb c", "a", "\tb c"},
      {SINGLEBYTE, " \t word", "word", ""},
      {SINGLEBYTE, "x\0y z"s, "x\0y"s, " z"},  // NUL is an ordinary byte
      {SINGLEBYTE, "caf\xC3\xA9 x", "caf\xC3\xA9", " x"},
      {EUCJP, "HP" + kJa1 + kJa2 + " x", "HP", kJa1 + kJa2 + " x"},
      {EUCJP, kJa1 + kJa2 + " x", kJa1 + kJa2, " x"},
      {EUCJP, kJa1 + "ab", kJa1, "ab"},
      {EUCJP, kJa1 + "\xB0", kJa1 + "\xB0", ""},                 // cut-off character
      {EUCJP, "\x8F\xA1\xA1" + kJa1 + "a", "\x8F\xA1\xA1" + kJa1, "a"},  // three-byte form
      {EUCKR, "\x8E\x8E" "ab", "\x8E\x8E", "ab"},                // lead bytes of class 0
      {UTF8, "caf\xC3\xA9 x", "caf", "\xC3\xA9 x"},
      {UTF8, "\xE3\x81\x82\xE3\x81\x84!", "\xE3\x81\x82\xE3\x81\x84", "!"},
      {SJIS, "HP\x82\xA0\x82\xA2 ", "HP", "\x82\xA0\x82\xA2 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EncodingGuard enc(c.enc);
    // Works on a copy, because ExtractWord removes the word from its argument.
    std::string s = c.line;
    EXPECT_EQ(ExtractWord(s), c.word);
    EXPECT_EQ(s, c.rest);
  }
}

TEST(ExtractWord, ThreeArgumentFormTakesOneMultibyteCharacter) {
  EncodingGuard enc(EUCJP);
  std::string s = " " + kJa1 + kJa2 + "HP";
  bool space = false, i18n = false;
  // Here multibyte characters come one per call, where the plain form returns the whole run. Both
  // flags are set anew by each call: space tells whether blanks were skipped, i18n whether the
  // word is multibyte.
  EXPECT_EQ(ExtractWord(s, space, i18n), kJa1);
  EXPECT_TRUE(space);
  EXPECT_TRUE(i18n);
  EXPECT_EQ(ExtractWord(s, space, i18n), kJa2);
  EXPECT_FALSE(space);
  EXPECT_TRUE(i18n);
  EXPECT_EQ(ExtractWord(s, space, i18n), "HP");
  EXPECT_FALSE(i18n);
  EXPECT_EQ(s, "");
  // An empty line gives an empty word and clears both flags, whatever they held.
  EXPECT_EQ(ExtractWord(s, space, i18n), "");
  EXPECT_FALSE(space);
  EXPECT_FALSE(i18n);

  s = "\xB0";  // a character cut short is all there is
  EXPECT_EQ(ExtractWord(s, space, i18n), "\xB0");
  EXPECT_EQ(s, "");

  // A class-0 lead byte is still taken, so a caller's loop moves on.
  SEnc = EUCTW;
  // The literal is split because a hex escape takes in all hex digits that follow, and 'a' would
  // become part of it.
  s = "\x8F" "a b";
  EXPECT_EQ(ExtractWord(s, space, i18n), "\x8F");
  EXPECT_TRUE(i18n);
  EXPECT_EQ(s, "a b");
}

// The prefixes $, x and 0x mean hexadecimal, % binary and & octal, with any sign in front: -$10 is
// -16 and &17 is 15. Leading zeros alone stay decimal. A value outside the 32-bit range reads 0
// instead of being clamped.
TEST(ExtractValue, Notations) {
  struct Case {
    std::string word;
    int32_t value;
  };
  const Case cases[] = {
      {"12", 12},          {"-7", -7},           {"+5", 5},           {"007", 7},
      {"$1F", 31},         {"$ff", 255},         {"x1f", 31},         {"X10", 16},
      {"0x10", 16},        {"0X1a", 26},         {"%101", 5},         {"&17", 15},
      {"-$10", -16},       {"-%11", -3},         {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},                {"$7FFFFFFF", INT32_MAX},
      // Whatever does not convert as a whole reads 0.
      {"12abc", 0},        {"", 0},              {"abc", 0},          {"-", 0},
      {"+", 0},            {"$", 0},             {"0x", 0},           {"%", 0},
      {"%102", 0},         {"&8", 0},            {"$1G", 0},          {"1.5", 0},
      {"--1", 0},          {"2147483648", 0},    {"-2147483649", 0},
      {"$80000000", 0},    {"99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::string s = c.word;
    EXPECT_EQ(ExtractValue(s), c.value);
  }
}

TEST(ExtractValue, TakesOneWordAndLeavesTheRest) {
  std::string s = "  42 17 x";
  EXPECT_EQ(ExtractValue(s), 42);
  EXPECT_EQ(s, " 17 x");
  EXPECT_EQ(ExtractValue(s), 17);
  // The word "x" does not convert, yet it is taken off the line, so a reading loop still moves on.
  EXPECT_EQ(ExtractValue(s), 0);
  EXPECT_EQ(s, "");
}

// For letters the first one decides, in either case: Y and T are true, F, N and O false, so "Tx"
// is true and "on" is false. An empty or blank line counts as true. Among the numbers tried, 1 and
// -1 are true, 0 and 2 false.
TEST(ExtractTF, Words) {
  struct Case {
    const char* word;
    bool value;
  };
  const Case cases[] = {
      {"yes", true},  {"Y", true},      {"on", false},  {"", true},    {"   ", true},
      {"TRUE", true}, {"true", true},   {"T", true},    {"Tx", true},  {"FALSE", false},
      {"F", false},   {"no", false},    {"Nope", false}, {"-1", true}, {"1", true},
      {"0", false},   {"2", false},     {"OFF", false}, {"Yikes", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::string s = c.word;
    EXPECT_EQ(ExtractTF(s), c.value);
  }
}

// Works on the front of the text only, and the result tells whether something was removed. A
// newline at the front stops it, even with blanks behind.
TEST(DeleteWhiteSpace, Cases) {
  struct Case {
    std::string in, out;
    bool result;
  };
  const Case cases[] = {
      {"", "", false},      {"abc", "abc", false}, {"  abc", "abc", true},
      {"\t\t", "", true},   {" \t x ", "x ", true}, {"\n x", "\n x", false},  // only blank and tab
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    EXPECT_EQ(DeleteWhiteSpace(s), c.result) << c.in;
    EXPECT_EQ(s, c.out) << c.in;
  }
}

// Returns what stands before the first '<', less one byte, which is normally the blank. Without a
// bracket, or with only one byte before it, the key is empty.
TEST(RetrieveAPreamble, Cases) {
  struct Case {
    const char* line;
    const char* key;
  };
  const Case cases[] = {
      {"DESC <x>", "DESC"}, {"<x>", ""},   {"a<x>", ""}, {"AB <x>", "AB"},
      {"no bracket", ""},   {"", ""},      {"KEY<x>", "KE"},  // the byte before '<' always goes
      {"NAME <a<b>", "NAME"},
  };
  for (const Case& c : cases) EXPECT_EQ(RetrieveAPreamble(c.line), c.key) << c.line;
}

// Removes one whole character as SEnc defines it. A three-byte form cut short after two bytes is
// removed completely, while a lead byte of class 0 goes alone.
TEST(DeleteFirstChar, Cases) {
  struct Case {
    ENC_TYPE enc;
    std::string in, out;
  };
  const Case cases[] = {
      {SINGLEBYTE, "", ""},       {SINGLEBYTE, "a", ""},        {SINGLEBYTE, "ab", "b"},
      {SINGLEBYTE, "\xB0\xA1x", "\xA1x"}, {EUCJP, kJa1 + "x", "x"}, {EUCJP, "\x8F\xA1", ""},
      {UTF8, "\x80" "ab", "ab"},  // a lone trail byte goes alone
      {EUCKR, "\x8E\xA1", "\xA1"},
  };
  for (const Case& c : cases) {
    EncodingGuard enc(c.enc);
    std::string s = c.in;
    DeleteFirstChar(s);
    EXPECT_EQ(s, c.out) << c.in;
  }
}

TEST(NumberText, Cases) {
  EXPECT_EQ(BStr(0), "0");
  EXPECT_EQ(BStr(-12), "-12");
  // The lowest value has no positive counterpart in 32 bits, so negating it first would overflow.
  EXPECT_EQ(BStr(INT32_MIN), "-2147483648");
  EXPECT_EQ(SgnStr(0), "+0");
  EXPECT_EQ(SgnStr(7), "+7");
  EXPECT_EQ(SgnStr(-3), "-3");
  struct Case {
    int32_t n;
    int width;
    const char* text;
  };
  // The width is a minimum number of digits and leaves out the sign: -5 at width 2 becomes -05,
  // and the ten digits of the lowest value gain one zero at width 11. Longer numbers are not cut.
  const Case wide[] = {
      {7, 3, "007"},   {1234, 2, "1234"}, {-5, 2, "-05"}, {0, 0, "0"},
      {0, 2, "00"},    {-7, 0, "-7"},     {INT32_MIN, 11, "-02147483648"},
  };
  for (const Case& c : wide) EXPECT_EQ(WideStr(c.n, c.width), c.text) << c.n << "," << c.width;
  EXPECT_EQ(WideStr(1, 1000).size(), 255u);  // a short string at most
  EXPECT_EQ(Sgn(5), 1);
  EXPECT_EQ(Sgn(-5), -1);
  EXPECT_EQ(Sgn(0), 0);
  EXPECT_EQ(Sgn(INT32_MIN), -1);
}

// Each word of the description must occur somewhere in the part's name, in any order and case,
// even inside a word: "ser can" is found in "Laser Cannon". A description of blanks alone asks for
// nothing and matches.
TEST(Matching, PartMatchesCriteria) {
  struct Case {
    const char* part;
    const char* desc;
    bool result;
  };
  const Case cases[] = {
      {"Heavy Laser Cannon", "laser HEAVY", true},
      {"Heavy Laser Cannon", "laser ", false},  // trailing blank: an empty last word
      {"Heavy Laser Cannon", "laser\t", false},
      {"Heavy Laser Cannon", "", true},
      {"Heavy Laser Cannon", "  \t ", true},
      {"Heavy Laser Cannon", "  heavy", true},
      {"Heavy Laser Cannon", "rifle", false},
      {"Heavy Laser Cannon", "rifle laser", false},
      {"Heavy Laser Cannon", "laser rifle", false},
      {"Heavy Laser Cannon", "ser can", true},  // words are substrings
      {"", "x", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PartMatchesCriteria(c.part, c.desc), c.result) << c.part << " / " << c.desc;
  }
}

TEST(Matching, SubstringAndHead) {
  // An empty search text is never found, even in an empty string. That is why a trailing blank
  // makes PartMatchesCriteria fail.
  EXPECT_FALSE(AStringHasBString("Heavy", ""));
  EXPECT_FALSE(AStringHasBString("", ""));
  EXPECT_TRUE(AStringHasBString("Heavy Laser", "LASER"));
  EXPECT_TRUE(AStringHasBString("Heavy Laser", "y l"));
  EXPECT_FALSE(AStringHasBString("abc", "abcd"));
  // Here the first argument is the head looked for in the second, and an empty head does match. A
  // head longer than the text does not.
  EXPECT_TRUE(HeadMatchesString("", "x"));
  EXPECT_TRUE(HeadMatchesString("", ""));
  EXPECT_TRUE(HeadMatchesString("ab", "AbC"));
  EXPECT_FALSE(HeadMatchesString("abc", "ab"));
  EXPECT_FALSE(HeadMatchesString("b", "ab"));
  // Upper-casing is ASCII only: bytes above 0x7F compare as they are.
  EXPECT_FALSE(HeadMatchesString("\xE9", "\xC9"));
}

// The number is read after one separating byte behind the match: the colon in RANGE:12 serves,
// while BLAST4 has no separator and gives 0. The next word must convert as a whole and fit 16
// bits, so 7x and 40000 give 0 but -32768 passes.
TEST(Matching, AStringHasBStringNum) {
  struct Case {
    const char* a;
    const char* b;
    int16_t n;
  };
  const Case cases[] = {
      {"BLAST 4 HYPER", "blast", 4}, {"BLAST 4", "blast", 4},    {"BLAST -3", "blast", -3},
      {"RANGE:12", "range", 12},     {"BLAST4", "blast", 0},     {"BLAST ", "blast", 0},
      {"BLAST", "blast", 0},         {"BLAST x", "blast", 0},    {"NONE", "blast", 0},
      {"BLAST 7x", "blast", 0},      {"BLAST 40000", "blast", 0}, {"BLAST -32768", "blast", -32768},
      {"A BLAST  5", "blast", 5},    {"X 3", "", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(AStringHasBStringNum(c.a, c.b), c.n) << c.a;
}

TEST(ByteClasses, PunctuationAndTypableBytes) {
  const std::string punct = "!',./:;?@";
  // An int counter is needed to reach 256; an unsigned char would wrap to 0 and loop forever.
  for (int c = 0; c < 256; ++c) {
    const unsigned char b = static_cast<unsigned char>(c);
    EXPECT_EQ(IsPunctuation(b), c != 0 && punct.find(static_cast<char>(c)) != std::string::npos)
        << c;
    const bool typable = c >= 0x20 && c <= 0x7E && c != '%' && c != '<' && c != '>';
    EXPECT_EQ(TextISO646_AllowableCheck(b), typable) << c;
  }
}

// A placeholder counts only if the call has a text for it, so #4 stays as it is when three texts
// are given. In "##1" the first mark is copied and the scan goes on at the second.
TEST(ReplaceHash, MultiTextForms) {
  EXPECT_EQ(ReplaceHash("#1 hits #2", "A", ""), "A hits #2");
  EXPECT_EQ(ReplaceHash("#5 and #1", "x", "y"), "#5 and x");
  EXPECT_EQ(ReplaceHash("#4#3#2#1", "a", "b", "c", "d"), "dcba");
  EXPECT_EQ(ReplaceHash("#4 #3", "a", "b", "c"), "#4 c");
  EXPECT_EQ(ReplaceHash("100#", "x", "y"), "100#");
  EXPECT_EQ(ReplaceHash("##1", "x", "y"), "#x");
  EXPECT_EQ(ReplaceHash("#1#1", "#1", "y"), "#1#1");  // inserted text is not scanned again
  EXPECT_EQ(ReplaceHash("[#1]", "\0z"s, "y"), "[]");  // NUL-led text: placeholder consumed
  EXPECT_EQ(ReplaceHash("", "x", "y"), "");
}

TEST(ReplaceHash, MultibyteCharacterIsNeverAPlaceholder) {
  EncodingGuard enc(SJIS);
  // 0x81 leads a two-byte character that swallows the '#'.
  EXPECT_EQ(ReplaceHash("\x81#1", "x", "y"), "\x81#1");
  EXPECT_EQ(ReplaceHash("#1\x81", "x", "y"), "x\x81");  // cut-off character at the end
  SEnc = EUCJP;
  // The mark follows a complete character here, so it is a placeholder again.
  EXPECT_EQ(ReplaceHash(kJa1 + "#2", "x", "y"), kJa1 + "y");
}

TEST(ReplaceHash, ResultIsAShortString) {
  // The first text takes 200 bytes and leaves room for 55 of the second.
  const std::string r = ReplaceHash("#1#2", std::string(200, 'a'), std::string(200, 'b'));
  EXPECT_EQ(r.size(), 255u);
  EXPECT_EQ(r, std::string(200, 'a') + std::string(55, 'b'));
  EncodingGuard enc(EUCJP);
  std::string ja;
  for (int i = 0; i < 200; ++i) ja += kJa1;
  EXPECT_EQ(ReplaceHash("x#1", ja, "").size(), 255u);  // 'x' and 127 whole characters
  // 127 characters fill 254 bytes, and the last free byte stays unused rather than take half a
  // character.
  EXPECT_EQ(ReplaceHash("#1", ja, "").size(), 254u);
}

// This form needs no digit and replaces only the first mark, so in "#1" the 1 is kept as ordinary
// text.
TEST(ReplaceHash, OneTextForm) {
  EXPECT_EQ(ReplaceHash("100#", "%"), "100%");
  EXPECT_EQ(ReplaceHash("a#b#c", "X"), "aXb#c");
  EXPECT_EQ(ReplaceHash("abc", "X"), "abc");
  EXPECT_EQ(ReplaceHash("a#b", ""), "ab");
  EXPECT_EQ(ReplaceHash("#1", "X"), "X1");
}

// Letters, digits and the few signs in the second case pass; other bytes become % and two hex
// digits. The % is escaped too, or decoding would be ambiguous. TextEncode_ puts one underscore
// per byte, so the '!' and the two-byte character give three.
TEST(TextEncode, Cases) {
  EXPECT_EQ(TextEncode("Red Fox"), "Red%20Fox");
  EXPECT_EQ(TextEncode("a.b_c-(1)=Z"), "a.b_c-(1)=Z");
  EXPECT_EQ(TextEncode("caf\xC3\xA9"), "caf%C3%A9");  // every byte of the character
  EXPECT_EQ(TextEncode("\0"s), "%00");
  EXPECT_EQ(TextEncode("100%"), "100%25");
  EXPECT_EQ(TextEncode_("Red Fox!\xC3\xA9"), "Red_Fox___");
  EXPECT_EQ(TextEncode_(std::string(300, ' ')).size(), 255u);
}

TEST(TextEncode, LongNamesAreCutBeforeAnEscape) {
  const std::string spaces(100, ' ');
  EXPECT_EQ(TextEncode(spaces).size(), 255u);  // 85 whole escapes
  EXPECT_EQ(TextDecode(TextEncode(spaces)), std::string(85, ' '));
  const std::string enc = TextEncode("a" + spaces);
  // One byte and 84 escapes make 253; another escape would end at 256.
  EXPECT_EQ(enc.size(), 253u);  // the 85th escape would not fit whole
  EXPECT_EQ(TextDecode(enc), "a" + std::string(84, ' '));
}

// Hex digits are accepted in either case. A single digit counts as an escape only at the end of
// the text: "%4" is byte 4, but "%4g" stays as written.
TEST(TextDecode, Cases) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"Red%20Fox", "Red Fox"}, {"%41%62", "Ab"},   {"%4", "\x04"},  {"%e9", "\xE9"},
      {"%00", "\0"s},           {"plain", "plain"}, {"", ""},
      // A '%' that starts no escape stands for itself.
      {"%", "%"},               {"%zz", "%zz"},     {"%4g", "%4g"},  {"%g", "%g"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextDecode(c.in), c.out) << c.in;
}

TEST(TextDecode, UndoesTextEncodeForEveryByte) {
  std::string all;
  for (int c = 0; c < 256; ++c) {
    const std::string one(1, static_cast<char>(c));
    EXPECT_EQ(TextDecode(TextEncode(one)), one) << c;
    // At three bytes per escape, 85 bytes need at most 255, so the encoded text is not cut and the
    // round trip can be exact.
    if (c < 85) all += static_cast<char>(c);
  }
  EXPECT_EQ(TextDecode(TextEncode(all)), all);
  const std::string name = "Kaz \xB0\xA1 the 3rd.";
  EXPECT_EQ(TextDecode(TextEncode(name)), name);
}

TEST(QuickPCopy, CopiesEveryByteAndTerminates) {
  const std::string msg = "ab\0c"s;
  const auto p = QuickPCopy(msg);
  // Compares five bytes, the four of the message and the terminator. A string comparison would
  // stop at the NUL in the middle.
  EXPECT_EQ(std::memcmp(p.get(), "ab\0c\0", 5), 0);
  EXPECT_EQ(QuickPCopy("")[0], '\0');
}

TEST(ShortStrings, CutShortString) {
  EXPECT_EQ(CutShortString(std::string(300, 'x')), std::string(255, 'x'));
  EXPECT_EQ(CutShortString("abc"), "abc");
  EXPECT_EQ(CutShortString("abcdef", 3), "abc");
  EXPECT_EQ(CutShortString("abc", 0), "");
  EncodingGuard enc(EUCJP);
  std::string ja;
  for (int i = 0; i < 130; ++i) ja += kJa1;
  EXPECT_EQ(CutShortString("a" + ja).size(), 255u);
  EXPECT_EQ(CutShortString(ja).size(), 254u);  // the 128th character does not fit
  // One byte of room is left after "ab", so the two-byte character is dropped whole.
  EXPECT_EQ(CutShortString("ab" + kJa1, 3), "ab");
  SEnc = UTF8;
  std::string u;
  for (int i = 0; i < 100; ++i) u += "\xE3\x81\x82";
  EXPECT_EQ(CutShortString(u).size(), 255u);
  // 85 characters of three bytes fill 255 exactly; with one byte less only 84 fit, making 252.
  EXPECT_EQ(CutShortString(u, 254).size(), 252u);
}

// The line has 307 bytes. The cut is taken from the text inside, leaving 6 bytes of head, 248 of
// content and the bracket, 255 in all. A line without brackets is simply cut at the end.
TEST(ShortStrings, CutAttributeLineKeepsTheClosingBracket) {
  const std::string line = "DESC <" + std::string(300, 'x') + ">";
  const std::string cut = CutAttributeLine(line);
  EXPECT_EQ(cut.size(), 255u);
  EXPECT_EQ(cut.substr(0, 6), "DESC <");
  EXPECT_EQ(cut.substr(253), "x>");
  EXPECT_EQ(CutAttributeLine("NAME <Bo>"), "NAME <Bo>");
  EXPECT_EQ(CutAttributeLine(std::string(300, 'k')), std::string(255, 'k'));
  EncodingGuard enc(EUCJP);
  std::string ja;
  for (int i = 0; i < 150; ++i) ja += kJa1;
  const std::string cut_ja = CutAttributeLine("NAME <" + ja + ">");
  // 248 bytes hold 124 two-byte characters exactly, so the cut falls between characters.
  EXPECT_EQ(cut_ja, "NAME <" + ja.substr(0, 248) + ">");  // 124 whole characters
}

TEST(ShortStrings, UpCaseIsAsciiOnly) {
  // The bytes next to the letter ranges and those above 0x7F must pass unchanged, or multibyte
  // characters would be damaged.
  EXPECT_EQ(UpCase("abzAZ{`\xE9\xB0\xA1"), "ABZAZ{`\xE9\xB0\xA1");
  EXPECT_EQ(UpCase(static_cast<unsigned char>('q')), 'Q');
  EXPECT_EQ(UpCase(static_cast<unsigned char>(0xE1)), 0xE1);
}

namespace {
std::vector<std::string> g_lines;
void Capture(const std::string& line) { g_lines.push_back(line); }
}  // namespace

TEST(Texutil, UnitLinesInTheDebugConfiguration) {
  const bool saved = Build_Debug;
  const bool fp = FP_Ready;
  // Asserted before the hook and the switch are changed, so that stopping here leaves the global
  // state as it was.
  ASSERT_FALSE(fp);
  SetLogLineProc(Capture);
  g_lines.clear();
  Build_Debug = true;
  InitTexutil();
  DoneTexutil();
  Build_Debug = false;
  // With the debug configuration off this call must add nothing, so only the two earlier lines are
  // expected.
  InitTexutil();
  SetLogLineProc(nullptr);
  Build_Debug = saved;
  EXPECT_EQ(g_lines, (std::vector<std::string>{"DEBUG: textutil.pp",
                                                "DEBUG: textutil.pp(finalization)"}));
}
