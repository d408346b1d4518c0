// Builders for the kind-rule tests: small trees made in code, freed when
// the pool goes away, and the option switches put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/base/ui4qm.h"
#include "core/model/vrenns.h"
#include "core/model/vrennutil.h"

namespace kindtest {

// Owns the top-level vrenns a test builds.
class Pool {
public:
  Pool() = default;
  // Two pools with the same top_ would dispose of the same list twice.
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool() { DisposeVrenn(top_); }

  // A new top-level vrenn.
  Vrenn* Top(int g, int s = 0, int v = 0, int scale = 0) {
    // Top-level vrenns have no parent and hang together as one list from top_, so the destructor
    // needs just the head.
    Vrenn* it = NewVrenn(nullptr);
    Fill(it, g, s, v, scale);
    AppendVrenn(top_, it);
    return it;
  }
  // A new sub-component / inventory item of parent.
  static Vrenn* Sub(Vrenn* parent, int g, int s = 0, int v = 0, int scale = -1) {
    // The parent's tree owns the new part, so no pool is needed. A scale of -1 takes the parent's
    // scale, while 0 is a real scale: under a scale-2 mecha the default gives 2.
    Vrenn* it = NewVrenn(parent);
    Fill(it, g, s, v, scale < 0 ? parent->Scale : scale);
    InsertSubCom(parent, it);
    return it;
  }
  static Vrenn* Inv(Vrenn* parent, int g, int s = 0, int v = 0, int scale = -1) {
    Vrenn* it = NewVrenn(parent);
    Fill(it, g, s, v, scale < 0 ? parent->Scale : scale);
    InsertInvCom(parent, it);
    return it;
  }

private:
  // Writes the values as given, without range repair, so that tests can build parts with values
  // outside their range.
  static void Fill(Vrenn* it, int g, int s, int v, int scale) {
    it->G = static_cast<int16_t>(g);
    it->S = static_cast<int16_t>(s);
    it->V = static_cast<int16_t>(v);
    it->Scale = static_cast<int16_t>(scale);
  }
  Vrenn* top_ = nullptr;
};

// Stats count from 1: {5, 3} sets Stat[1] to 5 and Stat[2] to 3 and leaves the others alone. The
// length is not checked, so the list must fit the stat array.
inline void Stats(Vrenn* v, std::initializer_list<int> values) {
  int i = 1;
  for (int x : values) v->Stat[i++] = static_cast<int16_t>(x);
}
inline void Stats(Vrenn* v, const std::vector<int>& values) {
  int i = 1;
  for (int x : values) v->Stat[i++] = static_cast<int16_t>(x);
}

inline void Att(Vrenn* v, const std::string& line) { SetSAtt(v->SA, line); }

// Saves every option switch the kind rules read and restores it.
class KindTest : public ::testing::Test {
protected:
  // A new Options reads the switches at this moment, before the test body can change them.
  void SetUp() override { saved_ = Options(); }
  void TearDown() override { saved_.Restore(); }

private:
  // The member initialisers do the saving. A further switch needs both a member here and a line in
  // Restore.
  struct Options {
    bool use_name_org = I18N_UseNameOrg;
    bool scale_no = Cheat_VrennName_AddScaleNumber;
    bool cls_module = Cheat_VrennName_AddClassNumber_VGModule;
    bool cls_mecha = Cheat_VrennName_AddClassNumber_VGMecha;
    bool cls_holder = Cheat_VrennName_AddClassNumber_VGHolder;
    bool cls_support = Cheat_VrennName_AddClassNumber_VGSupport;
    bool cls_food = Cheat_VrennName_AddClassNumber_VGConsumable;
    bool free_support = Cheat_MechaCustomize_FreeSupport;
    bool barrier = Cheat_EnableCockpitBarrier;
    bool caliber = Backport_Caliber;
    bool caliber_qm1 = Backport_Caliber_QM1Compatible;
    void Restore() const {
      I18N_UseNameOrg = use_name_org;
      Cheat_VrennName_AddScaleNumber = scale_no;
      Cheat_VrennName_AddClassNumber_VGModule = cls_module;
      Cheat_VrennName_AddClassNumber_VGMecha = cls_mecha;
      Cheat_VrennName_AddClassNumber_VGHolder = cls_holder;
      Cheat_VrennName_AddClassNumber_VGSupport = cls_support;
      Cheat_VrennName_AddClassNumber_VGConsumable = cls_food;
      Cheat_MechaCustomize_FreeSupport = free_support;
      Cheat_EnableCockpitBarrier = barrier;
      Backport_Caliber = caliber;
      Backport_Caliber_QM1Compatible = caliber_qm1;
    }
  };
  Options saved_;
};

}  // namespace kindtest
