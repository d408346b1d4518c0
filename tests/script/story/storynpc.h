// A character with an id, a job and a faction, for the plot tests.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "rules/interact.h"
#include "tests/support/vrennkit.h"

namespace storynpc {

// Stats of 10, named "NPC <cid>", put in the holder's inventory when there
// is a holder.
inline VrennPtr NPC(VrennPtr holder, int32_t cid, const std::string& job, int32_t faction = 0) {
  VrennPtr c = vrennkit::Part(nullptr, VG_CHARACTER, 0, 0, 0);
  for (int i = 1; i <= 8; ++i) c->Stat[i] = 10;
  SetSAtt(c->SA, "NAME <NPC " + std::to_string(cid) + ">");
  if (!job.empty()) SetSAtt(c->SA, "JOB <" + job + ">");
  SetNAtt(c->NA, NAG_PERSONAL, NAS_CID, cid);
  if (faction != 0) SetNAtt(c->NA, NAG_PERSONAL, NAS_FACTIONID, faction);
  if (holder != nullptr) InsertInvCom(holder, c);
  return c;
}

}  // namespace storynpc
