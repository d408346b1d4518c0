// Resolving one effect against one target.
#include "core/base/saturate.h"
#include "rules/effects_resolve.h"

#include <algorithm>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/qmmodule.h"
#include "core/model/qmprop.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/damage.h"
#include "rules/effects_defence.h"
#include "rules/effects_internal.h"
#include "rules/movement.h"
#include "rules/qmparser.h"
#include "rules/skilluse.h"


namespace {

using effects_internal::FX;
using effects_internal::LiveOrNil;

// One martial-arts move: Cost is what it takes from the points FunkyMartialArts has to spend, AA
// the attack attribute it adds to the request.
struct FunkyThing {
  uint8_t Cost;
  const char* AA;
};

// Move m sits at index m - 1. FT_HEROIC, FT_ZEN and FT_SNAKE have an empty attribute because
// FunkyMartialArts applies their effect to the request itself.
const FunkyThing kFunkyThings[NUM_FUNKY_THINGS] = {
    {2, ""},      {2, ""},      {3, "SCATTER"}, {5, "HYPER"}, {3, "ARMORPIERCING"},
    {3, "BRUTAL"}, {4, "STONE"}, {2, "HAYWIRE"}, {1, "STUN"},  {3, ""},
};

using kinds::Sat16;

bool IsGun(VrennPtr w) {
  return w != nullptr && w->G == VG_WEAPON && (w->S == GS_BALLISTIC || w->S == GS_BEAMGUN || w->S == GS_MISSILE);
}

int32_t Material(VrennPtr v) { return NAttValue(v->NA, NAG_VRENNOPS, NAS_MATERIAL); }

// Only the resistance roll is left to a secondary effect.
void ResistOnly(AttackFlags& AF) {
  // Every flag is written, so the secondary effects of an attack do not inherit the defences the
  // attack itself allowed.
  AF.CanDodge = false;
  AF.CanBlock = false;
  AF.CanParry = false;
  AF.CanIntercept = false;
  AF.CanECM = false;
  AF.CanResist = true;
}

void PutAt(VrennPtr v, int X, int Y) {
  SetNAtt(v->NA, NAG_LOCATION, NAS_X, X);
  SetNAtt(v->NA, NAG_LOCATION, NAS_Y, Y);
}

// A piece of meta-terrain of the board's scale set down on the square.
VrennPtr DropTerrainEffect(GameBoardPtr GB, const char* desig, int X, int Y) {
  VrennPtr v = LoadNewSTC(desig);
  if (v == nullptr) return nullptr;
  Rescale(v, GB->Scale);
  AppendVrenn(GB->Meks, v);
  PutAt(v, X, Y);
  return v;
}

}  // namespace

uint8_t FT_Cost(int m) { return m >= 1 && m <= NUM_FUNKY_THINGS ? kFunkyThings[m - 1].Cost : 0; }
const char* FT_AA(int m) { return m >= 1 && m <= NUM_FUNKY_THINGS ? kFunkyThings[m - 1].AA : ""; }

// Both references are changed for the caller. Example for an area attack with roll 10, defence 35
// and FXDice 8: 35 becomes 17 and the dice 4, then 17 becomes 8 and the dice 2, so it hits at
// class 2. With FXDice 3 the dice would go 1, then 0: a miss.
bool AttackHits(bool Area, int16_t& AttackRoll, int16_t Defence, int16_t& FXDice) {
  if (!Area) return Defence < AttackRoll;
  // Halving a defence settles at 0, which stays above a negative roll, so without this the loop
  // below would not end.
  if (AttackRoll < 1) AttackRoll = 1;
  int16_t d = Defence;
  while (d > AttackRoll) {
    d = static_cast<int16_t>(d / 2);
    FXDice = static_cast<int16_t>(FXDice / 2);
  }
  return FXDice > 0;
}

// FXOption 4 with H 3 gives 3 hits, and no H gives more than 5. FXOption 19 is twenty shots: H 5
// gives 20 * 5 / 10 = 10 hits, and H counts for no more than 10.
int16_t BurstHits(int FXOption, int H) {
  int64_t hits;
  if (FXOption > 9) {
    hits = (static_cast<int64_t>(FXOption) + 1) * std::min(H, 10) / 10;
  } else {
    hits = std::min<int64_t>(H, static_cast<int64_t>(FXOption) + 1);
  }
  // An area attack may hit with a roll below the defence; it still lands
  // once rather than scoring no hits or a negative number of them.
  return Sat16(std::max<int64_t>(hits, 1));
}

