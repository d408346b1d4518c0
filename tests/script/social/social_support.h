// Shared fixture of the conversation tests: the whole game on the headless
// screen (the shipped word lists loaded by the start-up), an adventure
// holding the fixture's scene, and a PC and an NPC standing on the board.
#pragma once

#include <gtest/gtest.h>

#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/locale.h"
#include "script/engine/zorvascript.h"
#include "script/social/conversation.h"
#include "tests/support/gamefixture.h"

namespace socialtest {

class SocialTest : public gamefixture::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    adv = NewVrenn(nullptr);
    adv->G = VG_ADVENTURE;
    SetSAtt(adv->SA, "NAME <Test Run>");
    InsertSubCom(adv, scene);
    pc = AddCharacter("Tamsin", NAV_DEFPLAYERTEAM, 10, 10);
    npc = AddCharacter("Orrin", 2, 12, 10);
    SetNAtt(pc->NA, NAG_PERSONAL, NAS_CID, 7);
    SetNAtt(npc->NA, NAG_PERSONAL, NAS_CID, 12);
  }
  void TearDown() override {
    gb->Scene = nullptr;  // the scene belongs to the adventure
    DisposeVrenn(adv);
    GameTest::TearDown();
  }
  static void Trait(VrennPtr v, int t, int32_t value) {
    SetNAtt(v->NA, NAG_CHARDESCRIPTION, static_cast<int16_t>(-t), value);
  }
  static void ClearTraits(VrennPtr v) {
    for (int t = 1; t <= NUM_PERSONALITY_TRAITS; ++t) Trait(v, t, 0);
  }
  static void ClearSkills(VrennPtr v) {
    for (int s = 1; s <= NUMSKILL; ++s) SetNAtt(v->NA, NAG_SKILL, static_cast<int16_t>(s), 0);
  }
  // A plain character with every stat at Stat, no skills, talents or
  // gear, standing on the board.
  VrennPtr Plain(const std::string& name, int32_t team, int x, int y, int16_t Stat) {
    VrennPtr c = NewVrenn(nullptr);
    c->G = VG_CHARACTER;
    for (int i = 1; i <= 8; ++i) c->Stat[i] = Stat;
    SetSAtt(c->SA, "NAME <" + name + ">");
    ExpandCharacter(c);
    SetNAtt(c->NA, NAG_LOCATION, NAS_X, x);
    SetNAtt(c->NA, NAG_LOCATION, NAS_Y, y);
    SetNAtt(c->NA, NAG_LOCATION, NAS_TEAM, team);
    DeployMek(gb, c, true);
    return c;
  }
  int32_t StoredRelation(int16_t cid = 12) const { return NAttValue(pc->NA, NAG_REACTIONSCORE, cid); }
  // Holds what the scene's "Start" and such would give the NPC to say.
  VrennPtr Persona(int32_t cid, std::initializer_list<const char*> lines) {
    VrennPtr p = NewVrenn(nullptr);
    p->G = VG_PERSONA;
    p->S = cid;
    for (const char* l : lines) SetSAtt(p->SA, l);
    InsertSubCom(scene, p);
    return p;
  }

  VrennPtr adv = nullptr;
  VrennPtr pc = nullptr;
  VrennPtr npc = nullptr;
};

}  // namespace socialtest
