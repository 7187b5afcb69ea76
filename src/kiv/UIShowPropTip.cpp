/*
 * Announces a gained item or piece of equipment and waits for a touch. show() finds the row, turns
 * off touch on the map and on itself, and opens the screen; build() fills in name and picture, and
 * enter() fades it in. Only faded() makes it touchable and starts listening, so a touch during the
 * fade cannot close it. forget() gives touch back to the map and releases the instance.
 */
#include "kiv/UIShowPropTip.h"

#include <cmath>

#include <fmt/format.h>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/DisplayLoading.h"
#include "game/ui/ZUI.h"
#include "kiv/kit/ItemCell.h"
#include "logic/stage/ShowMapLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Looks.h"

namespace quorin {
namespace {

constexpr double kMaskAlpha = 0.5;
constexpr double kFadeInSeconds = 1;
constexpr double kFadeOutSeconds = 0.5;
constexpr std::string_view kFrame = "内容/外部库_UIBag_道具框";

}  // namespace

Ref<UIShowPropTip> UIShowPropTip::instance;

Ref<UIShowPropTip> UIShowPropTip::getInstance() {
    return Util::managedInstance(instance);
}

Value UIShowPropTip::show(const Value& id) {
    if (isDispose()) return nullptr;
    if (isClosing()) {
        // The next notice of a story may come while this one fades: this one goes at once and a new one
        // shows, which says "close" to whoever asked once it is touched in its turn.
        dispose();
        return getInstance()->show(id);
    }
    const auto role = RoleInfo::getInstance();
    const Text key = id.toKey();
    // Items are searched before equipment, and isEquipment_ records which table matched, since the
    // wording in build() depends on it.
    row_ = role->prop.opt(key);
    isEquipment_ = false;
    if (!row_) {
        row_ = role->wuqi().opt(key);
        isEquipment_ = row_.truthy();
    }
    if (!row_ || row_.opt("model").isAbsent()) {
        dispose();
        return nullptr;
    }
    // forget() turns this on again. Without that pairing the map would stay deaf to touch after
    // the notice is gone.
    if (const auto map = ShowMapLogic::instance) map->setTouchable(false);
    setTouchable(false);
    open({.layout = "UIPropTip",
          .maskAlpha = kMaskAlpha,
          .isModal = true,
          .entry = kit::Entry::fadeWhole,
          .fadeSeconds = kFadeOutSeconds,
          .isRegistered = false,
          .isSceneBound = true});
    return Value(this);
}

void UIShowPropTip::build() {
    const std::string colour = Util::getQualityColor(row_.opt("quality").toText());
    const auto tip = ui()->child<ZTextField>("内容/tip_txt");
    // Only the name takes the quality colour; the words before it keep the field's own.
    tip->setText(fmt::format("{} <font color='#{}'>{}</font>",
                             isEquipment_ ? "获得装备:" : "获得道具:", colour, row_.opt("name").toText()));
    const auto frame = ui()->child<ZClip>(kFrame);
    kit::placePicture(frame, "dl", {row_["model"].toText(), "res/prop", row_.opt("color")});
    // Centres the frame on the text: a text at x 100 that is 300 wide and a frame 80 wide give 100
    // + floor(220 / 2) = 210.
    frame->setX(tip->x() + std::floor((tip->width() - frame->width()) / 2));
    // The notice carries no count and no soul stone, so both marks of the shared item frame are
    // hidden.
    setChildVisible(frame, "魂石", false);
    setChildVisible(frame, "num_txt", false);
    kit::showQuality(frame, row_.opt("quality").toInt());
}

void UIShowPropTip::enter() {
    const Point place = restingPlace();
    ui()->setPosition(place.x, place.y);
    setAlpha(0);
    playTween(
        Tween::to(Value(this), kFadeInSeconds, {{"alpha", 1}}, {.onComplete = bind(&UIShowPropTip::faded)}));
}

void UIShowPropTip::faded() {
    setAlpha(1);
    setTouchable(true);
    addEventListener(TouchEvent::TOUCH, bind(&UIShowPropTip::touchHandle));
}

void UIShowPropTip::touchHandle(const Event& event) {
    const auto& touch = static_cast<const TouchEvent&>(event).touch();
    // Reacts to the press itself, so the closing does not wait for the finger to lift.
    if (touch->phase == TouchPhase::began) close();
}

void UIShowPropTip::forget() {
    if (const auto map = ShowMapLogic::instance) map->setTouchable(true);
    row_ = nullptr;
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
