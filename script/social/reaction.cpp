/*
 * Works out how one character feels about the PC, and the trait tests that chatting needs.
 * ReactionScore adds the stored relation, the likeness of the two characters and their
 * personalities, and, when a scene is given, the faction term. The faction term has its own
 * narrower bounds before it joins the sum. Apart from the stored relation, which ReactionScore may
 * write back to the PC, nothing here changes a vrenn.
 */
#include "script/social/reaction.h"

#include <algorithm>
#include <cstdlib>

#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "rules/ability.h"
#include "rules/interact.h"
#include "script/story/factions.h"

using namespace kinds;

namespace {

int32_t CIDOf(const Vrenn* v) { return NAttValue(v->NA, NAG_PERSONAL, NAS_CID); }

// Personality trait t is kept in slot -t, so trait 3 is read from slot -3.
int32_t TraitOf(const Vrenn* v, int t) { return NAttValue(v->NA, NAG_CHARDESCRIPTION, static_cast<int16_t>(-t)); }

// Both hold the trait beyond 10 either way; the signs are compared by the
// callers.
bool StrongTraits(VrennPtr PC, VrennPtr NPC, int Trait, i64& a, i64& b) {
  if (!Live(PC) || !Live(NPC) || Trait < 1 || Trait > NUM_PERSONALITY_TRAITS) return false;
  a = TraitOf(PC, Trait);
  b = TraitOf(NPC, Trait);
  return std::abs(a) > 10 && std::abs(b) > 10;
}

}  // namespace

int16_t ReactionScore(VrennPtr Scene, VrennPtr PC, VrennPtr NPC) {
  if (!Live(PC) || !Live(NPC)) return 0;
  int16_t cid = Sat16(CIDOf(NPC));
  int32_t stored = NAttValue(PC->NA, NAG_REACTIONSCORE, cid);
  int32_t held = std::clamp(stored, MINREACTIONSCORE, MAXREACTIONSCORE);
  if (held != stored) SetNAtt(PC->NA, NAG_REACTIONSCORE, cid, held);
  // The stored relation alone may reach 30000 either way, far outside the final range, so the sum
  // is clamped only once all the terms are in.
  i64 r = i64{GeneralCompatability(PC, NPC)} + PersonalityCompatability(PC, NPC) + held;
  if (Scene != nullptr) r += FactionCompatability(Scene, PC, NPC);
  r = std::clamp<i64>(r, -100, 100);
  // The penalty comes after the clamp, so an arch enemy can reach -125.
  if (NAttValue(NPC->NA, NAG_RELATIONSHIP, Sat16(CIDOf(PC))) == NAV_ARCHENEMY) {
    r -= ARCHENEMYREACTIONPENALTY;
    // An arch enemy never reacts above 0: 100 becomes 75 and then 0, while 10 becomes -15.
    if (r > 0) r = 0;
  }
  return static_cast<int16_t>(r);
}

int16_t GeneralCompatability(VrennPtr PC1, VrennPtr PC2) {
  if (!IsCharacter(PC1) || !IsCharacter(PC2)) return 0;
  i64 n = 0;
  for (int i = 1; i <= NumVrennStats; ++i) {
    i64 d = i64{PC1->Stat[i]} - PC2->Stat[i];
    // Stats 20 and 10 cost a point, 15 and 10 change nothing, and 10 and 15 gain one.
    if (std::abs(d) > 8) --n;
    // Signed on purpose: a higher stat of the second one by up to 8 still
    // counts as alike.
    else if (d < 3) ++n;
  }
  for (int s = 1; s <= NUMSKILL; ++s) {
    int32_t a = NAttValue(PC1->NA, NAG_SKILL, static_cast<int16_t>(s));
    int32_t b = NAttValue(PC2->NA, NAG_SKILL, static_cast<int16_t>(s));
    // The weaker of the two skills decides the step: 12 and 7 give 2, 12 and 3 give 1.
    if (a > 10 && b > 10) n += 3;
    else if (a > 5 && b > 5) n += 2;
    else if (a >= 1 && b >= 1) n += 1;
  }
  return Sat16(n);
}

int16_t FactionCompatability(VrennPtr Scene, VrennPtr PC, VrennPtr NPC) {
  if (!Live(PC) || !Live(NPC)) return 0;
  int32_t nf = NAttValue(NPC->NA, NAG_PERSONAL, NAS_FACTIONID);
  int32_t pf = NAttValue(PC->NA, NAG_PERSONAL, NAS_FACTIONID);
  VrennPtr f = SeekFaction(Scene, nf);
  // The score is the one the NPC's faction holds about the PC's, so swapping the arguments can
  // give another result.
  i64 c = FactionScore(Scene, nf, pf);
  if (f != nullptr) c += PersonalityCompatability(PC, f);
  return static_cast<int16_t>(std::clamp<i64>(c, MINFACTIONSCORE, MAXFACTIONSCORE));
}

bool InOpposition(VrennPtr PC, VrennPtr NPC, int Trait) {
  i64 a = 0, b = 0;
  // StrongTraits has already ruled out 0, so "not above 0" means negative here. Traits of 30 and
  // -20 oppose; 30 and -10 do not, since 10 is not strong enough.
  return StrongTraits(PC, NPC, Trait, a, b) && (a > 0) != (b > 0);
}

bool InHarmony(VrennPtr PC, VrennPtr NPC, int Trait) {
  i64 a = 0, b = 0;
  return StrongTraits(PC, NPC, Trait, a, b) && (a > 0) == (b > 0);
}

bool IsSexy(VrennPtr PC, VrennPtr NPC) {
  if (!Live(PC) || !Live(NPC)) return false;
  // Only the first character's talent is looked at, so the order of the arguments matters.
  return NAttValue(PC->NA, NAG_CHARDESCRIPTION, NAS_GENDER) != NAttValue(NPC->NA, NAG_CHARDESCRIPTION, NAS_GENDER) ||
         HasTalent(PC, 11);
}
