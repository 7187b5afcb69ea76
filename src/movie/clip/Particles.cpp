#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"

namespace quorin {

void ZClip::setX(double x) {
    notBuilt("ZClip::setX");
    ZSprite::setX(x);
}

void ZClip::setY(double y) {
    notBuilt("ZClip::setY");
    ZSprite::setY(y);
}

void ZClip::showParticles(const Value&) {
    notBuilt("ZClip::showParticles");
}

void ZClip::showEmitters(const Value&) {
    notBuilt("ZClip::showEmitters");
}

Ref<ZParticle> ZClip::showPEO(const Value&) {
    notBuilt("ZClip::showPEO");
    return nullptr;
}

Ref<ZParticle> ZClip::getParticleByName(std::string_view) const {
    notBuilt("ZClip::getParticleByName");
    return nullptr;
}

void ZClip::cancelMoveParticle(std::string_view) {
    notBuilt("ZClip::cancelMoveParticle");
}

void ZClip::disposeParticles() {
    notBuilt("ZClip::disposeParticles");
}

Value ZClip::getScaleMo(const Value& frameObj) {
    notBuilt("ZClip::getScaleMo");
    return frameObj["fmo"];
}

void ZClip::getFrameMoveObj(int, const Function&, const std::vector<Value>&) {
    notBuilt("ZClip::getFrameMoveObj");
}

}  // namespace quorin
