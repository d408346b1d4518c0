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

bool TextIn::ReadLineView(std::string_view& line) {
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
    if (pos_ < size_) {
      // Lines are short: a plain walk, stopped at the latest by the "\n"
      // kept after the text in the buffer.
      const char* at = buf_.data() + pos_;
      const char* nl = at;
      while (*nl != '\n') ++nl;
      const std::size_t len = static_cast<std::size_t>(nl - at);
      if (pos_ + len < size_) {
        line = std::string_view(at, std::min(len, TEXT_LINE_LIMIT));
        pos_ += len + 1;
        return true;
      }
    }
    if (!More()) break;
  }
  if (pos_ >= size_) return false;
  // The last line has no "\n".
  line = std::string_view(buf_.data() + pos_, std::min(size_ - pos_, TEXT_LINE_LIMIT));
  pos_ = size_;
  return true;
}

bool BufferedTextIn::More() {
  if (end_) return false;
  // The unfinished line moves to the front; of an overlong one only the
  // part that is kept.
  const std::size_t pending = size_ - pos_;
  if (pos_ > 0 && pending > 0) std::memmove(buf_.data(), buf_.data() + pos_, pending);
  pos_ = 0;
  size_ = pending;
  if (size_ > TEXT_LINE_LIMIT) {
    size_ = TEXT_LINE_LIMIT;
    skipping_ = true;
  }
  if (buf_.size() < size_ + kFillBlock + 1) buf_.resize(size_ + kFillBlock + 1);
  for (;;) {
    char* dst = buf_.data() + size_;
    const std::size_t n = Fill(dst, kFillBlock);
    if (n == 0) {
      end_ = true;
      return false;
    }
    if (!skipping_) {
      size_ += n;
      buf_[size_] = '\n';
      return true;
    }
    // Still inside the overlong line: drop up to its end.
    const void* nl = std::memchr(dst, '\n', n);
    if (nl == nullptr) continue;
    const std::size_t skip = static_cast<std::size_t>(static_cast<const char*>(nl) - dst);
    std::memmove(dst, dst + skip, n - skip);
    size_ += n - skip;
    buf_[size_] = '\n';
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
  if (pos_ >= text_.size()) return false;
  // Most lines are short: a plain walk over their first bytes first.
  std::size_t end = pos_;
  const std::size_t quick = std::min(text_.size(), pos_ + 32);
  while (end < quick && text_[end] != '\n') ++end;
  if (end == quick) end = text_.find('\n', end);
  if (end == std::string_view::npos) end = text_.size();
  line = text_.substr(pos_, std::min(end - pos_, TEXT_LINE_LIMIT));
  pos_ = end + 1;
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
