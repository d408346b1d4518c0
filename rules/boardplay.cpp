/*
 * Puts units on a board, makes their movement steps, and works out what a screen shows of them:
 * map glyph, relation to the player's side, wear, armour totals, sheet lines and module diagram.
 * Deployment gives a unit a board id and appends it to the board's list, where LocateMekByUID
 * finds it; MovementStep names the same id in a trigger once the unit leaves the map. State is
 * kept in the units' attributes and in that list, while answers go back as values, levels or
 * message text for the caller to draw.
 */
#include "core/base/saturate.h"
#include "rules/boardplay.h"

#include <algorithm>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/vrennutil.h"
#include "rules/effects.h"
#include "rules/action.h"
#include "rules/movement.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/locale_internal.h"

namespace {

bool Live(VrennPtr v) { return VrennIsLive(v); }

// Read from the memo beside the thing's list (the units a map draws are
// asked for their team once a drawing).
int32_t TeamOf(VrennPtr v) { return locale_detail::TeamOf(v); }

// A board id stored in the 32-bit attribute; ids near the top stay there
// rather than wrapping to negative ones.
int32_t NextUID(GameBoardPtr GB, int step) {
  // The highest id on the board plus step, counted from at least 1, so a board without ids hands
  // out 2 first.
  int64_t top = MaxIDTag(GB->Meks, NAG_EPISODEDATA, NAS_UID);
  if (top < 1) top = 1;
  return sat::Sat32(top + step);
}

}  // namespace

void DeployMek(GameBoardPtr GB, VrennPtr Mek, bool PutOnMap) {
  if (GB == nullptr || !Live(Mek)) return;
  VrennPtr team = LocateTeam(GB, TeamOf(Mek));
  if (PutOnMap) {
    VrennUp(Mek);
    // A unit already on the map keeps its tile unless it has a "HOME", which makes it look for a
    // spot again.
    if (!OnTheMap(Mek) || !SAttValue(Mek->SA, "HOME").empty()) {
      Point p = FindDeploymentSpot(GB, Mek);
      SetNAtt(Mek->NA, NAG_LOCATION, NAS_X, p.X);
      SetNAtt(Mek->NA, NAG_LOCATION, NAS_Y, p.Y);
    }
    int32_t d = Random(8);
    SetNAtt(Mek->NA, NAG_LOCATION, NAS_D, d);
  } else {
    SetNAtt(Mek->NA, NAG_LOCATION, NAS_X, 0);
    SetNAtt(Mek->NA, NAG_LOCATION, NAS_Y, 0);
  }
  SetNAtt(Mek->NA, NAG_EPISODEDATA, NAS_UID, NextUID(GB, 1));
  // It joins alone: whatever followed it in its old list stays there.
  Mek->Next = nullptr;
  AppendVrenn(GB->Meks, Mek);
  // Without a team on this board the unit keeps whatever orders it had.
  if (team != nullptr) SetNAtt(Mek->NA, NAG_EPISODEDATA, NAS_ORDERS, team->Stat[STAT_TEAMORDERS - 1]);
}

void DeployMek(GameBoardPtr GB, VrennPtr Mek, VrennPtr Pilot, int32_t Team) {
  if (GB == nullptr || !Live(Mek) || !Live(Pilot)) return;
  // The teams must be set before DeployMek runs, since it looks up the orders by the unit's team.
  SetNAtt(Mek->NA, NAG_LOCATION, NAS_TEAM, Team);
  SetNAtt(Pilot->NA, NAG_LOCATION, NAS_TEAM, Team);
  // Step 2 leaves the next id free for the mecha, which is not on the list yet. With 7 as the
  // highest id, a seated pilot has 9 and the mecha gets 8. A pilot without a seat is deployed
  // first and renumbered 8, and the mecha then gets 9.
  SetNAtt(Pilot->NA, NAG_EPISODEDATA, NAS_UID, NextUID(GB, 2));
  if (!BoardMecha(Mek, Pilot)) DeployMek(GB, Pilot, false);
  DeployMek(GB, Mek, true);
}

VrennPtr LocateMekByUID(GameBoardPtr GB, int32_t UID) {
  if (GB == nullptr || UID == 0) return nullptr;
  return SeekVrennByIDTag(GB->Meks, NAG_EPISODEDATA, NAS_UID, UID);
}

void MarkMekSpotted(VrennPtr Mek, VrennPtr Spotter) {
  if (!Live(Mek) || !Live(Spotter)) return;
  // The mark is keyed by the spotter's team, not by the spotter, so one sighting counts for the
  // whole team.
  SetNAtt(Mek->NA, NAG_VISIBILITY, sat::Sat16(TeamOf(Spotter)), NAV_SPOTTED);
}

