#include "kiv/UIShowZhanting.h"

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
constexpr Key kSetting = "操作设置";

/// The two on-screen pads: 1 the round stick, 2 the buttons.
struct Pad {
    std::string_view model;
    std::string_view className;
    std::string_view analytics;
};
constexpr Pad kPads[] = {
    {UIShowZhanting::kRoundModel, "com.velkor.quorin.ui.RoundControl", "更新成圆盘操作方式"},
    {UIShowZhanting::kButtonModel, "com.velkor.quorin.ui.ButtonContral", "更新成按钮操作方式"},
};

const Pad& padOf(int pad) {
    return kPads[pad == 2 ? 1 : 0];
}

void sendSetting(std::string_view value) {
    Util::saveSDK(kSetting, Value::record({{kSetting, std::string(value)}}));
}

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
    if (libObj.isAbsent() || isDispose_) {
        if (isShowing_) dispose();
        return;
    }
    if (!guard("UIShowZhantingErr:", [&] { build(libObj); })) dispose();
}

void UIShowZhanting::build(const Value& libObj) {
    Util::pauseAll(true, Value(this));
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

    const std::string& model = ZContralView::contralModel();
    const std::pair<std::string_view, bool> boxes[] = {
        {"shake_btnCB", Util::isVibrate()},    {"roundCtrl_btnCB", model == kRoundModel},
        {"ctrl_btnCB", model == kButtonModel}, {"switchCtrl_btnCB", ZContralView::contralType() == 1},
        {"sound_btnCB", Util::isPlaySound()},
    };
    for (const auto& [name, isOn] : boxes) {
        const auto box = findChild(ui_, name);
        if (!box) continue;
        ButtonLogic::checkBoxSelect(box, isOn);
        bindBox(name);
    }

    if (const auto version = findChild<ZTextField>(ui_, "游戏版本号_txt"))
        version->setText(
            fmt::format("游戏版本号:{}", SaveLogicToTmp::getInstance()->getObject("version").str()));
    if (const auto user = findChild<ZTextField>(ui_, "用户ID_txt")) {
        user->isAutoSize = true;
        user->setText("用户ID: " + Util::getUserID());
        user->setTouchable(true);
        user->addEventListener(TouchEvent::TOUCH, bind(&UIShowZhanting::copyUserId));
    }

    const double height = ui_->contentH();
    ui_->setY(-height);
    Tween::cancel(tween_);
    tween_ =
        Tween::to(Value(ui_), kSlideSeconds, {{"y", std::floor((Util::stageH - height) / 2)}, {"alpha", 1}},
                  {.transition = "easeOutBack"});
    Util::root()->addChild(Ref<DisplayObject>(this));
}

void UIShowZhanting::bindBox(std::string_view name) {
    listenToChild(ui_, name, ButtonLogic::EVENT_CHECK_BOX_SELECT, bind(&UIShowZhanting::checkHandle));
    listenToChild(ui_, name, ButtonLogic::EVENT_CHECK_BOX_UNSELECT, bind(&UIShowZhanting::checkHandle));
}

void UIShowZhanting::checkHandle(const Event& event) {
    const auto box = event.currentTarget.as<DisplayObject>();
    if (!box) return;
    const bool isOn = event.type == ButtonLogic::EVENT_CHECK_BOX_SELECT;
    const std::string& name = box->name;
    if (name == "sound_btnCB") {
        Util::setIsPlaySound(isOn);
    } else if (name == "shake_btnCB") {
        Util::setIsVibrate(isOn);
    } else if (name == "switchCtrl_btnCB") {
        ZContralView::setContralType(isOn ? 1 : 2);
        sendSetting(isOn ? "切换成上为跳界" : "切换成上为跳");
    } else if (name == "roundCtrl_btnCB") {
        choosePad(isOn ? 1 : 2);
    } else if (name == "ctrl_btnCB") {
        choosePad(isOn ? 2 : 1);
    }
}

void UIShowZhanting::choosePad(int pad) {
    if (const auto round = findChild(ui_, "roundCtrl_btnCB")) ButtonLogic::checkBoxSelect(round, pad == 1);
    if (const auto buttons = findChild(ui_, "ctrl_btnCB")) ButtonLogic::checkBoxSelect(buttons, pad == 2);
    const Pad& chosen = padOf(pad);
    if (ZContralView::contralModel() == chosen.model) return;
    ZContralView::setContralClass(std::string(chosen.className));
    ZContralView::setContralModel(std::string(chosen.model));
    sendSetting(chosen.analytics);
    const std::string model(chosen.model);
    if (const Value lib = ZAssetManager::getInstance()->getLibObj(model); lib.isPresent()) {
        if (ZContral::instance) ZContral::instance->updateContralView(lib);
        return;
    }
    const Ref<UIShowZhanting> self = this;
    ZAssetManager::load(model, "other",
                        [self, model](const Value& lib) { self->padLoaded(lib, Value(model)); });
}

void UIShowZhanting::padLoaded(const Value& libObj, const Value& model) {
    // A later choice wins over a load that was still under way.
    if (libObj.isAbsent() || ZContralView::contralModel() != model.str()) return;
    if (Util::addHoldLib) guard("addHoldLibErr:", [&] { Util::addHoldLib(libObj); });
    if (ZContral::instance) ZContral::instance->updateContralView(libObj);
}

void UIShowZhanting::copyUserId(const Event& event) {
    const auto& touch = static_cast<const TouchEvent&>(event).touch();
    if (touch->phase != TouchPhase::ended) return;
    try {
        Clipboard::setText("");
        Clipboard::setText(Util::getUserID());
    } catch (const std::exception& error) {
        Log::debug(fmt::format("setClipboardErr:{}", error.what()), Log::ERROR);
        return;
    }
    Util::showTip("已经复制用户ID到剪贴板");
    if (Util::appConfig.opt("debug").str() == "true") DrawLogic::getInstance()->serverdebug();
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
