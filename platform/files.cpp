#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

namespace plat {

namespace {

unsigned char UpAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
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

std::vector<std::string> ReadDirEntries(const std::string& dir) {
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

// Loading thousands of definition files named in another letter case would
// read and sort their directory for each one. A directory's sorted listing
// is kept while its modification time stays what it was when it was read;
// the game's own writes forget every listing at once. A listing read within
// a moment of the directory's last change is not kept: the file system's
// clock is coarse, and a file made in the same tick would not show.
struct DirListing {
  struct timespec mtime {};
  std::vector<std::string> entries;      // sorted without case
  std::unordered_map<std::string, std::size_t> first_of;  // upper-cased -> first entry
};

std::vector<std::pair<std::string, DirListing>>& Listings() {
  static std::vector<std::pair<std::string, DirListing>> listings;
  return listings;
}

constexpr std::size_t kMaxListings = 64;
constexpr long long kSettleNs = 100'000'000;  // 0.1 s

long long Ns(const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000ll + t.tv_nsec; }

std::string UpperAscii(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = static_cast<char>(UpAscii(static_cast<unsigned char>(c)));
  return u;
}

// The listing of dir, from the cache when it is still good.
const DirListing* Listing(const std::string& dir) {
  const std::string key = dir.empty() ? std::string(".") : dir;
  struct stat st;
  if (::stat(key.c_str(), &st) != 0) return nullptr;
  auto& all = Listings();
  for (auto& [name, l] : all)
    if (name == key && l.mtime.tv_sec == st.st_mtim.tv_sec && l.mtime.tv_nsec == st.st_mtim.tv_nsec) return &l;
  for (auto it = all.begin(); it != all.end(); ++it)
    if (it->first == key) {
      all.erase(it);
      break;
    }
  DirListing l;
  l.mtime = st.st_mtim;
  l.entries = ReadDirEntries(key);
  l.first_of.reserve(l.entries.size());
  for (std::size_t i = 0; i < l.entries.size(); ++i) l.first_of.emplace(UpperAscii(l.entries[i]), i);
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  if (Ns(now) - Ns(st.st_mtim) < kSettleNs) {
    static DirListing scratch;
    scratch = std::move(l);
    return &scratch;
  }
  if (all.size() >= kMaxListings) all.erase(all.begin());
  all.emplace_back(key, std::move(l));
  return &all.back().second;
}

std::vector<std::string> DirEntries(const std::string& dir) {
  const DirListing* l = Listing(dir);
  return l ? l->entries : std::vector<std::string>();
}

// The first entry of dir (in sorted order) that equals comp without case.
bool FindNoCase(const std::string& dir, const std::string& comp, std::string& found) {
  const DirListing* l = Listing(dir);
  if (!l) return false;
  auto it = l->first_of.find(UpperAscii(comp));
  if (it == l->first_of.end()) return false;
  found = l->entries[it->second];
  return true;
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

// The usual one-star backtracking: on a mismatch only the last '*' seen
// takes one more character, as every earlier star can only have taken
// fewer. The results are those of trying every split, without the
// exponential cost of trying them.
bool MatchFrom(const std::string& pat, std::size_t pat_len, const std::string& name,
               unsigned long long& steps) {
  std::size_t p = 0, n = 0;
  std::size_t star = std::string::npos, mark = 0;
  while (n < name.size()) {
    ++steps;
    if (p < pat_len && pat[p] == '*') {
      star = p++;
      mark = n;
      continue;
    }
    if (p < pat_len && (pat[p] == '?' || UpAscii(static_cast<unsigned char>(pat[p])) ==
                                             UpAscii(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
      continue;
    }
    if (star == std::string::npos) return false;
    p = star + 1;
    n = ++mark;
  }
  while (p < pat_len && pat[p] == '*') ++p;
  return p == pat_len;
}

int OpenNoBlock(const std::string& native) {
  return ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// The directory part of a native path ("." for a bare name).
std::string DirOf(const std::string& native) {
  std::size_t p = native.rfind('/');
  if (p == std::string::npos) return ".";
  return p == 0 ? "/" : native.substr(0, p);
}

std::string LeafOf(const std::string& native) {
  std::size_t p = native.rfind('/');
  return p == std::string::npos ? native : native.substr(p + 1);
}

// The process that wrote a temporary file of the target, read from its name
// ("<leaf>.tmp-<pid>-<n>", or "<leaf>.tmp<pid>" of older builds); 0 when
// the name is not one of ours.
long TempOwner(const std::string& entry, const std::string& leaf) {
  const std::string head = leaf + ".tmp";
  if (entry.size() <= head.size() || entry.compare(0, head.size(), head) != 0) return 0;
  std::size_t i = head.size();
  if (entry[i] == '-') ++i;
  long pid = 0;
  std::size_t digits = 0;
  while (i < entry.size() && entry[i] >= '0' && entry[i] <= '9' && digits < 10) {
    pid = pid * 10 + (entry[i] - '0');
    ++i;
    ++digits;
  }
  if (digits == 0) return 0;
  if (i < entry.size()) {
    if (entry[i] != '-') return 0;
    for (++i; i < entry.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(entry[i]);
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return 0;
    }
  }
  return pid;
}

// A temporary file whose writer is gone can only be the remains of a
// write that never finished; one of a live process may still be in use.
void RemoveStaleTemps(const std::string& native_target) {
  const std::string dir = DirOf(native_target);
  const std::string leaf = LeafOf(native_target);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  while (struct dirent* e = ::readdir(d)) {
    const long pid = TempOwner(e->d_name, leaf);
    if (pid <= 0 || pid == static_cast<long>(::getpid())) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH) stale.push_back(e->d_name);
  }
  ::closedir(d);
  for (const std::string& n : stale) {
    struct stat st;
    const std::string path = dir + "/" + n;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
}

unsigned long long TempNonce() {
  static unsigned long long counter = 0;
  struct timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  ++counter;
  return (static_cast<unsigned long long>(ts.tv_nsec) * 2654435761ull) ^
         (static_cast<unsigned long long>(ts.tv_sec) << 20) ^ (counter * 0x9E3779B97F4A7C15ull);
}

bool SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  ::close(fd);
  return ok;
}

}  // namespace

void ForgetDirListings() { Listings().clear(); }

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
      std::string e;
      if (FindNoCase(dir, comp, e))
        candidate = (out.empty() || out == "/") ? out + e : out + "/" + e;
      else
        resolving = false;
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

std::string ExecutableDirectory() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  std::string path(buf, static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::string CurrentDirectory() {
  char buf[4096];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

bool ChangeDirectory(const std::string& native_path) { return ::chdir(native_path.c_str()) == 0; }

bool MakeDirectory(const std::string& name) {
  ForgetDirListings();
  std::string p = NativePath(name);
  return ::mkdir(p.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(name));
}

bool RemoveFile(const std::string& name) {
  ForgetDirListings();
  return ::unlink(NativePath(name).c_str()) == 0;
}

std::FILE* OpenFile(const std::string& name, const char* mode, OpenError* why) {
  OpenError dummy;
  OpenError& err = why ? *why : dummy;
  err = OpenError::None;
  const std::string native = NativePath(name);
  const std::string m = mode ? mode : "";
  const bool reading = !m.empty() && m[0] == 'r' && m.find('+') == std::string::npos;
  if (!reading) {
    ForgetDirListings();
    std::FILE* f = std::fopen(native.c_str(), mode);
    if (!f) err = (errno == ENOENT || errno == ENOTDIR) ? OpenError::Missing : OpenError::Unreadable;
    return f;
  }
  // Opened without blocking (a FIFO would wait for a writer), then checked
  // on the open file itself, so nothing can be swapped in between.
  int fd = OpenNoBlock(native);
  if (fd < 0) {
    err = (errno == ENOENT || errno == ENOTDIR) ? OpenError::Missing : OpenError::Unreadable;
    return nullptr;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    err = OpenError::NotRegular;
    return nullptr;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, mode);
  if (!f) {
    ::close(fd);
    err = OpenError::Unreadable;
  }
  return f;
}

std::string DescribeOpenError(OpenError why) {
  switch (why) {
    case OpenError::None: return "is open";
    case OpenError::Missing: return "is not found";
    case OpenError::NotRegular: return "is not a regular file";
    case OpenError::Unreadable: return "can not be read";
  }
  return "can not be read";
}

bool WildcardMatchCounted(const std::string& pattern, const std::string& name, unsigned long long& steps) {
  if (MatchFrom(pattern, pattern.size(), name, steps)) return true;
  // "NAME.*" also matches "NAME" with no extension at all.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos)
    return MatchFrom(pattern, pattern.size() - 2, name, steps);
  return false;
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  unsigned long long steps = 0;
  return WildcardMatchCounted(pattern, name, steps);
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

bool IsConfinedPath(const std::string& name) {
  if (name.empty()) return false;
  std::string p = name;
  std::replace(p.begin(), p.end(), '\\', '/');
  if (p[0] == '/') return false;
  std::size_t pos = 0;
  for (;;) {
    std::size_t slash = p.find('/', pos);
    std::string comp = p.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (!IsPlainFileName(comp)) return false;
    if (slash == std::string::npos) return true;
    pos = slash + 1;
  }
}

std::string GetEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? std::string(v) : std::string();
}

SafeFile::SafeFile() = default;
SafeFile::~SafeFile() { Abort(); }

bool SafeFile::Open(const std::string& target) {
  Abort();
  ForgetDirListings();
  target_ = NativePath(target);
  failed_ = false;
  dir_synced_ = false;
  written_ = 0;
  started_ = 0;
  RemoveStaleTemps(target_);
  // The new file keeps the old one's permissions; a new target gets the
  // usual mode for a new file.
  struct stat old;
  const bool keep_mode = ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  int fd = -1;
  for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
    char nonce[32];
    std::snprintf(nonce, sizeof nonce, "%llx", TempNonce() & 0xFFFFFFFFFFull);
    temp_ = target_ + ".tmp-" + std::to_string(static_cast<long>(::getpid())) + "-" + nonce;
    fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    temp_.clear();
    failed_ = true;
    return false;
  }
  // A failure here is not fatal: the file is written, with the default mode.
  if (keep_mode) ::fchmod(fd, old.st_mode & 07777);
  fp_ = ::fdopen(fd, "wb");
  if (!fp_) {
    ::close(fd);
    ::unlink(temp_.c_str());
    temp_.clear();
    failed_ = true;
    return false;
  }
  return true;
}

namespace {
// Small writes are gathered up to this much; a piece at least this large
// goes out as it is, beside what was gathered, without a copy.
constexpr std::size_t kSafeFileBuffer = 1 << 16;
// Once this much is written the kernel is asked to start putting it on
// the disk, so that the sync at the end waits for the last piece only
// rather than for the whole file while the writer was busy making text.
constexpr std::size_t kWritebackStep = 1 << 20;

// All of the pieces written, whatever the kernel takes at a time.
bool WriteAll(int fd, struct iovec* iov, int n) {
  while (n > 0) {
    const ssize_t put = ::writev(fd, iov, n);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    std::size_t left = static_cast<std::size_t>(put);
    while (n > 0 && left >= iov->iov_len) {
      left -= iov->iov_len;
      ++iov;
      --n;
    }
    if (n > 0) {
      iov->iov_base = static_cast<char*>(iov->iov_base) + left;
      iov->iov_len -= left;
    }
  }
  return true;
}

// Starts the disk writes of a range without waiting for them. Only a
// head start: durability still comes from the sync in Finish.
void StartWriteback(int fd, off_t from, off_t len) {
#if defined(__linux__)
  ::sync_file_range(fd, from, len, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
  (void)from;
  (void)len;
#endif
}

// The data of a file and what is needed to read it back (its size and
// blocks) on the disk; the times, which a save does not need, may follow.
bool SyncData(int fd) {
#if defined(__linux__)
  return ::fdatasync(fd) == 0;
#else
  return ::fsync(fd) == 0;
#endif
}
// What a background writer may hold before the maker of the text waits.
constexpr std::size_t kQueueLimit = 4u << 20;
}  // namespace

// The writes of a large file go out on a thread of their own while the
// text goes on being made; what it was handed is written in order, and
// its first failure is the file's.
struct SafeFile::Background {
  explicit Background(int fd) : fd(fd) {}
  const int fd;
  std::mutex m;
  std::condition_variable wake;  // the thread: work, or the end
  std::condition_variable room;  // the maker: the queue has room again
  std::deque<std::string> queue;
  std::vector<std::string> spare;  // written pieces, kept for their room
  std::size_t queued = 0;
  bool stop = false;
  bool failed = false;
  // The thread's own from its start to its end.
  std::size_t written = 0;
  std::size_t started = 0;
  std::thread thread;

  void Run() {
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
      wake.wait(lock, [this] { return stop || !queue.empty(); });
      if (queue.empty()) return;
      std::string piece = std::move(queue.front());
      queue.pop_front();
      const bool skip = failed;
      lock.unlock();
      bool ok = true;
      if (!skip) {
        struct iovec iov = {piece.data(), piece.size()};
        ok = WriteAll(fd, &iov, 1);
        if (ok) {
          written += piece.size();
          if (written - started >= kWritebackStep) {
            StartWriteback(fd, static_cast<off_t>(started), static_cast<off_t>(written - started));
            started = written;
          }
        }
      }
      lock.lock();
      queued -= piece.size();
      if (!ok) failed = true;
      piece.clear();
      if (spare.size() < 4) spare.push_back(std::move(piece));
      room.notify_all();
    }
  }
};

void SafeFile::Settle(bool drop) {
  if (!bg_) return;
  {
    std::lock_guard<std::mutex> lock(bg_->m);
    if (drop) bg_->queue.clear();
    bg_->stop = true;
  }
  bg_->wake.notify_all();
  bg_->thread.join();
  if (bg_->failed) failed_ = true;
  written_ = bg_->written;
  started_ = bg_->started;
  bg_.reset();
}

bool SafeFile::Queue(std::string_view more) {
  std::string piece;
  {
    std::unique_lock<std::mutex> lock(bg_->m);
    bg_->room.wait(lock, [this] { return bg_->queued < kQueueLimit || bg_->failed; });
    if (bg_->failed) {
      failed_ = true;
      buf_.clear();
      return false;
    }
    if (!bg_->spare.empty()) {
      piece = std::move(bg_->spare.back());
      bg_->spare.pop_back();
    }
  }
  piece.append(buf_);
  piece.append(more);
  buf_.clear();
  {
    std::lock_guard<std::mutex> lock(bg_->m);
    bg_->queued += piece.size();
    bg_->queue.push_back(std::move(piece));
  }
  bg_->wake.notify_one();
  return true;
}

bool SafeFile::Put(std::string_view more, bool may_queue) {
  if (!fp_ || failed_) {
    buf_.clear();
    return false;
  }
  if (bg_) return Queue(more);
  // What went straight on Stream() comes first.
  if (std::fflush(fp_) != 0) failed_ = true;
  struct iovec iov[2];
  int n = 0;
  if (!buf_.empty()) iov[n++] = {buf_.data(), buf_.size()};
  if (!more.empty()) iov[n++] = {const_cast<char*>(more.data()), more.size()};
  const std::size_t total = buf_.size() + more.size();
  if (!failed_ && !WriteAll(::fileno(fp_), iov, n)) failed_ = true;
  buf_.clear();
  if (failed_) return false;
  written_ += total;
  if (written_ - started_ >= kWritebackStep) {
    StartWriteback(::fileno(fp_), static_cast<off_t>(started_), static_cast<off_t>(written_ - started_));
    started_ = written_;
    // A file this large is a big save: the rest of it is written beside
    // the making of its text.
    if (may_queue) {
      bg_ = std::make_unique<Background>(::fileno(fp_));
      bg_->written = written_;
      bg_->started = started_;
      bg_->thread = std::thread([b = bg_.get()] { b->Run(); });
    }
  }
  return true;
}

bool SafeFile::FlushBuffer() { return Put({}, false); }

std::FILE* SafeFile::Stream() {
  Settle(false);
  FlushBuffer();
  // Whatever is written on the stream is not counted: the head start of
  // the writeback then covers the whole file.
  started_ = 0;
  return fp_;
}

bool SafeFile::Write(std::string_view text) {
  if (!fp_ || failed_) return false;
  // A large piece (a writer's own block) is not copied into the buffer.
  if (buf_.size() + text.size() >= kSafeFileBuffer) return Put(text, true);
  buf_.append(text);
  return true;
}

bool SafeFile::WriteLine(std::string_view line) {
  if (!fp_ || failed_) return false;
  buf_.append(line);
  buf_.push_back('\n');
  if (buf_.size() >= kSafeFileBuffer) return FlushBuffer();
  return true;
}

bool SafeFile::Drain() {
  if (!fp_) return false;
  Settle(false);
  FlushBuffer();
  // Writes made straight on Stream() leave their failure in the stream.
  if (std::fflush(fp_) != 0 || std::ferror(fp_)) failed_ = true;
  if (!failed_) StartWriteback(::fileno(fp_), static_cast<off_t>(started_), 0);
  return !failed_;
}

bool SafeFile::Finish() {
  if (!fp_) return false;
  bool ok = Drain();
  if (ok && !SyncData(::fileno(fp_))) ok = false;
  if (std::fclose(fp_) != 0) ok = false;
  fp_ = nullptr;
  if (!ok) {
    ::unlink(temp_.c_str());
    temp_.clear();
    failed_ = true;
  }
  return ok;
}

bool SafeFile::Rename() {
  if (fp_ || temp_.empty() || failed_) return false;
  ForgetDirListings();
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
    ::unlink(temp_.c_str());
    temp_.clear();
    failed_ = true;
    return false;
  }
  temp_.clear();
  return true;
}

bool SafeFile::Publish() {
  if (!Rename()) return false;
  // Without this a crash soon after could lose the rename, and with it
  // the new file.
  dir_synced_ = SyncDirectory(DirOf(target_));
  if (!dir_synced_) failed_ = true;
  return dir_synced_;
}

bool SafeFile::Commit() { return Finish() && Publish(); }

namespace {
// A target as it was, kept under a name of this process's temporaries (so
// a crash leaves nothing that a later save keeps), to be put back should
// the pair fail to take its place. A hard link: nothing is copied.
struct Backup {
  std::string target;
  std::string path;  // empty when there was no old file
  int fd = -1;       // the old file, held open
  bool Take(const std::string& of, const char* tag) {
    target = of;
    struct stat st;
    if (::lstat(of.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
    path = of + ".tmp-" + std::to_string(static_cast<long>(::getpid())) + "-" + tag;
    ::unlink(path.c_str());
    if (::link(of.c_str(), path.c_str()) == 0) {
      if (st.st_size >= static_cast<off_t>(kWritebackStep)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      return true;
    }
    path.clear();
    return false;
  }
  // The old file back in its place, or no file where there was none.
  void PutBack() {
    if (!path.empty()) {
      std::rename(path.c_str(), target.c_str());
      path.clear();
    } else {
      ::unlink(target.c_str());
    }
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  // The old file gone. Giving back the blocks and cached pages of a file
  // of many megabytes takes the kernel a few milliseconds; while the file
  // is held open its name goes at once, and that work is left to the last
  // close, on a thread of its own, so that the save need not wait for it.
  void Drop() {
    if (!path.empty()) ::unlink(path.c_str());
    path.clear();
    if (fd < 0) return;
    const int held = fd;
    fd = -1;
    try {
      std::thread([held] { ::close(held); }).detach();
    } catch (const std::system_error&) {
      ::close(held);
    }
  }
};
}  // namespace

bool CommitTogether(SafeFile& first, SafeFile& second) {
  ForgetDirListings();
  // Both files go to the disk at once; the second sync then mostly finds
  // its file already written by the first.
  const bool drained = first.Drain() && second.Drain();
  const bool a = drained && first.Finish();
  const bool b = a && second.Finish();
  if (!a || !b) {
    first.Abort();
    second.Abort();
    return false;
  }
  Backup old_first, old_second;
  if (!old_first.Take(first.target_, "0bac") || !old_second.Take(second.target_, "1bac")) {
    old_first.Drop();
    old_second.Drop();
    first.Abort();
    second.Abort();
    return false;
  }
  if (!first.Rename()) {
    second.Abort();
    old_first.Drop();
    old_second.Drop();
    return false;
  }
  const std::string dir_first = DirOf(first.target_);
  const std::string dir_second = DirOf(second.target_);
  // Both names are made lasting by one sync of their directory (the save
  // and its companion live side by side).
  bool ok = second.Rename();
  if (ok) ok = SyncDirectory(dir_first) && (dir_second == dir_first || SyncDirectory(dir_second));
  if (!ok) {
    // A pair that did not take its place together does not count: both
    // targets go back to what they were.
    if (second.temp_.empty() && !second.failed_) old_second.PutBack();
    old_first.PutBack();
    old_second.Drop();
    SyncDirectory(dir_first);
    if (dir_second != dir_first) SyncDirectory(dir_second);
    second.Abort();
    return false;
  }
  first.dir_synced_ = second.dir_synced_ = true;
  old_first.Drop();
  old_second.Drop();
  return true;
}

void SafeFile::Abort() {
  Settle(true);
  buf_.clear();
  if (fp_) {
    std::fclose(fp_);
    fp_ = nullptr;
  }
  if (!temp_.empty()) {
    ForgetDirListings();
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

}  // namespace plat
