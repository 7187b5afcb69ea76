#include "kiv/UITip.h"

#include <algorithm>
#include <cmath>

#include "game/text/ZTextField.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Sprite.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"

namespace quorin {
namespace {

constexpr std::string_view kLibrary = "UITip.zmc";
constexpr double kFontSize = 32;
constexpr double kLetterSpacing = 8;
/// The least room on either side of the text.
constexpr double kTextMargin = 40;
constexpr std::string_view kFontName = "黑体";
constexpr double kRiseSeconds = 0.5;
constexpr double kLeaveSeconds = 0.3;
/// The toast rests in the middle of this share of the screen's height.
constexpr double kRestBand = 0.4;
/// How often a toast on the screen is put back above what was opened after it.
constexpr double kKeepOnTopMs = 100;

const auto kMembers = defineClass<UITip, Object>("kiv.UITip")
                          .method("show", &UITip::show, {{}, 1000, 0, true})
                          .field("isShowing", &UITip::isShowing)
                          .property("ui", [](UITip& tip) { return tip.shown(); })
                          .staticFunction("getInstance", Function([] { return UITip::getInstance(); }));

}  // namespace

Ref<UITip> UITip::instance;

Ref<UITip> UITip::getInstance() {
    return Util::managedInstance(instance);
}

void UITip::show(const Value& str, double delayTime, int position, bool isCheckSame) {
    if (str.isAbsent()) return;
    const std::string text = str.toText();
    if (isCheckSame) {
        if (currO_ && currO_->str == text) return;
        if (std::ranges::any_of(showCatch_, [&](const Entry& entry) { return entry.str == text; })) return;
    }
    showCatch_.push_back({text, position, delayTime});
    if (isShowing || isHeld_) return;
    start();
}

void UITip::start() {
    isShowing = true;
    // The scene-change list lets go of what it calls, and drops what joins it meanwhile.
    Util::addTurnStageDispose(bind(&UITip::turnStageHandle));
    const auto assets = ZAssetManager::getInstance();
    if (Util::isPauseing() && assets->getLibObj(kLibrary).isAbsent()) {
        // The asset manager holds completions back during a pause.
        isAutoSetPauseing = true;
        Util::setIsPauseing(false);
    }
    assets->addLoad(kLibrary, "ui", bind(&UITip::loadRet));
    assets->loadStart();
}

void UITip::loadRet(const Value&) {
    // A load that a scene change overtook answers after the one that was started again.
    if (isDisposed() || isHeld_ || currO_) return;
    if (isAutoSetPauseing) {
        isAutoSetPauseing = false;
        Util::setIsPauseing(true);
    }
    next();
}

void UITip::next() {
    if (isDisposed()) return;
    if (ui_) ui_->dispose();
    ui_ = nullptr;
    tf_ = nullptr;
    currO_.reset();

    const Value libObj = ZAssetManager::getInstance()->getLibObj(kLibrary);
    if (showCatch_.empty() || libObj.isAbsent()) {
        showCatch_.clear();
        isShowing = false;
        stopKeepOnTop();
        return;
    }
    currO_ = showCatch_.front();
    showCatch_.erase(showCatch_.begin());

    // Laid out for the design screen, and scaled to this one.
    ui_ = make<ZClip>(libObj, "", ClipOptions{.set_libScale = kNaN});
    tf_ = ui_->addNew<ZTextField>(currO_->str, kFontSize, 0xFFFFFF, kNaN, true, kFontName, RasterFilters{},
                                  kNaN, kNaN, true, Value(), kLetterSpacing);
    if (const auto bg = ui_->getChildByName("bg")) {
        // A long notice widens the ribbon, so that nothing of it is cut off.
        if (tf_->width() + 2 * kTextMargin > bg->width()) bg->setWidth(tf_->width() + 2 * kTextMargin);
        const Rect box = bg->bounds();
        tf_->setPosition(box.x + (box.width - tf_->width()) / 2, box.y + (box.height - tf_->height()) / 2);
    }
    const double width = ui_->width();
    const double height = ui_->height();
    const double restY = std::trunc((kRestBand * Util::stageH - height) / 2);
    ui_->setPosition(std::trunc((Util::stageW - width) / 2), restY + height);
    ui_->setAlpha(0);
    const auto root = Util::root();
    root->addChild(ui_);

    Util::removeNoPause(t_);
    const Ref<ZClip> shown = ui_;
    t_ = Tween::to(Value(ui_), kRiseSeconds, {{"y", restY}, {"alpha", 1}},
                   {.transition = "easeOut",
                    .onUpdate = Function([root, shown] { root->addChild(shown); }),
                    .onComplete = bind(&UITip::restHandle)});
    Util::addNoPause(t_);
    // The rise keeps it above what opens meanwhile; a screen opened while it rests, such as the bag that a
    // player opens to see what a purchase gave, would cover the rest of what it tells.
    if (keepOnTop_ == 0) keepOnTop_ = Timer::setInterval(bind(&UITip::keepOnTop), kKeepOnTopMs);
}

void UITip::keepOnTop() {
    ZAlert::raiseBelow(ui_);
}

void UITip::stopKeepOnTop() {
    Timer::clear(keepOnTop_);
    keepOnTop_ = 0;
}

void UITip::restHandle() {
    if (isDisposed() || !ui_ || !currO_) return;
    Util::removeNoPause(t_);
    t_ = Tween::to(Value(ui_), kLeaveSeconds, {{"y", ui_->y() - ui_->height()}, {"alpha", 0}},
                   {.transition = "easeIn", .delay = currO_->d / 1000, .onComplete = bind(&UITip::next)});
    Util::addNoPause(t_);
}

void UITip::turnStageHandle() {
    if (isDisposed()) return;
    stopKeepOnTop();
    Util::removeNoPause(t_);
    Tween::cancel(t_);
    t_ = nullptr;
    if (ui_) ui_->dispose();
    ui_ = nullptr;
    tf_ = nullptr;
    if (currO_) showCatch_.insert(showCatch_.begin(), *std::exchange(currO_, std::nullopt));
    isShowing = false;
    // The teardown lifts the pause itself.
    isAutoSetPauseing = false;
    const auto switcher = ShowCurrScriptLogic::instance;
    if (!switcher) {
        if (!showCatch_.empty()) start();
        return;
    }
    isHeld_ = true;
    switcher->addEventListener(ShowCurrScriptLogic::EVENT_START, bind(&UITip::stageStartHandle));
}

void UITip::stageStartHandle() {
    stopWaitingForStage();
    if (isDisposed() || isShowing || showCatch_.empty()) return;
    start();
}

void UITip::stopWaitingForStage() {
    isHeld_ = false;
    if (ShowCurrScriptLogic::instance)
        ShowCurrScriptLogic::instance->removeEventListener(ShowCurrScriptLogic::EVENT_START,
                                                           bind(&UITip::stageStartHandle));
}

void UITip::dispose() {
    Util::removeTurnStageDispose(bind(&UITip::turnStageHandle));
    stopWaitingForStage();
    stopKeepOnTop();
    Util::releaseInstance(instance, this);
    Util::removeNoPause(t_);
    Tween::cancel(t_);
    if (ui_) ui_->dispose();
    ui_ = nullptr;
    tf_ = nullptr;
    showCatch_.clear();
    currO_.reset();
    isShowing = false;
    Object::dispose();
}

}  // namespace quorin
