/*
 * Keeps the native stage in step with the window and drives each frame. `beginFrame` runs before
 * the animations: it takes over the window's size, settles the focus and then announces the frame
 * to this stage and to the current screen. `endFrame` runs after them and paints, unless the
 * picture is known to stand still. Size changes only set flags, which the next frames act on.
 */
#include "platform/display/NativeStage.h"

#include "platform/display/Screen.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/RenderTexture.h"
#include "platform/gpu/Window.h"
#include "platform/input/System.h"
#include "platform/input/WindowSystem.h"
#include "platform/time/EventLoop.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

Point presentWindowSize() {
    const Window& window = Window::instance();
    return {static_cast<double>(window.width()), static_cast<double>(window.height())};
}

}  // namespace

const Ref<NativeStage>& NativeStage::instance() {
    // Made on the first call and never destroyed, so it can still be used while other static
    // objects are torn down. The frame handlers hold it too.
    static const auto& stage = *new Ref<NativeStage>([] {
        const Point size = presentWindowSize();
        auto made = make<NativeStage>(size.x, size.y);
        made->windowSize_ = size;
        EventLoop::addFrameHandler(EventLoop::FramePhase::BeforeAnimation,
                                   [made](double seconds) { made->beginFrame(seconds); });
        EventLoop::addFrameHandler(EventLoop::FramePhase::AfterAnimation,
                                   [made](double) { made->endFrame(); });
        return made;
    }());
    return stage;
}

void NativeStage::openWindow(const std::string& title, double width, double height) {
    Window::instance().open({.title = title, .width = toInt(width), .height = toInt(height)});
    WindowSystem::start();
    // Read back from the window, which need not have got the size that was asked for.
    windowSize_ = presentWindowSize();
    resize(windowSize_.x, windowSize_.y);
    paintsEveryFrame = true;
}

void NativeStage::setWindowSize(double width, double height) {
    // Comes first because it brings back the earlier windowed size, which the new size then
    // replaces.
    setFullScreen(false);
    resize(width, height);
    Window::instance().setSize(toInt(stageWidth()), toInt(stageHeight()));
}

void NativeStage::setFullScreen(bool fullScreen) {
    // Also ensures that `windowedSize_` holds a value when full screen is left, so that it can be
    // dereferenced below.
    if (fullScreen == isFullScreen()) return;

    // Read before the next line overwrites it. A 1024 by 768 stage on a 1920 by 1080 monitor
    // stores 1024 by 768 on the way in, and takes it back and forgets it on the way out.
    const Point size = fullScreen ? System::screenResolution() : *windowedSize_;
    windowedSize_ = fullScreen ? std::optional(area().bottomRight()) : std::nullopt;
    resize(size.x, size.y);
    if (Window::instance().isOnScreen()) {
        WindowSystem::setFullScreen(fullScreen);
    } else {
        Window::instance().setSize(toInt(size.x), toInt(size.y));
    }
}

void NativeStage::resize(double width, double height) {
    setArea(width, height);
    // Several changes before the next frame raise a single event.
    owesResizeEvent_ = true;
    needsPaint_ = true;
}

Matrix NativeStage::toWindow() const {
    const Point window = presentWindowSize();
    // The smaller scale fits the whole stage in and centres it. A 1024 by 768 stage in a 1920 by
    // 1080 window gets min(1.875, 1.40625), is 1440 wide and has a margin of 240 on either side.
    const double scale = std::min(window.x / stageWidth(), window.y / stageHeight());
    const Point margin = (window - area().bottomRight() * scale) / 2;
    return Matrix::scaling(scale, scale).translated(std::floor(margin.x), std::floor(margin.y));
}

void NativeStage::followWindow() {
    const Point size = presentWindowSize();
    // Stores the new size and compares it with the old one in one step.
    if (size != std::exchange(windowSize_, size)) {
        needsPaint_ = true;
        if (!Screen::current() && size != area().bottomRight()) resize(size.x, size.y);
    }
    // Set after a possible resize, because the scale depends on the stage's size, and before
    // listeners hear of it.
    RenderTexture::setScreenScale(toWindow().a);
    // The flag is lowered before the event, so a listener that resizes the stage again gets
    // another event in the next frame.
    if (std::exchange(owesResizeEvent_, false)) guard("resizeErr:", [&] { dispatchEventWith(EVENT_RESIZE); });
}

void NativeStage::setFocus(const Ref<DisplayObject>& display) {
    if (display == focus_) return;

    // A copy, because a listener may change the variable that `display` refers to.
    const Ref<DisplayObject> next = display;
    // The focus has already moved when the old display hears of it.
    if (const auto previous = std::exchange(focus_, next))
        guard("focusErr:", [&] { previous->dispatchEventWith(EVENT_FOCUS_OUT, true); });
    // A listener of the first event may have moved the focus on; then `next` never had it and is
    // not told.
    if (next && focus_ == next) guard("focusErr:", [&] { next->dispatchEventWith(EVENT_FOCUS_IN, true); });
}

void NativeStage::followFocus() {
    if (focus_ && !contains(focus_)) setFocus(nullptr);

    std::optional<Rect> textBox;
    // Stays empty unless the focused display takes text, and is worked out after the focus may
    // have been dropped above.
    if (focus_ && focus_->takesText()) textBox = toWindow().transformRect(focus_->getBounds(this));
    WindowSystem::setTextBox(textBox);
}

void NativeStage::beginFrame(double seconds) {
    // The order matters: the text box depends on the window's scale, and the screen is looked up
    // last because a listener of the frame may have replaced it.
    followWindow();
    followFocus();
    announceFrame(seconds);
    if (const auto screen = Screen::current()) screen->advance(seconds);
}

void NativeStage::endFrame() {
    // A game that waits in the background leaves the GPU alone.
    const auto screen = Screen::current();
    // Without a screen this is never true, so the stage alone is painted even in the background.
    const bool standsStill = !isActive_ && screen && !screen->isStarted();
    if (paintsEveryFrame && (needsPaint_ || !standsStill)) paint();
}

void NativeStage::paint() {
    Painter& painter = Painter::instance();
    const Matrix fit = toWindow();
    const auto drawOverAll = [&](Sprite& tree) {
        // An empty tree costs no change of viewport.
        if (tree.numChildren() == 0) return;
        painter.setViewport(fit.transformRect(area()), area());
        painter.draw(tree);
    };

    painter.beginFrame(color());
    // One display that fails to draw must not freeze the window.
    guard("renderErr:", [&] {
        drawOverAll(*videoPlane_);
        if (const auto screen = Screen::current()) screen->paint(painter, fit);
    });
    // Guarded on its own, so this stage is still drawn when the video plane or the screen fails.
    guard("renderErr:", [&] { drawOverAll(*this); });
    painter.endFrame();
    needsPaint_ = false;
}

}  // namespace quorin
