/*
 * Runs the pause window of a fight as a one-shot screen. show() asks for the layout, loadRet()
 * hands it to build(), and build() pauses the game, wires the buttons and slides the window in.
 * The window leaves through close(), whose tween ends in dispose(), or through dispose() directly
 * on a failed load, a failed build or a stage change. isPaused_ records that this screen holds a
 * pause, so that close() and dispose() between them lift it once. After dispose() the object is
 * spent, and getInstance() makes a new one.
 */
#include "kiv/UIShowZhanting.h"

#include "kiv/kit/SettingBoxes.h"

#include <cmath>

#include <fmt/format.h>

#include "game/input/ZContral.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/ZContralView.h"
#include "game/ui/ZUI.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "movie/debug/DrawLogic.h"
#include "platform/input/Clipboard.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/UserId.h"
#include "ui/ButtonLogic.h"

namespace quorin {
namespace {

constexpr std::string_view kLayout = "战场暂停";
constexpr double kSlideSeconds = 0.6;

}  // namespace

Ref<UIShowZhanting> UIShowZhanting::instance;

Ref<UIShowZhanting> UIShowZhanting::getInstance() {
    if (!instance) instance = make<UIShowZhanting>();
    return instance;
}

void UIShowZhanting::construct() {
    Util::addTurnStageDispose(Value(this));
}

Value UIShowZhanting::show() {
    if (isShowing_ || isDispose_) return Value(this);
    isShowing_ = true;
    if (!isRequested_) {
        isRequested_ = true;
        ZAssetManager::load(kLayout, "ui", bind(&UIShowZhanting::loadRet));
    }
    return Value(this);
}

void UIShowZhanting::loadRet(const Value& libObj) {
    // A load can answer after a stage change has disposed of the screen; the flag then stops
    // build() from pausing a game that nothing would resume.
    if (libObj.isAbsent() || isDispose_) {
        if (isShowing_) dispose();
        return;
    }
    if (!guard("UIShowZhantingErr:", [&] { build(libObj); })) dispose();
}

void UIShowZhanting::build(const Value& libObj) {
    Util::pauseAll(true, Value(this));
    // Set right after the pause and before the steps that can fail: when build() fails, loadRet()
    // calls dispose(), which lifts the pause only if this flag is set.
    isPaused_ = true;
    ui_ = make<ZUI>(libObj);
    ui_->setTouchable(true);
    ui_->setAlpha(0);
    ui_->setX(std::floor((Util::stageW - ui_->contentW()) / 2));
    addChild(ui_);
    // Without its buttons the screen could never be left and the game would stay paused: such a layout
    // fails the build, and the screen goes.
    needChild(ui_, "close_btn_弹动")
        ->addEventListener(ButtonLogic::EVENT_CLICK, bind(&UIShowZhanting::closeClick));
    needChild(ui_, "继续_btn_弹动")
        ->addEventListener(ButtonLogic::EVENT_CLICK, bind(&UIShowZhanting::closeClick));
    needChild(ui_, "撤退_btn_弹动")
        ->addEventListener(ButtonLogic::EVENT_CLICK, bind(&UIShowZhanting::retreatClick));

    kit::bindSettingBoxes(ui_);
    if (const auto version = findChild<ZTextField>(ui_, "游戏版本号_txt"))
        version->setText(
            fmt::format("游戏版本号:{}", SaveLogicToTmp::getInstance()->getObject("version").str()));
    kit::bindUserId(ui_);

    const double height = ui_->contentH();
    // Starts just above the stage and settles in the middle: on a stage 640 high, a window of 400
    // moves from -400 to 120.
    ui_->setY(-height);
    Tween::cancel(tween_);
    tween_ =
        Tween::to(Value(ui_), kSlideSeconds, {{"y", std::floor((Util::stageH - height) / 2)}, {"alpha", 1}},
                  {.transition = "easeOutBack"});
    Util::root()->addChild(Ref<DisplayObject>(this));
}

// Going on and leaving.

void UIShowZhanting::closeClick() {
    close();
}

void UIShowZhanting::retreatClick() {
    chetui();
}

void UIShowZhanting::chetui() {
    const auto fight = ParseMosterLogic::instance;
    if (!fight || !fight->chetui()) Util::showTip("该场景禁止撤退");
}

void UIShowZhanting::close() {
    if (!ui_ || isDispose_) return;
    ui_->setTouchable(false);
    Tween::cancel(tween_);
    tween_ = Tween::to(Value(ui_), kSlideSeconds, {{"y", -std::floor(ui_->contentH() / 2)}, {"alpha", 0}},
                       {.transition = "easeInBack", .onComplete = bind(&UIShowZhanting::closed)});
    // The fight goes on as the window starts to leave, not when it is gone. Clearing the flag
    // keeps dispose(), which closed() calls after the tween, from lifting the pause a second time.
    if (isPaused_) {
        isPaused_ = false;
        Util::pauseAll(false, Value(this));
    }
}

void UIShowZhanting::closed() {
    dispose();
}

void UIShowZhanting::dispose() {
    if (isDispose_) return;
    isDispose_ = true;
    // Clearing instance below may drop the last reference, so this one keeps the object alive
    // until Sprite::dispose() has returned.
    const Ref<UIShowZhanting> self = this;
    Util::removeTurnStageDispose(Value(this));
    Tween::cancel(tween_);
    if (isPaused_) {
        isPaused_ = false;
        Util::pauseAll(false, Value(this));
    }
    if (ui_) ui_->removeFromParent(true);
    ui_ = nullptr;
    removeFromParent();
    if (instance == this) instance = nullptr;
    Sprite::dispose();
}

}  // namespace quorin
