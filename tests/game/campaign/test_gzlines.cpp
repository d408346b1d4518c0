// Compressed lines: what GzTextOut writes, in lines or in blocks, GzTextIn
// gives back line for line, as copies or as views, across the edges of
// its buffers and of the longest line it keeps.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/textlines.h"
#include "game/campaign/gzlines.h"
#include "platform/files.h"
#include "tests/support/testsupport.h"

// Writes each text to the same file twice, once line by line and once in blocks, and reads it back
// by turns as copies and as views. LinesAsRead gives the expected lines in both cases.
TEST(GzLines, WhatIsPackedComesBackLineForLine) {
  testsupport::TempDir tmp;
  tmp.ChangeInto();
  std::string many;
  // Lengths run from 0 to 1012 and start again, so line ends keep shifting against any buffer. One
  // round is 512578 + 1013 = 513591 bytes, so a second one begins.
  for (int i = 0; many.size() < 700000; ++i) many += std::string(static_cast<std::size_t>(i % 1013), 'm') + "\n";
  const std::string texts[] = {"one\n", "a\r\nb\n\nlast\n", many,
                               "short\n" + std::string(300000, 'q') + "\nafter\n" + std::string(TEXT_LINE_LIMIT + 1, 'z') + "\n"};
  for (const std::string& text : texts) {
    for (int blocks = 0; blocks < 2; ++blocks) {
      {
        plat::SafeFile f;
        ASSERT_TRUE(f.Open("t.txt.gz"));
        GzTextOut out(f, Z_BEST_SPEED);
        if (blocks) {
          // Blocks of whole lines, of many sizes.
          std::size_t pos = 0;
          for (std::size_t n = 1; pos < text.size(); n = n * 3 + 1) {
            // A block ends at the first line end at or after pos + n. For the second text, n = 1
            // gives "a\r\n" and n = 4 the remaining 8 bytes.
            std::size_t end = text.find('\n', std::min(text.size() - 1, pos + n));
            end = end == std::string::npos ? text.size() : end + 1;
            ASSERT_TRUE(out.Write(std::string_view(text).substr(pos, end - pos)));
            pos = end;
          }
        } else {
          for (const std::string& line : testsupport::LinesAsRead(text, TEXT_LINE_LIMIT)) ASSERT_TRUE(out.WriteLine(line));
        }
        ASSERT_TRUE(out.Finish());
        ASSERT_TRUE(f.Commit());
      }
      std::FILE* f = std::fopen("t.txt.gz", "rb");
      ASSERT_NE(f, nullptr);
      GzTextIn in(f);
      std::vector<std::string> got;
      for (;;) {
        if (got.size() % 2 == 1) {
          std::string_view v;
          if (!in.ReadLineView(v)) break;
          got.emplace_back(v);
        } else {
          std::string s;
          if (!in.ReadLine(s)) break;
          got.push_back(s);
        }
      }
      // Both readers return false at the end and on an error; this tells them apart.
      EXPECT_FALSE(in.Failed()) << in.Error();
      std::fclose(f);
      EXPECT_EQ(got, testsupport::LinesAsRead(text, TEXT_LINE_LIMIT)) << (blocks ? "blocks" : "lines");
    }
  }
}
