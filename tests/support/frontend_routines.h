// Every routine and variable of the front-end interface, by address (each
// overload in the interface's form, since a front-end may add its own). A test
// program that calls FrontEndRoutines() links only when its front-end
// defines all of them, so a routine added to frontend/frontend.h and
// forgotten by one front-end is found when the suite is built, before any
// game logic calls it. Add each new declaration here.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frontend/frontend.h"

namespace frontendcheck {

template <typename F>
const void* Addr(F* f) {
  return reinterpret_cast<const void*>(f);
}

inline std::vector<const void*> FrontEndRoutines() {
  using S = const std::string&;
  return {
      Addr(static_cast<unsigned char (*)()>(&RPGKey)),
      Addr(&EndOfGameMoreKey),
      Addr(static_cast<std::int16_t (*)(const Point&, RedrawProcedureType)>(&DirKey)),
      Addr(&FrontendHasMouse),
      Addr(&IsMouseOnMap),
      Addr(&MouseMapPos),
      Addr(&MouseAtTile),
      Addr(static_cast<RPGMenu* (*)(FrontColor, FrontColor, ZoneId)>(&CreateRPGMenu)),
      Addr(static_cast<void (*)(RPGMenu*, ZoneId)>(&AttachMenuDesc)),
      Addr(&DisplayMenu),
      Addr(&SelectMenu),
      Addr(&SetItemByValue),
      Addr(&SetItemByPosition),
      Addr(&SelectFile),
      &IsMenuActive,
      Addr(&DisposeRPGMenu),
      Addr(&RPMLocateByPosition),
      Addr(&DialogMsg),
      &Console_History,
      Addr(&RedrawConsole),
      Addr(static_cast<void (*)(S, ZoneId, FrontColor)>(&CMessage)),
      Addr(static_cast<void (*)(S, ZoneId, FrontColor)>(&GameMsg)),
      Addr(static_cast<void (*)(S, ZoneId, FrontColor)>(&NFCMessage)),
      Addr(static_cast<void (*)(S, ZoneId, FrontColor)>(&NFVCMessage)),
      Addr(static_cast<void (*)(S, ZoneId, FrontColor)>(&NFGameMsg)),
      Addr(&QMFlip),
      Addr(&MsgString),
      Addr(&MoreText),
      Addr(&MoreHighFirstLine),
      Addr(static_cast<std::string (*)(S, RedrawProcedureType, S)>(&GetStringFromUser)),
      Addr(&ClrScreen),
      Addr(static_cast<void (*)(ZoneId)>(&ClrZone)),
      Addr(&SetupHQDisplay),
      Addr(&SetupMemoDisplay),
      Addr(&SetupYesNoDisplay),
      Addr(&SetupInteractDisplay),
      Addr(&DrawBPBorder),
      Addr(&DrawCharGenBorder),
      Addr(&SetupCombatDisplay),
      Addr(&CleanSpriteList),
      Addr(&PrepOpening),
      Addr(&RedrawOpening),
      Addr(&DisplayMap),
      Addr(&FocusOnMek),
      Addr(static_cast<void (*)(GameBoard*, int, int)>(&RedrawTile)),
      Addr(static_cast<void (*)(GameBoard*, Vrenn*)>(&RedrawTile)),
      Addr(static_cast<void (*)(GameBoard*, int, int, int, bool)>(&IndicateTile)),
      Addr(static_cast<void (*)(GameBoard*, Vrenn*, bool)>(&IndicateTile)),
      Addr(static_cast<bool (*)(int, int)>(&OnTheScreen)),
      Addr(static_cast<bool (*)(Vrenn*)>(&OnTheScreen)),
      Addr(static_cast<FrontColor (*)(GameBoard*, Vrenn*)>(&TeamColor)),
      Addr(&RevealMek),
      Addr(&VisionCheck),
      Addr(&UpdateCombatDisplay),
      Addr(&GFCombatDisplay),
      Addr(&BasicCombatDisplay),
      Addr(&QuickCombatDisplay),
      Addr(&FrontendRedrawsMap),
      Addr(&DisplayEffectAnimations),
      Addr(&DisplayConsoleHistory),
      Addr(&ProcessMovement),
      Addr(&BeginTurn),
      Addr(static_cast<void (*)(Vrenn*, bool)>(&DisplayVrennInfo)),
      Addr(static_cast<void (*)(Vrenn*, GameBoard*)>(&DisplayVrennInfo)),
      Addr(static_cast<void (*)(Vrenn*, GameBoard*, ZoneId)>(&DisplayVrennInfo)),
      Addr(&CharacterDisplay),
      Addr(&InjuryViewer),
      Addr(&DisplayInteractStatus),
      Addr(&SetChatMessage),
      Addr(&ChatMessage),
      Addr(&SetChatReact),
      Addr(&ChatReact),
      Addr(&SetChatEndurance),
      Addr(&ChatEndurance),
      Addr(&PortraitName),
      Addr(&QuickWeaponInfo),
      Addr(&MapEditInfo),
  };
}

// None of them is a null address (a weak or missing definition).
inline void ExpectAllDefined() {
  const std::vector<const void*> all = FrontEndRoutines();
  EXPECT_EQ(std::find(all.begin(), all.end(), nullptr), all.end());
}

}  // namespace frontendcheck
