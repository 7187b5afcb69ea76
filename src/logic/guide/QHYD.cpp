#include "logic/guide/QHYD.h"

#include "platform/display/Sprite.h"
#include "platform/time/Timer.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr Key kCastKey = "铸造2";
constexpr std::string_view kText =
    "当人物的等级高于装备等级的时候，装备就可以进行强化来进一步增强人物的能力。";
/// Wall clock: the screen has settled by then.
constexpr double kSettleMs = 500;

}  // namespace

Ref<QHYD> QHYD::instance;

Ref<QHYD> QHYD::getInstance() {
    if (!instance) instance = make<QHYD>();
    return instance;
}

void QHYD::construct() {
    isOnStage_ = true;
    dropsListeners_ = true;
    Util::addTurnStageDispose(Value(this));
}

Value QHYD::show() {
    if (isDispose) return nullptr;
    watchScreen(Util::callPlugin(kCastKey, nullptr, bind(&QHYD::screenReady)), kCastKey.view());
    return Value(this);
}

void QHYD::screenReady(const Value& layout) {
    if (isDispose) return;
    layout_ = layout.as<Sprite>();
    Timer::clear(delay_);
    delay_ = Timer::setTimeout(bind(&QHYD::step), kSettleMs);
    layGuard();
    loadLibrary();
}

void QHYD::libraryArrived() {
    step();
}

void QHYD::step() {
    if (isDispose || !layout_ || libObj.isAbsent() || index != 0 || tipZM) return;
    // The upgrade button of the first row of the enhancement list.
    const Ref<Sprite> list = layout_->getChildByName("cont").as<Sprite>();
    const Ref<Sprite> rows = list ? list->getChildByName("qhCont").as<Sprite>() : nullptr;
    const Ref<Sprite> first = rows && rows->numChildren() > 0 ? rows->getChildAt(0).as<Sprite>() : nullptr;
    clickD = first ? first->getChildByName("升级_btn_弹动") : nullptr;
    if (!clickD) {
        // Nothing to point at: the player has the screen at once, and its close still ends the guide.
        Log::debug("QHYD: the casting screen has no upgrade button");
        index = 1;
        removeGuard();
        return;
    }
    showBubble(kRightBubble, Value(kText), topLeftOf(clickD));
}

void QHYD::hit() {
    const Ref<DisplayObject> button = std::exchange(clickD, nullptr);
    disposeBubble();
    index = 1;
    // From here on the player has the screen; its close ends the guide.
    removeGuard();
    button->dispatchEventWith("EVENT_CLICK");
}

void QHYD::dispose() {
    Timer::clear(std::exchange(delay_, 0));
    freezeMiss();
    layout_ = nullptr;
    GuideOverlay::dispose();
    if (instance == this) instance = nullptr;
}

}  // namespace quorin
