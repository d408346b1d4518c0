/*
 * Builds the generated small talk of a character and works out what one exchange of it does to
 * both sides. Text comes from word lists held in globals, which InitChat loads and DoneChat frees.
 * Each finished line runs through FormatChatStringByGender, whose filler replaces % tokens and may
 * recurse for threats. CreateRumorList gathers rumours from the board, the scene and the adventure
 * into a list the caller owns. DoChatting then spends that list, and otherwise falls back on trait
 * or idle chatter, while it adjusts endurance, relation and experience.
 */
#include "script/social/chat.h"

#include <cstdlib>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/texutil.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/interact.h"
#include "rules/qmchars.h"
#include "script/social/reaction.h"
#include "script/story/factions.h"

using namespace kinds;

SAttPtr Noun_List = nullptr;
SAttPtr Phrase_List = nullptr;
SAttPtr Adjective_List = nullptr;
SAttPtr RLI_List = nullptr;
SAttPtr Threat_List = nullptr;
SAttPtr Chat_Msg_List = nullptr;
SAttPtr I18N_GenderTraits_M1 = nullptr;
SAttPtr I18N_GenderTraits_F1 = nullptr;
SAttPtr I18N_FirstPerson_M = nullptr;
SAttPtr I18N_FirstPerson_F = nullptr;
SAttPtr I18N_SecondPerson_M = nullptr;
SAttPtr I18N_SecondPerson_F = nullptr;
SAttPtr I18N_Modifier_List = nullptr;

namespace {

// Indexed [trait - 1][side - 1], both counted from 1 outside. Go through TraitChatterList, which
// checks the ranges before it subtracts.
SAttPtr g_trait_chatter[NUM_PERSONALITY_TRAITS][2] = {};

// Traits share the NAG_CHARDESCRIPTION group with gender and age, so trait t is kept under the
// negative key -t to stay apart from them.
int32_t TraitOf(const Vrenn* v, int t) { return NAttValue(v->NA, NAG_CHARDESCRIPTION, static_cast<int16_t>(-t)); }
int32_t GenderOf(const Vrenn* v) { return NAttValue(v->NA, NAG_CHARDESCRIPTION, NAS_GENDER); }
int32_t CIDOf(const Vrenn* v) { return NAttValue(v->NA, NAG_PERSONAL, NAS_CID); }

bool HasLiveEntry(SAttPtr list) { return NumSAtts(list) > 0; }

// The text of a random entry, or empty when the list holds none (a line
// of a word list is the text itself, not a keyed attribute).
std::string RandomLine(SAttPtr list) {
  if (!HasLiveEntry(list)) return "";
  SAttPtr s = SelectRandomSAtt(list);
  return s == nullptr ? std::string() : s->Info;
}

std::string Fill(const std::string& Msg, VrennPtr NPC, int Depth);

// Returns the text for one token. Letter is the byte after the %, Rest everything behind it, and
// Used tells Fill how many bytes of Rest were taken as well, which only J does. With Known false
// the caller keeps the text as written; Known true with an empty result removes the token.
std::string Token(char Letter, std::string_view Rest, std::size_t& Used, VrennPtr NPC, int Depth, bool& Known) {
  Known = true;
  switch (UpCase(static_cast<unsigned char>(Letter))) {
    case 'J':
      // A %J at the very end of the text has no kind letter, so it counts as unknown and stays in
      // the line.
      if (Rest.empty()) break;
      Used = 1;
      return PersonalizeGenderTraits(Rest[0], NPC);
    case 'N':
      return MadLibString(Noun_List);
    case 'A':
      return MadLibString(Adjective_List);
    case 'T':
      // A threat may hold tokens of its own; past the depth cap it is left
      // out rather than filled without end.
      if (Depth >= CHAT_MAX_DEPTH) return "";
      // The drawn threat is itself filled one level deeper. Fill starts at depth 0, so threats
      // expand at depths 0 to 3 and a %T met at depth 4 becomes empty.
      return Fill(MadLibString(Threat_List), NPC, Depth + 1);
    default:
      break;
  }
  Known = false;
  return "";
}

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Copies Msg and replaces each % that is followed by an ASCII letter Token knows. Words put in are
// not scanned again, apart from threats, which Token fills before handing them back. In "100%" the
// last byte has no letter after it and is copied as it is.
std::string Fill(const std::string& Msg, VrennPtr NPC, int Depth) {
  std::string out;
  std::size_t i = 0;
  while (i < Msg.size()) {
    unsigned char c = static_cast<unsigned char>(Msg[i]);
    if (c == '%' && i + 1 < Msg.size() && IsAsciiLetter(static_cast<unsigned char>(Msg[i + 1]))) {
      std::size_t used = 0;
      bool known = false;
      std::string_view rest(Msg);
      rest.remove_prefix(i + 2);
      std::string word = Token(Msg[i + 1], rest, used, NPC, Depth, known);
      if (known) {
        out += word;
        i += 2 + used;
        // A word that pushes the text past any length a line can hold is
        // not worth building further.
        if (out.size() > 4 * SHORT_STRING_MAX) break;
        continue;
      }
    }
    // Copies one whole character, so the test for % is made at character starts and not inside a
    // multibyte one. The step is at least 1, which keeps the loop moving, and is clipped when the
    // text ends inside a character. An unknown token also lands here: its % is copied now and its
    // letter on the next round.
    int n = LengthMBChar(c);
    std::size_t step = n < 1 ? 1 : static_cast<std::size_t>(n);
    if (i + step > Msg.size()) step = Msg.size() - i;
    out.append(Msg, i, step);
    i += step;
  }
  return out;
}

// Removes the NUL bytes a text may carry, so no line the player sees holds
// one.
std::string WithoutNul(std::string s) {
  std::string out;
  for (char c : s)
    if (c != '\0') out += c;
  return out;
}

std::string LeadText() {
  int32_t r = Random(7);
  return ChatMsg("TRAITCHAT_Lead" + BStr(r + 1));
}

// Takes a random rumour out of the list for good.
std::string TakeRumour(SAttPtr& Rumors) {
  SAttPtr s = SelectRandomSAtt(Rumors);
  if (s == nullptr || !SAttIsLive(s)) return "";
  // The text is copied before the entry is removed, because s belongs to the list that is about to
  // drop it.
  std::string text = s->Info;
  RemoveSAtt(Rumors, s);
  PurgeSAtt(Rumors);
  return text;
}

// Trait 0 means that no trait was picked and gives idle chatter. With a trait, half of the draws
// still give idle chatter.
std::string SelectChatter(VrennPtr NPC, int Trait) {
  if (Trait != 0) {
    int32_t r = Random(2);
    if (r == 0) return DoTraitChatter(NPC, Trait);
  }
  return IdleChatter(NPC);
}

// ---- the rumour list ------------------------------------------------------

struct RumorBuilder {
  // Collects rumour lines as one particular speaker would tell them. PC and NPC are nil when not
  // live, and list grows through Add and passes to the caller of CreateRumorList.
  GameBoardPtr GB;
  VrennPtr PC;
  VrennPtr NPC;
  SAttPtr list = nullptr;