// MOS 9 with 1 hit becomes MOS 6 with 4 hits; a MOS of 6 or less changes nothing.
void MarginToHits(int16_t& MOS, int16_t& Hits) {
  if (MOS > 6) {
    Hits = Sat16(static_cast<int64_t>(Hits) + MOS - 6);
    MOS = 6;
  }
}

int32_t MechaOverload(VrennPtr Mek) {
  return VrennIsLive(Mek) ? NAttValue(Mek->NA, NAG_CONDITION, NAS_OVERLOAD) : 0;
}

void InvokeEffect(GameBoardPtr GB, const EffectRequest& EReq) {
  switch (EReq.FXType) {
    case FX_DODAMAGE: ProcessAttackEffect(GB, EReq); break;
    case FX_CAUSESTATUSFX: ProcessStatusEffect(GB, EReq); break;
    case FX_DOHEALING: ProcessHealingEffect(GB, EReq); break;
    case FX_OVERLOAD: ProcessOverloadEffect(GB, EReq); break;
    default: break;
  }
}

// Works in a fixed order: roll, defences, hit, margin and hits, damage, report, secondary effects,
// scenery, crash. The outcome is kept in the ATTACK_ globals, which the report reads, so each must
// be set before the Indicate calls. AReq is rewritten along the way to serve as the request of the
// secondary effects.
void ProcessAttackEffect(GameBoardPtr GB, EffectRequest AReq) {
  ResetAttackState();
  AReq.Target = LiveOrNil(AReq.Target);
  if (AReq.Target == nullptr) return;

  VrennPtr pilot = LocatePilot(AReq.Target);
  ATTACK_TPilot = pilot;
  ATTACK_TPilotOK = pilot != nullptr && !Destroyed(pilot);

  // Without a called shot the blow goes to the root of the target's tree, not to the part that was
  // named.
  if (AReq.AF.CantCallShot) AReq.Target = FindRoot(AReq.Target);
  if (AReq.Target == nullptr) return;
  VrennPtr const target = AReq.Target;

  VrennPtr const orig = LiveOrNil(AReq.Originator);
  VrennPtr const weapon = LiveOrNil(AReq.Weapon);
  AReq.Originator = orig;
  AReq.Weapon = weapon;
  VrennPtr const amaster = FindRoot(orig);
  VrennPtr const tmaster = FindRoot(target);
  ATTACK_AMaster = amaster;
  ATTACK_TMaster = tmaster;
  ATTACK_Error = false;
  // When the root is the pilot itself, only ATTACK_TPilotOK speaks for it.
  ATTACK_TMasterOK = tmaster != nullptr && !Destroyed(tmaster) && tmaster != pilot;
  // Taken before the damage, so that the crash test at the end can tell a target that lost its
  // movement from one that never had any.
  ATTACK_TMasterMove = tmaster != nullptr && BaseMoveRate(tmaster) > 0;
  ATTACK_AttackerDamage = 0;
  ATTACK_AttSkillRank = AReq.FXSkill;
  // Read before the damage too: the experience for a kill is paid only if this attack made the
  // difference.
  const bool wasOperational = VrennOperational(target);
  const std::string& atat = AReq.AF.ATAt;

  const int16_t roll = RollStep(AReq.FXSkill);
  ATTACK_AttackRoll = Sat16(static_cast<int64_t>(roll) + AReq.FXMod);
  ATTACK_HiDefRoll = AttemptDefenses(GB, tmaster, weapon, ATTACK_AttackRoll, AReq.AF);

  const bool area = HasAreaEffect(atat);
  ATTACK_ItHit = AttackHits(area, ATTACK_AttackRoll, ATTACK_HiDefRoll, AReq.FXDice);
  // For an area attack the dodge flag follows the final outcome, since the defence may beat the
  // roll and still leave some damage class.
  if (area) ATTACK_Dodge = !ATTACK_ItHit;

  if (ATTACK_ItHit) {
    if (orig != nullptr) {
      DoleExperienceFromTarget(amaster, tmaster, 2);
      // A hit against the odds pays more: FXSkill + FXMod of 2 adds (7 - 2) / 2 = 2, and 5 or more
      // adds nothing.
      const int32_t odds = static_cast<int32_t>(AReq.FXSkill) + AReq.FXMod;
      if (odds < 5) DoleExperienceFromTarget(amaster, tmaster, (7 - odds) / 2);
    }
    // May be negative for an area attack that hit at a reduced class: roll 10 against defence 35
    // gives -25 and so a MOS of -5. A margin of 17 gives 3, as the division drops the rest.
    const int32_t margin = static_cast<int32_t>(ATTACK_AttackRoll) - ATTACK_HiDefRoll;
    int16_t mos;
    if (IsMasterVrenn(target) && target->G != VG_PROP) {
      mos = Sat16(margin / MOSMEASURE);
    } else {
      // Against a mere part or a prop the margin earns no MOS; only the talent gives some.
      mos = HasTalent(orig, NAS_GATECRASHER) ? 2 : 0;
    }
    int16_t hits = Sat16(static_cast<int64_t>(AReq.FXOption) + 1);
    // Paid on the MOS as rolled, before weapon, talents and aim change it below.
    if (orig != nullptr && mos > 0 && !Destroyed(target)) {
      DoleExperienceFromTarget(orig, tmaster, static_cast<int32_t>(mos) * XPA_PERMOS);
      if (weapon != nullptr) DoleSkillExperience(orig, AttackSkillNeeded(weapon), 2);
    }

    if (weapon != nullptr) {
      // A burst replaces the fixed FXOption + 1 hits with a number that depends on the margin; a
      // single shot keeps its one hit.
      if (IsGun(weapon) && AReq.FXOption > 0) {
        hits = BurstHits(AReq.FXOption, margin);
      } else if (weapon->G == VG_WEAPON && weapon->S == GS_MELEE) {
        MarginToHits(mos, hits);
        // Each point of MOS left has one chance in five of becoming a hit, and the first failure
        // ends the exchange.
        while (mos > 0) {
          if (Random(5) != 1) break;
          --mos;
          hits = Sat16(static_cast<int64_t>(hits) + 1);
        }
      } else if (weapon->G == VG_WEAPON && weapon->S == GS_EMELEE) {
        while (mos > 0) {
          if (Random(6) != 1) break;
          --mos;
          hits = Sat16(static_cast<int64_t>(hits) + 1);
        }
      } else if (weapon->G == VG_MODULE) {
        MarginToHits(mos, hits);
        // Here the exchange goes on three times in four but stops at MOS 2. As MarginToHits leaves
        // at most 6, no more than 4 points become hits in this loop.
        while (mos > 2) {
          if (Random(4) == 1) break;
          --mos;
          hits = Sat16(static_cast<int64_t>(hits) + 1);
        }
        // Added after the exchange, so these 3 points raise the MOS and are not turned into hits.
        if (HasTalent(orig, NAS_KUNGFU)) mos = Sat16(static_cast<int64_t>(mos) + 3);
      }
      if (weapon->G != VG_WEAPON) {
        mos = Sat16(static_cast<int64_t>(mos) - NON_WEAPON_MOS_PENALTY);
        // A MOS below 0 also cuts the damage class, down to 1 at the lowest: FXDice 5 with MOS -2
        // becomes 3.
        if (mos < 0) AReq.FXDice = Sat16(std::max<int64_t>(static_cast<int64_t>(AReq.FXDice) + mos, 1));
      } else if (weapon->S == GS_EMELEE) {
        mos = Sat16(static_cast<int64_t>(mos) + 2);
      }
      // The two attributes do not add up: with both present only the first one counts.
      if (HasAttackAttribute(atat, AA_ARMORPIERCING)) {
        mos = Sat16(static_cast<int64_t>(mos) + 2);
      } else if (HasAttackAttribute(atat, AA_ARMORIGNORE)) {
        mos = Sat16(static_cast<int64_t>(mos) + 12);
      }
    }

    if (AReq.AF.CantCallShot) {
      mos = Sat16(static_cast<int64_t>(mos) - 2);
    } else if (orig != nullptr) {
      // A shot aimed at one spot may find a weak one.
      const int16_t w = RollStep(SkillValue(orig, 18));
      const int16_t t = std::max<int16_t>(ATTACK_HiDefRoll, CRITHITMINTAR);
      // Example: w 38 against a defence of 20, which CRITHITMINTAR lifts to 25, adds 13 / 5 + 1 =
      // 3. Beating the target by a single point already adds 1.
      if (w > t) mos = Sat16(static_cast<int64_t>(mos) + (w - t) / 5 + 1);
      if (HasSkill(orig, 18)) {
        const int16_t rank = SkillRank(orig, 18);
        // Half the rank is rounded down, so rank 1 adds nothing without the talent.
        const int16_t bonus = HasTalent(orig, NAS_SNIPER) ? rank : static_cast<int16_t>(rank / 2);
        AReq.FXDice = Sat16(static_cast<int64_t>(AReq.FXDice) + bonus);
      }
      if (HasTalent(orig, NAS_ANATOMIST) && Material(target) == NAV_MEAT) mos = Sat16(static_cast<int64_t>(mos) + 1);
    }

    if (tmaster != nullptr) {
      if (tmaster->G == VG_CHARACTER && HasTalent(tmaster, NAS_HARDASNAILS)) {
        mos = Sat16(static_cast<int64_t>(mos) - 2);
      } else if (tmaster->G == VG_MECHA && HasTalent(tmaster, NAS_HULLDOWN)) {
        const int32_t mm = NAttValue(tmaster->NA, NAG_ACTION, NAS_MOVEMODE);
        // The talent helps only while the mecha walks or rolls; other move modes get nothing from
        // it.
        if (mm == MM_WALK || mm == MM_ROLL) mos = Sat16(static_cast<int64_t>(mos) - 3);
      }
    }

    ATTACK_MOS = mos;
    ATTACK_NumberOfHits = hits;
    ATTACK_DamageDone = DamageVrenn(GB, target, weapon, AReq.FXDice, mos, hits, atat);

    if (orig != nullptr && wasOperational && VrennIsLive(target)) {
      // A mecha counts as beaten once it no longer operates, another master only when destroyed. A
      // destroyed part that is no master pays the smaller flat sum.
      if (target->G == VG_MECHA ? !VrennOperational(target) : (IsMasterVrenn(target) && Destroyed(target))) {
        DoleExperience(orig, target, XPA_DESTROYMASTER);
      } else if (!IsMasterVrenn(target) && Destroyed(target)) {
        DoleExperience(orig, XPA_DESTROYTHING);
      }
    }
  } else {
    ATTACK_DamageDone = 0;
    DoleExperienceFromTarget(tmaster, amaster, XPA_AVOIDATTACK);
  }

  // The report has to come before the secondary effects, because their own calls of
  // AttemptDefenses overwrite the defence flags it tells of.
  VrennPtr shown = weapon != nullptr ? weapon : AReq.Attacker;
  if (AReq.FXDesc.empty()) {
    Indicate_Latest_Attack(GB, shown);
  } else {
    Indicate_Attack_Effect(GB, shown, AReq.FXDesc);
  }

  const bool hit = ATTACK_ItHit;
  if (hit) {
    // The secondary effects roll on skill 17 of an attacking mecha; another attacker keeps the
    // skill of the attack.
    if (amaster != nullptr && VrennIsLive(amaster) && amaster->G == VG_MECHA) AReq.FXSkill = SkillValue(amaster, 17);
    // Must run before FXDice is set to 1 below, since the overload is scaled by the damage class
    // left after the hit.
    if (HasAttackAttribute(atat, AA_OVERLOAD)) {
      AReq.FXType = FX_OVERLOAD;
      ResistOnly(AReq.AF);
      ProcessOverloadEffect(GB, AReq);
    }
    AReq.FXType = FX_CAUSESTATUSFX;
    AReq.FXDice = 1;
    ResistOnly(AReq.AF);
    // FXOption carries the number of the status effect and FXDice the amount added, 1. Each effect
    // named in the attributes gets its own roll and defence.
    for (int n = 1; n <= NUM_STATUS_FX; ++n) {
      AReq.FXOption = static_cast<int16_t>(n);
      if (AStringHasBString(atat, SX_NAME(n))) ProcessStatusEffect(GB, AReq);
    }
  }

  // A weapon of smaller scale than the board leaves the terrain alone. Liveness is tested again
  // because the damage came in between, and a weapon no longer live does not hold the scenery
  // back.
  if (GB != nullptr && (weapon == nullptr || !VrennIsLive(weapon) || weapon->Scale >= GB->Scale)) {
    SceneryChewing(GB, AReq.TX, AReq.TY, AReq.FXDice, !hit, atat);
  }

  if (ATTACK_TMasterMove && VrennIsLive(tmaster) && BaseMoveRate(tmaster) == 0) {
    Crash(GB, tmaster);
    // Told as the next event, after the report of the hit.
    EFFECTS_Event_Order = Sat16(static_cast<int64_t>(EFFECTS_Event_Order) + 1);
    RecordAnnouncement(ReplaceHash(I18N_MsgString("ProcessAttackEffect", "crashed"), PilotName(tmaster)));
    EFFECTS_Event_Order = Sat16(static_cast<int64_t>(EFFECTS_Event_Order) - 1);
  }
}

