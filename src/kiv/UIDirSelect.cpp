#include "kiv/UIDirSelect.h"

#include "game/ui/ZUI.h"
#include "kiv/kit/PadChoice.h"
#include "tooles/util/Sounds.h"
#include "ui/ButtonLogic.h"

namespace quorin {
namespace {

constexpr double kDimAlpha = 0.6;

/// What the analytics hear of the first choice.
Value firstChoiceRecord(int pad) {
    return Value::record({{"初始操作设置", pad == 2 ? "按钮操作" : "圆盘操作"}});
}

}  // namespace

Ref<UIDirSelect> UIDirSelect::instance;

Ref<UIDirSelect> UIDirSelect::getInstance() {
    // Bound to the scene, not to the restart list.
    if (!instance) instance = make<UIDirSelect>();
    return instance;
}

Value UIDirSelect::show() {
    if (isDispose()) return nullptr;
    if (isClosing()) {
        // Asked for again while it fades, as by the next row of a story: a new dialog opens, which says
        // "close" to whoever asked once a pad has been chosen on it.
        dispose();
        return getInstance()->show();
    }
    open({.layout = "UIDirectionSelect",
          .maskAlpha = kDimAlpha,
          .entry = kit::Entry::fadeWhole,
          .isRegistered = false,
          .isSceneBound = true});
    return Value(this);
}

void UIDirSelect::build() {
    // Without its buttons the dialog could never be left: such a layout fails.
    ui()->child("内容/传统_btn_弹动")->addEventListener(ButtonLogic::EVENT_CLICK, Function([this] {
                                                            choose(2);
                                                        }));
    ui()->child("内容/环形_btn_弹动")->addEventListener(ButtonLogic::EVENT_CLICK, Function([this] {
                                                            choose(1);
                                                        }));
    Util::playSound("翻页");
}

void UIDirSelect::choose(int pad) {
    if (isDispose()) return;
    // The dialog closes once the pad has been rebuilt; a pad that does not load leaves it open.
    if (!kit::choosePad(pad, firstChoiceRecord(pad), bind(&UIDirSelect::close))) close();
}

void UIDirSelect::close() {
    if (isDispose()) return;
    if (!beginClose()) return;
    // Whoever waits on the choice hears of it before the dialog fades.
    sendClose();
    startLeaving();
    if (ui()) Util::playSound("翻页");
    finishClose();
}

void UIDirSelect::forget() {
    if (instance == this) instance = nullptr;
}

}  // namespace quorin