  // Tokens are filled here with the speaker's gender and traits, so a stored line is ready to
  // show. Lines that come out empty are dropped, which keeps blank rumours from being drawn later.
  void Add(const std::string& text) {
    std::string t = FormatChatStringByGender(text, NPC);
    if (!t.empty()) StoreSAtt(list, t);
  }
  std::string LeadIn() { return MadLibString(RLI_List); }

  void RumorText(VrennPtr P) {
    std::string r = SAttValue(P->SA, "RUMOR");
    if (r.empty()) return;
    std::string lead = LeadIn();
    Add(ReplaceHash(I18N_MsgString("CreateRumorList_ExtractData_Series"), lead, r));
  }

  // Adds what the speaker can say about P: its own RUMOR text, then a generated line that depends
  // on its kind. A trait line needs a nonzero value for the one trait drawn, so the same board can
  // give different lists on different calls.
  void ExtractData(VrennPtr P) {
    if (!Live(P)) return;
    VrennPtr scene = GB->Scene;
    // The speaker does not pass on rumours about itself; it only names its faction, if that is
    // live in this scene.
    if (P == NPC) {
      VrennPtr fac = SeekFaction(scene, NAttValue(P->NA, NAG_PERSONAL, NAS_FACTIONID));
      if (Live(fac)) {
        std::string lead = LeadText();
        Add(ReplaceHash(I18N_MsgString("CreateRumorList_RUMOR_Membership"), VrennName(fac), lead));
      }
      return;
    }
    RumorText(P);
    if (P->G == VG_CHARACTER) {
      int32_t t = Random(7) + 1;
      int32_t v = TraitOf(P, t);
      if (v != 0) {
        std::string desc = PersonalityTraitDesc(t, v, true);
        std::string lead = LeadIn();
        if (P == PC) Add(ReplaceHash(I18N_MsgString("CREATERUMORLIST_YOUARE1"), desc, lead));
        else Add(ReplaceHash(I18N_MsgString("CREATERUMORLIST_YOUARE2"), VrennName(P), desc, lead));
      }
      // A character's persona can carry a RUMOR of its own, so it is looked up by CID and read in
      // addition to the one on the character.
      int32_t cid = CIDOf(P);
      VrennPtr persona = cid != 0 ? SeekPersona(GB, cid) : nullptr;
      if (Live(persona)) RumorText(persona);
    } else if (P->G == VG_FACTION) {
      if (ContainsNoCase(SAttValue(P->SA, "TYPE"), "INACTIVE")) {
        std::string lead = LeadIn();
        Add(ReplaceHash(I18N_MsgString("FACTION_IS_INACTIVE"), VrennName(P), lead));
      } else {
        int32_t t = Random(7) + 1;
        int32_t v = TraitOf(P, t);
        if (v != 0) {
          std::string desc = PersonalityTraitDesc(t, v, true);
          std::string lead = LeadIn();
          Add(ReplaceHash(I18N_MsgString("CREATERUMORLIST_YOUARE3"), VrennName(P), desc, lead));
        }
      }
    } else if (P == scene) {
      VrennPtr fac = SeekFaction(scene, NAttValue(P->NA, NAG_PERSONAL, NAS_FACTIONID));
      if (Live(fac)) {
        std::string lead = LeadIn();
        Add(ReplaceHash(I18N_MsgString("CREATERUMORLIST_RUMOR_TownFac"), VrennName(fac), lead));
      }
    }
  }

