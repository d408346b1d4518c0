// The game board unit: boards, campaigns and frozen maps, which scene a
// thing stands in, and the unit's start-up.
#include "rules/locale.h"

#include <cstdint>
#include <new>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/model/vrennutil.h"
#include "rules/locale_internal.h"

using namespace locale_detail;

// ---------------------------------------------------------------------------
// Boards, campaigns and frozen maps.

namespace {

// The all-ones pointer written into freed records so that a stale pointer
// shows itself at once.
template <class T>
T* Poison() {
  return reinterpret_cast<T*>(~static_cast<uintptr_t>(0));
}

}  // namespace

GameBoardPtr NewMap() {
  GameBoardPtr gb = new (std::nothrow) GameBoard();
  if (gb == nullptr) return nullptr;
  if (Build_Debug) Trace_MemoryLeak("NewMap() New", gb);
  return gb;
}

// The caller's pointer is cleared first and the work goes on through a local copy. The scene is
// freed along with the board, so one that belongs to something else must be unhooked beforehand,
// as DisposeCampaign does.
void DisposeMap(GameBoardPtr& GB) {
  if (GB == nullptr) return;
  GameBoardPtr gb = GB;
  GB = nullptr;
  DisposeVrenn(gb->Meks);
  DisposeVrenn(gb->Scene);
  DisposeSAtt(gb->Trig);
  ForgetShadowMapOf(gb);
  CheckAndNil_Pointer("DisposeMap() Dispose", gb, false);
  if (Build_Debug) Trace_MemoryLeak("DisposeMap() Dispose", gb);
  gb->ComTime = -32767;
  gb->Scale = -32767;
  gb->ReturnCode = -32767;
  gb->Scene = Poison<Vrenn>();
  gb->Trig = Poison<SAtt>();
  gb->Meks = Poison<Vrenn>();
  delete gb;
}

CampaignPtr NewCampaign() {
  CampaignPtr c = new (std::nothrow) Campaign();
  if (c != nullptr && Build_Debug) Trace_MemoryLeak("NewCampaign() New", c);
  return c;
}

void DisposeCampaign(CampaignPtr& Camp) {
  if (Camp == nullptr) return;
  CampaignPtr c = Camp;
  Camp = nullptr;
  // A board in the middle of a scene of the adventure (a restored save)
  // points at that scene; the adventure frees it, the board must not.
  if (c->GB != nullptr && c->GB->Scene != nullptr) {
    VrennPtr top = c->GB->Scene;
    while (top->Parent != nullptr) top = top->Parent;
    // A nested scene is not itself a link of the Source list, so its topmost ancestor is looked
    // for. If that is not found, GB->Scene stays set and DisposeMap frees it.
    for (VrennPtr s = c->Source; s != nullptr; s = s->Next) {
      if (s == top) {
        c->GB->Scene = nullptr;
        break;
      }
    }
  }
  // The scene test above has to run first: it follows Parent links that are gone once Source is
  // freed, and without it DisposeMap would dispose of the adventure's scene a second time.
  DisposeVrenn(c->Source);
  DisposeMap(c->GB);
  DisposeFrozenLocation(c->Maps);
  CheckAndNil_Pointer("DisposeCampaign() Dispose", c, true);
  if (Build_Debug) Trace_MemoryLeak("DisposeCampaign() Dispose", c);
  c->ComTime = -32767;
  c->GB = Poison<GameBoard>();
  c->Maps = Poison<FrozenLocation>();
  c->Source = Poison<Vrenn>();
  delete c;
}

// Puts the new node in front, so that a search meets the newest map first. Plain new is used here,
// so running out of memory throws instead of giving nil.
FrozenLocationPtr CreateFrozenLocation(FrozenLocationPtr& List) {
  FrozenLocationPtr f = new FrozenLocation();
  if (Build_Debug) Trace_MemoryLeak("CreateFrozenLocation() New", f);
  f->Next = List;
  List = f;
  return f;
}

namespace {

void FreeFrozenNode(FrozenLocationPtr f, const char* label) {
  if (Build_Debug) {
    Trace_MemoryLeak(label, f);
    CheckAndNil_Pointer(label, f, true);
  }
  if (!f->Name.empty()) f->Name[0] = '@';
  f->Next = Poison<FrozenLocation>();
  delete f;
}

}  // namespace

void DisposeFrozenLocation(FrozenLocationPtr& List) {
  FrozenLocationPtr f = List;
  List = nullptr;
  while (f != nullptr) {
    FrozenLocationPtr next = f->Next;
    FreeFrozenNode(f, "DisposeFrozenLocation() Dispose");
    f = next;
  }
}

