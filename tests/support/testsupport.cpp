#include "tests/support/testsupport.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testsupport {

namespace {

// The directories still standing, with the process that made each. A death
// test's child leaves by exit() from inside the program under test, past
// every destructor; at exit the directories it made itself go too (a
// forked child shares its parent's list, so it removes only its own).
struct Standing {
  std::string path;
  pid_t owner;
};
std::vector<Standing>& StandingDirs() {
  static std::vector<Standing>* dirs = new std::vector<Standing>;  // outlives every exit path
  return *dirs;
}

void RemoveOwnAtExit() {
  for (const Standing& d : StandingDirs()) {
    if (d.owner != ::getpid()) continue;
    std::error_code ec;
    std::filesystem::remove_all(d.path, ec);
  }
}

}  // namespace

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "zorva-test-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  static const bool registered = std::atexit(RemoveOwnAtExit) == 0;
  (void)registered;
  StandingDirs().push_back({path_, ::getpid()});
}

TempDir::~TempDir() {
  if (!old_cwd_.empty()) {
    if (::chdir(old_cwd_.c_str()) != 0) std::perror("chdir");
  }
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  auto& dirs = StandingDirs();
  std::erase_if(dirs, [&](const Standing& d) { return d.path == path_; });
}

FullDisk::FullDisk() {
  struct rlimit rl;
  ::getrlimit(RLIMIT_FSIZE, &rl);
  old_cur_ = rl.rlim_cur;
  old_max_ = rl.rlim_max;
  // Without this the first refused write would end the test program.
  old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
  rl.rlim_cur = 4;
  if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) throw std::runtime_error("setrlimit failed");
}

FullDisk::~FullDisk() {
  struct rlimit rl;
  rl.rlim_cur = static_cast<rlim_t>(old_cur_);
  rl.rlim_max = static_cast<rlim_t>(old_max_);
  ::setrlimit(RLIMIT_FSIZE, &rl);
  ::signal(SIGXFSZ, old_handler_);
}

void TempDir::ChangeInto() {
  if (old_cwd_.empty()) old_cwd_ = std::filesystem::current_path().string();
  if (::chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
}

std::string FixturePath(const std::string& name) { return std::string(ZORVA_FIXTURES_DIR) + "/" + name; }
std::string DataPath(const std::string& name) { return std::string(ZORVA_DATA_DIR) + "/" + name; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

std::vector<std::string> LinesAsRead(const std::string& text, std::size_t limit) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    const std::size_t end = nl == std::string::npos ? text.size() : nl;
    std::string line = text.substr(pos, std::min(end - pos, limit));
    while (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    pos = end + 1;
  }
  return out;
}

}  // namespace testsupport
