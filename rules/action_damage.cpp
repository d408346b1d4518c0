// Damage application: rolling the hits of an attack, armour, spreading over
// sub-components, destruction and its consequences (ejection, ammunition
// explosions, triggers), concussion and overkill into the body.
#include <algorithm>
#include <string>

#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/qmmodule.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/damage.h"

namespace {

// The Dodge skill, which helps a pilot out of a wreck. Vitality
// (NAS_VITALITYSKILL) a character trains by taking hits and staying up.
constexpr int SKILL_DODGE = 10;

using kinds::Live;
using kinds::Sat16;
using kinds::Sat32;

void AddOverkill(int64_t amount) { Damage_Overkill = Sat32(static_cast<int64_t>(Damage_Overkill) + amount); }

// A storage module keeps what happens inside it to itself: neither the
// overflow of its parts nor their exploding ammunition reaches the body.
bool InStorageModule(const Vrenn* part) {
  // FindModule may come back empty for a part outside any module, which counts as not stored.
  const Vrenn* m = FindModule(part);
  return m != nullptr && m->S == GS_STORAGE;
}

// Looks at the direct sub-components only and gives nil when no live body is left, in which case
// DamageVrenn drops the overkill.
VrennPtr FirstBody(VrennPtr master) {
  for (VrennPtr p = master->SubCom; p != nullptr; p = p->Next) {
    if (Live(p) && p->S == GS_BODY) return p;
  }
  return nullptr;
}

int32_t TeamOf(const Vrenn* v) { return v == nullptr ? 0 : NAttValue(v->NA, NAG_LOCATION, NAS_TEAM); }

void QueueUnitsTrigger(GameBoardPtr GB, int32_t team) {
  SetTrigger(GB, std::string(TRIGGER_NUMBEROFUNITS) + BStr(team));
}

// 2 x 5^Scale, the most armour one hit can wear away; no more than any
// armour a part can have.
int64_t WearCap(int Scale) { return kinds::TimesFivePow(2, Scale, kinds::kI16Max); }

// A pilot who got out stands beside the wreck: after the root in its list,
// on the root's square, and on the root's side unless it has one of its own.
void PutBesideRoot(VrennPtr P, VrennPtr root) {
  // P must have a parent and must not be the root itself; EjectionCheck tests both. The unlinking
  // comes first because it needs the old parent's list. The changed Parent is also what tells the
  // loops over that list that P has left it.
  DelinkVrenn(P->Parent->SubCom, P);
  P->Next = root->Next;
  root->Next = P;
  P->Parent = root->Parent;
  SetNAtt(P->NA, NAG_LOCATION, NAS_X, NAttValue(root->NA, NAG_LOCATION, NAS_X));
  SetNAtt(P->NA, NAG_LOCATION, NAS_Y, NAttValue(root->NA, NAG_LOCATION, NAS_Y));
  if (TeamOf(P) == 0) SetNAtt(P->NA, NAG_LOCATION, NAS_TEAM, TeamOf(root));
}

}  // namespace

// ---------------------------------------------------------------------------
// The whole application.

