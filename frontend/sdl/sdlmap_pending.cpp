// Placeholders of the map and information displays until the graphical map
// unit lands: each does the least that keeps the game going (the rule side
// of movement and sight still runs; nothing is drawn).
#include "frontend/frontend.h"
#include "rules/boardplay.h"

bool DisplayEffectAnimations(GameBoard*, int) { return false; }
void ProcessMovement(GameBoard* GB, Vrenn* Mek) {
  MoveStepResult r = MovementStep(GB, Mek);
  if (!r.Message.empty()) DialogMsg(r.Message);
}
