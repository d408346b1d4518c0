#include "core/base/saturate.h"
#include "core/base/vrenns_base.h"

#include <cstdint>
#include <new>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/nodepool.h"
#include "core/base/program.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/rnd.h"
#include "core/base/startup.h"
#include "core/base/textlines.h"
#include "core/base/texutil.h"
#include "platform/files.h"

bool Startup_OK = true;

namespace {

int64_t g_live_satts = 0;
int64_t g_freed_satts = 0;

// Freed nodes get an all-ones link, so that a stale pointer that follows it
// fails at once instead of reading reused memory.
SAtt* const kFreedSAttLink = reinterpret_cast<SAtt*>(~static_cast<std::uintptr_t>(0));

static_assert(alignof(SAtt) <= NodePool::kAlign);
constinit NodePool g_satt_pool(sizeof(SAtt));

inline char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Every new SAtt goes through here: the registry clears any variable left
// pointing at this address from an earlier release.
SAttPtr NewSAttNode() {
  SAttPtr n = new (g_satt_pool.Take()) SAtt{std::string(), nullptr};
  ++g_live_satts;
  CheckAndNil_Pointer("CreateSAtt() New", n, true);
  Trace_MemoryLeak("CreateSAtt() New", n);
  return n;
}

void FreeSAttNode(SAttPtr n, std::string_view label) {
  CheckAndNil_Pointer(label, n, true);
  Trace_MemoryLeak(label, n);
  n->Info = "@";
  n->Next = kFreedSAttLink;
  n->~SAtt();
  g_satt_pool.Give(n);
  --g_live_satts;
  ++g_freed_satts;
}

// Appends a node holding text after *tail (or as the head), keeping the
// tail so that long lists are built in linear time.
void AppendLine(SAttPtr& head, SAttPtr& tail, std::string_view text) {
  SAttPtr n = NewSAttNode();
  n->Info = CutShortString(std::string(text));
  if (tail)
    tail->Next = n;
  else
    head = n;
  tail = n;
}

std::string NotFound(const char* dir) { return std::string("Directory \"") + dir + "\" is not found."; }

}  // namespace

int64_t NumLiveSAttAllocations() { return g_live_satts; }
int64_t NumFreedSAtts() { return g_freed_satts; }

std::string RetrieveAString(std::string_view line) {
  std::size_t a = line.find('<');
  if (a == std::string_view::npos) return std::string();
  std::size_t b = line.find('>');
  if (b == std::string_view::npos) return std::string(line.substr(a + 1));
  if (b < a) return std::string();
  return std::string(line.substr(a + 1, b - a - 1));
}

SAttPtr LastSAtt(SAttPtr list) {
  if (!list) return nullptr;
  while (list->Next) list = list->Next;
  return list;
}

namespace {

// At most a few lists are indexed; a change to any other list costs a
// compare per watched head.
constexpr int kMaxWatched = 8;
SAttPtr* g_watched[kMaxWatched] = {};
int g_num_watched = 0;
uint64_t g_watched_epoch = 0;

// Through the watched variable, or through a copy of the head it holds.
inline void Touch(const SAttPtr& list) {
  for (int i = 0; i < g_num_watched; ++i) {
    if (g_watched[i] == &list || (list != nullptr && *g_watched[i] == list)) {
      ++g_watched_epoch;
      return;
    }
  }
}

}  // namespace

void WatchSAttHead(SAttPtr* head) {
  for (int i = 0; i < g_num_watched; ++i)
    if (g_watched[i] == head) return;
  if (g_num_watched < kMaxWatched) g_watched[g_num_watched++] = head;
}

void UnwatchSAttHead(SAttPtr* head) {
  for (int i = 0; i < g_num_watched; ++i) {
    if (g_watched[i] == head) {
      g_watched[i] = g_watched[--g_num_watched];
      g_watched[g_num_watched] = nullptr;
      break;
    }
  }
}

uint64_t WatchedSAttEpoch() { return g_watched_epoch; }

void NoteSAttChange(const SAttPtr& list) { Touch(list); }

