#pragma once

#include <string>

#include "platform/time/AnimationClock.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

class Image;
class ZGameSprite;
class ZWorld;

/// Places an actor's shadows by the scene's point lights: each light in range casts one that leans away from
/// it, grows with distance, fades towards the rim and may flicker.
class ShadowLogic : public Object, public Animatable {
public:
    /// The key of an actor in a light's map of shadows: its own, since actors may share a name.
    static std::string shadowKey(const ZGameSprite& actor);

    void construct(const Ref<ZGameSprite>& actor);
    void flushShadowPosition();
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    /// The flicker step.
    void advanceTime(double time) override;
    void dispose() override;

    bool isOnClock() const { return isOnClock_; }

private:
    /// Without lights the blob shadow comes back.
    void restoreBlob(const ZWorld& world, int type) const;
    /// The actor's own shadow, upright and plain, before the lights act on it.
    void prepareOwnShadow(const ZWorld& world, int type) const;
    void castShadows(ZWorld& world, const Value& records, int type);
    void setUpFlicker(const Value& o, const Value& shadow);
    void placeShadow(ZWorld& world, const Value& record, Image& image, const Value& shadow, double d,
                     int type) const;
    /// From the actor's feet as shown to the light of a record.
    double distanceTo(const Value& record) const;
    void pickCycle(const Value& o, const Value& shadow) const;
    void flickerShadow(const Value& o, const Value& shadow) const;
    void joinClock();
    void leaveClock();

    Ref<ZGameSprite> actor_;
    bool isOnClock_ = false;
    bool visible_ = true;
    bool hasFlicker_ = false;
    double lastStep_ = -1e300;
};

}  // namespace quorin
