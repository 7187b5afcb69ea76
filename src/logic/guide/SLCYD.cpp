/*
 * Supplies ScreenGuide with the altar's key, the call that opens it, the button to point at and
 * the tip text, and keeps one shared instance, created on demand and given up on disposal.
 */
#include "logic/guide/SLCYD.h"

#include "platform/display/Sprite.h"
#include "tooles/util/Display.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr Key kAltarKey = "英雄召唤台";
constexpr std::string_view kText = "打开英雄召唤台，直接点击这里即可招募伙伴的魂石碎片";
constexpr std::string_view kTenDraw = "招募十次_btn_弹动";

}  // namespace

Ref<SLCYD> SLCYD::instance;

Ref<SLCYD> SLCYD::getInstance() {
    if (!instance) instance = make<SLCYD>();
    return instance;
}

void SLCYD::construct() {
    dropsListeners_ = true;
}

Value SLCYD::openScreen(const Function& ready) {
    return Util::callPlugin(kAltarKey, ready);
}

std::string_view SLCYD::screenKey() const {
    return kAltarKey.view();
}

Ref<DisplayObject> SLCYD::findTarget(const Ref<Sprite>& layout) const {
    return Util::findDisplayByName(layout, kTenDraw);
}

std::string_view SLCYD::tipText() const {
    return kText;
}

void SLCYD::dispose() {
    ScreenGuide::dispose();
    // The test keeps a guide that isn't the shared one from emptying the slot.
    if (instance == this) instance = nullptr;
}

}  // namespace quorin
