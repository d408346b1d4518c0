// links: zorva_model
//
// Price, mass and current stat of a fully fitted mecha of about 200 parts,
// built in code: the figures the shops, the movement rules and every skill
// roll ask for over and over.
#include <benchmark/benchmark.h>

#include "core/model/chartables.h"
#include "core/model/qmholder.h"
#include "core/model/qmmodule.h"
#include "core/model/qmmovers.h"
#include "core/model/qmsensor.h"
#include "core/model/qmsupport.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"

namespace {

// Builds one mecha as a tree of nodes in memory and times three reads of it: price, mass and a
// pilot stat. Each benchmark builds its own tree before the timed loop and disposes of it after,
// so only the read is measured. The tree is made top down, since a part is linked into a parent
// that must already exist, either among its sub-components or in its inventory.
Vrenn* Part(Vrenn* parent, bool sub, int g, int s, int v, int scale) {
  Vrenn* it = NewVrenn(parent);
  it->G = static_cast<int16_t>(g);
  it->S = static_cast<int16_t>(s);
  it->V = static_cast<int16_t>(v);
  it->Scale = static_cast<int16_t>(scale);
  if (sub) InsertSubCom(parent, it);
  else InsertInvCom(parent, it);
  return it;
}

// The root stands for the whole tree, and there is no destructor, so whoever calls BuildMecha must
// dispose of the root. The pilot pointer leads into that same tree and dies with it.
struct Mecha {
  Vrenn* root = nullptr;
  Vrenn* pilot = nullptr;
  int parts = 0;
};

// Siblings are walked by the loop and children by recursion, so depth follows nesting, not list
// length. An empty list gives 0.
int Count(const Vrenn* list) {
  int n = 0;
  for (const Vrenn* p = list; p != nullptr; p = p->Next) n += 1 + Count(p->SubCom) + Count(p->InvCom);
  return n;
}

// A held gun goes into the holder's inventory, one that is not held among its sub-components.
// Either way it adds two nodes, the gun and its clip.
Vrenn* Gun(Vrenn* holder, bool held, int dc) {
  Vrenn* gun = Part(holder, !held, VG_WEAPON, GS_BALLISTIC, dc, 2);
  gun->Stat[STAT_RANGE] = 6;
  gun->Stat[STAT_RECHARGE] = 2;
  gun->Stat[STAT_BURSTVALUE] = 2;
  gun->Stat[STAT_MAGAZINE] = 20;
  SetSAtt(gun->SA, "TYPE <SWARM ARMORPIERCING>");
  Vrenn* clip = Part(gun, true, VG_AMMO, GS_BALLISTIC, dc, 2);
  clip->Stat[STAT_AMMOPRESENT] = 20;
  SetNAtt(clip->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 3);
  return gun;
}

Mecha BuildMecha() {
  Mecha m;
  m.root = NewVrenn(nullptr);
  m.root->G = VG_MECHA;
  m.root->S = 0;
  m.root->V = 8;
  m.root->Scale = 2;
  SetSAtt(m.root->SA, "NAME <Benchmark>");
  const int types[] = {GS_BODY, GS_HEAD, GS_ARM, GS_ARM, GS_LEG, GS_LEG, GS_WING, GS_WING, GS_TAIL, GS_STORAGE};
  for (int type : types) {
    Vrenn* mod = Part(m.root, true, VG_MODULE, type, type == GS_BODY ? 8 : 7, 2);
    mod->Stat[STAT_ARMOR] = 5;
    Part(mod, false, VG_EXARMOR, type, 4, 2);
    Part(mod, true, VG_SENSOR, GS_MAINSENSOR, 3, 0);
    Part(mod, true, VG_ELECTRONICS, GS_PCS, 2, 2);
    // The three built-in guns differ only in the dc passed on: 6, 7 and 8.
    for (int i = 0; i < 3; ++i) Gun(mod, false, 6 + i);
    for (int i = 0; i < 2; ++i) {
      Vrenn* mount = Part(mod, true, VG_HOLDER, GS_MOUNT, 1, 2);
      Vrenn* launcher = Part(mount, false, VG_WEAPON, GS_MISSILE, 4, 2);
      launcher->Stat[STAT_RANGE] = 8;
      launcher->Stat[STAT_RECHARGE] = 3;
      launcher->Stat[STAT_MAGAZINE] = 12;
      SetSAtt(launcher->SA, "TYPE <BLAST 2 SWARM>");
      Vrenn* rack = Part(launcher, true, VG_AMMO, GS_MISSILE, 4, 2);
      rack->Stat[STAT_AMMOPRESENT] = 12;
      Part(launcher, false, VG_WEAPONADDON, GS_HEAVY_AO, 1, 2)->Stat[2] = 1;
    }
    if (type == GS_ARM) {
      Vrenn* hand = Part(mod, true, VG_HOLDER, GS_HAND, 1, 2);
      Gun(hand, true, 10);
      Part(mod, false, VG_SHIELD, 0, 5, 2)->Stat[1] = 1;
    }
    if (type == GS_LEG) Part(mod, true, VG_MOVESYS, GS_WHEELS, 4, 2);
    // The body occurs once in the list of types, so the pilot is set exactly once; without a body
    // it would stay null and BM_CStat would have no one to ask.
    if (type == GS_BODY) {
      Part(mod, true, VG_SUPPORT, GS_GYRO, 3, 2);
      Vrenn* engine = Part(mod, true, VG_SUPPORT, GS_ENGINE, 8, 2);
      engine->Stat[STAT_ENGINESUBTYPE] = EST_HIGHOUTPUT;
      Vrenn* cockpit = Part(mod, true, VG_COCKPIT, 0, 0, 2);
      cockpit->Stat[1] = 1;
      cockpit->Stat[2] = 0;
      Part(mod, true, VG_SENSOR, GS_TARCOM, 4, 0);
      m.pilot = Part(cockpit, true, VG_CHARACTER, 0, 0, 0);
      for (int s = 1; s <= 8; ++s) m.pilot->Stat[s] = 12;
      SetNAtt(m.pilot->NA, NAG_CONDITION, NAS_HUNGER, 90);
      SetNAtt(m.pilot->NA, NAG_STATUSEFFECT, 21, 1);
      Part(m.pilot, true, VG_MODIFIER, GS_STATMODIFIER, 0, 0)->Stat[3] = 1;
      for (int i = 0; i < 8; ++i) Part(m.pilot, false, VG_SWAG, 2, 5, 0);
    }
  }
  Part(m.root, true, VG_MODIFIER, GS_STATMODIFIER, 0, 0)->Stat[1] = 1;
  // The 1 is the root itself. Ten modules of 18 nodes make 180, the arms add 8, the legs 2, the
  // body 14 and the root's modifier 1: 206 in all.
  m.parts = 1 + Count(m.root->SubCom) + Count(m.root->InvCom);
  return m;
}

void BM_VrennValue(benchmark::State& state) {
  Mecha m = BuildMecha();
  for (auto _ : state) benchmark::DoNotOptimize(VrennValue(m.root));
  state.counters["parts"] = m.parts;
  DisposeVrenn(m.root);
}
BENCHMARK(BM_VrennValue);

void BM_VrennMass(benchmark::State& state) {
  Mecha m = BuildMecha();
  for (auto _ : state) benchmark::DoNotOptimize(VrennMass(m.root));
  state.counters["parts"] = m.parts;
  DisposeVrenn(m.root);
}
BENCHMARK(BM_VrennMass);

void BM_CStat(benchmark::State& state) {
  Mecha m = BuildMecha();
  int stat = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CStat(m.pilot, stat));
    // Cycles through the eight stats the pilot was given: 1 leads to 2, and 8 wraps to 1, so index
    // 0 is not asked for.
    stat = stat % 8 + 1;
  }
  state.counters["parts"] = m.parts;
  DisposeVrenn(m.root);
}
BENCHMARK(BM_CStat);

}  // namespace
