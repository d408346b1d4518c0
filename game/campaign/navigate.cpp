/*
 * Chains scenes into a running campaign and brings saved campaigns back into that chain.
 * RestoreCampaign turns a menu choice into a file name, and RestoreCampaignFile loads it, swaps
 * the address book, plays on and cleans up. Both restored and new campaigns run through Navigator,
 * which shares the list PCForces with its caller by reference, so whoever is in it at the end can
 * still be written back after the campaign itself is disposed.
 */
#include "game/campaign/navigate.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/program.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "game/campaign/arenaplay.h"
#include "game/campaign/campaignfile.h"
#include "game/campaign/gzlines.h"
#include "game/campaign/pcsave.h"
#include "game/chargen/randchar.h"
#include "platform/files.h"
#include "rules/damage.h"
#include "rules/interact.h"
#include "script/engine/zorvascript.h"

namespace {

constexpr const char* kSection = "RestoreCampaign";

// The numeric-attribute groups a character keeps only inside a campaign:
// visibility, episode data, weapon modifiers, action, location, damage,
// reaction scores, faction scores, condition, status effects and
// narrative ids.
constexpr int16_t kCampaignOnlyGroups[] = {-5, -4, -3, -2, -1, 12, 6, 8, 9, 14, 7};

int32_t CharType(VrennPtr V) { return NAttValue(V->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE); }

}  // namespace

bool NoLivingPlayers(VrennPtr PList) {
  for (VrennPtr v = PList; v != nullptr; v = v->Next) {
    // One match settles it. Lancemates do not count, so a list in which just lancemates survive
    // still gives true and ends the campaign loop.
    if (v->G == VG_CHARACTER && VrennIsLive(v) && NotDestroyed(v) && CharType(v) == NAV_CTPRIMARY) return false;
  }
  return true;
}

void CampaignUpkeep(CampaignPtr Camp) {
  if (Camp == nullptr || Camp->Source == nullptr) return;
  for (VrennPtr s = Camp->Source->InvCom; s != nullptr;) {
    VrennPtr next = s->Next;  // the scene leaves the list
    if (s->G == VG_SCENE) RemoveVrenn(Camp->Source->InvCom, s);
    s = next;
  }
}

void Navigator(CampaignPtr Camp, VrennPtr Scene, VrennPtr& PCForces, bool RestoreMode) {
  if (Camp == nullptr) return;
  int16_t N = 0;
  do {
    N = 0;
    if (VrennIsLive(Scene)) {
      N = ScenePlayer(Camp, Scene, PCForces, RestoreMode);
      // Just the first scene played continues from a saved state; the scenes after it start
      // normally.
      RestoreMode = false;
    }
    if (N > 0) {
      // Temporary scenes go before the lookup, so Scene may point at a disposed scene until the
      // next line replaces it. A dynamic encounter still waiting in SCRIPT_DynamicEncounter is not
      // in that list yet and survives; a positive N takes precedence over it.
      CampaignUpkeep(Camp);
      Scene = SeekVrenn(Camp->Source, VG_SCENE, N);
    } else if (VrennIsLive(SCRIPT_DynamicEncounter.get())) {
      Scene = SCRIPT_DynamicEncounter;
      if (Camp->Source != nullptr) InsertInvCom(Camp->Source, Scene);
      SCRIPT_DynamicEncounter = nullptr;
      // This 1 just keeps the loop going; it is not looked up as a scene number, because Scene is
      // already set.
      N = 1;
      if (Build_Debug) ErrorMessage_Fork("TRACE: Navigator(): the dynamic encounter " + VrennName(Scene) + " comes next.");
    }
  } while (N >= 1 && !NoLivingPlayers(PCForces) && VrennIsLive(Scene));
  if (NoLivingPlayers(PCForces)) EndOfGameMoreKey();
}

bool IsCompressedSaveName(const std::string& Leaf) {
  // The length test comes first, so size() - 3 cannot wrap around on a short name. "RPGA.txt.gz"
  // has exactly eleven characters and passes.
  return Leaf.size() >= 11 && Leaf.compare(Leaf.size() - 3, 3, GZ_ARCHIVE_SUFFIX) == 0;
}

std::string AddressBookOfSave(const std::string& Leaf) {
  if (IsCompressedSaveName(Leaf) || Leaf.size() <= 3) return "";
  return std::string(SAVE_CAMPAIGN_ADDRESSBOOK_BASE) + Leaf.substr(3);
}

