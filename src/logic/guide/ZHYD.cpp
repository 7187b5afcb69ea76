/*
 * Teaches one gesture on the HUD's item control, with index 0 while a press is awaited and 1 while
 * the finger is down. step() shows the text for the current phase; touchHandle() passes the press
 * and the release on to the HUD and switches the phase. A release that misses the control starts
 * the round again, one that hits it ends the guide. construct() stops the other AIs and holds the
 * fight, and dispose() undoes both.
 */
#include "logic/guide/ZHYD.h"

#include <optional>

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/ui/ZFightUI.h"
#include "game/world/ZWorld.h"
#include "hitcheck/ZHitCheck.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/input/Touch.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Display.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr std::string_view kPressText = "用手按下这里，不要抬起，会出现其它道具选择";
constexpr std::string_view kSlideText =
    "手指不要抬起，直接滑动到要使用的道具图标上，然后将手指抬起，即可使用该道具";
/// Game clock.
constexpr double kStepMs = 500;
/// The text bubble stands this far, in design units, left of the press point beyond its own width.
constexpr double kSlideGap = 300;

Ref<ZGameSprite> hero() {
    return RoleInfo::instance ? RoleInfo::instance->user() : nullptr;
}

/// Every AI of the live world but the hero's.
template <class Work>
void eachOtherAi(Work&& work) {
    // Does nothing without a live world. With no hero, user is null and matches nobody, so each
    // person's AI gets the work.
    const Ref<ZWorld> world = ZWorld::instance;
    if (!world || world->isDispose) return;
    const Ref<ZGameSprite> user = hero();
    const auto persons = world->persons;
    for (const auto& person : persons) {
        if (!person || person.get() == user.get()) continue;
        if (const auto ai = person->getAi()) work(*ai);
    }
}

}  // namespace

void ZHYD::construct() {
    layGuard();
    loadLibrary();
    Util::addTurnStageDispose(Value(this));
    // No list of the stopped AIs is kept: dispose() goes through the persons who are in the world
    // by then.
    eachOtherAi([](ZAI& ai) {
        ai.isAutoStart = false;
        ai.stop();
    });
    holdFight(true);
}

void ZHYD::libraryArrived() {
    ZSetTimeout::setTimeout(bind(&ZHYD::step), kStepMs);
}

void ZHYD::step() {
    if (isDispose) return;
    if (index == 1) {
        textZM_ = makeBubble(kTextBubble, Value(kSlideText), {0, 0});
        // The width is subtracted as it is, while the gap is scaled. With the press point at x
        // 900, a width of 200 and a powerScale of 0.5, the text stands at 900 - 200 - 150 = 550.
        textZM_->setX(pressPoint_->x - textZM_->width() - kSlideGap * Util::powerScale);
        textZM_->setY(pressPoint_->y);
        return;
    }
    // clickD is kept from round to round, so the HUD is searched only until the control has been
    // found.
    if (!clickD) {
        if (const Ref<ZFightUI> hud = ZFightUI::instance)
            clickD = Util::findDisplayByName(hud, kWheelControl);
    }
    if (!clickD) return awaitHud();
    stopWaiting();
    if (!pressPoint_) pressPoint_ = topLeftOf(clickD);
    showBubble(kRightBubble, Value(kPressText), *pressPoint_);
}

void ZHYD::awaitHud() {
    // This HUD's items are tapped and it never tells of a wheel, so the wait ends in the overlay's patience,
    // which hands the fight back.
    if (!hud_ && ZFightUI::instance) {
        // hud_ also marks that the listener is in place, so another call adds no second one.
        // Without a HUD instance there is nothing to listen to, and only the wait below remains.
        hud_ = ZFightUI::instance;
        hud_->addEventListener(Util::EVENT_INIT_FIN, bind(&ZHYD::hudReady));
    }
    waitFor("ZHYD: the fight HUD's item wheel");
}

void ZHYD::hudReady() {
    // This empties hud_, so awaitHud() can listen anew if step() still finds no control.
    stopListening();
    ZSetTimeout::setTimeout(bind(&ZHYD::step), kStepMs);
}

void ZHYD::stopListening() {
    if (const auto hud = std::exchange(hud_, nullptr))
        hud->removeEventListener(Util::EVENT_INIT_FIN, bind(&ZHYD::hudReady));
}

void ZHYD::touchHandle(const TouchEvent& event) {
    if (!clickD) return;
    const Ref<ZFightUI> hud = ZFightUI::instance;
    if (index == 0) {
        const Ref<Touch> touch = event.getTouch(maskQ, TouchPhase::began);
        if (!touch || !tipZM) return;
        if (!ZHitCheck::checkHitDisplay(clickD, touch->global, hitScale_)) {
            showMiss();
            return;
        }
        // Set before step(), which picks the text by index.
        index = 1;
        if (hud) hud->itemTouchDown();
        // Only the bubble goes here. clickD has to stay, since the release is tested against it.
        disposeBubble();
        step();
        return;
    }
    const Ref<Touch> touch = event.getTouch(maskQ, TouchPhase::ended);
    if (!touch) return;
    index = 0;
    disposeBubble();
    if (const auto text = std::exchange(textZM_, nullptr)) Util::disposeDisplay(text);
    if (ZHitCheck::checkHitDisplay(clickD, touch->global)) {
        // Guarded so that dispose() still follows if the HUD's handler throws.
        guard("ZHYD:", [&] {
            if (hud) hud->itemTouchEnd(Value::record({{"x", touch->global.x}, {"y", touch->global.y}}));
        });
        dispose();
        return;
    }
    // The HUD was told of the press, so it is told of the end as well, with 0, 0 in place of the
    // finger's position.
    if (hud) hud->itemTouchEnd(Value::record({{"x", 0}, {"y", 0}}));
    step();
}

void ZHYD::dispose() {
    if (isDispose) return;
    stopListening();
    if (const auto text = std::exchange(textZM_, nullptr)) Util::disposeDisplay(text);
    holdFight(false);
    // A failure while the AIs restart must not keep the rest of the clean-up from running.
    guardQuietly([] {
        eachOtherAi([](ZAI& ai) {
            ai.isAutoStart = true;
            ai.start();
        });
    });
    freezeMiss();
    GuideOverlay::dispose();
}

}  // namespace quorin
