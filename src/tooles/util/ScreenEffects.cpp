/*
 * Plays effects over the scene: full-screen clips, teleports, and rewards that fly to a target.
 * Teleports run strictly one after another: chuansong starts one or queues it, the end of the fade
 * calls teleportEnded, and that takes the next from the queue. `isChuansonging`, `teleportFade`
 * and `chuansongCatch` hold this state and must change together. The reward functions only prepare
 * numbers and rows for ShowGetEffectLogic.
 */
#include "tooles/util/ScreenEffects.h"

#include <deque>

#include "game/actor/ZGameSprite.h"
#include "game/effect/ZDisplacementMapEffect.h"
#include "game/reward/ShowGetEffectLogic.h"
#include "platform/display/Stage.h"
#include "platform/module/Module.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Codecs.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin::Util {
namespace {

constexpr double kTeleportSeconds = 0.5;
constexpr double kRippleSpread = 5;
constexpr double kArrivalRipple = 50;
constexpr double kDepartureRipple = 300;

// Holds a reference, so the actor outlives its wait and its fade.
struct Teleport {
    Ref<ZGameSprite> zg;
    bool isShow;
};

// Up from the start of a teleport until its fade ends or abandonTeleports is called. While it is
// up, new teleports are queued.
bool isChuansonging = false;
Ref<Tween> teleportFade;
std::deque<Teleport> chuansongCatch;

const auto kMembers = defineStatics("tooles.Util")
                          .staticFunction("showFullScreenEffect", showFullScreenEffect)
                          .staticFunction("chuansong", chuansong)
                          .staticFunction("addLoadCave", addLoadCave)
                          .staticFunction("showGetEffect", showGetEffect, {{}, {}, {}, {}, {}, {}, true})
                          .staticFunction("showGetEffectByArr", showGetEffectByArr);

// Called when the library has loaded. An absent library means there is nothing to show.
void playOverScreen(const Value& libObj, std::string_view mcName) {
    if (libObj.isAbsent()) return;
    const auto effect = make<ZClip>(libObj, mcName);
    effect->completeDispose = true;
    effect->setWidth(stageW);
    effect->setHeight(stageH);
    root()->addChild(effect);
    effect->play();
}

void teleportEnded(const Teleport& ended) {
    // An actor that left the scene is finished with. The guard matters: an error here would
    // otherwise leave the flag up and the queue stuck.
    if (!ended.isShow) guard("chuansongErr:", [&] { ended.zg->dispose(); });
    isChuansonging = false;
    teleportFade = nullptr;

    // One whose actor has left the stage does not start.
    while (!isChuansonging && !chuansongCatch.empty()) {
        const Teleport next = chuansongCatch.front();
        chuansongCatch.pop_front();
        // chuansong raises the flag again if this one starts, which ends the loop. If it returns
        // early, the loop tries the next in line.
        chuansong(next.zg, next.isShow);
    }
}

void startTeleport(const Teleport& teleport) {
    const auto& zg = teleport.zg;
    isChuansonging = true;
    // The fade comes first, since only its end lets the next teleport start.
    teleportFade = Tween::number(zg->alpha(), teleport.isShow ? 1 : 0, kTeleportSeconds,
                                 [zg](double alpha) { zg->setAlpha(alpha); },
                                 {.onComplete = [teleport] { teleportEnded(teleport); }});

    playSound("传送门");
    // Half the standing height above the feet, following a jump. With y at 400, jumpY at -50 and a
    // height of 121, the ripple is centred at 290.
    const Point waist{zg->x(), zg->y() + zg->jumpY() - (toInt(zg->waitHeight()) >> 1)};
    // The ripple lasts as long as the fade.
    ZDisplacementMapEffect::getInstance()->show(waist, kRippleSpread, kTeleportSeconds,
                                                teleport.isShow ? kArrivalRipple : kDepartureRipple);
}

}  // namespace

void showFullScreenEffect(std::string_view libName, std::string_view mcName) {
    if (libName.empty()) return;
    const auto assets = ZAssetManager::getInstance();
    // The file is named by the pinyin of the library name. `mcName` is handed on to playOverScreen
    // once the load is done.
    assets->addLoad(PinYinUtil::toPinyin(libName) + ".zmc", "effect", playOverScreen, mcName);
    assets->loadStart();
}

void chuansong(const Ref<ZGameSprite>& zg, bool isShow) {
    // An actor that is not on the stage is passed over, and is not disposed either.
    if (!zg || !zg->stage()) return;
    // Done before queueing, so an arriving actor stays unseen while it waits and then fades in
    // from 0.
    if (isShow) zg->setAlpha(0);

    if (isChuansonging) {
        chuansongCatch.push_back({zg, isShow});
    } else {
        startTeleport({zg, isShow});
    }
}

void abandonTeleports() {
    chuansongCatch.clear();
    Tween::cancel(teleportFade);
    // If the flag stayed up, every later teleport would join the queue and none would start.
    isChuansonging = false;
}

void addLoadCave(const Value& loadArr) {
    const std::string effect = "特效_洞穴特效.zmc";
    const std::string sound = fmt::format("墓穴音效{}", Module::kExtension);
    if (loadArr.isPresent()) {
        loadArr.push(Value::record({{"model", effect}, {"dir", "effect"}}));
        loadArr.push(Value::record({{"model", sound}, {"dir", "sound"}}));
    } else {
        ZAssetManager::getInstance()->addLoad(sound, "sound");
        ZAssetManager::getInstance()->addLoad(effect, "effect");
    }
}

void showGetEffect(Point p, double gold, double diamonds, double exp, const Value& items,
                   std::optional<Point> toP, bool isFightGet) {
    // Gold and diamonds lose their fractions here; experience is passed on as it is.
    ShowGetEffectLogic::getInstance()->showGetEffect(p, toInt(gold), toInt(diamonds), exp, items, toP,
                                                     isFightGet);
}

void showGetEffectByArr(const Value& rows) {
    if (rows.size() == 0) return;

    double gold = 0;
    double diamonds = 0;
    const Value items = Value::list();
    // Items are gathered from the last row to the first.
    for (int i = rows.size() - 1; i >= 0; --i) {
        const Value row = rows[i];
        // Currency rows are summed and become no items: diamonds of 5 and 3 with 100 gold give 8
        // and 100. A row without a number adds 0.
        if (row["pid"] == "钻") {
            diamonds += row["num"].numberOr(0);
        } else if (row["pid"] == "金币") {
            gold += row["num"].numberOr(0);
        } else {
            // Copied, since the type set below must not show up in the caller's row.
            const Value item = clone(row);
            if (item["ptype"] == "魂石") item.set("type", "魂石");
            items.push(item);
        }
    }
    // Whole pixels: a stage of 1135 by 640 gives 567, 320.
    const Point middle{std::trunc(stageW / 2), std::trunc(stageH / 2)};
    // Null stands for no items, so an empty list is never passed on.
    showGetEffect(middle, gold, diamonds, 0, items.size() > 0 ? items : nullptr, Point{middle.x, 0}, false);
}

}  // namespace quorin::Util