void RemoveFrozenLocation(FrozenLocationPtr& List, FrozenLocationPtr LL) {
  FrozenLocationPtr prev = nullptr;
  FrozenLocationPtr f = List;
  while (f != nullptr && f != LL) {
    prev = f;
    f = f->Next;
  }
  if (f == nullptr || LL == nullptr) {
    ErrorMessage_Fork("ERROR- RemoveFrozenLocation asked to remove a link that doesnt exist.");
    return;
  }
  if (prev == nullptr) {
    List = f->Next;
  } else {
    prev->Next = f->Next;
  }
  FreeFrozenNode(f, "RemoveFrozenLocation() Dispose");
}

FrozenLocationPtr FindFrozenLocation(const std::string& Name, FrozenLocationPtr List) {
  return FindFrozenLocation(Name, 0, List);
}

// Names are compared without regard to case, and scene 0 on either side fits every scene: asking
// for 5 accepts a map kept under 5 or 0 but not 7. The first fit in list order is returned, even
// if an exact one follows.
FrozenLocationPtr FindFrozenLocation(const std::string& Name, int16_t SceneID, FrozenLocationPtr List) {
  const std::string key = UpCase(Name);
  for (FrozenLocationPtr f = List; f != nullptr; f = f->Next) {
    if (UpCase(f->Name) != key) continue;
    if (SceneID == 0 || f->SceneID == 0 || f->SceneID == SceneID) return f;
  }
  return nullptr;
}

void FreezeLocation(const std::string& Name, GameBoardPtr GB, FrozenLocationPtr& List) {
  FreezeLocation(Name, 0, GB, List);
}

void FreezeLocation(const std::string& Name, int16_t SceneID, GameBoardPtr GB, FrozenLocationPtr& List) {
  if (GB == nullptr) return;
  // An earlier map that fits the name and scene is dropped before the new one goes in; with scene
  // 0 that is the first of the name, whichever scene it was kept for.
  FrozenLocationPtr old = FindFrozenLocation(Name, SceneID, List);
  if (old != nullptr) RemoveFrozenLocation(List, old);
  FrozenLocationPtr f = CreateFrozenLocation(List);
  f->Name = Name.substr(0, 255);
  f->SceneID = SceneID;
  f->Map = GB->Map;
}

GameBoardPtr UnfreezeLocation(const std::string& Name, FrozenLocationPtr& List) {
  return UnfreezeLocation(Name, 0, List);
}

GameBoardPtr UnfreezeLocation(const std::string& Name, int16_t SceneID, FrozenLocationPtr& List) {
  FrozenLocationPtr f = FindFrozenLocation(Name, SceneID, List);
  if (f == nullptr) return nullptr;
  // The board is made before the frozen map leaves the list, so when memory fails the map is still
  // there to be asked for again. On success that entry is used up.
  GameBoardPtr gb = NewMap();
  if (gb == nullptr) return nullptr;
  gb->Map = f->Map;
  RemoveFrozenLocation(List, f);
  return gb;
}

// Climbs to the nearest scene, which may be Part itself. Without one, the topmost holder is looked
// for among the board's things and, if there, the board's scene counts. 0 means no scene was
// found.
int16_t FindVrennScene(VrennPtr Part, GameBoardPtr GB) {
  if (Marked(Part)) return 0;
  VrennPtr v = Part;
  while (v->G != VG_SCENE && v->Parent != nullptr) v = v->Parent;
  if (v->G == VG_SCENE) return v->S;
  if (GB == nullptr || GB->Scene == nullptr) return 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (m == v) return GB->Scene->S;
  }
  return 0;
}

VrennPtr FindActualScene(GameBoardPtr GB, int32_t SID) {
  if (GB == nullptr || GB->Scene == nullptr) return nullptr;
  VrennPtr root = FindRoot(GB->Scene);
  if (root == nullptr) return nullptr;
  VrennPtr found = nullptr;
  // Only the direct subcomponents of the root are looked at, and of two scenes with the same
  // number the later one wins, as the loop runs on to the end.
  for (VrennPtr s = root->SubCom; s != nullptr; s = s->Next) {
    if (s->G == VG_SCENE && s->S == SID) found = s;
  }
  return found;
}

// ---------------------------------------------------------------------------
// Start-up.

void InitLocale() {
  if (Build_Debug) UnitStartLine("locale.pp");
  Locale_CollectTriggers = true;
  // Zero stands for nothing set: FindDeploymentSpot takes a team square of 0 as not yet chosen and
  // a gate or terrain of 0 as no request.
  PC_Team_X = 0;
  PC_Team_Y = 0;
  Script_Gate_To_Seek = 0;
  Script_Terrain_To_Seek = 0;
  InvalidateShadowMap();
}

void DoneLocale() {
  if (Build_Debug) UnitDoneLine("locale.pp");
}
