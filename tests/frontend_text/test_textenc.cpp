#include <gtest/gtest.h>

#include "core/base/conv.h"
#include "core/base/iconv.h"
#include "core/base/program.h"
#include "frontend/text/textenc.h"

namespace {
// Runs a test with the game's texts in UTF-8 and an EUC-JP terminal.
struct EucJpTerminal {
  ENC_TYPE s = SEnc, t = TEnc;
  std::string sc = System_Charset, tc = Terminal_Charset;
  EucJpTerminal() {
    SEnc = UTF8;
    System_Charset = "UTF-8";
    TEnc = EUCJP;
    Terminal_Charset = "EUC-JP";
    Init_TEnc();
  }
  ~EucJpTerminal() {
    Done_Handles();
    SEnc = s;
    TEnc = t;
    System_Charset = sc;
    Terminal_Charset = tc;
  }
};
}  // namespace

TEST(TextEncoding, ScreenTextGoesOutAndComesBackInTheTerminalEncoding) {
  EucJpTerminal term;
  const std::string utf8 = "\xE6\x97\xA5\xE6\x9C\xAC";  // two characters
  const std::string eucjp = "\xC6\xFC\xCB\xDC";
  EXPECT_EQ(textenc::ToTerminal("Hi " + utf8), "Hi " + eucjp);
  EXPECT_EQ(textenc::FromTerminal(eucjp), utf8);
  // Cut to the buffer in whole terminal characters.
  EXPECT_EQ(textenc::ToTerminal(utf8, 3), "\xC6\xFC");
}

// A plain ASCII text the screen shows skips the converter when both sides
// are the same encoding: it comes out as the converter would give it, in
// each encoding the game knows (backslash and tilde included, which some
// Japanese tables treat apart), cut to the buffer all the same.
TEST(TextEncoding, PlainTextPassesAsTheConverterWouldGiveIt) {
  struct Side {
    ENC_TYPE enc;
    const char* charset;
  } sides[] = {{UTF8, "UTF-8"}, {EUCJP, "EUC-JP"}, {SJIS, "SHIFT_JIS"}, {CP932, "CP932"},
               {EUCKR, "EUC-KR"}, {SINGLEBYTE, "ISO8859-1"}};
  const std::string texts[] = {"", "Hi there", "path\\to ~x~", std::string("a\0b\x01\x7f", 5), "> 12 dpr"};
  const ENC_TYPE s = SEnc, t = TEnc;
  const std::string sc = System_Charset, tc = Terminal_Charset;
  for (const Side& side : sides) {
    SEnc = TEnc = side.enc;
    System_Charset = Terminal_Charset = side.charset;
    Init_TEnc();
    for (const std::string& text : texts) {
      EXPECT_EQ(textenc::ToTerminal(text), Conv_ToTEnc(text)) << side.charset << " " << text;
      EXPECT_EQ(textenc::ToTerminal(text, 4), text.substr(0, 4)) << side.charset << " " << text;
    }
    Done_Handles();
  }
  SEnc = s;
  TEnc = t;
  System_Charset = sc;
  Terminal_Charset = tc;
}

// A text said to be shown as it is is what ToTerminal gives for it: plain
// text on both sides of one encoding, within the limit; not a longer one,
// one with other bytes, one for an EUC-JP terminal or one to be turned
// right to left on the console.
TEST(TextEncoding, ATextShownAsItIsIsItsTerminalText) {
  const ENC_TYPE s = SEnc, t = TEnc;
  const std::string sc = System_Charset, tc = Terminal_Charset;
  SEnc = TEnc = UTF8;
  System_Charset = Terminal_Charset = "UTF-8";
  Init_TEnc();
  const std::string texts[] = {"", "Hi there", "> 12 dpr", "caf\xC3\xA9", std::string(300, 'x')};
  for (const std::string& text : texts) {
    for (std::size_t limit : {std::size_t{4}, std::size_t{288}}) {
      if (textenc::ShownAsItIs(text, limit)) {
        EXPECT_EQ(textenc::ToTerminal(text, limit), text) << text.substr(0, 10) << " " << limit;
      }
    }
  }
  EXPECT_TRUE(textenc::ShownAsItIs("Hi there", 288));
  EXPECT_FALSE(textenc::ShownAsItIs("Hi there", 4));
  EXPECT_FALSE(textenc::ShownAsItIs("caf\xC3\xA9", 288));
  EXPECT_FALSE(textenc::ShownAsItIs(std::string(300, 'x'), 288));
  const ProgramKind kind = Program_Kind;
  Terminal_BidiRTL = true;
  Program_Kind = ProgramKind::Console;
  EXPECT_FALSE(textenc::ShownAsItIs("Hi there", 288));
  Program_Kind = ProgramKind::TextWindow;
  EXPECT_TRUE(textenc::ShownAsItIs("Hi there", 288));
  Terminal_BidiRTL = false;
  Program_Kind = kind;
  Done_Handles();
  {
    EucJpTerminal term;
    EXPECT_FALSE(textenc::ShownAsItIs("Hi there", 288));
  }
  SEnc = s;
  TEnc = t;
  System_Charset = sc;
  Terminal_Charset = tc;
}

// A text's width measured with where its walk stops: the width is Width's,
// and a text whose last character ends with it adds its width to that of
// what follows it, in each way the width is counted (both sides UTF-8, or
// not) and for broken text, whose cut character would take bytes of what
// follows and is then not whole.
TEST(TextEncoding, WidthsOfWholeTextsAddUp) {
  struct Way {
    ENC_TYPE s, t;
  } ways[] = {{UTF8, UTF8}, {UTF8, EUCJP}, {EUCJP, EUCJP}, {SJIS, SJIS}, {SINGLEBYTE, SINGLEBYTE}};
  const std::string texts[] = {"",          " ",           "word",       "\xC3\xA9t\xC3\xA9", "\xE6\x97\xA5",
                               "\xE6\x97",  "a\xC3",       "\x80",       "\xA4\xA2x",         "\xA4",
                               "A~\\",      "\x82\xA0",    "\x82",       "\r",                std::string(40000, 'a')};
  const ENC_TYPE s = SEnc, t = TEnc;
  for (const Way& w : ways) {
    SEnc = w.s;
    TEnc = w.t;
    for (const std::string& a : texts) {
      const textenc::TextWidth ma = textenc::MeasureWidth(a);
      EXPECT_EQ(ma.width, textenc::Width(a)) << w.s << "/" << w.t << " " << a.substr(0, 8);
      for (const std::string& b : texts) {
        const textenc::TextWidth mb = textenc::MeasureWidth(b);
        if (!ma.whole || ma.width + mb.width >= INT16_MAX) continue;
        EXPECT_EQ(ma.width + mb.width, textenc::Width(a + b)) << w.s << "/" << w.t << " " << a << "|" << b.substr(0, 8);
      }
    }
    EXPECT_FALSE(textenc::MeasureWidth(std::string(40000, 'a')).whole);
  }
  SEnc = UTF8;
  EXPECT_FALSE(textenc::MeasureWidth("a\xE6\x97").whole);
  EXPECT_TRUE(textenc::MeasureWidth("a\xE6\x97\xA5").whole);
  SEnc = s;
  TEnc = t;
}
