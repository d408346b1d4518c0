#include "core/base/textlines.h"

#include <algorithm>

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

bool ChunkedFileTextIn::RawLine(std::string& line) {
  line.clear();
  if (!f_) return false;
  bool any = false;
  for (;;) {
    if (pos_ >= buf_.size()) {
      if (end_) return any;
      buf_.resize(1 << 16);
      const std::size_t n = std::fread(buf_.data(), 1, buf_.size(), f_);
      buf_.resize(n);
      pos_ = 0;
      if (n == 0) {
        end_ = true;
        if (std::ferror(f_)) failed_ = true;
        return any;
      }
    }
    any = true;
    const std::size_t nl = buf_.find('\n', pos_);
    const std::size_t stop = nl == std::string::npos ? buf_.size() : nl;
    if (line.size() < TEXT_LINE_LIMIT) line.append(buf_, pos_, std::min(stop - pos_, TEXT_LINE_LIMIT - line.size()));
    pos_ = stop;
    if (nl != std::string::npos) {
      ++pos_;
      return true;
    }
  }
}

bool StringTextIn::RawLine(std::string& line) {
  line.clear();
  if (pos_ >= text_.size()) return false;
  std::size_t end = text_.find('\n', pos_);
  if (end == std::string_view::npos) end = text_.size();
  line.assign(text_.substr(pos_, std::min(end - pos_, TEXT_LINE_LIMIT)));
  pos_ = end + 1;
  return true;
}

bool FileTextOut::WriteLine(std::string_view line) {
  if (failed_ || !f_) return false;
  if (!line.empty() && std::fwrite(line.data(), 1, line.size(), f_) != line.size()) failed_ = true;
  if (!failed_ && std::fputc('\n', f_) == EOF) failed_ = true;
  return !failed_;
}

bool StringTextOut::WriteLine(std::string_view line) {
  out_.append(line);
  out_.push_back('\n');
  return true;
}

bool SafeFileTextOut::WriteLine(std::string_view line) {
  if (failed_) return false;
  if (!f_.WriteLine(line)) failed_ = true;
  return !failed_;
}
