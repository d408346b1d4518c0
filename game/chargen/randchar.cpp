/*
 * Builds a character through a run of menu steps and writes or reads it as a file of saved vrenns.
 * CharacterCreator fixes the order: it makes the vrenn, points RCPC at it for display and passes
 * it through the steps, while a local cash sum travels along and is stored near the end. The steps
 * share RCPC and the message strings, which ShowStep fills and RandCharRedraw draws, so texts must
 * be set before a redraw. GenerateNewPC follows the creator with SaveChar; LoadChar reads back
 * through ReadSaveForest. Typed names and file names both go through CleanCharacterName, so both
 * keep the same limits.
 */
#include "game/chargen/randchar.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/program.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/rnd.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/textlines.h"
#include "core/base/ui4qm.h"
#include "core/base/version.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrennsave.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "game/askuser.h"
#include "platform/files.h"
#include "rules/qmchars.h"

namespace {

// The character on display, not its owner: CharacterCreator sets it once the vrenn exists and
// clears it before the vrenn is disposed or handed over. Null means there is no sheet to draw.
SmartPointer<Vrenn> RCPC;
// Read by the text branch of ShowStep. AllocateSkillPoints changes it while its menu runs and puts
// it back, so later captions keep the normal colour.
FrontColor RCCaptionColor = InfoHiLight;

// Running totals, not the price of one step: rank 4 costs 7 in all, the sum of the steps 1 + 1 + 2
// + 3 that AllocateSkillPoints charges. The two must change together.
constexpr std::array<int, 5> kPointsForLevel{1, 2, 4, 7, 11};
// The skills RandomSkillPoints draws from for its remaining points. None of them is 1..10 or 19,
// the numbers its fixed purchases use.
constexpr std::array<int, NUMBEGINNERSKILLS> kBeginnerSkills{11, 12, 13, 14, 15, 18, 20,
                                                             21, 23, 25, 26, 30, 33};
// The longest file name the file system takes, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;

bool Graphical() { return Program_Kind == ProgramKind::Graphical; }

// The step's texts: the graphical program draws them from its redraw; the
// text programs have none, so each step writes them at once.
void ShowStep(const std::string& Prompt, const std::string& Desc, const std::string& Caption = "") {
  // RandCharRedraw takes no arguments and finds its texts in these globals. It is also handed to
  // SelectMenu afterwards, so they have to hold the step's texts until the next step replaces
  // them.
  RCPromptMessage = Prompt;
  RCDescMessage = Desc;
  RCCaption = Caption;
  if (Graphical()) {
    RandCharRedraw();
    QMFlip();
    return;
  }
  if (RCPC != nullptr) CharacterDisplay(RCPC, nullptr);
  GameMsg(Desc, ZONE_CHARGENDESC, InfoGreen);
  // The text screen has no caption zone: the caption takes the prompt's
  // place while it is shown.
  if (!Caption.empty())
    GameMsg(Caption, ZONE_CHARGENPROMPT, RCCaptionColor);
  else
    GameMsg(Prompt, ZONE_CHARGENPROMPT, InfoGreen);
}

// Brings the sheet up to date after a step has changed the character. The graphical program needs
// no call here, since RandCharRedraw draws the sheet with each redraw.
void ShowSheet() {
  if (RCPC != nullptr && !Graphical()) CharacterDisplay(RCPC, nullptr);
}

RPGMenu* StepMenu(ZoneId Zone = ZONE_CHARGENMENU) {
  return CreateRPGMenu(MenuItem, MenuSelect, Zone);
}

// Makes the right and left keys and plus and minus end SelectMenu with 1 or -1. That value gives
// only the direction; the caller reads the row from SelectItem.
void AddStepKeys(RPGMenu* M) {
  AddRPGMenuKey(M, RPK_RIGHT, 1);
  AddRPGMenuKey(M, KeyMap[KMC_RIGHT].KCode, 1);
  AddRPGMenuKey(M, '+', 1);
  AddRPGMenuKey(M, RPK_LEFT, -1);
  AddRPGMenuKey(M, KeyMap[KMC_LEFT].KCode, -1);
  AddRPGMenuKey(M, '-', -1);
}

// A name padded with blanks to Width display cells.
std::string Padded(const std::string& S, int Width) {
  std::string out = S;
  // Counts display cells, not bytes, so that the numbers line up behind names with multibyte
  // characters. A name already Width cells or wider is returned unchanged.
  for (int w = WidthMBCharStr(S); w < Width; ++w) out += ' ';
  return out;
}

void AddCash(VrennPtr PC, std::int64_t Delta) {
  // The sum is made in 64 bits and clamped to V_MIN..V_MAX before it is narrowed, so a large
  // amount stops at the limit instead of wrapping.
  const std::int64_t have = NAttValue(PC->NA, NAG_EXPERIENCE, NAS_CREDITS);
  SetNAtt(PC->NA, NAG_EXPERIENCE, NAS_CREDITS,
          static_cast<std::int32_t>(std::clamp<std::int64_t>(have + Delta, V_MIN, V_MAX)));
}

std::string JobName(const std::string& JobLine) {
  // The name is what stands before the skill list in angle brackets. In a line without "<", find
  // gives npos and the whole line is taken.
  std::string name = JobLine.substr(0, JobLine.find('<'));
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  DeleteWhiteSpace(name);
  return name;
}

std::string LocalJobName(const std::string& JobLine) { return I18N_Name("Jobs", JobName(JobLine)); }

// The job list of this run; the caller disposes it.
SAttPtr LoadJobs() {
  SAttPtr jobs = LoadStringList(JOBS_FILE);
  if (jobs == nullptr) ErrorMessage_Fork(std::string("WARNING: CharacterCreator: no job list ") + JOBS_FILE);
  return jobs;
}

// Owns the loaded list for one scope. Pointers picked from L die with it, so a step must finish
// using a job's Info before its JobList goes. Copying is barred because two owners would dispose
// the same list.
struct JobList {
  SAttPtr L = LoadJobs();
  JobList() = default;
  JobList(const JobList&) = delete;
  JobList& operator=(const JobList&) = delete;
  ~JobList() { DisposeSAtt(L); }
};

// Why a typed name cannot be a character's; empty when it can.
std::string NameFault(const std::string& S) {
  // Tested before the separators, so "../x" is reported as a parent reference and not as a
  // separator.
  if (S.find("..") != std::string::npos) return I18N_MsgString("CharacterName", "Parent");
  // The bytes are taken as unsigned: with a signed char the bytes of a multibyte character would
  // be negative and would pass for control characters.
  for (unsigned char c : S) {
    if (c < 32 || c == 127) return I18N_MsgString("CharacterName", "Control");
    if (c == '/' || c == '\\') return I18N_MsgString("CharacterName", "Separator");
    if (c == '<' || c == '>') return I18N_MsgString("CharacterName", "Angle");
  }
  return std::string();
}

// The bare file name (without the directory) of a character name.
std::string BareFileName(const std::string& Name) {
  // The extension is encoded together with the name. CleanCharacterName measures this same string,
  // so its length limit holds for the name that reaches the disk.
  return "CHA" + TextEncode(Name + ".txt");
}

// Yes or no before a character file is replaced.
bool AskToReplace(const std::string& Name) {
  return AskYesNo(ReplaceHash(I18N_MsgString("SaveChar", "Exists"), Name), I18N_MsgString("SaveChar", "Replace"),
                  I18N_MsgString("SaveChar", "Keep"));
}

// Asks for a name until one fits; empty when the player leaves it empty.
std::string AskName(const std::string& Prompt) {
  for (;;) {
    const std::string typed = GetStringFromUser(Prompt, Graphical() ? RandCharRedraw : nullptr);
    std::string why;
    const std::string name = CleanCharacterName(typed, &why);
    // An empty result has two meanings, told apart by why: with no reason the player typed nothing
    // and the empty name goes back as a cancel; with a reason the name was refused and is asked
    // for again.
    if (!name.empty() || why.empty()) return name;
    DialogMsg(ReplaceHash(I18N_MsgString("CharacterName", "Refused"), why));
  }
}

VrennPtr FirstPrimaryCharacter(VrennPtr PC) {
  // Walks the Next chain only, so a character held inside another vrenn of the list is not found.
  for (VrennPtr p = PC; p != nullptr; p = p->Next)
    if (VrennIsLive(p) && p->G == VG_CHARACTER &&
        NAttValue(p->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE) == NAV_CTPRIMARY)
      return p;
  return nullptr;
}

// The ranks a skill item shows: the name padded, then rank and added ranks.
std::string SkillItemText(int Skill, int Rank, int Added, int Width) {
  return Padded(I18N_Name("SkillMan", SkillMan(Skill).Name), Width) + BStr(Rank + Added);
}

std::string StatItemText(VrennPtr PC, int Stat, int Added, int Width) {
  return Padded(I18N_Name("StatName", StatName(Stat)), Width) + BStr(PC->Stat[Stat] + Added);
}

// The highest level up to X that Pts can pay; 0 when none.
int AffordableLevel(int X, int Pts) {
  // Tries downwards from X, capped at MAXSTARTINGSKILL. With X = 4 and 3 points, ranks 4 and 3
  // cost 7 and 4 and are passed over, and rank 2 for 2 points is returned.
  for (int l = std::min(X, MAXSTARTINGSKILL); l >= 1; --l)
    if (PointsForLevel(l) <= Pts) return l;
  return 0;
}

// Sets the skill to Level when that is a rise, paying its points.
void BuyLevel(VrennPtr PC, int Skill, int Level, int& Pts) {
  // AffordableLevel returns 0 when nothing can be paid; the skill and the points must then stay as
  // they are.
  if (Level <= 0) return;
  SetNAtt(PC->NA, NAG_SKILL, static_cast<std::int16_t>(Skill), Level);
  Pts -= PointsForLevel(Level);
}

void LeftoverToExperience(VrennPtr PC, int Pts) {
  // Each unspent point becomes 100 experience, so 3 points give 300. Zero or a negative rest adds
  // nothing.
  if (Pts > 0) AddNAtt(PC->NA, NAG_EXPERIENCE, NAS_TOTALXP, Pts * 100);
}

}  // namespace

