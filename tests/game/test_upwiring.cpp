// The start-up entry that fills the tables of upward procedures, and the
// calls that go through them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/upcalls.h"
#include "frontend/frontend.h"
#include "frontend/upcalls.h"
#include "game/inventory/appearance.h"
#include "game/inventory/fieldhq.h"
#include "game/services/services.h"
#include "game/upwiring.h"
#include "script/upcalls.h"
#include "world/mapgen/randmaps.h"

namespace {

// Runs the start-up wiring and checks by address that entries of the script, model and frontend
// tables hold the expected procedures, then shuts down and checks one entry of each table for
// being unset.
TEST(Upwiring, StartUpFillsTheTablesAndShutDownEmptiesThem) {
  // The guards come before InitUpwiring because the tables are shared by the whole test program,
  // and DoneUpwiring would leave them empty for later tests.
  UpcallGuard<ModelUpcalls> model(ModelUp());
  UpcallGuard<FrontendUpcalls> front(FrontendUp());
  UpcallGuard<ScriptUpcalls> script(ScriptUp());
  InitUpwiring();
  EXPECT_EQ(ScriptUp().OpenShop.Get(), &OpenShop);
  EXPECT_EQ(ScriptUp().OpenSchool.Get(), &OpenSchool);
  EXPECT_EQ(ScriptUp().ExpressDelivery.Get(), &ExpressDelivery);
  EXPECT_EQ(ScriptUp().SelectPortrait.Get(), &SelectPortrait);
  EXPECT_EQ(ScriptUp().RenameMecha.Get(), &Rename_Mecha);
  EXPECT_EQ(ModelUp().DialogMsg.Get(), &DialogMsg);
  EXPECT_EQ(FrontendUp().OpeningMap.Get(), &RandomMap);
  DoneUpwiring();
  EXPECT_FALSE(ModelUp().DialogMsg.IsSet());
  EXPECT_FALSE(FrontendUp().OpeningMap.IsSet());
  EXPECT_FALSE(ScriptUp().OpenShop.IsSet());
}

}  // namespace
