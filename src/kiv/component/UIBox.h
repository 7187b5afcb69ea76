#pragma once

#include "movie/clip/ZClip.h"

namespace quorin {

class Tween;

/// A reward card that flies out of the altar or a box and lines up with the others: an item frame that moves
/// and fades by tweens and may carry a particle emitter along.
class UIBox : public ZClip {
public:
    /// The clip's own construction; its pivot then lies at its centre.
    void construct(const Value& libObj, std::string_view mcName = {});
    void dispose() override;

    /// Replaces the running move by one of 0.3 s to (x, y), with y left alone when NaN and the scale when
    /// `s` is no number. Nothing once disposed.
    void moveToX(double x, double y = kNaN, double s = kNaN);
    /// Rises 100 units while it fades, then disposes itself.
    void hiddenDispose();
    /// Attaches an emitter at the card's centre, which follows the card and fades away after a while.
    void setZps(const Ref<DisplayObject>& emitter);
    const Ref<DisplayObject>& zps() const { return zsp_; }

    void setX(double x) override;
    void setY(double y) override;

    /// The move, and the fade of the emitter.
    Ref<Tween> t;
    Ref<Tween> t2;

private:
    void placeEmitter();
    void fadeEmitter();
    void releaseEmitter();

    Ref<DisplayObject> zsp_;
    int fadeTimer_ = 0;
};

}  // namespace quorin
