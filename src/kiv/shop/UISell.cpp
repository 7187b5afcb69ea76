#include "kiv/shop/UISell.h"

#include "game/role/RoleInfo.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "logic/rules/Presentation.h"
#include "movie/clip/ZClip.h"
#include "platform/tween/Tween.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/State.h"
#include "ui/UIBag.h"

namespace quorin {
namespace {

constexpr int kSellMode = 2;
constexpr int kCellsInRow = 5;
constexpr int kLeastRows = 10;
/// The bag panel's listing without the items that are used from the bag.
constexpr int kWithoutBagUse = 1;
/// The window drops in from this far above its place, and rises as far when it goes.
constexpr double kRise = 100;
constexpr double kMoveSeconds = 0.5;

}  // namespace

Ref<UISell> UISell::instance;

Ref<UISell> UISell::getInstance() {
    return Util::managedInstance(instance);
}

Value UISell::show() {
    if (isDispose()) return nullptr;
    if (isClosing()) {
        // Asked for again while it leaves, as by a talk's option: this one goes at once and a new screen
        // opens, which says "close" to whoever asked once it goes in its turn.
        dispose();
        return getInstance()->show();
    }
    GameUtil::tipsType = kSellMode;
    const bool isNew = open({.layout = "UIShell",
                             .entry = kit::Entry::fade,
                             .sendsClose = true,
                             .isRegistered = false,
                             .isSceneBound = true});
    if (!isNew && ui() && !isClosing()) {
        Util::playSound("翻页");
        enter();
        requestRefresh();
    }
    return Value(this);
}

void UISell::build() {
    const auto content = ui()->child<ZClip>("内容");
    needChild(content, "close_btn_弹动")->addEventListener("EVENT_CLICK", bind(&UISell::close));
    const Rect box = areaRect(content->getCurrAreaById(Value("内容")));
    bag_ = make<UIBag>();
    bag_->setPosition(box.x, box.y);
    bag_->setWidth(box.width);
    bag_->setHeight(box.height);
    content->addChild(bag_);
    Util::playSound("翻页");
    requestRefresh();
    listen(RoleInfo::getInstance(), RoleInfo::EVENT_MODIFY_PROP, bind(&UISell::requestRefresh));
}

void UISell::enter() {
    const Point place = restingPlace();
    ui()->setPosition(place.x, place.y - kRise * Util::powerScale);
    ui()->setAlpha(0);
    ui()->setTouchable(true);
    playTween(
        Tween::to(Value(ui()), kMoveSeconds, {{"y", place.y}, {"alpha", 1}}, {.transition = "easeOut"}));
}

void UISell::leave() {
    ui()->setTouchable(false);
    playTween(Tween::to(Value(ui()), kMoveSeconds,
                        {{"y", restingPlace().y - kRise * Util::powerScale}, {"alpha", 0}},
                        {.transition = "easeOut", .onComplete = bind(&UISell::dispose)}));
}

void UISell::requestRefresh() {
    if (isDispose()) return;
    // Each request is a redraw of its own, on the game clock: a paused game waits with it.
    ZSetTimeout::setTimeout(bind(&UISell::refreshBag), kRefreshDelayMs);
}

void UISell::refreshBag() {
    if (isDispose() || !bag_) return;
    bag_->show(nullptr, kCellsInRow, kLeastRows, false, kWithoutBagUse);
}

void UISell::close() {
    if (isDispose()) return;
    if (!beginClose()) return;
    startLeaving();
    sendClose();
    if (ui()) Util::playSound("翻页");
    finishClose();
}

void UISell::dispose() {
    if (isDispose()) return;
    GameUtil::tipsType = 0;
    if (const auto bag = std::exchange(bag_, nullptr)) bag->dispose();
    kit::Screen::dispose();
}

void UISell::forget() {
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
