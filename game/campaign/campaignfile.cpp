/*
 * Writes a running campaign as plain text lines and reads it back. WriteCampaign refuses a board
 * whose scene has no usable tree number, then puts out the board, the frozen maps and the
 * adventure in one fixed order, which ReadCampaign has to follow item by item. Reading goes
 * through Reader, which checks each item and keeps the reason of the first failure. The scene is
 * stored as a tree number, so it can be looked up only once the adventure, the last part, is in;
 * until then the campaign and its board stay separate.
 */
#include "game/campaign/campaignfile.h"

#include <cstdint>
#include <limits>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/model/treenumber.h"
#include "core/model/vrennsave.h"

namespace {

// A decimal number alone on its line (blanks around it allowed), within
// [lo, hi].
bool ParseLine(const std::string& line, int64_t lo, int64_t hi, int64_t& out) {
  std::size_t i = 0;
  std::size_t j = line.size();
  while (i < j && (line[i] == ' ' || line[i] == '\t')) ++i;
  while (j > i && (line[j - 1] == ' ' || line[j - 1] == '\t')) --j;
  bool neg = false;
  if (i < j && (line[i] == '-' || line[i] == '+')) {
    neg = line[i] == '-';
    ++i;
  }
  // A blank line or a lone sign has no digits left and fails. At most twelve digits keep v at
  // 999999999999 or less, so the sum cannot overflow before the range check.
  if (i == j || j - i > 12) return false;
  int64_t v = 0;
  for (std::size_t k = i; k < j; ++k) {
    const unsigned char c = static_cast<unsigned char>(line[k]);
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (neg) v = -v;
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

// The reader's state: what is read so far belongs to the campaign under
// construction, which a failure frees whole.
class Reader {
public:
  explicit Reader(TextIn& in) : in_(in) {}

  bool Number(const char* what, int64_t lo, int64_t hi, int64_t& out) {
    std::string line;
    if (!in_.ReadLine(line)) return Fail(std::string("the file ends before ") + what);
    if (!ParseLine(line, lo, hi, out)) return Fail(std::string(what) + " is not a number in range: \"" + Shown(line) + "\"");
    return true;
  }
  bool Line(const char* what, std::string& out) {
    if (!in_.ReadLine(out)) return Fail(std::string("the file ends before ") + what);
    return true;
  }
  bool Map(const char* what, Location& map) {
    std::string why;
    if (!ReadMap(in_, map, &why, false)) return Fail(std::string(what) + ": " + why);
    return true;
  }
  bool Forest(const char* what, VrennPtr& out) {
    bool ok = false;
    // In file order, so that a campaign read and written again gives the
    // same bytes.
    out = ReadCVrennsInFileOrder(in_, &ok);
    if (!ok) return Fail(std::string(what) + " is damaged (see the line before)");
    return true;
  }
  // The first reason wins and a later call cannot replace it. The result is false in either case,
  // so a method can return the call itself.
  bool Fail(const std::string& why) {
    if (why_.empty()) why_ = why + " (near line " + std::to_string(in_.LineNumber()) + ")";
    return false;
  }
  // Blank lines after the adventure are accepted, other text is not. ReadLine also gives false
  // when reading breaks off, so Failed is asked before the end counts as reached.
  bool AtEnd() {
    std::string line;
    while (in_.ReadLine(line)) {
      if (line.find_first_not_of(" \t") != std::string::npos) return Fail("the file goes on after the adventure");
    }
    if (in_.Failed()) return Fail("the file could not be read to its end");
    return true;
  }
  const std::string& Why() const { return why_; }

private:
  // A line as it may be quoted in a message: short, and printable.
  static std::string Shown(const std::string& line) {
    std::string s;
    // Control characters become question marks, so a damaged line cannot break up the message. A
    // line of 41 characters shows its first 40 and three dots.
    for (unsigned char c : line.substr(0, 40)) s.push_back(c < 32 || c == 127 ? '?' : static_cast<char>(c));
    if (line.size() > 40) s += "...";
    return s;
  }
  TextIn& in_;
  std::string why_;
};

int32_t CountAll(VrennPtr root, bool debug) {
  int32_t n = 0;
  // The visitor returns false at each step so that the walk runs on through the whole tree.
  WalkVrennTree(root, debug, [&](const TreeStep&) {
    ++n;
    return false;
  });
  return n;
}

}  // namespace

std::string CampaignTraceLine(CampaignPtr Camp) {
  if (Camp == nullptr) return "Campaign: none";
  const VrennPtr scene = Camp->GB != nullptr ? Camp->GB->Scene : nullptr;
  return "Campaign: scene " + std::to_string(FindVrennIndex(Camp->Source, scene)) + ", adventure of " +
         std::to_string(CountAll(Camp->Source, false)) + " vrenns (" + std::to_string(CountAll(Camp->Source, true)) +
         " with the marked ones)";
}

bool WriteCampaign(CampaignPtr Camp, TextOut& F, std::string* Why) {
  auto fail = [&](const std::string& why) {
    if (Why) *Why = why;
    return false;
  };
  if (Camp == nullptr || Camp->GB == nullptr) return fail("there is no board to save");
  GameBoardPtr GB = Camp->GB;
  // Settled before the first write, so a refused save puts nothing into F.
  const int32_t scene_no = FindVrennIndex(Camp->Source, GB->Scene);
  // Number 0 is the adventure itself, -1 a scene outside it: neither could
  // be found again on reading.
  if (scene_no < 1) return fail("the board's scene is not a part of the adventure");
  // The chain stops at the first write that fails, and the later parts test the same flag, so
  // nothing is written after a failure.
  bool ok = F.WriteLine(std::to_string(GB->ComTime)) && F.WriteLine(std::to_string(GB->Scale)) &&
            WriteMap(GB->Map, F) && F.WriteLine(std::to_string(scene_no)) && WriteCVrenns(F, GB->Meks);
  for (FrozenLocationPtr f = Camp->Maps; ok && f != nullptr; f = f->Next) {
    ok = F.WriteLine("1") && F.WriteLine(f->Name) && WriteMap(f->Map, F);
  }
  ok = ok && F.WriteLine("-1") && WriteCVrenns(F, Camp->Source);
  if (!ok) return fail("a write failed");
  if (Build_Debug) ErrorMessage_Fork("TRACE: WriteCampaign: " + CampaignTraceLine(Camp));
  return true;
}

CampaignPtr ReadCampaign(TextIn& F, std::string* Why) {
  Reader r(F);
  CampaignPtr camp = NewCampaign();
  GameBoardPtr gb = camp != nullptr ? NewMap() : nullptr;
  // Frees both halves, because the board is not yet attached to the campaign when a read fails. An
  // empty reason means an allocation gave nothing, since each failed read leaves its reason in r.
  auto fail = [&]() -> CampaignPtr {
    DisposeCampaign(camp);
    DisposeMap(gb);
    const std::string why = r.Why().empty() ? std::string("out of memory") : r.Why();
    ErrorMessage_Fork("ERROR: ReadCampaign: " + why + ".");
    if (Why) *Why = why;
    return nullptr;
  };
  if (gb == nullptr) return fail();

  int64_t n = 0;
  if (!r.Number("the board clock", 0, std::numeric_limits<int32_t>::max(), n)) return fail();
  gb->ComTime = static_cast<int32_t>(n);
  camp->ComTime = gb->ComTime;
  if (!r.Number("the board scale", std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(), n))
    return fail();
  gb->Scale = static_cast<int16_t>(n);
  if (!r.Map("the board map", gb->Map)) return fail();
  int64_t scene_no = 0;
  // The lower bound of 1 shuts out the adventure's own number 0; whether the number names a scene
  // is settled after the tree is read.
  if (!r.Number("the scene number", 1, std::numeric_limits<int32_t>::max(), scene_no)) return fail();
  if (!r.Forest("the board's vrenns", gb->Meks)) return fail();

  FrozenLocationPtr tail = nullptr;
  // Each turn reads one marker: 1 brings a name and a map, -1 ends the list, and another number,
  // say 7, is passed over. If the input ends before -1, Number fails and the load with it.
  for (;;) {
    if (!r.Number("the end of the frozen maps", std::numeric_limits<int32_t>::min(),
                  std::numeric_limits<int32_t>::max(), n))
      return fail();
    if (n == -1) break;
    if (n != 1) continue;  // no group of its own: skipped
    // Appended, not pushed in front, so the list keeps the file's order.
    FrozenLocationPtr f = CreateFrozenLocation(tail == nullptr ? camp->Maps : tail->Next);
    tail = f;
    if (!r.Line("a frozen map's name", f->Name)) return fail();
    if (!r.Map("a frozen map", f->Map)) return fail();
  }

  if (!r.Forest("the adventure", camp->Source)) return fail();
  if (camp->Source == nullptr) {
    r.Fail("the adventure is empty");
    return fail();
  }
  if (!r.AtEnd()) return fail();
  VrennPtr scene = LocateVrennByNumber(camp->Source, static_cast<int32_t>(scene_no));
  // A number can lie beyond the tree or name a vrenn that is no scene; play could resume in
  // neither.
  if (scene == nullptr || scene == camp->Source || scene->G != VG_SCENE) {
    r.Fail("scene number " + std::to_string(scene_no) + " names no scene of the adventure");
    return fail();
  }
  gb->Scene = scene;
  // Nothing can fail from here on, so the campaign takes over the board, and gb is cleared to
  // leave it a single owner.
  camp->GB = gb;
  gb = nullptr;
  if (Build_Debug) ErrorMessage_Fork("TRACE: ReadCampaign: " + CampaignTraceLine(camp));
  return camp;
}
