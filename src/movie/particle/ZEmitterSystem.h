#pragma once

#include "movie/display/LayerDisplay.h"
#include "platform/display/Sprite.h"

namespace quorin {

class Emitter;

/// Holds one of a library's emitters, and lets it be placed like a clip: position and rotation move the point
/// and the angle of emission, while the holder and the particles already emitted stay where they are. The
/// emitter exists only while the holder is on the stage.
class ZEmitterSystem : public Sprite, public LayerDisplay {
public:
    /// `particleName` is "name" or "library_name", after "粒子_" if it has that. When there is no such
    /// configuration the holder stays empty.
    void construct(const Value& libObj, std::string_view particleName);
    /// Also leaves its parent.
    void dispose() override;

    /// Resumes after a `stop`.
    void start();
    /// Emits no more. The particles get three seconds to live out their time.
    void stop();
    bool isStop() const { return isStop_; }

    /// Not given until set. The emitter glides to a new position and angle.
    double x() const override { return source_.x; }
    void setX(double x) override { change(source_.x, x); }
    double y() const override { return source_.y; }
    void setY(double y) override { change(source_.y, y); }
    double rotation() const override { return angle_; }
    void setRotation(double angle) override { change(angle_, angle); }
    /// The point of emission keeps its place in the parent.
    void setScaleX(double scale) override;
    void setScaleY(double scale) override;

    Text displayLibName() const override { return linkName_; }
    void setDisplayLibName(const Text& linkName) override { linkName_ = linkName; }

    /// Where the configuration came from; null when it was not found.
    const Value& libObj() const { return libObj_; }
    const Ref<Emitter>& emitter() const { return emitter_; }

private:
    void makeEmitter();
    void releaseEmitter();
    void change(double& stored, double value);
    void scheduleFlush();
    void flush();
    /// The point of emission in the holder's own space.
    Point localSource() const;

    Value libObj_ = nullptr;
    Value config_;
    Ref<Emitter> emitter_;
    Point source_{kNaN, kNaN};
    double angle_ = 0;
    bool isStop_ = false;
    int releaseTimer_ = 0;
    int flushTimer_ = 0;
    Text linkName_;
};

}  // namespace quorin
