// The generator's driver: fixed maps, the parameter list, the recursive
// rendering of a scene's features and the command dispatcher.
#include "core/base/saturate.h"
#include "world/mapgen/randmaps.h"

#include <algorithm>
#include <cstdio>

#include "core/base/errmsg.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "platform/files.h"
#include "world/mapgen/randmaps_int.h"

SAttPtr Standard_Param_List = nullptr;

namespace randmaps_int {

FeatureArea AreaOf(VrennPtr MF) {
  if (MF == nullptr || MF->G == VG_SCENE) return {1, 1, XMAX, YMAX};
  return {MF->Stat[STAT_XPOS], MF->Stat[STAT_YPOS], MF->Stat[STAT_MFWIDTH],
          MF->Stat[STAT_MFHEIGHT]};
}

void ClampRect(int& X, int& Y, int& W, int& H) {
  X = std::clamp(X, -RECT_LIMIT, RECT_LIMIT);
  Y = std::clamp(Y, -RECT_LIMIT, RECT_LIMIT);
  W = std::clamp(W, -RECT_LIMIT, RECT_LIMIT);
  H = std::clamp(H, -RECT_LIMIT, RECT_LIMIT);
}

std::string ParamLookup(const std::string& key) { return SAttValue(Standard_Param_List, key); }

}  // namespace randmaps_int

using namespace randmaps_int;

namespace {

// A fixed map file name must stay inside "Series\": a plain file name, no
// directory part, no parent step, no control bytes.
bool IsPlainMapName(const std::string& name) { return plat::IsPlainFileName(name); }

// Reads the fixed map into the board. Any failure leaves the board all
// Open Ground (what NewMap made) and is reported.
void LoadFixedMap(GameBoardPtr GB, const std::string& name) {
  if (!IsPlainMapName(name)) {
    ErrorMessage_Fork("ERROR: RandomMap: map file name refused: \"" + name + "\"");
    return;
  }
  const std::string path = std::string(SERIES_DIRECTORY) + name;
  plat::OpenError open_error = plat::OpenError::None;
  std::FILE* f = plat::OpenFile(path, "rb", &open_error);
  if (f == nullptr) {
    ErrorMessage_Fork("ERROR: RandomMap: map file " + path + " " + plat::DescribeOpenError(open_error) + ".");
    return;
  }
  Location map;
  std::string why;
  // One line for a bad map, naming the file and the fault.
  const bool ok = ReadMap(f, map, &why, false);
  std::fclose(f);
  if (!ok) {
    ErrorMessage_Fork("ERROR: RandomMap: bad map file " + path + ": " + why + ".");
    return;
  }
  // The reader refuses terrain outside the table; checked once more here
  // because a board must never hold an illegal code.
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y)
      if (!IsLegalTerrain(map(x, y).Terr)) {
        ErrorMessage_Fork("ERROR: RandomMap: bad terrain in map file " + path);
        return;
      }
  GB->Map = map;
}

}  // namespace

std::string GetSpecial(VrennPtr MF) {
  if (MF == nullptr) return std::string();
  return UpCase(VrennSAttValue(MF, "SPECIAL"));
}

void ShowArea(GameBoardPtr GB, int X0, int Y0, int W, int H) {
  if (GB == nullptr) return;
  const int x1 = std::max(X0, 1), x2 = std::min(X0 + W - 1, static_cast<int>(XMAX));
  const int y1 = std::max(Y0, 1), y2 = std::min(Y0 + H - 1, static_cast<int>(YMAX));
  for (int x = x1; x <= x2; ++x)
    for (int y = y1; y <= y2; ++y) GB->Map(x, y).Visible = true;
}

int16_t DecideTerrainType(VrennPtr MF, std::string& CS, int Slot) {
  const int32_t read = ExtractValue(CS);
  if (MF != nullptr && VrennStats::InRange(Slot) && IsLegalTerrain(MF->Stat[Slot]))
    return MF->Stat[Slot];
  return sat::Sat16(read);
}

