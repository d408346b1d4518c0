#include <gtest/gtest.h>

#include "core/base/conv.h"
#include "core/base/iconv.h"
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
