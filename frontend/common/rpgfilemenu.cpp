// File menus, the same for both front-ends: one item per matching file.
#include "core/base/vrenns_base.h"
#include "frontend/common/rpgmenu.h"

std::int32_t BuildFileMenu(RPGMenu* menu, const std::string& pattern, std::int32_t first) {
  SAttPtr files = CreateFileList(pattern);  // names decoded, sorted
  std::int32_t value = first;
  for (SAttPtr f = files; f; f = f->Next) {
    // A name with an angle bracket could not be stored back in an
    // attribute line ("SDL_PORTRAIT <...>"): such files are not offered.
    if (f->Info.find_first_of("<>") != std::string::npos) continue;
    AddRPGMenuItem(menu, f->Info, value++);
  }
  DisposeSAtt(files);
  return value;
}