  // Along the adventure's inventory only the rumours themselves count.
  void CheckTrackForRumors(VrennPtr List, int Depth) {
    if (Depth > 64) return;
    for (VrennPtr p = List; p != nullptr; p = p->Next) {
      if (!Live(p)) continue;
      if (p->G == VG_PLOT) {
        if (PlotUsedHere(p, GB)) RumorText(p);
      } else if (p->G == VG_STORY || p->G == VG_FACTION) {
        RumorText(p);
        CheckTrackForRumors(p->InvCom, Depth + 1);
      } else {
        RumorText(p);
      }
    }
  }
};

}  // namespace

SAttPtr TraitChatterList(int Trait, int Side) {
  if (Trait < 1 || Trait > NUM_PERSONALITY_TRAITS || Side < 1 || Side > 2) return nullptr;
  return g_trait_chatter[Trait - 1][Side - 1];
}

// A nil list gives a visible marker, while a list that exists but has no entries gives an empty
// string.
std::string MadLibString(SAttPtr SList) {
  if (SList == nullptr) return "***ERROR***";
  return RandomLine(SList);
}

std::string ChatMsg(const std::string& Key) { return SAttValue(Chat_Msg_List, Key); }

// The order matters. Blanks are trimmed after filling because a token that turned out empty can
// leave one in front, and the cut comes last so that the limit applies to the final text.
std::string FormatChatStringByGender(const std::string& Msg1, VrennPtr NPC) {
  std::string out = WithoutNul(Fill(Msg1, NPC, 0));
  std::size_t b = out.find_first_not_of(' ');
  out.erase(0, b == std::string::npos ? out.size() : b);
  return CutShortString(out);
}

// Finds the trait with the largest absolute value; on a tie the lower number stays, since the
// comparison is strict. With trait 3 at -40, the others weaker and an NAS_DAGE value of 25, the
// key is "PGT3-O". A nil NPC, or one with no trait that counts, gives "PGT1-".
std::string GenderTraitsKey(VrennPtr NPC) {
  int best = 1;
  int32_t best_abs = 0;
  int32_t best_v = 0;
  if (Live(NPC)) {
    for (int t = 1; t <= NUM_PERSONALITY_TRAITS; ++t) {
      int32_t v = TraitOf(NPC, t);
      // Renown only speaks for a character when it is infamy.
      if (t == 6 && v >= 0) continue;
      // INT32_MIN has no positive counterpart in 32 bits, so it is replaced by INT32_MAX instead
      // of being negated.
      int32_t a = v < 0 ? (v == INT32_MIN ? INT32_MAX : -v) : v;
      if (a > best_abs) {
        best = t;
        best_abs = a;
        best_v = v;
      }
    }
  }
  std::string key = "PGT" + BStr(best) + (best_v > 0 ? "+" : "-");
  int32_t age = Live(NPC) ? NAttValue(NPC->NA, NAG_CHARDESCRIPTION, NAS_DAGE) : 0;
  if (age >= 20) key += "O";
  else if (age < -3) key += "Y";
  return key;
}

