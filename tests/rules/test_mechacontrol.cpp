/*
 * Checks how a mecha changes its shape: cycling through move modes, transforming between forms and
 * dropping separable parts. The forms, waits and drop marks are string attributes on the mecha and
 * its parts, so the tests build a small tree, add attribute lines and look at the tree afterwards.
 * CheckConversionSystem only answers whether a change is possible, while DoTransformation and
 * DoPurgeParts alter the tree, put dropped parts on the board and push the mecha's call time back
 * by the wait. Refused changes must leave the mecha as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/model/qmmodule.h"
#include "core/model/qmmovers.h"
#include "core/model/qmsupport.h"
#include "rules/action.h"
#include "rules/mechacontrol.h"
#include "tests/rules/boardkit.h"

namespace {

using boardkit::Board;
using boardkit::MakeMecha;
using boardkit::Mecha;
using boardkit::Part;

// Takes a whole attribute line, name and value together. A later line with the same name replaces
// the earlier one, which is how the tests below alter a finished design.
void Att(VrennPtr v, const std::string& line) { SetSAtt(v->SA, line); }
int32_t Mode(VrennPtr m) { return NAttValue(m->NA, NAG_ACTION, NAS_MOVEMODE); }
int32_t CallTime(VrennPtr m) { return NAttValue(m->NA, NAG_ACTION, NAS_CALLTIME); }

// The board tests' environment keeps the allocation trace quiet for the
// whole program.
class MechaControl : public ::testing::Test {};

// The new thing hangs in the holder's inventory, not among its built-in parts, and is freed with
// the holder. The returned pointer lets a caller set the subtype afterwards.
VrennPtr Carried(VrennPtr holder, int16_t g, const std::string& att = "") {
  VrennPtr s = NewVrenn(nullptr);
  s->G = g;
  s->V = 1;
  s->Scale = 2;
  if (!att.empty()) SetSAtt(s->SA, att);
  InsertInvCom(holder, s);
  return s;
}

TEST_F(MechaControl, ShiftVrennsCyclesThroughUsableModes) {
  Mecha m = MakeMecha(GS_BATTROID);
  Part(m.mek, VG_MOVESYS, GS_FLIGHTJETS, 12, 2);
  boardkit::SetMass(m.mek, 40);
  // These four checks fix the cycle the test relies on: only walking and flying have a speed.
  ASSERT_GT(BaseMoveRate(m.mek, MM_WALK), 0);
  ASSERT_GT(BaseMoveRate(m.mek, MM_FLY), 0);
  ASSERT_EQ(BaseMoveRate(m.mek, MM_ROLL), 0);
  ASSERT_EQ(BaseMoveRate(m.mek, MM_SKIM), 0);
  boardkit::SetMode(m.mek, MM_WALK);
  // Rolling and skimming are passed over because their rate is 0, and the next shift wraps round
  // from flying to walking.
  ShiftVrenns(m.mek);
  EXPECT_EQ(Mode(m.mek), MM_FLY);
  ShiftVrenns(m.mek);
  EXPECT_EQ(Mode(m.mek), MM_WALK);
  boardkit::SetMode(m.mek, 0);  // no mode yet: 1 is tried first
  ShiftVrenns(m.mek);
  EXPECT_EQ(Mode(m.mek), MM_WALK);
  boardkit::Free(m.mek);

  Mecha w = MakeMecha(GS_BATTROID);  // walks only: the mode stays
  boardkit::SetMode(w.mek, MM_WALK);
  ShiftVrenns(w.mek);
  EXPECT_EQ(Mode(w.mek), MM_WALK);
  ShiftVrenns(nullptr);
  boardkit::Free(w.mek);
}

// A two-form mecha: Battroid (form 1, subtype GS_BATTROID) and Zoanoid
// (form 2), with a transformable arm that carries a conversion system and
// a leg that drops off in form 2.
struct Changer {
  Mecha m;
  VrennPtr arm = nullptr;
  VrennPtr conv = nullptr;
  VrennPtr tail = nullptr;
};

Changer MakeChanger() {
  Changer c;
  c.m = MakeMecha(GS_BATTROID);
  VrennPtr mek = c.m.mek;
  Att(mek, "TRANSFORMABLE <2>");
  Att(mek, "TRANSFORM_CURRENT <1>");
  Att(mek, "TRANSFORM_WAIT_1_2 <20>");
  Att(mek, "TRANSFORM_WAIT_2_1 <-30>");
  Att(mek, "TRANSFORM_GS_1 <" + std::to_string(GS_BATTROID) + ">");
  Att(mek, "TRANSFORM_GS_2 <" + std::to_string(GS_ZOANOID) + ">");
  Att(mek, "TRANSFORM_NAME_1 <Walker>");
  Att(mek, "TRANSFORM_NAME_2 <Beast>");
  Att(mek, "TRANSFORM_SDL_SPRITE_1 <walker.png>");
  c.arm = Part(mek, VG_MODULE, GS_ARM, 2, 2);
  // Marks the arm as a transforming part, which makes it need the conversion system mounted in it.
  Att(c.arm, "TRANSFORMABLE <1>");
  Att(c.arm, "TRANSFORM_GS_2 <12>");
  Att(c.arm, "TRANSFORM_GS_1 <" + std::to_string(GS_ARM) + ">");
  // Size 2 just matches the arm's size 2; one point less and the check fails.
  c.conv = Part(c.arm, VG_SUPPORT, GS_CONVEQP, 2, 2);
  // This is the part that drops off: its code for form 2 is -1, which detaches it instead of
  // giving it a subtype.
  c.tail = Part(mek, VG_MODULE, GS_TAIL, 1, 2);
  Att(c.tail, "TRANSFORM_GS_2 <-1>");
  return c;
}

TEST_F(MechaControl, ConversionSystemChecks) {
  struct Case {
    const char* what;
    void (*spoil)(Changer&);
    bool ok;
  };
  // Every spoiler changes a working design in one respect, and the first changes nothing, so a
  // refusal can be traced to the named change.
  const Case cases[] = {
      {"a working design", [](Changer&) {}, true},
      {"conversion system weaker than the arm", [](Changer& c) { c.conv->V = 1; }, false},
      {"conversion system too light",
       [](Changer& c) { SetNAtt(c.arm->NA, NAG_VRENNOPS, NAS_MASSADJUST, 20000); }, false},
      {"no conversion system", [](Changer& c) { c.conv->G = VG_DISPOSEVRENN; }, false},
      {"arm destroyed", [](Changer& c) { boardkit::Destroy(c.arm); }, false},
      {"shield without plug", [](Changer& c) { Carried(c.arm, VG_SHIELD); }, false},
      {"shield with the matching plug",
       [](Changer& c) {
         // Plug and receptacle have to carry the same key: K with K lets the arm fold with its
         // shield, K with L does not.
         Att(c.arm, "SHIELD_RECEPTACLE <K>");
         Carried(c.arm, VG_SHIELD, "SHIELD_PLUG <K>");
       },
       true},
      {"shield with another plug",
       [](Changer& c) {
         Att(c.arm, "SHIELD_RECEPTACLE <K>");
         Carried(c.arm, VG_SHIELD, "SHIELD_PLUG <L>");
       },
       false},
      {"plain armour on the arm", [](Changer& c) { Carried(c.arm, VG_EXARMOR); }, false},
      {"conversion armour on the arm",
       [](Changer& c) { Carried(c.arm, VG_EXARMOR)->S = GS_CONVERSION; }, true},
      {"no form reachable", [](Changer& c) { Att(c.m.mek, "TRANSFORM_WAIT_1_2 <0>"); }, false},
      {"no current form", [](Changer& c) { Att(c.m.mek, "TRANSFORM_CURRENT <0>"); }, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Built anew for each case, so that changes don't add up.
    Changer c = MakeChanger();
    k.spoil(c);
    EXPECT_EQ(CheckConversionSystem(c.m.mek, false), k.ok);
    boardkit::Free(c.m.mek);
  }
  // From form 2 the only way back waits -30: only with full facilities.
  Changer c = MakeChanger();
  Att(c.m.mek, "TRANSFORM_CURRENT <2>");
  EXPECT_FALSE(CheckConversionSystem(c.m.mek, false));
  EXPECT_TRUE(CheckConversionSystem(c.m.mek, true));
  boardkit::Free(c.m.mek);
}

TEST_F(MechaControl, TransformationChangesPartsDropsOthersAndWaits) {
  Board b;
  b->ComTime = 100;
  Changer c = MakeChanger();
  VrennPtr mek = c.m.mek;
  // The mecha needs a square before it transforms, because the tail is laid down where the mecha
  // stands.
  boardkit::Place(mek, 10, 12);
  boardkit::OnBoard(b, mek);
  Att(mek, "SDL_SPRITE <walker.png>");
  ASSERT_TRUE(DoTransformation(b, mek, 2));
  EXPECT_EQ(mek->S, GS_ZOANOID);
  EXPECT_EQ(SAttValueToInt(mek->SA, SATT_TRANSFORM_CURRENT), 2);
  EXPECT_EQ(c.arm->S, 8);  // 12 is past the subtypes: 8
  EXPECT_EQ(SAttValueToInt(c.arm->SA, SATT_TRANSFORM_CURRENT), 2);
  // The tail lies beside the mecha on the board.
  EXPECT_EQ(mek->Next, c.tail);
  EXPECT_EQ(c.tail->Parent, nullptr);
  EXPECT_EQ(NAttValue(c.tail->NA, NAG_LOCATION, NAS_X), 10);
  EXPECT_EQ(NAttValue(c.tail->NA, NAG_LOCATION, NAS_Y), 12);
  // Board time 100 plus the wait of 20 from form 1 to form 2.
  EXPECT_EQ(CallTime(mek), 120);
  // No sprite for form 2: the attribute goes.
  EXPECT_EQ(VrennSAttValue(mek, "SDL_SPRITE"), "");
  // Back to form 1 (wait -30 counts as 30).
  ASSERT_TRUE(DoTransformation(b, mek, 1));
  EXPECT_EQ(mek->S, GS_BATTROID);
  EXPECT_EQ(c.arm->S, GS_ARM);
  // The wait is added to the call time already pending: 120 + 30 = 150, not board time 100 + 30.
  EXPECT_EQ(CallTime(mek), 150);
  EXPECT_EQ(VrennSAttValue(mek, "SDL_SPRITE"), "walker.png");
  // The current form, a form past the count and form 0 do nothing.
  for (int16_t f : {int16_t(1), int16_t(3), int16_t(0), int16_t(-1)}) {
    EXPECT_FALSE(DoTransformation(b, mek, f)) << f;
  }
  // Refused changes cost no time.
  EXPECT_EQ(CallTime(mek), 150);
}

TEST_F(MechaControl, TransformationRefusesFormCodesThatAreNoMechaForm) {
  for (const char* code : {"9", "12", "-1", "x"}) {
    SCOPED_TRACE(code);
    Changer c = MakeChanger();
    Att(c.m.mek, std::string("TRANSFORM_GS_2 <") + code + ">");
    // The form code is checked before anything is altered, so a refusal leaves the subtype, the
    // arm and the current form untouched. No board is needed for this.
    EXPECT_FALSE(DoTransformation(nullptr, c.m.mek, 2));
    EXPECT_EQ(c.m.mek->S, GS_BATTROID);
    EXPECT_EQ(c.arm->S, GS_ARM);
    EXPECT_EQ(c.m.mek->SubCom != nullptr, true);
    EXPECT_EQ(SAttValueToInt(c.m.mek->SA, SATT_TRANSFORM_CURRENT), 1);
    boardkit::Free(c.m.mek);
  }
  // A part's subtype 9 stays 9; a part value that is not a number leaves
  // the part as it is.
  Changer c = MakeChanger();
  // The limits differ by kind: 9 is refused as a mecha's form above but accepted as a module's
  // subtype.
  Att(c.arm, "TRANSFORM_GS_2 <9>");
  Att(c.tail, "TRANSFORM_GS_2 <two>");
  EXPECT_TRUE(DoTransformation(nullptr, c.m.mek, 2));
  EXPECT_EQ(c.arm->S, 9);
  // The unreadable code replaced the -1, so the tail neither changes nor drops off.
  EXPECT_EQ(c.tail->S, GS_TAIL);
  EXPECT_EQ(c.tail->Parent, c.m.mek);
  boardkit::Free(c.m.mek);
}

TEST_F(MechaControl, PurgePartsDropsMarkedPartsOfAnOfferedMode) {
  Board b;
  Mecha m = MakeMecha(GS_BATTROID);
  VrennPtr mek = m.mek;
  Att(mek, "SEPARABLE <2>");
  Att(mek, "SEPARATE_WAIT_1 <15>");
  // A negative wait means the mode is not offered here, so mode 2 is refused although SEPARABLE
  // counts two modes; mode 3 is past the count.
  Att(mek, "SEPARATE_WAIT_2 <-1>");
  VrennPtr pod = Part(mek, VG_MODULE, GS_STORAGE, 1, 2);
  Att(pod, "SEPARATE_1 <yes>");
  VrennPtr tank = Carried(m.legs[0], VG_EXARMOR, "SEPARATE_1 <yes>");  // carried things go too
  boardkit::SetTeam(mek, 1);      // off the map: what drops keeps team 1
  boardkit::OnBoard(b, mek);
  EXPECT_FALSE(DoPurgeParts(b, mek, 2));  // not offered
  EXPECT_FALSE(DoPurgeParts(b, mek, 3));
  EXPECT_EQ(pod->Parent, mek);
  ASSERT_TRUE(DoPurgeParts(b, mek, 1));
  EXPECT_EQ(pod->Parent, nullptr);
  EXPECT_EQ(tank->Parent, nullptr);
  EXPECT_EQ(m.legs[0]->InvCom, nullptr);
  EXPECT_EQ(NAttValue(pod->NA, NAG_LOCATION, NAS_TEAM), 1);
  int on_board = 0;
  for (VrennPtr v = b->Meks; v != nullptr; v = v->Next) ++on_board;
  // The mecha itself, the pod and the tank.
  EXPECT_EQ(on_board, 3);
  EXPECT_EQ(CallTime(mek), 15);
  // Nothing left to drop still costs the wait.
  ASSERT_TRUE(DoPurgeParts(b, mek, 1));
  // The second wait is added to the first: 15 + 15.
  EXPECT_EQ(CallTime(mek), 30);
}

}  // namespace
