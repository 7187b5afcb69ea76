#include "game/world/AnimationParticleLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void AnimationParticleLogic::construct(const Value&, const Value&) {
    notBuilt("AnimationParticleLogic::construct");
}

void AnimationParticleLogic::dispose() {
    AnimationClock::remove(this);
    Sprite::dispose();
}

void AnimationParticleLogic::advanceTime(double) {
    notBuilt("AnimationParticleLogic::advanceTime");
}

}  // namespace quorin