std::string RCPromptMessage, RCDescMessage, RCCaption;

int PointsForLevel(int Level) {
  if (Level < 1 || Level > 5) return 0;
  return kPointsForLevel[static_cast<std::size_t>(Level - 1)];
}

int BeginnerSkill(int i) {
  if (i < 1 || i > NUMBEGINNERSKILLS) return 0;
  return kBeginnerSkills[static_cast<std::size_t>(i - 1)];
}

// Draws the whole screen from the shared state but does not flip it; ShowStep does that after its
// call. The border goes first, so the sheet and texts land on top of it.
void RandCharRedraw() {
  DrawCharGenBorder();
  if (RCPC != nullptr) CharacterDisplay(RCPC, nullptr);
  NFGameMsg(RCDescMessage, ZONE_CHARGENDESC, InfoGreen);
  NFGameMsg(RCPromptMessage, ZONE_CHARGENPROMPT, InfoGreen);
  if (!RCCaption.empty()) NFGameMsg(RCCaption, ZONE_CHARGENCAPTION, InfoGreen);
}

std::string SkillDesc(int N) {
  if (N < 1 || N > NUMSKILL) return std::string();
  return "[" + I18N_Name("StatName", StatName(SkillMan(N).Stat)) + "] " + MsgString("SKILL_" + BStr(N));
}

