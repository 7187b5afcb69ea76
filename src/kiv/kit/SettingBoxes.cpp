/*
 * Ties a layout's check boxes and its user id field to the game's settings. A box first shows the
 * present value and gets its listeners after that, so nothing fired by that first display can
 * write a setting back. The plain boxes run from one table of readers and writers, while the two
 * pad boxes go through `choose`, which redraws both and then applies the pad.
 */
#include "kiv/kit/SettingBoxes.h"

#include <fmt/format.h>

#include "game/text/ZTextField.h"
#include "game/ui/ZContralView.h"
#include "game/ui/ZUI.h"
#include "kiv/kit/PadChoice.h"
#include "movie/debug/DrawLogic.h"
#include "platform/input/Clipboard.h"
#include "platform/input/Touch.h"
#include "tooles/Log.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/State.h"
#include "tooles/util/UserId.h"
#include "ui/ButtonLogic.h"

namespace quorin::kit {
namespace {

constexpr std::string_view kRoundBox = "roundCtrl_btnCB";
constexpr std::string_view kButtonBox = "ctrl_btnCB";
constexpr std::string_view kDirBox = "effect_btnCB";

/// A setting behind a plain box: its reading and its writing.
struct Switch {
    std::string_view box;
    bool (*isOn)();
    void (*set)(bool on);
};

// On is type 1 and off is type 2; the reader of this box in `kSwitches` tests for the same 1, so
// the two must change together.
void setSwitchType(bool on) {
    ZContralView::setContralType(on ? 1 : 2);
    const char* text = on ? "切换成上为跳界" : "切换成上为跳";
    Util::saveSDK(kControlEvent, Value::record({{kControlEvent, text}}));
}

const Switch kSwitches[] = {
    {"sound_btnCB", Util::isPlaySound, Util::setIsPlaySound},
    {"light_btnCB", Util::isShowLight, Util::setIsShowLight},
    {"lizi_btnCB", Util::isShowParticle, Util::setIsShowParticle},
    {kDirBox, Util::isHoldDirLib, Util::setIsHoldDirLib},
    {"hodlib_btnCB", Util::isHoldAllLib, Util::setIsHoldAllLib},
    {"shake_btnCB", Util::isVibrate, Util::setIsVibrate},
    {"switchCtrl_btnCB", [] { return ZContralView::contralType() == 1; }, setSwitchType},
};

// A `pad` other than 1 or 2 unticks both boxes.
void showPad(const Ref<ZUI>& ui, int pad) {
    if (const auto round = ui->optionalChild(kRoundBox)) ButtonLogic::checkBoxSelect(round, pad == 1);
    if (const auto buttons = ui->optionalChild(kButtonBox)) ButtonLogic::checkBoxSelect(buttons, pad == 2);
}

void choose(const Ref<ZUI>& ui, int pad) {
    showPad(ui, pad);
    kit::choosePad(pad, Value::record({{kControlEvent, std::string(padOf(pad).analytics)}}));
}

// `changed` is copied into both listeners, so it outlives this call.
void onBox(const Ref<ZUI>& ui, std::string_view box, const std::function<void(bool)>& changed) {
    const auto found = ui->optionalChild(box);
    if (!found) return;
    found->addEventListener(ButtonLogic::EVENT_CHECK_BOX_SELECT, Function([changed] { changed(true); }));
    found->addEventListener(ButtonLogic::EVENT_CHECK_BOX_UNSELECT, Function([changed] { changed(false); }));
}

void copyUserId(const Event& event) {
    // The cast holds because `bindUserId` adds this listener for `TouchEvent::TOUCH` alone.
    const auto& touch = static_cast<const TouchEvent&>(event).touch();
    // One tap passes through several phases; acting on its end copies the id once.
    if (touch->phase != TouchPhase::ended) return;
    try {
        Clipboard::setText("");
        Clipboard::setText(Util::getUserID());
    } catch (const std::exception& error) {
        Log::debug(fmt::format("setClipboardErr:{}", error.what()), Log::ERROR);
        // Leaves before the tip, which would otherwise announce a copy that failed.
        return;
    }
    Util::showTip("已经复制用户ID到剪贴板");
    if (Util::appConfig.opt("debug").str() == "true") DrawLogic::getInstance()->serverdebug();
}

}  // namespace

void bindSettingBoxes(const Ref<ZUI>& ui) {
    for (const Switch& each : kSwitches) {
        const auto box = ui->optionalChild(each.box);
        if (!box) continue;
        ButtonLogic::checkBoxSelect(box, each.isOn());
        const auto set = each.set;
        const bool isAllLibs = each.box == "hodlib_btnCB";
        // A `Ref` captured here would close a cycle: the layout holds the box, the box its
        // listener, and the listener the layout.
        const Weak<ZUI> weakUi = ui;
        onBox(ui, each.box, [set, isAllLibs, weakUi](bool on) {
            set(on);
            // Holding every library holds the resident folders' too.
            const auto shown = weakUi.lock();
            // Turning the box off leaves the folder box as it was. The setting itself is written
            // even when the layout has gone.
            if (isAllLibs && on && shown) {
                if (const auto dirBox = shown->optionalChild(kDirBox))
                    ButtonLogic::checkBoxSelect(dirBox, true);
            }
        });
    }
    showPad(ui, currentPad());
    const Weak<ZUI> weakUi = ui;
    // Unticking one box picks the other pad, so a touch cannot leave the pair empty: round off
    // calls `choose` with 2, which unticks round and ticks the buttons.
    onBox(ui, kRoundBox, [weakUi](bool on) {
        if (const auto shown = weakUi.lock()) choose(shown, on ? 1 : 2);
    });
    onBox(ui, kButtonBox, [weakUi](bool on) {
        if (const auto shown = weakUi.lock()) choose(shown, on ? 2 : 1);
    });
}

void bindUserId(const Ref<ZUI>& ui) {
    const auto user = ui->optionalChild<ZTextField>("用户ID_txt");
    if (!user) return;
    user->isAutoSize = true;
    // The text keeps the id as read here, while a tap reads it again.
    user->setText("用户ID: " + Util::getUserID());
    user->setTouchable(true);
    user->addEventListener(TouchEvent::TOUCH, Function(&copyUserId));
}

}  // namespace quorin::kit
