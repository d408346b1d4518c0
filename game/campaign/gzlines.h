// Lines through zlib: compressed campaign saves (gzip files) are written and
// read line by line like plain ones, without an uncompressed copy on disk.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/textlines.h"

namespace plat {
class SafeFile;
}

// Reads the lines of a gzip file (one member or several, as gzip writes
// them) from an open file. Damaged or truncated compressed data ends the
// input with Failed() set and Error() saying why, so a reader sees the end
// of its text where the damage begins and refuses it.
class GzTextIn : public BufferedTextIn {
public:
  explicit GzTextIn(std::FILE* f);
  ~GzTextIn() override;
  const std::string& Error() const { return error_; }

protected:
  std::size_t Fill(char* dst, std::size_t room) override;

private:
  struct State;
  std::unique_ptr<State> z_;
  std::FILE* f_;
  bool done_ = false;
  std::string error_;
};

// Writes lines gzip-compressed (at the given level) into a safely written
// file; Finish() writes the end of the compressed data and must succeed
// before the file is committed.
class GzTextOut : public TextOut {
public:
  GzTextOut(plat::SafeFile& f, int level);
  ~GzTextOut() override;
  bool WriteLine(std::string_view line) override;
  bool Write(std::string_view lines) override;
  bool Finish();
  const std::string& Error() const { return error_; }

private:
  bool Deflate(bool last);
  struct State;
  std::unique_ptr<State> z_;
  plat::SafeFile& f_;
  std::string in_;
  std::string error_;
};