SAttPtr CreateSAtt(SAttPtr& list) {
  Touch(list);
  SAttPtr n = NewSAttNode();
  SAttPtr last = LastSAtt(list);
  if (last)
    last->Next = n;
  else
    list = n;
  return n;
}

SAttPtr AppendSAttAfter(SAttPtr& list, SAttPtr last) {
  Touch(list);
  SAttPtr n = NewSAttNode();
  if (last)
    last->Next = n;
  else
    list = n;
  return n;
}

SAttPtr StoreSAtt(SAttPtr& list, std::string_view line) {
  SAttPtr n = CreateSAtt(list);
  n->Info = CutShortString(std::string(line));
  return n;
}

bool LabelsMatch(std::string_view info, std::string_view label) {
  if (info.empty() || label.empty()) return false;
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < info.size() && IsBlank(info[i])) ++i;
    while (j < label.size() && IsBlank(label[j])) ++j;
    if (i < info.size() && j < label.size() && Up(info[i]) == Up(label[j])) {
      ++i;
      ++j;
      continue;
    }
    break;
  }
  return j >= label.size() && i < info.size() && info[i] == '<';
}

bool EntryLabelKey(std::string_view info, std::string& key) {
  key.clear();
  const std::size_t lt = info.find('<');
  if (lt == std::string_view::npos) return false;
  for (std::size_t i = 0; i < lt; ++i)
    if (!IsBlank(info[i])) key.push_back(Up(info[i]));
  return true;
}

bool LabelKey(std::string_view label, std::string& key) {
  key.clear();
  if (label.empty()) return false;
  for (char c : label) {
    if (c == '<') return false;
    if (!IsBlank(c)) key.push_back(Up(c));
  }
  return true;
}

SAttPtr FindSAtt(SAttPtr list, std::string_view label) {
  // LabelsMatch folds the case of both sides itself, so the label is used
  // as given: no upper-cased copy on every lookup.
  if (label.empty()) return nullptr;
  for (SAttPtr n = list; n; n = n->Next)
    if (LabelsMatch(n->Info, label)) return n;
  return nullptr;
}

SAttPtr FindSAttInLongList(SAttPtr list, std::string_view label) {
  if (label.empty()) return nullptr;
  // The byte an entry must begin with to carry the label, unless it begins
  // with a blank: the label's first letter in either case, or '<' for a
  // label of blanks alone.
  std::size_t j = 0;
  while (j < label.size() && IsBlank(label[j])) ++j;
  const char first = j < label.size() ? Up(label[j]) : '<';
  const char other = (first >= 'A' && first <= 'Z') ? static_cast<char>(first - 'A' + 'a') : first;
  for (SAttPtr n = list; n; n = n->Next) {
    const std::string& info = n->Info;
    if (info.empty()) continue;
    const char c = info[0];
    if (c != first && c != other && !IsBlank(c)) continue;
    if (LabelsMatch(info, label)) return n;
  }
  return nullptr;
}

std::string SAttValueInLongList(SAttPtr list, std::string_view label) {
  SAttPtr n = FindSAttInLongList(list, label);
  return n ? RetrieveAString(n->Info) : std::string();
}

std::string SAttValue(SAttPtr list, std::string_view label) {
  SAttPtr n = FindSAtt(list, label);
  return n ? RetrieveAString(n->Info) : std::string();
}

int16_t SAttValueToInt(SAttPtr list, std::string_view label) {
  std::string v = SAttValue(list, label);
  std::size_t i = 0, end = v.size();
  while (i < end && IsBlank(v[i])) ++i;
  while (end > i && IsBlank(v[end - 1])) --end;
  if (i == end) return 0;
  bool neg = false;
  if (v[i] == '-' || v[i] == '+') {
    neg = v[i] == '-';
    ++i;
  }
  if (i == end) return 0;
  int64_t n = 0;
  for (; i < end; ++i) {
    unsigned char c = static_cast<unsigned char>(v[i]);
    if (c < '0' || c > '9') return 0;
    if (n < 100000) n = n * 10 + (c - '0');
  }
  if (neg) n = -n;
  return sat::Sat16(n);
}

