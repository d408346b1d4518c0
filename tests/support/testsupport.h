// Small helpers shared by the test programs.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A fresh empty directory under the system's temporary directory, removed
// with everything in it when the object goes away. ChangeInto() makes it the
// working directory until then.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void ChangeInto();

private:
  std::string path_;
  std::string old_cwd_;
};

// While it lives, a write that would make a file longer than a few bytes
// fails (EFBIG), as on a full disk; unlike a read-only directory this
// works when the tests run as root.
class FullDisk {
public:
  FullDisk();
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

private:
  unsigned long long old_cur_ = 0;
  unsigned long long old_max_ = 0;
  void (*old_handler_)(int) = nullptr;
};

std::string FixturePath(const std::string& name);
std::string DataPath(const std::string& name);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);

// The lines a text reader must give for the text: cut at each "\n" (the
// last piece only when it is not empty), each kept to limit bytes (the
// reader's TEXT_LINE_LIMIT), then without its trailing "\r"s.
std::vector<std::string> LinesAsRead(const std::string& text, std::size_t limit);

}  // namespace testsupport
