/*
 * Builds random pilots and soldiers and does the arithmetic of skill costs, trait texts and
 * talents. Both builders take a new vrenn through NewRandomCharacter, which rolls its stats, then
 * write skill ranks and finally a name. SkillAdvCost counts the skills held and turns them into a
 * surcharge through TooManySkillsPenalty, which in turn asks NumberOfSkillSlots. Skills, talents
 * and traits are read from the character's numeric attributes, and nothing is kept here between
 * calls. Sums that could outgrow their result are worked out in 64 bits and narrowed at the end.
 */
#include "rules/qmchars.h"

#include <algorithm>
#include <array>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/kindmath.h"

using namespace kinds;

namespace {

const char* const kSyllables[NUMSYLLABLES] = {
    "Ka",  "Ren", "Tho", "Vel",  "Mira", "Dan", "Sor", "Lis", "Bru", "Tev", "Quor", "Al",
    "Ish", "Nem", "Ora", "Pel",  "Rask", "Sun", "Tal", "Ulm", "Vor", "Wen", "Xan",  "Yel",
    "Zor", "Bel", "Cas", "Dor",  "Eth",  "Fen", "Gal", "Hes", "Ira", "Jun", "Kel",  "Lor",
    "Mav", "Nir", "Odo", "Pra",  "Quin", "Rho", "Sel", "Tur", "Uva", "Val", "Wyn",  "Yar",
    "Zel", "Ane", "Bor", "Cil",  "Dra",  "Emo", "Fal", "Gri", "Hal", "Ivo", "Jas",  "Kir",
    "Lum", "Mor", "Nad", "Oss",  "Pim",  "Rul", "Sav", "Tam", "Ush", "Vin", "Wol",  "Yst",
    "Zan", "Aro", "Ber", "Cor",  "Des",  "Elk", "Fir", "Gun", "Hol", "Ist", "Jor",  "Kav",
    "Lan", "Mes", "Nol", "Orn",  "Pav",  "Ron", "Sim", "Tok", "Ulf", "Ves", "Wim",  "Yor",
    "Zim", "Amb", "Bik", "Cen",  "Dul",  "Eri", "Fos", "Gem", "Hin", "Ilo", "Jek",  "Kon",
    "Lib", "Mun", "Nev", "Oki",  "Pol",  "Rim", "Sta", "Tin", "Uri", "Vux", "Wal",  "Yun",
};
const char* const kVowels[NUMVOWELS] = {"A", "E", "I", "O", "U", "Y"};
const char* const kConsonants[NUMCONSONANTS] = {"B", "C", "D", "F", "G", "H", "J", "K", "L", "M", "N",
                                                "P", "Q", "R", "S", "T", "V", "W", "X", "Y", "Z"};

// Random stats beyond this many points would only push stats against the
// 16-bit ceiling; the cap keeps a wild figure from a script from spinning
// the roll for minutes.
constexpr i64 kMaxStatPoints = 8 * kI16Max;

// Changes only the letters A to Z, whatever the locale; bytes outside ASCII pass through
// untouched.
std::string Lower(std::string s) {
  for (char& c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') c = static_cast<char>(u - 'A' + 'a');
  }
  return s;
}

// The first letter as given, the rest lower case.
std::string Capitalised(const std::string& s) {
  if (s.empty()) return s;
  return s.substr(0, 1) + Lower(s.substr(1));
}

std::string RandomVowel() {
  std::int32_t v = Random(NUMVOWELS);
  return VowelList(v + 1);
}

std::string RandomConsonant() {
  std::int32_t c = Random(NUMCONSONANTS);
  return ConsonantList(c + 1);
}

// One name fragment with a capital first letter.
std::string Syl() {
  if (Random(16) == 3) return RandomVowel();
  if (Random(20) == 2) {
    std::string it;
    // Of these spelled-out fragments a third are consonant-vowel and a third vowel-consonant (half
    // of the remaining two thirds); the two three-letter shapes get a sixth each.
    if (Random(3) == 1) {
      // The vowel is drawn first although it is written last. Separate statements fix the order of
      // the draws; inside one expression the compiler could choose it.
      std::string v = RandomVowel();
      std::string c = RandomConsonant();
      it = c + v;
    } else if (Random(2) == 1) {
      it = RandomVowel();
      it += RandomConsonant();
    } else if (Random(2) == 1) {
      it = RandomConsonant();
      it += RandomVowel();
      it += RandomConsonant();
    } else {
      it = RandomVowel();
      it += RandomConsonant();
      it += RandomVowel();
    }
    return Capitalised(it);
  }
  std::int32_t s = Random(NUMSYLLABLES);
  return SyllableList(s + 1);
}

std::int32_t Skill(const Vrenn* pc, int s) { return NAttOf(pc, NAG_SKILL, s); }

VrennPtr NewRandomCharacter(int StatPoints) {
  VrennPtr pc = NewVrenn(nullptr);
  if (pc == nullptr) return nullptr;
  InitChar(pc);
  // Must come before RollStats, which does nothing for a vrenn that is not a character.
  pc->G = VG_CHARACTER;
  RollStats(pc, StatPoints);
  return pc;
}

void NameIt(VrennPtr pc) { SetSAtt(pc->SA, CutAttributeLine("Name <" + RandomName() + ">")); }

}  // namespace