// Reads at most eight words, counting rejected ones too, so n can never pass the end of Skills.
// Returns how many entries were filled; the entries behind them are left unset.
int JobSkills(const std::string& JobLine, int (&Skills)[8]) {
  int n = 0;
  std::string rest = RetrieveAString(JobLine);
  for (int read = 0; read < 8; ++read) {
    DeleteWhiteSpace(rest);
    if (rest.empty()) break;
    const std::string word = ExtractWord(rest);
    // Only digits and minus signs count as a number. A word such as "-5" passes this test but is
    // then turned away by the range check.
    bool number = !word.empty();
    for (char c : word) number = number && ((c >= '0' && c <= '9') || c == '-');
    // ExtractValue works on a copy, so the log line can still quote the whole word.
    std::string w = word;
    const std::int32_t k = number ? ExtractValue(w) : 0;
    if (!number || k < 1 || k > NUMSKILL) {
      ErrorMessage_Fork("WARNING: " + std::string(JOBS_FILE) + ": job " + JobName(JobLine) +
                        ": skill \"" + word + "\" is not a skill number 1.." + BStr(NUMSKILL) + "; left out");
      continue;
    }
    Skills[n++] = k;
  }
  return n;
}

// Returns the chosen item's value. CharacterCreator takes anything other than the two modes as a
// cancel, before a character has been made.
int SelectMode() {
  RPGMenu* menu = StepMenu();
  AddRPGMenuItem(menu, MsgString("RANDCHAR_SMOp0"), MODE_EASY);
  AddRPGMenuItem(menu, MsgString("RANDCHAR_SMOp1"), MODE_REGULAR);
  ShowStep(MsgString("RANDCHAR_SMPrompt"), MsgString("RANDCHAR_SMDesc"));
  const std::int32_t r = SelectMenu(menu, Graphical() ? RandCharRedraw : nullptr);
  DisposeRPGMenu(menu);
  return r;
}

int SelectGender() {
  RPGMenu* menu = StepMenu();
  AddRPGMenuItem(menu, I18N_Name("GenderName", GenderName(NAV_MALE)), NAV_MALE);
  AddRPGMenuItem(menu, I18N_Name("GenderName", GenderName(NAV_FEMALE)), NAV_FEMALE);
  ShowStep(MsgString("RANDCHAR_SGPrompt"), MsgString("RANDCHAR_SGDesc"));
  const std::int32_t r = SelectMenu(menu, Graphical() ? RandCharRedraw : nullptr);
  DisposeRPGMenu(menu);
  return r;
}

int SelectAge() {
  RPGMenu* menu = StepMenu();
  const std::string label = I18N_MsgString("SelectAge", "years old");
  // The item values are offsets from age 20, so the menu offers 16 to 30, and the offset is what
  // CharacterCreator stores and reckons with. The number replaces the "#" of the translated label;
  // a label without one is shown as it is.
  for (int a = -4; a <= 10; ++a) {
    std::string text = label;
    const std::size_t hash = text.find('#');
    if (hash != std::string::npos) text.replace(hash, 1, BStr(20 + a));
    AddRPGMenuItem(menu, text, a);
  }
  ShowStep(MsgString("RANDCHAR_SAPrompt"), MsgString("RANDCHAR_SADesc"));
  const std::int32_t r = SelectMenu(menu, Graphical() ? RandCharRedraw : nullptr);
  DisposeRPGMenu(menu);
  return r;
}

