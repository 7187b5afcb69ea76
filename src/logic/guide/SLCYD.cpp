#include "logic/guide/SLCYD.h"

#include "platform/display/Sprite.h"
#include "platform/time/Timer.h"
#include "tooles/Log.h"
#include "tooles/util/Display.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr Key kAltarKey = "英雄召唤台";
constexpr std::string_view kText = "打开英雄召唤台，直接点击这里即可招募伙伴的魂石碎片";
constexpr std::string_view kTenDraw = "招募十次_btn_弹动";
/// Wall clock: the altar has settled by then.
constexpr double kSettleMs = 500;

}  // namespace

Ref<SLCYD> SLCYD::instance;

Ref<SLCYD> SLCYD::getInstance() {
    if (!instance) instance = make<SLCYD>();
    return instance;
}

void SLCYD::construct() {
    dropsListeners_ = true;
}

Value SLCYD::show() {
    if (isDispose) return nullptr;
    watchScreen(Util::callPlugin(kAltarKey, bind(&SLCYD::screenReady)), kAltarKey.view());
    return Value(this);
}

void SLCYD::screenReady(const Value& layout) {
    if (isDispose) return;
    layout_ = layout.as<Sprite>();
    Timer::clear(delay_);
    delay_ = Timer::setTimeout(bind(&SLCYD::step), kSettleMs);
    layGuard();
    loadLibrary();
}

void SLCYD::libraryArrived() {
    step();
}

void SLCYD::step() {
    if (isDispose || !layout_ || libObj.isAbsent() || index != 0 || tipZM) return;
    clickD = Util::findDisplayByName(layout_, kTenDraw);
    if (!clickD) {
        // Nothing to point at: the guard goes, so that the player can use and close the altar.
        Log::debug("SLCYD: the summon altar has no ten-draw button");
        index = 1;
        removeGuard();
        return;
    }
    showBubble(kRightBubble, Value(kText), topLeftOf(clickD));
}

void SLCYD::hit() {
    const Ref<DisplayObject> button = std::exchange(clickD, nullptr);
    disposeBubble();
    index = 1;
    removeGuard();
    button->dispatchEventWith("EVENT_CLICK");
}

void SLCYD::dispose() {
    Timer::clear(std::exchange(delay_, 0));
    layout_ = nullptr;
    GuideOverlay::dispose();
    if (instance == this) instance = nullptr;
}

}  // namespace quorin