const char* SyllableList(int i) { return (i >= 1 && i <= NUMSYLLABLES) ? kSyllables[i - 1] : ""; }
const char* VowelList(int i) { return (i >= 1 && i <= NUMVOWELS) ? kVowels[i - 1] : ""; }
const char* ConsonantList(int i) { return (i >= 1 && i <= NUMCONSONANTS) ? kConsonants[i - 1] : ""; }

std::string RandomName() {
  std::int32_t r = Random(100);
  // Drawn first but normally used as the second half: "Ren" here and then "Tho" gives "Thoren".
  // Only when r is 5, one name in a hundred, does it stand alone.
  std::string f = Syl();
  std::string name;
  if (r == 5) {
    name = f;
  } else {
    name = Syl();
    name += Lower(f);
  }
  // Short names are the likelier to grow: three letters are extended on draws of 4 to 7, half the
  // time, while seven or more never pass this test and have only the 1 in 30 chance below.
  bool more = static_cast<std::int32_t>(name.size()) < Random(8);
  if (!more) more = Random(30) == 1;
  if (more) name += Lower(Syl());
  if (name.size() < 9 && Random(16) == 7) {
    name += " " + Syl();
    if (Random(3) != 1) name += Lower(Syl());
  }
  if (Random(1000) == 123) name += std::string(" - ") + RandomConsonant();
  return CutShortString(name);
}

// Raises are gathered in inc and added to the stats the character already has once the points are
// spent, so the limit test must count both.
void RollStats(VrennPtr PC, int Pts) {
  if (!IsCharacter(PC)) return;
  std::array<i64, 9> inc{};
  i64 pts = std::min<i64>(Pts, kMaxStatPoints);
  // With 8 points or more every stat is sure of one raise: 10 points give one to each and leave
  // two to chance. With fewer, all of them fall at random.
  if (pts >= 8) {
    for (int s = 1; s <= 8; ++s) inc[s] = 1;
    pts -= 8;
  }
  while (pts > 0) {
    int s = Random(8) + 1;
    if (StatOf(PC, s) + inc[s] < NORMALMAXSTATVALUE) {
      inc[s] += 1;
      // At or above the normal maximum a raise costs two points and succeeds on half the tries; a
      // failed try costs nothing and another stat is drawn. The last single point can still buy
      // such a raise, leaving pts at -1, which is why the loop tests for more than 0.
      pts -= 1;
    } else if (Random(2) == 1) {
      inc[s] += 1;
      pts -= 2;
    }
  }
  for (int s = 1; s <= 8; ++s) SetStat(PC, s, StatOf(PC, s) + inc[s]);
}

