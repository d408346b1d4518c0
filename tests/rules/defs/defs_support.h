// Shared fixture of the definition-reader tests: the shipped macro words
// and ability messages (limb and hand names), a forest read from text, and
// the dialog of the loaders replaced by a recorder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/textlines.h"
#include "core/base/ui4qm.h"
#include "core/model/upcalls.h"
#include "rules/ability.h"
#include "rules/qmparser.h"
#include "tests/model/modeltest.h"
#include "tests/support/testsupport.h"

namespace defstest {

inline std::vector<std::string>* g_dialogs = nullptr;
inline void RecordDialog(const std::string& msg) {
  if (g_dialogs) g_dialogs->push_back(msg);
}

class DefsTest : public modeltest::VrennTest {
protected:
  void SetUp() override {
    modeltest::VrennTest::SetUp();
    free_support_ = Cheat_MechaCustomize_FreeSupport;
    Parser_Macros = LoadStringList(testsupport::DataPath("GameData/qmpmacro.txt"));
    ASSERT_NE(Parser_Macros, nullptr);
    Ability_Messages = LoadStringList(testsupport::DataPath("GameData/ability.txt"));
    ASSERT_NE(Ability_Messages, nullptr);
    saved_up_ = ModelUp();
    g_dialogs = &dialogs_;
    ModelUp().DialogMsg = &RecordDialog;
  }
  void TearDown() override {
    DisposeVrenn(forest_);
    DisposeSAtt(Parser_Macros);
    DisposeSAtt(Ability_Messages);
    ModelUp() = saved_up_;
    g_dialogs = nullptr;
    Cheat_MechaCustomize_FreeSupport = free_support_;
    modeltest::VrennTest::TearDown();
  }

  // Reads the text as a definition file named "test.txt"; the forest is
  // freed at the end of the test.
  VrennPtr Read(const std::string& text) {
    DisposeVrenn(forest_);
    StringTextIn in(text);
    forest_ = ReadVrenn(in, "test.txt");
    return forest_;
  }

  // Log lines written by the reader for problems ("ERROR: test.txt:...").
  std::vector<std::string> Problems() const {
    std::vector<std::string> out;
    for (const std::string& l : lines_)
      if (l.rfind("ERROR: test.txt:", 0) == 0 || l.rfind("WARNING: test.txt:", 0) == 0) out.push_back(l);
    return out;
  }

  VrennPtr forest_ = nullptr;
  std::vector<std::string> dialogs_;

private:
  bool free_support_ = false;
  ModelUpcalls saved_up_;
};

inline int Count(const Vrenn* list) {
  int n = 0;
  for (const Vrenn* p = list; p != nullptr; p = p->Next) ++n;
  return n;
}

inline const Vrenn* Find(const Vrenn* list, int g, int s) {
  for (const Vrenn* p = list; p != nullptr; p = p->Next)
    if (p->G == g && p->S == s) return p;
  return nullptr;
}

}  // namespace defstest
