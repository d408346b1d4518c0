// File services of the game. The game names its files the way its data
// was written: "GameData\messages.txt", in any letter case. Everything that
// opens, lists or tests a file goes through here, so the mapping to the real
// file system lives in one place.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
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
// Name lookups keep each directory's listing while the directory is
// unchanged; the game's own writes forget them. A writer outside these
// routines calls this after it changed a directory.
void ForgetDirListings();
// The directory that holds the running program ("" when it cannot be told).
std::string ExecutableDirectory();
// The working directory as a native path ("" when it cannot be told).
std::string CurrentDirectory();
// Makes the named directory (a native path) the working directory.
bool ChangeDirectory(const std::string& native_path);
bool RemoveFile(const std::string& name);

// Why a file could not be opened for reading.
enum class OpenError {
  None,
  Missing,     // no such file (or a directory on its path is missing)
  NotRegular,  // a directory, FIFO, device or socket
  Unreadable,  // there, but opening it failed (permissions, a link loop)
};

// Opens a file named in the game's form. Returns nullptr on failure. For
// reading ("r" and "rb") only a regular file is opened: a FIFO would block
// the program for ever and a device such as /dev/zero never ends, so
// anything else fails as a missing file does; why, when given, says which.
std::FILE* OpenFile(const std::string& name, const char* mode, OpenError* why = nullptr);

// A short text for a failed open: "is not found", "is not a regular file",
// "can not be read".
std::string DescribeOpenError(OpenError why);

// True when a name matches a wildcard pattern by the rules the game's data
// expects: '*' and '?' as usual, letters compared without regard to case,
// and a pattern ending in ".*" also matching names without an extension
// (so "*.*" matches every name). The time taken grows with the product of
// the two lengths at worst, never exponentially, whatever the pattern.
bool WildcardMatch(const std::string& pattern, const std::string& name);

// WildcardMatch that also counts the comparison steps it took (added to
// steps), for checking that no pattern makes it slow.
bool WildcardMatchCounted(const std::string& pattern, const std::string& name, unsigned long long& steps);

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

// True for a relative name in the game's form whose every component is a
// plain file name: it cannot reach outside the working directory.
bool IsConfinedPath(const std::string& name);

// Writes a file safely: everything goes to a temporary file beside the
// target, and only Commit() puts it in the target's place. Until then the
// old file is untouched; a failed write leaves it as it was.
//
// The temporary file gets a fresh name ("<target>.tmp-<pid>-<n>") created
// exclusively and never through a symbolic link, so nothing planted beside
// the target can redirect the write. The new file keeps the mode of the
// one it replaces, and the directory is synced after the rename so the
// new name survives a crash. Temporaries of the same target left by a
// process that died mid-write are removed when the target is next saved.
class SafeFile {
public:
  SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;
  ~SafeFile();

  bool Open(const std::string& target);
  // The stream, for writers that take one; what Write gathered goes out
  // first, so the two may be mixed.
  std::FILE* Stream();
  // Gathered and written in large pieces (a save of a million lines costs
  // a few hundred writes); a failure shows at once or, at the latest, in
  // Finish or Commit.
  bool Write(std::string_view text);      // false once any write failed
  bool WriteLine(std::string_view line);  // text and "\n"
  bool Commit();  // flush, close, rename over the target; false on any failure
  // Commit in two steps: Finish flushes, syncs and closes the temporary
  // file (every write error shows here; a failure drops it), Publish
  // renames it over the target and syncs the directory.
  bool Finish();
  bool Publish();
  void Abort();   // drop the temporary file
  bool Failed() const { return failed_; }
  // The temporary file's native path while open (tests).
  const std::string& TempPath() const { return temp_; }
  // True after a Commit() that also synced the target's directory.
  bool DirectorySynced() const { return dir_synced_; }

private:
  friend bool CommitTogether(SafeFile& first, SafeFile& second);
  struct Background;
  // Writes what is gathered and then more, in one call, or hands both to
  // the background writer while there is one (a large file gets one when
  // may_queue allows); false once any write failed.
  bool Put(std::string_view more, bool may_queue);
  bool Queue(std::string_view more);
  // The background writer done with all it was handed (or, with drop,
  // with the piece it is writing) and gone; its failure is the file's.
  void Settle(bool drop);
  bool FlushBuffer();
  // Everything handed over is written to the file and on its way to the
  // disk; false once any write failed.
  bool Drain();
  // The temporary file renamed over the target, without the directory's
  // sync.
  bool Rename();
  std::FILE* fp_ = nullptr;
  std::string buf_;
  std::size_t written_ = 0;  // bytes written through Put
  std::size_t started_ = 0;  // of them, those whose writeback is started
  std::unique_ptr<Background> bg_;
  bool dir_synced_ = false;
  std::string target_;
  std::string temp_;
  bool failed_ = false;
};

// Puts two safely written files in place together or not at all (a save
// and the file that belongs to it): both are finished first, and should
// the second fail to take its place the first target is put back as it
// was. False, with both targets as they were, on any failure.
bool CommitTogether(SafeFile& first, SafeFile& second);

}  // namespace plat