// A tie spares the target. Repeated effects add up in the same attribute slot rather than
// replacing one another.
void ProcessStatusEffect(GameBoardPtr GB, const EffectRequest& EReq) {
  VrennPtr tm = FindRoot(LiveOrNil(EReq.Target));
  const int n = EReq.FXOption;
  if (!VrennActive(tm) || n < 1 || n > NUM_STATUS_FX) return;
  VrennPtr weapon = LiveOrNil(EReq.Weapon);
  // A weapon of smaller scale than the target's root cannot cause a status effect; an effect with
  // no live weapon passes this test.
  if (weapon != nullptr && weapon->Scale < tm->Scale) return;
  if (!SX_VUNERABILITY(n, Material(tm))) return;
  const int16_t r = RollStep(EReq.FXSkill);
  // The whole target defends, not the part a called shot picked.
  const int16_t d = AttemptDefenses(GB, tm, weapon, r, EReq.AF);
  if (r <= d) return;
  AddNAtt(tm->NA, NAG_STATUSEFFECT, static_cast<int16_t>(n), EReq.FXDice);
  RecordAnnouncement(ReplaceHash(FX("Status_Announce" + BStr(n)), VrennName(tm)));
}

void ProcessHealingEffect(GameBoardPtr, const EffectRequest& EReq) {
  VrennPtr tm = FindRoot(LiveOrNil(EReq.Target));
  if (tm == nullptr) return;
  const int32_t before = TotalRepairableDamage(tm, EReq.FXOption);
  const int16_t roll = RollStep(EReq.FXDice);
  int32_t rp = static_cast<int32_t>(roll) + EReq.FXMod;
  ApplyRepairPoints(tm, EReq.FXOption, rp);
  const int32_t after = TotalRepairableDamage(tm, EReq.FXOption);
  // The gain is measured as the drop in repairable damage, not taken from the roll, so points with
  // nothing to mend are not announced.
  const int64_t healed = static_cast<int64_t>(before) - after;
  if (healed > 0) {
    RecordAnnouncement(ReplaceHash(I18N_MsgString("ProcessHealingEffect", "Healing_Announce"), VrennName(tm),
                                   BStr(sat::Sat32(healed))));
  }
}

