// A small adventure for the plot and story tests: scenes with their TYPE
// and scale, characters with ids, jobs and factions, factions with types,
// and plots built element by element. The playwright is started beside the
// script engine.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "core/base/vrenns_base.h"
#include "script/story/playwright.h"
#include "tests/script/scriptkit.h"
#include "tests/script/story/storynpc.h"

namespace storykit {

using vrennkit::Part;

class StoryTest : public scriptkit::ScriptTest {
protected:
  void SetUp() override {
    ScriptTest::SetUp();
    InitPlaywright();
    SetSAtt(scene->SA, "TYPE <Town Market>");
  }
  void TearDown() override {
    DonePlaywright();
    ScriptTest::TearDown();
  }

  VrennPtr Scene(int16_t id, const std::string& type, int16_t scale = 0) {
    VrennPtr s = Part(adv, VG_SCENE, id, scale, 0);
    SetSAtt(s->SA, "NAME <Scene " + std::to_string(id) + ">");
    SetSAtt(s->SA, "TYPE <" + type + ">");
    return s;
  }
  // A character with an id in the holder's inventory.
  static VrennPtr NPC(VrennPtr holder, int32_t cid, const std::string& job, int32_t faction = 0) {
    return storynpc::NPC(holder, cid, job, faction);
  }
  VrennPtr Faction(int16_t id, const std::string& type) {
    VrennPtr f = Part(nullptr, VG_FACTION, id, 0, 0);
    SetSAtt(f->SA, "NAME <Faction " + std::to_string(id) + ">");
    SetSAtt(f->SA, "TYPE <" + type + ">");
    InsertInvCom(adv, f);
    return f;
  }
  // A plot (or story, by kind) not linked anywhere.
  static VrennPtr NewPlot(std::initializer_list<std::pair<int, const char*>> elements, int16_t kind = VG_PLOT) {
    VrennPtr p = Part(nullptr, kind, 0, 0, 0);
    SetSAtt(p->SA, "NAME <Test Plot>");
    for (auto [n, d] : elements) SetSAtt(p->SA, "ELEMENT" + std::to_string(n) + " <" + d + ">");
    return p;
  }
  static bool Said(const std::string& part) {
    for (const std::string& l : scriptkit::g_said)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace storykit
