// Every text input gives the same lines, whether they are taken as copies
// or as views and in whatever mix, across the edges of its buffer and of
// the longest line it keeps; block writes give the same bytes as line
// writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/textlines.h"
#include "tests/support/testsupport.h"

using testsupport::TempDir;
using testsupport::WriteFile;

namespace {


// Lines taken in turn as copies and views, or all one way.
enum class Mix { Copies, Views, Alternate };

std::vector<std::string> Take(TextIn& in, Mix mix) {
  std::vector<std::string> out;
  for (;;) {
    const bool view = mix == Mix::Views || (mix == Mix::Alternate && out.size() % 2 == 1);
    if (view) {
      std::string_view v;
      if (!in.ReadLineView(v)) break;
      out.emplace_back(v);
    } else {
      std::string s;
      if (!in.ReadLine(s)) break;
      out.push_back(s);
    }
    EXPECT_EQ(in.LineNumber(), static_cast<int64_t>(out.size()));
  }
  EXPECT_FALSE(in.Failed());
  return out;
}

std::vector<std::string> Texts() {
  const std::size_t L = TEXT_LINE_LIMIT;
  std::vector<std::string> t = {"", "\n", "a", "a\nb", "a\r\r\nb\r\n", "\n\n\n", std::string("nul\0byte\n", 9),
                                "last line without end"};
  t.push_back(std::string(L - 1, 'a') + "\n" + std::string(L, 'b') + "\n" + std::string(L + 1, 'c') + "\nend");
  // Cut first, then the "\r" at the cut is dropped.
  t.push_back(std::string(L - 1, 'r') + "\r\r" + std::string(10, 's') + "\nx\n");
  // Longer than the reader's buffer, more than once.
  t.push_back("short\n" + std::string(700000, 'q') + "\nafter\n" + std::string(3 * L + 17, 'z'));
  // Many lines across the buffer's edges, one ending on an edge.
  std::string many;
  for (int i = 0; many.size() < 900000; ++i) many += std::string(static_cast<std::size_t>(i % 997), 'm') + "\n";
  t.push_back(many);
  t.push_back(std::string((1 << 18) - 1, 'e') + "\n" + std::string((1 << 18), 'f') + "\ng\n");
  return t;
}

}  // namespace

TEST(TextLines, EveryInputGivesTheSameLinesAsCopiesOrViews) {
  TempDir tmp;
  tmp.ChangeInto();
  const std::vector<std::string> texts = Texts();
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const std::string& text = texts[k];
    const std::vector<std::string> want = testsupport::LinesAsRead(text, TEXT_LINE_LIMIT);
    WriteFile("t.txt", text);
    for (Mix mix : {Mix::Copies, Mix::Views, Mix::Alternate}) {
      {
        StringTextIn in(text);
        EXPECT_EQ(Take(in, mix), want) << "string, text " << k;
      }
      for (int chunked = 0; chunked < 2; ++chunked) {
        std::FILE* f = std::fopen("t.txt", "rb");
        ASSERT_NE(f, nullptr);
        std::vector<std::string> got;
        if (chunked) {
          ChunkedFileTextIn in(f);
          got = Take(in, mix);
        } else {
          FileTextIn in(f);
          got = Take(in, mix);
        }
        std::fclose(f);
        EXPECT_EQ(got, want) << (chunked ? "chunked file" : "file") << ", text " << k;
      }
    }
  }
}

namespace {
// Records what reaches it line by line.
struct LineRecorder : TextOut {
  std::vector<std::string> lines;
  bool WriteLine(std::string_view line) override {
    lines.emplace_back(line);
    return true;
  }
};
}  // namespace

TEST(TextLines, BlockWritesGiveTheBytesOfLineWrites) {
  TempDir tmp;
  tmp.ChangeInto();
  const std::string block = "one\ntwo\n\nfour\n";
  std::string s;
  StringTextOut so(s);
  EXPECT_TRUE(so.Write(block));
  EXPECT_EQ(s, block);

  std::FILE* f = std::fopen("w.txt", "wb");
  ASSERT_NE(f, nullptr);
  FileTextOut fo(f);
  EXPECT_TRUE(fo.WriteLine("zero"));
  EXPECT_TRUE(fo.Write(block));
  std::fclose(f);
  EXPECT_EQ(testsupport::ReadFile("w.txt"), "zero\n" + block);

  // An output without a block form gets the lines one by one.
  LineRecorder rec;
  EXPECT_TRUE(rec.Write(block));
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"one", "two", "", "four"}));
}
