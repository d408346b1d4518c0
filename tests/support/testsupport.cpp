#include "tests/support/testsupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "zorva-test-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  if (!old_cwd_.empty()) {
    if (::chdir(old_cwd_.c_str()) != 0) std::perror("chdir");
  }
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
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

}  // namespace testsupport
