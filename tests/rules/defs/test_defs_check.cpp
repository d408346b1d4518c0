// The check of finished designs: what keeps a mecha from being a complete
// machine.
#include <string>

#include "tests/rules/defs/defs_support.h"

using defstest::DefsTest;

namespace {

// A complete machine, and the same with one thing changed.
const std::string kHead = "Battroid 5\nMOD Body\nArmor 2\nSUB\nCockpit\n";
const std::string kGun = "Gun 5\nSUB\nAmmo 5\nEND\n";
const std::string kLegs = "END\nMOD Leg\nMOD Leg\n";

TEST_F(DefsTest, DesignFaultsNameWhatIsMissing) {
  struct Case {
    std::string text;
    const char* fault;  // nullptr: complete
  } cases[] = {
      {kHead + kGun + kLegs, nullptr},
      {kHead + kLegs, "it has no weapon"},
      {"Battroid 5\nMOD Body\nSUB\nCockpit\n" + kGun + kLegs, "it has no armour"},
      {kHead + kGun + "END\nMOD Leg\n", "it has no way to move that its form can use"},
      {kHead + kGun + "END\nMOD Leg\nMOD Leg\nMOD Turret\n", "may not carry"},
      {"GroundCar 5\nMOD Body\nArmor 2\nSUB\nCockpit\nWheels 2\n" + kGun, nullptr},
      {"GroundCar 5\nMOD Body\nArmor 2\nSUB\nCockpit\n" + kGun + kLegs, "it has no way to move"},
      {"Zoanoid 4\nMOD Body\nArmor 1\nSUB\nCockpit\n" + kGun + "END\nMOD Leg\nMOD Leg\n", nullptr},
  };
  for (const Case& c : cases) {
    VrennPtr f = Read(c.text);
    ASSERT_NE(f, nullptr) << c.text;
    std::vector<std::string> faults = MechaDesignFaults(f);
    if (c.fault == nullptr) {
      EXPECT_TRUE(faults.empty()) << c.text << faults[0];
      continue;
    }
    bool found = false;
    for (const std::string& x : faults) found = found || x.find(c.fault) != std::string::npos;
    EXPECT_TRUE(found) << c.text << " gives " << (faults.empty() ? "nothing" : faults[0]);
  }
  EXPECT_EQ(MechaDesignFaults(nullptr), (std::vector<std::string>{"not a mecha"}));
}

TEST_F(DefsTest, KindLabelsNameKindAndFormOrSubtype) {
  VrennPtr f = Read("Zoanoid 4\nScene 2\nGun 3\nKind 0 0\nKind 99 1 0\n");
  // Only the mecha is dropped (no body); Kind is not a macro: unknown.
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(KindLabel(f), "scene/2");
  EXPECT_EQ(KindLabel(f->Next), "weapon/Gun");
  EXPECT_EQ(KindLabel(nullptr), "nothing");
  Vrenn mek{};
  mek.G = VG_MECHA;
  mek.S = 1;
  EXPECT_EQ(KindLabel(&mek), "mecha/Zoanoid");
  // Subtypes are named alike where the model names them, else numbered.
  struct Case {
    int16_t g, s;
    const char* label;
  } cases[] = {{VG_MODULE, 4, "module/Leg"}, {VG_MODULE, 12, "module/12"}, {VG_WEAPON, 4, "weapon/Missile-Launcher"},
               {VG_WEAPON, 7, "weapon/7"},   {VG_MECHA, 9, "mecha/9"},     {VG_SENSOR, 2, "sensor/2"}};
  for (const Case& c : cases) {
    Vrenn part{};
    part.G = c.g;
    part.S = c.s;
    EXPECT_EQ(KindLabel(&part), c.label);
  }
  mek.G = 77;
  EXPECT_EQ(KindLabel(&mek), "kind77/1");
  mek.G = VG_FACTION;
  EXPECT_EQ(KindLabel(&mek), "faction/1");
}

}  // namespace