int32_t DamageVrenn(GameBoardPtr GB, VrennPtr Part, VrennPtr Weapon, int DMG, int MOS, int N,
                    const std::string& ATAT) {
  // Done before the nil check, so a call that does nothing does not leave the previous
  // application's results behind.
  ClearDamageResults();
  if (!Live(Part)) return 0;
  if (!Live(Weapon)) Weapon = nullptr;
  int64_t dmg = Sat16(DMG);
  const int16_t mos = Sat16(MOS);
  int64_t n = std::max<int64_t>(1, Sat16(N));
  const int scale = Weapon != nullptr ? Weapon->Scale : Part->Scale;

  // An explosion is many small hits, except on props and terrain features,
  // which take it as it comes. Computed wide: a big blast saturates instead
  // of wrapping into a negative number of hits.
  if (Weapon != nullptr && HasAreaEffect(ATAT) && Part->G != VG_METATERRAIN && Part->G != VG_PROP) {
    // Three hits of class 10 become 30 hits of class 1. A class of 0 or less would leave no hits,
    // so at least one is kept.
    n = std::min(n * dmg, sat::kI16Max);
    n = std::max<int64_t>(n, 1);
    dmg = 1;
  }

  int64_t total = 0;
  if (Weapon != nullptr && HasAttackAttribute(ATAT, AA_HYPER)) {
    // A hyper attack hits the part itself, unless its maximum is negative, and then rolls
    // separately for each live sub-component: 2 hits on a part with 4 of them make up to 2 + 8
    // rolls.
    if (VrennMaxDamage(Part) >= 0) {
      for (int64_t t = 0; t < n; ++t) {
        const int16_t hit = RollDamage(static_cast<int>(dmg), scale);
        total += RealDamageVrenn(GB, Part, hit, mos, scale, ATAT);
      }
    }
    for (int64_t t = 0; t < n; ++t) {
      for (VrennPtr s = Part->SubCom; s != nullptr;) {
        // Taken before the hit, which can move s into another list and change its Next.
        VrennPtr next = s->Next;
        if (Live(s)) {
          const int16_t hit = RollDamage(static_cast<int>(dmg), scale);
          total += RealDamageVrenn(GB, s, hit, mos, scale, ATAT);
        }
        // A sub-component that left the list (a pilot who got out) ends
        // the walk over it rather than leading it into another list.
        if (next != nullptr && next->Parent != Part) break;
        s = next;
      }
    }
  } else {
    for (int64_t t = 0; t < n; ++t) {
      const int16_t hit = RollDamage(static_cast<int>(dmg), scale);
      total += RealDamageVrenn(GB, Part, hit, mos, scale, ATAT);
    }
  }

  // Concussion is worked out once per attack, not per hit. After an explosion has been split up,
  // dmg is 1 here, so the blast's original class no longer counts.
  const int16_t C = ConcussionDamageAmount(Part, Weapon, static_cast<int>(dmg), scale);
  if (C > 0) total += ApplyConcussion(GB, Part, C, false);

  // The overkill collected by all the hits and the concussion goes into the body as one more hit,
  // which meets the body's armour. It runs once: what overflows the body in turn is not carried
  // any further.
  if (Damage_Overkill > 0) {
    VrennPtr root = FindRoot(Part);
    if (Live(root) && root->G == VG_MECHA) {
      VrennPtr body = FirstBody(root);
      if (body != nullptr) total += RealDamageVrenn(GB, body, Damage_Overkill, mos, scale, "");
    }
  }

  Damage_DamageDone = Sat32(total);
  return Damage_DamageDone;
}

// ---------------------------------------------------------------------------
// One hit.

int32_t RealDamageVrenn(GameBoardPtr GB, VrennPtr Part, int32_t DMG, int MOS, int Scale, const std::string& ATAT) {
  if (!Live(Part)) return 0;
  // Counts the recursive calls too, so a hit passed down to a sub-component does not meet the
  // armour of its parents a second time.
  Damage_Iterations = Sat16(static_cast<int64_t>(Damage_Iterations) + 1);
  int16_t mos = Sat16(MOS);
  int32_t dmg = DMG;

  if (!HasAttackAttribute(ATAT, AA_ARMORIGNORE)) {
    // The first hit of an application comes from outside: everything the
    // part is built into stands in its way first.
    if (Damage_Iterations == 1 && IsSubCom(Part)) {
      // Damage and margin are passed by reference, so each layer works on what the one before it
      // left.
      for (VrennPtr a = Part->Parent; a != nullptr; a = a->Parent) StagedPenetration(a, dmg, mos, Scale, ATAT);
    }
    if (Part->G == VG_CHARACTER) {
      // A random module stands for the place where a character is hit; its armour is tried before
      // the character's own.
      VrennPtr module = SelectRandomModule(Part->SubCom);
      if (module != nullptr) StagedPenetration(module, dmg, mos, Scale, ATAT);
    }
    StagedPenetration(Part, dmg, mos, Scale, ATAT);
  }

  if (dmg > 0) {
    const int16_t cap = VrennMaxDamage(Part);
    // Each point of margin left after the armour adds a fifth: a margin of 2 turns 10 points into
    // 14. It is then spent, so a sub-component that gets the damage does not raise it again. A
    // part without hit points of its own hands the margin on unused.
    if (mos > 0 && cap > 0) {
      dmg = Sat32((static_cast<int64_t>(mos) + 5) * dmg / 5);
      mos = 0;
    }
    int16_t K = NumActiveVrenns(Part->SubCom);
    if (K == 0) {
      ApplyDamage(GB, Part, dmg);
    } else {
      // A part with a negative maximum cannot take damage itself and passes everything on. Others
      // do so on one roll in a hundred.
      bool passOn = cap < 0;
      if (!passOn) {
        const int32_t r = Random(100);
        passOn = r == 23;
      }
      if (passOn) {
        const int32_t pick = Random(K);
        dmg = RealDamageVrenn(GB, FindActiveVrenn(Part->SubCom, pick + 1), dmg, mos, Scale, ATAT);
      } else {
        const int32_t shared = Random(3);
        // One time in three the hit is split, the odd point going to the sub-component: 7 points
        // become 3 for the part and 4 for the sub-component. Otherwise the part takes it all.
        if (shared == 1) {
          ApplyDamage(GB, Part, dmg / 2);
          // Counted again because the first half may have destroyed the part and sent a pilot out.
          // A pick from the old count could point past the end.
          K = NumActiveVrenns(Part->SubCom);
          if (K > 0) {
            const int32_t pick = Random(K);
            const int32_t rest = static_cast<int32_t>((static_cast<int64_t>(dmg) + 1) / 2);
            dmg = Sat32(static_cast<int64_t>(dmg / 2) +
                        RealDamageVrenn(GB, FindActiveVrenn(Part->SubCom, pick + 1), rest, mos, Scale, ATAT));
          } else {
            ApplyDamage(GB, Part, static_cast<int32_t>((static_cast<int64_t>(dmg) + 1) / 2));
          }
        } else {
          ApplyDamage(GB, Part, dmg);
        }
      }
    }
  }
  // These are the points that got through the armour, not the hit points lost: 10 points on a part
  // with 4 left return 10, and the other 6 are in Damage_Overkill.
  return std::max<int32_t>(dmg, 0);
}

