/*
 * Runs the one current screen from its making to its disposal. Construction replaces the screen
 * before it, leaves the new one stopped and posts the making of the root to the event loop. The
 * native stage then calls `advance` and `paint`, which pass the frame on to the stage. The
 * animation clock is shared by all screens, so only the current one may suspend or resume it.
 */
#include "platform/display/Screen.h"

#include "platform/display/NativeStage.h"
#include "platform/display/StatisticsBox.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/Painter.h"
#include "platform/time/AnimationClock.h"
#include "platform/time/EventLoop.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

// The viewport's origin is listed so that a tween can slide the view clear of an on-screen keyboard.
const auto kClass = defineClass<Screen, EventDispatcher>("display.Screen")
                        .property("stage", &Screen::stage)
                        .property("root", &Screen::root)
                        .property(
                            "viewportX", [](Screen& self) { return self.viewport().x; },
                            [](Screen& self, double x) {
                                const Rect& now = self.viewport();
                                self.setViewport({x, now.y, now.width, now.height});
                            })
                        .property(
                            "viewportY", [](Screen& self) { return self.viewport().y; },
                            [](Screen& self, double y) {
                                const Rect& now = self.viewport();
                                self.setViewport({now.x, y, now.width, now.height});
                            });

Ref<Screen>& currentScreen() {
    // Never destroyed, so it can be asked for even during shutdown.
    static auto& screen = *new Ref<Screen>;
    return screen;
}

}  // namespace

Ref<Screen> Screen::current() {
    return currentScreen();
}

void Screen::construct(const Rect& viewport, RootFactory makeRoot) {
    // Must come before this screen takes the place, since disposal clears the current screen and
    // lets the clock run.
    if (const auto previous = current()) previous->dispose();

    viewport_ = viewport;
    stage_ = make<Stage>(viewport.width, viewport.height);
    currentScreen() = this;
    // Has an effect only on the current screen, so it follows the assignment. It suspends the
    // clock again after the previous screen's disposal.
    stop();
    // The native stage is what hands the frames on.
    NativeStage::instance();
    GpuContext::addRestoreListener(bind(&Screen::announceContext));
    // The closure keeps the screen alive until its turn; `createRoot` finds out whether it is
    // still the current one.
    EventLoop::post([self = Ref(this), makeRoot = std::move(makeRoot)] { self->createRoot(makeRoot); });
}

void Screen::dispose() {
    // Makes a second call harmless, and keeps an old screen from emptying the clock of a new one.
    if (current() != this) return;

    // While it is still the current one, because what is disposed may look for it.
    for (const auto& child : stage_->childrenFromTop())
        guard("disposeScreenErr:", [&] { stage_->removeChild(child, true); });
    // Disposing a child may itself have disposed this screen or made another; the rest must not
    // run twice.
    if (current() != this) return;

    stage_->dispose();
    hideStats();
    root_ = nullptr;
    isStarted_ = false;
    GpuContext::removeRestoreListener(bind(&Screen::announceContext));
    removeAllEventListeners();
    EventDispatcher::dispose();
    currentScreen() = nullptr;
    AnimationClock::purge();
    // A stopped screen leaves the clock suspended, and no later `start` of this one could free it.
    AnimationClock::setSuspended(false);
}

void Screen::createRoot(const RootFactory& makeRoot) {
    if (current() == this) announceContext();
    // Asked again because a listener of the context event may have disposed the screen.
    if (current() != this || !makeRoot) return;

    root_ = makeRoot();
    // Index 0 puts the root beneath anything added to the stage since construction.
    stage_->addChildAt(root_, 0);
    dispatchEventWith(EVENT_ROOT_CREATED, false, root_);
}

void Screen::announceContext() {
    dispatchEventWith(EVENT_CONTEXT_CREATED);
}

Matrix Screen::placement() const {
    // Whole sizes, like the stage's own, so that a point stays exactly a pixel.
    return Matrix::scaling(std::trunc(viewport_.width) / stage_->stageWidth(),
                           std::trunc(viewport_.height) / stage_->stageHeight())
        .translated(viewport_.x, viewport_.y);
}

Point Screen::pointer() const {
    return fromNative(NativeStage::instance()->pointer());
}

void Screen::start() {
    if (current() != this) return;

    isStarted_ = true;
    AnimationClock::setSuspended(false);
}

void Screen::stop() {
    if (current() != this) return;

    isStarted_ = false;
    AnimationClock::setSuspended(true);
}

void Screen::showStats(Corner corner, double scale) {
    if (!statistics_) statistics_ = make<StatisticsBox>();

    // Each number serves as both pivot and position. For `bottomRight` on a 1024 by 614 stage, the
    // box's lower right corner lies at (1024, 614).
    const double right = corner == Corner::topRight || corner == Corner::bottomRight ? 1 : 0;
    const double bottom = corner == Corner::bottomLeft || corner == Corner::bottomRight ? 1 : 0;
    statistics_->setScale(scale);
    statistics_->alignPivot(right, bottom);
    statistics_->setPosition(right * stage_->stageWidth(), bottom * stage_->stageHeight());
}

void Screen::hideStats() {
    statistics_ = nullptr;
}

void Screen::advance(double seconds) {
    // A stopped screen announces no frames, though it can still be painted.
    if (!isStarted_) return;

    if (statistics_) statistics_->countFrame(seconds);
    stage_->announceFrame(seconds);
}

void Screen::paint(Painter& painter, const Matrix& toWindow) {
    // Returns before the clear, which would cover the video plane.
    if (!visible) return;

    // Leads from the stage to the native stage first, and from there to the window's pixels.
    painter.setViewport(placement().then(toWindow).transformRect(stage_->area()), stage_->area());
    painter.clear(stage_->color());
    painter.draw(*stage_);
    // The box is no child of the stage, so it lies on top and survives changes to the stage's
    // children.
    if (statistics_) painter.draw(*statistics_);
}

}  // namespace quorin
