// The definition-file reader and the content loaders built on it.
//
// Game content that is not code (mecha designs, equipment, archetypes,
// monsters, standard items, scenes, plots) is written in definition files:
// text files of comment lines ("%"), attribute lines ("KEY <value>") and
// command lines (upper-case command words). ReadVrenn turns one such file
// into a checked forest of vrenns; the loaders find files, copy named
// vrenns out of them and keep the four content lists read at start-up.
//
// The reader is forgiving the way a content writer expects: a line it cannot
// use is reported in the log with the file name and line number and left
// out, and nothing half-read is ever linked into the tree. Every part read
// gets the range repair of its kind; a repair is reported too, so shipped
// content can be checked to need none.
//
// The reader sits with the rules, above the character rules, because the
// characters it copies out of the archetypes are individualised on the
// spot: a body, a name and a personality of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/pseudosmartpointer.h"
#include "core/base/textlines.h"
#include "core/model/vrenns.h"

// Longest line kept, and the length from which a line is noted as long.
inline constexpr int MAXLINELENGTH = 255;
inline constexpr int WARNINGLINELENGTH = 232;

// Where the next vrenn goes.
inline constexpr int SLOT_NEXT = 0;
inline constexpr int SLOT_SUB = 1;
inline constexpr int SLOT_INV = 2;

// How deep a definition may nest parts (SUB / INV inside each other). Real
// designs stay below ten; the bound keeps every tree the reader builds
// within what the save text and the recursive tree routines handle.
inline constexpr int DEFINITION_MAX_DEPTH = 50;

// How many definition files may be read inside one another (a list whose
// entries copy entries of other lists while those are still being read).
inline constexpr int DEFINITION_MAX_NESTING = 8;

// The macro words of the definition files.
extern SAttPtr Parser_Macros;

// The four content lists read at start-up.
extern SmartPointer<Vrenn> Archetypes_List;
extern SmartPointer<Vrenn> WMonList;
extern SmartPointer<Vrenn> Standard_Equipment_List;
extern SmartPointer<Vrenn> STC_Item_List;

// One problem the reader reported: the file and line it was found at, and
// the log line written for it. Repairs name the top-level vrenn they were
// made in.
struct ParserProblem {
  std::string file;
  int64_t line = 0;
  std::string message;  // the whole log line, "ERROR: ..." or "WARNING: ..."
  bool repair = false;  // a range repair or a removed part, not a syntax fault
  const Vrenn* top = nullptr;  // the top-level vrenn of a repair (valid until the forest changes)
};

// Collects the problems of every read while it is alive (reads nested in
// one another included); objects nest, the innermost one collects. Used by
// the content checks; the log lines are written either way.
class ParserProblemLog {
public:
  ParserProblemLog();
  ~ParserProblemLog();
  ParserProblemLog(const ParserProblemLog&) = delete;
  ParserProblemLog& operator=(const ParserProblemLog&) = delete;

  const std::vector<ParserProblem>& Problems() const { return problems_; }
  std::size_t Count() const { return problems_.size(); }
  // True when a repair was made somewhere in the tree of this top vrenn.
  bool Repaired(const Vrenn* top) const;

private:
  friend void ReportParserProblem(const std::string&, int64_t, const std::string&, bool, const Vrenn*);
  std::vector<ParserProblem> problems_;
  ParserProblemLog* outer_;
};

// Writes "ERROR: " (or, for a repair, "WARNING: ") + file + ":" + line +
// ": " + text to the log and hands it to the collecting ParserProblemLog.
void ReportParserProblem(const std::string& file, int64_t line, const std::string& text, bool repair,
                         const Vrenn* top);

// ---------------------------------------------------------------------------
// The reader.

// Reads the open file to its end and returns the checked forest; nil for a
// file that defines nothing, and nil (with an error line) when the file
// cannot be read to its end. The name is used in messages and to stop a
// file that, while it is read, asks for entries of itself.
VrennPtr ReadVrenn(TextIn& in, const std::string& fname);
VrennPtr ReadVrenn(std::FILE* f, const std::string& fname);