// Draws a father's and a mother's job, builds the biography from them and, with CanEdit, draws
// again until the player accepts. Experience is given only after the loop, so refused histories
// leave nothing behind but a BIO1 text that the next one replaces.
void GenerateFamilyHistory(VrennPtr PC, std::int32_t& /*Cash*/, bool CanEdit) {
  if (PC == nullptr) return;
  JobList jobs;
  RPGMenu* menu = StepMenu();
  AddRPGMenuItem(menu, MsgString("RANDCHAR_FHAccept"), 1);
  AddRPGMenuItem(menu, MsgString("RANDCHAR_FHDecline"), -1);
  SAttPtr father = nullptr, mother = nullptr;
  std::string text;
  for (;;) {
    // One draw in three leaves this parent unknown. An unknown parent is a null pointer, and so is
    // any that SelectRandomSAtt cannot supply; the branches below treat both alike.
    const std::int32_t f = Random(3);
    father = f == 0 ? nullptr : SelectRandomSAtt(jobs.L);
    const std::int32_t m = Random(3);
    mother = m == 0 ? nullptr : SelectRandomSAtt(jobs.L);
    if (father == nullptr && mother == nullptr) {
      text = MsgString("RANDCHAR_WCF");
    } else if (mother == nullptr) {
      text = MsgString("RANDCHAR_F1") + LocalJobName(father->Info) + MsgString("RANDCHAR_F2");
    } else if (father == nullptr) {
      text = MsgString("RANDCHAR_M1") + LocalJobName(mother->Info) + MsgString("RANDCHAR_M2");
    } else if (father == mother) {
      // The pointers are compared, not the texts: this case is both draws landing on the same
      // entry of the list.
      text = MsgString("RANDCHAR_FHBothParents1") + LocalJobName(father->Info) +
             MsgString("RANDCHAR_FHBothParents2");
    } else if (Random(2) == 1) {
      text = MsgString("RANDCHAR_FM1") + LocalJobName(father->Info) + MsgString("RANDCHAR_FM2") +
             LocalJobName(mother->Info) + MsgString("RANDCHAR_FM3");
    } else {
      text = MsgString("RANDCHAR_MF1") + LocalJobName(mother->Info) + MsgString("RANDCHAR_MF2") +
             LocalJobName(father->Info) + MsgString("RANDCHAR_MF3");
    }
    // The 7 bytes held back are for "BIO1 <" and the closing bracket. The text is set before the
    // step is shown, so the sheet drawn with the menu already has this history.
    SetSAtt(PC->SA, "BIO1 <" + CutShortString(text, SHORT_STRING_MAX - 7) + ">");
    if (!CanEdit) break;
    ShowStep(MsgString("RANDCHAR_FHPrompt"), MsgString("RANDCHAR_FHDesc"));
    // Only 1 accepts; any other result, a cancel included, draws a new family.
    if (SelectMenu(menu, Graphical() ? RandCharRedraw : nullptr) == 1) break;
  }
  DisposeRPGMenu(menu);
  // A child of no known parents learnt nothing from a trade: one share of
  // plain experience, as for a parent whose job lists no skill.
  if (father == nullptr && mother == nullptr) AddNAtt(PC->NA, NAG_EXPERIENCE, NAS_TOTALXP, 140);
  for (SAttPtr parent : {father, mother}) {
    // Two unknown parents have had their single share of 140 above; without this exit the loop
    // would add 140 for each of them again.
    if (father == nullptr && mother == nullptr) break;
    int skills[8];
    const int n = parent == nullptr ? 0 : JobSkills(parent->Info, skills);
    if (n == 0) {
      AddNAtt(PC->NA, NAG_EXPERIENCE, NAS_TOTALXP, 140);
      continue;
    }
    // A parent's 210 points are split evenly in whole numbers, and the remainder is lost: four
    // skills get 52 each, 208 together.
    for (int i = 0; i < n; ++i)
      AddNAtt(PC->NA, NAG_EXPERIENCE, static_cast<std::int16_t>(NAS_SKILL_XP_BASE + skills[i]),
              PARENTAL_XP / n);
  }
  SetSAtt(PC->SA, "BIO1 <" + CutShortString(text, SHORT_STRING_MAX - 7) + ">");
  ShowSheet();
}

// Lets the player spread StatPt over the stats. The choices stay in added until the menu closes,
// so the stats already on the character can be neither lowered nor sold, and what is left at the
// end is rolled at random.
void AllocateStatPoints(VrennPtr PC, int StatPt) {
  if (PC == nullptr) return;
  // A stat below 1 is raised to 1 and costs one point, whatever it was before. This comes first
  // because the menu texts and the prompt show the values after it.
  for (int s = 1; s <= NumVrennStats; ++s) {
    if (PC->Stat[s] < 1) {
      PC->Stat[s] = 1;
      --StatPt;
    }
  }
  int width = 0;
  for (int s = 1; s <= NumVrennStats; ++s)
    width = std::max<int>(width, WidthMBCharStr(I18N_Name("StatName", StatName(s))));
  width += 2;
  // Indexed by stat number from 1; entry 0 is unused.
  std::array<int, NumVrennStats + 1> added{};
  RPGMenu* menu = StepMenu();
  menu->Mode = RPMNOCLEANUP;
  menu->DTexColor = InfoGreen;
  AttachMenuDesc(menu, ZONE_CHARGENDESC);
  for (int s = 1; s <= NumVrennStats; ++s)
    AddRPGMenuItem(menu, StatItemText(PC, s, 0, width), 1, MsgString("STAT_" + BStr(s)));
  AddRPGMenuItem(menu, MsgString("RANDCHAR_ASPDone"), 2);
  AddStepKeys(menu);
  for (;;) {
    ShowStep(MsgString("RANDCHAR_ASPPrompt") + BStr(StatPt), "",
             MsgString("RANDCHAR_ASPPrompt") + BStr(StatPt));
    const std::int32_t r = SelectMenu(menu, Graphical() ? RandCharRedraw : nullptr);
    if (r == 2) break;
    const int s = menu->SelectItem;
    // The rows were added in stat order, so the row is the stat number. A step key pressed on the
    // last row, the one that ends the menu, gives a row past the stats and is ignored.
    if (s < 1 || s > NumVrennStats) continue;
    int& a = added[static_cast<std::size_t>(s)];
    if (r == 1 && StatPt > 0) {
      // The first 14 added points cost 1 each and further ones 2. With a single point left, the
      // step from 14 to 15 is refused.
      const int cost = a >= 14 ? 2 : 1;
      if (cost > StatPt) continue;
      ++a;
      StatPt -= cost;
    } else if (r == -1 && a > 0) {
      // Must mirror the price above: going from 15 to 14 returns the 2 that step cost, going from
      // 14 to 13 returns 1. Otherwise stepping up and down would gain or lose points.
      StatPt += a >= 15 ? 2 : 1;
      --a;
    }
    RPMLocateByPosition(menu, s)->Msg = StatItemText(PC, s, a, width);
  }
  DisposeRPGMenu(menu);
  for (int s = 1; s <= NumVrennStats; ++s)
    PC->Stat[s] = static_cast<std::int16_t>(PC->Stat[s] + added[static_cast<std::size_t>(s)]);
  if (StatPt > 0) RollStats(PC, StatPt);
  ShowSheet();
}