SAttPtr SetSAtt(SAttPtr& list, std::string_view line) {
  Touch(list);
  std::string rest(line);
  std::string label = ExtractWord(rest);
  SAttPtr found = FindSAtt(list, label);
  std::string value = RetrieveAString(line);
  if (!value.empty()) {
    if (!found) found = CreateSAtt(list);
    found->Info = CutAttributeLine(std::string(line));
    return found;
  }
  if (found) found->Info = "@";
  return found;
}

namespace {

enum class Suffix { None, Read, Unsure };

// The attack history adds hundreds of numbered entries to one list, and each
// addition looks at every entry before it, so the common shapes are read in
// place: the label followed by plain digits and a blank (what AddSAtt itself
// writes) gives its number, a line that does not start with the label is
// skipped. Anything else is left to the full word reader, which decides.
Suffix QuickSuffix(const std::string& info, const std::string& up, int64_t& k) {
  if (info.empty() || info[0] == ' ' || info[0] == '\t') return Suffix::Unsure;
  for (unsigned char c : up)
    if (c >= 0x80) return Suffix::Unsure;
  std::size_t i = 0;
  for (; i < up.size(); ++i) {
    if (i >= info.size()) return Suffix::None;
    unsigned char c = static_cast<unsigned char>(info[i]);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c != static_cast<unsigned char>(up[i])) return Suffix::None;
  }
  int64_t v = 0;
  std::size_t digits = 0;
  for (; i < info.size() && info[i] >= '0' && info[i] <= '9'; ++i, ++digits) {
    if (digits >= 10) return Suffix::Unsure;
    v = v * 10 + (info[i] - '0');
  }
  if (digits == 0 || i >= info.size() || (info[i] != ' ' && info[i] != '\t')) return Suffix::Unsure;
  k = v > INT32_MAX ? 0 : v;  // a number too big for the reader reads 0
  return Suffix::Read;
}

}  // namespace

SAttPtr AddSAtt(SAttPtr& list, std::string_view label, std::string_view value) {
  std::string up = UpCase(std::string(label));
  int64_t n = 1;
  for (SAttPtr a = list; a; a = a->Next) {
    int64_t k = 0;
    switch (QuickSuffix(a->Info, up, k)) {
      case Suffix::None:
        continue;
      case Suffix::Read:
        break;
      case Suffix::Unsure: {
        std::string rest = a->Info;
        std::string word = UpCase(ExtractWord(rest));
        if (word.compare(0, up.size(), up) != 0) continue;
        std::string num = word.substr(up.size());
        k = ExtractValue(num);
        break;
      }
    }
    if (k >= n) n = k + 1;
  }
  if (n > INT32_MAX) n = INT32_MAX;
  std::string line = up + BStr(static_cast<int32_t>(n)) + " <";
  line.append(value);
  line += ">";
  return SetSAtt(list, line);
}

void RemoveSAtt(SAttPtr& list, SAttPtr node) {
  Touch(list);
  if (node) node->Info = "@";
}

void PurgeSAtt(SAttPtr& list) {
  Touch(list);
  SAttPtr* link = &list;
  while (*link) {
    SAttPtr n = *link;
    if (n->Info == "@") {
      *link = n->Next;
      FreeSAttNode(n, "PurgeSAtt() Dispose");
    } else {
      link = &n->Next;
    }
  }
}

void DisposeSAtt(SAttPtr& list) {
  Touch(list);
  SAttPtr n = list;
  list = nullptr;
  while (n) {
    SAttPtr next = n->Next;
    FreeSAttNode(n, "DisposeSAtt() Dispose");
    n = next;
  }
}

bool SAttIsLive(const SAtt* node) { return node && !node->Info.empty() && node->Info[0] != '@'; }

int16_t NumSAtts(SAttPtr list) {
  int32_t count = 0;
  for (SAttPtr n = list; n; n = n->Next)
    if (SAttIsLive(n) && count < INT16_MAX) ++count;
  return static_cast<int16_t>(count);
}