MoveStepResult MovementStep(GameBoardPtr GB, VrennPtr Mek) {
  MoveStepResult res;
  if (GB == nullptr || !Live(Mek)) return res;
  res.From = VrennCurrentLocation(Mek);
  // Cleared first so that the crash message reports the damage of this step alone.
  Damage_DamageDone = 0;
  res.Outcome = EnactMovement(GB, Mek);
  if (res.Outcome > 0 && !OnTheMap(Mek)) {
    res.LeftBoard = true;
    res.Message = ReplaceHash(I18N_MsgString("ProcessMovement", "Left"), PilotName(Mek), std::string());
    SetTrigger(GB, "NU" + BStr(TeamOf(Mek)));
    // For team 2 and board id 15 the two triggers are "NU2" and "TD15".
    SetTrigger(GB, "TD" + BStr(NAttValue(Mek->NA, NAG_EPISODEDATA, NAS_UID)));
  } else if (res.Outcome == EMR_CRASH) {
    const char* key = Mek->G == VG_CHARACTER ? "Fall" : "Crash";
    res.Message = ReplaceHash(I18N_MsgString("ProcessMovement", key), VrennName(Mek), BStr(Damage_DamageDone));
  }
  return res;
}

std::string TimeString(int32_t ComTime) {
  int32_t t = std::max<int32_t>(ComTime, 0);
  // For example 93784 seconds gives 1 day, 2 hours, 3 minutes and 4 seconds.
  return ReplaceHash(I18N_MsgString("TIMESTRING"), BStr(t / 86400), WideStr((t / 3600) % 24, 2),
                     WideStr((t / 60) % 60, 2), WideStr(t % 60, 2));
}

char InitialVrennName(VrennPtr Part) {
  if (!Live(Part)) return 0;
  std::string n = VrennName(Part);
  if (n.empty()) return 0;
  if (!IsMBCharLeadByte(static_cast<unsigned char>(n[0]))) return n[0];
  // The first byte of "NAME_ORG" is not tested here, so a caller that draws the result must check
  // it, as MekMapGlyph does with PlainGlyph.
  std::string org = SAttValue(Part->SA, "NAME_ORG");
  return org.empty() ? 0 : org[0];
}

namespace {
// A map cell holds one plain character; anything else would spill into the
// next cell or vanish.
bool PlainGlyph(char c) {
  auto u = static_cast<unsigned char>(c);
  return u > 32 && u < 127;
}

bool SolePlayerMaster(GameBoardPtr GB, int& PlayerMasters) {
  // Counting stops mattering at 2, because only "exactly one" is asked. A negative value means not
  // counted yet.
  if (PlayerMasters < 0) PlayerMasters = static_cast<int>(NumActiveMasters(GB, NAV_DEFPLAYERTEAM, 2));
  return PlayerMasters == 1;
}
}  // namespace

char MekMapGlyph(GameBoardPtr GB, VrennPtr Mek) {
  int count = -1;
  return MekMapGlyph(GB, Mek, count);
}

char MekMapGlyph(GameBoardPtr GB, VrennPtr Mek, int& PlayerMasters) {
  if (!Live(Mek)) return '&';
  int board_scale = GB != nullptr ? GB->Scale : DEFAULTSCALE;
  // Size decides before identity: on a board of scale 5, a unit of scale 1 is ',', scales 2 to 4
  // are 'o', and only 5 and up reach the tests below.
  if (Mek->Scale < board_scale - 3) return ',';
  if (Mek->Scale < board_scale) return 'o';
  std::string rogue = SAttValue(Mek->SA, "ROGUECHAR");
  // A "ROGUECHAR" that is set but not plain ends in '&'; neither '@' nor the initial is tried for
  // it.
  if (!rogue.empty()) {
    if (PlainGlyph(rogue[0])) return rogue[0];
  } else if (TeamOf(Mek) == NAV_DEFPLAYERTEAM && GB != nullptr &&
             SolePlayerMaster(GB, PlayerMasters)) {
    return '@';
  } else {
    char c = InitialVrennName(Mek);
    if (PlainGlyph(c)) return c;
  }
  return '&';
}

