#pragma once

#include "platform/display/Image.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

class Tween;
class ZGameSprite;

/// An afterimage: a still picture of an actor's frame, left behind as it dashes. By default it fades while
/// it drifts after its owner; the option `cxt` "ss" shrinks it in from a larger size instead, and "ks" lets
/// it grow as it fades. It removes itself when it is done.
class Ghost : public Image, public Animatable {
public:
    void construct(const Ref<Texture>& texture, const Ref<ZGameSprite>& owner = {},
                   const Value& options = {});
    /// Applies the options and starts the chosen behaviour.
    void start();
    void advanceTime(double time) override;
    void dispose() override;

    Ref<ZGameSprite> zg;
    Value gobj;
    Ref<Tween> t;
};

}  // namespace quorin