VrennPtr RandomPilot(int StatPoints, int SkillRank) {
  VrennPtr pc = NewRandomCharacter(StatPoints);
  if (pc == nullptr) return nullptr;
  for (int s = 1; s <= 5; ++s) SetNAtt(pc->NA, NAG_SKILL, static_cast<std::int16_t>(s), SkillRank);
  std::int32_t sp = Random(NUMNPCPILOTSPECIALTIES);
  SetNAtt(pc->NA, NAG_SKILL, static_cast<std::int16_t>(PS(sp + 1)), SkillRank);
  NameIt(pc);
  return pc;
}

VrennPtr RandomSoldier(int StatPoints, int SkillRank) {
  VrennPtr pc = NewRandomCharacter(StatPoints);
  if (pc == nullptr) return nullptr;
  for (int s = 6; s <= 10; ++s) SetNAtt(pc->NA, NAG_SKILL, static_cast<std::int16_t>(s), SkillRank);
  NameIt(pc);
  return pc;
}

std::int16_t NumberOfSkills(VrennPtr PC) {
  if (!Live(PC)) return 0;
  std::int16_t n = 0;
  for (int s = 1; s <= NUMSKILL; ++s)
    if (Skill(PC, s) > 0) ++n;
  return n;
}

std::int16_t NumberOfSkillSlots(VrennPtr PC) {
  if (!Live(PC)) return 0;
  // Whole-number division rounds down: knowledge 12 gives 72 / 5 = 14, plus 5, so 19 slots, or 24
  // with the talent below.
  i64 n = static_cast<i64>(StatOf(PC, STAT_KNOWLEDGE)) * 6 / 5 + 5;
  if (NAttOf(PC, NAG_TALENT, NAS_SAVANT) != 0) n += 5;
  return Sat16(n);
}

std::int16_t TooManySkillsPenalty(VrennPtr PC, int N) {
  if (!Live(PC)) return 0;
  // The first skill over the limit costs 5 percent and each further one 10 more: three too many
  // give 25. At the limit the sum is -5, which becomes 0.
  i64 p = 10 * (static_cast<i64>(N) - NumberOfSkillSlots(PC)) - 5;
  return Sat16(p < 0 ? 0 : p);
}

std::int32_t SkillAdvCost(VrennPtr PC, int CurrentLevel) {
  i64 l = static_cast<i64>(CurrentLevel) + 1;
  // Levels below 0 are priced like the first rank, which also keeps the chart index from falling
  // under 1.
  if (l < 1) l = 1;
  i64 cost;
  if (l <= CHART_SIZE) {
    cost = CHART(static_cast<int>(l));
  } else {
    i64 over = l - CHART_SIZE;
    // Past the chart the last entry is multiplied by the square of the overshoot plus one: 2 times
    // for one rank beyond, 5 times for two, 10 times for three.
    cost = SatMul(CHART(CHART_SIZE), SatAdd(SatMul(over, over), 1));
  }
  if (IsCharacter(PC)) {
    // Counts the skills held now, so a skill about to be learned from 0 does not add to its own
    // surcharge.
    std::int16_t p = TooManySkillsPenalty(PC, NumberOfSkills(PC));
    if (p > 0) cost = SatMul(cost, 100 + static_cast<i64>(p)) / 100;
  }
  return static_cast<std::int32_t>(Clamp(cost, SAC_MIN, SAC_MAX));
}

std::string PersonalityTraitDesc(int Trait, int Level, bool I18N) {
  if (Level == 0 || Trait < 1 || Trait > NUM_PERSONALITY_TRAITS) return "";
  std::string pole = PTraitName(Trait, Level > 0 ? 1 : 2);
  pole = I18N_Name("PTraitName", pole, I18N);
  // Widened before the sign is turned, since the lowest int has no positive counterpart. The sign
  // has already picked the pole, so -60 gives the second pole with "Very".
  i64 size = Level < 0 ? -static_cast<i64>(Level) : Level;
  const char* key = size < 25 ? "Slightly" : size < 50 ? "" : size < 75 ? "Very" : "Extremely";
  std::string pattern = I18N_MsgString("PersonalityTraitDesc", key, I18N);
  return CutShortString(ReplaceHash(pattern, pole));
}

