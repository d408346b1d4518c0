#include "game/coreunits.h"

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/iconv.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/version.h"
#include "core/base/vrenns_base.h"
#include "core/model/qmcpit.h"
#include "core/model/qmguard.h"
#include "core/model/qmholder.h"
#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"
#include "core/model/qmmovers.h"
#include "core/model/qmprop.h"
#include "core/model/qmsensor.h"
#include "core/model/qmsupport.h"
#include "core/model/qmswag.h"
#include "core/model/qmweapon.h"
#include "core/model/vrenns.h"
#include "core/model/vrennutil.h"
#include "game/player/gflooker.h"
#include "game/player/pcaction.h"
#include "game/player/pctalk.h"
#include "game/upwiring.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/damage.h"
#include "rules/effects.h"
#include "rules/locale.h"
#include "rules/movement.h"
#include "rules/qmchars.h"
#include "rules/qmparser.h"
#include "rules/skilluse.h"
#include "script/engine/zorvascript.h"
#include "script/story/playwright.h"
#include "game/campaign/pcsave.h"
#include "script/social/conversation.h"
#include "game/chargen/randchar.h"
#include "game/inventory/appearance.h"
#include "game/inventory/backpack.h"
#include "game/inventory/fieldhq.h"
#include "game/hq/zorvahq.h"
#include "game/inventory/pickup.h"
#include "game/player/charview.h"
#include "game/player/pcprops.h"
#include "game/player/lancemates.h"
#include "game/services/services.h"
#include "world/ai/aiplayer.h"
#include "world/ai/hotmaps.h"
#include "world/mapgen/randmaps.h"

namespace {
const UnitEntry kCore[] = {
    {"errmsg", InitErrmsg, DoneErrmsg},
    // The tables of upward procedures, before any unit that calls upward.
    {"upwiring", InitUpwiring, DoneUpwiring},
    {"version", InitVersion, DoneVersion},
    {"pseudosmartpointer", InitPseudoSmartPointer, DonePseudoSmartPointer},
    {"vrenns_base", InitVrennsBase, DoneVrennsBase},
    {"i18nmsg", InitI18nMsg, DoneI18nMsg},
    {"iconv", InitIconv, DoneIconv},
    {"texutil", InitTexutil, DoneTexutil},
    {"rnd", InitRnd, DoneRnd},
    {"vrenns", InitVrenns, DoneVrenns},
    {"ui4qm", InitUI4QM, DoneUI4QM},
    {"qmchars", InitQmchars, DoneQmchars},
    {"rpgdice", InitRpgdice, DoneRpgdice},
    // The kind rules; the meta-terrain unit reads its files here.
    {"qmmecha", InitQMMecha, DoneQMMecha},
    {"qmmovers", InitQMMovers, DoneQMMovers},
    {"qmmodule", InitQMModule, DoneQMModule},
    {"qmsupport", InitQMSupport, DoneQMSupport},
    {"qmcpit", InitQMCpit, DoneQMCpit},
    {"qmholder", InitQMHolder, DoneQMHolder},
    {"qmguard", InitQMGuard, DoneQMGuard},
    {"qmsensor", InitQMSensor, DoneQMSensor},
    {"qmswag", InitQMSwag, DoneQMSwag},
    {"qmweapon", InitQMWeapon, DoneQMWeapon},
    {"qmprop", InitQMProp, DoneQMProp},
    {"vrennutil", InitVrennUtil, DoneVrennUtil},
    // The character rules read the limb names before the definition reader
    // individualises the characters of the content lists.
    {"ability", InitAbility, DoneAbility},
    {"action", InitAction, DoneAction},
    // The macro words, then the archetypes, monsters, equipment and standard
    // items.
    {"qmparser", InitQMParser, DoneQMParser},
    {"skilluse", InitSkillUse, DoneSkillUse},
    {"effects", InitEffects, DoneEffects},
};

const UnitEntry kRules[] = {
    {"damage", InitDamage, DoneDamage},
    {"movement", InitMovement, DoneMovement},
    {"locale", InitLocale, DoneLocale},
    {"randmaps", InitRandMaps, DoneRandMaps},
    {"aibrain", InitHotMaps, DoneHotMaps},
    {"aiplayer", InitAIPlayer, DoneAIPlayer},
    {"pcaction", InitPCAction, DonePCAction},
    // Talking, the telephone and the address book.
    {"pctalk", InitPCTalk, DonePCTalk},
    {"randchar", InitRandChar, DoneRandChar},
    {"charview", InitCharView, DoneCharView},
    {"gflooker", InitGFLooker, DoneGFLooker},
    {"pickup", InitPickUp, DonePickUp},
    {"services", InitServices, DoneServices},
    {"pcsave", InitPCSave, DonePCSave},
    {"backpack", InitBackpack, DoneBackpack},
    {"fieldhq", InitFieldHQMenu, DoneFieldHQMenu},
    {"appearance", InitAppearance, DoneAppearance},
    {"pcprops", InitPCProps, DonePCProps},
    {"zorvahq", InitZorvaHQ, DoneZorvaHQ},
    {"lancemates", InitLancemates, DoneLancemates},
    // The script engine reads its macro files once the rules stand.
    {"zorvascript", InitZorvaScript, DoneZorvaScript},
    // The plots' element table, and the team services the script engine
    // calls through its hooks.
    {"playwright", InitPlaywright, DonePlaywright},
    // The debug words of the services join the interpreter's table.
    {"servicedebug", InitServiceDebug, DoneServiceDebug},
    // The conversation rules and their word lists, handed to the engine.
    {"zsocial", InitSocial, DoneSocial},
};
}  // namespace

const std::span<const UnitEntry> kCoreUnits{kCore};
const std::span<const UnitEntry> kRulesUnits{kRules};