// Kind is matched as a capital letter, unlike the token letter, which Token puts in upper case
// first. A nil NPC gets gender -1 and so falls to the neutral default, as does any gender value
// other than 0 or 1.
std::string PersonalizeGenderTraits(char Kind, VrennPtr NPC) {
  int32_t g = Live(NPC) ? GenderOf(NPC) : -1;
  switch (Kind) {
    case 'G':
      if (g == 0) return SAttValue(I18N_GenderTraits_M1, GenderTraitsKey(NPC));
      if (g == 1) return SAttValue(I18N_GenderTraits_F1, GenderTraitsKey(NPC));
      return "";
    case 'F':
      if (g == 0) return SAttValue(I18N_FirstPerson_M, GenderTraitsKey(NPC));
      if (g == 1) return SAttValue(I18N_FirstPerson_F, GenderTraitsKey(NPC));
      return I18N_MsgString("PersonalizeGenderTraits_Default", "I");
    case 'S':
      if (g == 0) return SAttValue(I18N_SecondPerson_M, GenderTraitsKey(NPC));
      if (g == 1) return SAttValue(I18N_SecondPerson_F, GenderTraitsKey(NPC));
      return I18N_MsgString("PersonalizeGenderTraits_Default", "You");
    case 'A': {
      int32_t r = Random(2);
      return MadLibString(r == 0 ? I18N_Modifier_List : Adjective_List);
    }
    default:
      return "";
  }
}

std::string BlowOff(VrennPtr NPC) { return FormatChatStringByGender(I18N_MsgString("INTERACT_BLOWOFF"), NPC); }

std::string IdleChatter(VrennPtr NPC) { return FormatChatStringByGender(MadLibString(Phrase_List), NPC); }

// Builds a sentence from a lead, an opinion and a line about the trait. The list is chosen to
// agree with the opinion: liking takes a line about the NPC's own pole, hating one about the
// opposite pole. Values from -10 to 10 count as no conviction and take either pole.
std::string DoTraitChatter(VrennPtr NPC, int Trait) {
  if (!Live(NPC) || Trait < 1 || Trait > NUM_PERSONALITY_TRAITS) return "";
  int32_t v = TraitOf(NPC, Trait);
  // One time in ten the speaker goes straight to the point. The lead is
  // then nothing at all; the pattern's #1 is filled with a blank, which the
  // filler's trim and the blank squeeze below take away again.
  int32_t r = Random(10);
  std::string lead = r == 0 ? std::string(" ") : LeadText();
  std::string opinion;
  SAttPtr chatter = nullptr;
  // Widened to 64 bits before abs, so the lowest 32-bit value does not overflow.
  if (std::abs(i64{v}) > 10) {
    int side = v > 0 ? 1 : 2;
    int32_t like = Random(5);
    if (like < 4) {
      int32_t k = Random(3);
      opinion = ChatMsg("TRAITCHAT_Like" + BStr(k + 1));
      chatter = TraitChatterList(Trait, side);
    } else {
      int32_t k = Random(3);
      opinion = ChatMsg("TRAITCHAT_Hate" + BStr(k + 1));
      // 3 - side swaps the poles, 1 to 2 and 2 to 1, so an NPC with a positive trait hates
      // something from the negative list.
      chatter = TraitChatterList(Trait, 3 - side);
    }
  } else {
    int side = Random(2) + 1;
    int32_t k = Random(3);
    opinion = ChatMsg("TRAITCHAT_Ehhh" + BStr(k + 1));
    chatter = TraitChatterList(Trait, side);
  }
  std::string line = RandomLine(chatter);
  std::string text = ReplaceHash(I18N_MsgString("DoTraitChatter_Sentence_Pattern"), lead, opinion, line);
  std::string squeezed;
  for (char c : text)
    if (!(c == ' ' && !squeezed.empty() && squeezed.back() == ' ')) squeezed += c;
  return FormatChatStringByGender(squeezed, NPC);
}

