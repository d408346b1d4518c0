// Helpers the service units share among themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/vrenns.h"
#include "frontend/frontend.h"

namespace services {

std::string Num(std::int64_t v);
// The message of the key with a random digit 1..n appended.
std::string Variant(const std::string& key, int n);
std::string I18NVariant(const std::string& section, const std::string& key, int n);
// A menu in the conversation's menu zone.
RPGMenu* InteractMenu();
// The panel of SERV_Info and the PC's money, then the selection with the
// services' redraw.
std::int32_t Select(RPGMenu* menu);
void ShowInfoAndCash();
std::int32_t TeamOfV(VrennPtr v);
// The words of a ware string or a school's list, each read as a number
// (a word that is none reads 0).
std::vector<std::int32_t> WordValues(const std::string& words);
// Around one selection with Cheat_DisplayVrennInfo: the panel follows the
// highlighted line of the menu.
void WithMenuInfo(RPGMenu* menu, VrennPtr lgbn, VrennPtr rgs);
void ClearMenuInfo();

}  // namespace services