// With FXDice 4, r 20 and d 11 the unit gains 4 + (0 to 3) + 9 / 3 + 5, that is 12 to 15. A target
// that defends, ties included, still takes 0 to 3 plus 2, without an announcement.
void ProcessOverloadEffect(GameBoardPtr GB, const EffectRequest& EReq) {
  VrennPtr tm = FindRoot(LiveOrNil(EReq.Target));
  if (!VrennActive(tm) || tm->G != VG_MECHA) return;
  VrennPtr weapon = LiveOrNil(EReq.Weapon);
  const int16_t r = RollStep(EReq.FXSkill);
  const int16_t d = AttemptDefenses(GB, tm, weapon, r, EReq.AF);
  if (d < r) {
    const int32_t extra = Random(EReq.FXDice);
    AddNAtt(tm->NA, NAG_CONDITION, NAS_OVERLOAD, EReq.FXDice + extra + (r - d) / 3 + 5);
    RecordAnnouncement(ReplaceHash(FX("Status_Overload"), VrennName(tm)));
  } else {
    const int32_t extra = Random(EReq.FXDice);
    AddNAtt(tm->NA, NAG_CONDITION, NAS_OVERLOAD, extra + 2);
  }
}

void SceneryChewing(GameBoardPtr GB, int X, int Y, int DC, bool Accident, const std::string& ATAt) {
  if (GB == nullptr || !OnTheMap(X, Y)) return;
  int64_t d = DC;
  if (HasAttackAttribute(ATAt, AA_BRUTAL)) d *= 2;
  d = sat::Clamp(d, sat::kI32Min + 1, sat::kI32Max - 1);  // d + 1 still fits
  if (HasAttackAttribute(ATAt, AA_BLASTATTACK)) {
    // A blast adds 0 to d, so class 6 becomes 6 to 12.
    const int32_t more = Random(static_cast<int32_t>(d + 1));
    d += more;
    d = std::min(d, sat::kI32Max);
  }
  // A stray shot keeps only a random share, 0 to d - 1, and may well do nothing.
  if (Accident && d > 0) d = Random(static_cast<int32_t>(d));
  if (d < 1) return;
  const TerrDesc& terr = TerrMan(GB->Map(X, Y).Terr);
  // The blow is at most d - 1, so terrain with DMG 5 needs a d of 6 or more to be wrecked at all.
  const int32_t blow = Random(static_cast<int32_t>(d));
  if (blow < terr.DMG || terr.DMG == 0 || !ValidTerrain(terr.Destroyed)) return;
  DestroyTerrain(GB, X, Y);
}

