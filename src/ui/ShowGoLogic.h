#pragma once

#include <vector>

#include "platform/geometry/Point.h"
#include "runtime/Object.h"

namespace quorin {

class SoundChannel;
class Tween;
class ZClip;

/// Leads the player on once a section of a stage is done: a blinking arrow at the right or left edge with a
/// repeated "go" sound, and "IN" markers over exits in the world, with an edge arrow towards any marker that
/// the camera does not show. It shows for 3 s, rests for 1 s, and shows again until hidden for good.
class ShowGoLogic : public Object {
public:
    static inline Ref<ShowGoLogic> instance;
    static Ref<ShowGoLogic> getInstance();

    void construct();
    /// `type` 1 asks for the right arrow, -1 the left; `p` and `o` a marker in the world and its exit record.
    void show(int type, const Value& p = nullptr, const Value& o = nullptr);
    /// `b` true hides everything for good; false for a moment, showing again 1 s later.
    void hiddenAll(bool b = true);
    bool isShowing() const { return !isHidden_; }
    void dispose() override;

    /// For tests: the arrows that show, and the markers.
    bool isRightShowing() const { return right_.isShowing; }
    bool isLeftShowing() const { return left_.isShowing; }
    const Ref<ZClip>& rightArrow() const { return right_.clip; }
    const Ref<ZClip>& leftArrow() const { return left_.clip; }
    size_t markerCount() const { return markers_.size(); }

private:
    struct Arrow {
        bool isRequested = false;
        bool isShowing = false;
        Ref<ZClip> clip;
        Ref<Tween> fade;
    };
    struct Marker {
        Point p;
        Value o;
        Ref<ZClip> mc;
        Ref<Tween> t;
    };

    void loadRet(const Value& libObj);
    void showArrow(Arrow& arrow, bool isRight);
    void hideArrow(Arrow& arrow);
    void cameraCheck();
    void playGo();
    void reshow();
    void shortHide();
    void stageLeave();
    void listenToCamera(bool on);

    bool isHidden_ = true;
    Arrow right_;
    Arrow left_;
    std::vector<Marker> markers_;
    int lastType_ = 0;
    Value lastP_;
    Value lastO_;
    int cycleTimer_ = 0;
    Ref<SoundChannel> channel_;
    int repeats_ = 0;
    Value libObj_;
    bool isListeningToCamera_ = false;
};

}  // namespace quorin