namespace {
// TeamRelationOf of a live vrenn on a board, told whether it works.
TeamRelation RelationOfWorking(GameBoardPtr GB, VrennPtr Mek, bool Working) {
  // Tested before the team, so a unit of the player's that no longer works is Inactive, not
  // Player.
  if (!Working) return TeamRelation::Inactive;
  int32_t t = TeamOf(Mek);
  if (t == NAV_DEFPLAYERTEAM) return TeamRelation::Player;
  // One look at the scene's teams answers both questions.
  const int r = TeamAttitude(GB, NAV_DEFPLAYERTEAM, t);
  if (r < 0) return TeamRelation::Enemy;
  if (r > 0) return TeamRelation::Ally;
  return TeamRelation::Neutral;
}
}  // namespace

TeamRelation TeamRelationOf(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || !Live(Mek)) return TeamRelation::None;
  return RelationOfWorking(GB, Mek, VrennOperational(Mek));
}

TeamRelation TeamRelationOfStanding(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || !Live(Mek)) return TeamRelation::None;
  // What VrennOperational finds of a vrenn that is not destroyed: a mecha
  // works while it has a pilot who is not destroyed either.
  bool working = true;
  if (Mek->G == VG_MECHA) {
    VrennPtr pilot = LocatePilot(Mek);
    working = pilot != nullptr && NotDestroyed(pilot);
  }
#ifdef ZORVA_DEBUG
  // Debug builds compare the shortcut with the full test, so a change to VrennOperational must be
  // matched above.
  if (working != VrennOperational(Mek)) {
    FatalMessage("FATAL: TeamRelationOfStanding asked of a vrenn that is destroyed, or it reads its pilot "
                 "otherwise than VrennOperational.");
  }
#endif
  return RelationOfWorking(GB, Mek, working);
}

bool ReadEffectAnimations(SAttPtr History, int Round, VrennPtr& List, bool MarkPlayed) {
  bool any = false;
  // The closing underscore keeps round 1 from also matching the lines of round 12.
  const std::string head = "ANIM_" + BStr(Round) + "_";
  for (SAttPtr s = History; s != nullptr; s = s->Next) {
    if (!HeadMatchesString(head, s->Info)) continue;
    any = true;
    // The value has to be taken out before the marking below overwrites the line. The entry itself
    // stays in the list, so the walk can go on from it.
    std::string v = RetrieveAString(s->Info);
    if (MarkPlayed) {
      s->Info = "@";
      AttackHistoryChanged();
    }
    VrennPtr a = AddVrenn(List, nullptr);
    if (a == nullptr) break;
    a->S = sat::Sat16(ExtractValue(v));
    a->V = 0;
    // Only numbers advance i, so an image name uses up no stat. "3 10 12 SDL_POINTANIMATION x 0"
    // gives S 3, stats 10, 12 and 0, and the image x.
    for (int i = 1; i <= 8 && !v.empty();) {
      std::string w = ExtractWord(v);
      if (w.empty()) break;
      if (UpCase(w) == "SDL_POINTANIMATION") {
        std::string image = ExtractWord(v);
        if (!image.empty()) SetSAtt(List->SA, "SDL_POINTANIMATION <" + image + ">");
        continue;
      }
      a->Stat[i] = sat::Sat16(ExtractValue(w));
      ++i;
    }
  }
  return any;
}

WearLevel StatusLevel(int Full, int Current) {
  // Equality comes first, so 0 of 0 is Perfect, as for a part that has no armour. The limits use
  // whole division: with Full 15, 8 to 14 is OK, 4 to 7 Fair, 2 and 3 Bad, 1 Critical and 0 KO.
  if (Current == Full) return WearLevel::Perfect;
  if (Current > Full / 2) return WearLevel::OK;
  if (Current > Full / 4) return WearLevel::Fair;
  if (Current > Full / 8) return WearLevel::Bad;
  if (Current > 0) return WearLevel::Critical;
  return WearLevel::KO;
}

WearLevel EnduranceLevel(int Full, int Current) {
  if (Current == Full) return WearLevel::Perfect;
  // The limit is a fixed 5, not a share of Full, so 3 out of 4 is already Fair.
  if (Current > 5) return WearLevel::OK;
  if (Current > 0) return WearLevel::Fair;
  return WearLevel::Bad;
}

WearLevel HitsLevel(VrennPtr Part) {
  if (!Live(Part) || !PartActive(Part)) return WearLevel::KO;
  return StatusLevel(VrennMaxDamage(Part), VrennCurrentDamage(Part));
}

WearLevel ArmorLevel(VrennPtr Part) {
  // Unlike HitsLevel this does not ask whether the part is active, so an inactive part is still
  // rated by its armour.
  if (!Live(Part)) return WearLevel::KO;
  return StatusLevel(MaxTArmor(Part), CurrentTArmor(Part));
}

