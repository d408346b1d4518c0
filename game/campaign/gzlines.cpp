#include "game/campaign/gzlines.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace {
constexpr std::size_t kChunk = 65536;
}  // namespace

struct GzTextIn::State {
  z_stream s{};
  bool open = false;
  bool between_members = false;  // an empty file is no gzip file
  unsigned char in[kChunk];
};

GzTextIn::GzTextIn(std::FILE* f) : z_(std::make_unique<State>()), f_(f) {
  // 16 + MAX_WBITS: a gzip header and trailer around the deflate data.
  if (inflateInit2(&z_->s, 16 + MAX_WBITS) == Z_OK) {
    z_->open = true;
  } else {
    failed_ = true;
    done_ = true;
    error_ = "zlib could not start";
  }
  if (f_ == nullptr) done_ = true;
}

GzTextIn::~GzTextIn() {
  if (z_->open) inflateEnd(&z_->s);
}

bool GzTextIn::Fill() {
  if (done_) return false;
  out_.erase(0, pos_);
  pos_ = 0;
  const std::size_t had = out_.size();
  while (out_.size() == had) {
    if (z_->s.avail_in == 0) {
      const std::size_t n = std::fread(z_->in, 1, kChunk, f_);
      if (n == 0) {
        done_ = true;
        if (std::ferror(f_)) {
          failed_ = true;
          error_ = "the file could not be read";
        } else if (!z_->between_members) {
          failed_ = true;
          error_ = "the compressed data ends early";
        }
        return false;
      }
      z_->s.next_in = z_->in;
      z_->s.avail_in = static_cast<uInt>(n);
    }
    const std::size_t at = out_.size();
    out_.resize(at + kChunk);
    z_->s.next_out = reinterpret_cast<Bytef*>(&out_[at]);
    z_->s.avail_out = static_cast<uInt>(kChunk);
    const int rc = inflate(&z_->s, Z_NO_FLUSH);
    out_.resize(at + kChunk - z_->s.avail_out);
    if (rc == Z_STREAM_END) {
      // gzip files may hold several members one after the other.
      z_->between_members = true;
      inflateReset(&z_->s);
    } else if (rc == Z_OK || (rc == Z_BUF_ERROR && z_->s.avail_in == 0)) {
      z_->between_members = false;
    } else {
      done_ = true;
      failed_ = true;
      error_ = std::string("the compressed data is damaged (") + (z_->s.msg ? z_->s.msg : "zlib error") + ")";
      return false;
    }
  }
  return true;
}

bool GzTextIn::RawLine(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (pos_ >= out_.size() && !Fill()) return any;
    const std::size_t end = out_.find('\n', pos_);
    const std::size_t stop = end == std::string::npos ? out_.size() : end;
    const std::size_t room = TEXT_LINE_LIMIT > line.size() ? TEXT_LINE_LIMIT - line.size() : 0;
    line.append(out_, pos_, std::min(stop - pos_, room));
    any = true;
    pos_ = stop;
    if (end != std::string::npos) {
      ++pos_;
      return true;
    }
  }
}

struct GzTextOut::State {
  z_stream s{};
  bool open = false;
};

GzTextOut::GzTextOut(plat::SafeFile& f, int level) : z_(std::make_unique<State>()), f_(f) {
  if (deflateInit2(&z_->s, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK) {
    z_->open = true;
  } else {
    failed_ = true;
    error_ = "zlib could not start";
  }
}

GzTextOut::~GzTextOut() {
  if (z_->open) deflateEnd(&z_->s);
}

bool GzTextOut::WriteLine(std::string_view line) {
  if (failed_) return false;
  in_.append(line);
  in_.push_back('\n');
  if (in_.size() >= kChunk) Deflate(false);
  return !failed_;
}

bool GzTextOut::Deflate(bool last) {
  if (failed_) return false;
  z_->s.next_in = reinterpret_cast<Bytef*>(in_.data());
  z_->s.avail_in = static_cast<uInt>(in_.size());
  std::string out(kChunk, '\0');
  int rc = Z_OK;
  do {
    z_->s.next_out = reinterpret_cast<Bytef*>(out.data());
    z_->s.avail_out = static_cast<uInt>(out.size());
    rc = deflate(&z_->s, last ? Z_FINISH : Z_NO_FLUSH);
    if (rc == Z_STREAM_ERROR) {
      failed_ = true;
      error_ = "zlib failed to compress";
      return false;
    }
    const std::size_t n = out.size() - z_->s.avail_out;
    if (n > 0 && !f_.Write(out.substr(0, n))) {
      failed_ = true;
      error_ = "a write failed";
      return false;
    }
  } while (z_->s.avail_out == 0 || (last && rc != Z_STREAM_END));
  in_.clear();
  return true;
}

bool GzTextOut::Finish() { return Deflate(true); }