void EasyStatPoints(VrennPtr PC, int StatPt) {
  if (PC == nullptr) return;
  for (int s = 1; s <= NumVrennStats; ++s) PC->Stat[s] = 10;
  // The 80 is taken off for the flat 10s just set, so RC_STAT_POINTS of 100 leaves 20 to roll.
  // With 80 or fewer nothing is rolled and the 10s stand.
  if (StatPt - 80 > 0) RollStats(PC, StatPt - 80);
  ShowSheet();
}

void ApplyJobBonus(VrennPtr PC, std::int32_t& Cash, const std::string& JobString) {
  if (PC == nullptr) return;
  int skills[8];
  // Counts only the skill numbers JobSkills accepted, and that count sets the money: no skills add
  // 100000, three add 40000, four add 20000, and five or more add nothing.
  const int n = JobSkills(JobString, skills);
  // Adds one rank for each entry, so these ranks are free and do not draw on the skill points of
  // the later step.
  for (int i = 0; i < n; ++i) AddNAtt(PC->NA, NAG_SKILL, static_cast<std::int16_t>(skills[i]), 1);
  // A job of few skills pays better.
  if (n < 5) Cash = sat::Sat32(static_cast<sat::i64>(Cash) + 100000 - 20000 * n);
  SetSAtt(PC->SA, "JOB <" + CutShortString(JobName(JobString), SHORT_STRING_MAX - 6) + ">");
}

void SelectJob(VrennPtr PC, std::int32_t& Cash) {
  if (PC == nullptr) return;
  JobList jobs;
  RPGMenu* menu = StepMenu();
  int n = 0;
  // Only live entries are numbered, from 1, and the chosen number is looked up again with
  // RetrieveSAtt. The two must count alike, or the player gets another job than the one picked.
  for (SAttPtr j = jobs.L; j != nullptr; j = j->Next)
    if (SAttIsLive(j)) AddRPGMenuItem(menu, LocalJobName(j->Info), ++n);
  ShowStep(MsgString("RANDCHAR_JobPrompt"), MsgString("RANDCHAR_JobDesc"));
  const std::int32_t r = SelectMenu(menu, Graphical() ? RandCharRedraw : nullptr);
  DisposeRPGMenu(menu);
  // Without a positive choice the character keeps no job, and neither ranks nor money change.
  if (r > 0) {
    if (SAttPtr job = RetrieveSAtt(jobs.L, r)) ApplyJobBonus(PC, Cash, job->Info);
  }
  ShowSheet();
}

void RandomJob(VrennPtr PC, std::int32_t& Cash) {
  if (PC == nullptr) return;
  JobList jobs;
  if (SAttPtr job = SelectRandomSAtt(jobs.L)) ApplyJobBonus(PC, Cash, job->Info);
  ShowSheet();
}

// Lets the player buy ranks on top of those the character has. The limit of MAXSTARTINGSKILL and
// the price look only at the ranks added here, so a skill with one rank from the job can still get
// five more and reach 6.
void AllocateSkillPoints(VrennPtr PC, int SkillPt) {
  if (PC == nullptr) return;
  int width = 0;
  for (int s = 1; s <= NUMSKILL; ++s)
    width = std::max<int>(width, WidthMBCharStr(I18N_Name("SkillMan", SkillMan(s).Name)));
  width += 2;
  std::array<int, NUMSKILL + 1> added{};
  auto rank = [&](int s) { return static_cast<int>(NAttValue(PC->NA, NAG_SKILL, static_cast<std::int16_t>(s))); };
  RPGMenu* menu = StepMenu(ZONE_SKILLGENMENU);
  menu->Mode = RPMNOCLEANUP;
  menu->DTexColor = InfoGreen;
  AttachMenuDesc(menu, ZONE_SKILLGENDESC);
  for (int s = 1; s <= NUMSKILL; ++s) AddRPGMenuItem(menu, SkillItemText(s, rank(s), 0, width), s, SkillDesc(s));
  AddRPGMenuItem(menu, MsgString("RANDCHAR_ASPDone"), -2);
  AddStepKeys(menu);
  for (;;) {
    int picked = 0;
    for (int s = 1; s <= NUMSKILL; ++s)
      if (rank(s) + added[static_cast<std::size_t>(s)] > 0) ++picked;
    // Counts skills with any rank, whether from the job or bought here, and warns by colour once
    // that number brings a penalty. It is set before ShowStep, which uses it.
    RCCaptionColor = TooManySkillsPenalty(PC, picked) > 0 ? EnemyRed : InfoHiLight;
    ShowStep(MsgString("RANDCHAR_ASPPrompt") + BStr(SkillPt), "",
             MsgString("RANDCHAR_ASPPrompt") + BStr(SkillPt));
    const std::int32_t r = SelectMenu(menu, Graphical() ? RandCharRedraw : nullptr);
    // The end item needs a value of its own: -1 is already the step down, and positive values are
    // the skill rows or the step up.
    if (r == -2) break;
    const int s = menu->SelectItem;
    if (s < 1 || s > NUMSKILL) continue;
    int& a = added[static_cast<std::size_t>(s)];
    // Picking a row returns its skill number and the right key returns 1, so any positive result
    // means one rank more; the skill itself comes from SelectItem.
    if (r > 0 && SkillPt > 0 && a < MAXSTARTINGSKILL) {
      // The next rank costs the ranks added so far (the first one 1).
      const int cost = std::max(1, a);
      if (cost > SkillPt) continue;
      ++a;
      SkillPt -= cost;
    } else if (r == -1 && a > 0) {
      // The rank is taken off first, so the refund equals what that rank cost: going from 3 to 2
      // returns 2, the price of going from 2 to 3.
      --a;
      SkillPt += std::max(1, a);
    }
    RPMLocateByPosition(menu, s)->Msg = SkillItemText(s, rank(s), a, width);
  }
  DisposeRPGMenu(menu);
  RCCaptionColor = InfoHiLight;
  for (int s = 1; s <= NUMSKILL; ++s)
    if (added[static_cast<std::size_t>(s)] > 0)
      AddNAtt(PC->NA, NAG_SKILL, static_cast<std::int16_t>(s), added[static_cast<std::size_t>(s)]);
  LeftoverToExperience(PC, SkillPt);
  ShowSheet();
}

