#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace plat {

namespace {

unsigned char UpAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpAscii(static_cast<unsigned char>(a[i])) != UpAscii(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool LessNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = UpAscii(static_cast<unsigned char>(a[i]));
    unsigned char y = UpAscii(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> DirEntries(const std::string& dir) {
  std::vector<std::string> out;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return out;
  while (struct dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    out.push_back(n);
  }
  ::closedir(d);
  std::sort(out.begin(), out.end(), LessNoCase);
  return out;
}

// Splits "a/b/c" into dir "a/b" and leaf "c".
void SplitLeaf(const std::string& path, std::string& dir, std::string& leaf) {
  size_t p = path.rfind('/');
  if (p == std::string::npos) {
    dir.clear();
    leaf = path;
  } else {
    dir = path.substr(0, p == 0 ? 1 : p);
    leaf = path.substr(p + 1);
  }
}

bool MatchAt(const std::string& pat, size_t pi, const std::string& name, size_t ni) {
  while (pi < pat.size()) {
    char pc = pat[pi];
    if (pc == '*') {
      while (pi < pat.size() && pat[pi] == '*') ++pi;
      if (pi == pat.size()) return true;
      for (size_t k = ni; k <= name.size(); ++k)
        if (MatchAt(pat, pi, name, k)) return true;
      return false;
    }
    if (ni >= name.size()) return false;
    if (pc != '?' && UpAscii(static_cast<unsigned char>(pc)) != UpAscii(static_cast<unsigned char>(name[ni])))
      return false;
    ++pi;
    ++ni;
  }
  return ni == name.size();
}

}  // namespace

std::string NativePath(const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty()) return path;

  std::string out;
  size_t pos = 0;
  if (path[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool resolving = true;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    std::string comp = path.substr(pos, slash - pos);
    pos = slash + 1;
    if (comp.empty()) {
      if (slash == path.size()) break;
      continue;
    }
    std::string candidate = (out.empty() || out == "/") ? out + comp : out + "/" + comp;
    if (resolving && comp != "." && comp != ".." && !Exists(candidate)) {
      std::string dir = out.empty() ? "." : out;
      bool found = false;
      for (const std::string& e : DirEntries(dir)) {
        if (EqualNoCase(e, comp)) {
          candidate = (out.empty() || out == "/") ? out + e : out + "/" + e;
          found = true;
          break;
        }
      }
      if (!found) resolving = false;
    }
    out = candidate;
    if (slash == path.size()) break;
  }
  return out;
}

bool FileExists(const std::string& name) {
  struct stat st;
  return ::stat(NativePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& name) {
  struct stat st;
  return ::stat(NativePath(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectory(const std::string& name) {
  std::string p = NativePath(name);
  return ::mkdir(p.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(name));
}

bool RemoveFile(const std::string& name) { return ::unlink(NativePath(name).c_str()) == 0; }

std::FILE* OpenFile(const std::string& name, const char* mode) {
  return std::fopen(NativePath(name).c_str(), mode);
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  if (MatchAt(pattern, 0, name, 0)) return true;
  // "NAME.*" also matches "NAME" with no extension at all.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos)
    return MatchAt(pattern.substr(0, pattern.size() - 2), 0, name, 0);
  return false;
}

std::vector<std::string> ListFiles(const std::string& pattern) {
  std::string p = pattern;
  std::replace(p.begin(), p.end(), '\\', '/');
  std::string dir, leaf;
  SplitLeaf(p, dir, leaf);
  std::string ndir = dir.empty() ? std::string(".") : NativePath(dir);
  std::vector<std::string> out;
  for (const std::string& e : DirEntries(ndir)) {
    if (!WildcardMatch(leaf, e)) continue;
    struct stat st;
    if (::stat((ndir + "/" + e).c_str(), &st) == 0 && S_ISREG(st.st_mode)) out.push_back(e);
  }
  return out;
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  for (unsigned char c : name) {
    if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':' || c == '<' || c == '>') return false;
  }
  return true;
}

std::string GetEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? std::string(v) : std::string();
}

SafeFile::~SafeFile() { Abort(); }

bool SafeFile::Open(const std::string& target) {
  Abort();
  target_ = NativePath(target);
  temp_ = target_ + ".tmp" + std::to_string(static_cast<long>(::getpid()));
  failed_ = false;
  fp_ = std::fopen(temp_.c_str(), "wb");
  if (!fp_) {
    failed_ = true;
    return false;
  }
  return true;
}

bool SafeFile::Write(const std::string& text) {
  if (!fp_ || failed_) return false;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), fp_) != text.size()) failed_ = true;
  return !failed_;
}

bool SafeFile::WriteLine(const std::string& line) { return Write(line) && Write("\n"); }

bool SafeFile::Commit() {
  if (!fp_) return false;
  bool ok = !failed_;
  if (std::fflush(fp_) != 0) ok = false;
  if (ok && ::fsync(::fileno(fp_)) != 0) ok = false;
  if (std::fclose(fp_) != 0) ok = false;
  fp_ = nullptr;
  if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(temp_.c_str());
    failed_ = true;
  }
  temp_.clear();
  return ok;
}

void SafeFile::Abort() {
  if (fp_) {
    std::fclose(fp_);
    fp_ = nullptr;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

}  // namespace plat
