// links: zorva_rules zorva_model zorva_base zorva_platform
// Area effects on a crowded board: a gas launcher filling a blast of the
// largest radius with clouds, and explosions of radius 2, 5, 10 and 20 and
// over the whole reach of a blast with 60 masters standing about.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "bench/benchturns.h"
#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/qmmodule.h"
#include "core/model/qmweapon.h"
#include "core/model/vrenns.h"
#include "rules/effects.h"
#include "rules/effects_attack.h"
#include "rules/locale.h"
#include "rules/movement.h"
#include "rules/qmparser.h"

namespace {

VrennPtr Loose(int16_t g, int16_t s, int16_t v, int16_t scale) {
  VrennPtr p = NewVrenn(nullptr);
  p->G = g;
  p->S = s;
  p->V = v;
  p->Scale = scale;
  return p;
}

VrennPtr Sub(VrennPtr parent, int16_t g, int16_t s, int16_t v) {
  VrennPtr p = Loose(g, s, v, parent->Scale);
  InsertSubCom(parent, p);
  return p;
}

// A board of open ground with a few walls and 60 characters with bodies,
// half on each side.
struct Scene {
  GameBoardPtr gb = NewMap();
  Location map;
  std::vector<VrennPtr> masters;
  Scene() {
    gb->Scale = 0;
    std::mt19937 rng(11);
    for (int i = 0; i < 40; ++i) gb->Map(1 + static_cast<int>(rng() % XMAX), 1 + static_cast<int>(rng() % YMAX)).Terr = 23;
    for (int i = 0; i < 60; ++i) {
      VrennPtr c = Loose(VG_CHARACTER, 0, 0, 0);
      for (int s = 1; s <= 8; ++s) c->Stat[s] = 10;
      Sub(c, VG_MODULE, GS_BODY, 2);
      Sub(c, VG_MODULE, GS_HEAD, 2);
      Sub(c, VG_MODULE, GS_ARM, 2);
      Sub(c, VG_MODULE, GS_ARM, 2);
      Sub(c, VG_MODULE, GS_LEG, 2);
      Sub(c, VG_MODULE, GS_LEG, 2);
      SetNAtt(c->NA, NAG_LOCATION, NAS_X, 1 + static_cast<int>(rng() % XMAX));
      SetNAtt(c->NA, NAG_LOCATION, NAS_Y, 1 + static_cast<int>(rng() % YMAX));
      SetNAtt(c->NA, NAG_LOCATION, NAS_TEAM, 1 + i % 2);
      SetNAtt(c->NA, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
      AppendVrenn(gb->Meks, c);
      masters.push_back(c);
    }
    map = gb->Map;
  }
  ~Scene() { DisposeMap(gb); }
  // Back to the state before the blast: the map, no damage, no newcomers.
  void Restore() {
    gb->Map = map;
    VrennPtr last = masters.back();
    DisposeVrenn(last->Next);
    for (VrennPtr m : masters) {
      StripNAtt(m, NAG_DAMAGE);
      StripNAtt(m, NAG_CONDITION);
      StripNAtt(m, NAG_STATUSEFFECT);
    }
    Purge_Att(gb->Meks);
    ClearAttackHistory();
  }
};

// No allocation trace, and report texts of our own so that no lookup
// misses (a miss writes a log line).
struct Quiet {
  bool saved = Debug_MemoryLeak;
  SAttPtr saved_msgs = I18N_Messages_SAtt;
  Quiet() {
    Debug_MemoryLeak = false;
    I18N_Messages_SAtt = nullptr;
    for (const char* line : {"INDICATE_Latest_Attack_damaged < for # damage.>", "INDICATE_Latest_Attack_destroyed <# is destroyed!>",
                             "INDICATE_Latest_Attack_died <# is killed.>", "DoSTCAttack_fires <#1 fires #2.>",
                             "ProcessAttackEffect_crashed <# crashes!>"})
      StoreSAtt(I18N_Messages_SAtt, line);
  }
  ~Quiet() {
    DisposeSAtt(I18N_Messages_SAtt);
    I18N_Messages_SAtt = saved_msgs;
    Debug_MemoryLeak = saved;
  }
};

void BM_GasBlastRadius16(benchmark::State& state) {
  Quiet quiet;
  Scene scene;
  VrennPtr gas = Loose(VG_METATERRAIN, 0, 1, 0);
  SetSAtt(gas->SA, "DESIG <GAS-1>");
  VrennPtr saved = STC_Item_List;
  STC_Item_List = gas;
  VrennPtr shooter = scene.masters.front();
  SetNAtt(shooter->NA, NAG_LOCATION, NAS_X, 25);
  SetNAtt(shooter->NA, NAG_LOCATION, NAS_Y, 5);
  VrennPtr launcher = Sub(shooter->SubCom->Next->Next, VG_WEAPON, GS_MISSILE, 4);
  int64_t clouds = 0;
  for (auto _ : state) {
    DoSTCAttack(scene.gb, launcher, nullptr, 25, 25, 0, 0, "GAS BLAST 16");
    state.PauseTiming();
    clouds = NumSiblingVrenns(scene.gb->Meks) - 60;
    scene.Restore();
    state.ResumeTiming();
  }
  state.counters["clouds"] = static_cast<double>(clouds);
  STC_Item_List = saved;
  DisposeVrenn(gas);
}
BENCHMARK(BM_GasBlastRadius16)->Unit(benchmark::kMicrosecond);

// Smoke and fire for the explosions to leave behind, and no trigger
// collection, while it lives.
struct BlastItems {
  VrennPtr stc = nullptr;
  VrennPtr saved = STC_Item_List;
  bool saved_collect = Locale_CollectTriggers;
  BlastItems() {
    for (const char* d : {"SMOKE-1", "FIRE-1"}) {
      VrennPtr v = Loose(VG_METATERRAIN, 0, 1, 0);
      SetSAtt(v->SA, std::string("DESIG <") + d + ">");
      AppendVrenn(stc, v);
    }
    STC_Item_List = stc;
    Locale_CollectTriggers = false;
  }
  ~BlastItems() {
    STC_Item_List = saved;
    DisposeVrenn(stc);
    Locale_CollectTriggers = saved_collect;
  }
};

int64_t HistoryEntries() {
  int64_t n = 0;
  for (SAttPtr s = ATTACK_History; s != nullptr; s = s->Next) ++n;
  return n;
}

// One explosion at the middle of the board; the larger blasts add
// hundreds of entries to the attack history. The time per entry is
// printed too: it stays the same when the cost grows with the entries.
void ExplodeAtTheMiddle(benchmark::State& state, int radius) {
  Quiet quiet;
  Scene scene;
  BlastItems items;
  int64_t records = 0, all = 0;
  for (auto _ : state) {
    Explosion(scene.gb, 25, 25, 10, radius);
    state.PauseTiming();
    records = HistoryEntries();
    all += records;
    scene.Restore();
    state.ResumeTiming();
  }
  state.counters["records"] = static_cast<double>(records);
  state.counters["per_record"] =
      benchmark::Counter(static_cast<double>(all), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A radius larger than any blast asks for all it can reach.
void BM_ExplosionOverTheBoard(benchmark::State& state) { ExplodeAtTheMiddle(state, 50); }
BENCHMARK(BM_ExplosionOverTheBoard)->Unit(benchmark::kMicrosecond);

void BM_ExplosionRadius(benchmark::State& state) { ExplodeAtTheMiddle(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_ExplosionRadius)->Arg(2)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

// Radius 2 and radius 20 in turns, round after round, each timed on its
// own: the time per history entry of both and their ratio (about 1 when
// the cost grows in proportion to the entries; a cost that grows with
// their square shows here as 5 to 6, the entries numbering 21 and 700).
void BM_ExplosionGrowth2To20(benchmark::State& state) {
  Quiet quiet;
  Scene scene;
  BlastItems items;
  std::vector<double> small, large;
  for (auto _ : state) {
    double total = 0;
    for (int radius : {2, 20}) {
      auto t0 = std::chrono::steady_clock::now();
      Explosion(scene.gb, 25, 25, 10, radius);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      total += s;
      const int64_t entries = HistoryEntries();
      (radius == 2 ? small : large).push_back(entries > 0 ? s * 1e6 / static_cast<double>(entries) : 0);
      scene.Restore();
    }
    state.SetIterationTime(total);
  }
  benchturns::ReportPair(state, "us_per_record_r2", small, "us_per_record_r20", large, "ratio_r20_to_r2");
}
BENCHMARK(BM_ExplosionGrowth2To20)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace
