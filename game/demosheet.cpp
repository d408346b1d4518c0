/*
 * Builds a fixed sample pilot in memory and shows it on the character sheet until a key is
 * pressed. The display routine gets the pilot from the builder, owns it while the sheet is up and
 * frees it before restoring the console.
 */
#include "game/demosheet.h"

#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"

VrennPtr MakeDemoCharacter() {
  VrennPtr pc = NewVrenn(nullptr);
  if (pc == nullptr) return nullptr;
  pc->G = VG_CHARACTER;
  InitVrenn(pc);
  const int16_t stats[NumVrennStats] = {14, 11, 13, 15, 9, 12, 10, 11};
  // Stat is indexed from 1 and the table from 0, so 14 goes to Stat[1] and 11 to Stat[2].
  for (int s = 1; s <= NumVrennStats; ++s) pc->Stat[s] = stats[s - 1];
  SetSAtt(pc->SA, "NAME <Ilsa Varn>");
  SetSAtt(pc->SA, "JOB <Mecha Pilot>");
  SetSAtt(pc->SA, "SDL_COLORS <49 91 161 252 212 195 150 112 89>");
  SetSAtt(pc->SA,
          "BIO1 <Ilsa grew up among the repair cradles of a river convoy, where her mother kept the old "
          "walkers running with spare parts and patience. She learned to drive before she could read, "
          "and left the convoy at nineteen to sign on with a mercenary lance.>");
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_GENDER, 1);
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_DAGE, 4);
  SetNAtt(pc->NA, NAG_EXPERIENCE, NAS_TOTALXP, 1450);
  // With 1450 earned in total, 1200 spent leaves 250 points unspent.
  SetNAtt(pc->NA, NAG_EXPERIENCE, NAS_SPENTXP, 1200);
  SetNAtt(pc->NA, NAG_EXPERIENCE, NAS_CREDITS, 3250);
  ExpandCharacter(pc);
  return pc;
}

void ShowDemoCharacterSheet() {
  VrennPtr pc = MakeDemoCharacter();
  if (pc == nullptr) return;
  ClrScreen();
  CharacterDisplay(pc, nullptr);
  DialogMsg(MsgString("DEMO_SheetShown"));
  EndOfGameMoreKey();
  DisposeVrenn(pc);
  ClrScreen();
  RedrawConsole();
}
