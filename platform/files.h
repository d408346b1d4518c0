// File services of the game. The game names its files the way its data
// was written: "GameData\messages.txt", in any letter case. Everything that
// opens, lists or tests a file goes through here, so the mapping to the real
// file system lives in one place.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace plat {

// "\" becomes "/"; each component that does not exist under its exact name
// is replaced by a case-insensitive match in its directory, when there is
// one. Components that match nothing are kept as given (for files about to
// be created).
std::string NativePath(const std::string& name);

bool FileExists(const std::string& name);      // a regular file
bool DirectoryExists(const std::string& name);
bool MakeDirectory(const std::string& name);
bool RemoveFile(const std::string& name);

// Opens a file named in the game's form. Returns nullptr on failure.
std::FILE* OpenFile(const std::string& name, const char* mode);

// True when a name matches a wildcard pattern by the rules the game's data
// expects: '*' and '?' as usual, letters compared without regard to case,
// and a pattern ending in ".*" also matching names without an extension
// (so "*.*" matches every name).
bool WildcardMatch(const std::string& pattern, const std::string& name);

// The regular files in the pattern's directory whose names match its last
// component, sorted; names only, without the directory.
std::vector<std::string> ListFiles(const std::string& pattern);

// True for a bare file name that stays in the directory it is joined to:
// not empty, not ".", no "..", no directory separator or drive colon, no
// control byte, no "<" or ">". Names that come from data or from the
// player pass this before they are joined to a directory.
bool IsPlainFileName(const std::string& name);

// Environment variable, empty when unset.
std::string GetEnv(const std::string& name);

// Writes a file safely: everything goes to a temporary file beside the
// target, and only Commit() puts it in the target's place. Until then the
// old file is untouched; a failed write leaves it as it was.
class SafeFile {
public:
  SafeFile() = default;
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;
  ~SafeFile();

  bool Open(const std::string& target);
  std::FILE* Stream() const { return fp_; }
  bool Write(const std::string& text);      // false once any write failed
  bool WriteLine(const std::string& line);  // text and "\n"
  bool Commit();  // flush, close, rename over the target; false on any failure
  void Abort();   // drop the temporary file
  bool Failed() const { return failed_; }

private:
  std::FILE* fp_ = nullptr;
  std::string target_;
  std::string temp_;
  bool failed_ = false;
};

}  // namespace plat
