#include "core/base/vrenns_base.h"

#include <string>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/startup.h"
#include "platform/files.h"

bool Startup_OK = true;

namespace {
std::string NotFound(const char* dir) {
  return std::string("Directory \"") + dir + "\" is not found.";
}
}  // namespace

void CheckDirectoryPresent() {
  const char* required[] = {"Design", "Series", "GameData", "Image"};
  for (const char* dir : required) {
    if (std::string(dir) == "Image" && Program_Kind != ProgramKind::Graphical) continue;
    if (!plat::DirectoryExists(dir)) {
      ErrorMessage(NotFound(dir));
      Startup_OK = false;
    }
  }
  if (!plat::DirectoryExists("SaveGame")) {
    ErrorMessage(NotFound("SaveGame"));
    ErrorMessage("Making a directory \"SaveGame\" ...");
    if (!plat::MakeDirectory("SaveGame")) {
      ErrorMessage("Can not make a directory.");
      HaltProgram(1);
    }
  }
  if (!Startup_OK) HaltProgram(1);
}

void InitVrennsBase() {
  UnitStartLine("vrenns_base.pp");
  CheckDirectoryPresent();
}

void DoneVrennsBase() { UnitDoneLine("vrenns_base.pp"); }
