#include "rules/mechacontrol.h"

#include <charconv>

#include "core/base/errmsg.h"
#include "core/model/qmmodule.h"
#include "core/model/qmsupport.h"
#include "core/model/vrennutil.h"
#include "rules/action.h"
#include "rules/damage.h"
#include "rules/movement.h"

namespace {

int32_t IntAtt(VrennPtr v, const std::string& key) { return SAttValueToInt(v->SA, key); }

// A whole decimal number, blanks around it allowed; false for anything else.
bool StrictInt(const std::string& text, int32_t* out) {
  std::size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  std::size_t e = text.find_last_not_of(' ');
  const char* first = text.data() + b;
  const char* last = text.data() + e + 1;
  if (*first == '+') ++first;
  auto r = std::from_chars(first, last, *out);
  return r.ec == std::errc() && r.ptr == last;
}

// A transformable part passes when its conversion system works and is big
// enough, and what hangs on it survives the change.
bool PartCanConvert(VrennPtr part) {
  if (SAttValueToInt(part->SA, SATT_TRANSFORMABLE) <= 0) return true;
  if (Destroyed(part)) return false;
  VrennPtr conv = nullptr;
  for (VrennPtr s = part->SubCom; s != nullptr; s = s->Next) {
    if (VrennIsLive(s) && s->G == VG_SUPPORT && s->S == GS_CONVEQP) {
      conv = s;
      break;
    }
  }
  if (conv == nullptr || Destroyed(conv) || conv->V < part->V) return false;
  if (int64_t{10} * VrennMass(conv) < VrennMass(part)) return false;
  const std::string receptacle = VrennSAttValue(part, SATT_SHIELD_RECEPTACLE);
  for (VrennPtr i = part->InvCom; i != nullptr; i = i->Next) {
    if (!VrennIsLive(i)) continue;
    if (i->G == VG_EXARMOR && i->S != GS_CONVERSION) return false;
    if (i->G == VG_SHIELD) {
      const std::string plug = VrennSAttValue(i, SATT_SHIELD_PLUG);
      if (plug.empty() || plug != receptacle) return false;
    }
  }
  return true;
}

bool PartsCanConvert(VrennPtr list) {
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (!VrennIsLive(p)) continue;
    if (!PartCanConvert(p)) return false;
    if (p->G != VG_COCKPIT && !PartsCanConvert(p->SubCom)) return false;
  }
  return true;
}

// Takes X out of the list that holds it and lays it beside the root, on
// the root's team when the root is not on the map (a mecha in a shop or a
// hangar keeps what it drops).
void DropBesideRoot(VrennPtr& list, VrennPtr X, VrennPtr Root) {
  DelinkVrenn(list, X);
  SetNAtt(X->NA, NAG_LOCATION, NAS_X, NAttValue(Root->NA, NAG_LOCATION, NAS_X));
  SetNAtt(X->NA, NAG_LOCATION, NAS_Y, NAttValue(Root->NA, NAG_LOCATION, NAS_Y));
  if (!OnTheMap(Root)) SetNAtt(X->NA, NAG_LOCATION, NAS_TEAM, 1);
  X->Parent = Root->Parent;
  X->Next = Root->Next;
  Root->Next = X;
}

// The form step of one vrenn; true when it left its parent. A value that
// is not a number is passed over with a log line.
bool ChangeForm(VrennPtr X, int16_t NewForm, VrennPtr Root) {
  const std::string text = VrennSAttValue(X, TransformKey(SATT_TRANSFORM_GS, NewForm));
  if (text.empty()) return false;
  int32_t v = 0;
  if (!StrictInt(text, &v)) {
    ErrorMessage_Fork("DoTransformation: " + TransformKey(SATT_TRANSFORM_GS, NewForm) + " <" + text +
                      "> of " + VrennName(X) + " is not a number; the part keeps its form");
    return false;
  }
  if (v < 0 && X->Parent != nullptr) {
    DropBesideRoot(X->Parent->SubCom, X, Root);
    return true;
  }
  if (v < 0) return false;  // the root itself has nothing to drop from
  SetSAtt(X->SA, std::string(SATT_TRANSFORM_CURRENT) + " <" + std::to_string(NewForm) + ">");
  X->S = static_cast<int16_t>(v > 9 ? 8 : v);
  return false;
}

void ChangeParts(VrennPtr list, int16_t NewForm, VrennPtr Root) {
  for (VrennPtr p = list; p != nullptr;) {
    VrennPtr next = p->Next;  // the step may move p onto the board
    if (VrennIsLive(p)) {
      const bool dropped = ChangeForm(p, NewForm, Root);
      if (!dropped && p->G != VG_COCKPIT) ChangeParts(p->SubCom, NewForm, Root);
    }
    p = next;
  }
}

