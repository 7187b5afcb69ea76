#pragma once

#include <array>

#include "runtime/Function.h"
#include "runtime/Object.h"

namespace quorin {

class Event;
class Quad;
class Tween;
class ZClip;
class ZSkeletonClip;
class ZWorld;

/// The scene in which a new player chooses the character of a new role. The camera flies down onto three
/// characters; a touch picks one up and zooms onto it, and one still held a second later is chosen, after
/// which the scene fades to black and hands the job over to the registration.
class UIRegLogic : public Object {
public:
    static Ref<UIRegLogic> instance;
    static Ref<UIRegLogic> getInstance();
    void dispose() override;

    /// Calls `registerRole(job, name)` once the choice is made, with a placeholder name.
    void show(const Function& registerRole);

    const Ref<ZWorld>& world() const { return zw_; }
    /// The character being held, or null.
    const Ref<ZSkeletonClip>& current() const { return currSkeleton_; }
    bool isStart() const { return isStart_; }

private:
    void progressHandle(double p);
    void initStart();
    void logoNext();
    void logoHidden();
    void touchHandle(const Event& event);
    void gotoLabelComplete(const Event& event);
    void cameraFocus(const Value& area);
    void backCamera();
    void checkIn();
    void start();
    void continueDispose();
    void cancelConfirm();
    void cameraStart();
    void cameraStartEase();
    void cameraOverview();
    void logoNormalBlend();
    void releaseScene();

    Function registerRole_;
    Ref<ZWorld> zw_;
    int confirmTimer_ = 0;
    std::string job_;
    bool isStart_ = false;
    bool isTouching_ = false;
    bool isDisposed_ = false;
    Ref<Quad> mask_;
    Ref<Tween> maskTween_;
    Ref<Tween> logoTween_;
    Ref<ZSkeletonClip> currSkeleton_;
    std::array<Value, 3> areas_;
    Ref<ZClip> bgMc_;
    Ref<ZClip> logo_;
};

}  // namespace quorin
