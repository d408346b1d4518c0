/*
 * Reads and writes gzip data in blocks of 64 KB. Fill inflates from a FILE into the caller's
 * buffer, and the writer gathers text in memory and deflates it into a SafeFile whenever a block
 * is full. Both record a failure in failed_ and error_ instead of throwing. Finish has to follow
 * the last write, since the destructor only releases zlib and writes nothing.
 */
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

// A result of 0 means the end or a failure; failed_ tells which. Input left over from a full dst
// stays in the state for the next call.
std::size_t GzTextIn::Fill(char* dst, std::size_t room) {
  if (done_) return 0;
  for (;;) {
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
        return 0;
      }
      z_->s.next_in = z_->in;
      z_->s.avail_in = static_cast<uInt>(n);
    }
    z_->s.next_out = reinterpret_cast<Bytef*>(dst);
    z_->s.avail_out = static_cast<uInt>(room);
    const int rc = inflate(&z_->s, Z_NO_FLUSH);
    const std::size_t made = room - z_->s.avail_out;
    if (rc == Z_STREAM_END) {
      // gzip files may hold several members one after the other.
      z_->between_members = true;
      // The reset leaves the unread input in place, so decoding goes on with the next member.
      inflateReset(&z_->s);
    } else if (rc == Z_OK || (rc == Z_BUF_ERROR && z_->s.avail_in == 0)) {
      z_->between_members = false;
    } else {
      // What came before the damage is still given; then the input ends.
      done_ = true;
      failed_ = true;
      error_ = std::string("the compressed data is damaged (") + (z_->s.msg ? z_->s.msg : "zlib error") + ")";
      return made;
    }
    // A round can use input and yield nothing, such as one that read only a header. Returning 0
    // then would look like the end, so the loop goes on.
    if (made > 0) return made;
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

// True may mean only that the line was buffered; a write error can show up at a later call or in
// Finish.
bool GzTextOut::WriteLine(std::string_view line) {
  if (failed_) return false;
  in_.append(line);
  in_.push_back('\n');
  if (in_.size() >= kChunk) Deflate(false);
  return !failed_;
}

// Adds no line break, so the text must bring its own.
bool GzTextOut::Write(std::string_view lines) {
  if (failed_) return false;
  in_.append(lines);
  if (in_.size() >= kChunk) Deflate(false);
  return !failed_;
}

bool GzTextOut::Deflate(bool last) {
  if (failed_) return false;
  z_->s.next_in = reinterpret_cast<Bytef*>(in_.data());
  z_->s.avail_in = static_cast<uInt>(in_.size());
  std::string out(kChunk, '\0');
  int rc = Z_OK;
  // A full output block may leave more waiting inside zlib, so the loop runs until a block is not
  // filled, and on the last call until the trailer is out.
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
    if (n > 0 && !f_.Write(std::string_view(out).substr(0, n))) {
      failed_ = true;
      error_ = "a write failed";
      return false;
    }
  } while (z_->s.avail_out == 0 || (last && rc != Z_STREAM_END));
  in_.clear();
  return true;
}

bool GzTextOut::Finish() { return Deflate(true); }
