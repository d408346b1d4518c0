// links: zorva_rules
//
// Feeds the attack resolution the two kinds of text it takes from outside:
// a scripted effect string ("kind dice option skill flags and words", with
// an optional report text after a "|") and a weapon's "TYPE" attack words,
// used through DoAttack against a small fixed board of characters and a
// mecha. The first bytes choose the mode, the weapon, the aim and the seed
// of the random generator; the rest is the text, taken as it is or spelled
// from attack words. Every run must end, leave a history that ends, keep
// the board's trees whole, leave nothing marked after the purge and free
// everything it made.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/rnd.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"
#include "core/model/qmsupport.h"
#include "core/model/qmweapon.h"
#include "core/model/vrenns.h"
#include "core/model/vrennutil.h"
#include "fuzz/fuzzsupport.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/effects.h"
#include "rules/effects_attack.h"
#include "rules/locale.h"
#include "rules/movement.h"
#include "rules/qmparser.h"
#include "tests/support/vrennkit.h"

namespace {

constexpr int32_t PLAYER = 1;
constexpr int32_t ENEMY = 2;
constexpr int32_t ALLY = 3;
constexpr int16_t WALL = 23;  // blocks sight and shots

void Quiet(const std::string&) {}

// Words the attack rules read, so that spelled inputs mostly say something
// the rules understand.
const char* const kWords[] = {"SWARM",    "BLAST",   "LINE",       "SCATTER",   "EXTEND",  "HYPER",
                              "ARMORPIERCING",       "MYSTERY",    "THROWN",    "RETURN",  "ARMORIGNORE",
                              "INTERCEPT", "OVERLOAD", "BRUTAL",    "FLAIL",     "ANTIAIR", "SMOKE",
                              "GAS",      "DRONE",   "NOMETAL",    "STRAIN",    "COMPLEX", "POISON",
                              "CanDodge", "CanBlock", "CanParry",  "CanResist", "CanIntercept",
                              "CanECM",   "CANTCALLSHOT",          "0",         "1",       "2",
                              "3",        "5",       "16",         "17",        "19",      "25",
                              "-1",       "-999",    "999",        "250",       "#",       "%"};

std::string Spell(const uint8_t* data, size_t size) { return fuzzsupport::SpellWords(kWords, data, size); }

// A line of a definition file or a script never holds a line break or a
// NUL byte; everything else is kept as it came.
std::string AsLine(const uint8_t* data, size_t size) {
  std::string s(reinterpret_cast<const char*>(data), size);
  for (char& c : s)
    if (c == '\n' || c == '\r' || c == '\0') c = ' ';
  return s;
}

// Numbers are kept to three digits. The rules roll every die of every hit,
// so an effect of thousands of dice and thousands of hits takes seconds by
// design; that would only slow the search, and the clamping of numbers too
// large is covered by the unit tests.
std::string ShortNumbers(const std::string& s) {
  std::string out;
  int digits = 0;
  for (char c : s) {
    digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
    if (digits <= 3) out += c;
  }
  return out;
}

using vrennkit::Part;

void Place(GameBoardPtr gb, VrennPtr m, int x, int y, int32_t team) {
  SetNAtt(m->NA, NAG_LOCATION, NAS_X, x);
  SetNAtt(m->NA, NAG_LOCATION, NAS_Y, y);
  SetNAtt(m->NA, NAG_LOCATION, NAS_D, 0);
  SetNAtt(m->NA, NAG_LOCATION, NAS_TEAM, team);
  SetNAtt(m->NA, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
  for (int16_t t : {1, 2, 3}) SetNAtt(m->NA, NAG_VISIBILITY, t, NAV_SPOTTED);
  AppendVrenn(gb->Meks, m);
}

VrennPtr Character(const std::string& name) {
  VrennPtr c = Part(nullptr, VG_CHARACTER, 0, 0, 0);
  for (int i = 1; i <= 8; ++i) c->Stat[i] = 10;
  SetSAtt(c->SA, "NAME <" + name + ">");
  return c;
}

VrennPtr Person(GameBoardPtr gb, const std::string& name, int x, int y, int32_t team) {
  VrennPtr c = Character(name);
  ExpandCharacter(c);
  for (int16_t skill = 1; skill <= 10; ++skill) SetNAtt(c->NA, NAG_SKILL, skill, 5);
  Place(gb, c, x, y, team);
  return c;
}

// A walking mecha with a body (engine, gyroscope, piloted cockpit), two
// legs and an arm.
VrennPtr Mecha(GameBoardPtr gb, const std::string& name, int x, int y, int32_t team, VrennPtr* arm) {
  VrennPtr mek = Part(nullptr, VG_MECHA, GS_BATTROID, 2, 2);
  SetSAtt(mek->SA, "NAME <" + name + ">");
  VrennPtr body = Part(mek, VG_MODULE, GS_BODY, 2, 2);
  Part(body, VG_SUPPORT, GS_ENGINE, 2, 2);
  Part(body, VG_SUPPORT, GS_GYRO, 2, 2);
  VrennPtr cockpit = Part(body, VG_COCKPIT, 0, 1, 2);
  VrennPtr pilot = Character(name + " Pilot");
  for (int16_t skill = 1; skill <= 10; ++skill) SetNAtt(pilot->NA, NAG_SKILL, skill, 5);
  InsertSubCom(cockpit, pilot);
  Part(mek, VG_MODULE, GS_LEG, 2, 2);
  Part(mek, VG_MODULE, GS_LEG, 2, 2);
  VrennPtr a = Part(mek, VG_MODULE, GS_ARM, 2, 2);
  if (arm != nullptr) *arm = a;
  Place(gb, mek, x, y, team);
  return mek;
}

VrennPtr MetaTerrain(int16_t s, const std::string& desig) {
  VrennPtr v = Part(nullptr, VG_METATERRAIN, s, 1, 0);
  SetSAtt(v->SA, "DESIG <" + desig + ">");
  SetSAtt(v->SA, "NAME <" + desig + ">");
  return v;
}

// What the attack code reads from the shipped files, written once: report
// texts with placeholders and the things an attack may leave on the map.
void Setup() {
  SetLogLineProc(&Quiet);
  Debug_MemoryLeak = false;
  for (const char* line :
       {"CFE_CritHit < critically hit>", "CFE_NormHit < hit>", "CFE_MultiHit < # times>",
        "CFE_Destroyed < destroyed>", "CFE_NoDamage < no damage>", "CFE_Evade < evades>",
        "Status_Announce19 <# is stunned>", "Status_Overload <# overheats>"}) {
    StoreSAtt(FX_Messages, line);
  }
  for (const char* line : {"DoDirectFireAttack_attacks <#1 attacks #2 with #3>", "DoDirectFireAttack_fires <#1 fires #3>",
                           "DoSwarmAttack_fires <#1 fires #2>", "DoLineAttack_fires <#1 fires #2>",
                           "DoSTCAttack_fires <#1 fires #2>", "ProcessAttackEffect_crashed <# crashes>",
                           "ProcessHealingEffect_Healing_Announce <#1 heals #2>",
                           "INDICATE_Latest_Attack_damaged < #>", "INDICATE_Latest_Attack_died < # dies>",
                           "INDICATE_Latest_Attack_destroyed < # wrecked>"}) {
    StoreSAtt(I18N_Messages_SAtt, line);
  }
  VrennPtr stc = nullptr;
  AppendVrenn(stc, MetaTerrain(1, "SMOKE-1"));
  AppendVrenn(stc, MetaTerrain(2, "FIRE-1"));
  VrennPtr gas = MetaTerrain(3, "GAS-1");
  SetSAtt(gas->SA, "TYPE <GAS POISON>");
  AppendVrenn(stc, gas);
  VrennPtr drone = Character("DRONE-1");
  SetSAtt(drone->SA, "DESIG <DRONE-1>");
  AppendVrenn(stc, drone);
  STC_Item_List = stc;
}

// Every child points back at its parent, nothing is left marked, and the
// lists end (a cycle would run past any sane count).
int64_t CheckForest(VrennPtr list, VrennPtr parent, int depth) {
  if (depth > 64) std::abort();
  int64_t n = 0;
  for (VrennPtr v = list; v != nullptr; v = v->Next) {
    if (v->G == VG_DISPOSEVRENN) std::abort();
    if (v->Parent != parent) std::abort();
    if (++n > 100000) std::abort();
    n += CheckForest(v->SubCom, v, depth + 1);
    n += CheckForest(v->InvCom, v, depth + 1);
  }
  return n;
}

void CheckHistory() {
  int64_t n = 0;
  for (SAttPtr s = ATTACK_History; s != nullptr; s = s->Next)
    if (++n > 1000000) std::abort();
}

// A gun of the given form with a magazine of the given size and the
// ammunition of its form loaded in it.
VrennPtr Loaded(VrennPtr holder, int16_t form, int16_t magazine, int16_t shots, int16_t scale) {
  VrennPtr w = Part(holder, VG_WEAPON, form, 4, scale);
  w->Stat[STAT_MAGAZINE] = magazine;
  VrennPtr a = Part(w, VG_AMMO, form, 4, scale);
  a->Stat[STAT_AMMOPRESENT] = shots;
  return w;
}

// The weapon the attack is made with, by the byte that picks it.
VrennPtr Weapon(VrennPtr holder, VrennPtr owner, uint8_t pick, int16_t scale) {
  VrennPtr w = nullptr;
  switch (pick % 6) {
    case 0:
      w = Part(holder, VG_WEAPON, GS_MELEE, 3, scale);
      break;
    case 1:
      w = Part(holder, VG_WEAPON, GS_EMELEE, 3, scale);
      break;
    case 2:
      w = Loaded(holder, GS_BALLISTIC, 10, static_cast<int16_t>(1 + (pick >> 3) % 10), scale);
      break;
    case 3:
      w = Part(holder, VG_WEAPON, GS_BEAMGUN, 3, scale);
      break;
    case 4:
      w = Loaded(holder, GS_MISSILE, 4, static_cast<int16_t>(1 + (pick >> 3) % 4), scale);
      break;
    default:
      // A stack of grenades carried loose, thrown.
      w = Part(nullptr, VG_AMMO, GS_GRENADE, 4, scale);
      w->Stat[STAT_AMMOPRESENT] = static_cast<int16_t>(1 + (pick >> 3) % 3);
      InsertInvCom(owner, w);
      break;
  }
  if (w->G == VG_WEAPON) {
    w->Stat[STAT_RANGE] = static_cast<int16_t>(1 + (pick >> 3) % 12);
    w->Stat[STAT_RECHARGE] = 2;
    w->Stat[STAT_BURSTVALUE] = static_cast<int16_t>((pick >> 5) % 4);
  }
  SetSAtt(w->SA, "NAME <Test Weapon>");
  return w;
}

// The state byte wears the board down so that the paths of dying,
// ejecting, exploding ammunition, armour and cover are reached too.
void Worn(GameBoardPtr gb, uint8_t state, VrennPtr brakk, VrennPtr ada, VrennPtr mek) {
  if ((state & 0x01) != 0) SetNAtt(brakk->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, VrennMaxDamage(brakk) - 1);
  VrennPtr body = SeekVrenn(mek, VG_MODULE, GS_BODY);
  if ((state & 0x02) != 0 && body != nullptr)
    SetNAtt(body->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, VrennMaxDamage(body) - 1);
  if ((state & 0x04) != 0 && body != nullptr) {
    // A loaded gun in the body: its ammunition may blow up.
    VrennPtr gun = Part(body, VG_WEAPON, GS_BALLISTIC, 5, 2);
    gun->Stat[STAT_MAGAZINE] = 20;
    VrennPtr a = Part(gun, VG_AMMO, GS_BALLISTIC, 5, 2);
    a->Stat[STAT_AMMOPRESENT] = 20;
  }
  if ((state & 0x08) != 0) {
    VrennPtr armor = Part(nullptr, VG_EXARMOR, 0, 3, 0);
    VrennPtr torso = SeekVrenn(brakk, VG_MODULE, GS_BODY);
    if (torso != nullptr) InsertInvCom(torso, armor);
    else InsertInvCom(brakk, armor);
  }
  if ((state & 0x10) != 0) {
    VrennPtr pilot = SeekVrenn(mek, VG_CHARACTER, 0);
    if (pilot != nullptr) SetNAtt(pilot->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, VrennMaxDamage(pilot) - 1);
  }
  if ((state & 0x20) != 0) SetNAtt(ada->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, VrennMaxDamage(ada) - 1);
  if ((state & 0x40) != 0 && STC_Item_List != nullptr) {
    // A cloud already standing between the two sides.
    VrennPtr cloud = CloneVrenn(STC_Item_List);
    Place(gb, cloud, 7, 5, 0);
  }
  if ((state & 0x80) != 0) {
    SetNAtt(mek->NA, NAG_ACTION, NAS_MOVEMODE, MM_FLY);
    SetNAtt(brakk->NA, NAG_STATUSEFFECT, 19, 3);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    Setup();
    return true;
  }();
  (void)init;
  if (size < 9) return 0;
  const fuzzsupport::LiveCounts live;

  const uint8_t mode = data[0];
  const uint8_t pick = data[1];
  const uint8_t aim = data[2];
  const uint8_t mods = data[3];
  const uint8_t state = data[4];
  SeedRandomGenerator(static_cast<uint32_t>(data[5]) | (static_cast<uint32_t>(data[6]) << 8) |
                      (static_cast<uint32_t>(data[7]) << 16) | (static_cast<uint32_t>(data[8]) << 24));
  const uint8_t* text = data + 9;
  const size_t tsize = size - 9;
  const std::string line = ShortNumbers((mode & 0x80) != 0 ? Spell(text, tsize) : AsLine(text, tsize));

  ResetAttackState();
  ClearAttackHistory();
  ClearStencil();
  GameBoardPtr gb = NewMap();
  if (gb == nullptr) std::abort();
  gb->ComTime = 1000;
  gb->Scale = static_cast<int16_t>((mods >> 6) % 3);
  for (int y = 3; y <= 8; ++y) gb->Map(12, y).Terr = WALL;

  VrennPtr ada = Person(gb, "Ada", 5, 5, PLAYER);
  VrennPtr brakk = Person(gb, "Brakk", 8, 5, ENEMY);
  VrennPtr ally = Person(gb, "Cato", 6, 6, ALLY);
  VrennPtr arm = nullptr;
  VrennPtr mek = Mecha(gb, "Hulk", 9, 7, ENEMY, &arm);
  VrennPtr behind = Person(gb, "Dun", 14, 5, ENEMY);
  Worn(gb, state, brakk, ada, mek);

  VrennPtr targets[] = {brakk, mek, ally, behind, ada, nullptr, SeekVrenn(mek, VG_MODULE, GS_LEG), arm};

  if ((mode & 1) == 0) {
    // A scripted effect, with a report text after "|".
    const size_t bar = line.find('|');
    const std::string fx = line.substr(0, bar);
    const std::string desc = bar == std::string::npos ? "" : line.substr(bar + 1);
    VrennPtr attacker = (mode & 2) != 0 ? ada : nullptr;
    HandleEffectString(gb, attacker, targets[aim % 8], fx, desc);
  } else {
    // A weapon with those attack words, used by Ada or the mecha.
    const bool byMek = (mode & 2) != 0;
    VrennPtr holder = byMek ? arm : SeekVrenn(ada, VG_MODULE, GS_ARM);
    if (holder == nullptr) holder = ada;
    VrennPtr w = Weapon(holder, byMek ? mek : ada, pick, byMek ? 2 : 0);
    if (!line.empty()) SetSAtt(w->SA, "TYPE <" + line + ">");
    VrennPtr target = byMek ? targets[aim % 8 == 1 ? 4 : aim % 8] : targets[aim % 8];
    // Without a target, a square near the board or off it.
    const int x = (aim >> 3) % 20 - 2;
    const int y = (mods & 0x0F) + 1;
    const int z = (mods >> 4) % 3 - 1;
    const int atop = (pick >> 6) - 1;
    const int amod = static_cast<int>(static_cast<int8_t>(mode & 0x7C)) - 20;
    bool consumed = false;
    DoAttack(gb, w, target, x, y, z, atop, amod, &consumed);
  }
  CheckHistory();

  // The safe point: what the attack marked is freed, nothing stays marked.
  Purge_VG_DisposeVrenn(gb->Meks);
  CheckForest(gb->Meks, nullptr, 0);

  // The report of the last damage (the names of destroyed and exploding
  // parts) is kept until the next attack clears it; clear it here so that
  // what is left alive is a leak.
  ResetAttackState();
  ClearAttackHistory();
  ClearDamageResults();
  ClearStencil();
  DisposeMap(gb);
  fuzzsupport::AbortOnLeak(live);
  return 0;
}