// ---------------------------------------------------------------------------
// Armour.

void StagedPenetration(VrennPtr Part, int32_t& DMG, int16_t& MOS, int Scale, const std::string& ATAT) {
  if (!Live(Part)) return;
  // Worn armour is the outermost layer.
  if (!IsMasterVrenn(Part)) {
    for (VrennPtr a = Part->InvCom; a != nullptr; a = a->Next) {
      if (Live(a) && a->G == VG_EXARMOR) StagedPenetration(a, DMG, MOS, Scale, ATAT);
    }
  }
  VrennPtr M = FindMaster(Part);
  // Walls and doors stand on the map by themselves, with no master above
  // them; their armour is their own.
  if (M == nullptr && Part->G == VG_METATERRAIN) M = Part;
  // A part without a master gets no protection at all, and the damage passes unchanged.
  if (M == nullptr) return;

  int64_t A = 0;
  if (VrennMaxArmor(Part) > 0) {
    // The stopping value is fixed before any wear is recorded, so this hit meets the armour as it
    // was. Rust halves what the armour stops but not what is left to wear away.
    const int64_t left = VrennCurrentArmor(Part);
    const bool rust = HasStatus(M, NAS_RUST);
    A = rust ? left / 2 : left;
    int64_t W = WearCap(Scale);
    if (Part->G == VG_METATERRAIN && DMG < A) W = 0;
    int64_t wear = 0;
    if (rust) {
      wear = DMG / 2;
    } else {
      // Without rust the wear is anything from 0 to half the damage, so 20 points wear off 0 to 10
      // before the cap. With rust it is the full half.
      wear = Random(static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(DMG) / 2 + 1, 0, V_MAX)));
    }
    wear = std::min(wear, W);
    // Terrain that shrugs a hit off is not worn at all, brutal or not.
    if (W > 0 && HasAttackAttribute(ATAT, AA_BRUTAL)) wear = std::max<int64_t>(2 * wear, 3);
    // The brutal bonus comes after the cap and may exceed it, so this clamp is what keeps the
    // recorded wear within the armour that is left.
    wear = std::clamp<int64_t>(wear, 0, left);
    if (wear > 0) AddNAtt(Part->NA, NAG_DAMAGE, NAS_ARMORDAMAGE, static_cast<int32_t>(wear));
  }

  // Each point of margin takes a quarter off the armour, and each armoured layer uses up 4 points.
  // With a margin of 6, a first layer of 12 stops nothing and leaves 2, so a second layer of 12
  // stops 6. A layer without armour uses up no margin.
  if (MOS > 0 && A > 0) {
    A = MOS < 4 ? (4 - MOS) * A / 4 : 0;
    MOS = Sat16(static_cast<int64_t>(MOS) - 4);
  }
  DMG = static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(DMG) - A));
}