namespace {

// The part's own armour plus that of the external armour it carries, summed
// wide and held to 32 bits.
template <typename ArmorOf>
int32_t TotalArmor(VrennPtr Part, ArmorOf Armor) {
  if (!Live(Part)) return 0;
  int64_t a = Armor(Part);
  // Only items directly in InvCom count; what those carry in turn is not added. Maximum and
  // current armour share this walk, so ArmorLevel compares sums over the same pieces.
  for (VrennPtr i = Part->InvCom; i != nullptr; i = i->Next) {
    if (Live(i) && i->G == VG_EXARMOR) a += Armor(i);
  }
  return sat::Sat32(a);
}

}  // namespace

int32_t MaxTArmor(VrennPtr Part) {
  return TotalArmor(Part, [](VrennPtr v) { return VrennMaxArmor(v); });
}
int32_t CurrentTArmor(VrennPtr Part) {
  return TotalArmor(Part, [](VrennPtr v) { return VrennCurrentArmor(v); });
}

std::string JobAgeGenderDesc(VrennPtr NPC) {
  if (!Live(NPC)) return std::string();
  // Age is stored as an offset from 20: a stored 5 reads as 25, -3 as 17. It is widened before the
  // addition so that this cannot overflow.
  int64_t age = int64_t{NAttValue(NPC->NA, NAG_CHARDESCRIPTION, NAS_DAGE)} + 20;
  std::string a = BStr(sat::Sat32(age));
  // GenderName reads anything but 1 as 0.
  std::string g = I18N_Name("GenderName", GenderName(NAttValue(NPC->NA, NAG_CHARDESCRIPTION, NAS_GENDER)));
  std::string j = I18N_Name("Jobs", SAttValue(NPC->SA, "JOB"));
  return ReplaceHash(I18N_MsgString("JobAgeGenderDesc"), a, g, j);
}

std::vector<SheetRow> ExperienceRows(VrennPtr PC) {
  if (!Live(PC)) return {};
  int64_t total = NAttValue(PC->NA, NAG_EXPERIENCE, NAS_TOTALXP);
  // The subtraction is made in 64 bits because total is; 500 earned and 320 spent leaves 180.
  int64_t left = total - NAttValue(PC->NA, NAG_EXPERIENCE, NAS_SPENTXP);
  return {{"INFO_XP", BStr(static_cast<int32_t>(total))},
          {"INFO_XPLeft", BStr(sat::Sat32(left))},
          {"INFO_Credits", "$" + BStr(NAttValue(PC->NA, NAG_EXPERIENCE, NAS_CREDITS))}};
}

// N of 0, 1, 2, 3, 4 gives 0, -1, 1, -2, 2.
int ModuleSlot(int N) { return N % 2 == 0 ? N / 2 : -(N / 2) - 1; }

std::vector<ModulePlace> ModuleDiagram(VrennPtr Mek) {
  std::vector<ModulePlace> places;
  if (!Live(Mek)) return places;
  // Counts the modules placed on the current row. The add calls share it, so their order decides
  // who sits nearest the centre, and it must be reset for each new row.
  int N = 0;
  auto add = [&](int16_t kind, int row) {
    for (VrennPtr m = Mek->SubCom; m != nullptr; m = m->Next) {
      if (!Live(m) || m->G != VG_MODULE || m->S != kind) continue;
      places.push_back({m, row, ModuleSlot(N)});
      ++N;
    }
  };
  add(GS_HEAD, 0);
  add(GS_TURRET, 0);
  add(GS_CONVERSION, 0);
  // Skips slot 0 if nothing has been placed yet: two storage modules alone go to -1 and 1, but
  // after one head they take the same slots by plain counting.
  N = std::max(N, 1);
  add(GS_STORAGE, 0);
  N = 0;
  add(GS_BODY, 1);
  add(GS_ARM, 1);
  add(GS_WING, 1);
  N = 0;
  add(GS_TAIL, 2);
  N = std::max(N, 1);
  add(GS_LEG, 2);
  return places;
}

int32_t CharacterPointValue(int64_t Value, int Scale, int V) {
  // 64 bits hold every product of 16-bit inputs; the shown value is then
  // held to the 32-bit range instead of wrapping.
  int64_t s = int64_t{Scale} + 1;
  // With Value 5000, Scale 2 and V 10, s is 3, a is 15000 and b is 3 * 10 * 1400 = 42000, so 42000
  // is shown. A V of 0 makes b 0.
  int64_t a = Value * s;
  int64_t b = s * V * (150 * int64_t{V} - 100);
  return sat::Sat32(std::max(a, b));
}
