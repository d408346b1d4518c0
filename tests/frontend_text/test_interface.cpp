// The text programs' answers to the routines of the front-end interface
// that only the graphical screen draws something for: no mouse, messages
// shown at once, the conversation's line written into its zone, the stored
// portrait only, and the tile mark that recentres only when asked.
#include <gtest/gtest.h>

#include "core/base/ui4qm.h"
#include "frontend/frontend.h"
#include "frontend/text/congfx.h"
#include "frontend/text/conmap.h"
#include "tests/frontend_text/textsupport.h"
#include "tests/support/frontend_routines.h"
#include "tests/rules/boardkit.h"

using namespace boardkit;

namespace {

class Interface : public texttest::FrontEndTest {
protected:
  std::string ZoneText(ZoneId z) {
    ZoneRect r = ZoneOf(z);
    std::string all;
    for (int y = r.y1; y <= r.y2; ++y) all += Row(y).substr(std::min<std::size_t>(Row(y).size(), r.x1 - 1)) + "\n";
    return all;
  }
};

// The text front-end defines the whole interface (or this would not link).
TEST(InterfaceComplete, TextFrontEndDefinesEveryRoutine) { frontendcheck::ExpectAllDefined(); }

TEST_F(Interface, NoMouse) {
  Board b;
  EXPECT_FALSE(FrontendHasMouse());
  EXPECT_FALSE(IsMouseOnMap());
  Point p = MouseMapPos();
  EXPECT_FALSE(OnTheMap(p.X, p.Y));
  MouseAtTile(b, 3, 3);  // draws nothing and does not fail
  EXPECT_EQ(Row(4), "");
}

TEST_F(Interface, DirKeyReadsKeysWhateverTheOrigin) {
  presenter.Type("6");
  EXPECT_EQ(DirKey(Point{10, 10, 0}, nullptr), 0);
  presenter.Type("\x1b");
  EXPECT_EQ(DirKey(Point{0, 0, 0}), -1);
}

TEST_F(Interface, MessagesShowAtOnce) {
  NFCMessage("centred", ZONE_CLOCK, StdWhite);
  EXPECT_NE(ZoneText(ZONE_CLOCK).find("centred"), std::string::npos);
  NFGameMsg("left aligned", ZONE_MENU1, InfoGreen);
  EXPECT_NE(ZoneText(ZONE_MENU1).find("left aligned"), std::string::npos);
  NFVCMessage("across", ZONE_MENU2, InfoGreen);
  EXPECT_NE(ZoneText(ZONE_MENU2).find("across"), std::string::npos);
  QMFlip();
  SetupCombatDisplay();
  CleanSpriteList();
  PrepOpening();
  RedrawOpening();
  EXPECT_NE(ZoneText(ZONE_MENU1).find("left aligned"), std::string::npos);  // nothing wiped
}

TEST_F(Interface, ChatLineIsWrittenAtOnceAndKept) {
  SetChatMessage("Fuel is dear since the bridge went down.");
  EXPECT_EQ(ChatMessage(), "Fuel is dear since the bridge went down.");
  EXPECT_NE(ZoneText(ZONE_INTERACTMSG).find("Fuel is dear"), std::string::npos);
  SetChatMessage(std::string(300, 'x'));
  EXPECT_EQ(ChatMessage().size(), 255u);

  SetChatReact(70000);
  EXPECT_EQ(ChatReact(), 32767);
  SetChatEndurance(-70000);
  EXPECT_EQ(ChatEndurance(), -32768);
  VrennPtr npc = Character(10, "Moss");
  DisplayInteractStatus(nullptr, npc, 12, 4);  // the header keeps what it showed
  EXPECT_EQ(ChatReact(), 12);
  EXPECT_EQ(ChatEndurance(), 4);
  Free(npc);
}

TEST_F(Interface, PortraitIsTheStoredOneOnly) {
  VrennPtr pc = Character(10, "Ada");
  EXPECT_EQ(PortraitName(pc), "");
  EXPECT_EQ(SAttValue(pc->SA, "SDL_PORTRAIT"), "");  // none chosen here
  SetSAtt(pc->SA, "SDL_PORTRAIT <por_f_ada.png>");
  EXPECT_EQ(PortraitName(pc), "por_f_ada.png");
  SetSAtt(pc->SA, "SDL_PORTRAIT <../por_f_ada.png>");  // not a plain file name
  EXPECT_EQ(PortraitName(pc), "");
  EXPECT_EQ(PortraitName(nullptr), "");
  Free(pc);
}

TEST_F(Interface, IndicateTileRecentresOnlyWhenAsked) {
  Board b;
  OriginX = OriginY = 1;
  IndicateTile(b, 45, 10, 3, false);  // near the view's east edge: the view stays
  EXPECT_EQ(OriginX, 1);
  IndicateTile(b, 45, 10, 3, true);
  EXPECT_NE(OriginX, 1);
  OriginX = OriginY = 1;
}

TEST_F(Interface, CombatDisplaysDrawMapAndClock) {
  Board b;
  b->ComTime = 3700;
  OriginX = OriginY = 1;
  QuickCombatDisplay(b);
  std::string quick = ZoneText(ZONE_MAP) + ZoneText(ZONE_CLOCK);
  ClrScreen();
  BasicCombatDisplay(b);
  EXPECT_EQ(ZoneText(ZONE_MAP) + ZoneText(ZONE_CLOCK), quick);
  ClrScreen();
  GFCombatDisplay(b);
  EXPECT_EQ(ZoneText(ZONE_MAP) + ZoneText(ZONE_CLOCK), quick);
  EXPECT_NE(ZoneText(ZONE_MAP).find_first_not_of(" \n"), std::string::npos);
}

}  // namespace
