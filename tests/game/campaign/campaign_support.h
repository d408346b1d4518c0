// Pieces of the campaign-file, save and restore tests: a campaign in the
// middle of a scene (a board with mecha, a character, an item and a cloud,
// two frozen maps, a small adventure), its save text, and the files of
// SaveGame as they stand.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/base/textlines.h"
#include "core/model/qmprop.h"
#include "core/model/vrenns.h"
#include "core/model/vrennutil.h"
#include "game/campaign/campaignfile.h"
#include "game/campaign/pcsave.h"
#include "rules/locale.h"
#include "tests/game/campaign/arena_support.h"
#include "tests/support/testsupport.h"

namespace campaign_test {

// The address book of these tests: a list the save reads and the restore
// replaces, linked to the campaign while a TestAddressBook lives.
inline SAttPtr g_book = nullptr;
class TestAddressBook {
public:
  TestAddressBook() : saved_(Campaign_AddressBook) {
    Campaign_AddressBook.Current = [] { return g_book; };
    Campaign_AddressBook.Replace = [](SAttPtr b) {
      DisposeSAtt(g_book);
      g_book = b;
    };
  }
  ~TestAddressBook() {
    DisposeSAtt(g_book);
    Campaign_AddressBook = saved_;
  }

private:
  CampaignAddressBookLink saved_;
};

class CampaignTest : public arena_test::ArenaTest {
protected:
  // The player's mecha piloted by Pilot, an enemy mecha, a lancemate on
  // foot, an item and a cloud on a board with some terrain and sight; the
  // board stands on scene 1 of a two-scene adventure; two frozen maps.
  // Without Enemy the board holds nobody of team 2.
  void BuildCampaign(const std::string& Pilot = "Red Fox", bool Enemy = true) {
    pc_mek = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 10, 10, Pilot);
    if (Enemy) AddMecha("Rask Prowler", NAV_DEFENEMYTEAM, 30, 30);
    VrennPtr mate = AddCharacter("Tomas Reyl", NAV_LANCEMATETEAM, 12, 11);
    SetNAtt(mate->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
    VrennPtr item = NewVrenn(nullptr);
    item->G = VG_SWAG;
    item->S = 1;
    item->V = 3;
    InitVrenn(item);
    SetSAtt(item->SA, "NAME <Ration Pack>");
    SetNAtt(item->NA, NAG_LOCATION, NAS_X, 5);
    SetNAtt(item->NA, NAG_LOCATION, NAS_Y, 6);
    AppendVrenn(gb->Meks, item);
    VrennPtr cloud = NewVrenn(nullptr);
    cloud->G = VG_METATERRAIN;
    cloud->S = GS_METACLOUD;
    cloud->V = 4;
    InitVrenn(cloud);
    cloud->Stat[STAT_CLOUDDURATION] = 12;
    SetSAtt(cloud->SA, "NAME <Smoke>");
    SetNAtt(cloud->NA, NAG_LOCATION, NAS_X, 20);
    SetNAtt(cloud->NA, NAG_LOCATION, NAS_Y, 21);
    AppendVrenn(gb->Meks, cloud);
    for (int x = 1; x <= XMAX; ++x) {
      gb->Map(x, 7).Terr = 3;
      gb->Map(x, 9).Visible = x % 3 != 0;
    }
    gb->ComTime = 4000;
    gb->Scale = 2;
    SetSAtt(scene->SA, "NAME <Ashfall Ridge>");
    HandOverBoard();
    VrennPtr adv = Adventure(scene);
    adv->S = 1;
    SetSAtt(adv->SA, "NAME <Test Adventure>");
    VrennPtr town = BattleScene(2, "Kessel Town");
    SetSAtt(town->SA, "TYPE <TOWN>");
    InsertSubCom(adv, town);
    camp->ComTime = 4000;
    GameBoardPtr spare = NewMap();
    for (int y = 1; y <= YMAX; ++y) spare->Map(3, y).Terr = 5;
    FreezeLocation("Old Quarry", 3, spare, camp->Maps);
    spare->Map(4, 4).Visible = true;
    FreezeLocation("Kessel Town", 2, spare, camp->Maps);
    DisposeMap(spare);
  }

  static std::string Written(CampaignPtr c) {
    std::string out;
    StringTextOut w(out);
    std::string why;
    EXPECT_TRUE(WriteCampaign(c, w, &why)) << why;
    return out;
  }
  static CampaignPtr Read(const std::string& text, std::string* why = nullptr) {
    StringTextIn in(text);
    return ReadCampaign(in, why);
  }

  // Every file of SaveGame with its bytes.
  std::map<std::string, std::string> SaveGameFiles() const {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(DataFile("SaveGame")))
      out[e.path().filename().string()] = testsupport::ReadFile(e.path().string());
    return out;
  }
  std::string SaveGamePath(const std::string& leaf) const { return DataFile("SaveGame/" + leaf); }

  VrennPtr pc_mek = nullptr;
};

}  // namespace campaign_test
