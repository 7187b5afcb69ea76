#pragma once

#include <string>

#include "runtime/Object.h"

namespace quorin {

class Tween;
class ZGameSprite;
class ZUI;
class ZWorld;

/// The subtitle strip: a full-screen clip whose frames are captions or pictures bound to how far the actor
/// that the camera follows has come across the scene. The frame shown is that actor's share of the scene's
/// width. In the caption mode each change of frame rises out and fades in again; in the picture mode the
/// frame simply follows. One strip is driven at a time, and following ends when the strip is disposed.
class SubtitlesLogic : public Object {
public:
    /// The mode words of the story row that hands the clip over.
    static constexpr std::string_view kCaptionMode = "位移字幕";
    static constexpr std::string_view kPictureMode = "位移动画";

    static Ref<SubtitlesLogic> instance;
    static Ref<SubtitlesLogic> getInstance();

    /// Starts driving `ui` in the mode `params`, replacing the strip driven so far.
    void show(const Ref<ZUI>& ui, std::string_view params);

    Ref<ZUI> ui;
    std::string params;
    /// The followed actor.
    Ref<ZGameSprite> zg;
    Ref<ZWorld> zw;
    /// The frame shown; -1 before the first.
    int currFrame = -1;
    /// How far a caption rises as it fades out.
    double moveY = 0;

private:
    void moveHandle();
    /// The fade-out, which ends in `showMove`.
    void startMove();
    /// The newest frame fades in.
    void showMove();
    void uiDisposeHandle();
    /// Drops the actor listener and the tween, and lets go of the strip.
    void stopFollowing();

    Ref<Tween> t_;
};

}  // namespace quorin