SAttPtr TheRenderer(GameBoardPtr GB, VrennPtr MF, int X, int Y, int W, int H, int Style) {
  if (GB == nullptr) return nullptr;
  ClampRect(X, Y, W, H);
  std::string CS;
  if (MF != nullptr) CS = VrennSAttValue(MF, "PARAM");
  if (CS.empty()) CS = ParamLookup("PARAM" + std::to_string(Style));
  if (CS.empty()) CS = ParamLookup("PARAMDEFAULT");

  SAttPtr Cells = nullptr;
  auto take_cells = [&Cells](SAttPtr fresh) {
    DisposeSAtt(Cells);
    Cells = fresh;
  };
  // Every word is cut off the string, so the loop ends with the string.
  while (!CS.empty()) {
    const std::string cmd = UpCase(ExtractWord(CS));
    if (cmd == "FILL") {
      ProcessFill(GB, MF, CS, X, Y, W, H);
    } else if (cmd == "WALL") {
      ProcessWall(GB, MF, CS, X, Y, W, H, false, false);
    } else if (cmd == "OWALL") {
      ProcessWall(GB, MF, CS, X, Y, W, H, true, false);
    } else if (cmd == "DWALL") {
      ProcessWall(GB, MF, CS, X, Y, W, H, true, true);
    } else if (cmd == "CARVE") {
      ProcessCarve(GB, MF, CS, X, Y, W, H);
    } else if (cmd == "SCATTER") {
      ProcessScatter(GB, MF, CS, X, Y, W, H);
    } else if (cmd == "ELLIPSE") {
      ProcessEllipse(GB, MF, CS, X, Y, W, H);
    } else if (cmd == "LATTICE") {
      ProcessLattice(GB, MF, CS, X, Y, W, H);
    } else if (cmd == "MITOSE") {
      take_cells(ProcessMitose(GB, MF, CS, X, Y, W, H));
    } else if (cmd == "MONKEYMAZE") {
      take_cells(ProcessMonkeyMaze(GB, MF, CS, X, Y, W, H, false));
    } else if (cmd == "MONKEYHOUSE") {
      take_cells(ProcessMonkeyMaze(GB, MF, CS, X, Y, W, H, true));
    }
    // Any other word is skipped.
  }

  if (MF != nullptr) {
    const std::string special = GetSpecial(MF);
    const FeatureArea a = AreaOf(MF);
    if (special.find(SPECIAL_STARTHERE) != std::string::npos && GB->Scene != nullptr) {
      SetNAtt(GB->Scene->NA, NAG_PARALOCATION, 0, a.X + 1);
      SetNAtt(GB->Scene->NA, NAG_PARALOCATION, 1, a.Y + 1);
    }
    if (special.find(SPECIAL_SHOWALL) != std::string::npos) ShowArea(GB, X, Y, W, H);
    if (special.find(SPECIAL_CONVERTDOORS) != std::string::npos) {
      VrennPtr proto = SeekCurrentLevelVrenn(MF->SubCom, VG_METATERRAIN, GS_METADOOR);
      ConvertDoors(GB, proto, a.X, a.Y, a.W, a.H);
    }
    PlaceMetaTerrain(GB, MF);
  }
  return Cells;
}

void RenderFeature(GameBoardPtr GB, VrennPtr MF) {
  if (GB == nullptr) return;
  if (MF != nullptr && !VrennIsLive(MF)) return;
  int style = MG_NORMAL;
  FeatureArea a{1, 1, XMAX, YMAX};
  if (MF != nullptr && MF->G == VG_SCENE) {
    style = MF->Stat[STAT_MAPGENERATOR];
  } else if (MF != nullptr) {
    style = MF->S;
    a = AreaOf(MF);
  }

  SAttPtr Cells = TheRenderer(GB, MF, a.X, a.Y, a.W, a.H, style);

  std::string selector;
  if (MF != nullptr) selector = VrennSAttValue(MF, "SELECTOR");
  if (selector.empty()) selector = ParamLookup("SELECTOR" + std::to_string(style));
  int SelectCheck = ExtractValue(selector);
  int SelectTerrain = 0;
  if (SelectCheck != 0) {
    const int slot = ExtractValue(selector);
    SelectTerrain = DecideTerrainType(MF, selector, slot);
    // A region test for a terrain no tile can hold could never be met;
    // it is dropped rather than left to burn through every try.
    if (!IsLegalTerrain(SelectTerrain)) SelectCheck = 0;
  }

  std::string gaps;
  if (MF != nullptr) gaps = VrennSAttValue(MF, "GAPFILL");
  if (gaps.empty()) gaps = ParamLookup("GAPFILL" + std::to_string(style));

  if (MF != nullptr) {
    // Rendering a sub-feature may add gap features to it, never to MF's
    // own list, so the successor taken before the call stays valid.
    VrennPtr SF = MF->SubCom;
    while (SF != nullptr) {
      VrennPtr next = SF->Next;
      if (SF->G == VG_MAPFEATURE) {
        SelectPlacementPoint(GB, MF, SF, Cells, SelectCheck, SelectTerrain);
        RenderFeature(GB, SF);
      }
      SF = next;
    }
  }

  if (!gaps.empty())
    DoGapFilling(GB, MF, a.X, a.Y, a.W, a.H, SelectCheck, SelectTerrain, gaps);

  DisposeSAtt(Cells);
}

GameBoardPtr RandomMap(VrennPtr Scene) {
  if (Scene != nullptr && !VrennIsLive(Scene)) Scene = nullptr;
  GameBoardPtr GB = NewMap();
  if (GB == nullptr) return nullptr;
  GB->Scene = Scene;
  if (Scene != nullptr) {
    const std::string name = VrennSAttValue(Scene, "MAP");
    if (!name.empty()) {
      LoadFixedMap(GB, name);
      return GB;
    }
  }
  RenderFeature(GB, Scene);
  return GB;
}

void InitRandMaps() {
  UnitStartLine("randmaps.pp");
  DisposeSAtt(Standard_Param_List);
  Standard_Param_List = LoadStringList(RANDMAPS_PARAM_FILE);
  if (Standard_Param_List == nullptr)
    ErrorMessage_Fork("WARNING: RandomMap: no parameter file " + std::string(RANDMAPS_PARAM_FILE));
}

void DoneRandMaps() {
  DisposeSAtt(Standard_Param_List);
  UnitDoneLine("randmaps.pp");
}
