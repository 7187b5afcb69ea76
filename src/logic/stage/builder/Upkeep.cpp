/*
 * Keeps the stage record held by ShowCurrScriptLogic in step with the stage on screen: it takes
 * and drops snapshots of fighters and camera, clears the figures of a run and hands the hero on at
 * a switch. stageInfo() fetches that one shared record, the methods change it in place, and
 * saveStageInfo() stores it. flush() ends by parsing a script, so the hero's clean-up and the save
 * come before that call.
 */
#include "game/actor/ZGameSprite.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/StageKinds.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

Value stageInfo() {
    return ShowCurrScriptLogic::getInstance()->currGameStageInfo;
}

Value entryOf(const Ref<BasicPerson>& person) {
    // Places are stored without the screen scale, as the fight record does too: an x of 300 at a
    // powerScale of 1.5 is kept as 200.
    const Value entry =
        Value::record({{"group", person->group()},
                       {"name", person->name},
                       {"libName", ZAssetManager::getInstance()->getLibName(person->libObj())},
                       {"mcName", person->mcName()},
                       {"isDie", person->isDie},
                       {"x", person->x() / Util::powerScale},
                       {"line", person->line()},
                       {"dir", person->direction()},
                       {"fightData", person->fightData()},
                       {"follow", person->isMainFollow()}});
    if (person->isDie) entry.set("currLabel", person->getCurrLabel());
    return entry;
}

}  // namespace

void ShowStageLogic::saveCurrStatus() {
    const Value record = stageInfo();
    if (!zw || !record.isRecord()) return;

    const Value parr = Value::list();
    for (auto person = zw->persons.rbegin(); person != zw->persons.rend(); ++person) {
        // The fallen stay out of the snapshot unless isNoHiddenDie is set; such a body is stored
        // with its current label as well.
        if ((*person)->isDie && !(*person)->isNoHiddenDie) continue;
        parr.push(entryOf(*person));
    }
    record.set("stageStatus", Value::record({{"parr", parr},
                                             {"cx", zw->getCameraX() / Util::powerScale},
                                             {"cy", zw->getCameraY() / Util::powerScale},
                                             {"cs", zw->cameraScaleNum()}}));
    saveStageInfo();
}

void ShowStageLogic::deleteCurrStatus() {
    // remove() reports whether a snapshot was there, so a record without one is not saved again.
    if (stageInfo().isRecord() && stageInfo().remove("stageStatus")) saveStageInfo();
}

void ShowStageLogic::removeFarr() {
    const Value record = stageInfo();
    const Value farr = record.opt("farr");
    if (!farr.isList()) return;
    // The list leaves the record even when there is no world to search; the local handle still
    // holds it for the loop below.
    record.remove("farr");
    if (!zw) return;
    for (const Value& follower : farr.items()) {
        const Value actors = zw->getChildByGameSpriteNameArr(follower.opt("name").str());
        // One name may match several actors, and each one that is a ZGameSprite is disposed.
        for (const Value& actor : actors.items()) {
            if (const auto sprite = actor.as<ZGameSprite>()) sprite->dispose();
        }
    }
}

void ShowStageLogic::clearStageInfo() {
    const Value record = stageInfo();
    // Without a record the running counters are left as they are too, since the reset comes after
    // this return.
    if (!record.isRecord()) return;
    for (const Key key : {Key("clearInfo"), Key("missionObj"), Key("fightTime"), Key("attackNum"),
                          Key("underAttackNum"), Key("dieNum"), Key("getPropV"), Key("fightProp")})
        record.remove(key);
    resetStageCounters();
    saveStageInfo();
}

void ShowStageLogic::resetStageCounters() {
    if (ZSetTimeout::instance) ZSetTimeout::instance->allTime = 0;
    RoleInfo::getInstance()->attackNum = 0;
    RoleInfo::getInstance()->underAttackNum = 0;
}

void ShowStageLogic::keepHeroForNextStage() {
    // A fight hands the hero's health and power on to the next stage.
    if (user && StageKinds::isFight(uiType)) ShowCurrScriptLogic::getInstance()->saveFightObj(user);
    resetStageCounters();
    saveStageInfo();
}

void ShowStageLogic::flush() {
    // A hero whom a pit took is gone from the field, and comes back at full health: let go of him first, or
    // the switch would write him into the record again with the health and the place that he had as he fell.
    if (user && user->isDispose()) {
        // With no hero set, ParseMosterLogic::updateCurrStatus() returns before it writes
        // anything, so the health removed below is not put back.
        user = nullptr;
        const Value hero = ParseMosterLogic::fightInfo.opt("minfo").opt("user");
        if (hero.isRecord()) hero.remove("hp");
    }
    if (StageKinds::isFight(uiType)) saveStageInfo();
    // A scene without wars is entered under its own id.
    const Value warID = stageObj.opt("warID").isPresent() ? stageObj.opt("warID") : parseObj.opt("warID");
    ShowCurrScriptLogic::getInstance()->parse({}, warID.maybeText());
}

bool ShowStageLogic::checkSoulDie(const Value& data) const {
    // The data's own flag decides first, then the fight record's entry under the same id; with no
    // fight logic running the answer is false.
    if (data.opt("isDie").truthy()) return true;
    const auto fight = ParseMosterLogic::instance;
    return fight && fight->getFightInfoByID(data.opt("id").str()).opt("isDie").truthy();
}

}  // namespace quorin