void PurgeList(VrennPtr& list, const std::string& key, VrennPtr Root) {
  for (VrennPtr p = list; p != nullptr;) {
    VrennPtr next = p->Next;
    if (VrennIsLive(p)) {
      if (!VrennSAttValue(p, key).empty()) {
        DropBesideRoot(list, p, Root);
      }
      if (p->G != VG_COCKPIT) PurgeList(p->SubCom, key, Root);
      PurgeList(p->InvCom, key, Root);
    }
    p = next;
  }
}

}  // namespace

std::string TransformWaitKey(int32_t From, int32_t To) {
  return std::string(SATT_TRANSFORM_WAIT) + std::to_string(From) + "_" + std::to_string(To);
}

std::string TransformKey(const char* Base, int32_t Form) { return std::string(Base) + std::to_string(Form); }

void ShiftVrenns(VrennPtr Mek) {
  if (!VrennIsLive(Mek)) return;
  const int32_t c = NAttValue(Mek->NA, NAG_ACTION, NAS_MOVEMODE);
  int32_t m = c;
  for (int tries = 0; tries < NUMMOVEMODE; ++tries) {
    m = m % NUMMOVEMODE + 1;
    if (m < 1) m = 1;  // a negative mode starts the cycle at walking
    if (m == c) return;
    if (BaseMoveRate(Mek, m) > 0) {
      SetNAtt(Mek->NA, NAG_ACTION, NAS_MOVEMODE, m);
      return;
    }
  }
}

bool CheckConversionSystem(VrennPtr Mek, bool AllForms) {
  if (!VrennIsLive(Mek)) return false;
  const int32_t n = SAttValueToInt(Mek->SA, SATT_TRANSFORMABLE);
  const int32_t c = SAttValueToInt(Mek->SA, SATT_TRANSFORM_CURRENT);
  if (n <= 0 || c <= 0) return false;
  bool reachable = false;
  for (int32_t t = 1; t <= n && !reachable; ++t) {
    const int32_t w = IntAtt(Mek, TransformWaitKey(c, t));
    reachable = w != 0 && (AllForms || w > 0);
  }
  if (!reachable) return false;
  return PartsCanConvert(Mek->SubCom);
}

bool DoTransformation(GameBoardPtr GB, VrennPtr Mek, int16_t NewForm) {
  if (!VrennIsLive(Mek)) return false;
  const int32_t n = SAttValueToInt(Mek->SA, SATT_TRANSFORMABLE);
  if (n <= 0 || NewForm < 1 || NewForm > n) return false;
  const int32_t c = SAttValueToInt(Mek->SA, SATT_TRANSFORM_CURRENT);
  if (c == NewForm) return false;
  // The mecha's own subtype is its form: a value that is no mecha form
  // would leave it in a shape no rule knows, so the change is refused.
  const std::string own = VrennSAttValue(Mek, TransformKey(SATT_TRANSFORM_GS, NewForm));
  int32_t form = 0;
  if (Mek->G == VG_MECHA && !own.empty() && (!StrictInt(own, &form) || form < 0 || form > 8)) {
    ErrorMessage_Fork("DoTransformation: form " + std::to_string(NewForm) + " of " + VrennName(Mek) +
                      " has the form code <" + own + ">, not 0 to 8; refused");
    return false;
  }
  int32_t wait = IntAtt(Mek, TransformWaitKey(c, NewForm));
  if (wait < 0) wait = -wait;
  SetSAtt(Mek->SA, "SDL_SPRITE <" + VrennSAttValue(Mek, TransformKey(SATT_TRANSFORM_SDL_SPRITE, NewForm)) +
                       ">");
  VrennPtr root = FindRoot(Mek);
  if (root == nullptr) root = Mek;
  ChangeForm(Mek, NewForm, root);
  ChangeParts(Mek->SubCom, NewForm, root);
  WaitAMinute(GB, Mek, wait);
  return true;
}

bool DoPurgeParts(GameBoardPtr GB, VrennPtr Mek, int16_t Mode) {
  if (!VrennIsLive(Mek)) return false;
  const int32_t n = SAttValueToInt(Mek->SA, SATT_SEPARABLE);
  if (n < 1 || Mode < 1 || Mode > n) return false;
  const int32_t wait = IntAtt(Mek, TransformKey(SATT_SEPARATE_WAIT, Mode));
  if (wait < 0) return false;
  VrennPtr root = FindRoot(Mek);
  if (root == nullptr) root = Mek;
  PurgeList(Mek->SubCom, TransformKey(SATT_SEPARATE, Mode), root);
  WaitAMinute(GB, Mek, wait);
  return true;
}
