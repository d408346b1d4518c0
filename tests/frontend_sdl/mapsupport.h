// Boards for the map tests: the shipped images in the working directory,
// the map unit started, and small boards drawn from rows of letters with
// mecha, people and meta-terrain put on them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/qmprop.h"
#include "core/model/qmsupport.h"
#include "core/model/vrennutil.h"
#include "frontend/sdl/sdlmap.h"
#include "rules/movement.h"
#include "tests/frontend_sdl/sdlsupport.h"
#include "tests/support/vrennkit.h"

namespace sdltest {

// Letters of the board rows.
inline int16_t TerrOfLetter(char c) {
  switch (c) {
    case 'f': return 2;   // Light Forest
    case 'F': return 3;   // Heavy Forest
    case 'w': return 4;   // Water
    case 'h': return 8;   // Hill, altitude 1
    case 'H': return 9;   // Hill, altitude 2
    case 'S': return 15;  // Stone Wall (thin)
    case 'E': return 31;  // Earth Wall (thin)
    case '#': return 23;  // Wall (block)
    case '+': return 19;  // Threshold
    case '_': return 16;  // Floor
    default: return 1;    // Open Ground
  }
}

inline std::vector<std::string>& CapturedLog() {
  static std::vector<std::string> lines;
  return lines;
}
inline void CaptureLogLine(const std::string& line) { CapturedLog().push_back(line); }

inline VrennPtr LoosePart(VrennPtr parent, int16_t g, int16_t s, int16_t v, int16_t scale) {
  return vrennkit::Part(parent, g, s, v, scale);
}

inline VrennPtr MakePerson(const std::string& name, int16_t scale = 0) {
  VrennPtr c = LoosePart(nullptr, VG_CHARACTER, 0, 0, scale);
  for (int i = 1; i <= 8; ++i) c->Stat[i] = 10;
  SetSAtt(c->SA, "NAME <" + name + ">");
  return c;
}

// A walking mecha of the given form with a pilot in its cockpit.
inline VrennPtr MakeMecha(const std::string& name, const std::string& pilot, int16_t form = 0) {
  VrennPtr m = LoosePart(nullptr, VG_MECHA, form, 4, 2);
  SetSAtt(m->SA, "NAME <" + name + ">");
  VrennPtr body = LoosePart(m, VG_MODULE, GS_BODY, 4, 2);
  LoosePart(body, VG_SUPPORT, GS_ENGINE, 4, 2);
  LoosePart(body, VG_SUPPORT, GS_GYRO, 1, 2);
  VrennPtr cockpit = LoosePart(body, VG_COCKPIT, 0, 1, 2);
  if (!pilot.empty()) InsertSubCom(cockpit, MakePerson(pilot));
  LoosePart(m, VG_MODULE, GS_HEAD, 3, 2);
  LoosePart(m, VG_MODULE, GS_ARM, 3, 2);
  LoosePart(m, VG_MODULE, GS_ARM, 3, 2);
  LoosePart(m, VG_MODULE, GS_LEG, 4, 2);
  LoosePart(m, VG_MODULE, GS_LEG, 4, 2);
  SetNAtt(m->NA, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
  return m;
}

inline VrennPtr MakeMeta(int16_t kind, int frame) {
  VrennPtr m = LoosePart(nullptr, VG_METATERRAIN, kind, 1, 2);
  SetNAtt(m->NA, NAG_DISPLAY, NAS_PRIMARYFRAME, frame);
  return m;
}

// A board of visible Open Ground, scale 2.
struct FixtureBoard {
  GameBoardPtr gb = NewMap();
  FixtureBoard() {
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y) gb->Map(x, y).Visible = true;
  }
  ~FixtureBoard() { DisposeMap(gb); }
  FixtureBoard(const FixtureBoard&) = delete;
  FixtureBoard& operator=(const FixtureBoard&) = delete;

  // Row r of the picture lies at Y = y0 + r, letter c at X = x0 + c; '?'
  // is Open Ground the player has not seen.
  void Draw(int x0, int y0, const std::vector<std::string>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        Tile& t = gb->Map(x0 + static_cast<int>(c), y0 + static_cast<int>(r));
        t.Terr = TerrOfLetter(rows[r][c]);
        t.Visible = rows[r][c] != '?';
      }
  }

  // Puts v on the board at (x, y) for a team, facing d, seen by the player.
  VrennPtr Put(VrennPtr v, int x, int y, int team = 0, int d = 0) {
    SetNAtt(v->NA, NAG_LOCATION, NAS_X, x);
    SetNAtt(v->NA, NAG_LOCATION, NAS_Y, y);
    SetNAtt(v->NA, NAG_LOCATION, NAS_D, d);
    SetNAtt(v->NA, NAG_LOCATION, NAS_TEAM, team);
    SetNAtt(v->NA, NAG_VISIBILITY, NAV_DEFPLAYERTEAM, NAV_SPOTTED);
    AppendVrenn(gb->Meks, v);
    return v;
  }
};

// The window with the map unit started over the shipped images, which are
// linked one by one into a local Image directory (so that a test may add
// its own files beside them). Start-up runs in the debug configuration and
// its log lines are kept.
class SdlMapTest : public SdlTest {
protected:
  void SetUp() override {
    SdlTest::SetUp();
    namespace fs = std::filesystem;
    fs::create_directory("Image");
    for (const auto& e : fs::directory_iterator(testsupport::DataPath("Image")))
      fs::create_symlink(e.path(), fs::path("Image") / e.path().filename());
    CapturedLog().clear();
    SetLogLineProc(&CaptureLogLine);
    Build_Debug = true;
    InitSdlmap();
    Build_Debug = false;
    saved_wall_mode_ = DrawWallMode;
  }
  void TearDown() override {
    DoneSdlmap();
    SetLogLineProc(nullptr);
    DrawWallMode = saved_wall_mode_;
    Debug_CanSeeAll = false;
    SdlTest::TearDown();
  }
  int16_t saved_wall_mode_ = 0;
};

}  // namespace sdltest