// Spends SkillPt without asking: three fixed skills first, then three of skills 1..4 and three of
// 6..9, then random beginner skills until the points run out. What still remains becomes
// experience.
void RandomSkillPoints(VrennPtr PC, int SkillPt) {
  if (PC == nullptr) return;
  const std::int32_t piloting = Random(2);
  // This and the next two purchases are not checked against the points left. Their dearest outcome
  // is 11 + 11 + 4 = 26, which RC_SKILL_POINTS of 50 covers; a caller with fewer than 26 could
  // drive the sum below zero.
  BuyLevel(PC, 5, piloting + 4, SkillPt);
  const std::int32_t dodge = Random(2);
  BuyLevel(PC, 10, dodge + 4, SkillPt);
  const std::int32_t talk = Random(3);
  BuyLevel(PC, 19, talk + 1, SkillPt);
  // One skill of 1..4 and one of 6..9 are left out; the two are drawn separately and need not be a
  // matching pair.
  const std::int32_t skip1 = Random(4) + 1;
  const std::int32_t skip2 = Random(4) + 1;
  for (int i = 1; i <= 4; ++i) {
    if (i != skip1) {
      const std::int32_t x = Random(4);
      BuyLevel(PC, i, AffordableLevel(x + 2, SkillPt), SkillPt);
    }
    if (i != skip2) {
      const std::int32_t x = Random(3);
      BuyLevel(PC, i + 5, AffordableLevel(x + 2, SkillPt), SkillPt);
    }
  }
  // The number of tries is bounded because a draw that lands on a skill already above rank 1
  // spends nothing; with every beginner skill there, the loop would otherwise not end.
  for (int tries = 0; tries < 500 && SkillPt > 0; ++tries) {
    const std::int32_t pick = Random(NUMBEGINNERSKILLS);
    const int s = BeginnerSkill(pick + 1);
    if (NAttValue(PC->NA, NAG_SKILL, static_cast<std::int16_t>(s)) > 1) continue;
    const std::int32_t x = Random(3);
    // The wish for rank 3 to 5 shrinks to what can be paid, so small rests are used up: 3 points
    // buy rank 2, and the last one buys rank 1 of the next skill drawn.
    const int level = AffordableLevel(x + 3, SkillPt);
    if (level == 0) break;
    BuyLevel(PC, s, level, SkillPt);
  }
  LeftoverToExperience(PC, SkillPt);
  ShowSheet();
}

void SetTraits(VrennPtr PC) {
  if (PC == nullptr) return;
  // Each trait gives two items, t for one side and t + 7 for the other. The highest t is 7, so the
  // values cannot collide: 3 is the first side of trait 3, and 10 is its other side.
  constexpr int kTraits[] = {3, 4, 5, 7};
  RPGMenu* menu = StepMenu();
  for (int t : kTraits) {
    AddRPGMenuItem(menu, I18N_Name("PTraitName", PTraitName(t, 1)), t);
    AddRPGMenuItem(menu, I18N_Name("PTraitName", PTraitName(t, 2)), t + 7);
  }
  AddRPGMenuItem(menu, MsgString("RANDCHAR_STCancel"), -1);
  // Each pick moves a trait by 25 and uses one of three turns. The same side may be picked again
  // and adds up, while picking both sides of a trait cancels out.
  for (int left = 3; left > 0; --left) {
    ShowStep(MsgString("RANDCHAR_STPrompt") + BStr(left), MsgString("RANDCHAR_STDesc"));
    const std::int32_t r = SelectMenu(menu, Graphical() ? RandCharRedraw : nullptr);
    if (r == -1) break;
    if (r <= 7)
      AddNAtt(PC->NA, NAG_CHARDESCRIPTION, static_cast<std::int16_t>(-r), 25);
    else
      AddNAtt(PC->NA, NAG_CHARDESCRIPTION, static_cast<std::int16_t>(-(r - 7)), -25);
  }
  DisposeRPGMenu(menu);
  ShowSheet();
}

void SelectSprite(VrennPtr PC) {
  if (PC == nullptr) return;
  // The gender has to be on the character already, since it chooses which portrait files are
  // listed.
  const bool female = NAttValue(PC->NA, NAG_CHARDESCRIPTION, NAS_GENDER) == NAV_FEMALE;
  SAttPtr files = CreateFileList(std::string(GRAPHICS_DIRECTORY) + (female ? "por_f_*.*" : "por_m_*.*"));
  const int n = NumSAtts(files);
  if (n == 0) {
    DisposeSAtt(files);
    return;
  }
  // Start on the portrait it has; one that is not in the list starts the
  // list from its first picture.
  const std::string current = PortraitName(PC);
  int at = 1;
  for (int i = 1; i <= n; ++i)
    if (UpCase(RetrieveSAtt(files, i)->Info) == UpCase(current)) at = i;
  RPGMenu* menu = StepMenu();
  AddRPGMenuItem(menu, MsgString("RANDCHAR_NextPicture"), 1);
  AddRPGMenuItem(menu, MsgString("RANDCHAR_LastPicture"), 2);
  AddRPGMenuItem(menu, MsgString("RANDCHAR_AcceptPicture"), -1);
  for (;;) {
    // Each picture is stored before the step is drawn, so the sheet shows it, and the one on view
    // when the menu is left stays on the character.
    SetSAtt(PC->SA, "SDL_PORTRAIT <" + RetrieveSAtt(files, at)->Info + ">");
    ShowStep(MsgString("RANDCHAR_PicturePrompt"), "");
    const std::int32_t r = SelectMenu(menu, Graphical() ? RandCharRedraw : nullptr);
    if (r == -1) break;
    // The position runs from 1 to n and wraps at both ends: with n = 5, next from 5 gives 5 % 5 +
    // 1 = 1, and back from 1 gives 5.
    if (r == 1) at = at % n + 1;
    if (r == 2) at = at == 1 ? n : at - 1;
  }
  DisposeRPGMenu(menu);
  DisposeSAtt(files);
}