// Draws a trait in proportion to its strength. With every trait at 0 each weight is 5 and the
// total 35; a draw of 12 passes trait 1 (7 left) and trait 2 (2 left) and stops at trait 3.
int SelectTraitForChatter(VrennPtr NPC) {
  if (!Live(NPC)) return 1;
  i64 weights[NUM_PERSONALITY_TRAITS];
  i64 total = 0;
  for (int t = 1; t <= NUM_PERSONALITY_TRAITS; ++t) {
    // The added 5 lets a trait of value 0 come up too, and the cap of 100000 keeps the total small
    // enough for the 32-bit argument of Random.
    weights[t - 1] = std::min<i64>(std::abs(i64{TraitOf(NPC, t)}), 100000) + 5;
    total += weights[t - 1];
  }
  i64 r = Random(static_cast<int32_t>(total));
  for (int t = 1; t <= NUM_PERSONALITY_TRAITS; ++t) {
    if (weights[t - 1] >= r) return t;
    r -= weights[t - 1];
  }
  return NUM_PERSONALITY_TRAITS;
}

// Reads the board's list, the scene, the scene's sub and inventory components, and last the
// adventure's inventory. A scene whose TYPE holds ISOLATED skips that last step, so news from
// outside does not reach it. The result is nil without a scene, or when nothing had a rumour.
SAttPtr CreateRumorList(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC) {
  if (GB == nullptr || GB->Scene == nullptr) return nullptr;
  RumorBuilder b{GB, Live(PC) ? PC : nullptr, Live(NPC) ? NPC : nullptr};
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) b.ExtractData(m);
  VrennPtr scene = GB->Scene;
  b.ExtractData(scene);
  for (VrennPtr s = scene->SubCom; s != nullptr; s = s->Next) b.ExtractData(s);
  for (VrennPtr s = scene->InvCom; s != nullptr; s = s->Next) b.ExtractData(s);
  VrennPtr root = FindRoot(scene);
  if (Live(root) && root->G == VG_ADVENTURE && !ContainsNoCase(SAttValue(scene->SA, "TYPE"), "ISOLATED"))
    b.CheckTrackForRumors(root->InvCom, 0);
  return b.list;
}

// The PC's roll sk drives everything: first the endurance cost, then the line, then the relation.
// Each stage reads sk as the stages before it left it, so moving one changes the odds of the
// others.
std::string DoChatting(GameBoardPtr GB, SAttPtr& Rumors, VrennPtr PC, VrennPtr NPC, int16_t& Endurance,
                       int16_t& FreeRumors) {
  if (!Live(PC) || !Live(NPC)) return "";
  VrennPtr scene = GB != nullptr ? GB->Scene : nullptr;
  i64 sk = RollStep(SkillValue(PC, 19));
  if (IsSexy(PC, NPC) && (NAttValue(PC->NA, NAG_SKILL, 27) > 0 || HasTalent(PC, 20))) sk += RollStep(SkillValue(PC, 27));
  int trait = 0;
  int32_t third = Random(3);
  if (third != 0) trait = SelectTraitForChatter(NPC);
  // The further the reaction is from 10, the harder the talk: a reaction of 10 gives 10, while 70
  // and -50 both give 30.
  const i64 target = std::abs(i64{ReactionScore(scene, PC, NPC)} - 10) / 3 + 10;

  // A roll above the target always costs a point. Otherwise the chance falls as the reaction
  // rises: at 60 the draws 61 to 109 cost one, which is 49 in 110, and a negative reaction always
  // does.
  bool tired = sk > target;
  if (!tired) {
    int32_t r = Random(110);
    tired = r > ReactionScore(scene, PC, NPC);
  }
  if (tired) Endurance = Sat16(i64{Endurance} - 1);
  if (RollStep(4) > sk) Endurance = Sat16(i64{Endurance} - 1);

  std::string msg;
  // Drawn in separate statements because the order in which operands are evaluated is not fixed;
  // this way the first draw is always the one added.
  int32_t up = Random(10);
  int32_t down = Random(10);
  if (sk + ReactionScore(scene, PC, NPC) + up - down < 0) {
    msg = BlowOff(NPC);
    Endurance = Sat16(i64{Endurance} - 1);
  } else if (FreeRumors > 0 && HasLiveEntry(Rumors)) {
    msg = TakeRumour(Rumors);
    --FreeRumors;
  } else if (sk + ReactionScore(scene, PC, NPC) / 10 < 10) {
    msg = SelectChatter(NPC, trait);
  } else if (HasLiveEntry(Rumors) && sk > Random(21) + 10) {
    msg = TakeRumour(Rumors);
  } else {
    msg = SelectChatter(NPC, trait);
  }

  // Applied only after the line is chosen, so agreement or dispute over the trait affects relation
  // and experience but not what was said. With harmony, sk 12 and a PC trait of 50 give 18.
  if (trait != 0) {
    if (InOpposition(PC, NPC, trait)) sk -= target;
    else if (InHarmony(PC, NPC, trait)) sk += sk * std::abs(i64{TraitOf(PC, trait)}) / 100;
  }

  int16_t cid = Sat16(CIDOf(NPC));
  if (sk > target) {
    // One point, plus one for each full ten above the target: sk 35 against 18 gives 2, and since
    // that target is above 15 the PC also gets 1 experience.
    i64 gain = (sk - target) / 10 + 1;
    if (cid != 0) AddNAtt(PC->NA, NAG_REACTIONSCORE, cid, Sat32(gain));
    if (gain > 1 && target > 15) DoleExperience(PC, Sat32(gain / 2));
  } else if (sk < 0) {
    // Half the shortfall plus one, so sk -7 costs 4. Talent 12 can cancel the loss with a second
    // roll against the NPC's Stat[6] + 2.
    i64 loss = std::abs(sk) / 2 + 1;
    if (HasTalent(PC, 12) && RollStep(SkillValue(PC, 19)) > i64{NPC->Stat[6]} + 2) loss = 0;
    if (loss != 0) AddNAtt(PC->NA, NAG_REACTIONSCORE, cid, Sat32(-loss));
  }

  if (sk > 20) {
    std::string better = DoleChatExperience(PC, NPC);
    if (!better.empty()) msg = better;
  }
  return msg;
}

