#include "tooles/debug/DebugWindow.h"

#include "platform/display/NativeStage.h"
#include "platform/display/Shape.h"
#include "platform/font/TextField.h"
#include "platform/input/Clipboard.h"
#include "platform/input/Touch.h"
#include "platform/time/Clock.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"

namespace quorin {
namespace {

constexpr double kBackgroundAlpha = 0.8;

}  // namespace

Ref<DebugWindow> DebugWindow::instance;

Ref<DebugWindow> DebugWindow::getInstance() {
    if (!instance) instance = make<DebugWindow>();
    return instance;
}

void DebugWindow::construct() {
    background_ = make<Shape>();
    addChild(background_);
    field_ = make<TextField>();
    field_->setWordWrap(true);
    field_->setTextColor(0xFFFFFF);
    addChild(field_);
    addEventListener(TouchEvent::TOUCH, bind(&DebugWindow::touchHandle));
}

DebugWindow::~DebugWindow() = default;

void DebugWindow::show() {
    const auto stage = NativeStage::instance();
    stage->addChild(this);
    field_->setWidth(stage->stageWidth());
    field_->setHeight(stage->stageHeight());
    field_->setText(Log::getDebugString());
    field_->block().setScrollLine(0);
    background_->clear();
    background_->beginFill(0x000000, kBackgroundAlpha);
    background_->drawRect(0, 0, stage->stageWidth(), stage->stageHeight());
    background_->endFill();
}

void DebugWindow::flush(double delay) {
    if (!isShown()) return;
    if (flashDelay_ == 0 && delay > 0) {
        flashDelay_ = Timer::setTimeout(Function([this] { flush(0); }), delay);
        return;
    }
    flashDelay_ = 0;
    field_->setText(Log::getDebugString());
    field_->block().setScrollLine(field_->block().maxScrollLine());
}

void DebugWindow::touchHandle(const TouchEvent& event) {
    const auto& touch = event.touch();
    if (!touch) return;
    if (touch->phase == TouchPhase::began) {
        Timer::clear(copyID_);
        copyID_ = Timer::setTimeout(bind(&DebugWindow::close), kLongPressMs);
    } else if (touch->phase == TouchPhase::ended) {
        Timer::clear(copyID_);
        copyID_ = 0;
        const double now = Clock::now();
        if (now - clickTime_ < kDoubleClickMs && isShown()) {
            guardQuietly([&] { Clipboard::setText(field_->text()); });
        }
        clickTime_ = now;
    }
}

void DebugWindow::close() {
    copyID_ = 0;
    removeFromParent();
}

}  // namespace quorin
