// Rules of the mecha itself: its forms and their tables, initialisation,
// range repair, default name and the description armour is fitted by.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"

constexpr int NUMFORM = 9;
constexpr int GS_BATTROID = 0;
constexpr int GS_ZOANOID = 1;
constexpr int GS_GROUNDHUGGER = 2;
constexpr int GS_ARACHNOID = 3;
constexpr int GS_AEROFIGHTER = 4;
constexpr int GS_ORNITHOID = 5;
constexpr int GS_GERWALK = 6;
constexpr int GS_HOVERFIGHTER = 7;
constexpr int GS_GROUNDCAR = 8;

// The form tables. A form outside 0..8 reads as form 0, the form the range
// repair gives such a mecha.
const char* FORMNAME(int form);
std::int16_t FORMMVBONUS(int form);
std::int16_t FORMTRBONUS(int form);

void InitMecha(Vrenn* mek);
std::string MechaName(const Vrenn* v);
std::string MechaTraitDesc(const Vrenn* mek);
void CheckMechaRange(Vrenn* mek);
bool IsLegalMechaSubCom(const Vrenn* mek, const Vrenn* equip);

void InitQMMecha();
void DoneQMMecha();