VrennPtr SelectRandomModule(VrennPtr LList) {
  int32_t n = 0;
  for (VrennPtr p = LList; p != nullptr; p = p->Next) {
    if (Live(p) && p->G == VG_MODULE) ++n;
  }
  if (n == 0) return nullptr;
  int32_t pick = Random(n);
  for (VrennPtr p = LList; p != nullptr; p = p->Next) {
    if (Live(p) && p->G == VG_MODULE) {
      if (pick == 0) return p;
      --pick;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// One part.

void ApplyDamage(GameBoardPtr GB, VrennPtr Part, int32_t DMG) {
  if (!Live(Part) || VrennMaxDamage(Part) <= 0) return;
  // Remembered so that ejection and explosion follow only from the hit that destroys the part, not
  // from later hits on the wreck.
  const bool wasWorking = NotDestroyed(Part);
  const int32_t left = VrennCurrentDamage(Part);
  if (DMG > left) {
    if (!InStorageModule(Part)) AddOverkill(static_cast<int64_t>(DMG) - left);
    DMG = left;
  }
  TakeDamage(GB, Part, DMG);
  if (wasWorking && !NotDestroyed(Part)) {
    if (Part->G == VG_MODULE || Part->G == VG_COCKPIT) {
      EjectionCheck(GB, Part->SubCom);
    } else if (Part->G == VG_AMMO) {
      AmmoExplosion(Part);
    }
  }
}

bool TakeDamage(GameBoardPtr GB, VrennPtr Part, int32_t DMG) {
  if (!Live(Part) || DMG < 0) return false;
  const bool wasOK = VrennOperational(Part);
  AddNAtt(Part->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, DMG);
  if (wasOK && !VrennOperational(Part)) {
    // A broken part can bring down what it is built into, so each ancestor is tested as well. The
    // units trigger at the top is queued even if the master still works.
    for (VrennPtr v = Part; v != nullptr; v = v->Parent) {
      if (!Live(v)) continue;
      const bool down = !VrennOperational(v);
      const int32_t uid = NAttValue(v->NA, NAG_EPISODEDATA, NAS_UID);
      if (uid != 0 && down) SetTrigger(GB, std::string(TRIGGER_UNITELIMINATED2) + BStr(uid));
      const int32_t cid = NAttValue(v->NA, NAG_PERSONAL, NAS_CID);
      if (cid != 0 && down) SetTrigger(GB, std::string(TRIGGER_NPCELIMINATED) + BStr(cid));
      if (v->Parent == nullptr && IsMasterVrenn(v)) QueueUnitsTrigger(GB, TeamOf(v));
    }
    if (Part->Parent != nullptr && !IsMasterVrenn(Part)) StoreSAtt(Destroyed_Parts_List.Var(), VrennName(Part));
  } else if (wasOK && Part->G == VG_CHARACTER) {
    // A character who stays up learns from the blow: 5 points give 10 experience in vitality, and
    // 5 points of worse morale.
    DoleSkillExperience(Part, NAS_VITALITYSKILL, Sat32(2 * static_cast<int64_t>(DMG)));
    AddMoraleDmg(Part, DMG);
  }
  return wasOK && NotDestroyed(Part);
}

// ---------------------------------------------------------------------------
// Consequences of destruction.

void EjectionCheck(GameBoardPtr GB, VrennPtr Part) {
  if (Part == nullptr) return;
  // Root and team are taken before anyone moves, since a pilot who gets out no longer hangs below
  // this root.
  VrennPtr root = FindRoot(Part);
  const int32_t team = TeamOf(root);
  for (VrennPtr P = Part; P != nullptr;) {
    VrennPtr next = P->Next;
    if (Live(P) && NotDestroyed(P)) {
      if (P->G == VG_CHARACTER) {
        Damage_EjectRoll = true;
        // Below 2 x T the pilot is hurt, and above T it gets out. With 5, a roll of 3 fails, 7
        // gets out hurt and 10 gets out unhurt; in a head the limits are 4 and 2.
        int T = 5;
        const Vrenn* module = FindModule(P);
        if (module != nullptr && module->S == GS_HEAD) T = 2;
        const int32_t step =
            (static_cast<int32_t>(P->Stat[STAT_SPEED]) + 1) / 2 + NAttValue(P->NA, NAG_SKILL, SKILL_DODGE);
        const int16_t R = RollStep(step);
        if (R < 2 * T) {
          const int16_t hurt = RollStep(EJECTDAMAGE);
          TakeDamage(GB, P, hurt);
        }
        if (R > T && Live(root) && root != P && P->Parent != nullptr) {
          PutBesideRoot(P, root);
          Damage_EjectOK = true;
        } else {
          // A pilot who stays inside takes its full maximum as damage, which destroys it whatever
          // it had left.
          TakeDamage(GB, P, VrennMaxDamage(P));
        }
        if (!NotDestroyed(P)) Damage_PilotDied = true;
        QueueUnitsTrigger(GB, team);
      } else {
        EjectionCheck(GB, P->SubCom);
      }
    }
    P = next;
  }
}

void AmmoExplosion(VrennPtr Part) {
  if (!Live(Part) || !IsSubCom(Part)) return;
  const int32_t rounds = AmmoRoundsLeft(Part);
  if (rounds <= 0) return;
  Damage_AmmoExplosion = true;
  StoreSAtt(Exploding_Parts_List.Var(), VrennName(Part));
  if (!InStorageModule(Part)) {
    // V 5 with 20 rounds left rolls class 25. The result goes to the overkill and not to this
    // part, so it takes effect when DamageVrenn hands the overkill to the body.
    const int16_t dc = Sat16(static_cast<int64_t>(Part->V) + rounds);
    AddOverkill(RollDamage(dc, Part->Scale));
  }
}

// ---------------------------------------------------------------------------
// Concussion.

int16_t ConcussionDamageAmount(VrennPtr Part, VrennPtr Weapon, int DMG, int Scale) {
  if (!Live(Part)) return 0;
  int64_t C = DMG;
  if (Live(Weapon)) {
    if (Weapon->G == VG_WEAPON && Weapon->S == GS_MISSILE) C += MISSILECONCUSSION;
    if (Weapon->G == VG_WEAPON && Weapon->S == GS_MELEE) C += MELEECONCUSSION;
    if (Weapon->G == VG_MODULE) C += MODULECONCUSSION;
  }
  // A part one scale below the attack doubles the value, while one scale above divides it by 4.
  // Melee class 9 against a part one scale lower gives (9 + 3) x 2 = 24, and a MasterSize of 4
  // brings that to 6.
  if (Part->Scale < Scale) {
    C *= static_cast<int64_t>(Scale) - Part->Scale + 1;
  } else if (Part->Scale > Scale) {
    C /= static_cast<int64_t>(Part->Scale) - Scale + 3;
  }
  return Sat16(C / std::max<int64_t>(MasterSize(Part), 1));
}

namespace {

int64_t Concuss(GameBoardPtr GB, VrennPtr Part, int CDC, bool AutoDamage) {
  if (!Live(Part)) return 0;
  int64_t sum = 0;
  bool shaken = false;
  // A character inside something is shaken on 75 rolls in 100. Anything else needs AutoDamage,
  // which the loops below set for carried things but not for built-in parts, and then has 25 in
  // 100.
  if (Part->G == VG_CHARACTER && Part->Parent != nullptr) {
    const int32_t r = Random(100);
    shaken = r < DAMAGEPILOTCHANCE;
  } else if (AutoDamage) {
    const int32_t r = Random(100);
    shaken = r < DAMAGEINVENTORYCHANCE;
  }
  if (shaken) {
    const int32_t D = Random(CDC + 1);
    if (D > 0 && NotDestroyed(Part)) {
      ApplyDamage(GB, Part, D);
      sum += D;
    }
  }
  for (VrennPtr s = Part->SubCom; s != nullptr;) {
    VrennPtr next = s->Next;
    sum += Concuss(GB, s, CDC, false);
    // The concussion may have thrown a pilot out and so changed this list; the walk ends rather
    // than follow a member that now belongs elsewhere.
    if (next != nullptr && next->Parent != Part) break;
    s = next;
  }
  for (VrennPtr s = Part->InvCom; s != nullptr;) {
    VrennPtr next = s->Next;
    sum += Concuss(GB, s, CDC, true);
    if (next != nullptr && next->Parent != Part) break;
    s = next;
  }
  return sum;
}

}  // namespace

// Clamping CDC at 0 keeps the range given to Random at 1 or more.
int16_t ApplyConcussion(GameBoardPtr GB, VrennPtr Part, int CDC, bool AutoDamage) {
  return Sat16(Concuss(GB, Part, static_cast<int>(sat::Clamp(CDC, 0, sat::kI16Max)), AutoDamage));
}
