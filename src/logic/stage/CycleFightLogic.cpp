/*
 * Prepares the enemies of a boss fight and remembers in the save that the fight is over. `start`
 * reads the mission count, turns it into a tier, writes the tier's numbers to the enemies and
 * listens for their fall and capture. The first fall saves a finished mark, and a further `start`
 * on the same stage finds it and goes to the world map instead of preparing a fight. Marks that
 * belong to one visit are dropped by listeners when the stage is left.
 */
#include "logic/stage/CycleFightLogic.h"

#include <array>
#include <string_view>
#include <vector>

#include "game/actor/ZGameSprite.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/StageHooks.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Codecs.h"
#include "tooles/util/ErrorLine.h"

namespace quorin {
namespace {

// Holds "1" from the first fall until `start` uses it up or the stage is left.
constexpr Key kFinishedKey = "本场收服boss战斗已完成";
constexpr Key kStoryKey = "fightStoryId";
constexpr Key kSoulTodayKey = "今天已出魂";
constexpr std::string_view kRefreshMission = "周期boss刷新";
constexpr std::string_view kWorldMap = "大地图";

/// The boss numbers, capture chance and soul level of the tiers that one to three paid refreshes reach.
struct Tier {
    std::string_view znum;
    double gchance;
    std::string_view sslv;
};
constexpr std::array<Tier, 3> kTiers = {{
    {"smaxAtk:10;sminAtk:5;smaxDef:0.6;sminDef:0.3", 10, "虎之魂"},
    {"smaxAtk:15;sminAtk:10;smaxDef:0.5;sminDef:0.2", 30, "鬼之魂"},
    {"smaxAtk:25;sminAtk:15;smaxDef:0.4;sminDef:0.1", 50, "龙之魂"},
}};

// One refresh gives the first tier and three the last. With 0, or with 4 and more, the result is
// null, and the enemies keep their own numbers.
const Tier* tierOf(int refreshes) {
    return refreshes >= 1 && refreshes <= static_cast<int>(kTiers.size()) ? &kTiers[refreshes - 1] : nullptr;
}

void reportCapture(Key kind, const Ref<ZGameSprite>& enemy) {
    // Reporting is kept apart from the fight: a failure here must not stop the handlers from
    // saving their marks afterwards.
    guardQuietly([&] {
        const std::string text = fmt::format("收服概率:{} name:{}", Value(CycleFightLogic::gchance).toText(),
                                             enemy ? enemy->fightData().opt("name").str() : std::string());
        const Value entry = Value::record();
        entry.set(kind, Value(text));
        Util::saveSDK("收服大地图boss", entry);
    });
}

}  // namespace

Ref<CycleFightLogic> CycleFightLogic::instance;

Ref<CycleFightLogic> CycleFightLogic::getInstance() {
    if (!instance) instance = make<CycleFightLogic>();
    return instance;
}

void CycleFightLogic::start() {
    const auto save = SaveLogic::getInstance();
    // The mark is used up together with the story id before the map is opened, so the following
    // `start` prepares a fight again.
    if (save->getObject(kFinishedKey).equalsText("1")) {
        save->saveObject(kFinishedKey, {});
        save->saveObject(kStoryKey, {});
        ShowCurrScriptLogic::getInstance()->parse(std::string(kWorldMap));
        return;
    }
    try {
        const Tier* tier = tierOf(MissionLogic::getInstance()->getMissionNum(kRefreshMission));
        gchance = tier ? tier->gchance : kNaN;
        // The instance outlives a fight, so the flag of the last one has to be lowered, or no fall
        // would be handled in this one.
        isExecDie = false;

        const Ref<ZWorld> world = ZWorld::instance;
        const Ref<ZGameSprite> hero = RoleInfo::getInstance()->user();
        // Caught below and shown on the stage, with no listener added yet.
        if (!world) throw std::runtime_error("没有场景");
        if (!hero) throw std::runtime_error("没有主角");
        // New fight data runs the fighter's set-up, which may change the world's list.
        const auto persons = std::vector(world->persons);
        for (auto person = persons.rbegin(); person != persons.rend(); ++person) {
            const Ref<BasicPerson> enemy = *person;
            // The hero and the members of the hero's group are neither changed nor watched.
            if (!enemy || enemy == hero || enemy->group() == hero->group()) continue;
            if (tier) {
                // A copy is changed, so the tier's `znum` doesn't reach the record the enemy was
                // made from. `mo` is preferred, and the current fight data serves when it is
                // absent.
                const Value data = Util::clone(enemy->mo.isPresent() ? enemy->mo : enemy->fightData());
                data.set("znum", tier->znum);
                enemy->setFightData(data);
                // Written after `setFightData`, to the data the fighter holds from then on.
                enemy->fightData().set("gchance", tier->gchance);
                enemy->fightData().set("sslv", tier->sslv);
            }
            // A fall and the removal of the clip lead to the same handler, which acts on whichever
            // comes first.
            enemy->addEventListener2(ZGameSprite::EVENT_DIE, bind(&CycleFightLogic::dieHandle));
            enemy->addEventListener2(ZClip::EVENT_MC_DISPOSE, bind(&CycleFightLogic::dieHandle));
            enemy->addEventListener2(ZGameSprite::EVENT_SHOUFU_START, bind(&CycleFightLogic::shoufuHandle));
        }
        // The story id is dropped on leaving the stage, whether or not an enemy has fallen.
        GameUtil::addTurnStageListener(bind(&CycleFightLogic::dropStoryMark));
    } catch (const std::exception& error) {
        Util::showErrToStage(std::string("周期boss初始化异常:") + error.what());
    }
}

void CycleFightLogic::dieHandle(const Event& event) {
    // With several enemies, or both events from one enemy, only the first is reported and saved.
    if (isExecDie) return;
    isExecDie = true;
    reportCapture("击杀boss", event.target.as<ZGameSprite>());
    SaveLogic::getInstance()->saveObject(kFinishedKey, "1");
    GameUtil::addTurnStageListener(bind(&CycleFightLogic::dropFinishedMark));
}

// A capture doesn't set the finished mark, which is left to `dieHandle`. There is no once-only
// flag here, so a second capture is reported too.
void CycleFightLogic::shoufuHandle(const Event& event) {
    reportCapture("收服boss", event.target.as<ZGameSprite>());
    SaveLogic::getInstance()->saveObject(kSoulTodayKey, "1");
}

bool CycleFightLogic::dropStoryMark() {
    SaveLogic::getInstance()->saveObject(kStoryKey, {});
    GameUtil::removeTurnStageListener(bind(&CycleFightLogic::dropStoryMark));
    return false;
}

bool CycleFightLogic::dropFinishedMark() {
    // Keeps the mark from outliving the stage, where it would send the next boss fight straight to
    // the map.
    SaveLogic::getInstance()->saveObject(kFinishedKey, {});
    GameUtil::removeTurnStageListener(bind(&CycleFightLogic::dropFinishedMark));
    return false;
}

}  // namespace quorin