// Opens a file by the game's name of it and reads it; nil when it is
// missing (no message) or defines nothing.
VrennPtr ReadVrennFile(const std::string& fname);

// ComponentScan, then MetricScan.
void CheckValidity(VrennPtr& forest);
// The range repair of its kind on every live vrenn of the forest and of
// the trees below them.
void ComponentScan(VrennPtr forest);
// Completes or rejects each mecha of the forest and removes the vrenns of
// kind VG_ABSOLUTELYNOTHING with their trees.
void MetricScan(VrennPtr& forest);
// Adds the engine and gyroscope a mecha's body lacks, and marks a mecha
// without exactly one body and one cockpit VG_ABSOLUTELYNOTHING.
void CheckMechaMetrics(VrennPtr mecha);

// ---------------------------------------------------------------------------
// The loaders.

inline constexpr const char* ENEMY_SYMBOL = "UCF";
inline constexpr const char* MYSTERY_SYMBOL = "RUFANI";
inline constexpr const char* BADTHING_SYMBOL = "RUFISXL";
inline constexpr int NUM_ENEMY_TYPES = 2;
inline constexpr int NUM_MYSTERY_TYPES = 5;
inline constexpr int NUM_BADTHING_TYPES = 6;

// The name found in the first directory of the ";"-separated list that has
// it, read; nil when no directory has it.
VrennPtr LoadFile(const std::string& fname, const std::string& dir_list);
// One file drawn among those matching directory + pattern, read.
VrennPtr LoadVrennPattern(const std::string& pattern, const std::string& directory);
// A plot file chosen by the story's enemy, mystery and bad-thing codes.
VrennPtr LoadXRanPlot(const std::string& pattern, const std::string& directory, int enemy, int mystery,
                      int badthing);
// A copy of one live top-level vrenn of a file drawn by pattern.
VrennPtr LoadSingleMecha(const std::string& pattern, const std::string& directory);
// A copy of the vrenn so named in the file; nil when none.
VrennPtr LoadNamedVrenn(const std::string& fname, const std::string& name);

VrennPtr LoadNewMonster_WithoutErrorCheck(const std::string& name);
VrennPtr LoadNewNPC_WithoutErrorCheck(const std::string& name);
VrennPtr LoadNewSTC_WithoutErrorCheck(const std::string& desig);
// The same; a failure is logged and shown ("ERROR: LoadNewMonster failed :
// " + name, and the like).
VrennPtr LoadNewMonster(const std::string& name);
VrennPtr LoadNewNPC(const std::string& name);
VrennPtr LoadNewSTC(const std::string& desig);

// Random name, gender, age, personality shifts and stats.
void IndividualizeNPC(VrennPtr npc);
// Weapons and armour bought at random within the budget; what is left
// becomes the character's money.
void SelectCombatEquipment(VrennPtr npc, VrennPtr equipment, int32_t budget);

// Reads the four content lists, in their order.
void LoadArchetypes();

// Start-up: the macro file, then the four content lists; shut-down frees
// them.
void InitQMParser();
void DoneQMParser();

// ---------------------------------------------------------------------------
// Checks of finished designs, for content writers and the content tests.

// What keeps a mecha from being a complete, legal machine: one body of the
// mecha's size holding an engine (or a custom engine elsewhere) and a
// gyroscope, one cockpit, only modules its form may carry, every part
// allowed where it sits, a way to move that its form can use, at least one
// weapon and some armour. Empty when there is nothing to say.
std::vector<std::string> MechaDesignFaults(const Vrenn* mek);

// "mecha/Battroid", "weapon/2", "scene/-3": the kind of a vrenn and its
// form or subtype, for listings.
std::string KindLabel(const Vrenn* v);
