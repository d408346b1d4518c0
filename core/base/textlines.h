// Line-by-line text input and output for the game's text formats (save
// text, map records, string lists). Readers see each line without its end
// ("\n" or "\r\n") and know which line they are on; writers report a failed
// write. A format is written once against these and works on plain files,
// safely written files, strings and, in the campaign code, compressed files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {
class SafeFile;
}

// The most a reader keeps of one line. Every line of the game's formats is
// far shorter (most are cut to 255 bytes after reading); the rest of a
// longer line is read in pieces and dropped, so a file without line ends
// (or a huge one) costs time in proportion to its size, never memory.
inline constexpr std::size_t TEXT_LINE_LIMIT = 65536;

class TextIn {
public:
  virtual ~TextIn() = default;
  // The next line without its "\n" and trailing "\r"s; false at the end of
  // the input (or when it cannot be read).
  bool ReadLine(std::string& line);
  // The same line as a view, valid until the next read of this input: a
  // reader of many lines parses them where they lie, without a copy.
  // Either form may follow the other. A save holds millions of short
  // lines: those already in an input's buffer are found here, in the
  // reader's own loop, and only the rest takes a call.
  bool ReadLineView(std::string_view& line) {
    if (next_ != end_) {
      const char* e = LineEnd(next_, end_);
      if (e != nullptr) {
        const std::size_t len = static_cast<std::size_t>(e - next_);
        line = std::string_view(next_, len < TEXT_LINE_LIMIT ? len : TEXT_LINE_LIMIT);
        next_ = e + 1;
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++line_no_;
        return true;
      }
    }
    return ReadLineViewSlow(line);
  }
  int64_t LineNumber() const { return line_no_; }  // of the line last read
  bool Failed() const { return failed_; }          // a read error, not the end

protected:
  // The text an input holds in a buffer and has not given yet: [next_,
  // end_). Every "\n" in it ends a line that is wholly there; what follows
  // the last one is the start of a line still to come (or the last line).
  // Inputs without a buffer leave both null.
  const char* next_ = nullptr;
  const char* end_ = nullptr;
  // Reads the raw next line (without "\n"), at most TEXT_LINE_LIMIT bytes
  // of it; false at the end.
  virtual bool RawLine(std::string& line) = 0;
  // RawLine as a view; inputs that hold their text in a buffer give it in
  // place, the others read through RawLine into a line of their own.
  virtual bool RawView(std::string_view& line);
  // RawLine for inputs that override RawView: a copy of the view.
  bool CopyOfView(std::string& line);
  bool failed_ = false;

private:
  // The first "\n" in [from, to); nil when there is none. A save's lines
  // are mostly a few bytes long, so the first sixteen bytes are compared
  // in one step where the processor can, without a call and without the
  // mispredicted branch that ends a walk byte by byte.
  static const char* LineEnd(const char* from, const char* to) {
#if defined(__SSE2__)
    if (to - from >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      const unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
      if (ends != 0) return from + __builtin_ctz(ends);
      from += 16;
    }
#endif
    return static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(to - from)));
  }
  bool ReadLineViewSlow(std::string_view& line);
  int64_t line_no_ = 0;
  std::string own_;
};

// An input that keeps its text in a buffer of its own and gives its lines
// in place: Fill supplies the next bytes (0 at the end). A line longer than
// TEXT_LINE_LIMIT keeps its first TEXT_LINE_LIMIT bytes and the buffer
// never holds more than that of it.
class BufferedTextIn : public TextIn {
protected:
  bool RawLine(std::string& line) override;
  bool RawView(std::string_view& line) override;
  // Puts at most room bytes at dst; the number put, 0 at the end (with
  // failed_ set when the input could not be read).
  virtual std::size_t Fill(char* dst, std::size_t room) = 0;

private:
  bool More();  // false at the end
  // The text given so far and to come lies in buf_ up to end_, which a
  // "\n" follows.
  std::string buf_;
  bool at_end_ = false;
  bool skipping_ = false;  // dropping the rest of an overlong line
};

class TextOut {
public:
  virtual ~TextOut() = default;
  // Writes the text and "\n"; false once any write has failed.
  virtual bool WriteLine(std::string_view line) = 0;
  // Writes a block of whole lines, each with its "\n": writers of many
  // lines gather them and hand them over in large pieces. By default it
  // goes line by line through WriteLine.
  virtual bool Write(std::string_view lines);
  bool Failed() const { return failed_; }

protected:
  bool failed_ = false;
};

class FileTextIn : public TextIn {
public:
  explicit FileTextIn(std::FILE* f) : f_(f) {}

protected:
  bool RawLine(std::string& line) override;

private:
  std::FILE* f_;
};

// FileTextIn that reads the file in large pieces: for a reader that has
// the file to itself (it reads ahead, so nothing else may read the file
// after it), such as a campaign save of many megabytes.
class ChunkedFileTextIn : public BufferedTextIn {
public:
  explicit ChunkedFileTextIn(std::FILE* f) : f_(f) {}

protected:
  std::size_t Fill(char* dst, std::size_t room) override;

private:
  std::FILE* f_;
};

class StringTextIn : public TextIn {
public:
  explicit StringTextIn(std::string_view text) {
    next_ = text.data();
    end_ = text.data() + text.size();
  }

protected:
  bool RawLine(std::string& line) override;
  bool RawView(std::string_view& line) override;
};

class FileTextOut : public TextOut {
public:
  explicit FileTextOut(std::FILE* f) : f_(f) {}
  bool WriteLine(std::string_view line) override;
  bool Write(std::string_view lines) override;

private:
  std::FILE* f_;
};

class StringTextOut : public TextOut {
public:
  explicit StringTextOut(std::string& out) : out_(out) {}
  bool WriteLine(std::string_view line) override;
  bool Write(std::string_view lines) override;

private:
  std::string& out_;
};

class SafeFileTextOut : public TextOut {
public:
  explicit SafeFileTextOut(plat::SafeFile& f) : f_(f) {}
  bool WriteLine(std::string_view line) override;
  bool Write(std::string_view lines) override;

private:
  plat::SafeFile& f_;
};
