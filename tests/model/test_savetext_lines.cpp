// The lines the save reader is given: every length around the sixteen
// bytes the line reader looks at in one step, with "\n" and "\r\n" ends,
// near the end of the text and without a final line end, come back whole
// and numbered, from a string and from a file read in large pieces.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/textlines.h"

namespace {

std::vector<std::string> Lines() {
  std::vector<std::string> lines;
  for (int len = 0; len <= 40; ++len) {
    std::string l;
    for (int i = 0; i < len; ++i) l += static_cast<char>('a' + i % 26);
    lines.push_back(l);
  }
  lines.push_back(std::string(300, 'x'));  // far longer than the window
  lines.push_back("-1");
  return lines;
}

std::string Text(const std::vector<std::string>& lines, bool crlf, bool last_end) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || last_end) text += crlf ? "\r\n" : "\n";
  }
  return text;
}

void Expect(TextIn& in, const std::vector<std::string>& lines) {
  std::string_view v;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_TRUE(in.ReadLineView(v)) << "line " << i + 1;
    EXPECT_EQ(v, lines[i]) << "line " << i + 1;
    EXPECT_EQ(in.LineNumber(), static_cast<int64_t>(i + 1));
  }
  EXPECT_FALSE(in.ReadLineView(v));
}

TEST(SaveTextLines, EveryLengthAroundTheWindowComesBackWhole) {
  for (bool crlf : {false, true}) {
    for (bool last_end : {false, true}) {
      SCOPED_TRACE(std::string(crlf ? "CRLF" : "LF") + (last_end ? ", final end" : ", no final end"));
      const std::vector<std::string> lines = Lines();
      const std::string text = Text(lines, crlf, last_end);
      // Every start offset, so that the end of the text falls at every
      // place of a window.
      for (std::size_t skip = 0; skip < 20; ++skip) {
        std::vector<std::string> tail(lines.begin() + static_cast<std::ptrdiff_t>(skip), lines.end());
        const std::string t = Text(tail, crlf, last_end);
        StringTextIn in(t);
        Expect(in, tail);
      }
      std::FILE* f = std::tmpfile();
      ASSERT_NE(f, nullptr);
      ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
      std::rewind(f);
      ChunkedFileTextIn in(f);
      Expect(in, lines);
      std::fclose(f);
    }
  }
}

}  // namespace