SAttPtr RetrieveSAtt(SAttPtr list, int32_t n) {
  if (n <= 0) return nullptr;
  for (SAttPtr a = list; a; a = a->Next)
    if (SAttIsLive(a) && --n == 0) return a;
  return nullptr;
}

SAttPtr SelectRandomSAtt(SAttPtr list) {
  int16_t count = NumSAtts(list);
  if (count <= 0) return list;
  int32_t r = Random(count);
  return RetrieveSAtt(list, r + 1);
}

SAttPtr SelectRndXSAtt(SAttPtr list) {
  int16_t count = NumSAtts(list);
  if (count <= 0) return list;
  int32_t r = RndX(static_cast<uint16_t>(count));
  return RetrieveSAtt(list, r + 1);
}

int16_t NumHeadMatches(std::string_view head, SAttPtr list) {
  const std::string h(head);
  int32_t count = 0;
  for (SAttPtr n = list; n; n = n->Next)
    if (HeadMatchesString(h, n->Info) && count < INT16_MAX) ++count;
  return static_cast<int16_t>(count);
}

SAttPtr FindHeadMatch(std::string_view head, SAttPtr list, int32_t n) {
  if (n <= 0) return nullptr;
  const std::string h(head);
  for (SAttPtr a = list; a; a = a->Next)
    if (HeadMatchesString(h, a->Info) && --n == 0) return a;
  return nullptr;
}

// ---------------------------------------------------------------------------
// String-list files.

std::string PlayerFileName(std::string_view dir, std::string_view name) {
  const std::string leaf(name);
  if (!plat::IsPlainFileName(leaf)) return std::string();
  std::string out(dir);
  if (!out.empty() && out.back() != '\\' && out.back() != '/') out += OS_DIR_SEPARATOR;
  return out + leaf;
}

bool SaveStringList(const std::string& name, SAttPtr list) {
  // The lists written here are the player's (address book, histories):
  // their names stay below the game directory.
  if (!plat::IsConfinedPath(name)) {
    ErrorMessage("ERROR: SaveStringList(): the file name \"" + name + "\" is refused; nothing is written.");
    return false;
  }
  plat::SafeFile f;
  std::string why;
  bool ok = f.Open(name);
  if (ok) ok = WriteStringList(f, list, &why);
  if (!why.empty()) {
    f.Abort();
    ErrorMessage("ERROR: SaveStringList(): " + why + " of \"" + name + "\" holds a line break; the old file is kept.");
    return false;
  }
  if (ok) ok = f.Commit();
  if (!ok) {
    f.Abort();
    ErrorMessage("ERROR: SaveStringList(): can not write \"" + name + "\"; the old file is kept.");
  }
  return ok;
}

bool WriteStringList(plat::SafeFile& f, SAttPtr list, std::string* Why) {
  // One entry a line: an entry holding a line end would come back as two
  // (or lose its "\r"), so the list is refused before anything is written.
  int32_t index = 0;
  for (SAttPtr n = list; n; n = n->Next) {
    ++index;
    if (n->Info.find_first_of("\r\n") != std::string::npos) {
      if (Why) *Why = "entry " + std::to_string(index);
      return false;
    }
  }
  bool ok = f.WriteLine(STRING_LIST_HEADER);
  for (SAttPtr n = list; ok && n; n = n->Next) ok = f.WriteLine(n->Info);
  return ok;
}

SAttPtr LoadStringList(const std::string& name) {
  plat::OpenError why = plat::OpenError::None;
  std::FILE* f = plat::OpenFile(name, "rb", &why);
  if (!f) {
    // A missing file is the callers' business; anything else in its place
    // (a directory, a FIFO, a device) is refused and said once.
    if (why != plat::OpenError::Missing)
      ErrorMessage_Fork("ERROR: LoadStringList(): \"" + name + "\" " + plat::DescribeOpenError(why) + ".");
    return nullptr;
  }
  SAttPtr head = nullptr, tail = nullptr;
  FileTextIn in(f);
  std::string line;
  bool first = true;
  while (in.ReadLine(line)) {
    if (first) {
      first = false;
      continue;
    }
    // The cut to the short-string length can fall inside a run of
    // carriage returns; an entry never ends in one (the writer would
    // refuse it, and no text of the game ends so).
    std::string entry = CutShortString(line);
    while (!entry.empty() && entry.back() == '\r') entry.pop_back();
    if (!entry.empty()) AppendLine(head, tail, entry);
  }
  bool failed = in.Failed();
  std::fclose(f);
  if (failed) {
    ErrorMessage_Fork("ERROR: LoadStringList(): can not read \"" + name + "\".");
    DisposeSAtt(head);
    return nullptr;
  }
  return head;
}

