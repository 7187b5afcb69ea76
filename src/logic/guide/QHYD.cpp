#include "logic/guide/QHYD.h"

#include "platform/display/Sprite.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr Key kCastKey = "铸造2";
constexpr std::string_view kText =
    "当人物的等级高于装备等级的时候，装备就可以进行强化来进一步增强人物的能力。";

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

Value QHYD::openScreen(const Function& ready) {
    // No preselection.
    return Util::callPlugin(kCastKey, nullptr, ready);
}

std::string_view QHYD::screenKey() const {
    return kCastKey.view();
}

Ref<DisplayObject> QHYD::findTarget(const Ref<Sprite>& layout) const {
    // The upgrade button of the first row of the enhancement list that offers one: a row whose equipment has
    // reached the hero's level hides its button, and a guard that waited for a tap on it would hold the
    // screen for good. With no button shown there is nothing to point at, and the guard goes.
    const Ref<Sprite> list = layout->getChildByName("cont").as<Sprite>();
    const Ref<Sprite> rows = list ? list->getChildByName("qhCont").as<Sprite>() : nullptr;
    if (!rows) return nullptr;
    for (int k = 0; k < rows->numChildren(); ++k) {
        const Ref<Sprite> row = rows->getChildAt(k).as<Sprite>();
        const auto button = row ? row->getChildByName("升级_btn_弹动") : nullptr;
        if (button && button->visible()) return button;
    }
    return nullptr;
}

std::string_view QHYD::tipText() const {
    return kText;
}

void QHYD::dispose() {
    freezeMiss();
    ScreenGuide::dispose();
    if (instance == this) instance = nullptr;
}

}  // namespace quorin
