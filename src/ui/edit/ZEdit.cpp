#include "ui/edit/ZEdit.h"

#include "platform/display/NativeStage.h"
#include "platform/display/Screen.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr uint32_t kTipColor = 0xACAAAB;
/// Where the field's top goes while the soft keyboard is up, in design pixels.
constexpr double kRaisedTop = 150;
constexpr double kViewSeconds = 0.5;

const auto kClass =
    defineClass<ZEdit, EditBox>("ui.ZEdit")
        .constructor<>()
        .field("input", &ZEdit::input)
        .property("text", &ZEdit::text, &ZEdit::setText)
        .property("tip", &ZEdit::tip, &ZEdit::setTip)
        .property("defaultTextFormat", &ZEdit::defaultTextFormat, &ZEdit::setDefaultTextFormat)
        .property("maxChars", &ZEdit::maxChars, &ZEdit::setMaxChars)
        .property("restrict", &ZEdit::restrict, &ZEdit::setRestrict)
        .property("displayAsPassword", &ZEdit::displayAsPassword, &ZEdit::setDisplayAsPassword);

/// Moves the game's view up and down. All fields share it, so the focus can pass from one to the next.
class ViewMover {
public:
    void moveBy(double dy) {
        const auto screen = Screen::current();
        if (!screen) return;

        // A letterboxed view does not rest at the top.
        if (screen_.lock() != screen) restY_ = screen->viewport().y;
        screen_ = screen;
        moveTo(screen, screen->viewport().y + dy);
    }

    void moveBack() {
        if (const auto screen = screen_.lock()) moveTo(screen, restY_);
    }

private:
    void moveTo(const Ref<Screen>& screen, double y) {
        const auto place = [screen](double top) {
            const Rect view = screen->viewport();
            screen->setViewport({view.x, top, view.width, view.height});
        };
        Tween::cancel(tween_);
        tween_ = Tween::number(screen->viewport().y, y, kViewSeconds, place, {.transition = "easeOut"});

        // The scene change that disposes a field drops all tweens, and the view must arrive all the same.
        Timer::clear(arrival_);
        arrival_ = Timer::setTimeout(
            [this, place, y] {
                Tween::cancel(tween_);
                place(y);
                if (y == restY_) screen_ = nullptr;
            },
            kViewSeconds * 1000);
    }

    /// The screen whose view is away from `restY_`.
    Weak<Screen> screen_;
    double restY_ = 0;
    Ref<Tween> tween_;
    Timer::Id arrival_ = 0;
};

auto& view = *new ViewMover;

}  // namespace

void ZEdit::construct() {
    EditBox::construct(100, 30);
    input->addEventListener(EVENT_FOCUS_IN, bind(&ZEdit::focusInHandle));
    input->addEventListener(EVENT_FOCUS_OUT, bind(&ZEdit::focusOutHandle));
    if (Util::getCurrOS() == "linux") input->addEventListener(EVENT_SOFT_KEYBOARD, bind(&ZEdit::raiseView));
}

void ZEdit::dispose() {
    EditBox::dispose();
    input->dispose();
    if (tipField_) tipField_->dispose();
}

void ZEdit::setText(std::string_view text) {
    input->setText(text);
    showTip(text.empty());
}

void ZEdit::setDefaultTextFormat(const TextFormat& format) {
    input->setDefaultTextFormat(format);
    appliedFormat_.reset();
    forgetPlace();
}

// The control.

void ZEdit::showControl() {
    NativeStage::instance()->addChild(input);
    if (tipField_) NativeStage::instance()->addChild(tipField_);
}

void ZEdit::hideControl() {
    input->removeFromParent();
    if (tipField_) tipField_->removeFromParent();
    lowerView();
}

void ZEdit::placeControl(const Rect& box) {
    input->setPosition(box.topLeft());
    input->setWidth(box.width);
    input->setHeight(box.height);

    // Setting the text again ends what the input method is composing, so a mere move must not do it.
    TextFormat format = input->defaultTextFormat();
    const double size = fontSizeFor(box.height);
    if (!appliedFormat_ || std::abs(format.size - size) > 1e-6) format.size = size;
    if (std::exchange(appliedFormat_, format) != format) {
        input->setDefaultTextFormat(format);
        input->setText(input->text());
    }
    if (tipField_) matchTipToInput();
}

// The hint.

void ZEdit::setTip(std::string_view tip) {
    tipStr_ = tip;
    if (!tipField_) {
        tipField_ = make<TextField>();
        tipField_->setTouchable(false);
        if (const auto layer = input->parent()) layer->addChild(tipField_);
    }
    matchTipToInput();
}

void ZEdit::matchTipToInput() {
    TextFormat format = input->defaultTextFormat();
    format.color = kTipColor;
    tipField_->setPosition(input->position());
    tipField_->setWidth(input->width());
    tipField_->setHeight(input->height());
    tipField_->setDefaultTextFormat(format);
    tipField_->setText(tipStr_);
}

void ZEdit::showTip(bool isShown) {
    if (tipField_) tipField_->setVisible(isShown);
}

void ZEdit::focusOutHandle() {
    showTip(text().empty());
    lowerView();
}

// The soft keyboard.

void ZEdit::raiseView() {
    if (!input->parent()) return;

    isActive_ = true;
    flushPosition();
    view.moveBy(kRaisedTop * Util::powerScale - input->y());
}

void ZEdit::lowerView() {
    if (std::exchange(isActive_, false)) view.moveBack();
}

}  // namespace quorin
