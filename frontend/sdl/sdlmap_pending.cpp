// Placeholders of the map and information displays until the graphical map
// unit lands: each does the least that keeps the game going (the rule side
// of movement and sight still runs; nothing is drawn).
#include "frontend/frontend.h"
#include "rules/boardplay.h"

void DisplayMap(GameBoard*) {}
void FocusOnMek(GameBoard*, Vrenn*) {}
void RedrawTile(GameBoard*, int, int) {}
void RedrawTile(GameBoard*, Vrenn*) {}
void IndicateTile(GameBoard*, int, int) {}
void IndicateTile(GameBoard*, Vrenn*) {}
void RevealMek(GameBoard*, Vrenn* Mek, Vrenn* Spotter) { MarkMekSpotted(Mek, Spotter); }
void VisionCheck(GameBoard* GB, Vrenn* Mek) {
  SightChanges changes;
  CheckVision(GB, Mek, changes);
}
void UpdateCombatDisplay(GameBoard*) {}
void GFCombatDisplay(GameBoard*) {}
bool DisplayEffectAnimations(GameBoard*, int) { return false; }
void ProcessMovement(GameBoard* GB, Vrenn* Mek) {
  MoveStepResult r = MovementStep(GB, Mek);
  if (!r.Message.empty()) DialogMsg(r.Message);
}
void BeginTurn(GameBoard*, Vrenn*) {}
void DisplayVrennInfo(Vrenn*, GameBoard*) {}
void DisplayVrennInfo(Vrenn*, GameBoard*, ZoneId) {}
void DisplayInteractStatus(GameBoard*, Vrenn*, int, int) {}