void DestroyTerrain(GameBoardPtr GB, int X, int Y) {
  if (GB == nullptr || !OnTheMap(X, Y)) return;
  Tile& tile = GB->Map(X, Y);
  const int16_t wreck = TerrMan(tile.Terr).Destroyed;
  // The tile changes first, so the fire roll below judges whether the wreck burns, not the old
  // terrain. Terrain with no valid wreck stays as it is.
  if (ValidTerrain(wreck)) tile.Terr = wreck;
  if (Random(2) == 1) {
    VrennPtr smoke = DropTerrainEffect(GB, STC_SMOKE, X, Y);
    if (smoke != nullptr) {
      smoke->Stat[STAT_CLOUDDURATION] = RollStep(5);
    }
  }
  if (Random(3) == 1 && TerrMan(tile.Terr).Flammable) {
    DropTerrainEffect(GB, STC_FIRE, X, Y);
    SetTrigger(GB, TRIGGER_FIRE);
  }
}

// Rolls a budget of points from the skill rank, spends it on random moves that alter AReq, then
// builds a name from the words of those moves. With no points rolled AReq is left untouched.
void FunkyMartialArts(EffectRequest& AReq) {
  VrennPtr pc = LiveOrNil(AReq.Originator);
  if (pc == nullptr || pc->G != VG_CHARACTER) return;
  // Rank 9 gives p 5: two draws with two chances in three, at p 5 and 3, then an even one at p 1,
  // so at most 3 points. Rank 4 or less gives none.
  int p = SkillRank(pc, 9) - 4;
  if (p < 1) return;
  int n = 0;
  while (p > 0) {
    if (p < 2) {
      if (Random(2) < p) ++n;
    } else {
      if (Random(3) != 1) ++n;
    }
    p -= 2;
  }
  const int32_t calm = Random(20);
  // With 10 mental points or fewer this cannot succeed, with 30 or more it must, as calm is 0 to
  // 19. The extra point costs one of them.
  if (calm + 10 < CurrentMental(pc)) {
    ++n;
    AddMentalDown(pc, 1);
  }
  if (n < 1) return;

  VrennPtr limb = LiveOrNil(AReq.Weapon);
  const bool arm = limb != nullptr && limb->G == VG_MODULE && limb->S == GS_ARM;
  const bool leg = limb != nullptr && limb->G == VG_MODULE && limb->S == GS_LEG;
  std::string head = "FMA_Name_Misc_";
  if (arm && Random(5) != 1) {
    head = "FMA_Name_Punch_";
  } else if (leg && Random(5) != 1) {
    head = "FMA_Name_Kick_";
  }
  const int32_t which = Random(10) + 1;
  const std::string pattern = FX(head + BStr(which));

  std::vector<std::string> adjectives;
  std::vector<std::string> nouns;
  const int32_t heroic = NAttValue(pc->NA, NAG_CHARDESCRIPTION, NAS_HEROIC);
  const int32_t pragmatic = NAttValue(pc->NA, NAG_CHARDESCRIPTION, NAS_PRAGMATIC);
  while (n > 0) {
    const int m = Random(NUM_FUNKY_THINGS) + 1;
    bool allowed = n >= FT_Cost(m);
    if (m == FT_HEROIC) allowed = allowed && heroic > 10;
    if (m == FT_ZEN) allowed = allowed && pragmatic < -10;
    // A move that is too dear or not open to this character turns one point into one more die.
    // Since each move costs at least 1, every pass lowers n and the loop ends. Example with n 3:
    // move 7 costs 4, so one die is added; move 8 then takes the 2 points left.
    if (!allowed) {
      AReq.FXDice = Sat16(static_cast<int64_t>(AReq.FXDice) + 1);
      --n;
      continue;
    }
    n -= FT_Cost(m);
    if (FT_AA(m)[0] != '\0') AReq.AF.ATAt = CutShortString(AReq.AF.ATAt + " " + FT_AA(m));
    if (Random(2) == 1) {
      adjectives.push_back(FX("FMAFT_A" + BStr(m)));
    } else {
      nouns.push_back(FX("FMAFT_N" + BStr(m)));
    }
    if (m == FT_HEROIC) {
      AReq.FXDice = Sat16(static_cast<int64_t>(AReq.FXDice) + heroic / 5);
    } else if (m == FT_ZEN) {
      AReq.FXSkill = Sat16(static_cast<int64_t>(AReq.FXSkill) + (-static_cast<int64_t>(pragmatic)) / 10);
    } else if (m == FT_SNAKE) {
      AReq.AF.CanBlock = false;
      AReq.AF.CanParry = false;
    }
  }

  // The name: the pattern word by word, each leading "%A" or "%N" of a
  // word a word from the moves made (or a spare one).
  auto pick = [](const std::vector<std::string>& list, const char* spare) {
    if (list.empty()) {
      const int32_t k = Random(5) + 1;
      return FX(spare + BStr(k));
    }
    // Words are drawn without being removed, so a pattern with two codes may use the same word
    // twice.
    const int32_t k = Random(static_cast<int32_t>(list.size()));
    return list[static_cast<std::size_t>(k)];
  };
  std::string name;
  std::size_t i = 0;
  while (i < pattern.size()) {
    std::size_t start = i;
    while (i < pattern.size() && pattern[i] == ' ') ++i;
    const bool blank = i > start;
    // Trailing spaces end here and are dropped, while a run of spaces before a word shrinks to
    // one.
    if (i >= pattern.size()) break;
    std::size_t end = pattern.find(' ', i);
    if (end == std::string::npos) end = pattern.size();
    const std::string word = pattern.substr(i, end - i);
    i = end;
    std::string out;
    std::size_t k = 0;
    // Codes are replaced only at the start of a word; the first character that is not part of one
    // ends the loop and the rest is copied as it stands.
    while (k + 1 < word.size() && word[k] == '%') {
      const char code = word[k + 1];
      if (code == 'A') {
        out += pick(adjectives, "FMAFT_MISCA");
      } else if (code == 'N') {
        out += pick(nouns, "FMAFT_MISCN");
      } else {
        out += word.substr(k, 2);
      }
      k += 2;
    }
    out += word.substr(k);
    if (blank) name += ' ';
    name += out;
  }
  AReq.FXName = CutShortString(name);
}