bool CanLearnTalent(VrennPtr PC, int T) {
  if (!Live(PC) || T < 1 || T > NUMTALENT) return false;
  if (NAttOf(PC, NAG_TALENT, T) != 0) return false;
  TalentPrereq need = Talent_Prereq(T);
  // The code picks what is tested: 1 to NUMSKILL a skill, -1 to -8 a stat, and the numbers below
  // that a personality trait. Any other code with a value refuses the talent.
  if (need.Code == 0 || need.Value == 0) return true;
  if (need.Code >= 1 && need.Code <= NUMSKILL) return Skill(PC, need.Code) >= need.Value;
  if (need.Code >= -8 && need.Code <= -1) return StatOf(PC, -need.Code) >= need.Value;
  if (need.Code < -8 && need.Code >= -8 - NUM_PERSONALITY_TRAITS) {
    // Traits are stored in slots -1 downwards, so code -9 reads slot -1. A negative value asks for
    // the opposite pole: -25 is met by -25 or lower.
    std::int32_t level = NAttOf(PC, NAG_CHARDESCRIPTION, need.Code + 8);
    return need.Value < 0 ? level <= need.Value : level >= need.Value;
  }
  return false;
}

std::int16_t NumFreeTalents(VrennPtr PC) {
  if (!Live(PC)) return 0;
  std::int32_t xp = NAttOf(PC, NAG_EXPERIENCE, NAS_TOTALXP);
  // The upper bounds are inclusive: 10000 experience still gives one talent, 10001 gives two. Each
  // talent entry on the character then takes one away.
  i64 n = xp <= 10000 ? 1 : xp <= 30000 ? 2 : xp <= 60000 ? 3 : xp <= 100000 ? 4 : 5;
  for (NAttPtr a = PC->NA; a != nullptr; a = a->Next)
    if (a->G == NAG_TALENT) --n;
  return Sat16(n);
}

void ApplyIdealism(VrennPtr PC) {
  if (!Live(PC)) return;
  std::array<int, 9> list{};
  for (int i = 1; i <= 8; ++i) list[i] = i;
  for (int i = 1; i <= 8; ++i) {
    int j = Random(8) + 1;
    // Swapping only reorders the numbers 1 to 8, so the first three are different stats.
    std::swap(list[i], list[j]);
  }
  for (int i = 1; i <= 3; ++i) SetStat(PC, list[i], StatOf(PC, list[i]) + 1);
}

void ApplyTalent(VrennPtr PC, int T) {
  if (!Live(PC) || T < 1 || T > NUMTALENT) return;
  // The mark is set rather than added to, but the stat bonus below is given on every call, so
  // applying the same talent twice raises the stat twice.
  SetNAtt(PC->NA, NAG_TALENT, static_cast<std::int16_t>(T), 1);
  switch (T) {
    case NAS_STRENGTHOFFAITH: SetStat(PC, STAT_EGO, StatOf(PC, STAT_EGO) + 2); break;
    case NAS_BODYBUILDER: SetStat(PC, STAT_BODY, StatOf(PC, STAT_BODY) + 2); break;
    case NAS_SCIENTIFICMETHOD: SetStat(PC, STAT_KNOWLEDGE, StatOf(PC, STAT_KNOWLEDGE) + 2); break;
    case NAS_PRESENCE: SetStat(PC, STAT_CHARM, StatOf(PC, STAT_CHARM) + 2); break;
    case NAS_IDEALIST: ApplyIdealism(PC); break;
    default: break;
  }
}

void InitQmchars() { UnitStartLine("qmchars.pp"); }
void DoneQmchars() { UnitDoneLine("qmchars.pp"); }
