#pragma once

#include <functional>

#include "platform/display/Stage.h"

namespace quorin {

class StatisticsBox;

/// The game's view: a stage, the root container on it, and the part of the window in which it is shown.
/// The `AnimationClock` runs while it does, and is emptied when it is disposed.
///
///     screen = make<Screen>(Rect{0, 76, 1024, 614}, [] { return make<Game>(); });
///     screen->start();
///
/// It needs no OpenGL until the native stage paints it.
class Screen : public EventDispatcher {
public:
    /// It is ready to draw: in the turn after it was made, and again after each loss of the GPU context.
    static constexpr Key EVENT_CONTEXT_CREATED = "contextCreated";
    /// The root was made and put on the stage; it is the data.
    static constexpr Key EVENT_ROOT_CREATED = "rootCreated";

    enum class Corner { topLeft, topRight, bottomLeft, bottomRight };
    using RootFactory = std::function<Ref<Sprite>()>;

    /// The screen made last, or null before the first and once that is disposed.
    static Ref<Screen> current();

    /// It starts out stopped, with a stage of the viewport's size, and disposes any screen before it.
    /// The root is made in the next turn, so that the caller can finish setting up first.
    void construct(const Rect& viewport, RootFactory makeRoot = nullptr);
    /// Removes and disposes all that is on the stage.
    void dispose() override;

    const Ref<Stage>& stage() const { return stage_; }
    /// Null until it has been made.
    const Ref<Sprite>& root() const { return root_; }

    /// Where the stage is shown, in the space of the native stage. A stage of another size is stretched.
    const Rect& viewport() const { return viewport_; }
    void setViewport(const Rect& viewport) { viewport_ = viewport; }
    /// From the stage's space to the native stage's, and back.
    Point toNative(Point onStage) const { return placement().transformPoint(onStage); }
    Point fromNative(Point native) const { return placement().inverted().transformPoint(native); }
    /// Where the mouse or a finger was last, in the stage's space.
    Point pointer() const;

    void start();
    /// Freezes the picture and the animation clock. Keys and new touches pass it by.
    void stop();
    bool isStarted() const { return isStarted_; }
    /// A hidden screen takes no touches, and uncovers the video plane.
    bool visible = true;

    /// Shows the frame rate, the memory in use and the draw calls, over everything on the stage.
    void showStats(Corner corner = Corner::topLeft, double scale = 1);
    void hideStats();
    bool isShowingStats() const { return static_cast<bool>(statistics_); }

private:
    friend class NativeStage;

    Matrix placement() const;
    void createRoot(const RootFactory& makeRoot);
    void announceContext();
    void advance(double seconds);
    /// `toWindow` leads from the native stage to the window's pixels.
    void paint(Painter& painter, const Matrix& toWindow);

    Ref<Stage> stage_;
    Ref<Sprite> root_;
    Ref<StatisticsBox> statistics_;
    Rect viewport_;
    bool isStarted_ = false;
};

}  // namespace quorin