// Half of the time this gives one point of general experience and no text. Otherwise skill 19 is
// trained, or skill 27 in one of three draws when IsSexy holds, and text comes back only when
// DoleSkillExperience returns true, under a key such as CHAT_Skill19_2.
std::string DoleChatExperience(VrennPtr PC, VrennPtr NPC) {
  if (!Live(PC)) return "";
  int32_t half = Random(2);
  if (half == 0) {
    DoleExperience(PC, 1);
    return "";
  }
  int skill = 19;
  if (IsSexy(PC, NPC)) {
    int32_t r = Random(3);
    if (r == 0) skill = 27;
  }
  if (!DoleSkillExperience(PC, skill, 1)) return "";
  int32_t k = Random(3);
  return FormatChatStringByGender(ChatMsg("CHAT_Skill" + BStr(skill) + "_" + BStr(k + 1)), NPC);
}

// Trait 3, side 1 is read from a name ending in 3_1.txt. The slots are overwritten without being
// disposed, so FreeTraitChatter has to run before a second load.
void LoadTraitChatter() {
  for (int t = 1; t <= NUM_PERSONALITY_TRAITS; ++t)
    for (int s = 1; s <= 2; ++s)
      g_trait_chatter[t - 1][s - 1] = LoadStringList(std::string(TRAIT_CHATTER_BASE) + BStr(t) + "_" + BStr(s) + ".txt");
}

void FreeTraitChatter() {
  for (auto& row : g_trait_chatter)
    for (SAttPtr& l : row) DisposeSAtt(l);
}

namespace {
struct ListFile {
  SAttPtr* list;
  const char* file;
};
// Holds the addresses of the globals, so InitChat and DoneChat work from the same table and a list
// added here is both loaded and freed.
const ListFile kLists[] = {
    {&Noun_List, STANDARD_NOUNS_FILE},
    {&Phrase_List, STANDARD_PHRASES_FILE},
    {&Adjective_List, STANDARD_ADJECTIVES_FILE},
    {&RLI_List, STANDARD_RUMORS_FILE},
    {&Threat_List, STANDARD_THREATS_FILE},
    {&Chat_Msg_List, STANDARD_CHATTER_FILE},
    {&I18N_GenderTraits_M1, I18N_NPC_GENDERTRAITS_FILE1},
    {&I18N_GenderTraits_F1, I18N_NPC_GENDERTRAITS_FILE2},
    {&I18N_FirstPerson_M, I18N_NPC_FIRSTPERSON_FILE1},
    {&I18N_FirstPerson_F, I18N_NPC_FIRSTPERSON_FILE2},
    {&I18N_SecondPerson_M, I18N_NPC_SECONDPERSON_FILE1},
    {&I18N_SecondPerson_F, I18N_NPC_SECONDPERSON_FILE2},
    {&I18N_Modifier_List, I18N_STANDARD_MODIFIER_FILE},
};
}  // namespace

void InitChat() {
  for (const ListFile& l : kLists) *l.list = LoadStringList(l.file);
  LoadTraitChatter();
}

void DoneChat() {
  for (const ListFile& l : kLists) DisposeSAtt(*l.list);
  FreeTraitChatter();
}
