#include "core/base/textlines.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

bool TextIn::ReadLine(std::string& line) {
  if (!RawLine(line)) return false;
  // Files that went through a line-end conversion twice end their lines
  // in "\r\r\n"; none of the game's texts ends in a carriage return.
  while (!line.empty() && line.back() == '\r') line.pop_back();
  ++line_no_;
  return true;
}

bool FileTextIn::RawLine(std::string& line) {
  line.clear();
  if (!f_) return false;
  int c = std::getc(f_);
  if (c == EOF) {
    if (std::ferror(f_)) failed_ = true;
    return false;
  }
  while (c != EOF && c != '\n') {
    if (line.size() < TEXT_LINE_LIMIT) line.push_back(static_cast<char>(c));
    c = std::getc(f_);
  }
  if (c == EOF && std::ferror(f_)) failed_ = true;
  return true;
}

bool TextIn::ReadLineViewSlow(std::string_view& line) {
  if (!RawView(line)) return false;
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  ++line_no_;
  return true;
}

bool TextIn::RawView(std::string_view& line) {
  if (!RawLine(own_)) return false;
  line = own_;
  return true;
}

namespace {
// What one Fill is asked for: large enough that a save of many megabytes
// takes few reads, small enough to stay in the cache.
constexpr std::size_t kFillBlock = 1 << 18;
}  // namespace

bool TextIn::CopyOfView(std::string& line) {
  std::string_view v;
  if (!RawView(v)) {
    line.clear();
    return false;
  }
  line.assign(v);
  return true;
}

bool BufferedTextIn::RawLine(std::string& line) { return CopyOfView(line); }

bool BufferedTextIn::RawView(std::string_view& line) {
  for (;;) {
    if (next_ != end_) {
      // A "\n" follows the text in the buffer: the walk stops there at
      // the latest.
      const char* nl = next_;
      while (*nl != '\n') ++nl;
      if (nl != end_) {
        const std::size_t len = static_cast<std::size_t>(nl - next_);
        line = std::string_view(next_, std::min(len, TEXT_LINE_LIMIT));
        next_ = nl + 1;
        return true;
      }
    }
    if (!More()) break;
  }
  if (next_ == end_) return false;
  // The last line has no "\n".
  line = std::string_view(next_, std::min(static_cast<std::size_t>(end_ - next_), TEXT_LINE_LIMIT));
  next_ = end_;
  return true;
}

bool BufferedTextIn::More() {
  if (at_end_) return false;
  // The unfinished line moves to the front; of an overlong one only the
  // part that is kept.
  std::size_t size = next_ != nullptr ? static_cast<std::size_t>(end_ - next_) : 0;
  if (size > 0 && next_ != buf_.data()) std::memmove(buf_.data(), next_, size);
  if (size > TEXT_LINE_LIMIT) {
    size = TEXT_LINE_LIMIT;
    skipping_ = true;
  }
  if (buf_.size() < size + kFillBlock + 1) buf_.resize(size + kFillBlock + 1);
  // The buffer may have moved: the window is set again from its start.
  next_ = buf_.data();
  end_ = buf_.data() + size;
  for (;;) {
    char* dst = buf_.data() + size;
    const std::size_t n = Fill(dst, kFillBlock);
    if (n == 0) {
      at_end_ = true;
      return false;
    }
    if (!skipping_) {
      size += n;
      buf_[size] = '\n';
      end_ = buf_.data() + size;
      return true;
    }
    // Still inside the overlong line: drop up to its end.
    const void* nl = std::memchr(dst, '\n', n);
    if (nl == nullptr) continue;
    const std::size_t skip = static_cast<std::size_t>(static_cast<const char*>(nl) - dst);
    std::memmove(dst, dst + skip, n - skip);
    size += n - skip;
    buf_[size] = '\n';
    end_ = buf_.data() + size;
    skipping_ = false;
    return true;
  }
}

std::size_t ChunkedFileTextIn::Fill(char* dst, std::size_t room) {
  if (!f_) return 0;
  const std::size_t n = std::fread(dst, 1, room, f_);
  if (n == 0 && std::ferror(f_)) failed_ = true;
  return n;
}

bool StringTextIn::RawLine(std::string& line) { return CopyOfView(line); }

bool StringTextIn::RawView(std::string_view& line) {
  if (next_ == end_) return false;
  const void* nl = std::memchr(next_, '\n', static_cast<std::size_t>(end_ - next_));
  const char* e = nl != nullptr ? static_cast<const char*>(nl) : end_;
  line = std::string_view(next_, std::min(static_cast<std::size_t>(e - next_), TEXT_LINE_LIMIT));
  next_ = e == end_ ? end_ : e + 1;
  return true;
}

bool TextOut::Write(std::string_view lines) {
  while (!lines.empty() && !failed_) {
    const std::size_t nl = lines.find('\n');
    if (nl == std::string_view::npos) return WriteLine(lines);
    if (!WriteLine(lines.substr(0, nl))) return false;
    lines.remove_prefix(nl + 1);
  }
  return !failed_;
}

bool FileTextOut::WriteLine(std::string_view line) {
  if (failed_ || !f_) return false;
  if (!line.empty() && std::fwrite(line.data(), 1, line.size(), f_) != line.size()) failed_ = true;
  if (!failed_ && std::fputc('\n', f_) == EOF) failed_ = true;
  return !failed_;
}

bool FileTextOut::Write(std::string_view lines) {
  if (failed_ || !f_) return false;
  if (!lines.empty() && std::fwrite(lines.data(), 1, lines.size(), f_) != lines.size()) failed_ = true;
  return !failed_;
}

bool StringTextOut::WriteLine(std::string_view line) {
  out_.append(line);
  out_.push_back('\n');
  return true;
}

bool StringTextOut::Write(std::string_view lines) {
  out_.append(lines);
  return true;
}

bool SafeFileTextOut::WriteLine(std::string_view line) {
  if (failed_) return false;
  if (!f_.WriteLine(line)) failed_ = true;
  return !failed_;
}

bool SafeFileTextOut::Write(std::string_view lines) {
  if (failed_) return false;
  if (!f_.Write(lines)) failed_ = true;
  return !failed_;
}
