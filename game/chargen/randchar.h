// The character creator and the character file. A new player character is
// built step by step (mode, gender, age, family history, stats, job,
// skills, traits, money, portrait in the graphical program, name); the
// result is either handed to a campaign or written as "SaveGame\CHA<name>.txt".
#pragma once

#include <cstdint>
#include <string>

#include "core/model/chartables.h"  // before SkillDesc(N), which hides the skill record type
#include "core/model/vrenns.h"

constexpr int MODE_EASY = 0;
constexpr int MODE_REGULAR = 1;
constexpr int PARENTAL_XP = 210;
constexpr int MAXSTARTINGSKILL = 5;
constexpr int NUMBEGINNERSKILLS = 13;
constexpr int RC_STAT_POINTS = 100;
constexpr int RC_SKILL_POINTS = 50;
constexpr std::int32_t RC_START_CASH = 35000;

// Total skill points of a starting rank 1..5; 0 outside.
int PointsForLevel(int Level);
// Beginner skill i, 1..NUMBEGINNERSKILLS; 0 outside.
int BeginnerSkill(int i);

// The creator; nil when the player cancels or leaves the name empty. The
// caller owns the character.
VrennPtr CharacterCreator();

// The main menu's "Create Character": the creator, the version stamp, the
// character file (asking before it replaces another character's file), and
// the character is freed again.
void GenerateNewPC();

// The file of a character's name: "SaveGame\CHA" + the encoded name and
// ".txt"; empty when the name cannot make a file name.
std::string CharacterFileName(const std::string& Name);
// A typed name made fit for a character: blanks around it dropped, cut on a
// character boundary until its file name fits the file system. Empty, with
// Why set, when it holds what no file name may ("<", ">", "/", "\", "..",
// control bytes); empty with Why empty when nothing was typed.
std::string CleanCharacterName(const std::string& Typed, std::string* Why = nullptr);

// Writes the file named after the first live primary character of the list
// (nothing, and true, when there is none) through a temporary file; false
// when the write failed, the old file then as it was.
bool SaveChar(VrennPtr PC);
// Reads a character file strictly: a damaged or truncated file, or one that
// holds no character, gives nil with a log line and a dialog message.
VrennPtr LoadChar(const std::string& FName);
// The strict reader behind LoadChar, for every player file of saved vrenns
// (characters, units): nil for a file that cannot be opened, is damaged or
// cut short, or has text after its vrenns, with Why saying which (and
// empty, with nil, for a file of no vrenns at all). The vrenns come back
// with their attributes in file order, so a file read and written again is
// the same file.
VrennPtr ReadSaveForest(const std::string& FName, std::string* Why = nullptr);
// Its writer: the forest through a temporary file renamed over File; false
// when anything failed, the old file then as it was.
bool WriteSaveForest(const std::string& File, VrennPtr Forest);


// A file menu of the saved characters; the one chosen, read (nil when
// the player cancels, when there is none or when it cannot be read).
VrennPtr SelectCharacterFile();

// The steps, for the creator and its tests.
int SelectMode();
int SelectGender();
int SelectAge();
void GenerateFamilyHistory(VrennPtr PC, std::int32_t& Cash, bool CanEdit);
void AllocateStatPoints(VrennPtr PC, int StatPt);
void EasyStatPoints(VrennPtr PC, int StatPt);
void SelectJob(VrennPtr PC, std::int32_t& Cash);
void RandomJob(VrennPtr PC, std::int32_t& Cash);
void ApplyJobBonus(VrennPtr PC, std::int32_t& Cash, const std::string& JobString);
void AllocateSkillPoints(VrennPtr PC, int SkillPt);
void RandomSkillPoints(VrennPtr PC, int SkillPt);
void SetTraits(VrennPtr PC);
void SelectSprite(VrennPtr PC);
// "[Stat] description" of skill N; empty outside 1..41.
std::string SkillDesc(int N);
// The skill numbers of a job line's bracket part (at most eight, each
// 1..41; others reported in the log and left out).
int JobSkills(const std::string& JobLine, int (&Skills)[8]);

// What RandCharRedraw shows (graphical program): the character being made
// and the texts of the step. RCPC is registered with the pointer registry.
extern std::string RCPromptMessage, RCDescMessage, RCCaption;
void RandCharRedraw();

// Puts the unit's redraw context back to its start-up state.
void ResetRandChar();
void InitRandChar();
void DoneRandChar();