VrennPtr CharacterCreator() {
  ClrScreen();
  DrawCharGenBorder();
  // Cleared first, so the mode menu is drawn without a sheet; no character exists until a mode is
  // chosen.
  RCPC = nullptr;
  ShowStep("", "");
  const int mode = SelectMode();
  if (mode != MODE_EASY && mode != MODE_REGULAR) return nullptr;
  VrennPtr pc = NewVrenn(nullptr);
  pc->G = VG_CHARACTER;
  InitVrenn(pc);
  RCPC = pc;
  std::int32_t cash = RC_START_CASH;
  if (Graphical()) SetSAtt(pc->SA, "SDL_COLORS <" + SDL_Colors_CharacterCreate + ">");
  const int gender = SelectGender();
  if (gender != NAV_MALE && gender != NAV_FEMALE) {
    // RCPC must let go of the vrenn before it is disposed, or a later redraw would follow a
    // dangling pointer.
    RCPC = nullptr;
    DisposeVrenn(pc);
    return nullptr;
  }
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_GENDER, gender);
  ShowSheet();
  int age = 0;
  if (mode == MODE_REGULAR) {
    age = SelectAge();
  } else {
    // The draws stand in separate statements because C++ does not fix the order in which the two
    // sides of a minus are evaluated. The result lies between -4 and 9.
    const std::int32_t older = Random(10);
    const std::int32_t younger = Random(5);
    age = older - younger;
  }
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_DAGE, age);
  // Age trades money for experience: offset -4 gives 25 experience and 47000 credits, offset 10
  // gives 375 and 5000.
  AddNAtt(pc->NA, NAG_EXPERIENCE, NAS_TOTALXP, 25 * age + 125);
  cash -= 3000 * age;
  ShowSheet();
  GenerateFamilyHistory(pc, cash, mode == MODE_REGULAR);
  if (mode == MODE_REGULAR) {
    // The job comes before the skill points so that its ranks are on the character when the skill
    // menu shows them and counts the skills held.
    AllocateStatPoints(pc, RC_STAT_POINTS);
    SelectJob(pc, cash);
    AllocateSkillPoints(pc, RC_SKILL_POINTS);
    SetTraits(pc);
  } else {
    EasyStatPoints(pc, RC_STAT_POINTS);
    RandomJob(pc, cash);
    RandomSkillPoints(pc, RC_SKILL_POINTS);
  }
  const std::int32_t bonus = Random(100);
  // At least 1 credit is paid before the bonus. The sum is widened first, since ApplyJobBonus may
  // leave cash at the 32-bit limit.
  AddCash(pc, static_cast<std::int64_t>(std::max<std::int32_t>(cash, 1)) + bonus);
  ShowSheet();
  if (Graphical()) SelectSprite(pc);
  ShowStep(MsgString("RANDCHAR_GetName"), "");
  const std::string name = AskName(MsgString("RANDCHAR_GetName"));
  if (name.empty()) {
    RCPC = nullptr;
    DisposeVrenn(pc);
    ClrScreen();
    return nullptr;
  }
  SetSAtt(pc->SA, "name <" + name + ">");
  RCPC = nullptr;
  ClrScreen();
  return pc;
}

std::string CleanCharacterName(const std::string& Typed, std::string* Why) {
  if (Why) Why->clear();
  std::string s = TrimmedName(Typed);
  // Returns with Why still empty; AskName depends on this to tell a cancel from a refusal.
  if (s.empty()) return s;
  if (std::string why = NameFault(s); !why.empty()) {
    if (Why) *Why = why;
    return std::string();
  }
  // Cut whole characters off the end until the encoded file name fits.
  s = CutShortString(s, SHORT_STRING_MAX - 8);
  while (!s.empty() && BareFileName(s).size() > kMaxFileNameBytes) s = CutShortString(s, s.size() - 1);
  // The cut may have ended the name on a blank, so it is trimmed again. The last check then runs
  // on the final name, which can differ from the one NameFault saw.
  s = TrimmedName(s);
  if (s.empty() || !plat::IsPlainFileName(BareFileName(s))) {
    if (Why) *Why = I18N_MsgString("CharacterName", "Parent");
    return std::string();
  }
  return s;
}

std::string CharacterFileName(const std::string& Name) {
  std::string why;
  const std::string clean = CleanCharacterName(Name, &why);
  // A name that cleaning would shorten is refused, so that two long names cannot quietly end up in
  // the same file. Names from AskName are already clean and pass.
  if (clean.empty() || clean != TrimmedName(Name)) return std::string();
  return PlayerFileName(SAVE_GAME_DIRECTORY, BareFileName(clean));
}

