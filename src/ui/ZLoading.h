#pragma once

#include "platform/display/Sprite.h"
#include "platform/time/Timer.h"

namespace quorin {

class Quad;
class TextField;
class Tween;
class ZClip;
class ZTextField;

/// The full-screen loading overlay: a status line, and a progress bar with a marker that glides along it.
/// It outlives scene changes, and never hides by itself.
class ZLoading : public Sprite {
public:
    static constexpr std::string_view kLibraryName = "Loading.zmc";
    /// How long the overlay takes to fade away after `hiddenDispose`.
    static constexpr double kFadeSeconds = 0.5;

    static Ref<ZLoading> instance;
    static Ref<ZLoading> getInstance();
    /// These two do nothing when there is no overlay. The first fades it out, unless `show` comes meanwhile.
    static void hiddenDispose();
    static void disposeInstance();
    /// A fallback line that is made while this is set stays invisible.
    static inline bool hiddenLabel = false;

    void construct();
    void dispose() override;

    /// Puts it on top of the root, unless it is showing or a full-screen video plays.
    void show();
    void showLabel(std::string_view str);
    /// Shows a share of 1 on the bar, and as a percentage in place of the label. Values wait until the clip
    /// has been there for half a second, so that a short load does not flash figures.
    void progress(double num, bool isInit = false);
    /// Moves the bar alone.
    void progressUI(double currNum, double totalNum);

    bool isShowing = false;

private:
    void loadRet(const Value& libObj);
    void bindClip();
    void coverStage();
    void openGate();
    void showFallbackLine(std::string_view str);

    Ref<ZClip> clip_;
    Ref<Quad> maskQuad_;
    Ref<ZTextField> tipText_;
    Ref<DisplayObject> fill_;
    Ref<DisplayObject> marker_;
    Ref<DisplayObject> band_;
    Ref<DisplayObject> bg_;
    /// Stands in for the status line of a clip that is missing.
    Ref<TextField> fallbackLine_;

    double maxW_ = kNaN;
    MaybeText currLabel_;
    double progressNum_ = kNaN;
    bool isShowProgress_ = false;
    Timer::Id gateTimer_ = 0;
    Ref<Tween> fade_;
    Ref<Tween> glide_;
};

}  // namespace quorin
