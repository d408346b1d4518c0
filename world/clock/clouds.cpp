#include "world/clock/clouds.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "rules/qmparser.h"
#include "core/model/qmprop.h"
#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "rules/damage.h"
#include "rules/effects_resolve.h"
#include "world/clock/attackfe.h"

namespace {

// What one step knows about the board: the cloud and the fire of each tile
// and whether anything else stands there. Only this step's own bookkeeping;
// it holds no vrenn beyond the call.
struct Census {
  VrennPtr Cloud[XMAX][YMAX] = {};
  VrennPtr Fire[XMAX][YMAX] = {};
  bool Else[XMAX][YMAX] = {};
  std::vector<VrennPtr> Removed;  // marked by this step, freed at its end
  bool SmokeMissing = false;      // a design that could not be loaded, told once
  bool FireMissing = false;
  VrennPtr Tail = nullptr;        // the last vrenn of the board list seen so far

  VrennPtr& CloudAt(int X, int Y) { return Cloud[X - 1][Y - 1]; }
  VrennPtr& FireAt(int X, int Y) { return Fire[X - 1][Y - 1]; }
  bool& ElseAt(int X, int Y) { return Else[X - 1][Y - 1]; }
};

bool IsCloud(VrennPtr V) { return V->G == VG_METATERRAIN && V->S == GS_METACLOUD; }
bool IsFire(VrennPtr V) { return V->G == VG_METATERRAIN && V->S == GS_METAFIRE; }

// Takes a cloud or fire off the board: marked now, freed when the step is
// over (an effect played during the step may still be walking the list).
void TakeOff(Census& C, VrennPtr V) {
  Mark_VG_DisposeVrenn(V);
  C.Removed.push_back(V);
}

void Place(VrennPtr V, int X, int Y) {
  SetNAtt(V->NA, NAG_LOCATION, NAS_X, X);
  SetNAtt(V->NA, NAG_LOCATION, NAS_Y, Y);
}

// A new cloud or fire from its stock design, on the board at (X, Y); nil
// when the design is missing, which is told once per step.
// Appends to the board list from the last end seen: a burning board grows
// by hundreds of vrenns a step, and others may append in between.
void Append(GameBoardPtr GB, Census& C, VrennPtr V) {
  if (GB->Meks == nullptr) {
    GB->Meks = V;
  } else {
    if (C.Tail == nullptr) C.Tail = GB->Meks;
    while (C.Tail->Next != nullptr) C.Tail = C.Tail->Next;
    C.Tail->Next = V;
  }
  C.Tail = V;
}

VrennPtr Spawn(GameBoardPtr GB, Census& C, const char* Desig, bool& Missing, int X, int Y) {
  VrennPtr V = LoadNewSTC_WithoutErrorCheck(Desig);
  if (V == nullptr) {
    if (!Missing) ErrorMessage_Fork(std::string("ERROR: BrownianMotion: no design ") + Desig + "; none is made");
    Missing = true;
    return nullptr;
  }
  Rescale(V, GB->Scale);
  Append(GB, C, V);
  Place(V, X, Y);
  return V;
}

// The effect of a cloud or fire on everything else on its tile. The
// vrenns are taken first: an effect may change what stands there.
void MetaEffect(GameBoardPtr GB, VrennPtr MT, int X, int Y) {
  const std::string FX = SAttValue(MT->SA, "EFFECT");
  const std::string Desc = SAttValue(MT->SA, "FX_DESC");
  std::vector<VrennPtr> here;
  const int n = NumVrennsXY(GB, X, Y);
  for (int i = 1; i <= n; ++i) {
    VrennPtr V = FindVrennXY(GB, X, Y, i);
    if (V != nullptr && V != MT) here.push_back(V);
  }
  for (VrennPtr V : here) {
    if (!VrennIsLive(V) || !NotDestroyed(V)) continue;
    EffectFrontend(GB, MT, V, FX, Desc);
  }
}

void TakeCensus(GameBoardPtr GB, Census& C) {
  for (VrennPtr V = GB->Meks; V != nullptr;) {
    VrennPtr next = V->Next;
    if (!VrennIsLive(V)) {
      V = next;
      continue;
    }
    const Point p = VrennCurrentLocation(V);
    if (!OnTheMap(p.X, p.Y)) {
      V = next;
      continue;
    }
    if (IsCloud(V)) {
      VrennPtr& at = C.CloudAt(p.X, p.Y);
      if (at == nullptr) {
        at = V;
      } else {
        // One cloud per tile: the one that lasts longer stays.
        const int16_t mine = V->Stat[STAT_CLOUDDURATION];
        const int16_t theirs = at->Stat[STAT_CLOUDDURATION];
        if (mine < 0 || (theirs > 0 && theirs < mine)) {
          TakeOff(C, at);
          at = V;
        } else {
          TakeOff(C, V);
        }
      }
    } else if (IsFire(V)) {
      VrennPtr& at = C.FireAt(p.X, p.Y);
      if (at != nullptr) TakeOff(C, V);
      else at = V;
    } else {
      C.ElseAt(p.X, p.Y) = true;
    }
    V = next;
  }
}

void StepCloud(GameBoardPtr GB, Census& C, int X, int Y) {
  VrennPtr cloud = C.CloudAt(X, Y);
  if (!SAttValue(cloud->SA, "EFFECT").empty() && C.ElseAt(X, Y)) {
    MetaEffect(GB, cloud, X, Y);
    if (!VrennIsLive(cloud)) {
      C.CloudAt(X, Y) = nullptr;
      return;
    }
  }
  int16_t& duration = cloud->Stat[STAT_CLOUDDURATION];
  if (duration > 0) --duration;
  if (duration == 0) {
    TakeOff(C, cloud);
    C.CloudAt(X, Y) = nullptr;
    RedrawTile(GB, X, Y);
    return;
  }
  const int32_t xa = Random(2);
  const int32_t xb = Random(2);
  const int32_t ya = Random(2);
  const int32_t yb = Random(2);
  const int TX = X + xa - xb;
  const int TY = Y + ya - yb;
  if (!OnTheMap(TX, TY) || C.CloudAt(TX, TY) != nullptr || TileBlocksLOS(GB, TX, TY, 5)) return;
  C.CloudAt(TX, TY) = cloud;
  C.CloudAt(X, Y) = nullptr;
  Place(cloud, TX, TY);
  RedrawTile(GB, X, Y);
  RedrawTile(GB, TX, TY);
}

void StepFire(GameBoardPtr GB, Census& C, int X, int Y) {
  VrennPtr fire = C.FireAt(X, Y);
  if (!SAttValue(fire->SA, "EFFECT").empty() && C.ElseAt(X, Y)) {
    MetaEffect(GB, fire, X, Y);
    if (!VrennIsLive(fire)) {
      C.FireAt(X, Y) = nullptr;
      return;
    }
  }
  // Smoke rises from it, unless a cloud already hangs there.
  const int32_t smoke = Random(3);
  if (smoke != 1 && C.CloudAt(X, Y) == nullptr) {
    VrennPtr cloud = Spawn(GB, C, STC_SMOKE, C.SmokeMissing, X, Y);
    if (cloud != nullptr) cloud->Stat[STAT_CLOUDDURATION] = RollStep(2);
  }
  // It spreads to the flammable tiles around; the new fires burn from the
  // next step on.
  for (const DirStep& d : AngDir) {
    const int NX = X + d.dX;
    const int NY = Y + d.dY;
    if (!OnTheMap(NX, NY) || !TerrMan(GB->Map(NX, NY).Terr).Flammable || C.FireAt(NX, NY) != nullptr) continue;
    const int32_t r = Random(15);
    if (r != 1) continue;
    if (Spawn(GB, C, STC_FIRE, C.FireMissing, NX, NY) != nullptr) RedrawTile(GB, NX, NY);
  }
  // It burns the ground and dies out.
  const int32_t out = Random(20);
  const TerrDesc& ground = TerrMan(GB->Map(X, Y).Terr);
  bool gone = out == 1 || !ground.Flammable;
  if (!gone) {
    const int32_t burn = Random(static_cast<int32_t>(ground.DMG) + 2);
    if (burn == 1) {
      DestroyTerrain(GB, X, Y);
      const int32_t last = Random(10);
      gone = last == 1;
    }
  }
  if (gone) {
    TakeOff(C, fire);
    C.FireAt(X, Y) = nullptr;
  }
  RedrawTile(GB, X, Y);
}

}  // namespace

void BrownianMotion(GameBoardPtr GB) {
  if (GB == nullptr) return;
  Census C;
  TakeCensus(GB, C);
  for (int X = 1; X <= XMAX; ++X) {
    for (int Y = 1; Y <= YMAX; ++Y) {
      if (VrennPtr cloud = C.CloudAt(X, Y); cloud != nullptr) {
        if (VrennIsLive(cloud)) StepCloud(GB, C, X, Y);
        else C.CloudAt(X, Y) = nullptr;
      }
      if (VrennPtr fire = C.FireAt(X, Y); fire != nullptr) {
        if (VrennIsLive(fire)) StepFire(GB, C, X, Y);
        else C.FireAt(X, Y) = nullptr;
      }
    }
  }
  // The step is over and nothing walks the list: what it took off goes,
  // in one pass.
  std::unordered_set<VrennPtr> gone(C.Removed.begin(), C.Removed.end());
  VrennPtr* link = &GB->Meks;
  while (*link != nullptr && !gone.empty()) {
    VrennPtr V = *link;
    if (gone.erase(V) == 0) {
      link = &V->Next;
      continue;
    }
    *link = V->Next;
    V->Next = nullptr;
    DisposeVrenn(V);
  }
}