bool WriteSaveForest(const std::string& File, VrennPtr Forest) {
  plat::SafeFile out;
  bool ok = out.Open(File);
  if (ok) {
    SafeFileTextOut text(out);
    // Commit is reached only when the whole forest was written; a failed write aborts the
    // temporary file, so the target is not touched.
    ok = WriteCVrenns(text, Forest);
    if (ok)
      ok = out.Commit();
    else
      out.Abort();
  }
  return ok;
}

bool SaveChar(VrennPtr PC) {
  VrennPtr who = FirstPrimaryCharacter(PC);
  // With nobody to name a file after, there is nothing to save, and this counts as success.
  if (who == nullptr) return true;
  const std::string name = VrennName(who);
  const std::string file = CharacterFileName(name);
  if (file.empty()) {
    ErrorMessage_Fork("ERROR: SaveChar: \"" + name + "\" cannot name a character file");
    DialogMsg(ReplaceHash(I18N_MsgString("SaveChar", "Failed"), name));
    return false;
  }
  // Writes the whole list PC, not just the character that gave the file its name.
  const bool ok = WriteSaveForest(file, PC);
  if (!ok) {
    ErrorMessage_Fork("ERROR: SaveChar: " + file + " could not be written");
    DialogMsg(ReplaceHash(I18N_MsgString("SaveChar", "Failed"), name));
  }
  return ok;
}

// Null can mean failure or simply a file without vrenns; only Why separates them, so a caller that
// cares must pass it. The caller owns the list returned.
VrennPtr ReadSaveForest(const std::string& FName, std::string* Why) {
  auto fail = [&](const char* why) -> VrennPtr {
    if (Why) *Why = why;
    return nullptr;
  };
  if (Why) Why->clear();
  std::FILE* f = plat::OpenFile(FName, "rb");
  if (f == nullptr) return fail("cannot open the file");
  bool ok = false;
  VrennPtr list = ReadCVrenns(f, &ok);
  // Nothing but blank lines may follow the forest: more would be a file
  // that was joined or overwritten in part.
  bool trailing = false;
  // Reading goes on from where ReadCVrenns stopped. The int holds EOF apart from a byte of 255,
  // and "\r" is accepted because the file is opened in binary mode.
  for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
    if (c != '\n' && c != '\r' && c != ' ' && c != '\t') trailing = true;
  std::fclose(f);
  if (!ok) return fail("the file is damaged or cut short");
  if (trailing) {
    // The vrenns were read in full here, so they must be freed before the file is refused.
    DisposeVrenn(list);
    return fail("text follows the saved vrenns");
  }
  // Read and saved again, a file gives the very bytes it was read from.
  RestoreNAttFileOrder(list);
  return list;
}

VrennPtr LoadChar(const std::string& FName) {
  auto fail = [&](const std::string& why) -> VrennPtr {
    ErrorMessage_Fork("ERROR: LoadChar: " + FName + ": " + why);
    DialogMsg(ReplaceHash(I18N_MsgString("LoadChar", "Damaged"), FName));
    return nullptr;
  };
  std::string why;
  VrennPtr list = ReadSaveForest(FName, &why);
  // Null without a reason is a file of no vrenns, which is reported in the same words as a list
  // without a primary character.
  if (list == nullptr) return fail(why.empty() ? "the file holds no character" : why);
  if (FirstPrimaryCharacter(list) == nullptr) {
    DisposeVrenn(list);
    return fail("the file holds no character");
  }
  return list;
}

VrennPtr SelectCharacterFile() {
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  BuildFileMenu(menu, std::string(SAVE_CHARACTER_BASE) + "*.txt");
  std::string file;
  if (menu->NumItem < 1)
    DialogMsg(MsgString("LoadChar_None"));
  else
    file = SelectFile(menu);
  DisposeRPGMenu(menu);
  ClrZone(ZONE_MENU);
  if (file.empty()) return nullptr;
  // The menu shows the names decoded; the file has them encoded.
  const std::string name = PlayerFileName(SAVE_GAME_DIRECTORY, TextEncode(file));
  if (name.empty()) return nullptr;
  return LoadChar(name);
}

// Owns the character from the creator to the end and frees it on each way out, whether or not the
// save succeeded.
void GenerateNewPC() {
  VrennPtr pc = CharacterCreator();
  if (pc == nullptr) return;
  SetSAtt(pc->SA, "VERSION_GENERATE <" + Version_All + ">");
  std::string name = VrennName(pc);
  // Another character of that name keeps its file unless the player says.
  while (plat::FileExists(CharacterFileName(name)) && !AskToReplace(name)) {
    ClrScreen();
    name = AskName(MsgString("RANDCHAR_GetName"));
    if (name.empty()) {
      DialogMsg(I18N_MsgString("SaveChar", "NotSaved"));
      DisposeVrenn(pc);
      return;
    }
    // SaveChar takes the file name from the character itself, so the new name must be stored
    // there. The loop then tests that name as well, since it may also belong to an existing file.
    SetSAtt(pc->SA, "name <" + name + ">");
  }
  ClrScreen();
  if (SaveChar(pc)) DialogMsg(ReplaceHash(I18N_MsgString("SaveChar", "Saved"), name));
  DisposeVrenn(pc);
}

void ResetRandChar() {
  // Drops the pointer without disposing the character, which belongs to whoever ran the creator.
  RCPC = nullptr;
  RCCaptionColor = InfoHiLight;
  RCPromptMessage.clear();
  RCDescMessage.clear();
  RCCaption.clear();
}

void InitRandChar() {
  // The registry is given the address of RCPC itself, so it follows whatever the variable points
  // to later; file scope keeps that address valid for the whole run.
  Attach_SmartPointer("RCPC: VrennPtr", &RCPC);
  ResetRandChar();
}

void DoneRandChar() { ResetRandChar(); }