CampaignPtr LoadCampaignSave(const std::string& Leaf, std::string* Why) {
  auto fail = [&](const std::string& why) -> CampaignPtr {
    ErrorMessage_Fork("ERROR: RestoreCampaign: \"" + Leaf + "\": " + why + ".");
    if (Why) *Why = why;
    return nullptr;
  };
  // Checked before the directory is put in front, so that a name with a path in it cannot lead out
  // of SaveGame.
  if (!plat::IsPlainFileName(Leaf)) return fail("the name is not a file of SaveGame");
  plat::OpenError err = plat::OpenError::None;
  std::FILE* f = plat::OpenFile(std::string(SAVE_GAME_DIRECTORY) + Leaf, "rb", &err);
  if (f == nullptr) return fail("the file " + plat::DescribeOpenError(err));
  std::string why;
  CampaignPtr camp = nullptr;
  if (IsCompressedSaveName(Leaf)) {
    GzTextIn in(f);
    camp = ReadCampaign(in, &why);
    // Damage in the compressed data shows as text that ends early; zlib's
    // own word says more.
    if (camp == nullptr && !in.Error().empty()) why = in.Error();
  } else {
    ChunkedFileTextIn in(f);
    camp = ReadCampaign(in, &why);
    // A read error also reaches the parser as text that ends too soon, so the real cause replaces
    // the parser's complaint.
    if (camp == nullptr && in.Failed()) why = "the file could not be read";
  }
  // The file is closed here on both paths, after the reader that borrowed it has gone out of
  // scope.
  std::fclose(f);
  if (camp == nullptr) {
    if (Why) *Why = why;
    return nullptr;
  }
  return camp;
}

void WriteBackCharacter(VrennPtr& PCForces) {
  if (PCForces == nullptr) return;
  // With the player's character dead nothing is stripped or saved, so the character file stays as
  // it was.
  if (!NoLivingPlayers(PCForces)) {
    for (VrennPtr v = PCForces; v != nullptr;) {
      VrennPtr next = v->Next;  // a lancemate leaves the list
      if (v->G == VG_CHARACTER && CharType(v) == NAV_CTLANCEMATE) {
        // The list head itself may be a lancemate, which is why PCForces is taken by reference.
        RemoveVrenn(PCForces, v);
      } else if (VrennIsLive(v)) {
        for (int16_t g : kCampaignOnlyGroups) StripNAtt(v, g);
        // Just this one value is reset here; its group is not stripped as a whole.
        SetNAtt(v->NA, NAG_PERSONAL, NAS_FACTIONID, 0);
      }
      v = next;
    }
    SaveChar(PCForces);
  }
}

void RCRedraw() {}

bool RestoreCampaignFile(const std::string& Leaf) {
  std::string why;
  CampaignPtr camp = LoadCampaignSave(Leaf, &why);
  if (camp == nullptr) {
    DialogMsg(ReplaceHash(I18N_MsgString(kSection, "Failed"), TextDecode(Leaf), why));
    EndOfGameMoreKey();
    return false;
  }
  // The book of this save, or none: a book left from another game must
  // not travel on with this one.
  const std::string book = AddressBookOfSave(Leaf);
  // This must happen before play starts. A compressed save has no book, so it passes null and
  // still displaces the previous game's entries.
  ReplaceCampaignAddressBook(book.empty() ? nullptr : LoadStringList(book));
  VrennPtr PCForces = nullptr;
  Navigator(camp, camp->GB->Scene, PCForces, true);
  // Read now, because the adventure is gone once the campaign is disposed on the next line, while
  // PCForces lives on until it has been written.
  const bool write_back = camp->Source != nullptr && camp->Source->S != 0;
  DisposeCampaign(camp);
  if (PCForces != nullptr && (write_back || Always_Save_Character)) WriteBackCharacter(PCForces);
  DisposeVrenn(PCForces);
  return true;
}

void RestoreCampaign() {
  // The saves as they are named on disk, so the choice opens that very
  // file; the menu shows them decoded.
  std::vector<std::string> files;
  for (const char* pattern : {"RPG*.txt", "RPG*.txt.gz"}) {
    for (const std::string& f : plat::ListFiles(std::string(SAVE_GAME_DIRECTORY) + pattern)) {
      if (plat::IsPlainFileName(f)) files.push_back(f);
    }
  }
  if (files.empty()) {
    DialogMsg(MsgString("NEWRPGCAMP_NoCamps"));
    EndOfGameMoreKey();
    return;
  }
  RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  // Each item carries its index in files, so sorting the menu does not disturb the choice: the
  // item for files[2] returns 2 wherever it is shown.
  for (std::size_t i = 0; i < files.size(); ++i) AddRPGMenuItem(RPM, TextDecode(files[i]), static_cast<int32_t>(i));
  RPMSortAlpha(RPM);
  DialogMsg(I18N_MsgString(kSection, "Select campaign"));
  const int32_t pick = SelectMenu(RPM, &RCRedraw);
  DisposeRPGMenu(RPM);
  if (pick < 0 || pick >= static_cast<int32_t>(files.size())) return;
  ErrorMessage_Fork("RestoreCampaign: \"" + TextDecode(files[pick]) + "\".");
  RestoreCampaignFile(files[pick]);
}
