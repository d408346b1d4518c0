/*
 * Each wrapper resolves its rule call first and only then plays back what that call left in
 * ATTACK_History. Display_Effect_History drives the playback by asking for the announcements and
 * animations of one step number at a time. The attack wrappers also reveal the shooter beforehand
 * and redraw the board at the end.
 */
#include "world/clock/attackfe.h"

#include <cstdint>

#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "frontend/frontend.h"
#include "rules/effects.h"
#include "rules/effects_attack.h"

namespace {

// A history with more steps than this is taken to be damaged; playback
// stops there rather than run on.
constexpr int MAX_HISTORY_STEPS = 32767;

// The random blast: damage class and radius.
constexpr int RANDOM_EXPLOSION_DC = 8;
constexpr int RANDOM_EXPLOSION_RADIUS = 5;

}  // namespace

std::vector<VrennPtr> RevealAttacker(GameBoardPtr GB, VrennPtr Attacker) {
  std::vector<VrennPtr> revealed;
  if (GB == nullptr || !VrennIsLive(Attacker)) return revealed;
  for (VrennPtr M = GB->Meks; M != nullptr;) {
    // The link is read before RevealMek runs, so the walk does not depend on M's link afterwards.
    VrennPtr next = M->Next;
    if (VrennIsLive(M) && AreEnemies(GB, M, Attacker) && !MekCanSeeTarget(GB, M, Attacker)) {
      RevealMek(GB, Attacker, M);
      revealed.push_back(M);
    }
    M = next;
  }
  return revealed;
}

void AttackerFrontend(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Weapon, VrennPtr Target, int AtOp) {
  if (GB == nullptr || !VrennIsLive(Attacker) || !VrennIsLive(Weapon) || !VrennIsLive(Target)) return;
  DisplayVrennInfo(Target, GB);
  if (FrontendRedrawsMap()) DisplayMap(GB);
  // This comes before DoAttack because RevealAttacker does nothing once the attacker is marked for
  // disposal, which the attack itself might bring about.
  RevealAttacker(GB, Attacker);
  DoAttack(GB, Weapon, Target, 0, 0, 0, AtOp, 0);
  Display_Effect_History(GB);
  DisplayVrennInfo(Target, GB);
  DisplayMap(GB);
}

void AttackerFrontend(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Weapon, int X, int Y, int Z, int AtOp) {
  if (GB == nullptr || !VrennIsLive(Attacker) || !VrennIsLive(Weapon)) return;
  if (FrontendRedrawsMap()) DisplayMap(GB);
  RevealAttacker(GB, Attacker);
  // The null target leaves X, Y and Z to give the aim; the other overload passes a target and
  // zeros.
  DoAttack(GB, Weapon, nullptr, X, Y, Z, AtOp, 0);
  Display_Effect_History(GB);
  DisplayMap(GB);
}

void EffectFrontend(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, const std::string& FX_String,
                    const std::string& FX_Desc) {
  if (!VrennIsLive(Target)) return;
  HandleEffectString(GB, Attacker, Target, FX_String, FX_Desc);
  Display_Effect_History(GB);
}

void RandomExplosion(GameBoardPtr GB) {
  if (GB == nullptr) return;
  if (FrontendRedrawsMap()) DisplayMap(GB);
  const int X = static_cast<int>(Random(XMAX)) + 1;
  const int Y = static_cast<int>(Random(YMAX)) + 1;
  Explosion(GB, X, Y, RANDOM_EXPLOSION_DC, RANDOM_EXPLOSION_RADIUS);
  Display_Effect_History(GB);
}

int Display_Effect_History(GameBoardPtr GB) {
  int shown = 0;
  for (int N = 0; N < MAX_HISTORY_STEPS; ++N) {
    // Both are asked for every step, the words first.
    const bool said = DisplayAnnouncements(N);
    const bool played = DisplayEffectAnimations(GB, N);
    // Either kind of output keeps playback going, but a gap ends it: with entries for steps 0, 1
    // and 3, step 2 shows nothing, so the result is 2 and step 3 is not played.
    if (!said && !played) break;
    ++shown;
  }
  return shown;
}

bool DisplayAnnouncements(int N) {
  // The closing underscore keeps step 1 from also matching the entries of step 10, which begin
  // ANNOUNCE_10_.
  const std::string prefix = "ANNOUNCE_" + std::to_string(N) + "_";
  bool any = false;
  for (SAttPtr a = ATTACK_History.Var(); a != nullptr; a = a->Next) {
    if (!SAttIsLive(a) || !HeadMatchesString(prefix, a->Info)) continue;
    DialogMsg(RetrieveAString(a->Info));
    any = true;
  }
  return any;
}
