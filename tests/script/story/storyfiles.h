// The whole game with a small adventure around the fixture's scene and
// plot files written into the test's Series directory, for the plot,
// story and encounter commands.
#pragma once

#include <initializer_list>
#include <string>

#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "rules/interact.h"
#include "script/engine/zorvascript.h"
#include "tests/support/gamefixture.h"
#include "tests/support/testsupport.h"
#include "tests/script/story/storynpc.h"
#include "tests/support/vrennkit.h"

namespace storyfiles {

using vrennkit::Part;

class StoryFileTest : public gamefixture::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    adv = NewVrenn(nullptr);
    adv->G = VG_ADVENTURE;
    SetSAtt(adv->SA, "NAME <Test Adventure>");
    InsertSubCom(adv, scene);
    SetSAtt(scene->SA, "NAME <Square>");
    SetSAtt(scene->SA, "TYPE <Town>");
  }
  void TearDown() override {
    Dispose_Script_DynamicEncounter();
    gb->Scene = nullptr;  // the scene belongs to the adventure
    DisposeVrenn(adv);
    GameTest::TearDown();
  }

  // A file of the Series directory.
  void Series(const std::string& name, const std::string& text) {
    testsupport::WriteFile(DataFile("Series/" + name), text);
  }
  // A plot file: one plot with the given lines.
  void PlotFile(const std::string& name, std::initializer_list<const char*> lines, const char* kind = "PLOT") {
    std::string text = std::string("%% test plot\n") + kind + "\n";
    for (const char* l : lines) text += std::string(l) + "\n";
    Series(name, text);
  }
  VrennPtr Scene(int16_t id, const std::string& type, int16_t scale = 0) {
    VrennPtr s = Part(adv, VG_SCENE, id, scale, 0);
    SetSAtt(s->SA, "NAME <Scene " + std::to_string(id) + ">");
    SetSAtt(s->SA, "TYPE <" + type + ">");
    return s;
  }
  VrennPtr Holder(int16_t kind, VrennPtr in, std::initializer_list<const char*> lines = {}) {
    VrennPtr v = Part(nullptr, kind, 0, 0, 0);
    for (const char* l : lines) SetSAtt(v->SA, l);
    if (in != nullptr) InsertInvCom(in, v);
    return v;
  }
  static VrennPtr NPC(VrennPtr holder, int32_t cid, const std::string& job, int32_t faction = 0) {
    return storynpc::NPC(holder, cid, job, faction);
  }
  // Runs a script on the source; returns what the script left of its
  // trigger.
  std::string Run(const std::string& script, VrennPtr source, std::string trigger = "T") {
    InvokeEvent(script, gb, source, trigger);
    return trigger;
  }
  static int Count(VrennPtr list, int16_t kind) {
    int n = 0;
    for (VrennPtr p = list; p != nullptr; p = p->Next)
      if (p->G == kind) ++n;
    return n;
  }

  VrennPtr adv = nullptr;
};

}  // namespace storyfiles