void ExpandFileList(SAttPtr& list, const std::string& pattern) {
  SAttPtr tail = LastSAtt(list);
  for (const std::string& name : plat::ListFiles(pattern)) AppendLine(list, tail, TextDecode(name));
}

SAttPtr CreateFileList(const std::string& pattern) {
  SAttPtr list = nullptr;
  ExpandFileList(list, pattern);
  return list;
}

// ---------------------------------------------------------------------------
// Start-up.

namespace {

constexpr const char* kDataDirs[] = {"Design", "Series", "GameData", "Image"};

bool NeedsDir(const char* dir) { return std::string(dir) != "Image" || Program_Kind == ProgramKind::Graphical; }

bool HoldsAnyDataDir(const std::string& prefix) {
  for (const char* dir : kDataDirs)
    if (plat::DirectoryExists(prefix + dir)) return true;
  return false;
}

bool HoldsEveryDataDir(const std::string& prefix) {
  for (const char* dir : kDataDirs)
    if (NeedsDir(dir) && !plat::DirectoryExists(prefix + dir)) return false;
  return true;
}

// Started away from any data directory (none of its folders here): the
// shipped data may stand beside the program, as in the build tree
// (build/<preset>/game/programs -> data) or an installed tree
// (bin -> share/quellmark-zorva). The working directory moves there, so
// SaveGame and debug.log go with the data, not where the game was started.
void FindDataDirectoryNearProgram() {
  if (HoldsAnyDataDir("")) return;
  std::string dir = plat::ExecutableDirectory();
  for (int up = 0; up < 6 && !dir.empty(); ++up) {
    for (const char* sub : {"", "/data", "/share/quellmark-zorva"}) {
      const std::string candidate = dir + sub;
      const std::string started_in = plat::CurrentDirectory();
      if (HoldsEveryDataDir(candidate + "/") && plat::ChangeDirectory(candidate)) {
        if (!started_in.empty()) RelocateLogFile(started_in);
        ErrorMessage("Using the data directory " + candidate + ".");
        return;
      }
    }
    if (dir == "/") break;
    std::size_t slash = dir.rfind('/');
    dir = slash == 0 ? "/" : dir.substr(0, slash);
  }
}

}  // namespace

void CheckDirectoryPresent() {
  FindDataDirectoryNearProgram();
  for (const char* dir : kDataDirs) {
    if (!NeedsDir(dir)) continue;
    if (!plat::DirectoryExists(dir)) {
      ErrorMessage(NotFound(dir));
      Startup_OK = false;
    }
  }
  // Started somewhere else than the data directory: say how to start it,
  // and leave no SaveGame behind where it was started.
  if (!Startup_OK) {
    ErrorMessage("Quellmark Zorva runs in its data directory, the one that holds Design, GameData and "
                 "Series, and looks for it beside the program too: change to it first, or start the game "
                 "with scripts/play.");
    HaltProgram(1);
  }
  if (!plat::DirectoryExists("SaveGame")) {
    ErrorMessage(NotFound("SaveGame"));
    ErrorMessage("Making a directory \"SaveGame\" ...");
    if (!plat::MakeDirectory("SaveGame")) {
      ErrorMessage("Can not make a directory.");
      HaltProgram(1);
    }
  }
}

void InitVrennsBase() {
  UnitStartLine("vrenns_base.pp");
  CheckDirectoryPresent();
}

void DoneVrennsBase() { UnitDoneLine("vrenns_base.pp"); }
